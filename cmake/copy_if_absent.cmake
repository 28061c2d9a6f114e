# cmake -DSOURCE=<file> -DFOLDER=<folder> -P copy_if_absent.cmake
# Copies SOURCE into FOLDER unless a file of that name is there already.
if(NOT SOURCE OR NOT FOLDER)
  message(FATAL_ERROR "copy_if_absent: SOURCE and FOLDER are required")
endif()
get_filename_component(name ${SOURCE} NAME)
if(NOT EXISTS ${FOLDER}/${name})
  file(MAKE_DIRECTORY ${FOLDER})
  file(COPY_FILE ${SOURCE} ${FOLDER}/${name})
  message(STATUS "${FOLDER}/${name}: shipped defaults")
endif()
