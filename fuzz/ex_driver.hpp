// Drives a clsOrbelinEx and a clsOrbelin through the same calls decoded from
// the input, with clsOrbelinEx's own settings among them, and checks after
// every call:
//  - until one of those settings leaves its default, both fail alike and
//    render, count and join alike;
//  - the parameter records match the lists they belong to;
//  - ParameterizedSQL, Parameters and SQL fail alike, and reading them
//    changes nothing but SQL's last text;
//  - unless the dialect or engine changed while something was recorded (a
//    date's literal takes the dialect it was recorded under), writing each
//    parameter back as a literal in place of its placeholder gives SQL;
//  - TableNames has TableCount's entries and fails as it does.
#ifndef ORBELIN_FUZZ_EX_DRIVER_HPP_
#define ORBELIN_FUZZ_EX_DRIVER_HPP_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "builder/builder_state.hpp"
#include "fuzz_input.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "reference_engine.hpp"
#include "reference_names.hpp"
#include "render/build_sql.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"

namespace orbelin::fuzzing {

class ExDriver {
 public:
  explicit ExDriver(Input& in) : in_(in) {}

  void Run() {
    for (int step = 0; step < 256 && !in_.empty(); ++step) Step();
  }

 private:
  using State = internal::BuilderState;

  [[noreturn]] static void Fail(const char* what, const char* op) {
    std::fprintf(stderr, "clsOrbelinEx, after %s: %s\n", op, what);
    std::abort();
  }
  static void Require(bool ok, const char* what, const char* op) {
    if (!ok) Fail(what, op);
  }
  template <typename F>
  static std::int32_t ErrorOf(F&& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  }

  const State& ex_state() { return internal::StateAccess::Of(ex_); }

  // A call on both instances: until the settings part, both fail alike.
  void Both(const char* op, const std::function<void(clsOrbelin&)>& call) {
    const std::int32_t plain_error = ErrorOf([&] { call(plain_); });
    const std::int32_t ex_error = ErrorOf([&] { call(ex_); });
    if (!diverged_) Require(plain_error == ex_error, "fails otherwise than clsOrbelin", op);
    After(op);
  }
  // A setting of clsOrbelin, written on both. Only the dialect shapes a
  // literal (a date's) that is a parameter.
  void Setting(const char* op, bool shapes_literals, const std::function<void(clsOrbelin&)>& call) {
    if (shapes_literals) MarkShapingChange();
    Both(op, call);
  }
  // A setting of clsOrbelinEx's own.
  void ExSetting(const char* op, bool leaves_default, bool shapes_literals,
                 const std::function<void(clsOrbelinEx&)>& call) {
    if (leaves_default) diverged_ = true;
    if (shapes_literals) MarkShapingChange();
    call(ex_);
    After(op);
  }
  // Whether choosing engine must fail: the statement has parts, written in
  // the forms of another engine.
  bool EngineFixed(std::int32_t engine) {
    const State& s = ex_state();
    const bool parts = !s.field_items.empty() || !s.value_items.empty() || !s.where_items.empty() ||
                       !s.order_items.empty() || !s.from.empty();
    return parts && s.engine != engine;
  }
  void MarkShapingChange() {
    const State& s = ex_state();
    if (!s.where_items.empty() || !s.value_items.empty()) stale_ = true;
  }

