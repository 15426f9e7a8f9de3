// Bridge port maps: 256 bits held as eight 32-bit words, bridge port n being
// bit n mod 32 (bit 0 the least significant) of word n / 32. The DSAP,
// Ethernet-type and SNAP filters and the permanent database entries carry
// one each (their pmap member).
#pragma once

#include "platform/afx/afx.h"

constexpr WORD SRT_PORTMAP_WORDS = 8;
constexpr WORD SRT_PORTMAP_PORTS = SRT_PORTMAP_WORDS * 32;

// 1 when the port's bit is set; 0 for a port beyond the map.
inline int GetPortMapBit(const DWORD (&pmap)[SRT_PORTMAP_WORDS], WORD port)
{
    if (port >= SRT_PORTMAP_PORTS)
        return 0;
    return static_cast<int>((pmap[port / 32] >> (port % 32)) & 1u);
}

// Sets the port's bit when value is non-zero, else clears it; a port beyond
// the map changes nothing.
inline void SetPortMapBit(DWORD (&pmap)[SRT_PORTMAP_WORDS], WORD port, int value)
{
    if (port >= SRT_PORTMAP_PORTS)
        return;
    const DWORD bit = DWORD(1) << (port % 32);
    if (value != 0)
        pmap[port / 32] |= bit;
    else
        pmap[port / 32] &= ~bit;
}

// The same on anything holding a pmap member (a filter record, a permanent
// database entry).
template <class Holder> int IsPortInMap(const Holder& holder, WORD port)
{
    return GetPortMapBit(holder.pmap, port);
}
template <class Holder> void SetPortInMap(Holder& holder, WORD port, int value)
{
    SetPortMapBit(holder.pmap, port, value);
}
