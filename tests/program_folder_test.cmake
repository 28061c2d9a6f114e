# A build puts the shipped def4.txt into an empty program folder and leaves a
# changed one alone, also on every later build.
file(REMOVE_RECURSE ${WORK})
set(run ${CMAKE_COMMAND} -DSOURCE=${SHIPPED} -DFOLDER=${WORK} -P ${SCRIPT})

execute_process(COMMAND ${run} RESULT_VARIABLE rc)
file(SHA256 ${SHIPPED} shipped)
file(SHA256 ${WORK}/def4.txt first)
if(NOT rc EQUAL 0 OR NOT first STREQUAL shipped)
  message(FATAL_ERROR "an empty program folder did not get the shipped def4.txt")
endif()

set(saved "2\r\n0.07\r\nchanged by Exit\r\n")
file(WRITE ${WORK}/def4.txt "${saved}")
file(SHA256 ${WORK}/def4.txt saved)
foreach(build 1 2)
  execute_process(COMMAND ${run} RESULT_VARIABLE rc)
  file(SHA256 ${WORK}/def4.txt now)
  if(NOT rc EQUAL 0 OR NOT now STREQUAL saved)
    message(FATAL_ERROR "build ${build} replaced the saved def4.txt")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
