// The trace facility's protocol: little-endian items (length, tag, value),
// START_TRACE and TRACE_ON with their responses, and the receive loop that
// reads trace records, fillers and stray items from any input.
#include "oxet/engine/oxet_internal.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{

// Message-type values carried as the value of a tag-1 item; START_TRACE and TRACE_ON are sent, and
// the response values are checked or reported.
constexpr std::uint32_t START_TRACE = 1;
constexpr std::uint32_t START_TRACE_RESPONSE = 2;
constexpr std::uint32_t TRACE_ON = 3;
constexpr std::uint32_t TRACE_ON_RESPONSE = 4;
constexpr std::uint32_t SHOW_TRACE_RESPONSE = 6;

// The first four bytes of each unit in the input stream are read as one little-endian word and
// compared with these two values; anything else is handled as an item.
constexpr std::uint32_t STREAM_RECORD = 8;
constexpr std::uint32_t STREAM_FILLER = 19;

// The display flag is set by -a, -l, -I and -P.
bool Displayed(const oxet_context_t* context)
{
    return (context->flags & OXET_FLAG_DISPLAY) != 0;
}

// Appends an item with a 4-byte little-endian value, 8 bytes in all, and returns the offset just
// past it.
int PutWord(int tag, std::uint32_t value, std::uint8_t* buffer, int offset)
{
    std::uint8_t bytes[4];
    put_u32le(bytes, value);
    return oxet_put_item(tag, 4, bytes, buffer, offset);
}

// Reads the rest of a message whose first bytes have arrived: the end of the
// input there means a truncated message, not a clean end.
std::uint32_t ReadRest(oxet_context_t* context, void* buffer, int count)
{
    // Success statuses are odd throughout this code, so callers test the low bit; only an end of
    // input is turned into OXET_INVALID_MESSAGE, and any other failure is passed on unchanged.
    std::uint32_t status = oxet_read(context, buffer, count);
    if (status == OXET_END_OF_INPUT)
    {
        oxet_error("truncated trace message at the end of the input");
        return OXET_INVALID_MESSAGE;
    }
    return status;
}

// Reads the value of a stream item behind its 4 header bytes into the buffer
// (as far as it has room) and discards the rest, so that the stream stays in step.
std::uint32_t ReadItemValue(oxet_context_t* context, std::uint8_t* item, int room)
{
    // The length field counts the 4 header bytes as well, so a length of 4 or less means the item
    // has no value to read.
    int length = get_u16le(item);
    if (length <= 4)
    {
        return OXET_OK;
    }
    int wanted = length - 4;
    // Keeps only what fits behind the header: a 100-byte item in a 64-byte buffer has 96 value
    // bytes, of which 60 are kept and the other 36 are skipped.
    int kept = wanted < room - 4 ? wanted : room - 4;
    std::uint32_t status = ReadRest(context, item + 4, kept);
    // The skip runs only when the read succeeded; without it the unread bytes would be taken as
    // the start of the next unit.
    if ((status & 1) && wanted > kept)
    {
        status = oxet_skip(context, static_cast<std::uint32_t>(wanted - kept));
        if (status == OXET_END_OF_INPUT)
        {
            status = OXET_INVALID_MESSAGE;
        }
    }
    return status;
}

// Records of a slot the run did not name get their tracepoint from the
// record's tracepoint word.
void AdoptSlot(oxet_context_t* context, int slot, std::uint32_t word)
{
    // The slot count is raised to include this slot, so that later loops over tracepoint_count
    // reach it.
    if (context->tracepoint_count < slot + 1)
    {
        context->tracepoint_count = slot + 1;
    }
    // When the second byte of the word is zero, the low byte is moved into it: the word 0x00000005
    // becomes 0x00000500.
    if (((word >> 8) & 0xFF) == 0)
    {
        word = (word & 0xFFFF0000u) | ((word & 0xFF) << 8);
    }
    tp_setup_slot(context, slot, word);
    // With a known router-type name, only this slot's events are loaded; otherwise
    // oxet_set_router_type runs, which loads the events of every counted slot and can print the
    // router-type report.
    if (context->router_type_name != nullptr)
    {
        tp_load_events(context, slot);
    }
    else
    {
        oxet_set_router_type(context, context->router_type);
    }
}

