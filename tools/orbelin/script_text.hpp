// Character classes and letter-case helpers of the call-script language:
// names are ASCII and matched without regard to letter case.
#ifndef ORBELIN_TOOLS_SCRIPT_TEXT_HPP_
#define ORBELIN_TOOLS_SCRIPT_TEXT_HPP_

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orbelin::host {

// A line that is not a statement of the language, a literal out of range
// included. The message says what is wrong, without the line number.
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& message) { throw SyntaxError(message); }

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// A member, variable or function name: a letter or "_", then letters, digits
// and "_".
inline bool IsName(std::string_view s) {
  return !s.empty() && IsNameStart(s[0]) && std::all_of(s.begin(), s.end(), IsNameChar);
}

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

inline bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_SCRIPT_TEXT_HPP_
