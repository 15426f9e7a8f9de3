// The applet protocol's fuzz check, shared by the libFuzzer program and the
// test that replays the kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes are what a client sends on one connection: each line is one
// command of one session, as the connection's thread hands them over. The
// agent is always a silent port of this process on the loopback address,
// whatever HOST and PORT say, and time runs on a test clock, so requests end
// in their time-outs at once. Every reply must end in CR LF.
int FuzzAppletProtocol(const std::uint8_t* data, std::size_t size);
