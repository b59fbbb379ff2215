# The floors of lessonkit, each a static library that links only the floors
# below it:
#   lessonkit_device_shared + a backend   the machine (device/)
#   lessonkit_graph                       the graphics library (graph/)
#   lessonkit_console                     the console services (console/)
#   lessonkit_runtime                     the lesson runtime (runtime/)
# A static library may hold a call to a function of a floor above it as long
# as no program pulls in that object, so each floor is also linked whole, with
# only what is below it, into a program of its own that the build makes: a
# call upwards leaves a symbol no library below defines, and that program,
# and with it the build, fails to link.
#
# lessonkit_layer_check(LIBRARY BELOW LIBRARIES... [SOURCES FILES...])
#   builds LIBRARY_layer_check from every object of LIBRARY, the LIBRARIES
#   below it (with a device backend, which the device contract needs) and
#   FILES (what a program gives the floor, such as its ThisProgram).
set(LESSONKIT_LAYER_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/layer_check_main.cpp)
function(lessonkit_layer_check library)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "BELOW;SOURCES")
  set(check ${library}_layer_check)
  add_executable(${check} ${LESSONKIT_LAYER_CHECK_MAIN} ${arg_SOURCES})
  target_link_libraries(${check} PRIVATE
    -Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive
    ${arg_BELOW})
  # The whole archive is named by its file, so its own include folders and
  # link dependencies come from the floors below only.
  add_dependencies(${check} ${library})
endfunction()
