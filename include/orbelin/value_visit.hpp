// Reading a Value of any kind without kind numbers: Visit calls the visitor
// with the payload in a C++ type, VisitUtf8 the same with texts in UTF-8.
//
//   orbelin::VisitUtf8(overloaded{
//       [](std::int64_t i) { ... },          // byte, 16-, 32-bit, machine-size
//       [](std::string_view text) { ... },   // text
//       [](orbelin::Null) { ... },
//       [](const auto& other) { ... }}, v);
//
// The visitor is called once, with one of
//   Empty, Null                      empty, null
//   bool                             Boolean
//   std::int64_t                     byte, 16-bit, 32-bit and machine-size integers
//   double                           single and double
//   Currency                         currency (units of 1/10000)
//   const Decimal&                   decimal
//   Date                             date
//   std::u16string_view              text (Visit)
//   std::string_view                 text as UTF-8 (VisitUtf8; valid during the call)
//   ErrorCode                        error code (an omitted argument included)
//   const ArrayData&                 any array
//   const std::shared_ptr<Object>&   object reference, data object, record
// and every call must give the same type. References are looked through.
// Threads: Visit reads its Value only; as for Value (value.hpp).
#ifndef ORBELIN_VALUE_VISIT_HPP_
#define ORBELIN_VALUE_VISIT_HPP_

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "orbelin/export.hpp"
#include "orbelin/value.hpp"

namespace orbelin {

struct Empty {
  bool operator==(const Empty&) const = default;
};
struct Null {
  bool operator==(const Null&) const = default;
};
struct Currency {
  std::int64_t units = 0;  // 15000 is 1.5
  bool operator==(const Currency&) const = default;
};
struct ErrorCode {
  std::int32_t code = 0;
  bool operator==(const ErrorCode&) const = default;
};
// An automation date: days since 1899-12-30, the fraction being the time of day.
struct Date {
  double days = 0;
  bool operator==(const Date&) const = default;
  // The moment it stands for, to the microsecond (the calendar date is
  // std::chrono::floor<std::chrono::days>(moment())). Error 6 for a NaN or a
  // date more than 100,000,000 days from 1899-12-30, past what 64-bit
  // microseconds hold.
  ORBELIN_EXPORT std::chrono::sys_time<std::chrono::microseconds> moment() const;
};

// The UTF-8 form of a text; Error 13 for a text holding a lone surrogate,
// which UTF-8 cannot carry (no character is replaced).
ORBELIN_EXPORT std::string TextUtf8(std::u16string_view text);

namespace detail {

template <class Visitor, class TextOf>
decltype(auto) VisitWith(Visitor&& visitor, const Value& value, TextOf&& text_of) {
  const Value& v = value.deref();
  if (v.is_array()) return std::forward<Visitor>(visitor)(v.array());
  switch (v.kind()) {
    case kEmpty:
      break;
    case kNull:
      return std::forward<Visitor>(visitor)(Null{});
    case kBoolean:
      return std::forward<Visitor>(visitor)(v.boolean());
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr:
      return std::forward<Visitor>(visitor)(v.integer());
    case kSingle:
    case kDouble:
      return std::forward<Visitor>(visitor)(v.real());
    case kCurrency:
      return std::forward<Visitor>(visitor)(Currency{v.currency_units()});
    case kDecimal:
      return std::forward<Visitor>(visitor)(v.decimal());
    case kDate:
      return std::forward<Visitor>(visitor)(Date{v.real()});
    case kText:
      return text_of(std::forward<Visitor>(visitor), v.text());
    case kErrorCode:
      return std::forward<Visitor>(visitor)(ErrorCode{v.error_code()});
    default:  // kObject, kDataObject, kRecord: a Value holds no other kind
      return std::forward<Visitor>(visitor)(v.object());
  }
  return std::forward<Visitor>(visitor)(Empty{});
}

}  // namespace detail

template <class Visitor>
decltype(auto) Visit(Visitor&& visitor, const Value& value) {
  return detail::VisitWith(std::forward<Visitor>(visitor), value,
                           [](Visitor&& vis, const std::u16string& text) -> decltype(auto) {
                             return std::forward<Visitor>(vis)(std::u16string_view(text));
                           });
}

template <class Visitor>
decltype(auto) VisitUtf8(Visitor&& visitor, const Value& value) {
  return detail::VisitWith(std::forward<Visitor>(visitor), value,
                           [](Visitor&& vis, const std::u16string& text) -> decltype(auto) {
                             const std::string utf8 = TextUtf8(text);
                             return std::forward<Visitor>(vis)(std::string_view(utf8));
                           });
}

}  // namespace orbelin

#endif  // ORBELIN_VALUE_VISIT_HPP_
