# What each lesson says about itself, for its --help, menu entry, manual page
# and metainfo (LESSON_SUMMARY_N: what it teaches, one line) and its icon's
# tile (LESSON_COLOR_N, RRGGBB: a colour of its own that white strokes stand
# out on).
set(LESSON_SUMMARY_8 "Adding and subtracting mixed numbers with one denominator")
set(LESSON_SUMMARY_9 "A whole number times a fraction, multiplying and dividing fractions")
set(LESSON_SUMMARY_10 "Adding and subtracting fractions with different denominators")
set(LESSON_COLOR_8 1F5FAD)
set(LESSON_COLOR_9 2A7A3B)
set(LESSON_COLOR_10 B7410E)

# add_lesson(N [SOURCES file...])
#
# Builds the Level N lesson from the directory lessonN/ where it is called:
#   lessonN_lesson  a static library of the lesson's pages and problems, which
#                   tests and the snapshot tool run on the headless device;
#   lessonN         the program: main.cpp, the library, the chosen backend
#                   (lessonkit_device, see LESSONKIT_BACKEND) and its
#                   ThisProgram (runtime/program.h) from the facts above.
# The library holds every .cpp file of the directory but main.cpp (a new
# pages.cpp or problems.cpp is picked up when the build next runs), or the
# files given after SOURCES. Headers are included as "lessonN/...".
function(add_lesson number)
  cmake_parse_arguments(PARSE_ARGV 1 LESSON "" "" "SOURCES")
  if(LESSON_SOURCES)
    set(sources ${LESSON_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  endif()

  add_library(lesson${number}_lesson STATIC ${sources})
  target_include_directories(lesson${number}_lesson PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(lesson${number}_lesson PUBLIC lessonkit)

  if(LESSONKIT_BACKEND STREQUAL "none")
    return()  # the lesson's library only, for the tools
  endif()
  set(LESSON_NUMBER ${number})
  set(LESSON_SUMMARY "${LESSON_SUMMARY_${number}}")
  set(LESSON_COLOR "${LESSON_COLOR_${number}}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program_info.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/program_info.cpp @ONLY)
  add_executable(lesson${number} main.cpp ${CMAKE_CURRENT_BINARY_DIR}/program_info.cpp)
  target_link_libraries(lesson${number} PRIVATE lesson${number}_lesson lessonkit lessonkit_device)
endfunction()
