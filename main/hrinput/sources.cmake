# The heart-rate input: the .hrm reader, the cut into steps and the live
# link's rules (pure, in harvel_hrinput), and the import window and the live
# link's panel (in harvel_ui).
add_library(harvel_hrinput STATIC
  hrinput/hrm.cpp
  hrinput/steps.cpp
  hrinput/live.cpp
)
target_include_directories(harvel_hrinput PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(harvel_hrinput PUBLIC harvel_logic)
target_sources(harvel_ui PRIVATE
  hrinput/samplelist.h
  hrinput/samplelist.cpp
  hrinput/polarwindow.h
  hrinput/polarwindow.cpp
  hrinput/livelink.h
  hrinput/livelink.cpp
)
target_link_libraries(harvel_ui PUBLIC harvel_hrinput)
