harvel_module(window QT DEPENDS core chart_qt evaluation records
  LIBS Qt6::PrintSupport Qt6::Network SOURCES
  window/controls.cpp
  window/dialogs.cpp
  window/layout.cpp
  window/mainwindow.cpp
  window/style.cpp
  window/background.cpp
  window/probe.cpp
  window/records.cpp
)
