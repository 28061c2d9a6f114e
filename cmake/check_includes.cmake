# cmake -DFOLDER=<module folder> -DFILES=<file>|<file>|... -DSTAMP=<file> -P check_includes.cmake
# A module reaches other modules only through the include roots of the
# modules it links. An include that climbs with ".." gets past that rule (the
# compiler looks beside the including file first, and an include root's link
# leads back into the source tree), so a climb may only name a file of the
# module's own folder, quoted and found beside the including file. Touches
# STAMP when every file keeps to this.
if(NOT FOLDER OR NOT STAMP)
  message(FATAL_ERROR "check_includes: FOLDER and STAMP are required")
endif()
string(REPLACE "|" ";" files "${FILES}")
cmake_path(NORMAL_PATH FOLDER)
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" climbs REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  get_filename_component(dir "${file}" DIRECTORY)
  foreach(line IN LISTS climbs)
    if(NOT line MATCHES "include[ \t]*([\"<])([^\">]*)[\">]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(NOT path MATCHES "(^|/)\\.\\.(/|$)")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE target)
    cmake_path(IS_PREFIX FOLDER "${target}" NORMALIZE inside)
    if(NOT quote STREQUAL "\"" OR NOT inside OR NOT EXISTS "${target}")
      string(STRIP "${line}" line)
      string(APPEND refused "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "An include climbs out of the module folder ${FOLDER}:${refused}")
endif()
file(TOUCH "${STAMP}")
