// The builder harness's driver: one clsOrbelin through a sequence of calls
// decoded from the input, each run beside the second implementation's model
// of it (reference.hpp) and followed by the checks of builder_checks.hpp.
#ifndef ORBELIN_FUZZ_BUILDER_DRIVER_HPP_
#define ORBELIN_FUZZ_BUILDER_DRIVER_HPP_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "builder/builder_state.hpp"
#include "builder_checks.hpp"
#include "fuzz_input.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "reference.hpp"

namespace orbelin::fuzzing::builder {

class Driver {
 public:
  explicit Driver(orbelin::fuzzing::Input& in) : in_(in) {}

  void Run() {
    CheckInvariants(state(), "construction");
    Require(state() == BuilderState{}, "a new instance is not in its initial state",
            "construction");
    for (int step = 0; step < 256 && !in_.empty(); ++step) Step();
    ReadSqlTwice();
  }

 private:
  BuilderState& state() { return StateAccess::Of(b_); }

  // Runs one operation and the model of it on a copy of the state before;
  // both must raise the same error (or none) and leave the same state. The
  // checks that do not rest on the model run as well.
  bool Call(const char* op, Errors allowed, OnFailure on_failure, const Model& model,
            const std::function<void()>& f) {
    const BuilderState before = state();
    BuilderState expected = before;
    const std::int32_t expected_error = ErrorOf([&] { model(expected); });
    std::int32_t error = 0;
    try {
      f();
    } catch (const Error& e) {
      CheckError(e, allowed, op);
      error = e.number();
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
    if (error != expected_error) {
      std::fprintf(stderr, "%s raised %d where the model raises %d\n", op, error, expected_error);
      std::abort();
    }
    Require(state() == expected, "state differs from the model", op);
    CheckInvariants(state(), op);
    return error == 0;
  }

  void Step() {
    switch (in_.fdp().ConsumeIntegralInRange(0, 33)) {
      case 0:
        Call(
            "Reset", {}, OnFailure::kNothing,
            [](BuilderState& e) {
              BuilderState fresh;
              fresh.sql_type = e.sql_type;
              fresh.auto_bracket = e.auto_bracket;
              fresh.auto_like = e.auto_like;
              fresh.auto_quote = e.auto_quote;
              e = fresh;
            },
            [&] { b_.Reset(); });
        break;
      case 1:
        Call(
            "ClearFromClause", {}, OnFailure::kNothing, [](BuilderState& e) { e.from.Clear(); },
            [&] { b_.ClearFromClause(); });
        break;
      case 2:
        Call(
            "ClearWhereClause", {}, OnFailure::kNothing,
            [](BuilderState& e) { e.where_items.clear(); }, [&] { b_.ClearWhereClause(); });
        break;
      case 3:
        Call(
            "ClearOrderClause", {}, OnFailure::kNothing,
            [](BuilderState& e) { e.order_items.clear(); }, [&] { b_.ClearOrderClause(); });
        break;
      case 4:
        Call(
            "ClearFields", {}, OnFailure::kNothing, [](BuilderState& e) { e.field_items.clear(); },
            [&] { b_.ClearFields(); });
        break;
      case 5:
        Call(
            "ClearValues", {}, OnFailure::kNothing, [](BuilderState& e) { e.value_items.clear(); },
            [&] { b_.ClearValues(); });
        break;
      case 6:
        Settings();
        break;
      case 7:
        Reads();
        break;
      case 8: {
        const std::u16string field = in_.Text(), table = in_.Text();
        Call(
            "AddField", {6}, OnFailure::kNothing,
            [&](BuilderState& e) {
              e.field_items.push_back(ref::ColumnText(field, table, e.auto_bracket));
            },
            [&] { b_.AddField(field, table); });
        break;
      }
      case 9:
      case 10: {
        const std::u16string table = in_.Text();
        Call(
            "AddTable", {6}, OnFailure::kNothing,
            [&](BuilderState& e) {
              const std::u16string name = ref::FormatName(table, e.auto_bracket);
              const orbelin::internal::TableList* tables = e.from.tables();
              bool listed = false;
              for (std::size_t i = 0; tables != nullptr && i < tables->size(); ++i) {
                listed = listed || ref::SameNoCase((*tables)[i], name);
              }
              if (!listed && tables != nullptr && tables->size() >= 32767) {
                throw Error::FromNumber(orbelin::kErrOverflow);
              }
              e.from.AddTable(name);
            },
            [&] { b_.AddTable(table); });
        break;
      }
      case 11: {
        const std::u16string field = in_.Text(), table = in_.Text();
        const Value desc = in_.AnyValue();
        Call(
            "AddOrderClause", {6, 13, 94}, OnFailure::kNothing,
            [&](BuilderState& e) {
              const bool flag = ref::ToBoolean(desc);
              const std::u16string column = ref::ColumnText(field, table, e.auto_bracket);
              if (e.order_items.size() >= 32767) throw Error::FromNumber(orbelin::kErrOverflow);
              e.order_items.push_back(column, {.descending = flag});
            },
            [&] { b_.AddOrderClause(field, desc, table); });
        break;
      }
      case 12: {
        const std::u16string clause = in_.Text();
        const std::int32_t logic = in_.Number();
        Call(
            "AddComplexWhereClause", {6}, OnFailure::kNothing,
            [&](BuilderState& e) {
              if (e.where_items.size() >= 32767) throw Error::FromNumber(orbelin::kErrOverflow);
              e.where_items.push_back(clause, {.logic = logic});
            },
            [&] {
              b_.AddComplexWhereClause(clause, static_cast<orbelin::WHERE_CLAUSE_LOGIC>(logic));
            });
        break;
      }
      case 13:
      case 14:
      case 15:
        SimpleCondition();
        break;
      case 16: {
        const std::vector<Value> args = Arguments();
        Call(
            "AddFields", {6, 9, 13, 94, 25020}, OnFailure::kGrowsFields,
            [&](BuilderState& e) {
              if (args.size() > 32768) throw Error::FromNumber(orbelin::kErrOverflow);
              for (const Value& a : args) {
                if (!ref::Valid(a)) throw Error::FromNumber(orbelin::kErrInvalidArgumentType);
                e.field_items.push_back(ref::FormatName(ref::ToText(a), e.auto_bracket));
              }
              if (args.size() == 32768) throw Error::FromNumber(orbelin::kErrOverflow);
            },
            [&] { b_.AddFields(args); });
        break;
      }
      case 17: {
        const std::vector<Value> args = Arguments();
        Call("AddValues", {6, 9, 13, 94, 25020}, OnFailure::kGrowsValues, AddValuesModel(args),
             [&] { b_.AddValues(args); });
        break;
      }
      case 18:
      case 19: {
        const Value v = in_.AnyValue();
        Call(
            "AddValue", {6, 9, 13, 94, 25020}, OnFailure::kNothing,
            [&](BuilderState& e) {
              if (!ref::Valid(v)) throw Error::FromNumber(orbelin::kErrInvalidArgumentType);
              e.value_items.push_back(ref::ValueEntry(e, v));
            },
            [&] { b_.AddValue(v); });
        break;
      }
      case 20:
      case 21: {
        const Value list = in_.AnyValue();
        const std::u16string table = in_.Text();
        Call(
            "ListAddFields", {6, 9, 13, 25010, 25030}, OnFailure::kGrowsFields,
            [&](BuilderState& e) {
              if (!ref::IsList(list)) throw Error::FromNumber(orbelin::kErrListRequired);
              const bool trim = list.deref().collection() != nullptr;
              std::u16string prefix;
              if (!table.empty()) prefix = ref::FormatName(table, e.auto_bracket) + u".";
              ref::Walk(list, [&](const Value& item) {
                if (!ref::Valid(item)) throw Error::FromNumber(orbelin::kErrInvalidListElement);
                if (!ref::HasText(item)) return true;
                const std::u16string text = ref::ToText(item);
                e.field_items.push_back(
                    prefix + ref::FormatName(trim ? ref::Trim(text) : text, e.auto_bracket));
                return true;
              });
            },
            [&] { b_.ListAddFields(list, table); });
        break;
      }
      case 22:
      case 23: {
        const Value list = in_.AnyValue();
        Call(
            "ListAddValues", {6, 9, 13, 25010, 25030}, OnFailure::kGrowsValues,
            [&](BuilderState& e) {
              if (!ref::IsList(list)) throw Error::FromNumber(orbelin::kErrListRequired);
              ref::Walk(list, [&](const Value& item) {
                if (!ref::Valid(item)) throw Error::FromNumber(orbelin::kErrInvalidListElement);
                const Value& v = item.deref();
                e.value_items.push_back(v.kind() == orbelin::kText && e.auto_quote
                                            ? Value(ref::QuoteText(v.text()))
                                            : v.Own());
                return true;
              });
            },
            [&] { b_.ListAddValues(list); });
        break;
      }
      case 24:
      case 25: {
        const std::u16string t1 = in_.Text(), f1 = in_.Text(), t2 = in_.Text(), f2 = in_.Text();
        const std::int32_t op = in_.Number(), join_type = in_.Number();
        Call(
            "SetupJoin", {6}, OnFailure::kNothing,
            [&](BuilderState& e) {
              const bool br = e.auto_bracket;
              std::u16string ft1 = ref::FormatName(t1, br), ft2 = ref::FormatName(t2, br);
              std::u16string ff1 = ref::FormatName(f1, br), ff2 = ref::FormatName(f2, br);
              e.from.Replace(orbelin::internal::JoinSource{ft1, ff1, ft2, ff2, op});
              if ((join_type >= 1 && join_type <= 3) ||
                  (join_type == 4 && e.sql_type == orbelin::SQL_TYPE_ANSI)) {
                e.from.set_join_type(join_type);
              }
            },
            [&] {
              b_.SetupJoin(t1, f1, t2, f2, static_cast<orbelin::CLAUSE_OPERATOR>(op),
                           static_cast<orbelin::JOIN_TYPE>(join_type));
            });
        break;
      }
      case 26: {
        const std::int32_t join_type = in_.Number();
        Call(
            "JoinType", {}, OnFailure::kNothing,
            [&](BuilderState& e) {
              if (join_type >= 1 && join_type <= 4) e.from.set_join_type(join_type);
            },
            [&] { b_.JoinType(static_cast<orbelin::JOIN_TYPE>(join_type)); });
        break;
      }
      case 27: {
        const std::u16string clause = in_.Text();
        Call(
            "ComplexFromClause", {}, OnFailure::kNothing,
            [&](BuilderState& e) {
              e.from.Replace(orbelin::internal::ClauseSource{ref::FromClause(clause)});
            },
            [&] { b_.ComplexFromClause(clause); });
        break;
      }
      case 28: {
        // A read: it changes nothing whether it succeeds or fails, and it
        // counts as the model does.
        std::int32_t expected = -1;
        const BuilderState& s = state();
        Call(
            "TableCount", {6, 9}, OnFailure::kNothing,
            [&](BuilderState& e) { expected = ref::TableCount(e); },
            [&] {
              const BuilderState before = s;
              const std::int32_t n = b_.TableCount();
              Require(n == expected, "table count differs from the model", "TableCount");
              Require(state() == before, "TableCount changed the state", "TableCount");
            });
        break;
      }
      case 29:
        ReadSqlTwice();
        break;
      case 30:
        Copies();
        break;
      case 31:
        Bulk();
        break;
      case 32: {
        const std::int32_t type = in_.Number();
        Call(
            "StatementType", {}, OnFailure::kNothing,
            [&](BuilderState& e) {
              e.statement_type = type <= orbelin::TYPE_DELETE ? type : orbelin::TYPE_SELECT;
            },
            [&] { b_.StatementType(static_cast<orbelin::STATEMENT_TYPE>(type)); });
        break;
      }
      default: {
        const std::int32_t dialect = in_.Number();
        Call(
            "SQLType", {}, OnFailure::kNothing,
            [&](BuilderState& e) {
              if (dialect == 0 || dialect == 1) e.sql_type = dialect;
            },
            [&] { b_.SQLType(static_cast<orbelin::SQL_TYPE>(dialect)); });
        break;
      }
    }
  }

  static Model AddValuesModel(const std::vector<Value>& args) {
    return [&args](BuilderState& e) {
      if (args.size() > 32768) throw Error::FromNumber(orbelin::kErrOverflow);
      for (const Value& a : args) {
        if (!ref::Valid(a)) throw Error::FromNumber(orbelin::kErrInvalidArgumentType);
      }
      if (args.size() == 32768) throw Error::FromNumber(orbelin::kErrOverflow);
      for (const Value& a : args) e.value_items.push_back(ref::ValueEntry(e, a));
    };
  }

  void Settings() {
    const bool on = in_.Bool();
    switch (in_.fdp().ConsumeIntegralInRange(0, 2)) {
      case 0:
        Call(
            "AutoBracket", {}, OnFailure::kNothing, [&](BuilderState& e) { e.auto_bracket = on; },
            [&] { b_.AutoBracket(on); });
        break;
      case 1:
        Call(
            "AutoLike", {}, OnFailure::kNothing, [&](BuilderState& e) { e.auto_like = on; },
            [&] { b_.AutoLike(on); });
        break;
      default:
        Call(
            "AutoQuote", {}, OnFailure::kNothing, [&](BuilderState& e) { e.auto_quote = on; },
            [&] { b_.AutoQuote(on); });
        break;
    }
  }

  void Reads() {
    const BuilderState before = state();
    const BuilderState& s = before;
    Require(b_.AutoBracket() == s.auto_bracket && b_.AutoLike() == s.auto_like &&
                b_.AutoQuote() == s.auto_quote && b_.StatementType() == s.statement_type &&
                b_.SQLType() == s.sql_type && b_.JoinType() == s.from.join_type() &&
                b_.ComplexFromClause() == s.from.clause(),
            "a property reads back another value", "property reads");
    Require(state() == before, "a read changed the state", "property reads");
  }

  void SimpleCondition() {
    const std::u16string field = in_.Text(), table = in_.Text();
    const Value v = in_.AnyValue();
    const std::int32_t op = in_.Number(), logic = in_.Number();
    const bool downgrade = op == orbelin::CLAUSE_LIKE && v.kind() != orbelin::kText;
    bool reaches_downgrade = false;
    const Model model = [&](BuilderState& e) {
      if (!ref::Valid(v)) throw Error::FromNumber(orbelin::kErrInvalidArgumentType);
      if (e.where_items.size() >= 32767) throw Error::FromNumber(orbelin::kErrOverflow);
      // The column is formatted before the operator is looked at.
      ref::ColumnText(field, table, e.auto_bracket);
      reaches_downgrade = true;
      e.where_items.push_back(
          ref::Condition(e, field, table, downgrade ? orbelin::CLAUSE_EQUALS : op, v),
          {.logic = logic});
    };
    if (in_.Bool()) {
      Call("AddSimpleWhereClause", {6, 9, 13, 94, 25020}, OnFailure::kNothing, model, [&] {
        b_.AddSimpleWhereClause(field, v, table, static_cast<orbelin::CLAUSE_OPERATOR>(op),
                                static_cast<orbelin::WHERE_CLAUSE_LOGIC>(logic));
      });
      return;
    }
    // The by-reference form: a LIKE on a value that is not text is written
    // back as "=" once the call gets that far, even when it fails later.
    auto op_var = static_cast<orbelin::CLAUSE_OPERATOR>(op);
    Call("AddSimpleWhereClause(&Op)", {6, 9, 13, 94, 25020}, OnFailure::kNothing, model, [&] {
      b_.AddSimpleWhereClause(field, v, table, &op_var,
                              static_cast<orbelin::WHERE_CLAUSE_LOGIC>(logic));
    });
    const std::int32_t expected_op = downgrade && reaches_downgrade ? orbelin::CLAUSE_EQUALS : op;
    Require(op_var == expected_op, "Op written back wrongly", "AddSimpleWhereClause(&Op)");
  }

  std::vector<Value> Arguments() {
    std::vector<Value> args;
    const int n = in_.fdp().ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < n && !in_.empty(); ++i) args.push_back(in_.AnyValue());
    return args;
  }

