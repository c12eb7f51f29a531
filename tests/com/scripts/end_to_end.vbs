' The end-to-end example, created by ProgID and called late-bound.
Dim b, sql
Set b = NewBuilder()
ExpectOk "CreateObject"
b.AddField "First Name"
ExpectOk "AddField First Name"
b.AddField "Age"
ExpectOk "AddField Age"
b.AddTable "Customers"
ExpectOk "AddTable"
b.AddSimpleWhereClause "Last Name", "O'Brien"
ExpectOk "AddSimpleWhereClause"
b.AddOrderClause "Age", True
ExpectOk "AddOrderClause"
sql = b.SQL
ExpectEq "SQL", sql, "SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC"
Set b = Nothing
Finish
