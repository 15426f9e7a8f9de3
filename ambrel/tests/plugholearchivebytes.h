// Archive bytes of the plughole models, hand-derived: the pieces of the
// forms and the forms of the defaults. Shared by the models' archive tests
// and the document file's.
#pragma once

#include "ambrel/tests/systemarchivebytes.h"

#include <cstdio>
#include <string>

namespace ambreltest
{
inline const std::string Stamp4 = "04 00 A2 AA";

// A 32-bit little-endian value.
inline std::string Dword(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF,
                  value >> 24);
    return text;
}

// A class record on its first use: the new-class tag, schema 1, the name's
// length (WORD) and the name.
inline std::string NewClass(const std::string& name)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X", static_cast<unsigned>(name.size() & 0xFF),
                  static_cast<unsigned>(name.size() >> 8));
    std::string hex = std::string("FF FF 01 00 ") + text;
    for (unsigned char c : name)
    {
        std::snprintf(text, sizeof text, " %02X", c);
        hex += text;
    }
    return hex;
}

// Two null packet filters.
inline const std::string NoFilters = "00 00 00 00";

// The CPlugHole part, version 2: write and enabled flags, slot and parent
// indexes, description, child count and indexes, the filters.
inline std::string PlugHoleV2(unsigned slot, unsigned parent = 0xFFFF, const std::string& name = "",
                              const std::string& children = "00 00", const std::string& flags = "01 01")
{
    return Join({Stamp2, flags, Dword(slot), Dword(parent), HexString(name), children, NoFilters});
}

// The test kind's bundle: stamp 4, enabled, an empty IP channel array.
inline const std::string TestBundleDefaults = Join({Stamp4, "01", "00 00"});

// A single plughole: its stamp, the bundle in place, the CPlugHole part.
inline std::string SinglePlugHole(const std::string& bundle, const std::string& plughole)
{
    return Join({Stamp1, bundle, plughole});
}

// An empty slot: its stamp, then the CPlugHole part.
inline std::string NullPlugHole(unsigned slot)
{
    return Join({Stamp1, PlugHoleV2(slot)});
}

// An array without entries: stamp, all-valid 0, count 0.
inline const std::string EmptyArrayBytes = Join({Stamp1, "00", "00 00"});
} // namespace ambreltest
