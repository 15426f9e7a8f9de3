// The BOOTP.INI fuzz check, shared by the libFuzzer program and the test that
// replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes are a BOOTP.INI (its [Server] ports, root and broadcast setting
// are then set to this process's own). The servers start on it and are asked
// what the file offers: a BOOTP request for every client it lists, TFTP reads
// of every file it names and writes of every relative name it grants; each
// is handled in the event loop. Replies go to the loopback address only.
// Needs an event loop's application object.
int FuzzBootIni(const std::uint8_t* data, std::size_t size);
