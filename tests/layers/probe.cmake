cmake_policy(VERSION 3.25)
# Compiles PROBE (a source holding one include) in WORKDIR with the include
# folders listed in DIRS.  EXPECT=fail: the include must not be found;
# EXPECT=pass: the source must compile.
file(STRINGS ${DIRS} dirs)
set(flags "")
foreach(d ${dirs})
  list(APPEND flags -I${d})
endforeach()
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} -x c++ -
                INPUT_FILE ${PROBE} WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "fail")
  if(result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled in ${WORKDIR}, but crosses a layer")
  endif()
  string(REGEX REPLACE "([][+.*^$()?])" "\\\\\\1" quoted "${HEADER}")
  if(NOT out MATCHES "${quoted}: No such file")
    message(FATAL_ERROR "the probe of \"${HEADER}\" failed for another reason:\n${out}")
  endif()
  message(STATUS "\"${HEADER}\" is not found in ${WORKDIR}, as it must not be")
else()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" did not compile in ${WORKDIR}:\n${out}")
  endif()
endif()
