// Hand-written baselines: each builds the same bytes as the builder's run of
// its case with plain appends into one reserved std::u16string, the
// bracketing, apostrophe doubling and wildcards done inline.
#ifndef ORBELIN_BENCH_BASELINE_HPP_
#define ORBELIN_BENCH_BASELINE_HPP_

#include <cstdint>
#include <string>

#include "inputs.hpp"

namespace orbelin::bench {

std::u16string BaselineExample(const ExampleInput& in);
std::u16string BaselineInsert(const InsertInput& in);
// The distinct names, as known beforehand.
std::u16string BaselineTables(const TablesInput& in);
// The same from the AddTable calls, repeats dropped through a hash set of
// the names kept, hashed and compared with ASCII letters folded.
std::u16string BaselineTablesDeduplicated(const TablesInput& in);
std::u16string BaselineConditions(const ConditionsInput& in);
// The number of distinct tables the clause names, counted by hand.
std::int32_t BaselineTableCount(const JoinClauseInput& in);
// What the host prints for MakeHostScript(lines), as UTF-8.
std::string BaselineHostOutput(std::size_t lines);

}  // namespace orbelin::bench

#endif  // ORBELIN_BENCH_BASELINE_HPP_
