// The listing's fuzz check, shared by the libFuzzer program and the
// regression test that runs sram's kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads the bytes as an image (shipped router models), generates its whole
// listing and converts it to a text file. Empty when all went well, else what
// failed; nothing may crash or hang on any input.
std::string CheckListingBytes(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
