target_sources(harvel_logic PRIVATE
  core/numbers.cpp
  core/disciplines.cpp
  core/settings.cpp
)
