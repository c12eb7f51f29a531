// Orbelin from JScript: builds two statements and shows how the component's
// errors reach a script. Run it from the package's examples folder:
//   cscript //nologo example.js
// (a 32-bit script host, C:\Windows\SysWOW64\cscript.exe, needs the x86 DLL
// registered; the 64-bit one the x64 DLL).

// The enumerations as variables: script engines cannot read the type library.
var fso = new ActiveXObject("Scripting.FileSystemObject");
eval(fso.OpenTextFile(fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName),
                                    "..\\Orbelin.js")).ReadAll());

var b = new ActiveXObject("Orbelin.clsOrbelin");

// A query: columns, a table, a condition and a sort order.
b.SQLType = SQL_TYPE_ANSI;
b.AddField("First Name");
b.AddField("Age");
b.AddTable("Customers");
b.AddSimpleWhereClause("Last Name", "O'Brien");
b.AddOrderClause("Age", true);
WScript.Echo(b.SQL);

// An insert. A JScript array is an object, not a list: give the items as
// arguments. (A JScript Date is an object too: pass d.getVarDate().)
b.Reset();
b.StatementType = TYPE_INSERT;
b.AddTable("Orders");
b.AddFields("Customer", "Amount", "Paid");
b.AddValues("O'Brien", 12.5, true);
WScript.Echo(b.SQL);

// An error: an insert whose table name is blank. e.number is the whole
// failure code; its low 16 bits are the component's error number.
b.Reset();
b.StatementType = TYPE_INSERT;
b.AddTable(" ");
try {
  var sql = b.SQL;
} catch (e) {
  WScript.Echo("Error " + (e.number & 0xFFFF) + ": " + e.description);
}

WScript.Echo("done");
