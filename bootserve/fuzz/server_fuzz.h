// The BOOTP and TFTP servers' fuzz check, shared by the libFuzzer program and
// the test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// Sends the datagrams the bytes hold to the running servers of this process
// (started at the first call, on free loopback ports, with a BOOTP.INI of two
// clients and a TFTP root holding a file) and lets them handle each. An input
// is a sequence of records: one byte naming the destination (0 the BOOTP
// port, 1 the TFTP port, 2 the port the last reply came from), two bytes of
// length (little-endian), then the datagram. Needs an event loop's
// application object. Aborts when a server stops answering a good request.
int FuzzBootServers(const std::uint8_t* data, std::size_t size);

// Stops the servers and ends the library (the tests call it so that their own
// fixtures can start it again).
void FuzzBootServersShutDown();
