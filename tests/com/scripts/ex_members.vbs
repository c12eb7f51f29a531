' clsOrbelinEx from VBScript: created by its ProgID, each new member read and
' written, Parameters and TableNames read as script arrays, its errors with
' their numbers, and the 33 members of clsOrbelin on it.
Dim b, p, t, n, op, sql, item, joined
Set b = CreateObject("OrbelinEx.clsOrbelinEx")
ExpectOk "CreateObject OrbelinEx.clsOrbelinEx"

' The settings: defaults, writes, Engine and SQLType in step.
ExpectEq "Engine default", b.Engine, 0
ExpectEq "EscapeWildcards default", b.EscapeWildcards, False
ExpectEq "NullComparisons default", b.NullComparisons, False
ExpectEq "ParameterStyle default", b.ParameterStyle, 3
ExpectEq "Strict default", b.Strict, False
b.Engine = 1
ExpectEq "Engine ACCESS_DAO sets SQLType", b.SQLType, 0
b.Engine = 4
ExpectEq "Engine POSTGRESQL", b.Engine, 4
ExpectEq "Engine POSTGRESQL sets SQLType", b.SQLType, 1
b.SQLType = 1
ExpectEq "SQLType sets Engine back", b.Engine, 0
b.Engine = 99
ExpectEq "an unknown engine is ignored", b.Engine, 0
b.ParameterStyle = 1
ExpectEq "ParameterStyle", b.ParameterStyle, 1
b.ParameterStyle = 0

' EscapeWildcards and NullComparisons on the conditions recorded next.
b.AddTable "Notes"
b.EscapeWildcards = True
ExpectEq "EscapeWildcards", b.EscapeWildcards, True
b.AddSimpleWhereClause "Note", "50%", , 7
ExpectOk "pattern condition"
b.NullComparisons = True
b.AddSimpleWhereClause "Done", Null
ExpectOk "null condition"
b.AddSimpleWhereClause "Done", Null, , 2
ExpectErr "null with another operator", 94, "Invalid use of Null"
sql = b.SQL
ExpectEq "SQL", sql, "SELECT * FROM Notes WHERE (Note LIKE '50!%%' ESCAPE '!') AND (Done IS NULL)"
sql = b.ParameterizedSQL
ExpectEq "ParameterizedSQL", sql, "SELECT * FROM Notes WHERE (Note LIKE ? ESCAPE '!') AND (Done IS NULL)"

' Parameters: an array the script indexes from 0, each element of its kind.
b.Reset
b.EscapeWildcards = False
b.AddTable "T"
b.AddSimpleWhereClause "A", "O'Brien"
b.AddSimpleWhereClause "B", 5
b.AddSimpleWhereClause "C", 1.5
b.AddSimpleWhereClause "D", DateSerial(2026, 12, 22)
b.AddSimpleWhereClause "E", True
b.AddSimpleWhereClause "F", CCur(12.5)
ExpectOk "conditions"
p = b.Parameters
ExpectOk "Parameters"
ExpectEq "Parameters is an array", IsArray(p), True
ExpectEq "LBound", LBound(p), 0
ExpectEq "UBound", UBound(p), 5
ExpectEq "text", p(0), "O'Brien"
ExpectEq "text kind", VarType(p(0)), vbString
ExpectEq "integer kind (a literal 5 is a 16-bit integer)", VarType(p(1)), vbInteger
ExpectEq "integer", p(1), 5
ExpectEq "double kind", VarType(p(2)), vbDouble
ExpectEq "date kind", VarType(p(3)), vbDate
ExpectEq "date", Year(p(3)) & "-" & Month(p(3)) & "-" & Day(p(3)), "2026-12-22"
ExpectEq "Boolean", p(4), True
ExpectEq "currency kind", VarType(p(5)), vbCurrency
b.ParameterStyle = 2
sql = b.ParameterizedSQL
ExpectEq "named placeholders", sql, "SELECT * FROM T WHERE (A = @p1) AND (B = @p2) AND (C = @p3) AND (D = @p4) AND (E = @p5) AND (F = @p6)"
' No parameters: an empty array, bounds 0 to -1.
b.Reset
p = b.Parameters
ExpectEq "empty Parameters", IsArray(p) & " " & LBound(p) & " " & UBound(p), "True 0 -1"

' TableNames: For Each walks it in the order TableCount meets the tables.
b.AddTable "Customers"
b.AddTable "orders"
b.AddTable "CUSTOMERS"
t = b.TableNames
ExpectOk "TableNames"
joined = ""
For Each item In t
  joined = joined & "[" & item & "]"
Next
ExpectEq "TableNames", joined, "[Customers][orders]"
ExpectEq "TableNames and TableCount", UBound(t) + 1, b.TableCount

' Strict: reading the statement fails with the component's errors.
b.Reset
b.Strict = True
ExpectEq "Strict", b.Strict, True
sql = b.SQL
ExpectErr "no table", 25060, "Statement has no table"
b.StatementType = 3
b.AddTable "T"
sql = b.ParameterizedSQL
checks = checks + 1
If Err.Source <> "OrbelinEx.clsOrbelinEx" Then Fail "Err.Source names the class", "-->|" & Err.Source & "|<--"
ExpectErr "DELETE without a condition", 25050, "UPDATE or DELETE without a condition"
b.StatementType = 2
b.AddField "A"
p = b.Parameters
ExpectErr "UPDATE without values", 25040, "Values do not match the columns"
b.Strict = False

' The read-only members take no write.
b.ParameterizedSQL = "x"
ExpectErr "ParameterizedSQL is read-only", 450, "Wrong number of arguments or invalid property assignment"
b.Parameters = Array()
ExpectErr "Parameters is read-only", 450, "Wrong number of arguments or invalid property assignment"
b.TableNames = Array()
ExpectErr "TableNames is read-only", 450, "Wrong number of arguments or invalid property assignment"

' clsOrbelin's members on clsOrbelinEx, Op written back through a variable.
b.Reset
b.StatementType = 0
b.AddField "First Name"
b.AddTable "Customers"
op = 1
b.AddSimpleWhereClause "Age", 30, , op
ExpectEq "Op written back", op, 0
b.AddOrderClause "First Name", True
sql = b.SQL
ExpectEq "clsOrbelin's members", sql, "SELECT [First Name] FROM Customers WHERE (Age = 30) ORDER BY [First Name] DESC"
n = b.NoSuchMember
ExpectErr "unknown member", 438, "Object doesn't support this property or method"

Finish
