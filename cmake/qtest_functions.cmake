# cmake -DPROGRAM=<QtTest program> -DNAME=<name> -DOUT=<file> [-DENVIRONMENT=<a=1|b=2>]
#       [-DPROPERTIES=<ctest properties>] -P qtest_functions.cmake
# Writes one ctest entry per test function of the program into OUT, each run
# with the given environment ("|" between variables, "," for a ";" inside a
# value) and extra properties.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PROGRAM} -functions
                OUTPUT_VARIABLE listed RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${rc})")
endif()
# A "," inside a variable's value stands for ";", which would split the list.
string(REPLACE "," "\\;" environment "${ENVIRONMENT}")
string(REPLACE "|" ";" environment "${environment}")
string(REGEX MATCHALL "[A-Za-z0-9_]+\\(\\)" functions "${listed}")
set(text "")
foreach(f ${functions})
  string(REPLACE "()" "" f "${f}")
  string(APPEND text "add_test(\"${NAME}.${f}\" \"${PROGRAM}\" \"${f}\")\n")
  string(APPEND text "set_tests_properties(\"${NAME}.${f}\" PROPERTIES ENVIRONMENT \"${environment}\" ${PROPERTIES})\n")
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no test functions")
endif()
file(WRITE ${OUT} "${text}")
