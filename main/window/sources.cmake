target_sources(harvel_ui PRIVATE
  window/controls.cpp
  window/dialogs.cpp
  window/layout.cpp
  window/mainwindow.cpp
  window/style.cpp
  window/background.cpp
  window/probe.cpp
)
