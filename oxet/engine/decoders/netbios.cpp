// NetBIOS over TCP/IP: the name service (UDP port 137), the datagram service
// (UDP port 138) with the SMB message a datagram carries, SMB transactions to
// the browse and logon mailslots, and the browser announcements.
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/netbios.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace
{

// LEVEL_NETBIOS marks the name-service row; the datagram row and the SMB, target and browse rows
// carry LEVEL_SMB, except the Browse target row, which carries 0.
constexpr std::uint16_t LEVEL_NETBIOS = 7009;
constexpr std::uint16_t LEVEL_SMB = 7010;
// The length byte that marks an encoded name: 32 letters, two per character, so nbns_encoded_name
// shows (32 + 1) / 2 = 16 characters and the walkers step 1 + 32 past the length byte.
constexpr int ENCODED_NAME_LENGTH = 32;
// Worked: 14 fixed bytes (type, flags, ID, address, port, length, offset, as nbdgm_header reads
// them) plus two names of length byte, 32 letters and terminator give 14 + 34 + 34 = 82.
constexpr int DATAGRAM_HEADER_SIZE = 82; // the header with both encoded names
// The word count sits at 32 and its words from 33, with two further bytes after them, so the name
// starts at 35 + 2 * words; 17 words put it at 35 + 34 = 69.
constexpr int SMB_HEADER_SIZE = 35;      // up to the parameter words
// The resource-record type whose data ResourceRecords shows as node flags and an IPv4 address;
// other types are hex-dumped or only stepped over.
constexpr int NAME_RECORD_TYPE = 32;

// Row 0 is the list's title; nbns_message indexes with the four-bit opcode plus one, so opcode 0
// is Query, 5 Registration, 6 Release, 7 WACK and 8 "Refreash".
constexpr const char* OPERATION_NAMES[] = {
    "Operation",    "Query",   "illegal", "illegal",  "illegal", "illegal",
    "Registration", "Release", "WACK",    "Refreash", "illegal",
};
constexpr name_list_t operations = make_name_list(OPERATION_NAMES);

// Row 0 is the title; nbns_message adds one to the low four bits of the second flags byte, so
// result code 0 is Success and 3 Name does not exist, named only on responses.
constexpr const char* RESULT_NAMES[] = {
    " Response",           "Success", "Format Error", "Server failure",   "Name does not exist",
    "Unsupported request", "Refused", "Active",       "Name in conflict", "illegal",
};
constexpr name_list_t results = make_name_list(RESULT_NAMES);

// Four names for the two-bit node type; NodeTypeName masks with 3, so no index reaches past the
// end.
constexpr const char* NODE_TYPE_NAMES[] = {"Broadcast node", "Point-to-point node", "Mixed mode node",
                                           "NetBIOS name server"};

// Row 0, with mask 0, is the title; each other row names one bit of the 32-bit little-endian word
// an announcement holds at offset 24.
constexpr flag_entry_t SERVER_TYPE_FLAGS[] = {
    {0, "Server type flags"},
    {0x1, "workstation"},
    {0x2, "server"},
    {0x4, "sqlserver"},
    {0x8, "domain_ctrl"},
    {0x10, "domain_bakctrl"},
    {0x20, "time_source"},
    {0x40, "afp"},
    {0x80, "novell"},
    {0x100, "domain_member"},
    {0x200, "printq_server"},
    {0x400, "dialin_server"},
    {0x800, "server_unix"},
    {0x1000, "nt"},
    {0x2000, "wfw"},
    {0x4000, "server_mfpn"},
    {0x8000, "server_nt"},
    {0x10000, "potential_browser"},
    {0x20000, "backup_browser"},
    {0x40000, "master_browser"},
    {0x80000, "domain_master"},
    {0x100000, "server_osf"},
    {0x200000, "server_vms"},
    {0x20000000, "alternate_xport"},
    {0x40000000, "local_list_only"},
    {0x80000000, "domain_enum"},
};
constexpr flag_table_t server_types = make_flag_table(SERVER_TYPE_FLAGS);

// ---- Name service and datagram header -----------------------------------------------------------

constexpr decode_field_t NAME_SERVICE_FIELDS[] = {
    {0, nbns_message, 0, nullptr, DETAIL_VERBOSE},
};
// One row over the rest of the data: nbns_message decodes the whole name-service message from
// offset 0, so the row needs no further table.
constexpr decode_entry_t NAME_SERVICE_ENTRIES[] = {
    {0, "", NAME_SERVICE_FIELDS, {len_rest, 0}, nullptr, LEVEL_NETBIOS},
};

// ---- SMB -------------------------------------------------------------------------------------------

constexpr decode_field_t ANNOUNCEMENT_FIELDS[] = {
    {1, fmt_u8_decimal, 0, "Update count", DETAIL_VERBOSE},
    {2, fmt_u32le_udec, 0, "Time to live", DETAIL_VERBOSE},
    {6, fmt_cstring, 0, "Browse name", DETAIL_BRIEF},
    {22, fmt_version2, 'V', nullptr, DETAIL_VERBOSE},
    {24, fmt_flags32le, 0, server_types, DETAIL_VERBOSE},
    {32, fmt_cstring, 0, "Comment", DETAIL_VERBOSE},
};
// Selected by the opcode byte at offset 0 of the mailslot data; the three announcement opcodes
// share one field list, whose offsets count from that opcode byte, and the others show only their
// name.
constexpr decode_entry_t BROWSE_ENTRIES[] = {
    {1, "host announce", ANNOUNCEMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_SMB},
    {2, "announce request", {}, {sel_const, 0}, nullptr, LEVEL_SMB},
    {8, "election", {}, {sel_const, 0}, nullptr, LEVEL_SMB},
    {9, "get backup list", {}, {sel_const, 0}, nullptr, LEVEL_SMB},
    {12, "domain announce", ANNOUNCEMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_SMB},
    {13, "master announcement", {}, {sel_const, 0}, nullptr, LEVEL_SMB},
    {15, "local master announce", ANNOUNCEMENT_FIELDS, {len_rest, 0}, nullptr, LEVEL_SMB},
};
constexpr decode_table_t smb_browse_table = {0, sel_u8, BROWSE_ENTRIES, "SMB browse types"};

// The Unknown and Browse target rows read the 16-bit little-endian DS offset at this position of
// the SMB header, the field TRANSACTION_FIELDS shows as DS offset; its value positions the browse
// table.
constexpr int DATA_OFFSET = 57; // the transaction's data offset, from the SMB header
constexpr decode_field_t UNKNOWN_TARGET_FIELDS[] = {
    {0, smb_target_name, 0, "Target was", DETAIL_BRIEF},
};
// Rows for smb_mailslot_target's result: 0 when the name is neither mailslot or cannot be read,
// shown as found; 1 the browse mailslot, which goes on to the browse opcodes; 2 the logon
// mailslot, shown by name only.
constexpr decode_entry_t TARGET_ENTRIES[] = {
    {0, "Unknown target", UNKNOWN_TARGET_FIELDS, {sel_u16le, DATA_OFFSET}, nullptr, LEVEL_SMB},
    {1, "Browse", {}, {sel_u16le, DATA_OFFSET}, &smb_browse_table, 0},
    {2, "Logon", {}, {sel_const, 0}, nullptr, LEVEL_SMB},
};
// Param 0 reaches smb_mailslot_target, which adds it to the name offset it derives from the word
// count.
constexpr decode_table_t smb_target_table = {0, smb_mailslot_target, TARGET_ENTRIES, "SMB targets"};

// Offsets count from the start of the SMB header: the word count at 32, then the transaction's
// little-endian parameter words from 33.
constexpr decode_field_t TRANSACTION_FIELDS[] = {
    {32, fmt_u8_decimal, 0, "Variable word count", DETAIL_VERBOSE},
    {33, fmt_u16le_decimal, 0, "TPS count", DETAIL_VERBOSE},
    {35, fmt_u16le_decimal, 0, "TDS count", DETAIL_VERBOSE},
    {37, fmt_u16le_decimal, 0, "MPR count", DETAIL_VERBOSE},
    {41, fmt_u16le_decimal, 0, "MSR count", DETAIL_VERBOSE},
    {43, fmt_u16le_hex, 0, "flags", DETAIL_VERBOSE},
    {45, fmt_u16le_decimal, 0, "Timeout", DETAIL_VERBOSE},
    {51, fmt_u16le_decimal, 0, "PS count", DETAIL_VERBOSE},
    {53, fmt_u16le_decimal, 0, "PS offset", DETAIL_VERBOSE},
    {55, fmt_u16le_decimal, 0, "DS count", DETAIL_VERBOSE},
    {57, fmt_u16le_decimal, 0, "DS offset", DETAIL_VERBOSE},
    {59, fmt_u16le_decimal, 0, "SUW count", DETAIL_VERBOSE},
};

// A command without fields: the header and the word count.
constexpr decode_entry_t Command(std::uint32_t value, const char* description)
{
    // Rows built here have no fields and no next table, so the decode of such a command ends at
    // its name.
    return {value, description, {}, {sel_const, SMB_HEADER_SIZE}, nullptr, LEVEL_SMB};
}

// In the order of the command list (decode_run takes the first row of a value).
constexpr decode_entry_t COMMAND_ENTRIES[] = {
    Command(0x00, "create directory"),
    Command(0x01, "delete directory"),
    Command(0x02, "open file"),
    Command(0x03, "create file"),
    Command(0x04, "close file"),
    Command(0x05, "flush file"),
    Command(0x06, "delete file"),
    Command(0x07, "rename file"),
    Command(0x08, "get file attributes"),
    Command(0x09, "set file attributes"),
    Command(0x0A, "read from file"),
    Command(0x0B, "write to file"),
    Command(0x0C, "lock byte range"),
    Command(0x0D, "unlock byte range"),
    Command(0x0E, "create temporary file"),
    Command(0x0F, "make new file"),
    Command(0x10, "check directory path"),
    Command(0x11, "process exit"),
    Command(0x12, "seek"),
    Command(0x70, "tree connect"),
    Command(0x75, "tree connect and "),
    Command(0x71, "tree disconnect"),
    Command(0x72, "negotiate protocol"),
    Command(0x80, "get disk attributes"),
    Command(0x81, "search directory"),
    Command(0xC0, "open print spool file"),
    Command(0xC1, "write to print spool file"),
    Command(0xC2, "close print spool file"),
    Command(0xC3, "return print queue"),
    Command(0xD0, "send single block message"),
    Command(0xD1, "send broadcast message"),
    Command(0xD2, "forward user name"),
    Command(0xD3, "cancel forward"),
    Command(0xD4, "get machine name"),
    Command(0xD5, "send start of multi-block message"),
    Command(0xD6, "send end of multi-block message"),
    Command(0xD7, "send text of multi-block message"),
    Command(0x13, "Lock a range and read"),
    Command(0x14, "Unlock a range then write"),
    Command(0x1A, "read a block of data with no smb header"),
    Command(0x1D, "write a block of data with no smb header"),
    Command(0x20, "secondary write request"),
    Command(0x2C, "write a file then close it"),
    Command(0x1B, "read block multiplexed"),
    Command(0x1C, "read block (secondary response)"),
    Command(0x1E, "write block multiplexed"),
    Command(0x1F, "write block (secondary request)"),
    Command(0x22, "set file attributes expanded"),
    Command(0x23, "get file attributes expanded"),
    Command(0x24, "lock/unlock byte ranges and X"),
    {0x25, "transaction", TRANSACTION_FIELDS, {sel_const, 0}, &smb_target_table, LEVEL_SMB, ""},
    Command(0x26, "transaction (secondary request/response)"),
    Command(0x27, "IOCTL"),
    Command(0x28, "IOCTL  (secondary request/response)"),
    Command(0x29, "copy"),
    Command(0x2A, "move"),
    Command(0x2B, "echo"),
    Command(0x2D, "open and X"),
    Command(0x2E, "read and X"),
    Command(0x2F, "write and X"),
    Command(0x73, "Session Set Up & X (including User Logon)"),
    Command(0x82, "find first"),
    Command(0x83, "find unique"),
    Command(0x84, "find close"),
    Command(0xFE, "invalid command"),
    Command(0x32, "TRANS2 protocol set"),
    Command(0x33, "TRANS2 protocol set, secondary command"),
    Command(0x34, "Terminate a TRANSACT2_FINDFIRST"),
    Command(0x35, "Terminate a TRANSACT2_FINDNOTIFYFIRST"),
    Command(0x74, "user logoff"),
};

} // namespace

