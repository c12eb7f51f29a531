// Runs parsed call-script statements against one instance of clsOrbelin,
// every call going late-bound through the dispatch layer.
#ifndef ORBELIN_TOOLS_RUNNER_HPP_
#define ORBELIN_TOOLS_RUNNER_HPP_

#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "orbelin/dispatch.hpp"
#include "script_parser.hpp"

namespace orbelin::host {

class Runner {
 public:
  // Creates the first instance through the class factory. Output goes to out.
  explicit Runner(std::ostream& out);

  // Runs one statement. A failed call, property access or Print writes
  // "Error N: description" and returns false; anything else returns true.
  bool Run(const Statement& statement);

 private:
  Value& Variable(const std::string& name) { return variables_[name]; }
  // An argument as the call passes it: a variable by reference, an empty
  // slot as an omitted argument.
  Value Pass(const Argument& argument);
  Value Call(const std::u16string& member, std::uint16_t flags, std::span<Value> args);
  void Display(const Value& v);

  std::ostream& out_;
  const ClassFactory* factory_;
  std::unique_ptr<AutomationObject> object_;
  // Node-based, so a reference handed to a call stays valid while it runs.
  std::map<std::string, Value> variables_;
};

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_RUNNER_HPP_
