// The builder's state, settings and simple inputs: construction, Reset and the
// Clear operations, the settings, AddField, AddTable, AddOrderClause and
// AddComplexWhereClause.
#include "orbelin/builder.hpp"

#include "orbelin/error.hpp"
#include "render/build_sql.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"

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
clsOrbelin::clsOrbelin() : state_(std::make_unique_for_overwrite<BuilderState>()) {}
clsOrbelin::~clsOrbelin() = default;
clsOrbelin::clsOrbelin(const clsOrbelin& other)
    : state_(std::make_unique<BuilderState>(*other.state_)) {}
clsOrbelin& clsOrbelin::operator=(const clsOrbelin& other) {
  if (this != &other) state_ = std::make_unique<BuilderState>(*other.state_);
  return *this;
}
clsOrbelin::clsOrbelin(clsOrbelin&& other) noexcept = default;
clsOrbelin& clsOrbelin::operator=(clsOrbelin&& other) noexcept = default;

void clsOrbelin::Reset() {
  ClearFromClause();
  ClearWhereClause();
  ClearOrderClause();
  ClearFields();
  ClearValues();
  state_->statement_type = TYPE_SELECT;
}

void clsOrbelin::ClearFromClause() {
  BuilderState& s = *state_;
  s.complex_from_clause.clear();
  internal::ClearJoin(s);
  s.tables.clear();
}

void clsOrbelin::ClearWhereClause() {
  state_->where_items.clear();
  state_->where_logic.clear();
}

void clsOrbelin::ClearOrderClause() {
  state_->order_items.clear();
  state_->order_desc_flags.clear();
}

void clsOrbelin::ClearFields() { state_->field_items.clear(); }
void clsOrbelin::ClearValues() { state_->value_items.clear(); }

bool clsOrbelin::AutoBracket() const { return state_->auto_bracket; }
void clsOrbelin::AutoBracket(bool on) { state_->auto_bracket = on; }
bool clsOrbelin::AutoLike() const { return state_->auto_like; }
void clsOrbelin::AutoLike(bool on) { state_->auto_like = on; }
bool clsOrbelin::AutoQuote() const { return state_->auto_quote; }
void clsOrbelin::AutoQuote(bool on) { state_->auto_quote = on; }

std::int32_t clsOrbelin::StatementType() const { return state_->statement_type; }
void clsOrbelin::StatementType(std::int32_t type) {
  // TYPE_OTHER and anything above it are not statements the builder renders.
  state_->statement_type = type <= TYPE_DELETE ? type : TYPE_SELECT;
}

std::int32_t clsOrbelin::SQLType() const { return state_->sql_type; }
void clsOrbelin::SQLType(std::int32_t dialect) {
  if (dialect == SQL_TYPE_ACCESS || dialect == SQL_TYPE_ANSI) state_->sql_type = dialect;
}

void clsOrbelin::AddField(std::u16string_view FieldName, std::u16string_view TableName) {
  BuilderState& s = *state_;
  s.field_items.Append([&](auto& chars) {
    internal::AppendColumnText(chars, FieldName, TableName, s.auto_bracket);
  });
}

void clsOrbelin::AddTable(std::u16string_view TableName) {
  BuilderState& s = *state_;
  internal::TextBuffer name;
  internal::AppendFormattedName(name, TableName, s.auto_bracket);
  const std::size_t hash = s.tables.Hash(name);
  if (s.tables.Find(name, hash) < 0) {
    CheckCapacity(s.tables.size());
    s.tables.Add(name, hash);
  }
  // The table list is now the FROM source, even when the name was listed.
  s.complex_from_clause.clear();
  internal::ClearJoin(s);
}

void clsOrbelin::AddOrderClause(std::u16string_view FieldName, const Value& OrderDesc,
                                std::u16string_view TableName) {
  BuilderState& s = *state_;
  const bool descending = ToBoolean(OrderDesc);
  CheckCapacity(s.order_items.size());
  AppendPaired(
      s.order_items,
      [&](auto& chars) { internal::AppendColumnText(chars, FieldName, TableName, s.auto_bracket); },
      s.order_desc_flags, descending);
}

void clsOrbelin::AddComplexWhereClause(std::u16string_view Clause, std::int32_t Logic) {
  BuilderState& s = *state_;
  CheckCapacity(s.where_items.size());
  AppendPaired(s.where_items, Clause, s.where_logic, Logic);
}

std::u16string clsOrbelin::SQL() {
  std::u16string text = internal::BuildSQL(*state_);
  state_->sql_text = text;
  return text;
}

}  // namespace orbelin
