# Writes one lesson's manual page in one language from the page po4a
# translated (IN, with the @NAME@ placeholders of desktop/lesson.1.in): the
# lesson's number, summary and sister lessons put in, and each text line
# kept within 80 columns, without trailing blanks, as mandoc -Tlint asks.
#   cmake -DIN=file -DOUT=file -DNUMBER=9 -DSUMMARY=... -DSUMMARY_LOWER=...
#         -DSIBLINGS=... -DSEE_ALSO=... -DDATE=... -DVERSION=... -P man_page.cmake
file(READ "${IN}" text)
foreach(pair "LESSON_NUMBER;NUMBER" "LESSON_SUMMARY_LOWER;SUMMARY_LOWER" "LESSON_SUMMARY;SUMMARY"
             "LESSON_SIBLINGS;SIBLINGS" "LESSON_SEE_ALSO;SEE_ALSO" "LESSONS_RELEASE_DATE;DATE"
             "PROJECT_VERSION;VERSION")
  list(GET pair 0 name)
  list(GET pair 1 value)
  string(REPLACE "@${name}@" "${${value}}" text "${text}")
endforeach()
# Line by line: a request or comment (".") as it is; a text line broken at
# its plain spaces (not an escaped "\ ") into lines of at most 80 bytes.
set(out "")
while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(line "${text}")
    set(text "")
  else()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${text}" ${end} -1 text)
  endif()
  string(REGEX REPLACE "[ 	]+$" "" line "${line}")
  if(line MATCHES "^[.']")
    string(APPEND out "${line}\n")
    continue()
  endif()
  # Its words (an escaped character, "\ " too, belongs to its word), set
  # again onto lines whose width as mandoc counts it stays within 80: it
  # counts a letter beyond ASCII as its escape, \[u00E9], 8 bytes, which
  # four per byte of its UTF-8 bound from above.
  string(REPLACE ";" "@SEMICOLON@" line "${line}")
  string(REGEX MATCHALL "([^ \\\\]|\\\\.)+" words "${line}")
  set(current "")
  set(width 0)
  foreach(word IN LISTS words)
    string(REPLACE "@SEMICOLON@" ";" word "${word}")
    string(LENGTH "${word}" bytes)
    string(REGEX REPLACE "[ -~]" "" beyond "${word}")
    string(LENGTH "${beyond}" extra)
    math(EXPR w "${bytes} + 3 * ${extra}")
    math(EXPR longer "${width} + 1 + ${w}")
    if(current STREQUAL "")
      set(current "${word}")
      set(width ${w})
    elseif(longer GREATER 80)
      string(APPEND out "${current}\n")
      set(current "${word}")
      set(width ${w})
    else()
      string(APPEND current " ${word}")
      set(width ${longer})
    endif()
  endforeach()
  set(line "${current}")
  string(APPEND out "${line}\n")
endwhile()
string(REGEX REPLACE "\n+$" "\n" out "${out}")
file(WRITE "${OUT}" "${out}")
