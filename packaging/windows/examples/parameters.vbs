' clsOrbelinEx from VBScript: a statement with bound parameters for a
' database driver, a pattern that matches its value literally, and the
' strict mode's refusal of a DELETE without a condition. Run it from the
' package's examples folder:
'   cscript //nologo parameters.vbs
Option Explicit
On Error Resume Next

' The enumerations' constants this example uses, OrbelinEx's among them;
' Orbelin.vbs holds all of them, to paste into a script.
Const ENGINE_POSTGRESQL = 4
Const PARAMETER_NUMBERED = 1
Const CLAUSE_STARTWITH = 7
Const TYPE_DELETE = 3

Sub Report(what)
  WScript.Echo "Error " & Err.Number & " from " & Err.Source & ": " & Err.Description
  Err.Clear
End Sub

Dim b
Set b = CreateObject("OrbelinEx.clsOrbelinEx")
If Err.Number <> 0 Then
  Report "CreateObject"
  WScript.Quit 1
End If

' For PostgreSQL, with numbered placeholders; "50%" matches only itself.
b.Engine = ENGINE_POSTGRESQL
b.ParameterStyle = PARAMETER_NUMBERED
b.EscapeWildcards = True
b.AddTable "Notes"
b.AddSimpleWhereClause "Note", "50%", , CLAUSE_STARTWITH
b.AddSimpleWhereClause "Owner", "O'Brien"
WScript.Echo b.SQL
WScript.Echo b.ParameterizedSQL
' Parameters is an array from 0, one element per placeholder.
Dim p, i
p = b.Parameters
For i = LBound(p) To UBound(p)
  WScript.Echo "$" & (i + 1) & " = " & p(i)
Next

' Strict: a DELETE without a condition is refused when it is read.
b.Reset
b.Strict = True
b.StatementType = TYPE_DELETE
b.AddTable "Notes"
Dim sql
sql = b.SQL
If Err.Number <> 0 Then Report "SQL"

WScript.Echo "done"
