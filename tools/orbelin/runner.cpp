// Runs parsed call-script statements, and whole scripts, against one
// instance of clsOrbelin through late-bound dispatch.
#include "runner.hpp"

#include <vector>

#include "orbelin/text.hpp"

namespace orbelin::host {

Runner::Runner(std::ostream& out) : out_(out), factory_(ClassFactory::Find(u"Orbelin.clsOrbelin")) {
  object_ = factory_->CreateInstance();
}

void Runner::SetVariable(std::string_view name, Value value) {
  Variable(Lower(name)) = std::move(value);
}

Value Runner::Pass(const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::kValue:
      return argument.value;
    case Argument::Kind::kVariable:
      return Value::Ref(Variable(argument.variable));
    case Argument::Kind::kOmitted:
      return Value::Missing();
  }
  return Value::Missing();
}

Value Runner::Call(const std::u16string& member, std::uint16_t flags, std::span<Value> args) {
  const auto id = GetMemberId(member);
  if (!id) throw Error::FromNumber(kErrNotSupported);
  return object_->Invoke(*id, flags, args);
}

// The display form: a value's text form, "Null" for null.
void Runner::Display(const Value& v) {
  if (v.kind() == kNull) {
    out_ << "Null\n";
    return;
  }
  out_ << ToUtf8(TextForm(v)) << '\n';
}

std::optional<Error> Runner::Run(const Statement& s) {
  try {
    switch (s.kind) {
      case Statement::Kind::kNothing:
        break;
      case Statement::Kind::kCall: {
        std::vector<Value> args;
        args.reserve(s.args.size());
        for (const Argument& a : s.args) args.push_back(Pass(a));
        Call(s.member, kInvokeMethod, args);
        break;
      }
      case Statement::Kind::kPropertyPut: {
        Value arg = Pass(s.args.front());
        Call(s.member, kInvokePropertyPut, {&arg, 1});
        break;
      }
      case Statement::Kind::kPrintMember:
        Display(Call(s.member, kInvokePropertyGet, {}));
        break;
      case Statement::Kind::kPrint:
        Display(Pass(s.args.front()));
        break;
      case Statement::Kind::kAssign:
        Variable(s.variable) = Pass(s.args.front()).Own();
        break;
      case Statement::Kind::kNew:
        object_.reset();
        object_ = factory_->CreateInstance();
        break;
    }
  } catch (const Error& e) {
    return e;
  }
  return std::nullopt;
}

ScriptEnd RunScript(std::string_view script, Runner& runner, bool stop_at_failure,
                    const std::function<void(std::size_t line, const Error&)>& on_failure) {
  // A byte-order mark some editors write is not part of the first line.
  if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
  ScriptEnd end;
  std::size_t start = 0;
  for (std::size_t line_number = 1; start < script.size(); ++line_number) {
    std::size_t stop = script.find('\n', start);
    if (stop == std::string_view::npos) stop = script.size();
    std::string_view line = script.substr(start, stop - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = stop + 1;

    Statement statement;
    try {
      statement = ParseLine(line);
    } catch (const SyntaxError& e) {
      end.syntax_error_line = line_number;
      end.syntax_error = e.what();
      return end;
    }
    if (auto failure = runner.Run(statement)) {
      ++end.failed_calls;
      on_failure(line_number, *failure);
      if (stop_at_failure) {
        end.stopped = true;
        return end;
      }
    }
  }
  return end;
}

}  // namespace orbelin::host
