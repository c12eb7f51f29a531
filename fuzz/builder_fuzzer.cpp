// Drives one clsOrbelin through a sequence of calls decoded from the input and
// checks, after every call, what must hold whatever the calls were:
//  - each condition has its logic and each sort column its flag;
//  - the listed tables differ in more than letter case, and the table list,
//    the join and the written FROM clause are never set together;
//  - an operation that records nothing when it fails left the whole state as
//    it was, and one that keeps what it recorded before the failure only grew
//    its own list;
//  - reading SQL twice gives the same text and changes nothing but the last
//    rendered text; a copy of the builder renders the same;
//  - every error has a number the operation can raise, with its description.
// Anything else that escapes (another exception, a crash, a sanitizer report)
// is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "builder/state.hpp"
#include "builder/text_util.hpp"
#include "fuzz_input.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace {

using orbelin::Error;
using orbelin::Value;
using orbelin::clsOrbelin;
using orbelin::internal::BuilderState;
using orbelin::internal::StateAccess;
using Errors = std::initializer_list<std::int32_t>;

[[noreturn]] void Fail(const char* what, const char* op) {
  std::fprintf(stderr, "invariant broken after %s: %s\n", op, what);
  std::abort();
}

void Require(bool ok, const char* what, const char* op) {
  if (!ok) Fail(what, op);
}

bool ListStartsWith(const orbelin::internal::TextList& list,
                    const orbelin::internal::TextList& prefix) {
  if (list.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (list[i] != prefix[i]) return false;
  }
  return true;
}

bool ValuesStartWith(const std::vector<Value>& list, const std::vector<Value>& prefix) {
  if (list.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!(list[i] == prefix[i])) return false;
  }
  return true;
}

std::u16string Folded(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = orbelin::internal::FoldCase(c);
  return out;
}

void CheckInvariants(const BuilderState& s, const char* op) {
  Require(s.where_items.size() == s.where_logic.size(), "conditions and logic unpaired", op);
  Require(s.order_items.size() == s.order_desc_flags.size(), "sort columns and flags unpaired", op);
  constexpr std::size_t kMax = orbelin::internal::kMaxPosition;
  Require(s.tables.size() <= kMax, "more than 32767 tables", op);
  Require(s.where_items.size() <= kMax, "more than 32767 conditions", op);
  Require(s.order_items.size() <= kMax, "more than 32767 sort columns", op);

  // The table list is checked in full only when it changed since the last
  // check, so that a list filled to its limit does not slow every call.
  static orbelin::internal::TextList checked;
  if (!(s.tables.names() == checked)) {
    std::unordered_set<std::u16string> seen;
    for (std::size_t i = 0; i < s.tables.size(); ++i) {
      Require(seen.insert(Folded(s.tables[i])).second, "a table listed twice", op);
      Require(s.tables.Find(s.tables[i]) == static_cast<std::ptrdiff_t>(i),
              "table lookup disagrees with the list", op);
      Require(s.tables.Find(Folded(s.tables[i])) == static_cast<std::ptrdiff_t>(i),
              "table not found in another letter case", op);
    }
    checked = s.tables.names();
  }

  const int sources = !s.tables.empty() + s.has_join + !s.complex_from_clause.empty();
  Require(sources <= 1, "more than one FROM source", op);
  if (!s.has_join) {
    Require(s.join_table1.empty() && s.join_table2.empty() && s.join_field1.empty() &&
                s.join_field2.empty(),
            "join names without a join", op);
  }
  Require(s.join_type >= orbelin::INNER_JOIN && s.join_type <= orbelin::FULL_JOIN,
          "join type outside 1..4", op);
  Require(s.sql_type == orbelin::SQL_TYPE_ACCESS || s.sql_type == orbelin::SQL_TYPE_ANSI,
          "dialect outside 0..1", op);
  Require(s.statement_type <= orbelin::TYPE_DELETE, "statement type above 3", op);
  Require(orbelin::internal::Trim(s.complex_from_clause) == s.complex_from_clause,
          "written FROM clause not trimmed", op);
}

void CheckError(const Error& e, Errors allowed, const char* op) {
  bool known = false;
  for (std::int32_t n : allowed) known = known || n == e.number();
  if (!known) {
    std::fprintf(stderr, "%s raised error %d: %s\n", op, e.number(), e.what());
    std::abort();
  }
  Require(e.description() == orbelin::StandardDescription(e.number()),
          "error without its standard description", op);
}

