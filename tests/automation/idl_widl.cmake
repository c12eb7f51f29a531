# Compiles the IDL of every type library with widl, in the order the
# libraries refer to each other, so that an IDL the MIDL compiler refuses
# fails on the build machine and not first in the Windows build.
#   cmake -DGENERATOR=... -DWIDL=... -DLIBRARIES="Orbelin;OrbelinEx" -DDIR=... -P idl_widl.cmake
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
foreach(library ${LIBRARIES})
  execute_process(COMMAND ${GENERATOR} --library ${library} ${DIR}/${library}.idl
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "orbelin_idl_generator failed for ${library} (exit ${status})")
  endif()
  execute_process(
    COMMAND ${WIDL} -m64 --win64 -I ${DIR} -L ${DIR} -t -h -H ${library}.h -T ${library}.tlb
            ${library}.idl
    WORKING_DIRECTORY ${DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT EXISTS ${DIR}/${library}.tlb)
    message(FATAL_ERROR "widl refused ${library}.idl (exit ${status}):\n${out}")
  endif()
endforeach()
