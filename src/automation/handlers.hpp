// The dispatch handlers that only pass one converted argument on, or read one
// value, as small templates over the class they call (clsOrbelin or
// clsOrbelinEx). A pointer to an overloaded member (a property's read and
// write) takes the overload whose type the template parameter names.
#ifndef ORBELIN_AUTOMATION_HANDLERS_HPP_
#define ORBELIN_AUTOMATION_HANDLERS_HPP_

#include <cstdint>
#include <span>
#include <string_view>

#include "automation/arguments.hpp"
#include "orbelin/value.hpp"

namespace orbelin::automation::handlers {

template <typename Target, void (Target::*kMember)()>
Value Run(Target& b, Arguments&) {
  (b.*kMember)();
  return {};
}
template <typename Target, void (Target::*kMember)(std::u16string_view)>
Value RunWithText(Target& b, Arguments& a) {
  (b.*kMember)(a.Text(0));
  return {};
}
template <typename Target, void (Target::*kMember)(const Value&)>
Value RunWithValue(Target& b, Arguments& a) {
  (b.*kMember)(a.AsValue(0));
  return {};
}
template <typename Target, void (Target::*kMember)(std::span<const Value>)>
Value RunWithAll(Target& b, Arguments& a) {
  (b.*kMember)(a.All());
  return {};
}
template <typename Target, void (Target::*kMember)(bool)>
Value PutBoolean(Target& b, Arguments& a) {
  (b.*kMember)(a.Boolean(0));
  return {};
}
template <typename Target, typename Enumeration, void (Target::*kMember)(Enumeration)>
Value PutEnum(Target& b, Arguments& a) {
  (b.*kMember)(a.Enum<Enumeration>(0));
  return {};
}
template <typename Target, typename Result, Result (Target::*kMember)() const>
Value Get(Target& b, Arguments&) {
  return Value((b.*kMember)());
}
template <typename Target, typename Enumeration, Enumeration (Target::*kMember)() const>
Value GetEnum(Target& b, Arguments&) {
  return Value(std::int32_t{(b.*kMember)()});
}

}  // namespace orbelin::automation::handlers

#endif  // ORBELIN_AUTOMATION_HANDLERS_HPP_
