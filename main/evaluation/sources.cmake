target_sources(harvel_logic PRIVATE
  evaluation/fit.cpp
  evaluation/thresholds.cpp
  evaluation/evaluation.cpp
)
