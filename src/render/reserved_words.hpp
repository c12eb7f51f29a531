// Reserved words of the database engines: whether a name has to be quoted
// because the engine would read it as a keyword.
#ifndef ORBELIN_RENDER_RESERVED_WORDS_HPP_
#define ORBELIN_RENDER_RESERVED_WORDS_HPP_

#include <string_view>

namespace orbelin::internal {

// One list per engine family. MySql serves MySQL and MariaDB; Access serves
// Access through DAO and through ADO, OLE DB or ODBC.
enum class ReservedWordList { SqlServer, PostgreSql, MySql, Sqlite, Access };

// True when word, compared in ASCII letters of any case, is on the list:
//   IsReservedWord(ReservedWordList::PostgreSql, u"user")   true
//   IsReservedWord(ReservedWordList::MySql, u"user")        false
// A word holding anything outside ASCII is on no list. Allocates nothing.
bool IsReservedWord(ReservedWordList list, std::u16string_view word) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_RESERVED_WORDS_HPP_
