// The benchmark cases, shared by the timed benchmark and the instruction
// counter. A case is one statement (or one count) made again and again;
// cases over the same input form a group, made together when any of them is
// wanted, so a run of one case builds only its own input. Making a group
// compares each builder run with its baseline and aborts at a difference.
//
// Names are family/variant[/n]: variant "builder" is the builder's run,
// "baseline" the hand-written one, "dispatch" the builder reached late-bound.
// Families starting with "once_" are run as a program uses a builder once per
// statement, with other work between statements (see other_work.hpp).
#ifndef ORBELIN_BENCH_CASES_HPP_
#define ORBELIN_BENCH_CASES_HPP_

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace orbelin::bench {

struct Case {
  std::string name;
  std::function<void()> run;  // one statement, its result destroyed
};

struct CaseGroup {
  std::vector<std::string> names;
  std::function<std::vector<Case>()> make;  // the cases of names, in that order
};

// Every case group but the host's, which only the timed benchmark runs.
std::vector<CaseGroup> AllCaseGroups();

// The cases whose names wanted finds (std::regex_search), made group by
// group in the order of AllCaseGroups.
std::vector<Case> MakeCases(const std::regex& wanted);

// Whether a case of this name runs with other work between its statements.
bool RunsOnce(const std::string& name);

}  // namespace orbelin::bench

#endif  // ORBELIN_BENCH_CASES_HPP_
