' What a script can build that nests or refers back too far: x = Array(x) in
' a loop, and the builder inside its own list at any depth.
Dim b, x, i, sql
Set b = NewBuilder()

x = 1
For i = 1 To 63
  x = Array(x)
Next
b.ListAddValues Array(x)
ExpectErr "64 levels: the element is a list, not too deep", 25030, "At least one element in the argument list is invalid"
For i = 1 To 3000
  x = Array(x)
Next
b.ListAddValues x
ExpectErr "3,000 levels", 28, "Out of stack space"
b.AddValues 1, x
ExpectErr "3,000 levels as a parameter array element", 28, "Out of stack space"

b.ListAddValues Array(b)
ExpectErr "the builder in its own list", 25030, "At least one element in the argument list is invalid"
b.ListAddValues Array(Array(b))
ExpectErr "the builder two levels into its own list", 25030, "At least one element in the argument list is invalid"
b.ListAddValues Array(1, Array(2, Array(b)))
ExpectErr "the builder three levels into its own list", 25030, "At least one element in the argument list is invalid"

b.AddTable "T"
sql = b.SQL
ExpectEq "nothing recorded", sql, "SELECT * FROM T"
Finish
