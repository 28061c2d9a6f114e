target_sources(harvel_logic PRIVATE
  report/page.cpp
)
target_sources(harvel_ui PRIVATE
  report/print.cpp
  report/report_window.h
  report/report_window.cpp
)