  void Step() {
    switch (in_.fdp().ConsumeIntegralInRange(0, 30)) {
      case 0:
        Both("Reset", [](clsOrbelin& b) { b.Reset(); });
        break;
      case 1:
        Both("ClearFromClause", [](clsOrbelin& b) { b.ClearFromClause(); });
        break;
      case 2:
        Both("ClearWhereClause", [](clsOrbelin& b) { b.ClearWhereClause(); });
        break;
      case 3:
        Both("ClearOrderClause", [](clsOrbelin& b) { b.ClearOrderClause(); });
        break;
      case 4:
        Both("ClearFields", [](clsOrbelin& b) { b.ClearFields(); });
        break;
      case 5:
        Both("ClearValues", [](clsOrbelin& b) { b.ClearValues(); });
        break;
      case 6: {
        const bool on = in_.Bool();
        switch (in_.fdp().ConsumeIntegralInRange(0, 2)) {
          case 0:
            Setting("AutoBracket", false, [&](clsOrbelin& b) { b.AutoBracket(on); });
            break;
          case 1:
            Setting("AutoLike", false, [&](clsOrbelin& b) { b.AutoLike(on); });
            break;
          default:
            Setting("AutoQuote", false, [&](clsOrbelin& b) { b.AutoQuote(on); });
            break;
        }
        break;
      }
      case 7: {
        const auto type = static_cast<STATEMENT_TYPE>(in_.Number());
        Both("StatementType", [&](clsOrbelin& b) { b.StatementType(type); });
        break;
      }
      case 8: {
        const auto dialect = static_cast<SQL_TYPE>(in_.Number());
        const bool known = dialect == SQL_TYPE_ACCESS || dialect == SQL_TYPE_ANSI;
        const bool fixed = known && EngineFixed(ENGINE_GENERIC);
        Setting("SQLType", true, [&](clsOrbelin& b) { b.SQLType(dialect); });
        Require(ex_.Engine() == ENGINE_GENERIC || !known || fixed, "SQLType left an engine",
                "SQLType");
        break;
      }
      case 9: {
        const std::u16string field = in_.Text(), table = in_.Text();
        Both("AddField", [&](clsOrbelin& b) { b.AddField(field, table); });
        break;
      }
      case 10: {
        const std::u16string table = in_.Text();
        Both("AddTable", [&](clsOrbelin& b) { b.AddTable(table); });
        break;
      }
      case 11: {
        const std::u16string field = in_.Text();
        const Value desc = in_.AnyValue();
        Both("AddOrderClause", [&](clsOrbelin& b) { b.AddOrderClause(field, desc); });
        break;
      }
      case 12: {
        const std::u16string clause = in_.Text();
        const auto logic = static_cast<WHERE_CLAUSE_LOGIC>(in_.Number());
        Both("AddComplexWhereClause",
             [&](clsOrbelin& b) { b.AddComplexWhereClause(clause, logic); });
        break;
      }
      case 13:
      case 14:
      case 15: {
        const std::u16string field = in_.Text(), table = in_.Text();
        const Value v = in_.AnyValue();
        const std::int32_t op = in_.Number();
        const auto logic = static_cast<WHERE_CLAUSE_LOGIC>(in_.Number());
        auto plain_op = static_cast<CLAUSE_OPERATOR>(op), ex_op = plain_op;
        const std::int32_t plain_error =
            ErrorOf([&] { plain_.AddSimpleWhereClause(field, v, table, &plain_op, logic); });
        const std::size_t conditions_before = ex_state().where_items.size();
        const std::int32_t ex_error =
            ErrorOf([&] { ex_.AddSimpleWhereClause(field, v, table, &ex_op, logic); });
        if (!diverged_) {
          Require(plain_error == ex_error && plain_op == ex_op, "condition differs",
                  "AddSimpleWhereClause");
        }
        if (ex_error == 0 && ex_state().where_items.size() == conditions_before + 1) {
          CheckCondition(field, table, v, ex_op);
        }
        After("AddSimpleWhereClause");
        break;
      }
      case 16:
      case 17: {
        std::vector<Value> args;
        const int n = in_.fdp().ConsumeIntegralInRange(0, 5);
        for (int i = 0; i < n && !in_.empty(); ++i) args.push_back(in_.AnyValue());
        if (in_.Bool()) {
          Both("AddValues", [&](clsOrbelin& b) { b.AddValues(args); });
        } else {
          Both("AddFields", [&](clsOrbelin& b) { b.AddFields(args); });
        }
        break;
      }
      case 18:
      case 19: {
        const Value v = in_.AnyValue();
        Both("AddValue", [&](clsOrbelin& b) { b.AddValue(v); });
        break;
      }
      case 20: {
        const Value list = in_.AnyValue();
        if (in_.Bool()) {
          Both("ListAddValues", [&](clsOrbelin& b) { b.ListAddValues(list); });
        } else {
          const std::u16string table = in_.Text();
          Both("ListAddFields", [&](clsOrbelin& b) { b.ListAddFields(list, table); });
        }
        break;
      }
      case 21: {
        const std::u16string t1 = in_.Text(), f1 = in_.Text(), t2 = in_.Text(), f2 = in_.Text();
        const auto op = static_cast<CLAUSE_OPERATOR>(in_.Number());
        const auto join_type = static_cast<JOIN_TYPE>(in_.Number());
        Both("SetupJoin", [&](clsOrbelin& b) { b.SetupJoin(t1, f1, t2, f2, op, join_type); });
        break;
      }
      case 22: {
        const auto join_type = static_cast<JOIN_TYPE>(in_.Number());
        Both("JoinType", [&](clsOrbelin& b) { b.JoinType(join_type); });
        break;
      }
      case 23: {
        const std::u16string clause = in_.Text();
        Both("ComplexFromClause", [&](clsOrbelin& b) { b.ComplexFromClause(clause); });
        break;
      }
      case 24: {
        const std::int32_t engine = in_.Number();
        const bool fixed = engine >= 0 && engine <= 6 && EngineFixed(engine);
        ExSetting("Engine", engine >= 1 && engine <= 6, true, [&](clsOrbelinEx& b) {
          const std::int32_t error = ErrorOf([&] { b.Engine(static_cast<ENGINE_TYPE>(engine)); });
          Require(error == (fixed ? kErrEngineFixedByRecordedParts : 0),
                  "an engine change under recorded parts", "Engine");
        });
        break;
      }
      case 25: {
        const bool on = in_.Bool();
        ExSetting("EscapeWildcards", on, false, [&](clsOrbelinEx& b) { b.EscapeWildcards(on); });
        break;
      }
      case 26: {
        const bool on = in_.Bool();
        ExSetting("NullComparisons", on, false, [&](clsOrbelinEx& b) { b.NullComparisons(on); });
        break;
      }
      case 27: {
        const std::int32_t style = in_.Number();
        ExSetting("ParameterStyle", false, false,
                  [&](clsOrbelinEx& b) { b.ParameterStyle(static_cast<PARAMETER_STYLE>(style)); });
        break;
      }
      case 28: {
        const bool on = in_.Bool();
        ExSetting("Strict", on, false, [&](clsOrbelinEx& b) { b.Strict(on); });
        break;
      }
      case 29: {
        // A copy, and the original moved away and back, keep every record.
        clsOrbelinEx copy(ex_);
        Require(internal::StateAccess::Of(copy) == ex_state(), "copy differs", "copy");
        clsOrbelinEx moved(std::move(ex_));
        ex_ = std::move(moved);
        Require(internal::StateAccess::Of(copy) == ex_state(), "move lost the state", "move");
        // Through a clsOrbelin and back into a new clsOrbelinEx, the
        // statement reads as the clsOrbelin's, and everything it holds is
        // text to the parameterized read.
        const clsOrbelin plain(static_cast<const clsOrbelin&>(ex_));
        clsOrbelinEx back;
        static_cast<clsOrbelin&>(back) = plain;
        clsOrbelin plain_copy = plain;
        std::u16string plain_sql, back_sql, back_bound;
        const std::int32_t plain_error = ErrorOf([&] { plain_sql = plain_copy.SQL(); });
        Require(ErrorOf([&] { back_sql = back.SQL(); }) == plain_error && back_sql == plain_sql,
                "a statement back from a clsOrbelin reads otherwise", "copy");
        Require(ErrorOf([&] { back_bound = back.ParameterizedSQL(); }) == plain_error &&
                    back_bound == plain_sql,
                "a statement back from a clsOrbelin binds what it did not record", "copy");
        break;
      }
      default:
        Both("SQL", [](clsOrbelin& b) { b.SQL(); });
        break;
    }
  }

