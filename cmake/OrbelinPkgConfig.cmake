# Writes orbelin.pc for pkg-config and installs it in LIBDIR/pkgconfig.
# The prefix is taken relative to the file's own directory (${pcfiledir}), so
# `cmake --install --prefix DIR` and a moved tree both find their files. An
# absolute LIBDIR or INCLUDEDIR is written as it is.
set(ORBELIN_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${ORBELIN_PC_DIR}")
  set(pc_dir_full "${ORBELIN_PC_DIR}")
else()
  set(pc_dir_full "${CMAKE_INSTALL_PREFIX}/${ORBELIN_PC_DIR}")
endif()
file(RELATIVE_PATH ORBELIN_PC_PREFIX_FROM_PCDIR "${pc_dir_full}" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" ORBELIN_PC_PREFIX_FROM_PCDIR "${ORBELIN_PC_PREFIX_FROM_PCDIR}")

foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
    set(ORBELIN_PC_${kind} "${CMAKE_INSTALL_${kind}}")
  else()
    set(ORBELIN_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()

# Clients of a shared build see the same definition as the CMake target gives.
set(ORBELIN_PC_CFLAGS "")
if(BUILD_SHARED_LIBS)
  set(ORBELIN_PC_CFLAGS " -DORBELIN_SHARED")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/orbelin.pc.in ${PROJECT_BINARY_DIR}/orbelin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orbelin.pc DESTINATION ${ORBELIN_PC_DIR})
