target_sources(harvel_logic PRIVATE
  window/numbers.cpp
  window/disciplines.cpp
  window/settings.cpp
)
