// The call-script grammar of the orbelin host, one line at a time: a line
// becomes a Statement whose arguments are finished Values, or a SyntaxError.
#ifndef ORBELIN_TOOLS_SCRIPT_PARSER_HPP_
#define ORBELIN_TOOLS_SCRIPT_PARSER_HPP_

#include <string>
#include <string_view>
#include <vector>

#include "orbelin/value.hpp"
#include "script_text.hpp"

namespace orbelin::host {

// One argument of a call, a property write, a Print or an assignment.
struct Argument {
  enum class Kind {
    kValue,     // a literal, already built
    kVariable,  // $name, passed by reference
    kOmitted,   // an empty slot between commas
  };
  Kind kind = Kind::kOmitted;
  Value value;
  std::string variable;  // the name without "$", in lower case
};

struct Statement {
  enum class Kind {
    kNothing,      // blank or comment
    kCall,         // Member [arg] {, [arg]}
    kPropertyPut,  // Member = arg
    kPrintMember,  // Print Member (a readable property)
    kPrint,        // Print arg (a variable or a literal)
    kAssign,       // $name = arg
    kNew,          // New [ProgID]
  };
  Kind kind = Kind::kNothing;
  std::u16string member;       // kCall, kPropertyPut, kPrintMember: as written
  std::vector<Argument> args;  // kCall: all; kPropertyPut, kPrint, kAssign: one; kNew: 0 or 1
  std::string variable;        // kAssign: the name without "$", in lower case
};

// Parses one line of a script (without its line break). Throws SyntaxError
// for a line that is not a statement of the language, a literal out of range
// included.
Statement ParseLine(std::string_view line);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_SCRIPT_PARSER_HPP_