std::uint32_t ReceiveRecord(oxet_context_t* context)
{
    // The stream-record word is already in the first 4 bytes of the receive buffer; the rest of
    // the fixed header is read behind it, and then the data, whose length is at offset 51.
    std::uint8_t* record = context->receive_buffer;
    std::uint32_t status = ReadRest(context, record + 4, OXET_RECORD_HEADER - 4);
    if (!(status & 1))
    {
        return status;
    }
    std::uint32_t word = get_u32le(record + 4);
    // The slot is the low byte of the word at offset 4, but only when its second byte is non-zero:
    // 0x00000103 gives slot 3, and 0x00000005 gives slot 0.
    int slot = ((word >> 8) & 0xFF) != 0 ? static_cast<int>(word & 0xFF) : 0;
    int length = get_u16le(record + 51);
    // The buffer grows when header plus data will not fit. oxet_realloc copies the old contents,
    // so the header already read survives, and record is re-read because the block has moved.
    if (length + OXET_RECORD_HEADER > context->receive_size)
    {
        context->receive_buffer = static_cast<std::uint8_t*>(
            oxet_realloc(context, context->receive_buffer, static_cast<std::size_t>(length) + 1092));
        context->receive_size = length + 1092;
        record = context->receive_buffer;
    }
    // The data is read in full before the slot is checked, so a dropped record still leaves the
    // stream positioned at the next unit.
    status = ReadRest(context, record + OXET_RECORD_HEADER, length);
    if (!(status & 1))
    {
        return status;
    }

    // Slot numbers come from the network and from files: one beyond the
    // engine's slots is reported and the record dropped.
    if (slot >= OXET_MAX_TRACEPOINTS)
    {
        oxet_error_int("trace record dropped, unsupported tracepoint ", slot);
        return OXET_OK;
    }
    // A slot that the run did not name has no tracepoint name yet, so it is set up from this
    // record's word the first time one of its records arrives.
    if (context->tracepoint[slot].name == nullptr)
    {
        AdoptSlot(context, slot, word);
    }

    ++context->packets_received;
    // The byte count comes from offset 49, not from the data length at offset 51 that sized the
    // read.
    context->bytes_received += get_u16le(record + 49);
    if (Displayed(context))
    {
        oxet_display_record(context, record);
    }
    if (context->data_out != nullptr)
    {
        // The whole record, header and data, is appended to the data file exactly as it was
        // received.
        std::fwrite(record, 1, static_cast<std::size_t>(length) + OXET_RECORD_HEADER, context->data_out);
    }
    // A page prompt that returns 0 makes this record's status 0. Zero is even, so the receive loop
    // stops.
    if (oxet_page_prompt(context) == 0)
    {
        return 0;
    }
    return OXET_OK;
}

std::uint32_t ReceiveItem(oxet_context_t* context)
{
    // The item's 4 header bytes, length and tag, are already in the receive buffer. Tags 1 and 47
    // are read and acted on; the value of any other tag is skipped.
    std::uint8_t* item = context->receive_buffer;
    int tag = get_u16le(item + 2);
    if (tag == 1 || tag == 47)
    {
        std::uint32_t status = ReadItemValue(context, item, context->receive_size);
        if (!(status & 1))
        {
            return status;
        }
        // A length larger than the buffer means the value was cut short. The length is set to 0,
        // so oxet_item_value returns 0 instead of reading a number from a partial value.
        if (get_u16le(item) > context->receive_size)
        {
            put_u16le(item, 0); // longer than kept: its value is not a number
        }
        if (tag == 1)
        {
            oxet_report_message(context, oxet_item_value(item));
        }
        else
        {
            // A new router type discards the cached name, so the next slot adopted by AdoptSlot
            // goes through oxet_set_router_type and reloads the events of every slot.
            context->router_type = static_cast<int>(oxet_item_value(item));
            if (context->router_type_name != nullptr)
            {
                oxet_free(context, context->router_type_name);
                context->router_type_name = nullptr;
            }
        }
        return OXET_OK;
    }
    int length = get_u16le(item);
    if (length > 4)
    {
        std::uint32_t status = oxet_skip(context, static_cast<std::uint32_t>(length - 4));
        // An end of input inside an item's value is a truncated message, not a clean end of the
        // trace.
        return status == OXET_END_OF_INPUT ? OXET_INVALID_MESSAGE : status;
    }
    return OXET_OK;
}

} // namespace

// ---- Items ---------------------------------------------------------------------------

