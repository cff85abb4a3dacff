# Compiler and linker settings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Headers are optional through __has_include in places; ccache's direct mode does not see a
  # header appear, so it hashes the preprocessed source instead. ccache caches a unit that
  # uses a precompiled header (TERMINAL_PCH, cmake/BuildCost.cmake) only when told to hash
  # the header's text and not its macros or time stamps; no source reads __DATE__ or __TIME__.
  set(CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_NODIRECT=1)
  if(TERMINAL_PCH)
    list(APPEND CCACHE_LAUNCHER
         CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
  endif()
  list(APPEND CCACHE_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_LAUNCHER})
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

# Programs are compiled as position-independent code too (not -fPIE): a program then reads
# the data a library exports (run-time classes, for example) through the GOT, instead of a
# copy that the library, linked with -Bsymbolic, would never see.
add_compile_options(-fPIC)

# Framework code calls accessors such as GetSafeHwnd() on null object pointers, as MFC
# allows; keep the compiler from assuming `this` is never null.
add_compile_options(-fno-delete-null-pointer-checks)

add_compile_options(
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=GB18030>
  # u8"..." literals are plain char arrays holding UTF-8 bytes (for the UTF-8 borders).
  $<$<COMPILE_LANGUAGE:CXX>:-fno-char8_t>
  $<$<COMPILE_LANGUAGE:C>:-fexec-charset=GB18030>)

option(TERMINAL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TERMINAL_SANITIZE)
  # The framework's safe getters (GetSafeHwnd and the like) are called through null
  # pointers, and its handle maps hand out base-class objects cast to control classes, by
  # design; a real null dereference still stops under AddressSanitizer.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=null,vptr -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Libraries bind to their own definitions and are found beside the program.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,-Bsymbolic>)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_SKIP_BUILD_RPATH OFF)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
