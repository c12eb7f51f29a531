// What the builder harness checks after every call, whatever the call was:
// the state's invariants, error numbers and descriptions, and what a failed
// operation may leave behind.
#ifndef ORBELIN_FUZZ_BUILDER_CHECKS_HPP_
#define ORBELIN_FUZZ_BUILDER_CHECKS_HPP_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_set>

#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "reference.hpp"
#include "render/state.hpp"

namespace orbelin::fuzzing::builder {

using orbelin::clsOrbelin;
using orbelin::Error;
using orbelin::Value;
using orbelin::internal::BuilderState;
using orbelin::internal::StateAccess;
using Errors = std::initializer_list<std::int32_t>;

[[noreturn]] inline void Fail(const char* what, const char* op) {
  std::fprintf(stderr, "invariant broken after %s: %s\n", op, what);
  std::abort();
}

inline void Require(bool ok, const char* what, const char* op) {
  if (!ok) Fail(what, op);
}

inline bool ListStartsWith(const orbelin::internal::TextList& list,
                           const orbelin::internal::TextList& prefix) {
  if (list.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (list[i] != prefix[i]) return false;
  }
  return true;
}

inline bool ValuesStartWith(const orbelin::internal::ValueList& list,
                            const orbelin::internal::ValueList& prefix) {
  if (list.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!(list[i] == prefix[i])) return false;
  }
  return true;
}

inline void CheckInvariants(const BuilderState& s, const char* op) {
  static const orbelin::internal::TableList kNoTables{};
  const orbelin::internal::TableList& tables = s.from.tables() ? *s.from.tables() : kNoTables;
  constexpr std::size_t kMax = orbelin::internal::kMaxPosition;
  Require(tables.size() <= kMax, "more than 32767 tables", op);
  Require(s.where_items.size() <= kMax, "more than 32767 conditions", op);
  Require(s.order_items.size() <= kMax, "more than 32767 sort columns", op);

  // The table list is checked in full only when it changed since the last
  // check, so that a list filled to its limit does not slow every call.
  static orbelin::internal::TextList checked;
  if (!(tables.names() == checked)) {
    std::unordered_set<std::u16string> seen;
    for (std::size_t i = 0; i < tables.size(); ++i) {
      Require(seen.insert(orbelin::reference::Folded(tables[i])).second, "a table listed twice",
              op);
      Require(tables.Find(tables[i]) == static_cast<std::ptrdiff_t>(i),
              "table lookup disagrees with the list", op);
      Require(tables.Find(orbelin::reference::Folded(tables[i])) == static_cast<std::ptrdiff_t>(i),
              "table not found in another letter case", op);
    }
    checked = tables.names();
  }

  Require(s.from.tables() == nullptr || !s.from.tables()->empty(), "an empty table list", op);
  // JoinType may be written with any source in place; it only has to stay a join type.
  Require(s.from.join_type() >= orbelin::INNER_JOIN && s.from.join_type() <= orbelin::FULL_JOIN,
          "join type outside 1..4", op);
  Require(s.sql_type == orbelin::SQL_TYPE_ACCESS || s.sql_type == orbelin::SQL_TYPE_ANSI,
          "dialect outside 0..1", op);
  Require(s.statement_type <= orbelin::TYPE_DELETE, "statement type above 3", op);
  Require(orbelin::reference::Trim(s.from.clause()) == s.from.clause(),
          "written FROM clause not trimmed", op);
}

inline void CheckError(const Error& e, Errors allowed, const char* op) {
  bool known = false;
  for (std::int32_t n : allowed) known = known || n == e.number();
  if (!known) {
    std::fprintf(stderr, "%s raised error %d: %s\n", op, e.number(), e.what());
    std::abort();
  }
  Require(e.description() == orbelin::StandardDescription(e.number()),
          "error without its standard description", op);
}

// What an operation may leave behind when it fails.
enum class OnFailure {
  kNothing,      // the state as it was
  kGrowsFields,  // only columns appended after the old ones
  kGrowsValues,  // only values appended after the old ones
};

namespace ref = orbelin::reference;
using Model = std::function<void(BuilderState&)>;

// The error number a call raised, or 0.
template <typename F>
std::int32_t ErrorOf(F f) {
  try {
    f();
  } catch (const Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace orbelin::fuzzing::builder

#endif  // ORBELIN_FUZZ_BUILDER_CHECKS_HPP_
