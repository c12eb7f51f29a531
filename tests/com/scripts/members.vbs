' Every member of _clsOrbelin once, late-bound, in slot order where the
' statement allows it.
Dim b, op, sql
Set b = NewBuilder()
b.AddField "Name", "Customers"
ExpectOk "AddField"
op = 1
b.AddSimpleWhereClause "Age", 30, "Customers", op, 0
ExpectEq "AddSimpleWhereClause writes Op", op, 0
b.Reset
ExpectOk "Reset"
ExpectEq "StatementType read", b.StatementType, 0
b.StatementType = 2
ExpectEq "StatementType write", b.StatementType, 2
b.StatementType = 0
b.AddOrderClause "Name", True, "Customers"
ExpectOk "AddOrderClause"
b.AddComplexWhereClause "Age > 18", 0
ExpectOk "AddComplexWhereClause"
b.AddTable "Customers"
ExpectOk "AddTable"
sql = b.SQL
ExpectEq "SQL", sql, "SELECT * FROM Customers WHERE (Age > 18) ORDER BY Customers.Name DESC"
b.SetupJoin "Customers", "ID", "Orders", "CustomerID", 0, 2
ExpectOk "SetupJoin"
ExpectEq "JoinType read", b.JoinType, 2
b.JoinType = 4
ExpectEq "JoinType write", b.JoinType, 4
ExpectEq "TableCount", b.TableCount, 2
b.ListAddFields Array("ID", "Total"), "Orders"
ExpectOk "ListAddFields"
b.AddFields "Customers.Name"
ExpectOk "AddFields"
sql = b.SQL
ExpectEq "joined", sql, "SELECT Orders.ID, Orders.Total, Customers.Name FROM Customers  FULL JOIN Orders ON Customers.ID = Orders.CustomerID WHERE (Age > 18) ORDER BY Customers.Name DESC"
b.ComplexFromClause = "Customers c JOIN Orders o ON c.ID = o.CID"
ExpectEq "ComplexFromClause", b.ComplexFromClause, "Customers c JOIN Orders o ON c.ID = o.CID"
b.ClearFromClause
ExpectEq "ClearFromClause", b.TableCount, 0
b.ClearWhereClause
b.ClearOrderClause
b.ClearFields
ExpectOk "Clear operations"
b.AddTable "Orders"
b.StatementType = 1
b.AddFields "A", "B", "C", "D"
b.ListAddValues Array(1, "x")
ExpectOk "ListAddValues"
b.AddValues 2
ExpectOk "AddValues"
b.AddValue "y"
ExpectOk "AddValue"
sql = b.SQL
ExpectEq "insert", sql, "INSERT INTO Orders (A, B, C, D) VALUES (1, 'x', 2, 'y')"
b.ClearValues
b.AutoQuote = False
ExpectEq "AutoQuote", b.AutoQuote, False
b.AddValues "z", "w", "v", "u"
sql = b.SQL
ExpectEq "unquoted", sql, "INSERT INTO Orders (A, B, C, D) VALUES (z, w, v, u)"
b.AutoLike = False
ExpectEq "AutoLike", b.AutoLike, False
b.SQLType = 0
ExpectEq "SQLType", b.SQLType, 0
b.AutoBracket = False
ExpectEq "AutoBracket", b.AutoBracket, False
Finish
