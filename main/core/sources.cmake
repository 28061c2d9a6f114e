harvel_module(core SOURCES
  core/numbers.cpp
  core/disciplines.cpp
  core/settings.cpp
  core/bitmap.cpp
  core/readablefile.cpp
  core/replacefile.cpp
)