  // The condition just recorded begins with its column as the engine's name
  // rules write it, and a text that is to match literally reads as the
  // engine's escaped pattern.
  void CheckCondition(std::u16string_view field, std::u16string_view table, const Value& v,
                      std::int32_t op) {
    const State& s = ex_state();
    if (s.engine == ENGINE_GENERIC || !s.auto_bracket) return;
    const std::u16string_view written = s.where_items[s.where_items.size() - 1];
    const std::u16string column = reference::EngineColumn(field, table, s.engine) + u" ";
    const bool pattern = op == CLAUSE_LIKE || op == CLAUSE_STARTWITH || op == CLAUSE_ENDWITH;
    std::u16string expected = column;
    if (pattern && v.kind() == kText && s.escape_wildcards && s.auto_like && s.auto_quote) {
      const reference::LiteralPattern p = reference::EngineLiteralPattern(v.text(), s.engine);
      std::u16string text = p.escaped;
      if (op != CLAUSE_STARTWITH) text.insert(text.begin(), p.wildcard);
      if (op != CLAUSE_ENDWITH) text += p.wildcard;
      expected += std::u16string(p.op) + u" " + reference::EngineTextLiteral(text, s.engine) +
                  std::u16string(p.suffix);
      if (written == expected) return;
    } else if (written.substr(0, column.size()) == column) {
      return;
    }
    std::fprintf(stderr, "written:  %s\nexpected: %s\n", ToUtf8(written).c_str(),
                 ToUtf8(expected).c_str());
    Fail("a condition differs from the engine's name or pattern rules", "AddSimpleWhereClause");
  }

