harvel_module(report DEPENDS core chart evaluation SOURCES
  report/page.cpp
)
harvel_module(report_qt QT FOLDER report DEPENDS report chart_qt LIBS Qt6::PrintSupport SOURCES
  report/print.cpp
)

# The print library libharvel_print.so in the program folder, which the
# window loads when it first prints (printlibrary.h): the report on paper,
# the printer and Qt's printer dialog. Its own copies of the static
# libraries' symbols stay inside it.
set_target_properties(harvel_chart harvel_chart_qt harvel_evaluation harvel_report harvel_report_qt
  PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(harvel_print MODULE report/printmodule.cpp)
target_link_libraries(harvel_print PRIVATE harvel_report_qt common_print_dialog)
target_link_options(harvel_print PRIVATE -Wl,--exclude-libs,ALL -Wl,-z,defs)
set_target_properties(harvel_print PROPERTIES AUTOMOC OFF PREFIX "lib" OUTPUT_NAME harvel_print
  LIBRARY_OUTPUT_DIRECTORY ${HARVEL_PROGRAM_FOLDER})
install(TARGETS harvel_print LIBRARY DESTINATION ${HARVEL_INSTALL_FOLDER})

# The window's side: the print library through its loader.
harvel_module(report_library FOLDER report DEPENDS core report LIBS common_dialogs Qt6::Core SOURCES
  report/printlibrary.cpp
)
add_dependencies(harvel_report_library harvel_print)
