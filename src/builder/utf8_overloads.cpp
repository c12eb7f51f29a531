// clsOrbelin's UTF-8 operations: each converts its texts once and calls the
// UTF-16 operation of the same name, which stays the one that does the work.
#include <algorithm>
#include <cstddef>

#include "base/text_util.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {
namespace {

// A UTF-8 argument as UTF-16 for the length of one call. Names are nearly
// always short and ASCII: those are widened into a buffer on the stack, so
// that the call costs no allocation; any other text is decoded and checked
// by FromUtf8Strict, which throws Error 13 for a malformed sequence.
class Utf16 {
 public:
  explicit Utf16(std::string_view utf8) {
    if (utf8.size() <= kInline &&
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
      std::copy(utf8.begin(), utf8.end(), inline_);
      view_ = std::u16string_view(inline_, utf8.size());
    } else {
      converted_ = FromUtf8Strict(utf8);
      view_ = converted_;
    }
  }
  Utf16(const Utf16&) = delete;
  Utf16& operator=(const Utf16&) = delete;

  operator std::u16string_view() const noexcept { return view_; }

 private:
  static constexpr std::size_t kInline = 64;
  char16_t inline_[kInline];
  std::u16string converted_;
  std::u16string_view view_;
};

}  // namespace

void clsOrbelin::AddField(std::string_view FieldName, std::string_view TableName) {
  AddField(Utf16(FieldName), Utf16(TableName));
}

void clsOrbelin::AddTable(std::string_view TableName) { AddTable(Utf16(TableName)); }

void clsOrbelin::AddOrderClause(std::string_view FieldName, const Value& OrderDesc,
                                std::string_view TableName) {
  AddOrderClause(Utf16(FieldName), OrderDesc, Utf16(TableName));
}

void clsOrbelin::AddComplexWhereClause(std::string_view Clause, WHERE_CLAUSE_LOGIC Logic) {
  AddComplexWhereClause(Utf16(Clause), Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::string_view FieldName, const Value& value,
                                      std::string_view TableName, CLAUSE_OPERATOR Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddSimpleWhereClause(Utf16(FieldName), value, Utf16(TableName), Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::string_view FieldName, const Value& value,
                                      std::string_view TableName, CLAUSE_OPERATOR* Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddSimpleWhereClause(Utf16(FieldName), value, Utf16(TableName), Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::string_view FieldName, const ValueView& value,
                                      std::string_view TableName, CLAUSE_OPERATOR Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddSimpleWhereClause(Utf16(FieldName), value, Utf16(TableName), Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::string_view FieldName, const ValueView& value,
                                      std::string_view TableName, CLAUSE_OPERATOR* Op,
                                      WHERE_CLAUSE_LOGIC Logic) {
  AddSimpleWhereClause(Utf16(FieldName), value, Utf16(TableName), Op, Logic);
}

void clsOrbelin::ListAddFields(const Value& FieldList, std::string_view TableName) {
  ListAddFields(FieldList, Utf16(TableName));
}

void clsOrbelin::SetupJoin(std::string_view Table1, std::string_view Field1,
                           std::string_view Table2, std::string_view Field2, CLAUSE_OPERATOR Op,
                           JOIN_TYPE JoinType) {
  SetupJoin(Utf16(Table1), Utf16(Field1), Utf16(Table2), Utf16(Field2), Op, JoinType);
}

void clsOrbelin::ComplexFromClause(std::string_view clause) { ComplexFromClause(Utf16(clause)); }

namespace {

// UTF-8 that says exactly what the 16-bit text says: a lone surrogate has no
// UTF-8 form, and replacing it would change the statement silently.
std::string ExactUtf8(std::u16string_view text) {
  if (internal::HasLoneSurrogate(text)) throw Error::FromNumber(kErrValueNotWritable);
  return ToUtf8(text);
}

}  // namespace

std::string clsOrbelin::ComplexFromClauseUtf8() const { return ExactUtf8(ComplexFromClause()); }

std::string clsOrbelin::SQLUtf8() { return ExactUtf8(SQL()); }

std::string clsOrbelinEx::ParameterizedSQLUtf8() const { return ExactUtf8(ParameterizedSQL()); }

StatementUtf8 clsOrbelinEx::BuildUtf8() const {
  Statement statement = Build();
  return {ExactUtf8(statement.text), std::move(statement.parameters)};
}

}  // namespace orbelin
