// The plughole array's fuzz check, shared by the libFuzzer program and the
// plug-in's tests that replay the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the bytes as a plughole array; an array that loads must store and
// load again to the same bytes. 0 when that holds (or the bytes were refused
// with an archive or application exception), 1 otherwise.
int FuzzLoadPlugHoleArray(const std::uint8_t* data, std::size_t size);
