// The arguments of one late-bound call, checked against the member's
// parameter list and handed out as the typed values its parameters take,
// with the defaults of the member table for omitted ones.
#ifndef ORBELIN_AUTOMATION_ARGUMENTS_HPP_
#define ORBELIN_AUTOMATION_ARGUMENTS_HPP_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "orbelin/internal/type_library.hpp"
#include "orbelin/value.hpp"

namespace orbelin::automation {

// The longest parameter list a member may have (SetupJoin's).
inline constexpr std::size_t kMaxParams = 6;

// The errors an automation client reports for a faulty call.
[[noreturn]] inline void ThrowNotSupported() { throw Error::FromNumber(kErrNotSupported); }
[[noreturn]] inline void ThrowWrongArguments() { throw Error::FromNumber(kErrWrongArguments); }
[[noreturn]] inline void ThrowTypeMismatch() { throw Error::FromNumber(kErrTypeMismatch); }

inline bool IsMissing(const Value& v) noexcept {
  return v.kind() == kErrorCode && v.error_code() == kParamNotFound;
}

// Runs a conversion of an argument to a typed parameter. A value that has no
// such form is a type mismatch at this level, a null included (the
// conversions themselves call that "invalid use of Null"); an overflow stays.
template <typename Convert>
auto Coerce(Convert convert) {
  try {
    return convert();
  } catch (const Error& e) {
    if (e.number() == kErrTypeMismatch || e.number() == kErrInvalidUseOfNull) ThrowTypeMismatch();
    throw;
  }
}

// How many arguments a member takes: from required to most, any number for
// a parameter array.
struct Arity {
  std::size_t required = 0;
  std::size_t most = 0;
};

constexpr Arity ArityOf(const MemberInfo& member) noexcept {
  const auto params = member.params;
  if (!params.empty() && params.back().param_array) return {0, SIZE_MAX};
  Arity arity{0, params.size()};
  while (arity.required < params.size() && !params[arity.required].optional) ++arity.required;
  return arity;
}

class Arguments {
 public:
  Arguments(const MemberInfo& member, Arity arity, std::span<Value> args)
      : params_(member.params), args_(args) {
    if (args_.size() > arity.most || args_.size() < arity.required) ThrowWrongArguments();
  }

  // The text parameter at i: empty when omitted and optional.
  std::u16string_view Text(std::size_t i) {
    const Value* v = Given(i);
    if (v == nullptr) return kOmittedText;
    if (v->kind() == kText) return v->text();
    // Sized once and never again, so the texts handed out stay where they are.
    if (texts_.empty()) texts_.resize(kMaxParams);
    texts_[i] = Coerce([v] { return ToText(*v); });
    return texts_[i];
  }

  bool Boolean(std::size_t i) {
    const Value* v = Given(i);
    if (v == nullptr) return params_[i].default_value != 0;
    if (v->kind() == kBoolean) return v->boolean();
    return Coerce([v] { return ToBoolean(*v); });
  }

  // A 32-bit integer parameter: its default when omitted.
  std::int32_t Number(std::size_t i) {
    const Value* v = Given(i);
    if (v == nullptr) return params_[i].default_value;
    if (v->kind() == kInt32) return static_cast<std::int32_t>(v->integer());
    return Coerce([v] { return ToInt32(*v); });
  }

  // An enumeration parameter: any 32-bit number, its default when omitted.
  template <typename Enumeration>
  Enumeration Enum(std::size_t i) {
    return static_cast<Enumeration>(Number(i));
  }

  // A Value parameter: an omitted optional one is its default (a Boolean, the
  // only kind of default a Value parameter has); a required one receives the
  // omitted-argument Value as it came.
  const Value& AsValue(std::size_t i) const {
    static const Value kMissing = Value::Missing();
    static const Value kFalse(false);
    static const Value kTrue(true);
    const Value& v = i < args_.size() ? args_[i].deref() : kMissing;
    if (IsMissing(v) && params_[i].optional) return params_[i].default_value != 0 ? kTrue : kFalse;
    return v;
  }

  std::span<const Value> All() const noexcept { return args_; }

  // Writes n back into the caller's Value when argument i came by reference.
  void WriteBack(std::size_t i, std::int32_t n) noexcept {
    if (i < args_.size() && args_[i].is_ref()) args_[i].deref() = Value(n);
  }

 private:
  // The argument at i, looked through; nullptr when it is omitted. A required
  // typed parameter cannot be omitted: 13.
  const Value* Given(std::size_t i) const {
    if (i < args_.size()) {
      const Value& v = args_[i].deref();
      if (!IsMissing(v)) return &v;
    }
    if (!params_[i].optional) ThrowTypeMismatch();
    return nullptr;
  }

  std::span<const ParamInfo> params_;
  std::span<Value> args_;
  // The texts converted from arguments that are not texts; most calls have
  // none, so the list is made only when one is needed.
  std::vector<std::u16string> texts_;
};

}  // namespace orbelin::automation

#endif  // ORBELIN_AUTOMATION_ARGUMENTS_HPP_
