// Drives one clsOrbelin through a sequence of calls decoded from the input and
// checks, after every call, what must hold whatever the calls were:
//  - each condition has its logic and each sort column its flag;
//  - the listed tables differ in more than letter case, and the table list,
//    the join and the written FROM clause are never set together;
//  - an operation that records nothing when it fails left the whole state as
//    it was, and one that keeps what it recorded before the failure only grew
//    its own list;
//  - reading SQL twice gives the same text and changes nothing but the last
//    rendered text; a copy of the builder renders the same;
//  - every error has a number the operation can raise, with its description;
//  - the state after each call, and each text read, is what a plain second
//    implementation of the same rules gives (reference.hpp).
// Anything else that escapes (another exception, a crash, a sanitizer report)
// is a finding. The same input then drives a clsOrbelinEx (ex_driver.hpp).
#include <cstddef>
#include <cstdint>

#include "builder_driver.hpp"
#include "ex_driver.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  orbelin::fuzzing::Input in(fdp);
  orbelin::fuzzing::builder::Driver(in).Run();
  // The same bytes once more as calls on a clsOrbelinEx beside a clsOrbelin.
  FuzzedDataProvider ex_fdp(data, size);
  orbelin::fuzzing::Input ex_in(ex_fdp);
  orbelin::fuzzing::ExDriver(ex_in).Run();
  return 0;
}
