// The command line's fuzz check, shared by the libFuzzer program and the test
// that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes are the program's arguments, separated by NUL bytes: the line is
// rebuilt from them and cut into commands, each looked up in both variants'
// tables with its parameters split, as a run does before it calls the host.
// Every scan must end, and must move on while it finds commands.
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);
