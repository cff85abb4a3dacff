# resource_bundle(<name> <script.rc> [INCLUDES dir...] [DEFINES NAME=VALUE...])
# Compiles a resource script with rescomp at build time into ${DIST_DIR}/<name>.res, the
# bundle that LoadLibrary("<name>.dll") opens (or a program's own resources when <name>
# is the program's name). Adds the target <name>_resources, part of ALL.
function(resource_bundle name script)
  cmake_parse_arguments(R "" "" "INCLUDES;DEFINES" ${ARGN})
  get_filename_component(script_path ${script} ABSOLUTE)
  set(out ${DIST_DIR}/${name}.res)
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
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}
    COMMAND rescomp ${args} -d ${dep} -o ${out} ${script_path}
    DEPENDS rescomp ${script_path}
    DEPFILE ${dep}
    COMMENT "Compiling resources ${name}"
    VERBATIM)
  add_custom_target(${name}_resources ALL DEPENDS ${out})
endfunction()
