' Errors as VBScript sees them: Err.Number is the component's number and
' Err.Description its text; dispatch-level errors keep their standard numbers.
Dim b, sql
Set b = NewBuilder()

b.StatementType = 1
b.AddTable " "
sql = b.SQL
Dim source
source = Err.Source
ExpectErr "INSERT with a blank table", 25000, "Table Name property must be set"
ExpectEq "Source names the component", source, "Orbelin.clsOrbelin"
b.ListAddFields "a, b"
ExpectErr "a list that is not one", 25010, "Invalid argument; array or collection required."
b.AddValues 1, CByte(2), Empty, Nothing
ExpectErr "an argument of a refused kind", 25020, "Invalid argument type"
b.ListAddValues Array(1, Empty, Nothing)
ExpectErr "an invalid element", 25030, "At least one element in the argument list is invalid"
b.Reset
b.StatementType = 3
sql = b.SQL
ExpectErr "DELETE without a table", 9, "Subscript out of range"
b.AddValue Null
ExpectErr "null", 94, "Invalid use of Null"
b.AddOrderClause "A", Array(1)
ExpectErr "an array for OrderDesc", 13, "Type mismatch"
b.SQLType = 2147483648
ExpectErr "an enumeration beyond 32 bits", 6, "Overflow"

' Dispatch-level errors.
b.NoSuchMember 1
ExpectErr "unknown member", 438, "Object doesn't support this property or method"
b.SQL = "SELECT 1"
ExpectErr "read-only property", 450, "Wrong number of arguments or invalid property assignment"
b.AddTable
ExpectErr "missing argument", 450, "Wrong number of arguments or invalid property assignment"
b.AddTable "A", "B"
ExpectErr "extra argument", 450, "Wrong number of arguments or invalid property assignment"
b.Reset 1
ExpectErr "argument for none", 450, "Wrong number of arguments or invalid property assignment"
b.AddTable Array("A")
ExpectErr "array for a text", 13, "Type mismatch"
b.AddField Nothing
ExpectErr "object for a text", 13, "Type mismatch"
b.AddSimpleWhereClause "A", 1, , "like"
ExpectErr "text for an enumeration", 13, "Type mismatch"

' An error leaves the instance usable.
b.Reset
b.AddTable "T"
sql = b.SQL
ExpectEq "after the errors", sql, "SELECT * FROM T"
Finish
