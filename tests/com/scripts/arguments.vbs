' How VBScript passes arguments: omitted ones, variables by reference (Op
' written back), literals and (x) by value, parameter arrays, property writes.
Dim b, op, ops(1), x, sql, flag
Set b = NewBuilder()
b.AddTable "T"
ExpectOk "AddTable"

' Op of AddSimpleWhereClause is written back into a variable and into an
' array element, as a Long; a literal, a Const and (x) pass copies.
op = 1
b.AddSimpleWhereClause "Qty", 5, , op
ExpectEq "Op variable", op, 0
ExpectEq "Op variable kind", VarType(op), vbLong
ops(0) = 1
b.AddSimpleWhereClause "Qty", 6, "", ops(0)
ExpectEq "Op array element", ops(0), 0
x = 1
b.AddSimpleWhereClause "Qty", 7, , (x)
ExpectEq "(x) is a copy", x, 1
Const kLike = 1
b.AddSimpleWhereClause "Qty", 8, , kLike
ExpectOk "Op as a Const"
b.AddSimpleWhereClause "Qty", 9, , 1
ExpectOk "Op as a literal"
' An operator the call keeps is not written: the variable keeps its kind.
op = CInt(7)
b.AddSimpleWhereClause "Name", "Sm", , op
ExpectEq "unchanged Op kind", VarType(op), vbInteger
' Op is written back even when the call then fails.
op = 1
b.AddSimpleWhereClause "Qty", Null, , op
ExpectErr "null value", 94, "Invalid use of Null"
ExpectEq "Op written before the failure", op, 0
sql = b.SQL
ExpectEq "conditions", sql, "SELECT * FROM T WHERE (Qty = 5) AND (Qty = 6) AND (Qty = 7) AND (Qty = 8) AND (Qty = 9) AND (Name LIKE 'Sm%')"

' Omitted arguments, trailing and in the middle, take their defaults.
b.Reset
b.AddTable "T"
b.AddField "A"
ExpectOk "AddField, TableName omitted"
b.AddField "B", "S"
b.AddSimpleWhereClause "A", 1
ExpectOk "AddSimpleWhereClause, three omitted"
b.AddSimpleWhereClause "B", "x", "S", 7
ExpectOk "Logic omitted"
b.AddSimpleWhereClause "C", 2, , , 1
ExpectOk "TableName and Op omitted, Logic given"
b.AddComplexWhereClause "D = 1"
x = 1
b.AddComplexWhereClause "E = 1", x
ExpectEq "Logic variable unchanged", x, 1
b.AddOrderClause "A"
ExpectOk "OrderDesc and TableName omitted"
b.AddOrderClause "B", , "S"
ExpectOk "OrderDesc omitted in the middle"
flag = "true"
b.AddOrderClause "C", flag
ExpectEq "OrderDesc variable unchanged", flag, "true"
sql = b.SQL
ExpectEq "defaults", sql, "SELECT A, S.B FROM T WHERE (A = 1) AND (S.B LIKE 'x%') OR (C = 2) AND (D = 1) OR (E = 1) ORDER BY A, S.B, C DESC"

' SetupJoin with Op and JoinType omitted or given.
b.Reset
b.SetupJoin "A", "ID", "B", "AID"
ExpectOk "SetupJoin, Op and JoinType omitted"
sql = b.SQL
ExpectEq "inner join", sql, "SELECT * FROM A JOIN B ON A.ID = B.AID"
x = 2
b.SetupJoin "A", "ID", "B", "AID", , x
sql = b.SQL
ExpectEq "left join", sql, "SELECT * FROM A  LEFT JOIN B ON A.ID = B.AID"
ExpectEq "JoinType variable unchanged", x, 2

' Parameter arrays take every argument, none included.
b.Reset
b.AddTable "T"
b.AddFields
ExpectOk "AddFields with no arguments"
x = "b"
b.AddFields "a", x, 3
ExpectOk "AddFields with three"
b.StatementType = 1
b.AddValues
ExpectOk "AddValues with no arguments"
b.AddValues "it's", x, 2.5, True
ExpectOk "AddValues with four"
sql = b.SQL
ExpectEq "parameter arrays", sql, "INSERT INTO T (a, b, 3) VALUES ('it''s', 'b', 2.5, True)"

' Property writes and reads.
b.Reset
b.SQLType = 0
ExpectEq "SQLType", b.SQLType, 0
b.AutoBracket = False
ExpectEq "AutoBracket", b.AutoBracket, False
b.AutoQuote = False
ExpectEq "AutoQuote", b.AutoQuote, False
b.AutoLike = False
ExpectEq "AutoLike", b.AutoLike, False
b.JoinType = 3
ExpectEq "JoinType", b.JoinType, 3
b.StatementType = 3
ExpectEq "StatementType", b.StatementType, 3
b.ComplexFromClause = " FROM A JOIN B ON A.x = B.x "
ExpectEq "ComplexFromClause", b.ComplexFromClause, "A JOIN B ON A.x = B.x"
ExpectEq "TableCount", b.TableCount, 2
b.StatementType = 0
b.AddField "Order Date"
b.AddSimpleWhereClause "Name", "O'B", , 1
sql = b.SQL
ExpectEq "settings applied", sql, "SELECT Order Date FROM A JOIN B ON A.x = B.x WHERE (Name LIKE O'B)"
Finish
