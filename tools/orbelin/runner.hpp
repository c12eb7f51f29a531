// Runs call scripts against one instance of clsOrbelin or clsOrbelinEx,
// every call going late-bound through the dispatch layer: one statement at a
// time (Runner), or a whole script line by line (RunScript).
#ifndef ORBELIN_TOOLS_RUNNER_HPP_
#define ORBELIN_TOOLS_RUNNER_HPP_

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"
#include "script_parser.hpp"

namespace orbelin::host {

// The error of New with a ProgID no class has, as automation clients
// report a failed CreateObject.
inline constexpr std::int32_t kErrCannotCreateObject = 429;
// A read of a variable that no statement and no --arg has set.
inline constexpr std::int32_t kErrVariableUndefined = 500;

// Where Print output goes, in the form of the output mode.
class Printer {
 public:
  virtual ~Printer() = default;
  // Writes the line of Print v at script line `line`; throws Error 13,
  // writing nothing, for a Value with no form in this mode.
  virtual void Print(std::size_t line, const Value& v) = 0;
};

// Print's default form: the display form, one line each (see Runner::Run).
class DisplayPrinter : public Printer {
 public:
  explicit DisplayPrinter(std::ostream& out) : out_(out) {}
  void Print(std::size_t line, const Value& v) override;

 private:
  std::ostream& out_;
};

class Runner {
 public:
  // Creates the first instance through the class factory of the class New
  // makes when it names none. Print output goes to printer.
  Runner(Printer& printer, const ClassFactory& default_class);

  // Runs one statement, at script line `line`. A failed call, property
  // access or Print, or a read of an undefined variable, returns its error
  // and writes nothing; anything else returns nullopt.
  std::optional<Error> Run(const Statement& statement, std::size_t line = 0);

  // Sets $name (without "$", any letter case) before a script runs.
  void SetVariable(std::string_view name, Value value);
  // Whether a statement has read $name (any letter case) so far.
  bool WasRead(std::string_view name) const;
  // The instance the statements run against (New replaces it).
  AutomationObject& object() noexcept { return *object_; }

 private:
  // The variable a statement reads; Error 500 when none has set it.
  Value& ReadVariable(const std::string& name);
  // An argument as the call passes it: a variable by reference, an empty
  // slot as an omitted argument.
  Value Pass(const Argument& argument);
  Value Call(const std::u16string& member, std::uint16_t flags, std::span<Value> args);
  // New: releases the instance and makes one of the class named (a ProgID
  // in any letter case), or of the default class. A name no class has fails
  // with 429 and keeps the instance.
  void Renew(const Statement& s);

  Printer& printer_;
  const ClassFactory& default_class_;
  std::unique_ptr<AutomationObject> object_;
  // Node-based, so a reference handed to a call stays valid while it runs.
  std::map<std::string, Value> variables_;
  std::set<std::string> read_;  // the names statements have read, in lower case
};

// How a whole script ended.
struct ScriptEnd {
  std::size_t failed_calls = 0;
  bool stopped = false;  // stop_at_failure ended it at a failed call
  // A line that does not parse ends the run: its number and what is wrong.
  std::size_t syntax_error_line = 0;  // 0: none
  std::string syntax_error;
};

// Runs a script line by line (a byte-order mark at its start and a carriage
// return before each line feed are not part of the lines). Each failed
// statement goes to on_failure with its 1-based line number before the next
// line runs; with stop_at_failure the first one ends the run.
ScriptEnd RunScript(std::string_view script, Runner& runner, bool stop_at_failure,
                    const std::function<void(std::size_t line, const Error&)>& on_failure);

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_RUNNER_HPP_
