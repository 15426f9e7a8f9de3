// The trace definition files' fuzz check, shared by the libFuzzer program and
// the test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// The first byte chooses the file the rest stands for: the tracepoint
// definitions, the router type's events or the names file; the other files
// are small good ones. The lists the program builds from them are built, and
// the names are read into a run's tables; bad lines may only be skipped or
// refused.
int FuzzDefinitionFiles(const std::uint8_t* data, std::size_t size);
