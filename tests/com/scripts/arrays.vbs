' Arrays as VBScript makes them, and from the helper server the kinds it
' cannot make: other lower bounds, fixed element types, never sized.
Dim b, h, a, m(1, 2), d(), r, sql, first(0)
Set b = NewBuilder()
Set h = CreateObject("OrbelinTest.Helper")
ExpectOk "helper"
b.AddTable "T"

' Array(), a variable holding one (a reference to an array), an empty one.
b.ListAddFields Array("a", "b")
ExpectOk "Array()"
a = Array("c", 4)
b.ListAddFields a, "S"
ExpectOk "array variable"
b.ListAddFields Array()
ExpectOk "empty Array()"
ReDim r(2)
r(1) = "d"
b.ListAddFields r
ExpectOk "ReDim array, empty elements skipped"
sql = b.SQL
ExpectEq "fields from arrays", sql, "SELECT a, b, S.c, S.4, d FROM T"

' Two dimensions: the walk reads one position and fails with 9.
m(0, 0) = "x"
b.ListAddFields m
ExpectErr "Dim m(1, 2)", 9, "Subscript out of range"
b.ListAddFields h.Matrix(2, 2)
ExpectErr "helper matrix", 9, "Subscript out of range"
' Never sized: no upper bound to read.
b.ListAddFields d
ExpectErr "Dim d()", 9, "Subscript out of range"
b.ListAddFields h.Unsized()
ExpectErr "helper unsized array", 9, "Subscript out of range"

' Lower bounds: 1 is walked whole, a negative one from 0, 2 or more fails
' at position 1.
b.Reset
b.AddTable "T"
b.ListAddFields h.ArrayFrom(1, "p", "q")
ExpectOk "lower bound 1"
b.ListAddFields h.ArrayFrom(-2, "hidden", "also hidden", "r", "s")
ExpectOk "lower bound -2"
b.ListAddFields h.ArrayFrom(3, "t")
ExpectErr "lower bound 3", 9, "Subscript out of range"
b.ListAddFields h.ArrayFrom(5)
ExpectErr "lower bound 5, no elements", 9, "Subscript out of range"
sql = b.SQL
ExpectEq "fields by lower bound", sql, "SELECT p, q, r, s FROM T"

' Element types: an array of texts (8200) passes the check as a list item
' (and then has no text), an array of Values (8204) does not; an element of
' a list argument is checked on its own.
b.Reset
b.AddTable "T"
b.StatementType = 1
b.ListAddValues h.TextArray("u", "v")
ExpectOk "array of texts"
b.ListAddValues h.LongArray(7, 8)
ExpectOk "array of Longs"
b.AddValues Array("w", h.TextArray("x"))
ExpectErr "array of texts as an item", 13, "Type mismatch"
b.AddValues Array("w", Array("x"))
ExpectErr "array of Values as an item", 25020, "Invalid argument type"
b.ListAddValues Array(1, Array(2), h.NewObject())
ExpectErr "object as an element", 25030, "At least one element in the argument list is invalid"
b.AddValue Array(1)
ExpectErr "AddValue of an array", 13, "Type mismatch"
' Elements of the list are read through their references.
first(0) = "y"
b.ListAddValues first
ExpectOk "fixed-size array variable"
b.ClearValues
b.ListAddValues Array("z", 9.5)
b.AddField "F"
sql = b.SQL
ExpectEq "values", sql, "INSERT INTO T (F) VALUES ('z', 9.5)"
Finish
