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

harvel_module(update QT LIBS CURL::libcurl PkgConfig::SODIUM SOURCES
  update/curlglobal.cpp
  update/statelines.cpp
  update/ftpreplies.cpp
  update/marker.cpp
  update/signature.cpp
  ${CMAKE_CURRENT_BINARY_DIR}/update/buildkey.cpp
  update/ftpdownload.cpp
  update/updatesettings.cpp
  update/transferwindow.cpp
  update/updatecommand.cpp
)

# A rename program that trusts the key `key` (hex; empty: none). It checks
# the signature itself, with the same code as Harvel, and links neither Qt
# nor libcurl.
function(harvel_rename_program target key)
  set(HARVEL_UPDATE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/main/update)
  set(HARVEL_UPDATE_PUBLIC_KEY "${key}")
  set(key_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_buildkey.cpp)
  configure_file(${HARVEL_UPDATE_SOURCE_DIR}/buildkey.cpp.in ${key_source} @ONLY)
  add_executable(${target} ${HARVEL_UPDATE_SOURCE_DIR}/rename/rename.cpp ${HARVEL_UPDATE_SOURCE_DIR}/signature.cpp
    ${key_source})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/modules/update)
  target_link_libraries(${target} PRIVATE PkgConfig::SODIUM)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The rename program lives in the program folder beside Harvel.
harvel_rename_program(rename "${HARVEL_UPDATE_PUBLIC_KEY}")
install(TARGETS rename RUNTIME DESTINATION ${HARVEL_INSTALL_FOLDER})
