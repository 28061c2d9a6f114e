target_sources(harvel_logic PRIVATE
  window/numbers.cpp
)
