# storage: the shared text pieces, the keyed containers, the MFS image, the
# cabinet reader and the embedded cabinets. Qt Core and libmspack only.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MSPACK REQUIRED IMPORTED_TARGET libmspack)

harvel_module(storage PROGRAM tutorel LIBS Qt6::Core PkgConfig::MSPACK SOURCES
  storage/text.cpp
  storage/errors.cpp
  storage/containers.cpp
  storage/mfs.cpp
  storage/cabinet.cpp
  storage/resources.cpp
  storage/folderimage.cpp
)
