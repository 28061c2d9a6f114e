# The window's controllers reach the window only through their host
# interfaces: none of their files includes the window's header, and no
# header of theirs names the window's tick timer (the host pauses and
# resumes the tick).
#   cmake -DWINDOW_DIR=<main/window> -P controller_includes_test.cmake
foreach(controller recordscontroller reportcontroller thresholdprobe heartrateinput)
  foreach(ext h cpp)
    set(file "${WINDOW_DIR}/${controller}.${ext}")
    file(STRINGS "${file}" includes REGEX "^#include \"window/mainwindow.h\"")
    if(includes)
      message(FATAL_ERROR "${controller}.${ext} includes window/mainwindow.h")
    endif()
    if(ext STREQUAL "h")
      file(STRINGS "${file}" timers REGEX "QTimer")
      if(timers)
        message(FATAL_ERROR "${controller}.h names QTimer")
      endif()
    endif()
  endforeach()
endforeach()
