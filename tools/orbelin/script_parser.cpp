// The call-script grammar: statements, argument lists and values, over the
// tokens of lexer.hpp. Literals are made by literal_values.hpp and the
// functions of literal_functions.hpp.
#include "script_parser.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "interface_view.hpp"
#include "lexer.hpp"
#include "literal_functions.hpp"
#include "literal_values.hpp"
#include "orbelin/text.hpp"

namespace orbelin::host {
namespace {

struct EnumName {
  std::string name;  // in lower case
  std::int32_t value;
};

// Every enumeration member of every type library, sorted by name for a
// binary search.
// Among members of the same name in any case, the first listed wins.
const std::vector<EnumName>& EnumNames() {
  static const std::vector<EnumName> names = [] {
    std::vector<EnumName> all;
    for (const auto& e : AllEnumerations()) {
      for (const auto& m : e.members) all.push_back({Lower(m.name), m.value});
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const EnumName& a, const EnumName& b) { return a.name < b.name; });
    return all;
  }();
  return names;
}

std::optional<std::int32_t> EnumMember(std::string_view name) {
  const auto& names = EnumNames();
  const auto it =
      std::lower_bound(names.begin(), names.end(), name,
                       [](const EnumName& e, std::string_view n) { return LessNoCase(e.name, n); });
  if (it != names.end() && EqualsNoCase(it->name, name)) return it->value;
  return std::nullopt;
}

// The text constants of the language, which '&' joins with text literals.
std::optional<std::u16string> TextConstant(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "vbcr") return u"\r";
  if (lower == "vblf") return u"\n";
  if (lower == "vbcrlf") return u"\r\n";
  if (lower == "vbtab") return u"\t";
  if (lower == "vbnullchar") return std::u16string(1, u'\0');
  return std::nullopt;
}

