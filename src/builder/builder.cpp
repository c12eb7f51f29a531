// The builder's state, settings and simple inputs: construction, Reset and the
// Clear operations, the settings, AddField, AddTable, AddOrderClause and
// AddComplexWhereClause.
#include "orbelin/builder.hpp"

#include <new>
#include <type_traits>
#include <utility>

#include "builder/builder_state.hpp"
#include "builder/strict_conditions.hpp"
#include "orbelin/error.hpp"
#include "render/build_sql.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"
#include "render/state_forms.hpp"

namespace orbelin {

using internal::BuilderState;
using internal::kMaxPosition;

namespace {

void CheckCapacity(std::size_t entries) {
  if (entries >= static_cast<std::size_t>(kMaxPosition)) throw Error::FromNumber(kErrOverflow);
}

}  // namespace

namespace {

// What only a clsOrbelinEx has: its settings and its parameter records.
// These stay with an instance's class whatever statement it takes (see
// "Copies between the classes" in builder.hpp).
struct ExPart {
  std::int32_t engine;
  std::int32_t parameter_style;
  bool escape_wildcards;
  bool null_comparisons;
  bool strict;
  bool keeps_parameters;

  static ExPart Of(const BuilderState& s) noexcept {
    return {s.engine,           s.parameter_style, s.escape_wildcards,
            s.null_comparisons, s.strict,          s.keeps_parameters};
  }
  // A new instance's: a clsOrbelinEx's defaults, or none of them.
  static ExPart New(bool extended) noexcept {
    BuilderState fresh;
    ExPart p = Of(fresh);
    if (extended) {
      p.keeps_parameters = true;
      // Placeholders a new clsOrbelinEx's engine binds without being told how.
      p.parameter_style = PARAMETER_NATIVE;
    }
    return p;
  }

