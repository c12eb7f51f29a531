// Late-bound access to clsOrbelin and clsOrbelinEx: members and parameters
// found by name, calls made by dispatch id with the arguments as Values, and
// instances made by a class factory found by ProgID or class GUID. This is the
// binding an automation client sees; the command-line host and the Windows
// server both go through it.
//
//   auto factory = orbelin::ClassFactory::Find(u"Orbelin.clsOrbelin");
//   auto object = factory->CreateInstance();
//   orbelin::DispId add_field = *object->GetMemberId(u"addfield");
//   orbelin::Value args[] = {orbelin::Value(u"First Name")};
//   object->Invoke(add_field, orbelin::kInvokeMethod, args);
//   orbelin::Value sql = object->Invoke(*object->GetMemberId(u"SQL"),
//                                       orbelin::kInvokePropertyGet, {});
//
// Each class has one interface: clsOrbelin _clsOrbelin with its 33 members,
// clsOrbelinEx _clsOrbelinEx, which has those 33 with the same ids and its
// own after them. Mapping IDispatch onto it: GetIDsOfNames is GetMemberId for
// the first name and GetParameterId for the others; Invoke passes its wFlags
// unchanged and the arguments in natural order (DISPPARAMS holds them last to
// first; named arguments go to the position their id gives, gaps become
// Value::Missing()).
// Threads: a dispatcher works on its instance, which one thread at a time
// may use (builder.hpp); the member tables are constant and shared freely.
#ifndef ORBELIN_DISPATCH_HPP_
#define ORBELIN_DISPATCH_HPP_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/export.hpp"
#include "orbelin/value.hpp"

namespace orbelin {

// A member's dispatch id, as the type library gives it (AddField 0x6003000A).
// A property read and its write share one id.
using DispId = std::int32_t;

// How a member is invoked. The numbers are the DISPATCH_* flags of
// IDispatch::Invoke, and several may be combined: a script reading
// "x = obj.Member" passes kInvokeMethod | kInvokePropertyGet, and whichever of
// the two the member is gets called.
enum InvokeFlags : std::uint16_t {
  kInvokeMethod = 1,
  kInvokePropertyGet = 2,
  kInvokePropertyPut = 4,
  kInvokePropertyPutRef = 8,  // no member takes it; always fails with 438
};

// The interface a lookup by name is made in.
enum class DispatchInterface : std::uint8_t {
  kClsOrbelin,    // _clsOrbelin, of clsOrbelin
  kClsOrbelinEx,  // _clsOrbelinEx, of clsOrbelinEx: _clsOrbelin's members and its own
};

// The dispatch id of a member of the interface, its name matched without
// regard to letter case ("sql", "SQL" and "Sql" are all 0x68030008); nullopt
// for a name the interface does not have ("Strict" in _clsOrbelin).
ORBELIN_EXPORT std::optional<DispId> GetMemberId(DispatchInterface of,
                                                 std::u16string_view name) noexcept;
// In _clsOrbelin.
ORBELIN_EXPORT std::optional<DispId> GetMemberId(std::u16string_view name) noexcept;

// The id of a named parameter of a member: its 0-based position in the
// member's parameter list ("Op" of AddSimpleWhereClause is 3), matched without
// regard to letter case. For a property the parameter is the one its write
// takes. nullopt for an unknown member or parameter.
ORBELIN_EXPORT std::optional<DispId> GetParameterId(DispatchInterface of, DispId member,
                                                    std::u16string_view name) noexcept;
// In _clsOrbelin.
ORBELIN_EXPORT std::optional<DispId> GetParameterId(DispId member,
                                                    std::u16string_view name) noexcept;

// Invokes a member of target. args are the arguments in natural order, first
// parameter first; a member with a parameter array (AddFields, AddValues)
// takes any number. A property write takes the value written as its one
// argument. Returns the value read for a property read (text, 32-bit integer
// or Boolean), Empty for a method or a property write.
//
// Arguments:
//   - An omitted argument is Value::Missing(), or left off at the end. It gives
//     an optional parameter its default, the one of enums.hpp ("" for text,
//     0 for an enumeration, false for OrderDesc); a required Value parameter receives the
//     Value::Missing() itself, as a script engine passes it (AddValue then
//     fails with 25020); a required text, Boolean or enumeration fails with 13.
//   - Text, Boolean and enumeration parameters take any Value that converts:
//     ToText, ToBoolean and ToInt32 of value.hpp. 5 given for a text is "5",
//     "3" given for an enumeration is 3.
//   - A by-reference argument is a Value::Ref to the caller's Value. Op of
//     AddSimpleWhereClause is written back through it as a 32-bit integer when
//     the call changes it (CLAUSE_LIKE on a value that is not text becomes
//     CLAUSE_EQUALS), also when the call then fails. No other argument is
//     ever written.
//
// Throws orbelin::Error:
//   438 "Object doesn't support this property or method": no member has this
//       id, or none of its kinds is among flags (a property read called as a
//       method alone, a method read as a property);
//   450 "Wrong number of arguments or invalid property assignment": more
//       arguments than parameters, fewer than the required ones, or a write
//       to a read-only property (SQL, TableCount, ParameterizedSQL,
//       Parameters, TableNames);
//   13 "Type mismatch": an argument that does not convert to its typed
//       parameter, a null or an omitted one included;
//   6 "Overflow": a number out of the 32-bit range for an enumeration;
//   and every error of the member itself, with its number and description.
// A dispatch-level error is raised before the member runs, so nothing changes.
ORBELIN_EXPORT Value Invoke(clsOrbelin& target, DispId member, std::uint16_t flags,
                            std::span<Value> args);
// The same through _clsOrbelinEx: its own members and every member of
// _clsOrbelin. Parameters and TableNames return arrays of Values.
ORBELIN_EXPORT Value Invoke(clsOrbelinEx& target, DispId member, std::uint16_t flags,
                            std::span<Value> args);

// One instance of clsOrbelin or clsOrbelinEx as an automation client holds
// it. Made only by ClassFactory::CreateInstance; counted as live until
// destroyed.
class ORBELIN_EXPORT AutomationObject {
 public:
  ~AutomationObject();
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  // The interface the object is reached through.
  DispatchInterface dispatch_interface() const noexcept {
    return std::holds_alternative<clsOrbelinEx>(builder_) ? DispatchInterface::kClsOrbelinEx
                                                          : DispatchInterface::kClsOrbelin;
  }

