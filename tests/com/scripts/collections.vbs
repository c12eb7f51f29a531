' Collection objects: recognised by the collection interface, read through
' _NewEnum in order, and held while stored; other objects are refused.
Dim b, h, c, o, sql, nested
Set b = NewBuilder()
Set h = CreateObject("OrbelinTest.Helper")
b.AddTable "T"

Set c = h.NewCollection("one", "two", "three")
ExpectOk "NewCollection"
b.ListAddFields c
ExpectOk "ListAddFields of a collection"
b.ListAddFields h.NewCollection()
ExpectOk "empty collection"
sql = b.SQL
ExpectEq "fields in order", sql, "SELECT one, two, three FROM T"
b.ListAddFields h.NewObject()
ExpectErr "plain object", 25010, "Invalid argument; array or collection required."
b.ListAddFields Nothing
ExpectErr "Nothing", 25010, "Invalid argument; array or collection required."
b.AddValue h.NewObject()
ExpectErr "AddValue of a plain object", 25020, "Invalid argument type"
b.AddValue h.Unknown()
ExpectErr "AddValue of a bare IUnknown", 25020, "Invalid argument type"

' Items: an object inside a collection passes, an error code does not.
b.Reset
b.AddTable "T"
b.StatementType = 1
b.AddValues h.NewCollection(1, "a", h.NewObject())
ExpectErr "collection as a value has no text", 13, "Type mismatch"
b.ClearValues
b.ListAddValues h.NewCollection(1, h.ErrorCode("5"))
ExpectErr "error code item", 25030, "At least one element in the argument list is invalid"
Set nested = h.NewCollection(h.NewCollection("deep"), "x")
b.ListAddValues nested
ExpectOk "collection inside a collection"
Set nested = Nothing

' A stored object holds its reference until it is cleared; the client's
' object outlives the client's own reference.
b.ClearValues
Set c = Nothing
ExpectEq "nothing left alive", h.LiveObjects, 0
Set c = h.NewCollection("k")
b.ListAddValues Array(c)
ExpectOk "collection stored among the values"
Set c = Nothing
ExpectEq "held while stored", h.LiveObjects, 1
b.ClearValues
ExpectEq "released when cleared", h.LiveObjects, 0
Set c = h.NewCollection("k")
b.ListAddValues Array(c)
Set c = Nothing
b.Reset
ExpectEq "released by Reset", h.LiveObjects, 0
Set c = h.NewCollection("k")
b.ListAddValues Array(c)
Set c = Nothing
Set b = Nothing
ExpectEq "released with the instance", h.LiveObjects, 0
' A failed call keeps nothing.
Set b = NewBuilder()
b.AddValue h.NewObject()
ExpectErr "refused object", 25020, "Invalid argument type"
ExpectEq "refused object released", h.LiveObjects, 0

' A collection that holds itself is read to a fixed depth, not for ever.
' (The helper's own cycle keeps it alive; nothing is counted after this.)
Dim loopy
Set loopy = h.NewCollection("a")
loopy.Add loopy
ExpectOk "collection holding itself"
b.AddTable "T"
b.StatementType = 1
b.ListAddValues loopy
ExpectOk "its items stored among the values"
sql = b.SQL
ExpectErr "a stored collection has no text", 13, "Type mismatch"
Finish
