// The --list listing: the class's members in slot order with their kind,
// dispatch id and parameters, then the enumerations with their numbers.
#ifndef ORBELIN_TOOLS_MEMBER_LIST_HPP_
#define ORBELIN_TOOLS_MEMBER_LIST_HPP_

#include <ostream>

#include "interface_view.hpp"

namespace orbelin::host {

// Writes, for each member, one line
//     2  method  0x6003000B  AddSimpleWhereClause(FieldName As String, ...,
//                            [ByRef Op As CLAUSE_OPERATOR = CLAUSE_EQUALS], ...)
//     7  get     0x68030008  SQL As String
// (an optional parameter in brackets, "ByRef" for one passed by reference,
// "ParamArray" for one taking every trailing argument, "= default" where one
// is stated), then each enumeration as its name and one "  MEMBER = n" line
// per member.
void WriteMemberList(std::ostream& out, const InterfaceView& view);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_MEMBER_LIST_HPP_
