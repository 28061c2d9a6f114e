# What scripts/run.sh builds makes every file of the program folder and every
# file that `cmake --install` takes from the build, so an install after run.sh
# finds them all. The build's own commands tell: ninja lists every command its
# targets need, built or not.
#   cmake -DSOURCE_DIR=<repository> -DBUILD_DIR=<build> -DPROGRAM_FOLDER=<build/bin>
#         -DNINJA=<ninja> -P program_install_test.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCE_DIR}/scripts/run.sh build_lines REGEX "^bash scripts/build.sh")
list(LENGTH build_lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "run.sh should build once with scripts/build.sh: ${build_lines}")
endif()
string(REGEX REPLACE "^bash scripts/build.sh *" "" targets "${build_lines}")
separate_arguments(targets UNIX_COMMAND "${targets}")
if(NOT targets)
  set(targets all)
endif()
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands ${targets}
  OUTPUT_VARIABLE commands ERROR_VARIABLE error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja cannot list the commands of ${targets}: ${error}")
endif()
string(REPLACE "\n" " " commands " ${commands} ")

# True when one of the commands names `file` (absolute, or relative to the
# build) as a word of its own.
function(written file result)
  file(RELATIVE_PATH relative ${BUILD_DIR} ${file})
  string(FIND "${commands}" " ${file} " absolute_at)
  string(FIND "${commands}" " ${relative} " relative_at)
  if(absolute_at GREATER -1 OR relative_at GREATER -1)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(missing "")
# The program folder as the README lists it. def4.txt is copied only when
# none is there: its command names the folder and the shipped file.
foreach(name Harvel Tutorel rename libharvel_transfer.so libharvel_print.so Harvel_Logo.bmp)
  written(${PROGRAM_FOLDER}/${name} made)
  if(NOT made)
    list(APPEND missing ${name})
  endif()
endforeach()
string(FIND "${commands}" "-DSOURCE=${SOURCE_DIR}/assets/def4.txt -DFOLDER=${PROGRAM_FOLDER} " def4_at)
if(def4_at EQUAL -1)
  list(APPEND missing def4.txt)
endif()

# Every file an install rule takes from the build tree.
file(GLOB_RECURSE install_scripts ${BUILD_DIR}/cmake_install.cmake)
set(installed "")
foreach(script ${install_scripts})
  file(STRINGS ${script} rules REGEX "file\\(INSTALL .* FILES ")
  foreach(rule ${rules})
    string(REGEX MATCHALL "\"${BUILD_DIR}/[^\"]+\"" files "${rule}")
    foreach(file ${files})
      string(REPLACE "\"" "" file ${file})
      list(APPEND installed ${file})
      written(${file} made)
      if(NOT made)
        list(APPEND missing ${file})
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT installed)
  message(FATAL_ERROR "no install rule takes a file from ${BUILD_DIR}")
endif()

if(missing)
  list(JOIN targets " " targets)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "scripts/run.sh builds ${targets}, which do not make: ${missing}")
endif()
