// The inputs of the benchmark cases, made once before timing starts. The
// builder runs and the hand-written baselines read the same inputs.
#ifndef ORBELIN_BENCH_INPUTS_HPP_
#define ORBELIN_BENCH_INPUTS_HPP_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orbelin/enums.hpp"
#include "orbelin/value.hpp"

namespace orbelin::bench {

// The end-to-end example: two columns, a table, one condition, one sort column.
struct ExampleInput {
  std::u16string first_name = u"First Name";
  std::u16string age = u"Age";
  std::u16string customers = u"Customers";
  std::u16string last_name = u"Last Name";
  std::u16string obrien = u"O'Brien";
  Value obrien_value = Value(u"O'Brien");
  Value descending = Value(true);
};

// n column names and n text values for an INSERT. Every other name holds a
// blank (so it is bracketed) and every other value an apostrophe.
struct InsertInput {
  std::u16string table = u"Customers";
  std::vector<std::u16string> names;
  std::vector<std::u16string> texts;
  std::vector<Value> values;  // texts as Values
};
InsertInput MakeInsertInput(std::size_t n);

// n distinct table names in mixed letter case, every other one with a blank,
// and the AddTable calls that list them: after every 8th name the name three
// back is given again in upper case, which the builder must drop.
struct TablesInput {
  std::vector<std::u16string> names;  // distinct, in order
  std::vector<std::u16string> calls;  // the AddTable arguments, repeats included
};
TablesInput MakeTablesInput(std::size_t n);

// n conditions cycling through a quoted text (=), a pattern (STARTWITH, OR)
// and a number (>).
struct ConditionInput {
  std::u16string field;
  bool is_text;
  std::u16string text;  // when is_text
  std::int32_t number;  // otherwise
  CLAUSE_OPERATOR op;
  WHERE_CLAUSE_LOGIC logic;
  Value value;
};
struct ConditionsInput {
  std::u16string table = u"Customers";
  std::vector<ConditionInput> conditions;
};
ConditionsInput MakeConditionsInput(std::size_t n);

// A written FROM clause with n JOINs over n / 2 distinct second tables, each
// named twice in different letter case, and the count it gives.
struct JoinClauseInput {
  std::u16string clause;
  std::int32_t distinct_tables;
};
JoinClauseInput MakeJoinClauseInput(std::size_t n);

// A call script of about `lines` lines for the host, in blocks of ten lines
// that each start with New and print a statement and a table count.
struct HostScript {
  std::string script;
  std::size_t lines;
};
HostScript MakeHostScript(std::size_t lines);

}  // namespace orbelin::bench

#endif  // ORBELIN_BENCH_INPUTS_HPP_
