// clsOrbelinEx from JScript: created by its ProgID, the new settings, the
// arrays read through VBArray, and the component's errors as whole failure
// codes.
var b = new ActiveXObject("OrbelinEx.clsOrbelinEx");
eq("Engine default", b.Engine, 0);
b.Engine = 6;
eq("Engine SQLITE", b.Engine, 6);
eq("SQLType follows", b.SQLType, 1);
b.EscapeWildcards = true;
b.NullComparisons = true;
b.ParameterStyle = 1;
b.StatementType = 2;
b.AddTable("T");
b.AddFields("A", "B");
b.AddValues("x_y", 2);
// undefined arrives as Empty: IS NULL with NullComparisons.
b.AddSimpleWhereClause("C", undefined);
b.AddSimpleWhereClause("D", "a_b", "", 8);
// SQLite's literal patterns are GLOBs, which compare letter case as = does.
eq("SQL", b.SQL, "UPDATE T SET A = 'x_y', B = 2 WHERE (C IS NULL) AND (D GLOB '*a_b')");
eq("ParameterizedSQL", b.ParameterizedSQL,
   "UPDATE T SET A = $1, B = $2 WHERE (C IS NULL) AND (D GLOB $3)");

var p = new VBArray(b.Parameters);
eq("Parameters bounds", p.lbound(1) + " " + p.ubound(1), "0 2");
var items = p.toArray();
eq("Parameters", items.join("|"), "x_y|2|*a_b");
eq("number kind", typeof items[1], "number");

b.Reset();
b.StatementType = 0;
b.SetupJoin("Customers", "ID", "Orders", "CustomerID");
eq("TableNames", new VBArray(b.TableNames).toArray().join("|"), "Customers|Orders");

b.Strict = true;
b.Reset();
throws("Strict, no table", function () { return b.SQL; }, -2146803228, "Statement has no table");
throws("read-only Parameters", function () { b.Parameters = 1; }, -2146827838,
       "Wrong number of arguments or invalid property assignment");
finish();