  // Reading SQL twice in a row gives the same text, the model's, and
  // changes nothing.
  void ReadSqlTwice() {
    std::optional<std::u16string> first, second, expected_text;
    const Model model = [&](BuilderState& e) { expected_text = ref::Render(e); };
    Call("SQL", {6, 9, 13, 25000}, OnFailure::kNothing, model, [&] { first = b_.SQL(); });
    Require(first == expected_text, "SQL differs from the model", "SQL");
    const BuilderState after_first = state();
    Call("SQL again", {6, 9, 13, 25000}, OnFailure::kNothing, model, [&] { second = b_.SQL(); });
    Require(first == second, "two reads of SQL disagree", "SQL again");
    Require(state() == after_first, "second read of SQL changed the state", "SQL again");
  }

  // Copies hold the same state and render the same text; the original goes
  // on from a copy that was moved back in.
  void Copies() {
    // A copy made from a copy that is gone at once must still hold its own
    // texts, whether they sit inside the lists or outside them.
    auto source = std::make_unique<clsOrbelin>(b_);
    clsOrbelin copy(*source);
    source.reset();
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
    Require(StateAccess::Of(assigned) == state(), "assigned copy differs", "copy");
    Require(render(copy) == render(assigned), "copies render differently", "copy");
    if (in_.Bool()) {
      b_ = std::move(assigned);
      CheckInvariants(state(), "move assignment");
    }
  }

  // Fills one list up to the 16-bit limit, or passes a parameter array of
  // about 32768 arguments, so that the capacity rules are reached: only in
  // the limits harness (builder_bulk.hpp).
  void Bulk();
  // One call of a bulk fill; false once it fails with the expected error.
  template <typename F>
  bool Quiet(F f, std::int32_t expected);

  orbelin::fuzzing::Input& in_;
  clsOrbelin b_;
  bool bulk_done_ = false;
};

}  // namespace orbelin::fuzzing::builder

#include "builder_bulk.hpp"

#endif  // ORBELIN_FUZZ_BUILDER_DRIVER_HPP_
