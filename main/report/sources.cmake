harvel_module(report DEPENDS core chart evaluation SOURCES
  report/page.cpp
)
harvel_module(report_qt QT FOLDER report DEPENDS report chart_qt LIBS Qt6::PrintSupport SOURCES
  report/print.cpp
)