  void After(const char* op) {
    const State& s = ex_state();
    if (s.where_items.empty() && s.value_items.empty()) stale_ = false;
    CheckRecords(s, op);
    if (!diverged_) CompareWithPlain(op);
    CheckReads(op);
  }

  static void CheckRecords(const State& s, const char* op) {
    Require(s.keeps_parameters, "a clsOrbelinEx that keeps no parameters", op);
    const internal::ParameterRecords* r = s.parameters.get();
    std::size_t kept_conditions = 0;
    std::size_t kept_texts = 0;
    for (std::size_t k = 0; k < s.where_items.size(); ++k) {
      const internal::ConditionParameter& p = s.where_items.info(k).parameter;
      Require(p.parameter_form() != internal::ParameterForm::kEntry, "condition of form entry", op);
      if (p.parameter_form() == internal::ParameterForm::kInline) continue;
      Require(p.begin() <= s.where_items[k].size(), "literal beyond its condition", op);
      kept_conditions += p.parameter_form() == internal::ParameterForm::kKept;
      kept_texts += p.parameter_form() == internal::ParameterForm::kKeptText;
    }
    Require(kept_conditions == (r ? r->condition_values.size() : 0), "condition Values out of step",
            op);
    Require(kept_texts == (r ? r->condition_texts.size() : 0), "condition texts out of step", op);
    // A text entry with no record is a quoted text; the records name text
    // entries only, each list by rising position.
    internal::ValueFormWalk forms(r, s.foreign_values);
    for (std::size_t k = 0; k < s.value_items.size(); ++k) {
      const internal::KeptValue* kept = nullptr;
      std::u16string_view kept_text;
      const internal::ParameterForm form = forms.FormOf(s.value_items, k, &kept, &kept_text);
      if (form == internal::ParameterForm::kQuotedText) {
        const std::u16string_view text = s.value_items.text(k);
        Require(text.size() >= 2 && text.back() == u'\'',
                "a text entry without a record that is not a quoted literal", op);
      }
      if (form == internal::ParameterForm::kKept) {
        Require(internal::IsParameterKind(kept->kind()), "a kept Value of another kind", op);
      }
    }
    if (r == nullptr) return;
    for (std::size_t i = 0; i < r->kept_values.size(); ++i) {
      const std::size_t entry = r->kept_values[i].entry;
      Require(entry < s.value_items.size() && s.value_items.value(entry) == nullptr &&
                  (i == 0 || r->kept_values[i - 1].entry < entry),
              "kept Values out of step", op);
    }
    for (std::size_t i = 0; i < r->inline_texts.size(); ++i) {
      const std::size_t entry = r->inline_texts[i];
      Require(entry < s.value_items.size() && s.value_items.value(entry) == nullptr &&
                  (i == 0 || r->inline_texts[i - 1] < entry),
              "inline texts out of step", op);
    }
    for (const internal::KeptValue& v : r->condition_values) {
      Require(internal::IsParameterKind(v.kind()), "a kept Value of another kind", op);
    }
  }

  void CompareWithPlain(const char* op) {
    std::u16string plain_sql, ex_sql;
    const std::int32_t plain_error = ErrorOf([&] { plain_sql = plain_.SQL(); });
    const std::int32_t ex_error = ErrorOf([&] { ex_sql = ex_.SQL(); });
    Require(plain_error == ex_error && plain_sql == ex_sql, "SQL differs from clsOrbelin's", op);
    std::int32_t plain_count = -1, ex_count = -1;
    Require(ErrorOf([&] { plain_count = plain_.TableCount(); }) ==
                    ErrorOf([&] { ex_count = ex_.TableCount(); }) &&
                plain_count == ex_count,
            "TableCount differs from clsOrbelin's", op);
    Require(plain_.JoinType() == ex_.JoinType() && plain_.SQLType() == ex_.SQLType(),
            "a setting differs from clsOrbelin's", op);
  }

