// Running out of memory: an operation that fails with std::bad_alloc at any
// one of its allocations changes nothing. The binary replaces the global
// operator new and wraps malloc and realloc (the lists grow through them), so
// that the Nth allocation of an operation can be made to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace {

// Allocations to let through before one fails; negative: none fails.
long allocations_before_failure = -1;
bool failure_injected = false;

bool FailThisAllocation() noexcept {
  if (allocations_before_failure < 0) return false;
  if (allocations_before_failure-- > 0) return false;
  failure_injected = true;
  return true;
}

}  // namespace

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __wrap_malloc(std::size_t size) {
  return FailThisAllocation() ? nullptr : __real_malloc(size);
}
void* __wrap_realloc(void* p, std::size_t size) {
  return FailThisAllocation() ? nullptr : __real_realloc(p, size);
}
}

void* operator new(std::size_t size) {
  if (FailThisAllocation()) throw std::bad_alloc();
  void* p = __real_malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace orbelin {
namespace {

using internal::BuilderState;
using internal::StateAccess;

std::u16string Numbered(const char16_t* stem, int i) { return stem + FromUtf8(std::to_string(i)); }

struct Case {
  const char* name;
  std::function<void(clsOrbelin&)> setup;
  std::function<void(clsOrbelin&)> operation;
};

// Fails each allocation of the operation in turn, from the first to the
// last, and checks that a failure leaves the state as it was and that the
// instance then works: the operation, run again, gives the state it gives on
// an instance that never failed.
void FailEachAllocation(const Case& c) {
  SCOPED_TRACE(c.name);
  clsOrbelin reference;
  c.setup(reference);
  c.operation(reference);
  const BuilderState expected = StateAccess::Of(reference);
  const std::u16string expected_sql = reference.SQL();

  int failures = 0;
  for (long n = 0;; ++n) {
    clsOrbelin b;
    c.setup(b);
    const BuilderState before = StateAccess::Of(b);
    failure_injected = false;
    allocations_before_failure = n;
    bool threw = false;
    try {
      c.operation(b);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    allocations_before_failure = -1;
    if (!failure_injected) {
      ASSERT_FALSE(threw);
      EXPECT_EQ(StateAccess::Of(b), expected);
      break;
    }
    SCOPED_TRACE("allocation " + std::to_string(n + 1) + " failed");
    if (threw) {
      ++failures;
      EXPECT_EQ(StateAccess::Of(b), before);
      c.operation(b);
    }
    // A failure the operation absorbed (the table index) changes nothing either.
    EXPECT_EQ(StateAccess::Of(b), expected);
    EXPECT_EQ(b.SQL(), expected_sql);
  }
  EXPECT_GT(failures, 0) << "no allocation of the operation could be made to fail";
}

// A name long enough that listing it must grow the list's buffer.
const std::u16string kLongName(300, u'n');

TEST(OutOfMemory, AddTableChangesNothing) {
  auto tables = [](int count) {
    return [count](clsOrbelin& b) {
      for (int i = 0; i < count; ++i) b.AddTable(Numbered(u"T", i));
    };
  };
  auto add_long_name = [](clsOrbelin& b) { b.AddTable(kLongName); };
  const Case cases[] = {
      {"first table", [](clsOrbelin&) {}, add_long_name},
      {"first table, replacing a join",
       [](clsOrbelin& b) { b.SetupJoin(u"A", u"ID", u"B", u"AID", CLAUSE_EQUALS, LEFT_JOIN); },
       add_long_name},
      {"first table, replacing a written clause",
       [](clsOrbelin& b) { b.ComplexFromClause(u"Orders o"); }, add_long_name},
      {"second table", tables(1), add_long_name},
      {"ninth table, building the index", tables(8), add_long_name},
      // 16 names fill the first heap block of positions and half the index.
      {"table that grows the index", tables(16), add_long_name},
      // The hashes of 18 and 36 names fill their vector.
      {"table that grows the hashes", tables(18), add_long_name},
      {"table that grows the hashes again", tables(36), add_long_name},
      {"table into the index", tables(40), add_long_name},
  };
  for (const Case& c : cases) FailEachAllocation(c);
}

std::vector<Value> MixedValues(int count) {
  std::vector<Value> args;
  for (int i = 0; i < count; ++i) {
    args.push_back(i % 3 == 0   ? Value(Numbered(u"O'Brien ", i))
                   : i % 3 == 1 ? Value(i)
                                : Value::DateFromParts(2026, 12, 22));
  }
  return args;
}

TEST(OutOfMemory, AddValuesChangesNothing) {
  // The arguments are made before any allocation can fail.
  const std::vector<Value> three = MixedValues(3), sixty = MixedValues(60);
  const std::vector<Value> with_empty = {Value(), Value(kLongName), Value(2.5), Value()};
  const Case cases[] = {
      {"three values", [](clsOrbelin&) {}, [&](clsOrbelin& b) { b.AddValues(three); }},
      {"values after values", [&](clsOrbelin& b) { b.AddValues(three); },
       [&](clsOrbelin& b) { b.AddValues(sixty); }},
      {"values and empty values", [](clsOrbelin& b) { b.AddValue(Value(u"x")); },
       [&](clsOrbelin& b) { b.AddValues(with_empty); }},
  };
  for (const Case& c : cases) FailEachAllocation(c);
}

TEST(OutOfMemory, ListAddFieldsChangesNothing) {
  std::vector<Value> names;
  for (int i = 0; i < 50; ++i) names.push_back(Value(Numbered(u"Column ", i)));
  const Value array = Value::Array(names);
  const Value collection = Value::NewCollection(
      {u" Order Date", u"Unit Price ", u"ID", Value(7), kLongName, u"Ship City"});
  const Case cases[] = {
      {"array", [](clsOrbelin&) {}, [&](clsOrbelin& b) { b.ListAddFields(array, u"Sales Data"); }},
      {"collection after columns", [](clsOrbelin& b) { b.AddField(u"ID"); },
       [&](clsOrbelin& b) { b.ListAddFields(collection); }},
  };
  for (const Case& c : cases) FailEachAllocation(c);
}

}  // namespace
}  // namespace orbelin
