// Pivel, the maintenance operation protocol of the Corvane suite: down-line
// loading and up-line dumping, boot requests, remote console reservation,
// system identification with its information items, and counters; and the
// contexts of the router's Pivel tracepoint records.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/lan.h"
#include "oxet/engine/decoders/pivel.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

namespace
{

// Level number of every type entry and of the test/XID context.
constexpr std::uint16_t LEVEL_PIVEL = 3002;
constexpr int DEVICE_NAME_LIMIT = 18; // a boot's device name count is below this
// A software ID length from 1 to 127 introduces a name. The values 0, 254 and 255 have
// verbose-only texts, and 128 to 253 show only the label.
constexpr int SOFTWARE_NAME_LIMIT = 128;
// A 16-bit little-endian type, then a 1-byte value length.
constexpr int ITEM_HEADER_SIZE = 3;

// ---- Device models ------------------------------------------------------------------------------

// The device-model names of the device types 0 to 227; every code not listed
// here is "reserved", and a code above 227 shows the name of 227.
struct DeviceModel
{
    // Must lie from 0 to 227, since MakeDeviceNames writes it at index code + 1 of a 229-slot
    // array built during constant evaluation.
    int code;
    const char* name;
};
// Order does not matter, but if a code were listed twice, the later name would win, because
// MakeDeviceNames writes them in order.
constexpr DeviceModel DEVICE_MODELS[] = {
    {1, "Quellmark LN-1 LAN adapter"},
    {2, "Quellmark LN-2 LAN adapter"},
    {3, "Quellmark SX-1 synchronous line card"},
    {5, "Quellmark SX-2 synchronous line card"},
    {7, "Quellmark TS-8 terminal server"},
    {8, "Quellmark TS-16 terminal server"},
    {9, "Quellmark TS-32 terminal server"},
    {11, "Quellmark BR-100 bridge"},
    {12, "Quellmark BR-200 bridge"},
    {14, "Quellmark WR-1 router"},
    {15, "Quellmark WR-2 router"},
    {16, "Quellmark WR-4 router"},
    {18, "Quellmark WR-8 router"},
    {20, "Quellmark FX-1 FDDI concentrator"},
    {22, "Quellmark FX-2 FDDI concentrator"},
    {30, "Orrindel BR-1 bridge-router"},
    {31, "Orrindel BR-2 bridge-router"},
    {32, "Orrindel BR-4 bridge-router"},
    {33, "Orrindel AR-1 access router"},
    {34, "Orrindel AR-2 access router"},
    {35, "Orrindel WS-1 workgroup switch"},
    {36, "Orrindel WS-2 workgroup switch"},
    {37, "Orrindel CR-1 core router"},
    {40, "Vantor PC LAN adapter"},
    {41, "Vantor PC LAN adapter II"},
    {45, "Helmar 8-port line multiplexer"},
    {46, "Helmar 16-port line multiplexer"},
    {50, "Tessaly print server"},
    {51, "Tessaly file server"},
    {60, "Kestrin workstation"},
    {61, "Kestrin workstation II"},
    {70, "Marrow disk controller"},
    {80, "Ostrel token ring adapter"},
    {90, "Generic Ethernet host"},
    {91, "Generic FDDI host"},
    {100, "Generic serial host"},
};
// Covers codes 0 to 227.
constexpr int DEVICE_TYPE_COUNT = 228;

// Index 0 holds the label and code n goes at index n + 1. Every slot starts as "reserved" before
// the models overwrite theirs; for example, code 14 lands at index 15.
constexpr std::array<const char*, DEVICE_TYPE_COUNT + 1> MakeDeviceNames()
{
    std::array<const char*, DEVICE_TYPE_COUNT + 1> names{};
    names[0] = "Device name";
    for (int code = 0; code < DEVICE_TYPE_COUNT; ++code)
    {
        names[code + 1] = "reserved";
    }
    for (const DeviceModel& model : DEVICE_MODELS)
    {
        names[model.code + 1] = model.name;
    }
    return names;
}
constexpr std::array<const char*, DEVICE_TYPE_COUNT + 1> DEVICE_NAMES = MakeDeviceNames();
// Its count of 229 includes the label slot.
constexpr name_list_t device_types = {static_cast<std::uint32_t>(DEVICE_NAMES.size()), DEVICE_NAMES.data()};

// ---- Lists and flags ----------------------------------------------------------------------------

constexpr const char* PROGRAM_TYPE_NAMES[] = {
    "Program type",     "Secondary loader", "Tertiary loader", "System image",
    "Management image", "CMIP script file", "illegal",
};
constexpr name_list_t program_types = make_name_list(PROGRAM_TYPE_NAMES);

// Names the value of information item 400.
constexpr const char* DATALINK_TYPE_NAMES[] = {
    "Datalink type", "illegal", "CSMA-CD", "Kolbe", "LAPB", "HDLC", "FDDI", "illegal",
};
constexpr name_list_t datalink_types = make_name_list(DATALINK_TYPE_NAMES);

// Read from byte 1 of a console command.
constexpr flag_entry_t CONSOLE_COMMAND_FLAGS[] = {
    {0, "Console Command"}, {0x01, "message 1"}, {0x02, "break"}, {0xFF, "Unexpected bits set"}};
constexpr flag_table_t console_command_flags = make_flag_table(CONSOLE_COMMAND_FLAGS);

constexpr flag_entry_t CONSOLE_RESPONSE_FLAGS[] = {{0, "Console Response"},
                                                   {0x01, "message 1"},
                                                   {0x02, "command data lost"},
                                                   {0x04, "response data lost"},
                                                   {0xFF, "Unexpected bits set"}};
constexpr flag_table_t console_response_flags = make_flag_table(CONSOLE_RESPONSE_FLAGS);

// Bit 0x02 is what makes pivel_boot_tail read a device name.
constexpr flag_entry_t BOOT_CONTROL_FLAGS[] = {{0, "Boot Control"},
                                               {0x01, "Requesting system"},
                                               {0x02, "Specified device"},
                                               {0xFF, "Unexpected bits set"}};
constexpr flag_table_t boot_control_flags = make_flag_table(BOOT_CONTROL_FLAGS);

// Names the first byte of information item 2; its second byte is shown separately as "functions
// 8-15".
constexpr flag_entry_t FUNCTION_FLAGS[] = {
    {0, "Functions"},
    {0x01, "Loop Server"},
    {0x02, "Dump Client"},
    {0x04, "Primary Loader Client"},
    {0x08, "Multi-block Loader Client"},
    {0x10, "Boot"},
    {0x20, "Console"},
    {0x40, "Datalink Counters"},
    {0x80, "Console reserved"},
};
constexpr flag_table_t function_flags = make_flag_table(FUNCTION_FLAGS);

// ---- Messages -----------------------------------------------------------------------------------

constexpr decode_field_t DUMP_REQUEST_FIELDS[] = {
    {1, fmt_u32le_hex, 0, "memory address", DETAIL_BRIEF},
    {5, fmt_u16le_decimal, 0, "count", DETAIL_VERBOSE},
};
// The 8-byte verification fills bytes 1 to 8, the processor byte is 9, and pivel_boot_tail parses
// from the control byte at 10.
constexpr decode_field_t BOOT_FIELDS[] = {
    {1, pivel_verification, 0, "Verification", DETAIL_VERBOSE},
    {9, fmt_u8_hex_nonzero, 0, "Communication processor", DETAIL_VERBOSE},
    {10, pivel_boot_tail, 0, nullptr, DETAIL_BRIEF},
};
// Byte 1 is not shown; the information items run from byte 4 to the end.
constexpr decode_field_t SYSTEM_ID_FIELDS[] = {
    {2, fmt_u16le_hex, 0, "Receipt number", DETAIL_VERBOSE},
    {4, pivel_info_items, 0, nullptr, DETAIL_BRIEF},
};
// The last field is given offset 0 because pivel_request_program_tail finds the software ID's
// length byte at offset + 4 itself.
constexpr decode_field_t PROGRAM_REQUEST_FIELDS[] = {
    {1, fmt_list_u8, device_types.count, device_types, DETAIL_VERBOSE},
    {2, fmt_version1, 'V', nullptr, DETAIL_VERBOSE},
    {3, fmt_list_u8, program_types.count, program_types, DETAIL_VERBOSE},
    {4, pivel_software_id, 0, "Software ID", DETAIL_VERBOSE},
    {0, pivel_request_program_tail, 0, nullptr, DETAIL_VERBOSE},
};
// Bytes 7 onwards are read as information items, so no field starts at byte 7.
constexpr decode_field_t DUMP_SERVICE_FIELDS[] = {
    {1, fmt_list_u8, device_types.count, device_types, DETAIL_VERBOSE},
    {2, fmt_version1, 'V', nullptr, DETAIL_VERBOSE},
    {3, fmt_u32le_hex, 0, "Memory size", DETAIL_VERBOSE},
    {8, pivel_info_items, 0, nullptr, DETAIL_VERBOSE},
};
constexpr decode_field_t DUMP_DATA_FIELDS[] = {
    {1, fmt_u32le_hex, 0, "memory address", DETAIL_BRIEF},
};
constexpr decode_field_t CONSOLE_COMMAND_FIELDS[] = {
    {1, fmt_flags8, 0, console_command_flags, DETAIL_VERBOSE},
};
constexpr decode_field_t CONSOLE_RESPONSE_FIELDS[] = {
    {1, fmt_flags8, 0, console_response_flags, DETAIL_VERBOSE},
};

// Only the code byte; these messages show nothing beyond their name.
constexpr decode_length_t CODE_ONLY = {sel_const, 1};
constexpr decode_length_t REST = {len_rest, 0};

// Picked by byte 0. Codes 16, 18, 22, 23 and 25 have no entry.
constexpr decode_entry_t TYPE_ENTRIES[] = {
    {0, "Memory load with transfer address", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {1, "Dump complete", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {2, "Memory load", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {3, "Assistance volunteer", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {4, "Request Memory dump", DUMP_REQUEST_FIELDS, {sel_const, 7}, nullptr, LEVEL_PIVEL},
    {5, "Request ID", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {6, "Boot", BOOT_FIELDS, REST, nullptr, LEVEL_PIVEL},
    {7, "System ID", SYSTEM_ID_FIELDS, REST, nullptr, LEVEL_PIVEL},
    {8, "Request program", PROGRAM_REQUEST_FIELDS, REST, nullptr, LEVEL_PIVEL},
    {9, "Request counters", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {10, "Request memory load", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {11, "CSMA-CD counters", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {12, "Request dump service", DUMP_SERVICE_FIELDS, REST, nullptr, LEVEL_PIVEL},
    {13, "Reserve console", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {14, "Memory dump data", DUMP_DATA_FIELDS, REST, nullptr, LEVEL_PIVEL},
    {15, "Release Console", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {17, "Console command/poll", CONSOLE_COMMAND_FIELDS, {sel_const, 2}, nullptr, LEVEL_PIVEL},
    {19, "Console response/ack", CONSOLE_RESPONSE_FIELDS, {sel_const, 2}, nullptr, LEVEL_PIVEL},
    {20, "Parameter load with transfer address", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {21, "Counters", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {24, "point-to-point loop data", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
    {26, "point-to-point looped data", {}, CODE_ONLY, nullptr, LEVEL_PIVEL},
};

} // namespace

constexpr decode_table_t pivel_type_table = {0, sel_u8, TYPE_ENTRIES, "Pivel types"};

namespace
{

// The tracepoint contexts; the loopback contexts skip the 16-bit skip count
// and the bytes it counts before the loopback function.
constexpr decode_entry_t CONTEXT_ENTRIES[] = {
    {0, "Unknown", {}, {sel_const, 0}, &pivel_type_table, 0},
    {1, "Load/Dump", {}, {sel_const, 0}, &pivel_type_table, 0},
    {2, "Load/Dump", {}, {sel_const, 0}, &pivel_type_table, 0},
    {3, "Remote Console", {}, {sel_const, 0}, &pivel_type_table, 0},
    {4, "Remote Console", {}, {sel_const, 0}, &pivel_type_table, 0},
    {5, "CTP", {}, {len_after_counted_u16le, 0}, &ctp_function_table, 0},
    {6, "CTP", {}, {len_after_counted_u16le, 0}, &ctp_function_table, 0},
    {7, "test/XID", {}, {sel_const, 0}, nullptr, LEVEL_PIVEL},
};

} // namespace

// The entry is picked by sel_word0 from the record's first word.
constexpr decode_table_t pivel_context_table = {0, sel_word0, CONTEXT_ENTRIES, "Pivel Context"};

namespace
{

// Prints one information item with end lowered to the item's own end, so a
// value shorter than its type expects shows nothing rather than the next
// item's bytes; a value that does not fit is dropped from the line.
template <typename Print> void PrintItemValue(decode_ctx_t* context, int itemEnd, Print print)
{
    int savedEnd = context->end;
    // min keeps the lowered end from going past the real end of the data.
    context->end = std::min(context->end, context->base + itemEnd);
    // The line position is saved so a value cut short can be wiped from the line.
    int lineBefore = context->line_used;
    context->short_read = false;
    print();
    if (context->short_read)
    {
        context->line_used = lineBefore;
        // The line is truncated back to where the value began, so no partial text stays behind.
        context->line[lineBefore] = '\0';
        context->short_read = false;
    }
    // The full end is restored so that later items see the whole data again.
    context->end = savedEnd;
}

// Types with their own formatter print and return at once. The others set one of three labels,
// which picks a hex dump of the whole length, a MAC address or a little-endian 16-bit number. An
// unknown type becomes a hex dump labelled with its length and type, such as "1 byte of unknown
// option 500".
void PrintItem(decode_ctx_t* context, int type, int length, int value)
{
    const char* hexLabel = nullptr;
    const char* macLabel = nullptr;
    const char* wordLabel = nullptr;
    switch (type)
    {
    case 0:
        hexLabel = "Memory load with transfer address";
        break;
    case 1:
        fmt_version2(context, 'V', nullptr, value);
        return;
    case 2:
        fmt_flags8(context, 0, function_flags, value);
        fmt_expect_u8(context, 0, "functions 8-15", value + 1);
        return;
    case 3:
        macLabel = "Console user";
        break;
    case 4:
        wordLabel = "reservation timer";
        break;
    case 5:
        wordLabel = "console command size";
        break;
    case 6:
        wordLabel = "console response size";
        break;
    case 7:
        macLabel = "hardware address";
        break;
    case 8:
        pivel_v3_time(context, 0, "V3 System time", value);
        return;
    case 9:
        macLabel = "V4 node id";
        break;
    case 10:
        pivel_v4_time(context, 0, "V4 system time", value);
        return;
    case 11:
        hexLabel = "V4 node name part 1";
        break;
    case 12:
        hexLabel = "V4 node name part 2";
        break;
    case 13:
        hexLabel = "V4 station FDDI ID";
        break;
    case 100:
        fmt_list_u8(context, device_types.count, device_types, value);
        return;
    case 200:
        pivel_software_id(context, 0, "Software ID", value);
        return;
    case 400:
        fmt_list_u8(context, datalink_types.count, datalink_types, value);
        return;
    case 401:
        wordLabel = "Buffer size";
        break;
    default:
        break;
    }
    if (hexLabel != nullptr)
    {
        fmt_hex_data(context, static_cast<std::uint32_t>(length), hexLabel, value);
    }
    else if (macLabel != nullptr)
    {
        fmt_mac(context, 0, macLabel, value);
    }
    else if (wordLabel != nullptr)
    {
        fmt_u16le_decimal(context, 0, wordLabel, value);
    }
    else
    {
        char label[64];
        std::snprintf(label, sizeof label, "%d byte%s of unknown option %d", length, length == 1 ? "" : "s",
                      type);
        fmt_hex_data(context, static_cast<std::uint32_t>(length), label, value);
    }
}

// The characters of a name: below 33 as "{0x%02X}", the others as they stand.
void AppendName(decode_ctx_t* context, int offset, int count)
{
    // The count is clamped to the bytes present; a count of 10 with 6 bytes remaining shows 6.
    int shown = std::min(count, std::max(0, context->remaining(offset)));
    const std::uint8_t* name = context->bytes(offset, shown);
    if (name == nullptr)
    {
        return;
    }
    for (int index = 0; index < shown; ++index)
    {
        // Space (32) is below 33, so it shows as "{0x20}".
        if (name[index] < 33)
        {
            context->appendf("{0x%02X}", name[index]);
        }
        else
        {
            context->append_char(static_cast<char>(name[index]));
        }
    }
}

} // namespace

DECODE_FORMATTER(pivel_software_id)
{
    (void)param;
    // The byte at offset is the name's length, and the name follows it. The label is written even
    // when the length has no text.
    int length = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    field_begin(context, arg.label());
    if (length >= 1 && length < SOFTWARE_NAME_LIMIT)
    {
        AppendName(context, offset + 1, length);
    }
    else if (context->verbose())
    {
        if (length == 0)
        {
            context->append("No software ID");
        }
        else if (length == 255)
        {
            context->append("Standard operating system");
        }
        else if (length == 254)
        {
            context->append("Maintenance system");
        }
    }
    return 0;
}

DECODE_FORMATTER(pivel_verification)
{
    (void)param;
    const std::uint8_t* value = context->bytes(offset, 8);
    if (value == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // Printable here means 0x20 or above. If any byte is below that, all 8 bytes print as one hex
    // number in byte order.
    if (std::all_of(value, value + 8, [](std::uint8_t byte) { return byte >= 0x20; }))
    {
        context->appendf("%c%c%c%c%c%c%c%c", value[0], value[1], value[2], value[3], value[4], value[5],
                         value[6], value[7]);
    }
    else
    {
        context->appendf("0x%02X%02X%02X%02X%02X%02X%02X%02X", value[0], value[1], value[2], value[3],
                         value[4], value[5], value[6], value[7]);
    }
    return 0;
}

// A Boot from its control byte: the control flags, the device name when one
// is announced, the software and script identifications.
DECODE_FORMATTER(pivel_boot_tail)
{
    (void)param;
    (void)arg;
    std::uint8_t control = context->u8(offset);
    // A control byte of 0 shows nothing, not even the software IDs that may follow.
    if (context->short_read || control == 0)
    {
        return 0;
    }
    fmt_flags8(context, 0, boot_control_flags, offset);
    context->flush_line();
    int position = offset + 1;
    if ((control & 0x02) != 0)
    {
        // A device name count of 18 or more ends the parse, so the software IDs are not shown.
        if (!context->has(position, 1) || context->u8(position) >= DEVICE_NAME_LIMIT)
        {
            return 0;
        }
        int count = context->u8(position);
        field_begin(context, "Device name");
        int shown = std::min(count, std::max(0, context->remaining(position + 1)));
        const std::uint8_t* name = context->bytes(position + 1, shown);
        if (name != nullptr)
        {
            context->append(reinterpret_cast<const char*>(name), shown);
        }
        context->flush_line();
        // The position moves by the full count even when the shown name was cut at the end of the
        // data.
        position += 1 + count;
    }
    if (context->remaining(position) > 0)
    {
        int length = context->u8(position);
        pivel_software_id(context, 0, "Software ID", position);
        // Only a length below 128 is followed by a name. For example, length 5 moves 6 bytes, and
        // any other length moves just past the length byte.
        position += length < SOFTWARE_NAME_LIMIT ? 1 + length : 1;
        context->flush_line();
    }
    if (context->remaining(position) > 0)
    {
        pivel_software_id(context, 0, "Script ID", position);
    }
    return 0;
}

DECODE_FORMATTER(pivel_request_program_tail)
{
    (void)param;
    (void)arg;
    // offset is 0 here, so offset + 4 is the software ID's length byte. The items begin after that
    // byte, the name and one more byte: length 3 puts them at 9. A length above 128 counts as no
    // name.
    int length = context->has(offset + 4, 1) ? context->u8(offset + 4) : 0;
    if (length > SOFTWARE_NAME_LIMIT)
    {
        length = 0;
    }
    return pivel_info_items(context, 0, nullptr, offset + 4 + 1 + length + 1);
}

// The information items from offset to the end of the data. Only the
// hardware address shows in brief output.
DECODE_FORMATTER(pivel_info_items)
{
    (void)param;
    (void)arg;
    int position = offset;
    while (context->has(position, ITEM_HEADER_SIZE))
    {
        int type = context->u16le(position);
        int length = context->u8(position + 2);
        int value = position + ITEM_HEADER_SIZE;
        // An item is shown only if its value is wholly in the data. The position advances past it
        // either way, and the has() check of the next header ends the walk.
        if (context->has(value, length) && (type == 7 || context->verbose()))
        {
            context->flush_line();
            // The end is lowered to this item's end, so its value cannot read the next item's
            // bytes.
            PrintItemValue(context, value + length, [&] { PrintItem(context, type, length, value); });
        }
        position = value + length;
    }
    return 0;
}

DECODE_FORMATTER(pivel_v3_time)
{
    (void)param;
    const std::uint8_t* time = context->bytes(offset, 8);
    if (time == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    // Each of the 8 bytes prints as two decimal digits. For example, bytes 20, 1, 3, 4, 5, 6, 7, 8
    // give "2001-03-04 05:06:07.08".
    context->appendf("%02d%02d-%02d-%02d %02d:%02d:%02d.%02d", time[0], time[1], time[2], time[3], time[4],
                     time[5], time[6], time[7]);
    return 0;
}

DECODE_FORMATTER(pivel_v4_time)
{
    (void)param;
    const std::uint8_t* bytes = context->bytes(offset, 8);
    if (bytes == nullptr)
    {
        return 0;
    }
    std::uint64_t value = 0;
    // The 8 bytes are read little-endian; bytes 01 00 00 00 00 00 00 00 give 1.
    for (int index = 7; index >= 0; --index)
    {
        value = value << 8 | bytes[index];
    }
    char text[32];
    int size = sizeof text;
    if (utc_format(text, &size, static_cast<std::int64_t>(value)) != 0)
    {
        // A time the formatter cannot show is given as its bytes.
        fmt_hex_data(context, 8, arg, offset);
        return 0;
    }
    field_begin(context, arg.label());
    context->appendf("%s", text);
    return 0;
}

namespace
{

// The context table leads into the type table for contexts 0 to 4.
const decode_table_t* const TABLES[] = {&pivel_type_table, &pivel_context_table};
const name_list_t* const LISTS[] = {&device_types, &program_types, &datalink_types};
const flag_table_t* const FLAG_TABLES[] = {&console_command_flags, &console_response_flags,
                                           &boot_control_flags, &function_flags};

} // namespace

// The value-table slot is empty, with count 0.
const decoder_catalogue_t pivel_catalogue = {
    "Pivel", TABLES, std::size(TABLES), LISTS, std::size(LISTS), FLAG_TABLES, std::size(FLAG_TABLES),
    nullptr, 0,
};