  // The placeholder ParameterizedSQL writes for parameter number n.
  static std::u16string Placeholder(std::int32_t style, std::int32_t engine, std::size_t n) {
    if (style == PARAMETER_NATIVE) {
      style = engine == ENGINE_POSTGRESQL  ? PARAMETER_NUMBERED
              : engine == ENGINE_SQLSERVER ? PARAMETER_NAMED
                                           : PARAMETER_QUESTION;
    }
    const std::u16string digits = FromUtf8(std::to_string(n));
    if (style == PARAMETER_NUMBERED) return u"$" + digits;
    if (style == PARAMETER_NAMED) return u"@p" + digits;
    return u"?";
  }

  // How the parameter reads as a literal of the statement, in the dialect's
  // or the engine's form.
  static std::u16string Literal(const Value& v, const State& s) {
    if (s.engine != ENGINE_GENERIC) {
      // The engine's rules as the second implementation has them.
      if (v.kind() == kText) return reference::EngineTextLiteral(v.text(), s.engine);
      if (v.kind() == kDate) return reference::EngineDateLiteral(v.real(), s.engine);
      if (v.kind() == kBoolean) return reference::EngineBooleanLiteral(v.boolean(), s.engine);
      return reference::TextForm(v);
    }
    if (v.kind() == kText) return reference::QuoteText(v.text());
    if (v.kind() == kDate) return reference::DateLiteral(v, s.sql_type);
    return reference::TextForm(v);
  }

  void CheckReads(const char* op) {
    const State before = ex_state();
    std::u16string sql;
    const std::int32_t sql_error = ErrorOf([&] { sql = ex_.SQL(); });
    Require(ex_state() == before, "reading SQL changed the state", op);

    std::u16string text;
    Value parameters;
    TableNamesAgree(op);
    Require(ErrorOf([&] { text = ex_.ParameterizedSQL(); }) == sql_error,
            "ParameterizedSQL fails otherwise than SQL", op);
    Require(ErrorOf([&] { parameters = ex_.Parameters(); }) == sql_error,
            "Parameters fails otherwise than SQL", op);
    Require(ex_state() == before, "a parameterized read changed the state", op);
    if (sql_error != 0) return;

    const State& s = ex_state();
    std::optional<internal::ParameterizedStatement> built;
    std::vector<std::size_t> placeholders;
    if (s.strict) internal::CheckStrict(s);
    built = internal::BuildParameterizedSQL(s, &placeholders);
    Require(built->text == text && parameters == Value::Array(built->parameters),
            "the parameterized read differs from its rendering", op);
    const Statement one_read = ex_.Build();
    Require(one_read.text == text && Value::Array(one_read.parameters) == parameters,
            "Build differs from ParameterizedSQL and Parameters", op);
    Require(placeholders.size() == built->parameters.size(), "a placeholder without a parameter",
            op);
    if (stale_) return;
    // Each placeholder, replaced by its parameter's literal, gives SQL back.
    std::u16string restored;
    std::size_t from = 0;
    for (std::size_t i = 0; i < built->parameters.size(); ++i) {
      const std::size_t at = placeholders[i];
      const std::u16string placeholder = Placeholder(s.parameter_style, s.engine, i + 1);
      Require(at >= from && text.compare(at, placeholder.size(), placeholder) == 0,
              "no placeholder where one was reported", op);
      restored.append(text, from, at - from);
      restored += Literal(built->parameters[i], s);
      from = at + placeholder.size();
    }
    restored.append(text, from, std::u16string::npos);
    if (restored != sql) {
      std::fprintf(stderr, "SQL:      %s\nrestored: %s\n", ToUtf8(sql).c_str(),
                   ToUtf8(restored).c_str());
      Fail("the parameters written back do not give SQL", op);
    }
  }

  void TableNamesAgree(const char* op) {
    std::int32_t count = -1;
    Value names;
    const std::int32_t count_error = ErrorOf([&] { count = ex_.TableCount(); });
    Require(ErrorOf([&] { names = ex_.TableNames(); }) == count_error,
            "TableNames fails otherwise than TableCount", op);
    if (count_error != 0) return;
    Require(names.is_array() && names.array().bounds.size() == 1 &&
                names.array().bounds[0].lower == 0 &&
                static_cast<std::int32_t>(names.array().elements.size()) == count,
            "TableNames has another count than TableCount", op);
  }

  Input& in_;
  clsOrbelin plain_;
  clsOrbelinEx ex_;
  bool diverged_ = false;  // one of clsOrbelinEx's settings has left its default
  bool stale_ = false;     // the dialect changed while something was recorded
};

}  // namespace orbelin::fuzzing

#endif  // ORBELIN_FUZZ_EX_DRIVER_HPP_
