// The type library's classes in the forms the documentation takes them: JSON
// for the reference pages' generator, roff for the manual page.
#ifndef ORBELIN_TOOLS_DOC_DATA_MEMBER_TABLES_HPP_
#define ORBELIN_TOOLS_DOC_DATA_MEMBER_TABLES_HPP_

#include <string>
#include <string_view>

namespace orbelin::doc_data {

// Every creatable class: its members in slot order (each with the interface
// that declares it) and the enumerations they take.
std::string ClassesJson();

// The line of the manual page's source that the members section replaces.
inline constexpr std::string_view kManualPageMarker = ".\\\" MEMBERS-SECTION";

// page with its marker line replaced by a section listing each class's
// members with their one-line descriptions; false when page has no marker.
bool FillManualPage(const std::string& page, std::string& out);

}  // namespace orbelin::doc_data

#endif  // ORBELIN_TOOLS_DOC_DATA_MEMBER_TABLES_HPP_