std::uint16_t get_u16le(const std::uint8_t* p)
{
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t get_u32le(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put_u16le(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void put_u32le(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

// Writes the length (value length plus the 4 header bytes), then the tag, then the value, and
// returns the offset of the next item: a tag-9 item with a 4-byte value at offset 8 fills bytes
// 8..15 and returns 16.
int oxet_put_item(int tag, int length, const void* value, std::uint8_t* buffer, int offset)
{
    put_u16le(buffer + offset, static_cast<std::uint16_t>(length + 4));
    put_u16le(buffer + offset + 2, static_cast<std::uint16_t>(tag));
    if (length > 0)
    {
        std::memcpy(buffer + offset + 4, value, static_cast<std::size_t>(length));
    }
    return offset + length + 4;
}

// The total length selects the value width: 5 means 1 byte, 6 means 2 and 8 means 4. Any other
// length, including 0 or a long string value, gives 0.
std::uint32_t oxet_item_value(const std::uint8_t* item)
{
    switch (get_u16le(item))
    {
    case 5:
        return item[4];
    case 6:
        return get_u16le(item + 4);
    case 8:
        return get_u32le(item + 4);
    default:
        return 0;
    }
}

std::string oxet_facility_name()
{
    // Three upper-case letters that the router's trace facility expects.
    std::string name = "TRC";
    // OXET_FACILITY replaces the default only when it is exactly three letters, and it is then
    // upper-cased; otherwise it is ignored and "TRC" is used.
    const char* value = std::getenv("OXET_FACILITY");
    if (value != nullptr && std::strlen(value) == 3)
    {
        bool letters = true;
        for (int i = 0; i < 3; ++i)
        {
            letters = letters && std::isalpha(static_cast<unsigned char>(value[i]));
        }
        if (letters)
        {
            name = value;
            oxet_strupr(name.data());
        }
    }
    return name;
}

// Reads one item into a buffer of OXET_ITEM_BUFFER bytes, keeping at most OXET_ITEM_KEPT bytes of
// it, header included.
std::uint32_t oxet_read_item(oxet_context_t* context, std::uint8_t* buffer)
{
    std::uint32_t status = oxet_read(context, buffer, 4);
    if (!(status & 1))
    {
        return status;
    }
    int length = get_u16le(buffer);
    if (length <= 4)
    {
        return OXET_OK;
    }
    // An item longer than kept is read in full; the rest is discarded.
    int kept = length < OXET_ITEM_KEPT ? length : OXET_ITEM_KEPT;
    status = oxet_read(context, buffer + 4, kept - 4);
    if ((status & 1) && length > kept)
    {
        status = oxet_skip(context, static_cast<std::uint32_t>(length - kept));
        // The stored length is reduced to the kept length, so later code such as oxet_item_value
        // never looks past the bytes that were read.
        put_u16le(buffer, static_cast<std::uint16_t>(kept));
    }
    // While waiting for a response, a closed input counts as a failed exchange rather than a clean
    // end of input.
    return status == OXET_END_OF_INPUT ? OXET_SEND_RECEIVE_FAILED : status;
}

std::uint32_t oxet_skip(oxet_context_t* context, std::uint32_t count)
{
    // Discards the bytes in 32-byte pieces, so the length of the skip needs no buffer of its own;
    // the first failing read ends the skip with its status.
    std::uint8_t scratch[32];
    while (count > 0)
    {
        int piece = count < sizeof scratch ? static_cast<int>(count) : static_cast<int>(sizeof scratch);
        std::uint32_t status = oxet_read(context, scratch, piece);
        if (!(status & 1))
        {
            return status;
        }
        count -= static_cast<std::uint32_t>(piece);
    }
    return OXET_OK;
}

// ---- Requests and responses ----------------------------------------------------------

std::uint32_t oxet_start_trace(oxet_context_t* context)
{
    // Builds START_TRACE as a sequence of items: the message type, the facility name, and word
    // items for the capture size, buffer size, maximum buffers and item15_value set by SetDefaults
    // and the options.
    auto* request = static_cast<std::uint8_t*>(oxet_alloc(context, OXET_ITEM_BUFFER));
    std::string facility = oxet_facility_name();
    // The facility name is a counted string: a length byte of 3, then the three letters from
    // oxet_facility_name.
    std::uint8_t name[4] = {3, static_cast<std::uint8_t>(facility[0]), static_cast<std::uint8_t>(facility[1]),
                            static_cast<std::uint8_t>(facility[2])};
    int offset = PutWord(1, START_TRACE, request, 0);
    offset = oxet_put_item(9, 4, name, request, offset);
    offset = PutWord(3, 0, request, offset);
    offset = PutWord(13, 5, request, offset);
    offset = PutWord(14, static_cast<std::uint32_t>(context->capture_size), request, offset);
    offset = PutWord(29, static_cast<std::uint32_t>(context->buffer_size), request, offset);
    offset = PutWord(30, static_cast<std::uint32_t>(context->max_buffers), request, offset);
    offset = PutWord(15, context->item15_value, request, offset);
    std::uint32_t status = oxet_send(context, request, offset);
    // The request is freed whatever the send returned; only the send status goes back to the
    // caller.
    oxet_free(context, request);
    return status;
}

std::uint32_t oxet_start_response(oxet_context_t* context)
{
    // The first item must be a tag-1 message whose value is START_TRACE_RESPONSE. Then items are
    // read until both the trace id (tag 4) and the status (tag 23) have arrived, or until a read
    // fails.
    std::uint8_t item[OXET_ITEM_BUFFER];
    std::uint8_t collection[OXET_START_COLLECTION];
    int collected = 0;
    // Stays as OXET_SEND_RECEIVE_FAILED unless a tag-23 item arrives, so a response that ends
    // before its status counts as a failure.
    std::uint32_t status = OXET_SEND_RECEIVE_FAILED;

    if (!(oxet_read_item(context, item) & 1))
    {
        return OXET_SEND_RECEIVE_FAILED;
    }
    if (get_u16le(item + 2) != 1 || oxet_item_value(item) != START_TRACE_RESPONSE)
    {
        oxet_error("invalid trace message received");
        return OXET_INVALID_MESSAGE;
    }
    // Copies each whole item into the collection while there is room; an item that would overflow
    // it, or whose length is below 4, is left out without an error.
    auto collect = [&]()
    {
        int length = get_u16le(item);
        if (length >= 4 && collected + length <= OXET_START_COLLECTION)
        {
            std::memcpy(collection + collected, item, static_cast<std::size_t>(length));
            collected += length;
        }
    };
    collect();

    bool sawTraceId = false;
    bool sawStatus = false;
    bool sawRouterType = false;
    while (!(sawTraceId && sawStatus))
    {
        if (!(oxet_read_item(context, item) & 1))
        {
            break;
        }
        switch (get_u16le(item + 2))
        {
        case 4:
            context->trace_id = oxet_item_value(item);
            sawTraceId = true;
            break;
        case 23:
            status = oxet_item_value(item);
            sawStatus = true;
            break;
        case 47:
            context->router_type = static_cast<int>(oxet_item_value(item));
            sawRouterType = true;
            break;
        default:
            break;
        }
        // Items of every tag, unknown ones included, are collected, in the order they arrived.
        collect();
    }
    // The response items are written to the data file only when they include a router type (tag
    // 47). Read back through the receive loop, they reach ReceiveItem, which restores the router
    // type from that tag.
    if (context->data_out != nullptr && collected > 0 && sawRouterType)
    {
        std::fwrite(collection, 1, static_cast<std::size_t>(collected), context->data_out);
    }
    return status;
}

std::uint32_t oxet_trace_on(oxet_context_t* context, int slot)
{
    // Assumes slot is below OXET_MAX_TRACEPOINTS and that the trace id from the START_TRACE
    // response is already set.
    const oxet_tracepoint_t& tracepoint = context->tracepoint[slot];
    auto* request = static_cast<std::uint8_t*>(oxet_alloc(context, OXET_ITEM_BUFFER));
    int offset = PutWord(1, TRACE_ON, request, 0);
    offset = PutWord(4, context->trace_id, request, offset);
    // The tracepoint's prepared item list begins with its own 16-bit length and is copied as it
    // stands, but never more than OXET_ITEM_CAPACITY bytes.
    if (tracepoint.item_list != nullptr)
    {
        int length = get_u16le(tracepoint.item_list);
        if (length > OXET_ITEM_CAPACITY)
        {
            length = OXET_ITEM_CAPACITY;
        }
        std::memcpy(request + offset, tracepoint.item_list, static_cast<std::size_t>(length));
        offset += length;
    }
    // Tag 16 is 1 only for the last counted slot: with three tracepoints, slots 0 and 1 send 0 and
    // slot 2 sends 1.
    offset = PutWord(16, slot == context->tracepoint_count - 1 ? 1 : 0, request, offset);
    offset = PutWord(17, tracepoint.id, request, offset);
    std::uint8_t selector[8];
    put_u32le(selector, tracepoint.selector[0]);
    put_u32le(selector + 4, tracepoint.selector[1]);
    offset = oxet_put_item(18, 8, selector, request, offset);
    // Tags 19 to 22 are always sent, each with the value 0.
    for (int tag = 19; tag <= 22; ++tag)
    {
        offset = PutWord(tag, 0, request, offset);
    }
    std::uint32_t status = oxet_send(context, request, offset);
    oxet_free(context, request);
    return status;
}

std::uint32_t oxet_trace_on_response(oxet_context_t* context)
{
    std::uint8_t item[OXET_ITEM_BUFFER];
    std::uint32_t status = OXET_OK;
    int activated = 0;
    bool sawA = false;
    bool sawB = false;
    // Reads items until both tag 24 and tag 25 have been seen, or until the status turns even.
    // Even status comes from a failed read, a wrong message type, an unknown tag, or an even value
    // in a tag-23 item.
    while (!(sawA && sawB) && (status & 1))
    {
        std::uint32_t readStatus = oxet_read_item(context, item);
        if (!(readStatus & 1))
        {
            status = readStatus;
            break;
        }
        switch (get_u16le(item + 2))
        {
        case 1:
            if (oxet_item_value(item) != TRACE_ON_RESPONSE)
            {
                status = OXET_INVALID_MESSAGE;
            }
            break;
        case 4:
            break;
        case 23:
            status = oxet_item_value(item);
            break;
        case 24:
            sawA = true;
            break;
        case 25:
            sawB = true;
            break;
        case 28:
            // Each tag-28 item counts one more activated tracepoint; the total is added to the
            // run's count even when the response fails part way.
            ++activated;
            break;
        default:
            oxet_error("invalid message TAG received");
            status = OXET_INVALID_MESSAGE;
            break;
        }
    }
    context->activated_count += activated;
    return status;
}

void oxet_report_message(oxet_context_t* context, std::uint32_t type)
{
    // Without the display flag nothing is printed, so a message item is then only consumed.
    if (!Displayed(context))
    {
        return;
    }
    const char* name = "Unknown";
    switch (type)
    {
    case START_TRACE_RESPONSE:
        name = "START_TRACE_RESPONSE";
        break;
    case TRACE_ON_RESPONSE:
        name = "TRACE_ON_RESPONSE";
        break;
    case SHOW_TRACE_RESPONSE:
        name = "SHOW_TRACE_RESPONSE";
        break;
    default:
        break;
    }
    oxet_printf(context, "\n\n-OXET- %s(%d) message received", name, static_cast<int>(type));
}

// ---- The receive loop -------------------------------------------------------------------

std::uint32_t oxet_receive_loop(oxet_context_t* context)
{
    // Each call starts from a new receive buffer sized for one record at the configured capture
    // size; ReceiveRecord grows it when a longer record arrives.
    if (context->receive_buffer != nullptr)
    {
        oxet_free(context, context->receive_buffer);
    }
    context->receive_size = context->capture_size + OXET_RECORD_HEADER;
    context->receive_buffer =
        static_cast<std::uint8_t*>(oxet_alloc(context, static_cast<std::size_t>(context->receive_size)));

    std::uint32_t status = OXET_OK;
    // The loop runs while the status is odd; each pass reads one unit, which is a filler, a
    // record, or a stray item.
    while (status & 1)
    {
        if (oxet_stop_forced())
        {
            oxet_check_stop(); // input that never waits still sees a forced stop
        }
        if (oxet_is_terminate_requested())
        {
            break;
        }
        int got = 0;
        // got tells a clean end, where no byte of a new unit has arrived, apart from an end of
        // input in the middle of its first 4 bytes.
        status = oxet_read_counted(context, context->receive_buffer, 4, &got);
        if (!(status & 1))
        {
            if (status == OXET_END_OF_INPUT && got != 0)
            {
                oxet_error("truncated trace message at the end of the input");
                status = OXET_INVALID_MESSAGE;
            }
            break;
        }
        std::uint32_t first = get_u32le(context->receive_buffer);
        if (first == STREAM_FILLER)
        {
            // A filler is 8 bytes in all: its 4 remaining bytes are read and thrown away.
            status = ReadRest(context, context->receive_buffer, 4);
        }
        else if (first == STREAM_RECORD)
        {
            status = ReceiveRecord(context);
        }
        else
        {
            status = ReceiveItem(context);
        }
    }
    // Any even status, a clean end of input included, disconnects the run's input before
    // returning.
    if (!(status & 1))
    {
        oxet_disconnect(context);
    }
    if (oxet_is_terminate_requested())
    {
        oxet_end_thread();
    }
    return status;
}