// The named constants of the language.
std::optional<Value> Constant(std::string_view name) {
  if (auto text = TextConstant(name)) return Value(*std::move(text));
  const std::string lower = Lower(name);
  if (lower == "true") return Value(true);
  if (lower == "false") return Value(false);
  if (lower == "null") return Value::Null();
  if (lower == "empty") return Value();
  if (lower == "nothing") return Value::Nothing();
  if (lower == "missing") return Value::Missing();
  if (auto n = EnumMember(name)) return Value(*n);
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  Statement ParseStatement() {
    Statement s;
    const Token& first = Peek();
    if (first.kind == Token::Kind::kEnd) return s;
    if (first.kind == Token::Kind::kVariable) {
      s.kind = Statement::Kind::kAssign;
      s.variable = Lower(Next().text);
      Expect(Token::Kind::kEquals, "'=' after the variable");
      s.args.push_back(ParseArgument());
    } else if (first.kind != Token::Kind::kName) {
      Fail("a statement starts with a member name, Print, New or a $variable, not " +
           Describe(first));
    } else if (EqualsNoCase(first.text, "Print")) {
      Next();
      ParsePrint(s);
    } else if (EqualsNoCase(first.text, "New")) {
      Next();
      s.kind = Statement::Kind::kNew;
      if (Peek().kind != Token::Kind::kEnd) s.args.push_back(ParseArgument());
    } else {
      s.member = FromUtf8(Next().text);
      if (Peek().kind == Token::Kind::kEquals) {
        Next();
        s.kind = Statement::Kind::kPropertyPut;
        s.args.push_back(ParseArgument());
      } else {
        s.kind = Statement::Kind::kCall;
        ParseArgumentList(s.args);
      }
    }
    if (Peek().kind != Token::Kind::kEnd) Fail("unexpected " + Describe(Peek()));
    return s;
  }

 private:
  const Token& Peek(std::size_t ahead = 0) const {
    const std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  const Token& Next() {
    const Token& t = tokens_[pos_];
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
  }
  void Expect(Token::Kind kind, const char* what) {
    if (Peek().kind != kind) Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
    Next();
  }

  // Print Member (a name that is neither a constant nor a function) or
  // Print value.
  void ParsePrint(Statement& s) {
    if (Peek().kind == Token::Kind::kEnd) Fail("Print needs an item");
    if (Peek().kind == Token::Kind::kName && Peek(1).kind != Token::Kind::kOpen &&
        !Constant(Peek().text)) {
      s.kind = Statement::Kind::kPrintMember;
      s.member = FromUtf8(Next().text);
    } else {
      s.kind = Statement::Kind::kPrint;
      s.args.push_back(ParseArgument());
    }
  }

  // [arg] {, [arg]}: an empty slot is an omitted argument, and a comma at
  // the end passes one more.
  void ParseArgumentList(std::vector<Argument>& args) {
    if (Peek().kind == Token::Kind::kEnd) return;
    while (true) {
      args.push_back(Peek().kind == Token::Kind::kComma ? Argument{} : ParseArgument());
      if (Peek().kind == Token::Kind::kEnd) return;
      Expect(Token::Kind::kComma, "',' between arguments");
      if (Peek().kind == Token::Kind::kEnd) {
        args.push_back(Argument{});
        return;
      }
    }
  }

  Argument ParseArgument() {
    Argument a;
    if (Peek().kind == Token::Kind::kVariable) {
      a.kind = Argument::Kind::kVariable;
      a.variable = Lower(Next().text);
      return a;
    }
    a.kind = Argument::Kind::kValue;
    a.value = ParseValue();
    return a;
  }

  // A value, or texts joined with '&': "a" & vbCrLf & ChrW(8232) & "b".
  Value ParseValue() {
    const bool text_piece = IsTextPiece();
    Value v = ParseSingleValue();
    if (Peek().kind != Token::Kind::kAmpersand) return v;
    std::u16string joined;
    while (true) {
      if (!text_piece) Fail(kJoinsOnly);
      joined += v.text();
      if (Peek().kind != Token::Kind::kAmpersand) return Value(std::move(joined));
      Next();
      if (!IsTextPiece()) Fail(kJoinsOnly);
      v = ParseSingleValue();
    }
  }

  static constexpr const char* kJoinsOnly =
      "'&' joins only text literals, vbCr, vbLf, vbCrLf, vbTab, vbNullChar and ChrW(n)";

  // Whether the value that starts here is one '&' may join.
  bool IsTextPiece() const {
    const Token& t = Peek();
    if (t.kind == Token::Kind::kText) return true;
    if (t.kind != Token::Kind::kName) return false;
    if (Peek(1).kind == Token::Kind::kOpen) return EqualsNoCase(t.text, "ChrW");
    return TextConstant(t.text).has_value();
  }

  Value ParseSingleValue() {
    const Token& t = Next();
    switch (t.kind) {
      case Token::Kind::kText:
        return Value(FromUtf8(t.text));
      case Token::Kind::kNumber:
        return NumberValue(t.text);
      case Token::Kind::kName:
        break;
      case Token::Kind::kVariable:
        Fail("a variable can be an argument, but not part of a value: '$" + t.text + "'");
      default:
        Fail("expected a value, found " + Describe(t));
    }
    const std::string name = t.text;
    if (Peek().kind == Token::Kind::kOpen) return BuildFunction(name, ParseOperands());
    if (auto constant = Constant(name)) return *std::move(constant);
    Fail("unknown name '" + name + "' (not a value, an enumeration member or a function)");
  }

  // A function's argument: a bare integer literal is held as its number
  // when it is too wide for a 32-bit value (only CIntPtr takes that).
  Operand ParseOperand() {
    const Token& t = Peek();
    if (t.kind == Token::Kind::kNumber && IsIntegerLiteral(t.text)) {
      const auto n = ParseInteger(t.text);
      if (!n) Fail("integer " + t.text + " is outside the 64-bit range");
      if (*n < std::numeric_limits<std::int32_t>::min() ||
          *n > std::numeric_limits<std::int32_t>::max()) {
        Operand wide{Value(), *n, t.text};
        Next();
        return wide;
      }
    }
    return Operand{ParseValue(), std::nullopt, {}};
  }

  // "(" [value {, value}] ")"
  std::vector<Operand> ParseOperands() {
    Expect(Token::Kind::kOpen, "'('");
    // Values nest by recursion; a bound keeps a pathological line from
    // exhausting the stack.
    if (++depth_ > kMaxDepth) Fail("values nested more than 100 deep");
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    std::vector<Operand> operands;
    if (Peek().kind == Token::Kind::kClose) {
      Next();
      return operands;
    }
    while (true) {
      operands.push_back(ParseOperand());
      if (Peek().kind == Token::Kind::kClose) {
        Next();
        return operands;
      }
      Expect(Token::Kind::kComma, "',' or ')'");
    }
  }

  static constexpr int kMaxDepth = 100;

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

Statement ParseLine(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size() || line[start] == '\'' || line[start] == '#') return Statement{};
  Parser parser(Tokenize(line.substr(start)));
  return parser.ParseStatement();
}

}  // namespace orbelin::host
