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

# module_tests(<name> SOURCES ... [LINKS ...])
# One GoogleTest executable per module, registered with CTest. GUI tests run on
# Qt's offscreen platform; every test gets its own temporary registry file.
function(module_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ROUTERCONFIG_SOURCE_DIR=${PROJECT_SOURCE_DIR};ROUTERCONFIG_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/${name}.registry")
endfunction()
