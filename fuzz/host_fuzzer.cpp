// Feeds any bytes to the orbelin host as a call script: each line is parsed
// and run as the command-line host runs it (RunScript), through the class
// factory and late-bound dispatch. A line that does not parse ends the
// script, as it does in the host; a failed call is reported and the script
// goes on. Every Print is written in the literal and the JSON form. Anything
// that escapes (an exception, a crash, a leak, a sanitizer report) is a
// finding.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "json_output.hpp"
#include "orbelin/dispatch.hpp"
#include "runner.hpp"

namespace {

// Swallows the host's output: only whether it gets there counts.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Prints each value in both output forms. A value the literal form writes
// has a JSON form too; a JSON form that fails throws orbelin::Error only.
class BothPrinter : public orbelin::host::Printer {
 public:
  explicit BothPrinter(std::ostream& out) : display_(out), json_(out) {}
  void Print(std::size_t line, const orbelin::Value& v) override {
    bool displayed = false;
    try {
      display_.Print(line, v);
      displayed = true;
    } catch (const orbelin::Error&) {
    }
    try {
      json_.Print(line, v);
    } catch (const orbelin::Error&) {
      if (displayed && v.is_array()) __builtin_trap();
    }
    if (!displayed) throw orbelin::Error::FromNumber(orbelin::kErrTypeMismatch);
  }

 private:
  orbelin::host::DisplayPrinter display_;
  orbelin::host::JsonPrinter json_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  NullBuffer sink;
  std::ostream out(&sink);
  {
    // clsOrbelin first; "New \"OrbelinEx.clsOrbelinEx\"" switches the class.
    BothPrinter printer(out);
    orbelin::host::Runner runner(printer, *orbelin::ClassFactory::Find(u"Orbelin.clsOrbelin"));
    std::size_t failures = 0;
    const auto end = orbelin::host::RunScript(
        script, runner, false, [&](std::size_t, const orbelin::Error&) { ++failures; });
    // Every failed call is reported once.
    if (end.failed_calls != failures) __builtin_trap();
  }
  // Every instance the runner made has been released with it.
  if (orbelin::LiveObjectCount() != 0) __builtin_trap();
  return 0;
}
