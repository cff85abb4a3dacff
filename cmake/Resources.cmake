# resource_bundle(<name> <script.rc> [INCLUDES dir...] [DEFINES NAME=VALUE...])
# Compiles a resource script with rescomp at build time into ${DIST_DIR}/<name>.res, the
# bundle that LoadLibrary("<name>.dll") opens (or a program's own resources when <name>
# is the program's name). Adds the target <name>_resources, part of ALL. A script under a
# tests/ folder is a test's: its bundle goes beside the test programs (${TEST_BIN_DIR}),
# where LoadLibrary looks first, and is not delivered. FOLDER puts a delivered bundle in
# that folder of the program folder.
function(resource_bundle name script)
  cmake_parse_arguments(R "" "FOLDER" "INCLUDES;DEFINES" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE)
  file(RELATIVE_PATH script_rel ${CMAKE_SOURCE_DIR} ${script_path})
  if(script_rel MATCHES "(^|/)tests/")
    set(out_dir ${TEST_BIN_DIR})
    file(REMOVE ${DIST_DIR}/${name}.res)  # left in the program folder by older builds
  elseif(R_FOLDER)
    set(out_dir ${DIST_DIR}/${R_FOLDER})
  else()
    set(out_dir ${DIST_DIR})
  endif()
  set(out ${out_dir}/${name}.res)
  set(dep ${CMAKE_CURRENT_BINARY_DIR}/${name}.res.d)
  set(args)
  foreach(dir ${R_INCLUDES})
    get_filename_component(abs ${dir} ABSOLUTE)
    list(APPEND args -I ${abs})
  endforeach()
  foreach(def ${R_DEFINES})
    list(APPEND args -D ${def})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND rescomp ${args} -d ${dep} -o ${out} ${script_path}
    DEPENDS rescomp ${script_path}
    DEPFILE ${dep}
    COMMENT "Compiling resources ${name}"
    VERBATIM)
  add_custom_target(${name}_resources ALL DEPENDS ${out})
endfunction()
