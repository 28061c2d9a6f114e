harvel_module(evaluation DEPENDS core chart SOURCES
  evaluation/fit.cpp
  evaluation/thresholds.cpp
  evaluation/evaluation.cpp
  evaluation/pointer.cpp
  evaluation/commonscale.cpp
  evaluation/probe.cpp
  evaluation/zones.cpp
  evaluation/comparison.cpp
)
