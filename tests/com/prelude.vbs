' Helpers shared by the VBScript tests. Every call runs under Resume Next and
' is followed by a check of Err, so that no failure goes unseen.
On Error Resume Next
Dim checks, failures
checks = 0
failures = 0

Function Show(x)
  If IsObject(x) Then
    Show = "<object>"
  ElseIf IsNull(x) Then
    Show = "Null"
  ElseIf IsArray(x) Then
    Show = "<array>"
  Else
    Show = "" & x
  End If
End Function

Sub Fail(label, message)
  failures = failures + 1
  WScript.Echo "FAIL " & label & ": " & message
End Sub

' The statement before succeeded.
Sub ExpectOk(label)
  checks = checks + 1
  If Err.Number <> 0 Then
    Fail label, "error " & Err.Number & " " & Err.Description
    Err.Clear
  End If
End Sub

' The statement before succeeded and got equals want (compared as text).
Sub ExpectEq(label, got, want)
  checks = checks + 1
  If Err.Number <> 0 Then
    Fail label, "error " & Err.Number & " " & Err.Description
    Err.Clear
  ElseIf Show(got) <> Show(want) Then
    Fail label, "got -->|" & Show(got) & "|<-- want -->|" & Show(want) & "|<--"
  End If
End Sub

' The statement before failed with this number and description.
Sub ExpectErr(label, number, description)
  checks = checks + 1
  If Err.Number = 0 Then
    Fail label, "no error, want " & number
  ElseIf Err.Number <> number Or Err.Description <> description Then
    Fail label, "error " & Err.Number & " " & Err.Description & ", want " & number & " " & description
  End If
  Err.Clear
End Sub

Sub Finish()
  WScript.Echo "SENTINEL checks=" & checks & " failures=" & failures
  If failures = 0 Then WScript.Quit 0 Else WScript.Quit 1
End Sub

Function NewBuilder()
  Set NewBuilder = CreateObject("Orbelin.clsOrbelin")
End Function
' ---- test ----
