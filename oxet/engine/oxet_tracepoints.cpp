// Tracepoint slots, their events and the decoders' name tables. The tracepoint
// and event definition files and the names file fill these; without them a
// named tracepoint is switched on with an empty item list, every event is
// undefined, shown and decoded as UNKNOWN, and numbers print without names.
#include "oxet/engine/oxet_internal.h"

#include <cstdio>
#include <cstring>

void oxet_load_name_tables(oxet_context_t*) {}

std::uint32_t tp_setup_slot(oxet_context_t* context, int slot, std::uint32_t word)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    if (word == 0)
    {
        if (tracepoint.item_list == nullptr)
        {
            tracepoint.item_capacity = OXET_ITEM_CAPACITY;
            tracepoint.item_list = static_cast<std::uint8_t*>(
                oxet_alloc(context, static_cast<std::size_t>(tracepoint.item_capacity)));
        }
        put_u16le(tracepoint.item_list, 4);
        put_u16le(tracepoint.item_list + 2, 25);
        tracepoint.id = static_cast<std::uint32_t>(slot);
        return OXET_OK;
    }
    // A record of a tracepoint the run did not name: known by its word.
    std::string name = oxet_format("%08X", word);
    tracepoint.name = oxet_strdup(context, name.c_str(), name.size());
    std::snprintf(tracepoint.class_name, sizeof tracepoint.class_name, "%s", name.c_str());
    tracepoint.id = word;
    return OXET_OK;
}

void events_clear(oxet_context_t* context, int slot)
{
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    for (int number = 0; number < 2 * OXET_EVENTS_PER_TABLE; ++number)
    {
        oxet_event_t& event =
            tracepoint.events[number / OXET_EVENTS_PER_TABLE][number % OXET_EVENTS_PER_TABLE];
        std::snprintf(event.name, sizeof event.name, "%15d", number);
        std::memset(event.choices, 0, sizeof event.choices);
    }
}

void tp_load_events(oxet_context_t* context, int slot)
{
    events_clear(context, slot);
    oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    for (auto& table : tracepoint.events)
    {
        for (oxet_event_t& event : table)
        {
            // Undefined events decode as UNKNOWN: their data is dumped, or
            // decoded by the -T packet type.
            event.shown = 1;
            event.choices[0].table = packet_type_lookup("UNKNOWN", nullptr);
        }
    }
    tracepoint.events_loaded = 1;
}
