// The trace input readers' fuzz check, shared by the libFuzzer program and
// the test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Runs a whole trace over the bytes after the first: as a recorded analysis
// file (-a) or as hexadecimal pipe text on standard input (-P), in brief or
// verbose output, as the first byte chooses. Bad input may only end the run
// with a failure status and a report.
int FuzzTraceStream(const std::uint8_t* data, std::size_t size);
