// Errors as JScript sees them: e.number is the whole failure code
// (0x800A0000 + the number) and e.description the component's text.
var base = -2146828288;  // 0x800A0000
var b = newBuilder();
throws("null", function () { b.AddValue(null); }, base + 94, "Invalid use of Null");
throws("refused kind", function () { b.AddValue(new ActiveXObject("OrbelinTest.Helper").Unknown()); },
       base + 25020, "Invalid argument type");
throws("not a list", function () { b.ListAddValues(5); }, base + 25010,
       "Invalid argument; array or collection required.");
throws("no table", function () { b.StatementType = 3; return b.SQL; }, base + 9, "Subscript out of range");
throws("blank table", function () { b.StatementType = 1; b.AddTable(" "); return b.SQL; }, base + 25000,
       "Table Name property must be set");
throws("no Boolean form", function () { b.AddOrderClause("A", "maybe"); }, base + 13, "Type mismatch");
throws("beyond 32 bits", function () { b.SQLType = 4294967296; }, base + 6, "Overflow");
throws("unknown member", function () { b.NoSuchMember(); }, base + 438,
       "Object doesn't support this property or method");
throws("missing argument", function () { b.AddTable(); }, base + 450,
       "Wrong number of arguments or invalid property assignment");
throws("read-only property", function () { b.TableCount = 1; }, base + 450,
       "Wrong number of arguments or invalid property assignment");
b.Reset();
b.AddTable("T");
eq("usable after errors", b.SQL, "SELECT * FROM T");
finish();
