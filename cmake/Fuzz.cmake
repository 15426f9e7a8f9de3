# libFuzzer programs (clang only). One configuration builds them all:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZERS=ON
# and scripts/fuzz (make fuzz) builds and runs each from its kept seeds. The
# programs are listed, with their seeds and input size limit, in
# build-fuzz/fuzzers.txt for that script.
option(FUZZERS "Build every libFuzzer program (clang; with the sanitizers)" OFF)
if(FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FUZZERS needs clang (CC=clang CXX=clang++)")
  endif()
  if(NOT SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  # The class macros declare GetRuntimeClass without override, as the classes
  # they go in may be written either way.
  add_compile_options(-Wno-inconsistent-missing-override)
  foreach(option SRAM_FUZZER LISTING_FUZZER NETMGMT_FUZZER OXET_FUZZER)
    set(${option} ON CACHE BOOL "" FORCE)
  endforeach()
endif()
set_property(GLOBAL PROPERTY FUZZ_MANIFEST "")

# fuzz_register(<program> SEEDS <dir> [MAX_LEN <bytes>])
# Lists a libFuzzer program for scripts/fuzz.
function(fuzz_register name)
  cmake_parse_arguments(ARG "" "SEEDS;MAX_LEN" "" ${ARGN})
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  set_property(GLOBAL APPEND PROPERTY FUZZ_MANIFEST "${name} ${ARG_MAX_LEN} ${ARG_SEEDS}")
endfunction()

# fuzz_program(<program> SOURCES ... [LINKS ...] [DEFINITIONS ...] SEEDS <dir> [MAX_LEN <bytes>])
# With FUZZERS on: a libFuzzer program of the given sources (the fuzz entry and
# the sources of the code under test, compiled in so that the fuzzer sees
# their coverage), registered for scripts/fuzz. FUZZ_ENTRY is defined for the
# fuzz sources, which then define LLVMFuzzerTestOneInput; the module's tests
# compile the same sources without it and replay the seeds.
function(fuzz_program name)
  cmake_parse_arguments(ARG "" "SEEDS;MAX_LEN" "SOURCES;LINKS;DEFINITIONS" ${ARGN})
  if(NOT FUZZERS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE FUZZ_ENTRY ${ARG_DEFINITIONS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  fuzz_register(${name} SEEDS ${ARG_SEEDS} MAX_LEN ${ARG_MAX_LEN})
endfunction()

# Writes the list once every module has registered its programs.
function(fuzz_write_manifest)
  if(FUZZERS)
    get_property(lines GLOBAL PROPERTY FUZZ_MANIFEST)
    list(JOIN lines "\n" text)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "${text}\n")
  endif()
endfunction()
