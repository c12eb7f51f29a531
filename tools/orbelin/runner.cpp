#include "runner.hpp"

#include <vector>

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin::host {

Runner::Runner(std::ostream& out) : out_(out), factory_(ClassFactory::Find(u"Orbelin.clsOrbelin")) {
  object_ = factory_->CreateInstance();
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

bool Runner::Run(const Statement& s) {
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
    out_ << "Error " << e.number() << ": " << ToUtf8(e.description()) << '\n';
    return false;
  }
  return true;
}

}  // namespace orbelin::host
