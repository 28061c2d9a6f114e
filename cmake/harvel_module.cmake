# One library per module, in both programs. A module's headers are reachable
# only through its own include root (build/modules/<program>/<folder>/<folder>
# links to the module's folder), and a library sees the roots of the modules
# it links and nothing else: an include against the layering fails the build.
# An include that climbs out of the module's folder with ".." fails it too
# (check_includes.cmake, run over the folder's files whenever one changes).
#
#   harvel_module(<name> [QT] [MOC] [PROGRAM <program>] [FOLDER <folder>]
#                 SOURCES ... [DEPENDS <module> ...] [LIBS ...])
#
# makes the library <program>_<name> (program: harvel unless given) from the
# sources, listed relative to the folder that holds the module folders.
# DEPENDS names modules of the same program. QT marks a module that uses Qt
# Widgets; MOC one that has Qt objects without Widgets (its LIBS name the Qt
# parts it uses). A module that is neither runs no moc. A module with both
# kinds of source declares the Qt part as a module "<name>_qt" with the same
# folder.
set(HARVEL_MODULE_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

function(harvel_module name)
  cmake_parse_arguments(M "QT;MOC" "FOLDER;PROGRAM" "SOURCES;DEPENDS;LIBS" ${ARGN})
  if(NOT M_FOLDER)
    set(M_FOLDER ${name})
  endif()
  if(NOT M_PROGRAM)
    set(M_PROGRAM harvel)
  endif()
  set(root ${CMAKE_BINARY_DIR}/modules/${M_PROGRAM}/${M_FOLDER})
  if(NOT EXISTS ${root}/${M_FOLDER})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${M_FOLDER} ${root}/${M_FOLDER} SYMBOLIC)
  endif()
  set(target ${M_PROGRAM}_${name})
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  foreach(dep ${M_DEPENDS})
    target_link_libraries(${target} PUBLIC ${M_PROGRAM}_${dep})
  endforeach()
  if(M_LIBS)
    target_link_libraries(${target} PUBLIC ${M_LIBS})
  endif()
  harvel_folder_include_check(${M_PROGRAM} ${M_FOLDER})
  add_dependencies(${target} ${M_PROGRAM}_${M_FOLDER}_includes)
  if(M_QT)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
  elseif(NOT M_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  endif()
endfunction()

# The target <program>_<folder>_includes: checks the includes of every source
# and header in the folder (check_includes.cmake), again whenever one of them
# changes; each module of the folder builds only after it passed.
function(harvel_folder_include_check program folder)
  set(check ${program}_${folder}_includes)
  if(TARGET ${check})
    return()
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp)
  list(JOIN files "|" file_list)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${check}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${dir} "-DFILES=${file_list}" -DSTAMP=${stamp}
            -P ${HARVEL_MODULE_SCRIPTS}/check_includes.cmake
    DEPENDS ${files} ${HARVEL_MODULE_SCRIPTS}/check_includes.cmake
    COMMENT "Checking the includes of ${folder}"
    VERBATIM)
  add_custom_target(${check} DEPENDS ${stamp})
endfunction()
