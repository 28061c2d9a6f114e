# The program update: the update check, the transfer window, the check of
# the downloaded file, and the rename program that puts it in place.
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)

# The public key updates must be signed with: 64 hexadecimal digits (the
# 32 bytes of an Ed25519 public key). Empty: this build refuses every update.
set(HARVEL_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (hex) that signs Harvel updates")
if(NOT HARVEL_UPDATE_PUBLIC_KEY STREQUAL "" AND NOT HARVEL_UPDATE_PUBLIC_KEY MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "HARVEL_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
string(LENGTH "${HARVEL_UPDATE_PUBLIC_KEY}" harvel_update_key_length)
if(NOT harvel_update_key_length EQUAL 0 AND NOT harvel_update_key_length EQUAL 64)
  message(FATAL_ERROR "HARVEL_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/update/buildkey.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/update/buildkey.cpp @ONLY)

# What needs neither Qt nor libcurl: the state lines, the FTP reply lines,
# the key and the verdicts, the FTP address and the download's thread.
harvel_module(update_rules FOLDER update DEPENDS core SOURCES
  update/statelines.cpp
  update/ftpreplies.cpp
  update/signature.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/update/buildkey.cpp
  update/ftpdownload.cpp
)
# The transfers and the signature check: libcurl and libsodium.
harvel_module(update_net FOLDER update DEPENDS update_rules LIBS CURL::libcurl PkgConfig::SODIUM SOURCES
  update/curlglobal.cpp
  update/marker.cpp
  update/ftptransfer.cpp
  update/signaturecheck.cpp
)
# Both also go into the transfer library, a shared object.
set_target_properties(harvel_update_rules harvel_update_net PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The transfer library libharvel_transfer.so in the program folder, which
# the update loads when it first runs (transferlibrary.h). Its own copies of
# the static libraries' symbols stay inside it.
add_library(harvel_transfer MODULE update/transfermodule.cpp)
target_link_libraries(harvel_transfer PRIVATE harvel_update_net)
target_link_options(harvel_transfer PRIVATE -Wl,--exclude-libs,ALL -Wl,-z,defs)
set_target_properties(harvel_transfer PROPERTIES AUTOMOC OFF PREFIX "lib" OUTPUT_NAME harvel_transfer
  LIBRARY_OUTPUT_DIRECTORY ${HARVEL_PROGRAM_FOLDER})
install(TARGETS harvel_transfer LIBRARY DESTINATION ${HARVEL_INSTALL_FOLDER})

# The update check, the transfer window and the update command: Qt, and the
# transfer library through its loader.
harvel_module(update QT DEPENDS core update_rules SOURCES
  update/transferlibrary.cpp
  update/updatesettings.cpp
  update/transferwindow.cpp
  update/updatecommand.cpp
)
add_dependencies(harvel_update harvel_transfer)

# A rename program that trusts the key `key` (hex; empty: none). It checks
# the signature itself, with the same code as Harvel, and links neither Qt
# nor libcurl. With CLOCK_FILE its waits run on the time a test writes into
# the file "clock" beside it.
function(harvel_rename_program target key)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "CLOCK_FILE" "" "")
  set(HARVEL_UPDATE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/main/update)
  set(HARVEL_UPDATE_PUBLIC_KEY "${key}")
  set(key_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_buildkey.cpp)
  configure_file(${HARVEL_UPDATE_SOURCE_DIR}/buildkey.cpp.in ${key_source} @ONLY)
  add_executable(${target} ${HARVEL_UPDATE_SOURCE_DIR}/rename/rename.cpp ${HARVEL_UPDATE_SOURCE_DIR}/signature.cpp
    ${HARVEL_UPDATE_SOURCE_DIR}/signaturecheck.cpp ${key_source})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/modules/harvel/update)
  target_link_libraries(${target} PRIVATE PkgConfig::SODIUM)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  if(ARG_CLOCK_FILE)
    target_compile_definitions(${target} PRIVATE RENAME_CLOCK_FILE)
  endif()
endfunction()

# The rename program lives in the program folder beside Harvel.
harvel_rename_program(rename "${HARVEL_UPDATE_PUBLIC_KEY}")
install(TARGETS rename RUNTIME DESTINATION ${HARVEL_INSTALL_FOLDER})