// What an operation may leave behind when it fails.
enum class OnFailure {
  kNothing,         // the state as it was
  kGrowsFields,     // only columns appended after the old ones
  kGrowsValues,     // only values appended after the old ones
};

class Driver {
 public:
  explicit Driver(orbelin::fuzzing::Input& in) : in_(in) {}

  void Run() {
    CheckInvariants(state(), "construction");
    for (int step = 0; step < 256 && !in_.empty(); ++step) Step();
    ReadSqlTwice();
  }

 private:
  BuilderState& state() { return StateAccess::Of(b_); }

  // Runs one operation; returns false when it raised an (allowed) error.
  bool Call(const char* op, Errors allowed, OnFailure on_failure,
            const std::function<void()>& f) {
    const BuilderState before = state();
    bool ok = true;
    try {
      f();
    } catch (const Error& e) {
      CheckError(e, allowed, op);
      ok = false;
      const BuilderState& after = state();
      switch (on_failure) {
        case OnFailure::kNothing:
          Require(after == before, "failed call changed the state", op);
          break;
        case OnFailure::kGrowsFields: {
          BuilderState same = after;
          same.field_items = before.field_items;
          Require(same == before, "failed call changed more than the columns", op);
          Require(ListStartsWith(after.field_items, before.field_items),
                  "failed call rewrote earlier columns", op);
          break;
        }
        case OnFailure::kGrowsValues: {
          BuilderState same = after;
          same.value_items = before.value_items;
          Require(same == before, "failed call changed more than the values", op);
          Require(ValuesStartWith(after.value_items, before.value_items),
                  "failed call rewrote earlier values", op);
          break;
        }
      }
    }
    CheckInvariants(state(), op);
    return ok;
  }

  // A call that never fails and, being a read, changes nothing.
  template <typename Read>
  void Reading(const char* op, Read read) {
    const BuilderState before = state();
    read();
    Require(state() == before, "a read changed the state", op);
  }

