# Gives every file under ROOT (a package's staging folder) the permissions a
# package's files have, whatever the umask of whoever built it: folders 0755,
# programs 0755, other files 0644; and takes out of the programs the sections
# that only say which compiler built them (.comment, .note), as dh_strip does.
#   cmake -DROOT=dir [-DOBJCOPY=objcopy] -P normalise.cmake
# Also run by cpack on its staging folder (CPACK_PRE_BUILD_SCRIPTS), where
# ROOT is CPACK_TEMPORARY_INSTALL_DIRECTORY.
if(NOT ROOT)
  set(ROOT "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
if(NOT OBJCOPY)
  set(OBJCOPY "${CPACK_LESSONS_OBJCOPY}")
endif()
if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "normalise.cmake: no folder ${ROOT}")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${ROOT}/*")
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    continue()
  endif()
  file(READ "${entry}" magic LIMIT 4 HEX)
  execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_executable)
  if(not_executable EQUAL 0)
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  if(magic STREQUAL "7f454c46" AND OBJCOPY)
    execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment --remove-section=.note "${entry}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${OBJCOPY} could not take .comment out of ${entry}")
    endif()
  endif()
endforeach()
# The root itself too.
file(CHMOD "${ROOT}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
