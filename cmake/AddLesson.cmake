# add_lesson(N [SOURCES file...])
#
# Builds the Level N lesson from the directory lessonN/ where it is called:
#   lessonN_lesson  a static library of the lesson's pages and problems, which
#                   tests and the snapshot tool run on the headless device;
#   lessonN         the program: main.cpp, the library and the chosen backend
#                   (lessonkit_device, see LESSONKIT_BACKEND).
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

  add_executable(lesson${number} main.cpp)
  target_link_libraries(lesson${number} PRIVATE lesson${number}_lesson lessonkit lessonkit_device)
endfunction()
