// The archive reader's fuzz check, shared by the libFuzzer program and the
// test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as an archive (the first byte chooses objects, strings or
// text lines); what was read is stored, loaded and stored again, and both
// stores must give the same bytes. Aborts on a mismatch; bad input may only
// throw the archive's own exceptions.
int FuzzArchive(const std::uint8_t* data, std::size_t size);
