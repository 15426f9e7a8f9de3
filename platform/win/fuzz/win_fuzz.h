// The fuzz checks of the INI-file and registry-file readers, shared by the
// libFuzzer programs and the test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as an INI file: every section, key and value; then writes a
// key of a new section and replaces the first key's value. Everything else
// must read as before, and what was written as written. Aborts otherwise.
int FuzzProfileFile(const std::uint8_t* data, std::size_t size);

// Reads the bytes as the registry file: every key and value of both trees;
// then writes a value. A file with malformed lines must refuse the write and
// stay as it was; otherwise every other key and value must read as before.
// Aborts otherwise.
int FuzzRegistryFile(const std::uint8_t* data, std::size_t size);
