# Writes a C++ source that holds the compiled message catalogues (.mo) each
# lesson program carries, so that no catalogue is read from disk at run time,
# with each one's plural rule: the expression of its Plural-Forms header,
# which is C, compiled as the body of a function of the count n.
#   cmake -DOUT=file.cpp -DMO_DIR=dir -DPO_DIR=dir -DLANGUAGES=es,fr,de -P embed_catalogues.cmake
include(${CMAKE_CURRENT_LIST_DIR}/c_bytes.cmake)

string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")
file(WRITE "${OUT}" "// Generated at build time by tools/embed_catalogues.cmake; do not edit.\n#include \"runtime/language.h\"\n\n")
set(table "")
foreach(lang IN LISTS LANGUAGES)
  file(STRINGS "${PO_DIR}/${lang}.po" header REGEX "^\"Plural-Forms:")
  string(REPLACE "\\;" ";" header "${header}")  # file(STRINGS) escapes a list's separator
  if(NOT header MATCHES " plural=([^;]+);")
    message(FATAL_ERROR "po/${lang}.po: no Plural-Forms header with a plural= expression")
  endif()
  set(rule "${CMAKE_MATCH_1}")
  # Only what a plural expression is made of: n, numbers and C's operators.
  if(NOT rule MATCHES "^[n0-9 ()?:<>=!&|%+*/-]+$")
    message(FATAL_ERROR "po/${lang}.po: the plural expression \"${rule}\" is not one of n and numbers")
  endif()
  file(READ "${MO_DIR}/${lang}.mo" hex HEX)
  c_bytes("${hex}" body bytes)
  file(APPEND "${OUT}" "static const unsigned char kCatalogue_${lang}[${bytes}] = {\n  ${body}\n};\n\n")
  file(APPEND "${OUT}" "static unsigned long Plural_${lang}(unsigned long n) { return static_cast<unsigned long>(${rule}); }\n\n")
  string(APPEND table "    {\"${lang}\", kCatalogue_${lang}, sizeof kCatalogue_${lang}, Plural_${lang}},\n")
endforeach()
list(LENGTH LANGUAGES count)
file(APPEND "${OUT}" "const EmbeddedCatalogue Catalogues[] = {\n${table}};\nconst int CatalogueCount = ${count};\n")
