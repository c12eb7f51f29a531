// Runs parsed call-script statements, and whole scripts, against one
// instance of clsOrbelin or clsOrbelinEx through late-bound dispatch.
#include "runner.hpp"

#include <vector>

#include "orbelin/text.hpp"
#include "script_text.hpp"
#include "value_literal.hpp"

namespace orbelin::host {

// The display form: a value's text form, "Null" for null, and for a
// one-dimensional array of Values the literal that makes it. Any other array,
// or one holding a value no literal makes, has no display form: Error 13.
void DisplayPrinter::Print(std::size_t, const Value& v) {
  if (v.kind() == kNull) {
    out_ << "Null\n";
    return;
  }
  if (v.is_array()) {
    const auto literal = LiteralOf(v);
    if (!literal) throw Error::FromNumber(kErrTypeMismatch);
    out_ << *literal << '\n';
    return;
  }
  out_ << ToUtf8(TextForm(v)) << '\n';
}

Runner::Runner(Printer& printer, const ClassFactory& default_class)
    : printer_(printer), default_class_(default_class), object_(default_class.CreateInstance()) {}

void Runner::SetVariable(std::string_view name, Value value) {
  variables_[Lower(name)] = std::move(value);
}

bool Runner::WasRead(std::string_view name) const { return read_.contains(Lower(name)); }

Value& Runner::ReadVariable(const std::string& name) {
  read_.insert(name);
  const auto it = variables_.find(name);
  if (it == variables_.end()) throw Error(kErrVariableUndefined, u"Variable is undefined");
  return it->second;
}

Value Runner::Pass(const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::kValue:
      return argument.value;
    case Argument::Kind::kVariable:
      return Value::Ref(ReadVariable(argument.variable));
    case Argument::Kind::kOmitted:
      return Value::Missing();
  }
  return Value::Missing();
}

Value Runner::Call(const std::u16string& member, std::uint16_t flags, std::span<Value> args) {
  const auto id = object_->GetMemberId(member);
  if (!id) throw Error::FromNumber(kErrNotSupported);
  return object_->Invoke(*id, flags, args);
}

void Runner::Renew(const Statement& s) {
  const ClassFactory* factory = &default_class_;
  if (!s.args.empty()) {
    const Value prog_id = Pass(s.args.front());
    const std::u16string name = ToText(prog_id);
    factory = ClassFactory::Find(name);
    // Find takes a class GUID too; New takes ProgIDs only, as CreateObject.
    if (factory != nullptr && !EqualsNoCase(ToUtf8(factory->prog_id()), ToUtf8(name))) {
      factory = nullptr;
    }
    if (factory == nullptr) throw Error(kErrCannotCreateObject, u"Cannot create object");
  }
  object_.reset();
  object_ = factory->CreateInstance();
}

std::optional<Error> Runner::Run(const Statement& s, std::size_t line) {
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
        printer_.Print(line, Call(s.member, kInvokePropertyGet, {}));
        break;
      case Statement::Kind::kPrint:
        printer_.Print(line, Pass(s.args.front()));
        break;
      case Statement::Kind::kAssign: {
        // The right side is read first: $x = $x fails when $x is undefined.
        Value value = Pass(s.args.front()).Own();
        variables_[s.variable] = std::move(value);
        break;
      }
      case Statement::Kind::kNew:
        Renew(s);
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
    if (auto failure = runner.Run(statement, line_number)) {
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
