// Builds the end-to-end example twice with the installed package, directly
// and late-bound through the class factory, and checks both texts.
#include <cstdio>
#include <string>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace {

const char16_t kExpected[] =
    u"SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC";

std::u16string Direct() {
  orbelin::clsOrbelin b;
  b.AddField(u"First Name");
  b.AddField(u"Age");
  b.AddTable(u"Customers");
  b.AddSimpleWhereClause(u"Last Name", orbelin::Value(u"O'Brien"));
  b.AddOrderClause(u"Age", orbelin::Value(true));
  return b.SQL();
}

std::u16string LateBound() {
  using orbelin::Value;
  const orbelin::ClassFactory* factory = orbelin::ClassFactory::Find(u"Orbelin.clsOrbelin");
  if (factory == nullptr) return u"(no class factory)";
  auto object = factory->CreateInstance();
  auto call = [&](const char16_t* name, std::uint16_t flags, std::vector<Value> args) {
    return object->Invoke(*orbelin::GetMemberId(name), flags, args);
  };
  call(u"AddField", orbelin::kInvokeMethod, {Value(u"First Name")});
  call(u"AddField", orbelin::kInvokeMethod, {Value(u"Age")});
  call(u"AddTable", orbelin::kInvokeMethod, {Value(u"Customers")});
  call(u"AddSimpleWhereClause", orbelin::kInvokeMethod, {Value(u"Last Name"), Value(u"O'Brien")});
  call(u"AddOrderClause", orbelin::kInvokeMethod, {Value(u"Age"), Value(true)});
  return call(u"SQL", orbelin::kInvokePropertyGet, {}).text();
}

}  // namespace

int main() {
  int status = 0;
  try {
    for (const auto& [how, text] :
         {std::pair{"direct", Direct()}, std::pair{"late-bound", LateBound()}}) {
      const bool ok = text == kExpected;
      std::printf("%s %s: %s\n", ok ? "ok" : "FAILED", how, orbelin::ToUtf8(text).c_str());
      if (!ok) status = 1;
    }
    // A component error reaches the client with its number.
    orbelin::clsOrbelin b;
    b.StatementType(orbelin::TYPE_INSERT);
    b.AddTable(u"   ");
    try {
      b.SQL();
      std::printf("FAILED: no error for a blank INSERT table\n");
      status = 1;
    } catch (const orbelin::Error& e) {
      std::printf("%s error %d: %s\n", e.number() == 25000 ? "ok" : "FAILED", e.number(), e.what());
      if (e.number() != 25000) status = 1;
    }
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    status = 1;
  }
  if (!orbelin::CanUnloadNow()) {
    std::printf("FAILED: instances or locks outlive their use\n");
    status = 1;
  }
  return status;
}
