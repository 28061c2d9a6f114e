harvel_module(core LIBS ${CMAKE_DL_LIBS} SOURCES
  core/numbers.cpp
  core/disciplines.cpp
  core/settings.cpp
  core/bitmap.cpp
  core/readablefile.cpp
  core/replacefile.cpp
  core/filelocations.cpp
  core/filecalls.cpp
  core/programlibrary.cpp
)
# The update's transfer library (a shared object) links it too.
set_target_properties(harvel_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
