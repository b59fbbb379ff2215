# c_bytes(HEX BODY_VAR COUNT_VAR): the bytes that HEX spells (two hex digits
# a byte, as file(READ ... HEX) gives them) as the body of a C array
# initialiser, 24 a line, and how many they are. Included by the scripts
# that carry files in the programs (embed_items.cmake, embed_catalogues.cmake).
function(c_bytes hex body_var count_var)
  string(LENGTH "${hex}" n)
  math(EXPR bytes "${n} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n  " body "${body}")
  set(${body_var} "${body}" PARENT_SCOPE)
  set(${count_var} ${bytes} PARENT_SCOPE)
endfunction()
