// Small helpers shared by the unit tests.
#ifndef ORBELIN_TESTS_TEST_UTIL_HPP_
#define ORBELIN_TESTS_TEST_UTIL_HPP_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "render/state.hpp"

namespace orbelin::testing {

// An object that is not a collection.
struct OtherObject : Object {};
inline Value OtherObjectRef() { return Value::ObjectRef(std::make_shared<OtherObject>()); }

// Shows a text between markers so stray blanks are visible in a failure.
inline std::string Show(std::u16string_view text) { return "-->|" + ToUtf8(text) + "|<--"; }

// The number of the orbelin::Error that f throws, or 0 when it throws none.
inline std::int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace orbelin::testing

namespace orbelin::internal {

// Prints a builder state field by field, so that a failed comparison of two
// states shows where they differ.
inline void PrintTo(const BuilderState& s, std::ostream* os) {
  auto text = [](std::u16string_view t) { return "\"" + ToUtf8(t) + "\""; };
  auto texts = [&](const auto& list, auto&& info) {
    std::string out = "[";
    for (std::size_t k = 0; k < list.size(); ++k) {
      out += (k == 0 ? "" : ", ") + info(list, k) + text(list[k]);
    }
    return out + "]";
  };
  auto plain = [](const auto&, std::size_t) { return std::string(); };
  *os << "{fields " << texts(s.field_items, plain) << ", values [";
  for (std::size_t k = 0; k < s.value_items.size(); ++k) {
    const Value* v = s.value_items.value(k);
    *os << (k == 0 ? "" : ", ");
    if (v == nullptr) {
      *os << text(s.value_items.text(k));
    } else {
      *os << "kind " << v->kind();
      try {
        *os << " " << text(TextForm(*v));
      } catch (const Error&) {
      }
    }
  }
  *os << "], where "
      << texts(s.where_items,
               [](const ConditionList& l, std::size_t k) {
                 return "(logic " + std::to_string(l.info(k).logic) + ") ";
               })
      << ", order "
      << texts(s.order_items,
               [](const SortList& l, std::size_t k) {
                 return std::string(l.info(k).descending ? "(desc) " : "");
               })
      << ", from ";
  if (const TableList* tables = s.from.tables()) {
    *os << "tables " << texts(tables->names(), plain);
  } else if (const JoinSource* j = s.from.join()) {
    *os << "join " << text(j->table1) << "." << text(j->field1) << " op " << j->op << " "
        << text(j->table2) << "." << text(j->field2);
  } else if (!s.from.empty()) {
    *os << "clause " << text(s.from.clause());
  } else {
    *os << "none";
  }
  *os << ", join type " << s.from.join_type() << ", statement " << s.statement_type << ", dialect "
      << s.sql_type << ", quote " << s.auto_quote << ", like " << s.auto_like << ", bracket "
      << s.auto_bracket << "}";
}

}  // namespace orbelin::internal

#endif  // ORBELIN_TESTS_TEST_UTIL_HPP_
