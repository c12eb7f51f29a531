// clsOrbelin's UTF-8 operations: each converts its texts once and calls the
// UTF-16 operation of the same name, which stays the one that does the work.
#include "orbelin/builder.hpp"
#include "orbelin/text.hpp"

namespace orbelin {

void clsOrbelin::AddField(std::string_view FieldName, std::string_view TableName) {
  AddField(FromUtf8(FieldName), FromUtf8(TableName));
}

void clsOrbelin::AddTable(std::string_view TableName) { AddTable(FromUtf8(TableName)); }

void clsOrbelin::AddOrderClause(std::string_view FieldName, const Value& OrderDesc,
                                std::string_view TableName) {
  AddOrderClause(FromUtf8(FieldName), OrderDesc, FromUtf8(TableName));
}

void clsOrbelin::AddComplexWhereClause(std::string_view Clause, std::int32_t Logic) {
  AddComplexWhereClause(FromUtf8(Clause), Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::string_view FieldName, const Value& Value,
                                      std::string_view TableName, std::int32_t Op,
                                      std::int32_t Logic) {
  AddSimpleWhereClause(FromUtf8(FieldName), Value, FromUtf8(TableName), Op, Logic);
}

void clsOrbelin::AddSimpleWhereClause(std::string_view FieldName, const Value& Value,
                                      std::string_view TableName, std::int32_t* Op,
                                      std::int32_t Logic) {
  AddSimpleWhereClause(FromUtf8(FieldName), Value, FromUtf8(TableName), Op, Logic);
}

void clsOrbelin::ListAddFields(const Value& FieldList, std::string_view TableName) {
  ListAddFields(FieldList, FromUtf8(TableName));
}

void clsOrbelin::SetupJoin(std::string_view Table1, std::string_view Field1,
                           std::string_view Table2, std::string_view Field2, std::int32_t Op,
                           std::int32_t JoinType) {
  SetupJoin(FromUtf8(Table1), FromUtf8(Field1), FromUtf8(Table2), FromUtf8(Field2), Op, JoinType);
}

void clsOrbelin::ComplexFromClause(std::string_view clause) { ComplexFromClause(FromUtf8(clause)); }

std::string clsOrbelin::ComplexFromClauseUtf8() const { return ToUtf8(ComplexFromClause()); }

std::string clsOrbelin::SQLUtf8() { return ToUtf8(SQL()); }

}  // namespace orbelin
