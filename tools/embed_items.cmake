# Writes a C++ source that holds the display drivers and stroked fonts each
# lesson program carries, so that nothing is read from disk at run time.
#   cmake -DOUT=file.cpp -DDRIVER_DIR=dir -DHERSHEY_DIR=dir -P embed_items.cmake
# A font image is a header line naming the font, then the Hershey glyph text
# (for Triplex followed by a line and the glyphs of its single-stroke form).

include(${CMAKE_CURRENT_LIST_DIR}/c_bytes.cmake)

# Extra arguments: a line and a second file that follow the first.
function(append_item symbol header file)
  file(READ "${file}" hex HEX)
  if(ARGC GREATER 4)
    file(READ "${ARGV4}" more HEX)
    string(HEX "${ARGV3}" line_hex)
    set(hex "${hex}${line_hex}${more}")
  endif()
  string(HEX "${header}" header_hex)
  set(hex "${header_hex}${hex}")
  c_bytes("${hex}" body bytes)
  file(APPEND "${OUT}" "extern const unsigned char k${symbol}Image[${bytes}];\n")
  file(APPEND "${OUT}" "const unsigned char k${symbol}Image[${bytes}] = {\n  ${body}\n};\n")
  file(APPEND "${OUT}" "EmbeddedItem ${symbol} = {k${symbol}Image, sizeof k${symbol}Image};\n\n")
endfunction()

file(WRITE "${OUT}" "// Generated at build time by tools/embed_items.cmake; do not edit.\n#include \"graph/graph.h\"\n\n")
append_item(CgaDriver "" "${DRIVER_DIR}/cga.drv")
append_item(EgaVgaDriver "" "${DRIVER_DIR}/egavga.drv")
append_item(HercDriver "" "${DRIVER_DIR}/herc.drv")
append_item(AttDriver "" "${DRIVER_DIR}/att.drv")
append_item(Pc3270Driver "" "${DRIVER_DIR}/pc3270.drv")
# Triplex carries the simplex of the same design as its single-stroke form.
append_item(TriplexFontData "lessonkit-font TRIP\n" "${HERSHEY_DIR}/rowmant.jhf"
            "single-stroke form\n" "${HERSHEY_DIR}/rowmans.jhf")
append_item(SmallFontData "lessonkit-font LITT\n" "${HERSHEY_DIR}/futural.jhf")
append_item(SansSerifFontData "lessonkit-font SANS\n" "${HERSHEY_DIR}/rowmans.jhf")
append_item(GothicFontData "lessonkit-font GOTH\n" "${HERSHEY_DIR}/gothiceng.jhf")
