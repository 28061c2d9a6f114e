# ui: the viewer's windows (the main window with its toolbar, the user
# windows, the search, print and splash windows), its browser and the pages'
# scripting object.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Pdf WebEngineCore WebEngineWidgets)

harvel_module(ui QT PROGRAM tutorel DEPENDS protocol config
  LIBS common_dialogs common_print_dialog Qt6::PrintSupport Qt6::Pdf Qt6::WebEngineWidgets SOURCES
  ui/applicationtitle.cpp
  ui/hostbrowser.cpp
  ui/hostexternal.cpp
  ui/externalscript.cpp
  ui/userforms.cpp
  ui/userformwindow.cpp
  ui/mainwindow.cpp
  ui/viewertoolbar.cpp
  ui/searchwindow.cpp
  ui/printwindow.cpp
  ui/splashwindow.cpp
)
