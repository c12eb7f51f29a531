// Splits one call-script line into tokens: names, $variables, text and number
// literals, and the punctuation , = ( ) &.
#include "lexer.hpp"

#include "script_text.hpp"

namespace orbelin::host {
namespace {

// A scan over one line; each Scan function starts at the token's first
// character and leaves pos_ after its last.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : line_(line) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    while (true) {
      while (!AtEnd() && IsBlank(Here())) ++pos_;
      if (AtEnd() || Here() == '\'') break;
      tokens.push_back(ScanToken());
    }
    tokens.push_back(Token{});
    return tokens;
  }

 private:
  bool AtEnd() const { return pos_ == line_.size(); }
  char Here() const { return line_[pos_]; }
  bool HereIs(bool (*test)(char)) const { return !AtEnd() && test(Here()); }
  void SkipWhile(bool (*test)(char)) {
    while (HereIs(test)) ++pos_;
  }

  Token ScanToken() {
    const char c = Here();
    if (c == '"') return ScanText();
    if (c == '$') return ScanVariable();
    if (IsNameStart(c)) {
      const std::size_t start = pos_;
      SkipWhile(IsNameChar);
      return {Token::Kind::kName, std::string(line_.substr(start, pos_ - start))};
    }
    if (IsDigit(c) || (c == '-' && pos_ + 1 < line_.size() && IsDigit(line_[pos_ + 1]))) {
      return ScanNumber();
    }
    ++pos_;
    switch (c) {
      case ',':
        return {Token::Kind::kComma, {}};
      case '=':
        return {Token::Kind::kEquals, {}};
      case '(':
        return {Token::Kind::kOpen, {}};
      case ')':
        return {Token::Kind::kClose, {}};
      case '&':
        return {Token::Kind::kAmpersand, {}};
      default:
        --pos_;
        FailAtCharacter();
    }
  }

  // "..." with "" standing for one ".
  Token ScanText() {
    Token t{Token::Kind::kText, {}};
    ++pos_;
    while (true) {
      if (AtEnd()) Fail("text literal without its closing '\"'");
      if (Here() == '"') {
        ++pos_;
        if (AtEnd() || Here() != '"') return t;
      }
      t.text += line_[pos_++];
    }
  }

  Token ScanVariable() {
    ++pos_;
    const std::size_t start = pos_;
    SkipWhile(IsNameChar);
    if (pos_ == start) Fail("'$' without a variable name");
    return {Token::Kind::kVariable, std::string(line_.substr(start, pos_ - start))};
  }

  // [-]digits[.digits][e[+|-]digits], not followed by a name character.
  Token ScanNumber() {
    const std::size_t start = pos_;
    if (Here() == '-') ++pos_;
    SkipWhile(IsDigit);
    if (!AtEnd() && Here() == '.') {
      ++pos_;
      if (!HereIs(IsDigit)) Fail("a digit must follow the '.' of a number");
      SkipWhile(IsDigit);
    }
    if (!AtEnd() && (Here() == 'e' || Here() == 'E')) {
      ++pos_;
      if (!AtEnd() && (Here() == '+' || Here() == '-')) ++pos_;
      if (!HereIs(IsDigit)) Fail("a digit must follow the exponent of a number");
      SkipWhile(IsDigit);
    }
    if (HereIs(IsNameChar)) Fail("unexpected '" + std::string(1, Here()) + "' after a number");
    return {Token::Kind::kNumber, std::string(line_.substr(start, pos_ - start))};
  }

  [[noreturn]] void FailAtCharacter() const {
    // Show a character outside ASCII whole, not as its first byte.
    const char c = Here();
    std::size_t end = pos_ + 1;
    while (end < line_.size() && (static_cast<unsigned char>(line_[end]) & 0xC0) == 0x80) ++end;
    const bool printable = static_cast<unsigned char>(c) >= 0x80 || (c > ' ' && c < 0x7F);
    Fail("unexpected character " +
         (printable ? "'" + std::string(line_.substr(pos_, end - pos_)) + "'"
                    : "of code " + std::to_string(static_cast<unsigned char>(c))));
  }

  std::string_view line_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view line) { return Scanner(line).Run(); }

std::string Describe(const Token& t) {
  switch (t.kind) {
    case Token::Kind::kName:
    case Token::Kind::kNumber:
      return "'" + t.text + "'";
    case Token::Kind::kVariable:
      return "'$" + t.text + "'";
    case Token::Kind::kText:
      return "a text literal";
    case Token::Kind::kComma:
      return "','";
    case Token::Kind::kEquals:
      return "'='";
    case Token::Kind::kOpen:
      return "'('";
    case Token::Kind::kClose:
      return "')'";
    case Token::Kind::kAmpersand:
      return "'&'";
    case Token::Kind::kEnd:
      return "the end of the line";
  }
  return "?";
}

}  // namespace orbelin::host
