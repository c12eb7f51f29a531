' Values across the boundary: every kind VBScript has, and from the helper
' the kinds it has not; texts from the builder's own rules, not the locale's.
Dim b, h, sql, v
Set b = NewBuilder()
Set h = CreateObject("OrbelinTest.Helper")
b.AddTable "T"
b.StatementType = 1
b.AddField "F"

b.AddValue 5
ExpectOk "Integer"
b.AddValue 70000
ExpectOk "Long"
b.AddValue 1.5
ExpectOk "Double"
b.AddValue CSng(0.25)
ExpectOk "Single"
b.AddValue CCur(2.5)
ExpectOk "Currency"
b.AddValue CByte(200)
ExpectOk "Byte"
b.AddValue True
ExpectOk "Boolean"
b.AddValue #12/22/2026 10:30:00 AM#
ExpectOk "Date"
b.AddValue Empty
ExpectOk "Empty"
b.AddValue "text"
ExpectOk "String"
b.AddValue h.Decimal("-12.340")
ExpectOk "Decimal"
b.AddValue h.IntValue(42)
ExpectOk "a lone machine-size integer (VT_INT)"
b.AddValue h.LongLong("9007199254740993")
ExpectOk "a lone machine-size integer (VT_I8)"
sql = b.SQL
ExpectEq "every accepted kind", sql, "INSERT INTO T (F) VALUES (5, 70000, 1.5, 0.25, 2.5, 200, True, '2026-12-22 10:30:00', NULL, 'text', -12.34, 42, 9007199254740993)"

' Texts keep every 16-bit code unit: beyond Latin-1, a surrogate pair and an
' embedded zero.
Dim wide
wide = h.Utf16("0047 00FC 65E5 D83D DE00 0000 0021")
ExpectEq "helper text length", Len(wide), 7
b.ClearValues
b.AddValue wide
sql = b.SQL
ExpectEq "text round trip", sql, "INSERT INTO T (F) VALUES ('" & wide & "')"
ExpectEq "returned length", Len(sql), Len("INSERT INTO T (F) VALUES ('')") + 7

' Refused kinds and null.
b.AddValue Null
ExpectErr "Null", 94, "Invalid use of Null"
b.AddValue h.Record(3)
ExpectErr "record", 25020, "Invalid argument type"
b.AddValue h.ErrorCode("7")
ExpectErr "error code", 25020, "Invalid argument type"
b.AddValues Array(h.IntValue(1))
ExpectErr "a machine-size integer in a list", 25020, "Invalid argument type"
b.AddSimpleWhereClause "F", Null
ExpectErr "Null condition", 94, "Invalid use of Null"

' Numbers and dates given for text parameters take the builder's text form,
' whatever the engine's locale makes of them (the test also runs under a
' German locale, where the engine writes the next line with a comma).
WScript.Echo "the engine writes 1.5 as " & CStr(1.5)
b.Reset
b.AddTable "T"
b.AutoBracket = False
b.AddField 1.5
b.AddField 1E+20
b.AddField 1 / 4
b.AddField True
b.AddField #12/22/2026#
b.AddField CCur(-0.5)
ExpectOk "numbers as names"
sql = b.SQL
ExpectEq "text forms", sql, "SELECT 1.5, 1e+20, 0.25, True, 2026-12-22, -0.5 FROM T"
b.AddField Null
ExpectErr "Null as a name", 13, "Type mismatch"

' Booleans for Boolean parameters: texts and numbers as the builder reads them.
b.AutoQuote = "False"
ExpectEq "AutoQuote from a text", b.AutoQuote, False
b.AutoQuote = 2
ExpectEq "AutoQuote from a number", b.AutoQuote, True
b.AutoQuote = "perhaps"
ExpectErr "AutoQuote from another text", 13, "Type mismatch"
b.AddOrderClause "A", " TRUE "
ExpectOk "OrderDesc from a padded text"
b.AddOrderClause "B", "maybe"
ExpectErr "OrderDesc from another text", 13, "Type mismatch"
b.AddOrderClause "C", Null
ExpectErr "OrderDesc Null", 94, "Invalid use of Null"
' Enumerations from numeric texts and Doubles; out of range overflows.
b.SQLType = "0"
ExpectEq "SQLType from a text", b.SQLType, 0
b.StatementType = 2.5
ExpectEq "StatementType rounds half to even", b.StatementType, 2
b.JoinType = 3000000000
ExpectErr "JoinType beyond 32 bits", 6, "Overflow"
Finish
