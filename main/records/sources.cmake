find_package(SQLite3 REQUIRED)
target_sources(harvel_logic PRIVATE
  records/record.cpp
  records/database.cpp
)
target_link_libraries(harvel_logic PRIVATE SQLite::SQLite3)
target_sources(harvel_ui PRIVATE
  records/records_window.cpp
)
