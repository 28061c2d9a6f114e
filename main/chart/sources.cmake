target_sources(harvel_logic PRIVATE
  chart/surface.cpp
  chart/recording.cpp
  chart/axes.cpp
  chart/style.cpp
)
target_sources(harvel_ui PRIVATE
  chart/screen.cpp
  chart/chartbox.h
  chart/chartbox.cpp
)
target_sources(harvel_ui PRIVATE
  chart/painting.cpp
  chart/paper.cpp
)
