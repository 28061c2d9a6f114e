harvel_module(chart DEPENDS core SOURCES
  chart/surface.cpp
  chart/recording.cpp
  chart/axes.cpp
  chart/style.cpp
)
harvel_module(chart_qt QT FOLDER chart DEPENDS chart SOURCES
  chart/screen.cpp
  chart/chartbox.h
  chart/chartbox.cpp
  chart/painting.cpp
  chart/paper.cpp
)
