# Builds tests/layers twice in BINARY: as the graphics library is (which must
# link), then with its planted call up into the runtime (which must fail to
# link, on that call's symbol). INIT holds the main build's compiler and
# options.
#   cmake -DSOURCE=... -DBINARY=... -DINIT=... -P expect_upward_call_refused.cmake
function(build plant result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -C ${INIT} -DPLANT=${plant} -S ${SOURCE} -B ${BINARY}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the test project does not configure:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j2
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

build(OFF rc out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the graphics library alone does not pass its link check:\n${out}")
endif()
build(ON rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "a call from the graphics library into the runtime linked")
endif()
if(NOT out MATCHES "undefined (reference to|symbol:) `?TitleScreen")
  message(FATAL_ERROR "the planted call failed to build, but not for its missing symbol:\n${out}")
endif()
message(STATUS "refused: the graphics library's call into the runtime does not link")
