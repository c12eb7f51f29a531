// ValueView: a value argument as the caller holds it, for the members that
// read a value and record its text (AddValue, AddValues, ListAddValues,
// AddSimpleWhereClause):
//
//   b.AddValue(u"O'Brien");       // the caller's UTF-16 text, read where it is
//   b.AddValue(name);             // a std::u16string or std::u16string_view: not copied
//   b.AddValue("Zürich");         // UTF-8 (char, std::string, std::string_view): converted
//   b.AddValue(42);               // anything else a Value is made from, held in the view
//   b.AddValue(Value::Null());    // a Value: referred to, not copied
//
// A view made from a UTF-16 text or from a Value refers to it and does not
// own it, as std::u16string_view does: it is meant to be a parameter, so
// that what it refers to lives until the call returns. Every member that
// takes one copies what it keeps before it returns and keeps no view. A view
// is no Value to store: keep a Value instead, or the text itself.
//
// A UTF-8 text is converted into a text the view holds when the view is
// made, so malformed UTF-8 throws Error 13 before the member runs, as
// Value(std::string_view) does. A member taking a view behaves exactly as it
// does for the Value the view stands for (ToValue()): same text, same errors.
// Threads: a view reads what the caller holds; it may be read on several
// threads at once while what it views does not change.
#ifndef ORBELIN_VALUE_VIEW_HPP_
#define ORBELIN_VALUE_VIEW_HPP_

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "orbelin/value.hpp"

namespace orbelin {

namespace detail {

// The texts a view reads in place, and the UTF-8 texts it converts.
template <class T>
concept Utf16Text = std::convertible_to<const T&, std::u16string_view>;
template <class T>
concept Utf8Text = std::convertible_to<const T&, std::string_view>;

// What a view holds as a Value of its own: whatever else makes a Value.
template <class T>
concept HeldValue =
    std::convertible_to<T, Value> && !Utf16Text<std::remove_cvref_t<T>> &&
    !Utf8Text<std::remove_cvref_t<T>> && !std::same_as<std::remove_cvref_t<T>, Value>;

}  // namespace detail

class ValueView;

namespace detail {

// An argument a member reads through a view: whatever a view is made from
// but a Value, which the members also take as it is, and a view itself.
template <class T>
concept ViewedArgument =
    std::is_constructible_v<ValueView, const T&> && !std::same_as<std::remove_cvref_t<T>, Value> &&
    !std::same_as<std::remove_cvref_t<T>, ValueView>;

}  // namespace detail

class ValueView {
 public:
  ValueView(const Value& value) noexcept : value_(&value) {}
  template <detail::Utf16Text T>
  ValueView(const T& text) noexcept : text_(text) {}
  template <detail::Utf8Text T>
  ValueView(const T& utf8) : ValueView(Value(std::string_view(utf8)), Held{}) {}
  template <detail::HeldValue T>
  ValueView(T&& v) : ValueView(Value(std::forward<T>(v)), Held{}) {}
  ValueView(std::nullptr_t) = delete;

  // A view refers to what it was made from, so it is passed on, not copied.
  ValueView(const ValueView&) = delete;
  ValueView& operator=(const ValueView&) = delete;
  ~ValueView() {
    if (holds_) held()->~Value();
  }

  // The kind of the value: kText for a text, else the Value's kind.
  ValueKind kind() const noexcept { return value_ != nullptr ? value_->kind() : kText; }
  // The text; kind() must be kText.
  std::u16string_view text() const noexcept {
    return value_ != nullptr ? std::u16string_view(value_->text()) : text_;
  }
  // The Value the view refers to or holds, or nullptr for a UTF-16 text read
  // in place.
  const Value* value() const noexcept { return value_; }
  // The Value the view stands for, as a Value of its own.
  Value ToValue() const { return value_ != nullptr ? value_->Own() : Value(text_); }

 private:
  struct Held {};
  ValueView(Value&& v, Held) noexcept : holds_(true) {
    value_ = ::new (static_cast<void*>(held_)) Value(std::move(v));
  }
  Value* held() noexcept { return std::launder(reinterpret_cast<Value*>(held_)); }

  const Value* value_ = nullptr;  // nullptr for a text read in place
  union {
    std::u16string_view text_;  // when value_ is nullptr
  };
  bool holds_ = false;  // whether value_ is the Value in held_
  // A Value made for the view (a number, a converted UTF-8 text), built only
  // when there is one, so that a text or a Value costs nothing to view.
  alignas(Value) unsigned char held_[sizeof(Value)];
};

}  // namespace orbelin

#endif  // ORBELIN_VALUE_VIEW_HPP_
