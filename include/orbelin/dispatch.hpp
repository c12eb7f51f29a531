// Late-bound access to clsOrbelin: members and parameters found by name,
// calls made by dispatch id with the arguments as Values, and instances made
// by a class factory found by ProgID or class GUID. This is the binding an
// automation client sees; the command-line host and the Windows server both
// go through it.
//
//   auto factory = orbelin::ClassFactory::Find(u"Orbelin.clsOrbelin");
//   auto object = factory->CreateInstance();
//   orbelin::DispId add_field = *orbelin::GetMemberId(u"addfield");
//   orbelin::Value args[] = {orbelin::Value(u"First Name")};
//   object->Invoke(add_field, orbelin::kInvokeMethod, args);
//   orbelin::Value sql = object->Invoke(*orbelin::GetMemberId(u"SQL"),
//                                       orbelin::kInvokePropertyGet, {});
//
// Mapping IDispatch onto it: GetIDsOfNames is GetMemberId for the first name
// and GetParameterId for the others; Invoke passes its wFlags unchanged and
// the arguments in natural order (DISPPARAMS holds them last to first; named
// arguments go to the position their id gives, gaps become Value::Missing()).
#ifndef ORBELIN_DISPATCH_HPP_
#define ORBELIN_DISPATCH_HPP_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "orbelin/builder.hpp"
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

// The dispatch id of a member, its name matched without regard to letter
// case ("sql", "SQL" and "Sql" are all 0x68030008); nullopt for an unknown name.
ORBELIN_EXPORT std::optional<DispId> GetMemberId(std::u16string_view name) noexcept;

// The id of a named parameter of a member: its 0-based position in the
// member's parameter list ("Op" of AddSimpleWhereClause is 3), matched without
// regard to letter case. For a property the parameter is the one its write
// takes. nullopt for an unknown member or parameter.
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
//       to a read-only property (SQL, TableCount);
//   13 "Type mismatch": an argument that does not convert to its typed
//       parameter, a null or an omitted one included;
//   6 "Overflow": a number out of the 32-bit range for an enumeration;
//   and every error of the member itself, with its number and description.
// A dispatch-level error is raised before the member runs, so nothing changes.
ORBELIN_EXPORT Value Invoke(clsOrbelin& target, DispId member, std::uint16_t flags,
                            std::span<Value> args);

// One instance of clsOrbelin as an automation client holds it. Made only by
// ClassFactory::CreateInstance; counted as live until destroyed.
class ORBELIN_EXPORT AutomationObject {
 public:
  ~AutomationObject();
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  clsOrbelin& builder() noexcept { return builder_; }

  // Invoke(builder(), member, flags, args).
  Value Invoke(DispId member, std::uint16_t flags, std::span<Value> args) {
    return orbelin::Invoke(builder_, member, flags, args);
  }

 private:
  friend class ClassFactory;
  AutomationObject();

  clsOrbelin builder_;
};

// The class factory of clsOrbelin, the component's one creatable class.
class ORBELIN_EXPORT ClassFactory {
 public:
  // The factory whose ProgID ("Orbelin.clsOrbelin") or class GUID is given,
  // both matched without regard to letter case; the GUID may stand with or
  // without braces. nullptr for anything else.
  static const ClassFactory* Find(std::u16string_view prog_id_or_class_id) noexcept;

  std::u16string_view prog_id() const noexcept;
  // The class GUID without braces: "576910F5-1597-4598-8DCC-5B8987914E53".
  std::u16string_view class_id() const noexcept;

  // A new instance in the initial state of a new clsOrbelin.
  std::unique_ptr<AutomationObject> CreateInstance() const;

  // IClassFactory::LockServer: each LockServer(false) releases one earlier
  // LockServer(true).
  void LockServer(bool lock) const noexcept;

 private:
  ClassFactory() = default;
};

// The counts DllCanUnloadNow answers from: live AutomationObjects and held
// factory locks, over the whole process.
ORBELIN_EXPORT std::int32_t LiveObjectCount() noexcept;
ORBELIN_EXPORT std::int32_t ServerLockCount() noexcept;

// True when no AutomationObject lives and no factory lock is held.
ORBELIN_EXPORT bool CanUnloadNow() noexcept;

}  // namespace orbelin

#endif  // ORBELIN_DISPATCH_HPP_
