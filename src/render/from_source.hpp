// FromSource: what the FROM clause of a SELECT is made of. Three sources
// exclude each other (the table list of AddTable, a join of two tables, and
// a clause written as text), so the source is one variant, and the join type
// that goes with it.
#ifndef ORBELIN_RENDER_FROM_SOURCE_HPP_
#define ORBELIN_RENDER_FROM_SOURCE_HPP_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/text_list.hpp"
#include "orbelin/enums.hpp"

namespace orbelin::internal {

// A join of two tables on one pair of columns, formatted when it was set up.
// The four texts are kept apart so that a name holding "@*" stays whole.
struct JoinSource {
  std::u16string table1, field1, table2, field2;
  std::int32_t op = CLAUSE_EQUALS;
  bool operator==(const JoinSource&) const = default;
};

// A FROM clause written as text, trimmed and without a leading FROM; never "".
struct ClauseSource {
  std::u16string text;
  bool operator==(const ClauseSource&) const = default;
};

// The FROM source: none, a table list (never empty), a join or a written
// clause. Each writer replaces whatever source there was through the private
// Replace, so at most one source is ever kept and the join type follows it;
// a writer makes its new source first, so that nothing that can run out of
// memory happens once the old source is dropped.
class FromSource {
 public:
  bool empty() const noexcept { return std::holds_alternative<std::monostate>(source_); }
  // The source of each kind, or nullptr when the source is of another kind.
  const TableList* tables() const noexcept { return std::get_if<TableList>(&source_); }
  const JoinSource* join() const noexcept { return std::get_if<JoinSource>(&source_); }
  // The written clause, or "" when the source is of another kind.
  std::u16string_view clause() const noexcept {
    const ClauseSource* c = std::get_if<ClauseSource>(&source_);
    return c != nullptr ? std::u16string_view(c->text) : std::u16string_view();
  }

  // The kind of join, kept apart from the join: it can be set before a join
  // is set up, and SetupJoin may keep it. Any source but a join sets it back
  // to INNER_JOIN.
  std::int32_t join_type() const noexcept { return join_type_; }
  void set_join_type(std::int32_t join_type) noexcept { join_type_ = join_type; }

  void Clear() noexcept { Replace(std::monostate()); }
  // Lists the name write(chars) formats unless a name equal to it in any
  // letter case is listed, and makes the table list the source, even when the
  // name was listed already. check_room(size) is called before a name joins a
  // list of size names and may throw to refuse it; nothing changes when
  // anything throws. The name is formatted where the list keeps it.
  // same(listed, name) says whether a listed name equal to the new one in
  // any letter case is the same table (TableList::AddFormatted).
  template <typename Write, typename CheckRoom>
  void AddTable(Write&& write, CheckRoom&& check_room) {
    AddTable(write, check_room, TableList::AnyCase{});
  }
  template <typename Write, typename CheckRoom, typename Same>
  void AddTable(Write&& write, CheckRoom&& check_room, Same&& same) {
    if (TableList* listed = std::get_if<TableList>(&source_)) {
      listed->AddFormatted(write, check_room, same);
      join_type_ = INNER_JOIN;
      return;
    }
    auto any_room = [](std::size_t) {};
    if (empty()) {
      // Listed where it is kept, which saves moving a new list in; should
      // anything fail, there was no source to lose.
      TableList& tables = source_.emplace<TableList>();
      try {
        tables.AddFormatted(write, any_room);
      } catch (...) {
        source_.emplace<std::monostate>();
        throw;
      }
      join_type_ = INNER_JOIN;
      return;
    }
    TableList tables;
    tables.AddFormatted(write, any_room);
    Replace(Source(std::move(tables)));
  }
  void AddTable(std::u16string_view name) {
    AddTable([name](auto& chars) { chars.append(name); }, [](std::size_t) {});
  }
  // A join keeps the join type.
  void Replace(JoinSource&& join) noexcept {
    const std::int32_t join_type = join_type_;
    Replace(Source(std::move(join)));
    join_type_ = join_type;
  }
  // A clause of "" leaves no source at all.
  void Replace(ClauseSource&& clause) noexcept {
    if (clause.text.empty()) {
      Clear();
    } else {
      Replace(Source(std::move(clause)));
    }
  }

  bool operator==(const FromSource&) const = default;

 private:
  using Source = std::variant<std::monostate, TableList, JoinSource, ClauseSource>;
  static_assert(std::is_nothrow_move_assignable_v<Source>);

  void Replace(Source&& source) noexcept {
    source_ = std::move(source);
    join_type_ = INNER_JOIN;
  }

  Source source_;
  std::int32_t join_type_ = INNER_JOIN;
};

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_FROM_SOURCE_HPP_
