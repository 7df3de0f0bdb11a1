# Shared build rules: one library target per folder, one test executable per subsystem.
# Sources are the folder's own *.cpp and *.h files, so adding a file needs no edit here.
# Files of the tree are named from this file's folder, not from the project that calls the
# rules: a project that takes this one in from elsewhere has a source folder of its own.

set(ZELTA_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wimplicit-fallthrough)

function(zelta_compile_options target)
  target_compile_options(${target} PRIVATE ${ZELTA_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  if(ZELTA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(defaults "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SanitizerDefaults.cpp")
      target_sources(${target} PRIVATE "${defaults}")
      # Compiled on its own, so that the unity batches stay as they are without sanitizers.
      set_property(SOURCE "${defaults}" TARGET_DIRECTORY ${target}
                   PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()

function(zelta_folder_sources out)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
                                      "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# zelta_library(<name> [SHARED] [FOLDERS <sub-folders>...] [DEPENDS <targets>...]): the folder's
# sources, and those of the named sub-folders, as one library.
function(zelta_library name)
  cmake_parse_arguments(ARG "SHARED" "" "FOLDERS;DEPENDS" ${ARGN})
  zelta_folder_sources(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp"
                                               "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
    list(APPEND sources ${folder_sources})
  endforeach()
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  zelta_compile_options(${name})
endfunction()

# zelta_loaded_module(<name> FOR <library> PATH <macro> SOURCES <files>... LINKS <targets>...):
# outside libraries that only some jobs need, as a module that library loads on first use (see
# core/ProgramModule.h) instead of every start loading them; the library finds the module by the
# path the macro names.
function(zelta_loaded_module name)
  cmake_parse_arguments(ARG "" "FOR;PATH" "SOURCES;LINKS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
  target_include_directories(${name} PRIVATE "${root}")
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  zelta_compile_options(${name})
  add_dependencies(${ARG_FOR} ${name})
  target_compile_definitions(${ARG_FOR} PRIVATE ${ARG_PATH}="$<TARGET_FILE:${name}>")
endfunction()

# zelta_test(<name> [COST <seconds>] [DEPENDS <targets>...]): the folder's sources as one
# GoogleTest executable, registered with CTest. Widgets run on the offscreen platform, and every
# test run gets a HOME of its own so that nothing touches the user's files. COST, the seconds of a
# sanitized run, makes the longest programs start first, so that two cores stay busy to the end
# (a fresh clone has no timings of its own for CTest to order by).
function(zelta_test name)
  cmake_parse_arguments(ARG "" "COST" "DEPENDS" ${ARGN})
  zelta_folder_sources(sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} zelta_testsupport)
  zelta_compile_options(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${name} COMMAND ${name})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  file(MAKE_DIRECTORY "${home}/.config" "${home}/.local/share" "${home}/Documents" "${home}/runtime")
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZELTA_APDATA=${ZELTA_BIN_DIR}/apData;LANG=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_RUNTIME_DIR=${home}/runtime"
    TIMEOUT 2400)
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()

# zelta_libfuzzer(<name> [DEPENDS <targets>...]): with ZELTA_LIBFUZZER, the folder's fuzz targets
# (its *.cpp less the *Test.cpp files) as one libFuzzer program; ZELTA_FUZZ_TARGET picks the target.
function(zelta_libfuzzer name)
  if(NOT ZELTA_LIBFUZZER)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  list(FILTER sources EXCLUDE REGEX "Test\\.cpp$")
  cmake_path(GET CMAKE_CURRENT_FUNCTION_LIST_DIR PARENT_PATH root)
  set(support "${root}/tests/support")
  add_executable(${name} ${sources} "${support}/FuzzLoop.cpp" "${support}/TempDataFolder.cpp"
                         "${support}/TestPaths.cpp" "${support}/libfuzzer/LibFuzzerMain.cpp")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Qt6::Widgets)
  zelta_compile_options(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # Each target file keeps its seeds and its run in file-local names of the same shape.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz" UNITY_BUILD OFF)
endfunction()

# Adds each listed folder that has a CMakeLists.txt, so that layers can arrive one at a time.
function(zelta_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
