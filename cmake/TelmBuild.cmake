# Compiler settings shared by every target of the repository.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Line tables are enough for file and line numbers in crash logs and back traces; full debug
# information made every test program 100+ MB and the link the slowest step of a cold build.
# -DTELM_FULL_DEBUG_INFO=ON brings it back for a debugging session.
option(TELM_FULL_DEBUG_INFO "Full debug information (-g) in RelWithDebInfo builds" OFF)
if(NOT TELM_FULL_DEBUG_INFO)
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
endif()

# mold, else lld: a fraction of the default linker's time on the large test programs.
foreach(linker mold lld)
  find_program(TELM_LINKER_${linker} ld.${linker})
  if(TELM_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# A cold build spends most of its time parsing the same heavy headers (Qt Widgets, json, asio)
# again in every file of a library: the files of each library and program are compiled a few at a
# time as one unit. File-private names therefore stay distinct within a library.
set(TELM_UNITY_BATCH 8 CACHE STRING "Sources of a library compiled together as one unit (1: each file alone)")
set(CMAKE_UNITY_BUILD ON)
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TELM_UNITY_BATCH})
# A class in a file's anonymous namespace is still private to the one unit it ends up in; the
# compiler only takes the included files for headers.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)

# telm_add_resources(<out_var> <qrc>...): Qt resources compiled to sources. Each generated file
# registers itself through the same file-private names, so each stays a unit of its own.
function(telm_add_resources out_var)
  qt5_add_resources(sources ${ARGN})
  set_source_files_properties(${sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

add_compile_options(-Wall -Wextra)
# scripts/test fails on a warning in the project's own code without it; this makes the compiler stop.
option(TELM_WERROR "Treat warnings in the project's own code as errors" OFF)
if(TELM_WERROR)
  add_compile_options(-Werror)
endif()

if(TELM_SANITIZE AND TELM_TSAN)
  message(FATAL_ERROR "TELM_SANITIZE and TELM_TSAN cannot be combined")
endif()
if(TELM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Runtime options of the sanitizer build for every program the build runs itself (build-time tools,
# tests and the processes they start): leaks that end inside third-party libraries are suppressed by
# the checked-in list; everything else is reported and fails the program.
set(TELM_SANITIZER_ENV)
set(TELM_LSAN_OPTIONS suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0)
if(TELM_SANITIZE)
  set(TELM_SANITIZER_ENV "LSAN_OPTIONS=${TELM_LSAN_OPTIONS}")
endif()
if(TELM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

include(GNUInstallDirs)

# telm_export_library(<target> <namespace>): a namespaced alias for in-tree users.
function(telm_export_library target ns)
  add_library(${ns}::${target} ALIAS ${target})
  install(TARGETS ${target} EXPORT ${target}Targets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT ${target}Targets NAMESPACE ${ns}:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/${target})
endfunction()

# telm_add_subfolders(): every direct subfolder that has a CMakeLists.txt joins the build.
function(telm_add_subfolders)
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS folders)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# telm_link_scratch_home(<target>): the program runs with a temporary HOME of its own
# (tests/support/scratch_home.cpp, compiled once for every test and benchmark program).
function(telm_link_scratch_home target)
  if(NOT TARGET telm_scratch_home)
    add_library(telm_scratch_home OBJECT ${PROJECT_SOURCE_DIR}/tests/support/scratch_home.cpp)
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:telm_scratch_home>)
endfunction()
