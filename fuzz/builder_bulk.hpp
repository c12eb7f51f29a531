// The bulk fills of the builder harness: lists filled to their 16-bit limits
// and parameter arrays of about 32768 arguments. Each takes tens of
// thousands of calls, so only the limits harness (ORBELIN_FUZZ_LIMITS) makes
// them; see Input::Rare.
#ifndef ORBELIN_FUZZ_BUILDER_BULK_HPP_
#define ORBELIN_FUZZ_BUILDER_BULK_HPP_

#include "builder_driver.hpp"

namespace orbelin::fuzzing::builder {

inline void Driver::Bulk() {
  if (bulk_done_ || !in_.Rare()) return;
  bulk_done_ = true;
  const int target = in_.fdp().ConsumeIntegralInRange(32760, 32769);
  BuilderState& s = state();
  switch (in_.fdp().ConsumeIntegralInRange(0, 5)) {
    case 0:
      for (int i = s.from.tables() ? static_cast<int>(s.from.tables()->size()) : 0; i < target;
           ++i) {
        if (!Quiet([&] { b_.AddTable(u"t" + orbelin::FromUtf8(std::to_string(i))); }, 6)) break;
      }
      break;
    case 1:
      for (int i = static_cast<int>(s.where_items.size()); i < target; ++i) {
        if (!Quiet(
                [&] {
                  b_.AddComplexWhereClause(u"x = 1",
                                           static_cast<orbelin::WHERE_CLAUSE_LOGIC>(i % 3));
                },
                6))
          break;
      }
      break;
    case 2:
      for (int i = static_cast<int>(s.order_items.size()); i < target; ++i) {
        if (!Quiet([&] { b_.AddOrderClause(u"o", Value(i % 2 == 0)); }, 6)) break;
      }
      break;
    case 3:
      for (int i = static_cast<int>(s.field_items.size()); i < target; ++i) b_.AddField(u"f");
      break;
    case 4: {
      const std::vector<Value> args(static_cast<std::size_t>(target), Value(u"v"));
      Call(
          "AddFields (many)", {6}, OnFailure::kGrowsFields,
          [&](BuilderState& e) {
            if (args.size() > 32768) throw Error::FromNumber(orbelin::kErrOverflow);
            for (std::size_t i = 0; i < args.size(); ++i) e.field_items.push_back(u"v");
            if (args.size() == 32768) throw Error::FromNumber(orbelin::kErrOverflow);
          },
          [&] { b_.AddFields(args); });
      break;
    }
    default: {
      const std::vector<Value> args(static_cast<std::size_t>(target), Value(7));
      Call("AddValues (many)", {6}, OnFailure::kGrowsValues, AddValuesModel(args),
           [&] { b_.AddValues(args); });
      break;
    }
  }
  CheckInvariants(state(), "bulk");
}

template <typename F>
bool Driver::Quiet(F f, std::int32_t expected) {
  try {
    f();
    return true;
  } catch (const Error& e) {
    if (e.number() != expected) Fail("unexpected error in a bulk fill", "bulk");
    return false;
  }
}

}  // namespace orbelin::fuzzing::builder

#endif  // ORBELIN_FUZZ_BUILDER_BULK_HPP_
