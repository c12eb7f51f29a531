Attribute VB_Name = "OrbelinExample"
' Orbelin from VBA (Excel, Access, Word): import this module, then set a
' reference to "Orbelin" under Tools > References, which reads the type
' library, so the enumerations and the members are known to the editor.
' 32-bit Office needs the x86 DLL registered, 64-bit Office the x64 one.
Option Explicit

Public Sub BuildStatements()
    Dim b As Orbelin.clsOrbelin
    Set b = New Orbelin.clsOrbelin

    ' A query: columns, a table, a condition and a sort order.
    b.SQLType = SQL_TYPE_ANSI
    b.AddField "First Name"
    b.AddField "Age"
    b.AddTable "Customers"
    b.AddSimpleWhereClause "Last Name", "O'Brien", , CLAUSE_EQUALS, LOGIC_AND
    b.AddOrderClause "Age", True
    Debug.Print b.SQL

    ' An insert with its values.
    b.Reset
    b.StatementType = TYPE_INSERT
    b.AddTable "Orders"
    b.ListAddFields Array("Customer", "Amount", "Placed")
    b.ListAddValues Array("O'Brien", 12.5, DateSerial(2026, 12, 22))
    Debug.Print b.SQL

    ' An error: an insert whose table name is blank.
    On Error GoTo Failed
    b.Reset
    b.StatementType = TYPE_INSERT
    b.AddTable " "
    Debug.Print b.SQL
    Exit Sub
Failed:
    Debug.Print "Error " & Err.Number & " from " & Err.Source & ": " & Err.Description
End Sub