  // The clsOrbelin of the object: all of it for a clsOrbelin, the core of a
  // clsOrbelinEx.
  clsOrbelin& builder() noexcept {
    if (auto* ex = std::get_if<clsOrbelinEx>(&builder_)) return *ex;
    return *std::get_if<clsOrbelin>(&builder_);
  }
  // The clsOrbelinEx of the object; nullptr for a clsOrbelin.
  clsOrbelinEx* builder_ex() noexcept { return std::get_if<clsOrbelinEx>(&builder_); }

  // GetMemberId and GetParameterId in the object's interface.
  std::optional<DispId> GetMemberId(std::u16string_view name) const noexcept {
    return orbelin::GetMemberId(dispatch_interface(), name);
  }
  std::optional<DispId> GetParameterId(DispId member, std::u16string_view name) const noexcept {
    return orbelin::GetParameterId(dispatch_interface(), member, name);
  }

  // Invoke on the object's builder, through its interface.
  Value Invoke(DispId member, std::uint16_t flags, std::span<Value> args) {
    if (auto* plain = std::get_if<clsOrbelin>(&builder_)) {
      return orbelin::Invoke(*plain, member, flags, args);
    }
    return orbelin::Invoke(*std::get_if<clsOrbelinEx>(&builder_), member, flags, args);
  }

 private:
  friend class ClassFactory;
  explicit AutomationObject(DispatchInterface kind);

  std::variant<clsOrbelin, clsOrbelinEx> builder_;
};

// The class factory of one of the component's two creatable classes,
// clsOrbelin ("Orbelin.clsOrbelin") and clsOrbelinEx ("OrbelinEx.clsOrbelinEx").
class ORBELIN_EXPORT ClassFactory {
 public:
  // The factory whose ProgID or class GUID is given, both matched without
  // regard to letter case; the GUID may stand with or without braces. nullptr
  // for anything else.
  static const ClassFactory* Find(std::u16string_view prog_id_or_class_id) noexcept;

  std::u16string_view prog_id() const noexcept;
  // The class GUID without braces: "576910F5-1597-4598-8DCC-5B8987914E53".
  std::u16string_view class_id() const noexcept;
  // The interface of the instances it makes.
  DispatchInterface dispatch_interface() const noexcept { return kind_; }

  // A new instance in the initial state of a new object of the class.
  std::unique_ptr<AutomationObject> CreateInstance() const;

  // IClassFactory::LockServer: each LockServer(false) releases one earlier
  // LockServer(true). The locks of both factories count together.
  void LockServer(bool lock) const noexcept;

 private:
  explicit constexpr ClassFactory(DispatchInterface kind) noexcept : kind_(kind) {}

  DispatchInterface kind_;
};

// The counts DllCanUnloadNow answers from: live AutomationObjects and held
// factory locks, over the whole process.
ORBELIN_EXPORT std::int32_t LiveObjectCount() noexcept;
ORBELIN_EXPORT std::int32_t ServerLockCount() noexcept;

// True when no AutomationObject lives and no factory lock is held.
ORBELIN_EXPORT bool CanUnloadNow() noexcept;

}  // namespace orbelin

#endif  // ORBELIN_DISPATCH_HPP_
