// Protocol addresses as the frame relay and X.25 translation tables print
// them from their byte arrays (inside the library only).
#pragma once

#include "platform/afx/afx.h"

namespace listing
{
// Four bytes in decimal joined by '.'.
inline CString IPAddressText(const BYTE bytes[4])
{
    CString text;
    text.Format("%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

// Six bytes, each in upper-case hexadecimal without leading zeros, run
// together (00 00 0C 01 02 03 gives "00C123").
inline CString IPXAddressText(const BYTE bytes[6])
{
    CString text;
    for (int k = 0; k < 6; ++k)
    {
        CString part;
        part.Format("%X", static_cast<unsigned>(bytes[k]));
        text += part;
    }
    return text;
}

// A phase IV address of 16 bits stored low byte first, as area.node: the
// area is the upper 6 bits, the node the lower 10.
inline CString PhaseIVAddressText(const BYTE bytes[2])
{
    CString text;
    text.Format("%u.%u", static_cast<unsigned>(bytes[1] >> 2), bytes[0] + 256u * (bytes[1] & 3u));
    return text;
}
} // namespace listing
