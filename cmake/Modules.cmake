# Helpers shared by the module CMakeLists files.

# module_library(<name> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...] [NO_INSTALL])
# A shared library named after its directory path ('/' -> '_'), output in build/lib.
function(module_library name)
  cmake_parse_arguments(ARG "NO_INSTALL" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  if(NOT ARG_NO_INSTALL)
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endfunction()

# module_program(<name> SOURCES ... [LINKS ...])
function(module_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# module_tests(<name> SOURCES ... [LINKS ...] [SHARDS <n>] [COST <seconds>])
# One GoogleTest executable per module, registered with CTest. GUI tests run on
# Qt's offscreen platform; every test entry gets its own temporary registry
# file. With SHARDS, the program is registered as <n> entries <name>-shard<i>,
# each running every n-th case (GoogleTest's GTEST_SHARD_INDEX and
# GTEST_TOTAL_SHARDS), so that `ctest -j` spreads a long program over the
# cores; each shard runs in a directory of its own with a registry file of its
# own, so that shards running together share no files. COST (the program's
# usual running time) lets ctest start the long entries first.
function(module_tests name)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  module_test_entries(${name} ${name} SHARDS ${ARG_SHARDS} COST ${ARG_COST})
endfunction()

# module_test_entries(<program target> <test name> [SHARDS <n>] [COST <seconds>] [ARGS ...] [ENVIRONMENT ...])
# Registers the CTest entries of a GoogleTest program as module_tests does;
# for an extra run of a program (its own arguments or environment) next to the
# entries module_tests made. The entries' names are kept on the program target
# (property TEST_ENTRIES) for threaded_tests.
function(module_test_entries program name)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "ARGS;ENVIRONMENT" ${ARGN})
  set(environment QT_QPA_PLATFORM=offscreen ROUTERCONFIG_SOURCE_DIR=${PROJECT_SOURCE_DIR} ${ARG_ENVIRONMENT})
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${program} ${ARG_ARGS} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment};ROUTERCONFIG_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/${name}.registry")
    if(ARG_COST)
      set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
    endif()
    set_property(TARGET ${program} APPEND PROPERTY TEST_ENTRIES ${name})
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(entry ${name}-shard${index})
    set(directory ${CMAKE_CURRENT_BINARY_DIR}/${entry})
    file(MAKE_DIRECTORY ${directory})
    add_test(NAME ${entry} COMMAND ${program} ${ARG_ARGS} WORKING_DIRECTORY ${directory})
    set_tests_properties(${entry} PROPERTIES
      ENVIRONMENT "${environment};ROUTERCONFIG_REGISTRY=${directory}/${entry}.registry;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    if(ARG_COST)
      math(EXPR cost "${ARG_COST} / ${ARG_SHARDS}")
      set_tests_properties(${entry} PROPERTIES COST ${cost})
    endif()
    set_property(TARGET ${program} APPEND PROPERTY TEST_ENTRIES ${entry})
  endforeach()
endfunction()

# threaded_tests(<program> [FILTER <GoogleTest filter>])
# A test program of code that runs threads: its entries are labelled
# "threads", and the target threaded_tests builds it; `make tsan` builds that
# target with ThreadSanitizer and runs the entries. With FILTER, only the cases
# the filter selects run there, as one entry <program>-threads that exists in
# the ThreadSanitizer build only.
function(threaded_tests program)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  if(ARG_FILTER)
    if(TSAN)
      module_test_entries(${program} ${program}-threads ARGS --gtest_filter=${ARG_FILTER})
      set_tests_properties(${program}-threads PROPERTIES LABELS threads)
    endif()
  else()
    get_target_property(entries ${program} TEST_ENTRIES)
    set_tests_properties(${entries} PROPERTIES LABELS threads)
  endif()
  set_property(GLOBAL APPEND PROPERTY THREADED_TEST_PROGRAMS ${program})
endfunction()

# Once every module is in: the target that builds the threaded programs' tests.
function(threaded_tests_target)
  get_property(programs GLOBAL PROPERTY THREADED_TEST_PROGRAMS)
  add_custom_target(threaded_tests)
  if(programs)
    add_dependencies(threaded_tests ${programs} build_tree_data)
  endif()
endfunction()
