// JScript as a client: calls with their results, property writes, parameter
// arrays, arguments passed by value, and arrays and collections from the
// helper server.
var b = newBuilder();
b.AddField("First Name");
b.AddField("Age");
b.AddTable("Customers");
b.AddSimpleWhereClause("Last Name", "O'Brien");
b.AddOrderClause("Age", true);
eq("end to end", b.SQL,
   "SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC");

b.SQLType = 0;
eq("SQLType", b.SQLType, 0);
b.AutoBracket = false;
eq("AutoBracket", b.AutoBracket, false);
b.JoinType = 2;
eq("JoinType", b.JoinType, 2);
b.ComplexFromClause = "FROM A JOIN B ON A.x = B.x";
eq("ComplexFromClause", b.ComplexFromClause, "A JOIN B ON A.x = B.x");
eq("TableCount", b.TableCount, 2);

b.Reset();
b.SQLType = 1;
b.AutoBracket = true;
b.AddTable("T");
b.AddFields();
b.AddFields("a", "b c", 3);
// JScript passes every argument by value: Op is not written back.
var op = 1;
b.AddSimpleWhereClause("Qty", 5, "", op);
eq("Op passed by value", op, 1);
// undefined arrives as Empty: an empty text for TableName.
b.AddSimpleWhereClause("Name", "Sm", undefined, 7, 1);
b.AddOrderClause("a", false, "T");
eq("arguments", b.SQL, "SELECT a, [b c], 3 FROM T WHERE (Qty = 5) OR (Name LIKE 'Sm%') ORDER BY T.a");

// A JScript array is an object, not a list; the helper makes real ones.
var h = new ActiveXObject("OrbelinTest.Helper");
b.Reset();
b.AddTable("T");
throws("JScript array", function () { b.ListAddFields(["a"]); }, -2146803278,
       "Invalid argument; array or collection required.");
b.ListAddFields(h.ArrayFrom(1, "x", "y"));
b.ListAddFields(h.NewCollection("c1", "c2"), "S");
b.ListAddFields(h.TextArray("t"));
eq("lists", b.SQL, "SELECT x, y, S.c1, S.c2, t FROM T");

// Numbers and null.
b.StatementType = 1;
b.ClearFields();
b.AddField("F");
b.AddValues(1, 2.5, -0.125, 1e21, true, "x");
b.AddValue(undefined);
eq("values", b.SQL, "INSERT INTO T (F) VALUES (1, 2.5, -0.125, 1e+21, True, 'x', NULL)");
b = null;
eq("helper objects released", h.LiveObjects, 0);
finish();