  // Puts this part into s, which has just taken another class's statement:
  // its records are the other class's (a clsOrbelin keeps none, and a
  // clsOrbelin keeps none of a clsOrbelinEx's), and with an engine the
  // dialect stays the engine's.
  void ApplyTo(BuilderState& s) const noexcept {
    s.engine = engine;
    s.parameter_style = parameter_style;
    s.escape_wildcards = escape_wildcards;
    s.null_comparisons = null_comparisons;
    s.strict = strict;
    s.keeps_parameters = keeps_parameters;
    s.parameters = internal::ParameterBox();
    if (engine != ENGINE_GENERIC) {
      internal::SetProfile(s, static_cast<internal::Engine>(engine), s.sql_type);
    }
    // What the other class recorded is SQL text to this one: its value
    // entries and its conditions stand in the text of the parameterized
    // statement (a clsOrbelin may hold a clsOrbelinEx's conditions, whose
    // parameters' records stayed behind).
    s.foreign_values = keeps_parameters ? s.value_items.size() : 0;
    for (std::size_t k = 0; k < s.where_items.size(); ++k) s.where_items.info(k).parameter = {};
  }
};

BuilderState& StateAt(unsigned char* storage) noexcept {
  return *std::launder(reinterpret_cast<BuilderState*>(storage));
}

}  // namespace

// Default-initialised: every member has its initial value, and the buffers
// the lists keep inside themselves are not zeroed first.
clsOrbelin::clsOrbelin() {
  static_assert(sizeof(BuilderState) <= kStateSize && alignof(BuilderState) <= kStateAlignment,
                "the builder's state must fit the room clsOrbelin keeps for it");
  static_assert(std::is_nothrow_move_constructible_v<BuilderState> &&
                std::is_nothrow_move_assignable_v<BuilderState>);
  new (state_) BuilderState;
}
clsOrbelin::clsOrbelin(Extended) : extended_(true) {
  BuilderState& s = *new (state_) BuilderState;
  s.keeps_parameters = true;
  s.parameter_style = PARAMETER_NATIVE;
}
clsOrbelin::~clsOrbelin() { StateAt(state_).~BuilderState(); }

clsOrbelin::clsOrbelin(const clsOrbelin& other) {
  new (state_) BuilderState(other.state());
  if (other.extended_) ExPart::New(false).ApplyTo(StateAt(state_));
}
clsOrbelin::clsOrbelin(const clsOrbelin& other, Extended) : extended_(true) {
  new (state_) BuilderState(other.state());
  if (!other.extended_) ExPart::New(true).ApplyTo(StateAt(state_));
}
// Moving hands the lists' buffers over and leaves a new state of its own
// class behind, which costs no allocation and cannot throw.
clsOrbelin::clsOrbelin(clsOrbelin&& other) noexcept {
  new (state_) BuilderState(std::move(StateAt(other.state_)));
  if (other.extended_) ExPart::New(false).ApplyTo(StateAt(state_));
  other.Renew();
}
clsOrbelin::clsOrbelin(clsOrbelin&& other, Extended) noexcept : extended_(true) {
  new (state_) BuilderState(std::move(StateAt(other.state_)));
  if (!other.extended_) ExPart::New(true).ApplyTo(StateAt(state_));
  other.Renew();
}

clsOrbelin& clsOrbelin::operator=(const clsOrbelin& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}
clsOrbelin& clsOrbelin::operator=(clsOrbelin&& other) noexcept {
  if (this != &other) MoveFrom(other);
  return *this;
}

// The copy is made first, so that running out of memory leaves this as it was.
void clsOrbelin::CopyFrom(const clsOrbelin& other) {
  BuilderState copy(other.state());
  if (other.extended_ != extended_) ExPart::Of(state()).ApplyTo(copy);
  state() = std::move(copy);
}
void clsOrbelin::MoveFrom(clsOrbelin& other) noexcept {
  const ExPart own = ExPart::Of(state());
  BuilderState& s = state();
  s = std::move(StateAt(other.state_));
  if (other.extended_ != extended_) own.ApplyTo(s);
  other.Renew();
}

void clsOrbelin::Renew() noexcept {
  StateAt(state_).~BuilderState();
  BuilderState& s = *new (state_) BuilderState;
  ExPart::New(extended_).ApplyTo(s);
  statement_kept_ = false;
}

void clsOrbelin::DropKeptStatement() const noexcept {
  state().kept_statement.Drop();
  statement_kept_ = false;
}

void clsOrbelin::Reset() {
  ClearFromClause();
  ClearWhereClause();
  ClearOrderClause();
  ClearFields();
  ClearValues();
  state().statement_type = TYPE_SELECT;
}

void clsOrbelin::ClearFromClause() { state().from.Clear(); }
void clsOrbelin::ClearWhereClause() {
  BuilderState& s = state();
  s.where_items.clear();
  if (internal::ParameterRecords* records = s.parameters.get()) records->ClearConditions();
}
void clsOrbelin::ClearOrderClause() { state().order_items.clear(); }
void clsOrbelin::ClearFields() { state().field_items.clear(); }
void clsOrbelin::ClearValues() {
  BuilderState& s = state();
  s.value_items.clear();
  s.foreign_values = 0;
  if (internal::ParameterRecords* records = s.parameters.get()) records->TruncateValues(0);
}

bool clsOrbelin::AutoBracket() const { return state().auto_bracket; }
void clsOrbelin::AutoBracket(bool on) { state().auto_bracket = on; }
bool clsOrbelin::AutoLike() const { return state().auto_like; }
void clsOrbelin::AutoLike(bool on) { state().auto_like = on; }
bool clsOrbelin::AutoQuote() const { return state().auto_quote; }
void clsOrbelin::AutoQuote(bool on) { state().auto_quote = on; }

STATEMENT_TYPE clsOrbelin::StatementType() const {
  return static_cast<STATEMENT_TYPE>(state().statement_type);
}
void clsOrbelin::StatementType(STATEMENT_TYPE type) {
  // TYPE_OTHER and anything above it are not statements the builder renders.
  state().statement_type = type <= TYPE_DELETE ? type : TYPE_SELECT;
}

SQL_TYPE clsOrbelin::SQLType() const { return static_cast<SQL_TYPE>(state().sql_type); }
void clsOrbelin::SQLType(SQL_TYPE dialect) {
  if (dialect != SQL_TYPE_ACCESS && dialect != SQL_TYPE_ANSI) return;
  // An engine implies its dialect, so choosing the dialect leaves the engine
  // generic: the two never disagree.
  internal::SetProfile(state(), internal::Engine::kGeneric, dialect);
}

void clsOrbelin::AddField(std::u16string_view FieldName, std::u16string_view TableName) {
  BuilderState& s = state();
  s.field_items.Append(
      [&](auto& chars) { internal::AppendStateColumn(chars, FieldName, TableName, s); });
}

void clsOrbelin::AddTable(std::u16string_view TableName) {
  BuilderState& s = state();
  const internal::EngineProfile& profile = internal::ProfileOf(s);
  auto write = [&](auto& chars) { internal::AppendStateName(chars, TableName, s); };
  if (!profile.quoted_names_keep_case) [[likely]] {
    s.from.AddTable(write, CheckCapacity);
  } else {
    s.from.AddTable(write, CheckCapacity, [&](std::u16string_view a, std::u16string_view b) {
      return internal::SameTableName(a, b, profile);
    });
  }
}

void clsOrbelin::AddOrderClause(std::u16string_view FieldName, const Value& OrderDesc,
                                std::u16string_view TableName) {
  BuilderState& s = state();
  // OrderDesc is nearly always a Boolean, which needs no conversion call.
  const bool descending = OrderDesc.kind() == kBoolean ? OrderDesc.boolean() : ToBoolean(OrderDesc);
  CheckCapacity(s.order_items.size());
  s.order_items.Append(
      [&](auto& chars) { internal::AppendStateColumn(chars, FieldName, TableName, s); },
      {.descending = descending});
}

void clsOrbelin::AddComplexWhereClause(std::u16string_view Clause, WHERE_CLAUSE_LOGIC Logic) {
  BuilderState& s = state();
  CheckCapacity(s.where_items.size());
  if (s.strict) [[unlikely]]
    internal::CheckStrictClause(s, Clause, Logic);
  s.where_items.push_back(Clause, {.logic = Logic, .parameter = {}});
}

// Reading changes nothing, so a statement kept for the next read stays.
std::u16string clsOrbelin::SQL() {
  const BuilderState& s = std::as_const(*this).state();
  if (s.strict) internal::CheckStrict(s);
  return internal::BuildSQL(s);
}

}  // namespace orbelin
