harvel_module(window QT DEPENDS core chart_qt evaluation records report_library update hrinput_qt
  LIBS common_dialogs SOURCES
  window/controls.cpp
  window/programstyle.cpp
  window/dialogs.cpp
  window/layout.cpp
  window/stepgrid.cpp
  window/identity.cpp
  window/probepanel.cpp
  window/history.cpp
  window/testlist.cpp
  window/search.cpp
  window/chartpanel.cpp
  window/filelist.cpp
  window/createpanel.cpp
  window/linkpanel.cpp
  window/stylepanels.cpp
  window/testsheet.cpp
  window/thresholdprobe.cpp
  window/recordscontroller.cpp
  window/reportcontroller.cpp
  window/heartrateinput.cpp
  window/mainwindow.cpp
)
