// Archive bytes of the system settings models, hand-derived: the pieces of a
// model's form and the forms of the models' defaults. Shared by the models'
// archive tests and the document file's.
#pragma once

#include "ambrel/tests/ambreltest.h"

#include <initializer_list>
#include <string>

namespace ambreltest
{
inline const std::string Stamp1 = "01 00 A2 AA";
inline const std::string Stamp2 = "02 00 A2 AA";

// A CIPAddress: its text and validity byte.
inline std::string Address(const std::string& text, const std::string& status)
{
    return HexString(text) + " " + status;
}

inline std::string Join(std::initializer_list<std::string> pieces)
{
    std::string joined;
    for (const std::string& piece : pieces)
    {
        if (!joined.empty() && !piece.empty())
            joined += ' ';
        joined += piece;
    }
    return joined;
}

inline const std::string Zeros = Address("0.0.0.0", "01");

inline const std::string GeneralDefaults =
    Join({Stamp1, "00 01 00 05 00 00 00 00 00", HexString("[Not Configured]"), HexString("[Not Configured]"),
          "00", Zeros, Zeros, "00", Zeros, Zeros, Zeros, HexString("000000000000"), "01"});

inline const std::string HubDefaults = Join({Stamp1, "00 01 00 00 FF FF FF FF FF FF FF FF FF", Zeros});

inline const std::string BootpDefaults = Join({Stamp1, "00 01 00 04 00 00 00 00 00"});

inline const std::string SnmpDefaults = Join({Stamp1, "00 01 01 00 00 00 00 A2 00 00 00"});

inline const std::string UsersDefaults = Join({Stamp1, "00 01 00 00 00"});

inline const std::string DayTimeDefaults =
    Join({Stamp1, "00 00 00 02 00 00 00 A0 05 00 00", HexString("+00:00"), "00 00 00 00",
          Address("0.0.0.0", "00")});

inline const std::string DumpDefaults = Join({Stamp1, "00 00 00 00 00 00 00"});

} // namespace ambreltest
