# The heart-rate input: the .hrm reader, the cut into steps and the live
# link's rules (pure), and the import window and the live link's panel.
harvel_module(hrinput DEPENDS core SOURCES
  hrinput/hrm.cpp
  hrinput/steps.cpp
  hrinput/live.cpp
)
harvel_module(hrinput_qt QT FOLDER hrinput DEPENDS hrinput SOURCES
  hrinput/folderlist.h
  hrinput/folderlist.cpp
  hrinput/samplelist.h
  hrinput/samplelist.cpp
  hrinput/polarwindow.h
  hrinput/polarwindow.cpp
  hrinput/livelink.h
  hrinput/livelink.cpp
)
