# The module rule on a small project of two modules: evaluation links core,
# records links nothing. Each case writes evaluation's files and builds again
# in the same tree; an include that reaches records from evaluation fails the
# build, whether by its include root or by climbing with "..", and going back
# to a sound include builds again.
#   cmake -DMODULE_CMAKE=<cmake/harvel_module.cmake> -DWORK=<folder> -DNINJA=<ninja>
#         -DCXX=<compiler> -P module_includes_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(src ${WORK}/src)
set(build ${WORK}/build)
file(WRITE ${src}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(layering LANGUAGES CXX)
include(${MODULE_CMAKE})
harvel_module(core SOURCES core/numbers.cpp)
harvel_module(records SOURCES records/record.cpp)
harvel_module(evaluation DEPENDS core SOURCES evaluation/fit.cpp)
")
file(WRITE ${src}/core/numbers.h "#pragma once\ninline int coreValue() { return 1; }\n")
file(WRITE ${src}/core/numbers.cpp "#include \"core/numbers.h\"\nint coreNumber() { return coreValue(); }\n")
file(WRITE ${src}/records/record.h "#pragma once\ninline int recordValue() { return 2; }\n")
file(WRITE ${src}/records/record.cpp "#include \"records/record.h\"\nint recordNumber() { return recordValue(); }\n")
file(WRITE ${src}/evaluation/detail/steps.h "#pragma once\n#include \"../fit.h\"\n")

# Writes evaluation/fit.h and evaluation/fit.cpp and builds: the build
# passes when `refusal` is empty, else it fails with that text in its output.
function(build_case name header source refusal)
  file(WRITE ${src}/evaluation/fit.h "${header}")
  file(WRITE ${src}/evaluation/fit.cpp "${source}")
  execute_process(COMMAND ${NINJA} -C ${build} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(refusal STREQUAL "" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the build failed\n${out}")
  elseif(NOT refusal STREQUAL "")
    string(FIND "${out}" "${refusal}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${name}: the build did not fail with \"${refusal}\"\n${out}")
    endif()
  endif()
endfunction()

set(header "#pragma once\n#include \"core/numbers.h\"\n")
set(source "#include \"evaluation/fit.h\"\n#include \"detail/steps.h\"\nint fit() { return coreValue(); }\n")
set(uses "\nint fit() { return recordValue(); }\n")
set(climb "climbs out of the module folder")
file(WRITE ${src}/evaluation/fit.h "${header}")
file(WRITE ${src}/evaluation/fit.cpp "${source}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${build} -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA}
                        -DCMAKE_CXX_COMPILER=${CXX}
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fixture does not configure:\n${out}")
endif()

build_case("linked roots and a climb inside the folder" "${header}" "${source}" "")
build_case("another module's root" "${header}" "#include \"records/record.h\"${uses}" "records/record.h: No such file")
build_case("sound once more" "${header}" "${source}" "")
build_case("a climb beside the source" "${header}" "#include \"../records/record.h\"${uses}" "${climb}")
build_case("a climb in the header" "${header}#include \"../records/record.h\"\n" "${source}" "${climb}")
build_case("a climb through the root's link" "${header}" "#include \"evaluation/../records/record.h\"${uses}" "${climb}")
build_case("a climb from an include root" "${header}" "#include <../records/records/record.h>${uses}" "${climb}")
build_case("sound again" "${header}" "${source}" "")
file(REMOVE_RECURSE ${WORK})
