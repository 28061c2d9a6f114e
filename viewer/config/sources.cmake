# config: the viewer's configuration readers (the XML dialect, the page
# sequence, the settings and the variables), the toolbar file, the book
# search and the printable sections. Qt Core only.
harvel_module(config PROGRAM tutorel DEPENDS storage LIBS Qt6::Core SOURCES
  config/errors.cpp
  config/tokenizer.cpp
  config/variant.cpp
  config/xmldialect.cpp
  config/imagefiles.cpp
  config/story.cpp
  config/settings.cpp
  config/variables.cpp
  config/toolbuttons.cpp
  config/booksearch.cpp
  config/printsection.cpp
)
