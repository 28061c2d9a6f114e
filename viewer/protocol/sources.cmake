# protocol: the viewer's addresses, the serving of image files under its
# schemes, and the schemes inside the browser engine.
find_package(Qt6 REQUIRED COMPONENTS Core WebEngineCore)

harvel_module(protocol MOC PROGRAM tutorel DEPENDS storage LIBS Qt6::Core Qt6::WebEngineCore SOURCES
  protocol/addresses.cpp
  protocol/engineswitches.cpp
  protocol/imagescheme.cpp
  protocol/schemehandler.cpp
)
