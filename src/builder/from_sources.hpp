// Counting the tables a FROM source names. Internal to the builder; reached by
// TableCount and by tests.
#ifndef ORBELIN_BUILDER_FROM_SOURCES_HPP_
#define ORBELIN_BUILDER_FROM_SOURCES_HPP_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "render/from_source.hpp"

namespace orbelin::internal {

// The table names a written FROM clause shows: its first word, then the first
// word of what follows each JOIN that stands as a word of its own, in any
// letter case. A word ends at the first blank, so "[Order Details] d" yields
// "[Order". The views point into clause.
//   "Orders o INNER JOIN Customers c ON ..."  ->  Orders, Customers
// Throws Error 9 when only blanks follow a JOIN (up to the next JOIN or the
// end), and Error 6 when the clause holds 32767 or more JOINs.
std::vector<std::u16string_view> ClauseTableNames(std::u16string_view clause);

struct EngineProfile;

// Each text of items once, in the order and letter case of its first
// occurrence; texts equal in any letter case count as one (unless the
// profile keeps the case of quoted names: SameTableName) and "" is skipped.
// The result is never empty: with nothing to keep it is the single entry "".
//   A, a, B -> A, B        "", "" -> ""      PostgreSQL: "A", "a" -> "A", "a"
std::vector<std::u16string_view> DistinctItems(std::span<const std::u16string_view> items,
                                               const EngineProfile& profile);

// The number of distinct tables the FROM source names: the listed tables, the
// join's two tables, or those of the written clause; 0 with no source.
// Throws as ClauseTableNames.
std::int32_t CountSourceTables(const FromSource& source, const EngineProfile& profile);

// The distinct tables CountSourceTables counts, in the order and spelling it
// meets them first: the listed tables, the join's tables, or those of the
// written clause; none with no source. Throws as ClauseTableNames.
std::vector<std::u16string_view> SourceTableNames(const FromSource& source,
                                                  const EngineProfile& profile);

struct BuilderState;
// Whether a FULL_JOIN given now to SetupJoin (setup_join) or to the JoinType
// property is stored, as the state's profile says.
bool StoresFullJoin(const BuilderState& s, bool setup_join) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_BUILDER_FROM_SOURCES_HPP_
