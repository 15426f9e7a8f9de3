// The script compiler's fuzz check, shared by the libFuzzer program and the
// plug-in's tests that replay the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Compiles the bytes as a script; 0 when the compiled script holds together
// (every label names a LABEL verb of the list, the messages are well formed).
int FuzzCompileScript(const std::uint8_t* data, std::size_t size);
