# Runs po4a-translate on the manual page: MASTER translated with the
# catalogue PO into OUT, every message kept whatever is translated. Its
# standard output, which only says that po4a-translate is an old name of
# po4a's, is left out; its errors and failure are as they are.
#   cmake -DPO4A=po4a-translate -DMASTER=lesson.1.in -DPO=fr.po -DOUT=file -P po4a_translate.cmake
execute_process(
  COMMAND ${PO4A} -f man -m ${MASTER} -p ${PO} -l ${OUT} -k 0 -M UTF-8 -L UTF-8
  OUTPUT_QUIET
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "po4a-translate failed (${result}) on ${PO}")
endif()
