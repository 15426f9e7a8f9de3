// The configuration image reader's fuzz check, shared by the libFuzzer
// program and the regression test that runs the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the bytes as an image (shipped router models), lists it, writes it,
// reads and writes it again. Empty when all went well, else what failed;
// nothing may crash or hang on any input.
std::string CheckImageBytes(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
