// The builder's state, settings and simple inputs: construction, Reset and the
// Clear operations, the settings, AddField, AddTable, AddOrderClause and
// AddComplexWhereClause.
#include "orbelin/builder.hpp"

#include <new>
#include <type_traits>
#include <utility>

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
  new (state_) BuilderState;
  stored_state().keeps_parameters = true;
  // Placeholders a new clsOrbelinEx's engine binds without being told how.
  stored_state().parameter_style = PARAMETER_NATIVE;
}
clsOrbelin::~clsOrbelin() { stored_state().~BuilderState(); }
// A copy renders what its original renders, so it can leave the last
// statement to be made as the original does.
clsOrbelin::clsOrbelin(const clsOrbelin& other)
    : last_statement_pending_(other.last_statement_pending_), extended_(other.extended_) {
  new (state_) BuilderState(other.state());
}
clsOrbelin& clsOrbelin::operator=(const clsOrbelin& other) {
  // The copy is made first, so that running out of memory leaves this as it was.
  if (this != &other) {
    stored_state() = BuilderState(other.state());
    last_statement_pending_ = other.last_statement_pending_;
    extended_ = other.extended_;
  }
  return *this;
}
// Moving hands the lists' buffers over and leaves a new state of its own
// class behind, which costs no allocation and cannot throw.
clsOrbelin::clsOrbelin(clsOrbelin&& other) noexcept
    : last_statement_pending_(other.last_statement_pending_), extended_(other.extended_) {
  new (state_) BuilderState(std::move(other.stored_state()));
  other.Renew();
}
clsOrbelin& clsOrbelin::operator=(clsOrbelin&& other) noexcept {
  if (this != &other) {
    stored_state() = std::move(other.stored_state());
    last_statement_pending_ = other.last_statement_pending_;
    extended_ = other.extended_;
    other.Renew();
  }
  return *this;
}

void clsOrbelin::Renew() noexcept {
  stored_state().~BuilderState();
  new (state_) BuilderState;
  stored_state().keeps_parameters = extended_;
  last_statement_pending_ = false;
}

// Renders the state again: it has not changed since the SQL() that returned
// the statement, so this cannot fail but for memory.
void clsOrbelin::KeepLastStatement() const {
  BuilderState& s = stored_state();
  s.sql_text = internal::BuildSQL(s);
  last_statement_pending_ = false;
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
  if (internal::ParameterRecords* records = s.parameters.get()) records->condition_values.clear();
}
void clsOrbelin::ClearOrderClause() { state().order_items.clear(); }
void clsOrbelin::ClearFields() { state().field_items.clear(); }
void clsOrbelin::ClearValues() {
  BuilderState& s = state();
  s.value_items.clear();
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
  s.from.AddTable([&](auto& chars) { internal::AppendStateName(chars, TableName, s); },
                  CheckCapacity);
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
  internal::CheckStrictClause(s, Clause, Logic);
  s.where_items.push_back(Clause, {.logic = Logic, .parameter = {}});
}

// Reading changes nothing, so the state is not made ready for a change; the
// statement is kept when the state next changes (KeepLastStatement).
std::u16string clsOrbelin::SQL() {
  BuilderState& s = stored_state();
  if (s.strict) internal::CheckStrict(s);
  std::u16string text = internal::BuildSQL(s);
  s.sql_text.clear();
  last_statement_pending_ = true;
  return text;
}

}  // namespace orbelin