// Outside the unnamed namespace so the header's extern declaration links to it; param 4 makes
// sel_u8 read the byte at offset 4 of the SMB header as the command.
constexpr decode_table_t smb_command_table = {4, sel_u8, COMMAND_ENTRIES, "SMB command"};

namespace
{

constexpr decode_field_t DATAGRAM_FIELDS[] = {
    {0, nbdgm_header, 0, nullptr, DETAIL_VERBOSE},
};
// One row: nbdgm_header shows the header, then the SMB command table takes over 82 bytes in, past
// the fixed header and both names.
constexpr decode_entry_t DATAGRAM_ENTRIES[] = {
    {0, "", DATAGRAM_FIELDS, {sel_const, DATAGRAM_HEADER_SIZE}, &smb_command_table, LEVEL_SMB},
};

// The truncated report on a line of its own when count bytes from offset are
// not all in the data; true when they are.
bool Present(decode_ctx_t* context, int offset, int count)
{
    // Every walker here calls this before reading, so a short packet ends with one report rather
    // than partial fields; on failure nothing of the packet is read.
    if (context->has(offset, count))
    {
        return true;
    }
    context->flush_line();
    // A negative remaining count, when offset is already past the data, is shown as 0: ten bytes
    // wanted at an offset four past the end prints required 10, remaining 0.
    context->appendf("*** Incomplete packet, %d bytes required only %d remaining, decoding aborted ***",
                     count, context->remaining(offset) > 0 ? context->remaining(offset) : 0);
    context->emit_line();
    return false;
}

// An encoded name's length byte and letter pairs, checked before it is shown.
bool EncodedName(decode_ctx_t* context, const char* label, int offset)
{
    // The length byte is checked on its own first, since the number of pairs depends on it.
    if (!Present(context, offset, 1))
    {
        return false;
    }
    int length = context->u8(offset);
    // An odd length rounds up to a whole pair: length 32 needs 1 + 32 = 33 bytes, length 5 needs 1
    // + 6 = 7, the same count nbns_encoded_name asks for.
    if (!Present(context, offset, 1 + 2 * ((length + 1) / 2)))
    {
        return false;
    }
    nbns_encoded_name(context, 0, label, offset);
    return true;
}

void NodeTypeName(decode_ctx_t* context, int type)
{
    // Only the two low bits of type choose the name: the datagram header passes its flags shifted
    // by 2 (bits 2 and 3), a name record its 16-bit flags shifted by 13 (bits 13 and 14).
    context->append(NODE_TYPE_NAMES[type & 3]);
}

// "%d <noun><ending> " for a non-zero count: one or many.
void CountText(decode_ctx_t* context, int count, const char* noun, const char* one, const char* many)
{
    // Worked: count 1 with "quer", "y", "ies" appends "1 query "; count 3 appends "3 queries ";
    // zero appends nothing.
    if (count != 0)
    {
        context->appendf("%d %s%s ", count, noun, count == 1 ? one : many);
    }
}

// The questions from offset; gives the offset after them, or -1 when they end early.
int Questions(decode_ctx_t* context, int offset, int count)
{
    // Each question is an optional encoded name, a terminating byte, then two bytes of type and
    // two of class; a name at 12 moves to 45, the terminator to 46, type and class fill 46 to 49
    // and the next question starts at 50.
    for (int index = 0; index < count; ++index)
    {
        context->flush_line();
        if (!Present(context, offset, 1))
        {
            return -1;
        }
        // Only a length byte of 32 is shown as a name; any other byte is taken as the terminator
        // alone.
        if (context->u8(offset) == ENCODED_NAME_LENGTH)
        {
            if (!EncodedName(context, "Query record", offset))
            {
                return -1;
            }
            offset += 1 + ENCODED_NAME_LENGTH;
        }
        offset += 1; // the terminating byte
        if (!Present(context, offset, 4))
        {
            return -1;
        }
        // A non-zero high type byte ends the walk with no report, and nbns_message then skips the
        // records as well.
        if (context->u8(offset) != 0)
        {
            return -1;
        }
        // 0x20 and 0x21 are named; any other low byte is shown as unrecognised but the walk goes
        // on.
        int type = context->u8(offset + 1);
        field_begin(context, type == 0x20   ? "Service Record"
                             : type == 0x21 ? "Status Record"
                                            : "UNRECOGNISED Record");
        context->append_char(' ');
        // As with the type, a non-zero high class byte ends the walk silently.
        if (context->u8(offset + 2) != 0)
        {
            return -1;
        }
        context->append(context->u8(offset + 3) == 1 ? "Internet Class" : "UNRECOGNISED Class");
        offset += 4;
    }
    return offset;
}

// The resource records from offset.
void ResourceRecords(decode_ctx_t* context, int message, int offset, int count)
{
    // message is where the message starts, needed because compressed names point from there; each
    // record is a name, ten fixed bytes (type, class, time to live, data length) and the data.
    for (int index = 0; index < count; ++index)
    {
        context->flush_line();
        if (!Present(context, offset, 1))
        {
            return;
        }
        std::uint8_t first = context->u8(offset);
        // A full encoded name takes its length byte, 32 letters and the terminating byte, 34 in
        // all.
        if (first == ENCODED_NAME_LENGTH)
        {
            if (!EncodedName(context, "Additional Record", offset))
            {
                return;
            }
            offset += 2 + ENCODED_NAME_LENGTH;
        }
        else if (first >= 0xC0)
        {
            // A first byte of 0xC0 or more starts a two-byte pointer, so both bytes must be there.
            if (!Present(context, offset, 2))
            {
                return;
            }
            // The low 14 bits are an offset from the message start: bytes C0 0C give 12, the first
            // question's name; only the pointer's two bytes are stepped over here.
            int pointed = (first & 0x3F) << 8 | context->u8(offset + 1);
            if (!EncodedName(context, "Additional Record", message + pointed))
            {
                return;
            }
            offset += 2;
        }
        if (!Present(context, offset, 10))
        {
            return;
        }
        int type = context->u16be(offset);
        // The whole 16-bit data length: a record of 256 bytes or more is stepped over whole.
        int length = context->u16be(offset + 8);
        // These types print nothing past their name and are stepped over by their data length.
        switch (type)
        {
        case 1:
        case 2:
        case 10:
        case 33:
            break;
        case NAME_RECORD_TYPE:
        {
            context->flush_line();
            // The data starts with two flag bytes and a four-byte IPv4 address; only the first
            // address is shown, though the step below uses the full length.
            if (!Present(context, offset + 10, 6))
            {
                return;
            }
            std::uint16_t flags = context->u16be(offset + 10);
            field_begin(context, " NetBIOS Name service data");
            // The node type sits in bits 13 and 14 and bit 15 marks a group name.
            NodeTypeName(context, flags >> 13);
            context->append("  ");
            context->append((flags & 0x8000) != 0 ? "Group name" : "Unique name");
            fmt_ipv4_name(context, 0, "  IP address", offset + 12);
            break;
        }
        default:
            fmt_u16be_hex(context, 0, " type", offset);
            fmt_u16be_hex(context, 0, " class", offset + 2);
            fmt_hex4(context, 0, " time to live", offset + 4);
            // The data is checked before the dump, so a length past the end gives the truncated
            // report rather than a short dump.
            if (!Present(context, offset + 10, length))
            {
                return;
            }
            fmt_hex_data(context, static_cast<std::uint32_t>(length), "data", offset + 10);
            break;
        }
        // Worked: a name record with data length 6 moves 10 + 6 = 16 bytes on.
        offset += 10 + length;
    }
}

// One encoded name of the datagram header: while the length byte is 32, the
// name and 33 bytes further; then the terminating byte. Gives the offset after it, or -1.
int DatagramName(decode_ctx_t* context, const char* label, int offset)
{
    while (true)
    {
        if (!Present(context, offset, 1))
        {
            return -1;
        }
        if (context->u8(offset) != ENCODED_NAME_LENGTH)
        {
            break;
        }
        if (!EncodedName(context, label, offset))
        {
            return -1;
        }
        offset += 1 + ENCODED_NAME_LENGTH;
    }
    context->flush_line();
    // The byte that ended the loop is taken as the terminator without checking its value. Worked:
    // one name at 14 reaches 47 and returns 48; a destination name from 48 returns 82, the
    // datagram header size.
    return offset + 1;
}

// The transaction name's offset from the SMB header, or -1 when the word count is not there.
int TransactionNameOffset(decode_ctx_t* context, int offset)
{
    // offset is the SMB header's start and the result counts from that header, not from offset;
    // each caller adds back what it needs.
    const std::uint8_t* count = context->bytes(offset + 32, 1);
    return count != nullptr ? SMB_HEADER_SIZE + 2 * count[0] : -1;
}

// Compares case-insensitively and needs the exact length, so a name that only starts with wanted
// does not match.
bool NameEquals(const std::uint8_t* name, int length, const char* wanted)
{
    int size = static_cast<int>(std::strlen(wanted));
    if (length != size)
    {
        return false;
    }
    for (int index = 0; index < size; ++index)
    {
        if (std::tolower(name[index]) != std::tolower(static_cast<unsigned char>(wanted[index])))
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Each table holds one row under sel_const, so any data enters that row; both stand outside the
// unnamed namespace for the header's extern declarations.
constexpr decode_table_t netbios_name_service_table = {0, sel_const, NAME_SERVICE_ENTRIES, "NetBIOS decode"};
constexpr decode_table_t netbios_datagram_table = {0, sel_const, DATAGRAM_ENTRIES, "NetBIOS decode"};

DECODE_FORMATTER(nbns_encoded_name)
{
    (void)param;
    int length = context->u8(offset);
    // The pair count rounds an odd length up; a pair run past the data gives null and nothing is
    // shown.
    const std::uint8_t* pairs = context->bytes(offset + 1, 2 * ((length + 1) / 2));
    if (pairs == nullptr)
    {
        return 0;
    }
    field_begin(context, arg.label());
    context->append_char('"');
    for (int index = 0; index < (length + 1) / 2; ++index)
    {
        // Each letter carries four bits as 'A' + n: undone by first * 16 + second + 0xAF.
        auto character = static_cast<unsigned char>(pairs[2 * index] * 16 + pairs[2 * index + 1] + 0xAF);
        // Worked: the pair E, B gives 0x45 * 16 + 0x42 + 0xAF = 0x541, cut by the unsigned char
        // cast to 0x41, 'A' (4 and 1 from the two letters). Other unprintable bytes are shown as a
        // space so the quoted name stays whole.
        context->append_char(std::isalnum(character) || std::ispunct(character) || character == ' '
                                 ? static_cast<char>(character)
                                 : ' ');
    }
    context->append("\" ");
    return 0;
}

DECODE_FORMATTER(nbns_message)
{
    (void)param;
    (void)arg;
    int message = offset;
    // The twelve-byte header holds the transaction ID, two flag bytes and four big-endian counts;
    // questions follow it at 12.
    if (!Present(context, message, 12))
    {
        return 0;
    }
    fmt_u16be_decimal(context, 0, "Name Transaction ID", message);
    context->flush_line();

    std::uint8_t high = context->u8(message + 2);
    std::uint8_t low = context->u8(message + 3);
    // The opcode is bits 3 to 6 of the high flags byte: 0x28 gives (0x28 >> 3) & 15 = 5, index 6,
    // Registration.
    print_list_name(context, operations.count, &operations, ((high >> 3) & 15) + 1u);
    // Bit 7 marks a response, and only then is a result code named.
    if ((high & 0x80) != 0)
    {
        print_list_name(context, results.count, &results, (low & 15) + 1u);
    }
    context->flush_line();

    // The flags line appears only when one of the five flag bits listed below is set.
    if ((high & 0x07) != 0 || (low & 0x90) != 0)
    {
        field_begin(context, "Flags");
        static const struct
        {
            int byte; // 0 the high flags byte, 1 the low one
            std::uint8_t mask;
            const char* text;
        } FLAGS[] = {
            {0, 0x04, "Authoritative Answer  "}, {0, 0x02, "Truncated  "}, {0, 0x01, "Recursion Desired  "},
            {1, 0x80, "Recursion Available  "},  {1, 0x10, "Broadcast  "},
        };
        for (const auto& flag : FLAGS)
        {
            if (((flag.byte == 0 ? high : low) & flag.mask) != 0)
            {
                context->append(flag.text);
            }
        }
        context->flush_line();
    }

    int questions = context->u16be(message + 4);
    int answers = context->u16be(message + 6);
    int authorities = context->u16be(message + 8);
    int additional = context->u16be(message + 10);
    field_begin(context, "Packet contains");
    CountText(context, questions, "quer", "y", "ies");
    CountText(context, answers, "answer", "", "s");
    CountText(context, authorities, "authority item", "", "s");
    CountText(context, additional, "additional record", "", "s");

    // Only the additional-record count drives the record walk, which starts right after the
    // questions; answer and authority counts are shown but not walked, and a question walk that
    // ends early ends the message.
    int position = Questions(context, message + 12, questions);
    if (position < 0)
    {
        return 0;
    }
    ResourceRecords(context, message, position, additional);
    return 0;
}

DECODE_FORMATTER(nbdgm_header)
{
    (void)param;
    (void)arg;
    int header = offset;
    if (!Present(context, header, 2))
    {
        return 0;
    }
    // The first byte is the message type; the second holds the More flag in bit 0, the First flag
    // in bit 1 and the node type in bits 2 and 3.
    std::uint8_t type = context->u8(header);
    std::uint8_t flags = context->u8(header + 1);
    field_begin(context, "");
    if ((flags & 0x01) != 0)
    {
        context->append("More datagrams  ");
    }
    if ((flags & 0x02) != 0)
    {
        context->append("First datagram  ");
    }
    NodeTypeName(context, flags >> 2);
    context->flush_line();

    static const struct
    {
        int offset;
        const char* label;
    } NUMBERS[] = {
        {2, "Datagram ID"}, {4, "Source IP address"}, {8, "Source port"}, {10, "length"}, {12, "offset"}};
    // Each number is checked before it is shown; offset 4 is the four-byte source address, the
    // others two-byte big-endian numbers.
    for (const auto& number : NUMBERS)
    {
        if (!Present(context, header + number.offset, number.offset == 4 ? 4 : 2))
        {
            return 0;
        }
        if (number.offset == 4)
        {
            fmt_ipv4_name(context, 0, number.label, header + number.offset);
        }
        else
        {
            fmt_u16be_decimal(context, 0, number.label, header + number.offset);
        }
        context->flush_line();
    }
    // Only types 0x10 to 0x12 carry the two names; other types end after the fixed fields.
    if (type < 0x10 || type > 0x12)
    {
        return 0;
    }
    // The destination name starts where the source name ends; a failed source name leaves it out.
    int position = DatagramName(context, "Source Name", header + 14);
    if (position >= 0)
    {
        DatagramName(context, "Destination Name", position);
    }
    return 0;
}

std::uint32_t smb_mailslot_target(decode_ctx_t* context, std::uint32_t param)
{
    // Offsets here count from the SMB header at 0; param is added to the name offset, and the name
    // runs to the first zero byte in the remaining data.
    int name = TransactionNameOffset(context, 0);
    if (name < 0)
    {
        return 0; // the short read ends the chain
    }
    name += static_cast<int>(param);
    int available = context->remaining(name);
    // No bytes left at the name offset reads as an unknown target.
    if (available <= 0)
    {
        return 0;
    }
    const std::uint8_t* bytes = context->bytes(name, available);
    const void* zero = std::memchr(bytes, 0, static_cast<std::size_t>(available));
    if (zero == nullptr)
    {
        return 0; // an unterminated name matches neither mailslot
    }
    int length = static_cast<int>(static_cast<const std::uint8_t*>(zero) - bytes);
    // Both comparisons ignore case, so a lower-case browse mailslot name also gives 1.
    if (NameEquals(bytes, length, "\\MAILSLOT\\BROWSE"))
    {
        return 1;
    }
    if (NameEquals(bytes, length, "\\MAILSLOT\\NET\\NETLOGON"))
    {
        return 2;
    }
    return 0;
}

std::uint32_t smb_name_offset(decode_ctx_t* context, std::uint32_t param)
{
    // param is the SMB header's offset; the result counts from that header, and 0 stands for a
    // missing word count.
    int name = TransactionNameOffset(context, static_cast<int>(param));
    return name < 0 ? 0 : static_cast<std::uint32_t>(name);
}

DECODE_FORMATTER(smb_target_name)
{
    (void)param;
    int name = TransactionNameOffset(context, offset);
    if (name < 0)
    {
        return 0;
    }
    // The transaction name is shown as a zero-terminated string at offset plus its offset from the
    // header.
    return fmt_cstring(context, 0, arg, offset + name);
}

namespace
{

// Every decode table, name list and flag table defined here goes into the catalogue below.
const decode_table_t* const TABLES[] = {
    &netbios_name_service_table, &netbios_datagram_table, &smb_command_table,
    &smb_target_table,           &smb_browse_table,
};
const name_list_t* const LISTS[] = {&operations, &results};
const flag_table_t* const FLAG_TABLES[] = {&server_types};

} // namespace

// No value tables: the last pair is null and 0.
const decoder_catalogue_t netbios_catalogue = {
    "NetBIOS and SMB",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    nullptr,
    0,
};
