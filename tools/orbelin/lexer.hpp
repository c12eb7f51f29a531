// The call-script lexer: one line split into names, variables, literals and
// punctuation. A "'" outside a text literal ends the line.
#ifndef ORBELIN_TOOLS_LEXER_HPP_
#define ORBELIN_TOOLS_LEXER_HPP_

#include <string>
#include <string_view>
#include <vector>

namespace orbelin::host {

struct Token {
  enum class Kind {
    kName,
    kVariable,
    kText,
    kNumber,
    kComma,
    kEquals,
    kOpen,
    kClose,
    kAmpersand,
    kEnd
  };
  Kind kind = Kind::kEnd;
  std::string text;  // a name or number as written; a text literal decoded
};

// The tokens of a line, always ending with one of kind kEnd. Throws
// SyntaxError for an unterminated text, a malformed number or a character
// the language does not use.
std::vector<Token> Tokenize(std::string_view line);

// How a token is named in a syntax error: 'AddField', a text literal, ','.
std::string Describe(const Token& token);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_LEXER_HPP_
