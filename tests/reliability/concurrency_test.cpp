// Many threads, each with its own instances, building and rendering
// thousands of statements at once, directly and through the automation
// surface. Instances share no state, so every thread's output must equal
// what one thread alone produces for the same work. Built under
// ThreadSanitizer by the test command, which then also reports any race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {
namespace {

constexpr int kThreads = 8;
constexpr int kStatementsPerThread = 2000;

// A small deterministic generator, so a piece of work is the same on every
// thread that does it.
class Lcg {
 public:
  explicit Lcg(std::uint64_t seed)
      : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_;
};

const std::u16string kNames[] = {u"ID",
                                 u"Order Date",
                                 u"Customers",
                                 u"Order Details",
                                 u"o.Total",
                                 u"[Unit Price]",
                                 u"Count(ID)",
                                 u" Name ",
                                 u"Gr\u00FC\u00DFe",
                                 u"a..b",
                                 u"Sales Data.Q1 Data"};
const std::u16string kTexts[] = {u"O'Brien", u"'; DROP TABLE t; --", u"100%", u"a_b",
                                 u"",        u"\u65E5\u672C",        u"x",    u"  padded  "};

Value AnyValue(Lcg& r) {
  switch (r.Next(8)) {
    case 0:
      return Value(static_cast<std::int32_t>(r.Next(100000)) - 50000);
    case 1:
      return Value(r.Next(1000) / 8.0);
    case 2:
      return Value(r.Next(2) == 1);
    case 3:
      return Value::Null();  // fails where a text is needed
    case 4:
      return Value::CurrencyUnits(r.Next(10000000));
    case 5:
      return Value::NewCollection({Value(kTexts[r.Next(8)]), Value(1)});
    default:
      return Value(kTexts[r.Next(8)]);
  }
}

// Builds one statement directly on a clsOrbelin and gives everything it
// reports: the text, or the numbers of the errors raised on the way.
std::u16string BuildDirect(std::uint64_t seed) {
  Lcg r(seed);
  clsOrbelin b;
  std::u16string out;
  auto attempt = [&](auto f) {
    try {
      f();
    } catch (const Error& e) {
      out += u"E" + FromUtf8(std::to_string(e.number())) + u";";
    }
  };
  b.SQLType(static_cast<SQL_TYPE>(r.Next(2)));
  b.AutoBracket(r.Next(4) != 0);
  b.AutoQuote(r.Next(4) != 0);
  b.AutoLike(r.Next(4) != 0);
  b.StatementType(static_cast<STATEMENT_TYPE>(r.Next(5)));
  const std::uint32_t columns = r.Next(5);
  for (std::uint32_t i = 0; i < columns; ++i) b.AddField(kNames[r.Next(11)], kNames[r.Next(11)]);
  switch (r.Next(3)) {
    case 0:
      b.AddTable(kNames[r.Next(11)]);
      b.AddTable(kNames[r.Next(11)]);
      break;
    case 1:
      b.SetupJoin(kNames[r.Next(11)], kNames[r.Next(11)], kNames[r.Next(11)], kNames[r.Next(11)],
                  static_cast<CLAUSE_OPERATOR>(r.Next(9)), static_cast<JOIN_TYPE>(r.Next(5)));
      break;
    default:
      b.ComplexFromClause(u"FROM Orders o JOIN Customers c ON o.ID = c.ID");
      break;
  }
  const std::uint32_t conditions = r.Next(4);
  for (std::uint32_t i = 0; i < conditions; ++i) {
    const Value v = AnyValue(r);
    const auto op = static_cast<CLAUSE_OPERATOR>(r.Next(10));
    const auto logic = static_cast<WHERE_CLAUSE_LOGIC>(r.Next(2));
    attempt([&] { b.AddSimpleWhereClause(kNames[r.Next(11)], v, {}, op, logic); });
  }
  const Value v1 = AnyValue(r), v2 = AnyValue(r);
  attempt([&] { b.AddValues({v1, v2}); });
  attempt([&] { b.ListAddValues(Value::Array({AnyValue(r), AnyValue(r)})); });
  attempt([&] { b.AddOrderClause(kNames[r.Next(11)], Value(r.Next(2) == 1)); });
  attempt([&] { out += FromUtf8(std::to_string(b.TableCount())) + u";"; });
  attempt([&] { out += b.SQL(); });
  return out;
}

// The same kind of work through the class factory and late-bound calls.
std::u16string BuildDispatched(std::uint64_t seed) {
  Lcg r(seed);
  const ClassFactory* factory = ClassFactory::Find(u"Orbelin.clsOrbelin");
  factory->LockServer(true);
  auto object = factory->CreateInstance();
  std::u16string out;
  auto call = [&](std::u16string_view member, std::uint16_t flags, std::vector<Value> args) {
    try {
      Value result = object->Invoke(*GetMemberId(member), flags, args);
      if (result.kind() != kEmpty) out += TextForm(result) + u";";
    } catch (const Error& e) {
      out += u"E" + FromUtf8(std::to_string(e.number())) + u";";
    }
  };
  call(u"SQLType", kInvokePropertyPut, {Value(static_cast<std::int32_t>(r.Next(2)))});
  call(u"StatementType", kInvokePropertyPut, {Value(static_cast<std::int32_t>(r.Next(4)))});
  call(u"AddTable", kInvokeMethod, {Value(kNames[r.Next(11)])});
  call(u"AddFields", kInvokeMethod, {Value(kNames[r.Next(11)]), Value(kNames[r.Next(11)])});
  call(u"AddValues", kInvokeMethod, {AnyValue(r), AnyValue(r)});
  Value op(static_cast<std::int32_t>(r.Next(9)));
  call(u"AddSimpleWhereClause", kInvokeMethod,
       {Value(kNames[r.Next(11)]), AnyValue(r), Value::Missing(), Value::Ref(op)});
  out += TextForm(op) + u";";
  call(u"TableCount", kInvokePropertyGet, {});
  call(u"SQL", kInvokePropertyGet, {});
  object.reset();
  factory->LockServer(false);
  return out;
}

std::u16string Build(std::uint64_t seed) {
  return seed % 10 == 0 ? BuildDispatched(seed) : BuildDirect(seed);
}

std::vector<std::u16string> Work(int thread) {
  std::vector<std::u16string> out;
  out.reserve(kStatementsPerThread);
  for (int i = 0; i < kStatementsPerThread; ++i) {
    out.push_back(Build(static_cast<std::uint64_t>(thread) * kStatementsPerThread + i));
  }
  return out;
}

TEST(Concurrency, ThreadsGiveTheOutputOfOneThread) {
  std::vector<std::vector<std::u16string>> expected;
  for (int t = 0; t < kThreads; ++t) expected.push_back(Work(t));
  // The work must say something: statements rendered and errors raised.
  std::size_t rendered = 0, failed = 0;
  for (const auto& v : expected) {
    for (const auto& s : v) {
      rendered +=
          s.find(u"SELECT ") != std::u16string::npos || s.find(u"INSERT ") != std::u16string::npos;
      failed += s.find(u"E94;") != std::u16string::npos;
    }
  }
  EXPECT_GT(rendered, static_cast<std::size_t>(kThreads * kStatementsPerThread / 4));
  EXPECT_GT(failed, 0u);

  // Every thread does the work of every other thread too, in its own order,
  // so that the same statements are built on several threads at once.
  std::vector<std::vector<std::vector<std::u16string>>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &got] {
      for (int k = 0; k < kThreads; ++k) got[t].push_back(Work((t + k) % kThreads));
    });
  }
  for (auto& th : threads) th.join();

  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kThreads; ++k) {
      const auto& mine = got[t][k];
      const auto& theirs = expected[(t + k) % kThreads];
      ASSERT_EQ(mine.size(), theirs.size());
      for (std::size_t i = 0; i < mine.size(); ++i) {
        ASSERT_EQ(mine[i], theirs[i]) << "thread " << t << ", work " << (t + k) % kThreads
                                      << ", statement " << i << ": " << ToUtf8(mine[i]);
      }
    }
  }
  EXPECT_EQ(LiveObjectCount(), 0);
  EXPECT_EQ(ServerLockCount(), 0);
  EXPECT_TRUE(CanUnloadNow());
}

}  // namespace
}  // namespace orbelin
