# Compares the IDL the generator writes for one type library with its golden,
# byte for byte; with UPDATE=ON it rewrites the golden instead.
#   cmake -DGENERATOR=... -DLIBRARY=Orbelin -DGOLDEN=.../Orbelin.idl -DOUT=... [-DUPDATE=ON] -P idl_golden.cmake
execute_process(COMMAND ${GENERATOR} --library ${LIBRARY} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orbelin_idl_generator failed for ${LIBRARY} (exit ${status})")
endif()
if(UPDATE)
  file(COPY_FILE ${OUT} ${GOLDEN})
  message(STATUS "rewrote ${GOLDEN}")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${GOLDEN} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR
    "The IDL of ${LIBRARY} differs from ${GOLDEN}: what automation clients see has changed.\n"
    "  diff -u ${GOLDEN} ${OUT}\n"
    "If the change is deliberate, rewrite the golden with\n"
    "  cmake --build <build> --target update_idl_golden")
endif()