  void Step() {
    BuilderState& s = state();
    switch (in_.fdp().ConsumeIntegralInRange(0, 33)) {
      case 0: Call("Reset", {}, OnFailure::kNothing, [&] { b_.Reset(); }); break;
      case 1: Call("ClearFromClause", {}, OnFailure::kNothing, [&] { b_.ClearFromClause(); }); break;
      case 2: Call("ClearWhereClause", {}, OnFailure::kNothing, [&] { b_.ClearWhereClause(); }); break;
      case 3: Call("ClearOrderClause", {}, OnFailure::kNothing, [&] { b_.ClearOrderClause(); }); break;
      case 4: Call("ClearFields", {}, OnFailure::kNothing, [&] { b_.ClearFields(); }); break;
      case 5: Call("ClearValues", {}, OnFailure::kNothing, [&] { b_.ClearValues(); }); break;
      case 6: Settings(); break;
      case 7: Reads(); break;
      case 8: {
        const std::u16string field = in_.Text(), table = in_.Text();
        const std::size_t n = s.field_items.size();
        if (Call("AddField", {6}, OnFailure::kNothing, [&] { b_.AddField(field, table); })) {
          Require(state().field_items.size() == n + 1, "AddField recorded no column", "AddField");
        }
        break;
      }
      case 9:
      case 10: {
        const std::u16string table = in_.Text();
        if (Call("AddTable", {6}, OnFailure::kNothing, [&] { b_.AddTable(table); })) {
          Require(!state().tables.empty() && !state().has_join &&
                      state().complex_from_clause.empty(),
                  "AddTable left another FROM source", "AddTable");
        }
        break;
      }
      case 11: {
        const std::u16string field = in_.Text(), table = in_.Text();
        const Value desc = in_.AnyValue();
        Call("AddOrderClause", {6, 13, 94}, OnFailure::kNothing,
             [&] { b_.AddOrderClause(field, desc, table); });
        break;
      }
      case 12: {
        const std::u16string clause = in_.Text();
        const std::int32_t logic = in_.Number();
        if (Call("AddComplexWhereClause", {6}, OnFailure::kNothing,
                 [&] { b_.AddComplexWhereClause(clause, logic); })) {
          Require(state().where_items.back() == clause && state().where_logic.back() == logic,
                  "condition not recorded as written", "AddComplexWhereClause");
        }
        break;
      }
      case 13:
      case 14:
      case 15: SimpleCondition(); break;
      case 16: {
        const std::vector<Value> args = Arguments();
        Call("AddFields", {6, 9, 13, 94, 25020}, OnFailure::kGrowsFields,
             [&] { b_.AddFields(args); });
        break;
      }
      case 17: {
        const std::vector<Value> args = Arguments();
        Call("AddValues", {6, 9, 13, 94, 25020}, OnFailure::kGrowsValues,
             [&] { b_.AddValues(args); });
        break;
      }
      case 18:
      case 19: {
        const Value v = in_.AnyValue();
        Call("AddValue", {6, 9, 13, 94, 25020}, OnFailure::kNothing, [&] { b_.AddValue(v); });
        break;
      }
      case 20:
      case 21: {
        const Value list = in_.AnyValue();
        const std::u16string table = in_.Text();
        Call("ListAddFields", {6, 9, 13, 25010, 25030}, OnFailure::kGrowsFields,
             [&] { b_.ListAddFields(list, table); });
        break;
      }
      case 22:
      case 23: {
        const Value list = in_.AnyValue();
        Call("ListAddValues", {6, 9, 13, 25010, 25030}, OnFailure::kGrowsValues,
             [&] { b_.ListAddValues(list); });
        break;
      }
      case 24:
      case 25: {
        const std::u16string t1 = in_.Text(), f1 = in_.Text(), t2 = in_.Text(), f2 = in_.Text();
        const std::int32_t op = in_.Number(), join_type = in_.Number();
        if (Call("SetupJoin", {6}, OnFailure::kNothing,
                 [&] { b_.SetupJoin(t1, f1, t2, f2, op, join_type); })) {
          Require(state().has_join && state().join_op == op, "join not recorded", "SetupJoin");
        }
        break;
      }
      case 26: {
        const std::int32_t join_type = in_.Number();
        Call("JoinType", {}, OnFailure::kNothing, [&] { b_.JoinType(join_type); });
        break;
      }
      case 27: {
        const std::u16string clause = in_.Text();
        Call("ComplexFromClause", {}, OnFailure::kNothing, [&] { b_.ComplexFromClause(clause); });
        break;
      }
      case 28: {
        // A read: it changes nothing whether it succeeds or fails.
        Call("TableCount", {6, 9}, OnFailure::kNothing, [&] {
          const BuilderState before = state();
          const std::int32_t n = b_.TableCount();
          Require(n >= 0, "negative table count", "TableCount");
          Require(state() == before, "TableCount changed the state", "TableCount");
        });
        break;
      }
      case 29: ReadSqlTwice(); break;
      case 30: Copies(); break;
      case 31: Bulk(); break;
      case 32: {
        const std::int32_t type = in_.Number();
        Call("StatementType", {}, OnFailure::kNothing, [&] { b_.StatementType(type); });
        break;
      }
      default: {
        const std::int32_t dialect = in_.Number();
        Call("SQLType", {}, OnFailure::kNothing, [&] { b_.SQLType(dialect); });
        break;
      }
    }
  }

  void Settings() {
    const bool on = in_.Bool();
    switch (in_.fdp().ConsumeIntegralInRange(0, 2)) {
      case 0: Call("AutoBracket", {}, OnFailure::kNothing, [&] { b_.AutoBracket(on); }); break;
      case 1: Call("AutoLike", {}, OnFailure::kNothing, [&] { b_.AutoLike(on); }); break;
      default: Call("AutoQuote", {}, OnFailure::kNothing, [&] { b_.AutoQuote(on); }); break;
    }
  }

  void Reads() {
    const BuilderState& s = state();
    Reading("property reads", [&] {
      Require(b_.AutoBracket() == s.auto_bracket && b_.AutoLike() == s.auto_like &&
                  b_.AutoQuote() == s.auto_quote && b_.StatementType() == s.statement_type &&
                  b_.SQLType() == s.sql_type && b_.JoinType() == s.join_type &&
                  b_.ComplexFromClause() == s.complex_from_clause,
              "a property reads back another value", "property reads");
    });
  }

  void SimpleCondition() {
    const std::u16string field = in_.Text(), table = in_.Text();
    const Value v = in_.AnyValue();
    const std::int32_t op = in_.Number(), logic = in_.Number();
    const std::size_t n = state().where_items.size();
    if (in_.Bool()) {
      if (Call("AddSimpleWhereClause", {6, 9, 13, 94, 25020}, OnFailure::kNothing,
               [&] { b_.AddSimpleWhereClause(field, v, table, op, logic); })) {
        Require(state().where_items.size() == n + 1 && state().where_logic.back() == logic,
                "condition not recorded", "AddSimpleWhereClause");
      }
      return;
    }
    // The by-reference form: only LIKE on a value that is not text is written
    // back, and then as "=".
    std::int32_t op_var = op;
    Call("AddSimpleWhereClause(&Op)", {6, 9, 13, 94, 25020}, OnFailure::kNothing,
         [&] { b_.AddSimpleWhereClause(field, v, table, &op_var, logic); });
    const bool may_change = op == orbelin::CLAUSE_LIKE && v.kind() != orbelin::kText;
    Require(op_var == op || (may_change && op_var == orbelin::CLAUSE_EQUALS),
            "Op written back wrongly", "AddSimpleWhereClause(&Op)");
  }

