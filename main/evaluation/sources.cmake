target_sources(harvel_logic PRIVATE
  evaluation/fit.cpp
  evaluation/thresholds.cpp
  evaluation/evaluation.cpp
  evaluation/pointer.cpp
  evaluation/commonscale.cpp
  evaluation/probe.cpp
  evaluation/zones.cpp
  evaluation/comparison.cpp
)
