find_package(SQLite3 REQUIRED)
harvel_module(records DEPENDS core LIBS SQLite::SQLite3 SOURCES
  records/record.cpp
  records/database.cpp
)
