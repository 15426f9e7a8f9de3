// The router definition file reader's fuzz check, shared by the libFuzzer
// program and the test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as routers.ini and, when a catalogue results, looks every
// model, image, plughole and switch variant up. Bad input may only end in the
// catalogue's own exceptions.
int FuzzCatalogue(const std::uint8_t* data, std::size_t size);
