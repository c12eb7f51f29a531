' Orbelin from VBScript: builds two statements and shows how the component's
' errors reach a script. Run it from the package's examples folder:
'   cscript //nologo example.vbs
' (a 32-bit script host, C:\Windows\SysWOW64\cscript.exe, needs the x86 DLL
' registered; the 64-bit one the x64 DLL).
Option Explicit
On Error Resume Next

' The enumerations' constants this example uses: script engines cannot read
' the type library. Orbelin.vbs holds all of them, to paste into a script.
Const SQL_TYPE_ANSI = 1
Const TYPE_INSERT = 1

Sub Report(what)
  WScript.Echo "Error " & Err.Number & " from " & Err.Source & ": " & Err.Description
  Err.Clear
End Sub

Dim b
Set b = CreateObject("Orbelin.clsOrbelin")
If Err.Number <> 0 Then
  Report "CreateObject"
  WScript.Quit 1
End If

' A query: columns, a table, a condition and a sort order.
b.SQLType = SQL_TYPE_ANSI
b.AddField "First Name"
b.AddField "Age"
b.AddTable "Customers"
b.AddSimpleWhereClause "Last Name", "O'Brien"
b.AddOrderClause "Age", True
WScript.Echo b.SQL

' An insert with its values; a Null value is written as NULL.
b.Reset
b.StatementType = TYPE_INSERT
b.AddTable "Orders"
b.ListAddFields Array("Customer", "Amount", "Note")
b.ListAddValues Array("O'Brien", 12.5, Null)
WScript.Echo b.SQL

' An error: an insert whose table name is blank. Err.Source names the component.
b.Reset
b.StatementType = TYPE_INSERT
b.AddTable " "
Dim sql
sql = b.SQL
If Err.Number <> 0 Then Report "SQL"

WScript.Echo "done"
