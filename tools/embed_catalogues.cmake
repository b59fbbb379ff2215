# Writes a C++ source that holds the compiled message catalogues (.mo) each
# lesson program carries, so that no catalogue is read from disk at run time.
#   cmake -DOUT=file.cpp -DMO_DIR=dir -DLANGUAGES=es,fr,de -P embed_catalogues.cmake
string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")
file(WRITE "${OUT}" "// Generated at build time by tools/embed_catalogues.cmake; do not edit.\n#include \"runtime/language.h\"\n\n")
set(table "")
foreach(lang IN LISTS LANGUAGES)
  file(READ "${MO_DIR}/${lang}.mo" hex HEX)
  string(LENGTH "${hex}" n)
  math(EXPR bytes "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n  " body "${body}")
  file(APPEND "${OUT}" "static const unsigned char kCatalogue_${lang}[${bytes}] = {\n  ${body}\n};\n\n")
  string(APPEND table "    {\"${lang}\", kCatalogue_${lang}, sizeof kCatalogue_${lang}},\n")
endforeach()
list(LENGTH LANGUAGES count)
file(APPEND "${OUT}" "const EmbeddedCatalogue Catalogues[] = {\n${table}};\nconst int CatalogueCount = ${count};\n")
