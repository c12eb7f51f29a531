// The three FROM sources that exclude each other (the table list of AddTable,
// the join and the written clause), the join type, and the table count.
#include "builder/from_sources.hpp"

#include <string>

#include "base/text_util.hpp"
#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"
#include "render/state_forms.hpp"

namespace orbelin {
namespace internal {
namespace {

constexpr std::u16string_view kFromKeyword = u"FROM";
constexpr std::u16string_view kJoinKeyword = u"JOIN";

bool IsJoinType(std::int32_t join_type) noexcept {
  return join_type >= INNER_JOIN && join_type <= FULL_JOIN;
}

// The part of s before its first blank, or all of s.
std::u16string_view FirstWord(std::u16string_view s) noexcept { return s.substr(0, s.find(u' ')); }

// Whether the keyword found at pos in text stands as a word of its own, so
// that "Fromage" or "Orders.JoinDate" keep their letters.
bool IsWholeWord(std::u16string_view text, std::size_t pos, std::size_t length) noexcept {
  const std::size_t end = pos + length;
  return (pos == 0 || !IsWordChar(text[pos - 1])) && (end == text.size() || !IsWordChar(text[end]));
}

// The next occurrence of JOIN as a word at or after from, or npos.
std::size_t FindJoinWord(std::u16string_view clause, std::size_t from) noexcept {
  for (std::size_t pos = FindNoCase(clause, kJoinKeyword, from); pos != std::u16string_view::npos;
       pos = FindNoCase(clause, kJoinKeyword, pos + 1)) {
    if (IsWholeWord(clause, pos, kJoinKeyword.size())) return pos;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::vector<std::u16string_view> ClauseTableNames(std::u16string_view clause) {
  std::vector<std::u16string_view> names{FirstWord(clause)};
  // The pieces are numbered with a 16-bit counter, so a clause of 32767 JOINs
  // overflows it however its pieces look; a blank piece is only reported for
  // clauses that can be counted at all.
  std::int32_t join_count = 0;
  bool blank_piece = false;
  std::size_t join = FindJoinWord(clause, 0);
  while (join != std::u16string_view::npos) {
    if (++join_count >= kMaxPosition) throw Error::FromNumber(kErrOverflow);
    const std::size_t begin = join + kJoinKeyword.size();
    const std::size_t next = FindJoinWord(clause, begin);
    const std::u16string_view piece = Trim(clause.substr(
        begin, next == std::u16string_view::npos ? std::u16string_view::npos : next - begin));
    if (piece.empty()) {
      blank_piece = true;
    } else if (!blank_piece) {
      names.push_back(FirstWord(piece));
    }
    join = next;
  }
  if (blank_piece) throw Error::FromNumber(kErrSubscriptOutOfRange);
  return names;
}

std::vector<std::u16string_view> DistinctItems(std::span<const std::u16string_view> items,
                                               const EngineProfile& profile) {
  std::vector<std::u16string_view> result;
  // The table list's look-up, which allocates nothing per name.
  TableList keys;
  for (std::u16string_view item : items) {
    // "" is no table: a join whose second table is blank counts its first only.
    if (item.empty()) continue;
    const std::size_t hash = keys.Hash(item);
    if (keys.ContainsSame(item, hash, [&](std::u16string_view a, std::u16string_view b) {
          return SameTableName(a, b, profile);
        })) {
      continue;
    }
    keys.Add(item, hash);
    result.push_back(item);
  }
  if (result.empty()) result.emplace_back();
  return result;
}

std::int32_t CountSourceTables(const FromSource& source, const EngineProfile& profile) {
  // AddTable never lists a name twice, so the list's size is already distinct.
  if (const TableList* tables = source.tables()) return static_cast<std::int32_t>(tables->size());
  return static_cast<std::int32_t>(SourceTableNames(source, profile).size());
}

std::vector<std::u16string_view> SourceTableNames(const FromSource& source,
                                                  const EngineProfile& profile) {
  if (const TableList* tables = source.tables()) {
    std::vector<std::u16string_view> names;
    names.reserve(tables->size());
    for (std::size_t k = 0; k < tables->size(); ++k) names.push_back((*tables)[k]);
    return names;
  }
  if (const JoinSource* join = source.join()) {
    const std::u16string_view tables[] = {join->table1, join->table2};
    return DistinctItems(tables, profile);
  }
  if (source.empty()) return {};
  const std::vector<std::u16string_view> names = ClauseTableNames(source.clause());
  return DistinctItems(names, profile);
}

bool StoresFullJoin(const BuilderState& s, bool setup_join) noexcept {
  const EngineProfile& p = ProfileOf(s);
  return setup_join ? p.setup_join_stores_full : p.join_type_stores_full;
}

}  // namespace internal

void clsOrbelin::SetupJoin(std::u16string_view Table1, std::u16string_view Field1,
                           std::u16string_view Table2, std::u16string_view Field2,
                           CLAUSE_OPERATOR Op, JOIN_TYPE JoinType) {
  internal::BuilderState& s = state();
  // The join is made whole before it replaces anything, so a name that fails
  // leaves the previous FROM source in place.
  internal::JoinSource join;
  join.table1 = internal::StateName(Table1, s);
  join.table2 = internal::StateName(Table2, s);
  join.field1 = internal::StateName(Field1, s);
  join.field2 = internal::StateName(Field2, s);
  join.op = Op;
  s.from.Replace(std::move(join));
  // The Access dialect has no full join, so asking for one there keeps the
  // current type, as any number outside the enumeration (0 when omitted) does.
  if (internal::IsJoinType(JoinType) &&
      (JoinType != FULL_JOIN || internal::StoresFullJoin(s, /*setup_join=*/true))) {
    s.from.set_join_type(JoinType);
  }
}

JOIN_TYPE clsOrbelin::JoinType() const { return static_cast<JOIN_TYPE>(state().from.join_type()); }

void clsOrbelin::JoinType(JOIN_TYPE join_type) {
  internal::BuilderState& s = state();
  // The property takes FULL_JOIN in either dialect; an engine without it
  // refuses it.
  if (internal::IsJoinType(join_type) &&
      (join_type != FULL_JOIN || internal::StoresFullJoin(s, /*setup_join=*/false))) {
    s.from.set_join_type(join_type);
  }
}

std::u16string clsOrbelin::ComplexFromClause() const {
  return std::u16string(state().from.clause());
}

void clsOrbelin::ComplexFromClause(std::u16string_view clause) {
  std::u16string_view text = internal::Trim(clause);
  if (text.size() >= internal::kFromKeyword.size() &&
      internal::EqualsNoCase(text.substr(0, internal::kFromKeyword.size()),
                             internal::kFromKeyword) &&
      internal::IsWholeWord(text, 0, internal::kFromKeyword.size())) {
    text = internal::Trim(text.substr(internal::kFromKeyword.size()));
  }
  state().from.Replace(internal::ClauseSource{std::u16string(text)});
}

std::int32_t clsOrbelin::TableCount() const {
  return internal::CountSourceTables(state().from, internal::ProfileOf(state()));
}

}  // namespace orbelin