  std::vector<Value> Arguments() {
    std::vector<Value> args;
    const int n = in_.fdp().ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < n && !in_.empty(); ++i) args.push_back(in_.AnyValue());
    return args;
  }

  // Reading SQL twice in a row gives the same text; a success changes only
  // the last rendered text, a failure nothing.
  void ReadSqlTwice() {
    std::optional<std::u16string> first;
    const BuilderState before = state();
    Call("SQL", {6, 9, 13, 25000}, OnFailure::kNothing, [&] { first = b_.SQL(); });
    BuilderState expected = before;
    if (first) {
      expected.sql_text = *first;
      Require(state() == expected, "SQL changed more than the last text", "SQL");
    }
    std::optional<std::u16string> second;
    Call("SQL again", {6, 9, 13, 25000}, OnFailure::kNothing, [&] { second = b_.SQL(); });
    Require(first == second, "two reads of SQL disagree", "SQL again");
    Require(state() == expected, "second read of SQL changed the state", "SQL again");
  }

  // Copies hold the same state and render the same text; the original goes
  // on from a copy that was moved back in.
  void Copies() {
    clsOrbelin copy(b_);
    Require(StateAccess::Of(copy) == state(), "copy differs", "copy");
    auto render = [](clsOrbelin& b) -> std::pair<std::u16string, std::int32_t> {
      try {
        return {b.SQL(), 0};
      } catch (const Error& e) {
        return {u"", e.number()};
      }
    };
    clsOrbelin assigned;
    assigned = copy;
    Require(render(copy) == render(assigned), "copies render differently", "copy");
    if (in_.Bool()) {
      b_ = std::move(assigned);
      CheckInvariants(state(), "move assignment");
    }
  }

  // Fills one list up to the 16-bit limit, or passes a parameter array of
  // about 32768 arguments, so that the capacity rules are reached.
  void Bulk() {
    if (bulk_done_ || !in_.Rare()) return;
    bulk_done_ = true;
    const int target = in_.fdp().ConsumeIntegralInRange(32760, 32769);
    BuilderState& s = state();
    switch (in_.fdp().ConsumeIntegralInRange(0, 5)) {
      case 0:
        for (int i = static_cast<int>(s.tables.size()); i < target; ++i) {
          if (!Quiet([&] { b_.AddTable(u"t" + orbelin::FromUtf8(std::to_string(i))); }, 6)) break;
        }
        break;
      case 1:
        for (int i = static_cast<int>(s.where_items.size()); i < target; ++i) {
          if (!Quiet([&] { b_.AddComplexWhereClause(u"x = 1", i % 3); }, 6)) break;
        }
        break;
      case 2:
        for (int i = static_cast<int>(s.order_items.size()); i < target; ++i) {
          if (!Quiet([&] { b_.AddOrderClause(u"o", Value(i % 2 == 0)); }, 6)) break;
        }
        break;
      case 3:
        for (int i = static_cast<int>(s.field_items.size()); i < target; ++i) b_.AddField(u"f");
        break;
      case 4: {
        const std::vector<Value> args(static_cast<std::size_t>(target), Value(u"v"));
        Call("AddFields (many)", {6}, OnFailure::kGrowsFields, [&] { b_.AddFields(args); });
        break;
      }
      default: {
        const std::vector<Value> args(static_cast<std::size_t>(target), Value(7));
        Call("AddValues (many)", {6}, OnFailure::kGrowsValues, [&] { b_.AddValues(args); });
        break;
      }
    }
    CheckInvariants(state(), "bulk");
  }

  // One call of a bulk fill; false once it fails with the expected error.
  template <typename F>
  bool Quiet(F f, std::int32_t expected) {
    try {
      f();
      return true;
    } catch (const Error& e) {
      if (e.number() != expected) Fail("unexpected error in a bulk fill", "bulk");
      return false;
    }
  }

  orbelin::fuzzing::Input& in_;
  clsOrbelin b_;
  bool bulk_done_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  orbelin::fuzzing::Input in(fdp);
  Driver(in).Run();
  return 0;
}
