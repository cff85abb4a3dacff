# cmake -DPROGRAM_FOLDER=<dist> -DTEST_BUNDLES=<testbin> -DTEST_FOLDER=<folder> -DREGISTRY=<file>
#       -P TestFolder.cmake
# Refills one test program's scratch folder from the program folder before its tests run,
# so that tests read what is delivered and write only into their own folder; the test
# resource bundles (*.res beside the test programs) are copied in beside the rest. Folders
# are made afresh and every file is copied, except programs and libraries: those are
# symbolic links to the program folder's, so that a library found through the folder is
# the one loaded, and nothing writes them in place (a replacement renames over the link).
# What the previous run wrote goes first, and so does the test program's private registry.
foreach(var PROGRAM_FOLDER TEST_BUNDLES TEST_FOLDER REGISTRY)
  if(NOT ${var})
    message(FATAL_ERROR "TestFolder.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${TEST_FOLDER})
file(REMOVE ${REGISTRY})
get_filename_component(registry_folder ${REGISTRY} DIRECTORY)
file(MAKE_DIRECTORY ${TEST_FOLDER} ${registry_folder})

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${PROGRAM_FOLDER} ${PROGRAM_FOLDER}/*)
list(SORT entries)  # a folder before what is in it
foreach(entry ${entries})
  set(from ${PROGRAM_FOLDER}/${entry})
  set(to ${TEST_FOLDER}/${entry})
  if(IS_SYMLINK ${from})
    file(READ_SYMLINK ${from} points_to)
    file(CREATE_LINK ${points_to} ${to} SYMBOLIC)
  elseif(IS_DIRECTORY ${from})
    file(MAKE_DIRECTORY ${to})
  else()
    file(READ ${from} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      file(CREATE_LINK ${from} ${to} SYMBOLIC)
    else()
      file(COPY_FILE ${from} ${to})
    endif()
  endif()
endforeach()

file(GLOB bundles ${TEST_BUNDLES}/*.res)
foreach(bundle ${bundles})
  get_filename_component(name ${bundle} NAME)
  file(COPY_FILE ${bundle} ${TEST_FOLDER}/${name})
endforeach()
