// The netmgmt readers' fuzz checks, shared by the libFuzzer programs and the
// tests that replay their kept seeds.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes as MIB text.
int FuzzMibText(const std::uint8_t* data, std::size_t size);
// The bytes as a compiled MIB file.
int FuzzCompiledMib(const std::uint8_t* data, std::size_t size);
// The first byte chooses the party, context or access file; the rest is it.
int FuzzPartyFiles(const std::uint8_t* data, std::size_t size);
