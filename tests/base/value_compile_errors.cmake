# A type no Value is made from gives one short error naming the deleted
# constructor, not a page of candidates. Each case is compiled on its own;
# it must fail, name "delete", and take at most MAX_LINES lines of diagnostics.
#   cmake -DCXX=... -DINCLUDES="a;b" -DDIR=... -P value_compile_errors.cmake
set(MAX_LINES 20)
set(cases
  "std::chrono::year_month{}"
  "std::vector<int>{}"
  "std::optional<int*>{}"
  "'a'"
  "std::chrono::seconds{5}")
set(flags -std=c++20 -fsyntax-only)
foreach(include ${INCLUDES})
  list(APPEND flags -I${include})
endforeach()
file(MAKE_DIRECTORY ${DIR})
set(n 0)
foreach(expression ${cases})
  math(EXPR n "${n} + 1")
  set(source ${DIR}/case${n}.cpp)
  file(WRITE ${source} "#include <chrono>\n#include <optional>\n#include <vector>\n"
       "#include <orbelin/orbelin.hpp>\nvoid f() { orbelin::Value v(${expression}); (void)v; }\n")
  execute_process(COMMAND ${CXX} ${flags} ${source} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "\n" breaks "${out}")
  list(LENGTH breaks lines)
  if(status EQUAL 0)
    message(SEND_ERROR "Value(${expression}) compiles")
  elseif(NOT out MATCHES "delete")
    message(SEND_ERROR "Value(${expression}): the error does not name the deleted constructor:\n${out}")
  elseif(lines GREATER MAX_LINES)
    message(SEND_ERROR "Value(${expression}): ${lines} lines of diagnostics:\n${out}")
  else()
    message(STATUS "Value(${expression}): ${lines} lines, naming the deleted constructor")
  endif()
endforeach()
