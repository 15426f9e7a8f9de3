// Trask, the end-to-end transport of the Corvane suite: data and interrupt
// messages with their acknowledgements, link service with flow control, the
// connect and disconnect handshakes; the session-control connect data that a
// Connect Initiate carries; and the router's secure-connection records
// (filter decisions on TCP, UDP, ICMP, OSI and phase-IV traffic, and filter
// database actions).
//
// The secure-connection records keep IPv4 addresses least significant byte
// first; they are shown from a reversed copy, so the record stays exactly as
// received (it is appended to the analysis data file after it is shown, and a
// replay shows the same addresses again).
#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/decoders/ip.h"
#include "oxet/engine/decoders/trask.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{

// Level numbers go in the level slot of each decode entry. LEVEL_TRASK is on every transport
// message type, LEVEL_SESSION on the connect data and LEVEL_SECURE on the secure-connection
// records. The output-circuit entry carries 0 instead.
constexpr std::uint16_t LEVEL_TRASK = 6003;
constexpr std::uint16_t LEVEL_SESSION = 7001;
constexpr std::uint16_t LEVEL_SECURE = 20002;

// Masks over a little-endian acknowledgement word. Bit 15 marks it present, bit 13 puts it on the
// other subchannel, bit 12 makes it negative, and the low 12 bits are the segment number. For
// example 0x9005 is present and negative with number 5, and brief output shows it as "NAK 5", or
// "OthNAK 5" when it is read as the other-subchannel acknowledgement.
constexpr std::uint16_t ACK_PRESENT = 0x8000;
constexpr std::uint16_t ACK_OTHER_SUBCHANNEL = 0x2000;
constexpr std::uint16_t ACK_NEGATIVE = 0x1000;
constexpr std::uint16_t ACK_NUMBER = 0x0FFF;

// Offsets in the secure-connection records after the two circuit names.
constexpr int NSAP_SLOT_SIZE = 21;
// The task-name slot is fixed at 17 bytes, so the user name's count byte always sits 17 bytes
// after the task name's count byte. That is body offset 59 in an OSI record (after two 21-byte
// address slots) and 22 in a phase-IV record.
constexpr int TASK_NAME_SLOT_SIZE = 17;

// Reason codes of a Disconnect Initiate, keyed by value rather than by index, so the gaps (7, 11
// to 31 and others) have no name here. The count of these 17 entries is passed as the field param
// in DISCONNECT_INITIATE_FIELDS.
constexpr value_entry_t DISCONNECT_INITIATE_REASON_NAMES[] = {
    {0, "Application"},
    {1, "No Resources"},
    {2, "Node Unknown"},
    {3, "Remote Shut Down"},
    {4, "No Application"},
    {5, "Invalid Application"},
    {6, "Application Too Busy"},
    {8, "Third Party Abort"},
    {9, "User Abort"},
    {10, "Invalid Node Name"},
    {32, "No Session Resources"},
    {33, "No User Resources"},
    {34, "Bad User"},
    {35, "Bad Account"},
    {38, "Timed Out"},
    {39, "Node Unreachable"},
    {43, "Connect Too Big"},
};
// Wrapped as a name table so that trask_disconnect_reason can receive it as the field arg and look
// the reason byte up through arg_name_table.
constexpr name_table_t disconnect_initiate_reasons = make_name_table(DISCONNECT_INITIATE_REASON_NAMES);

// Disconnect Confirm reasons form a separate table from the initiate reasons. Reason 42 has a name
// here but none in the initiate table, and reason 8 the reverse.
constexpr value_entry_t DISCONNECT_CONFIRM_REASON_NAMES[] = {
    {1, "No resources"},
    {41, "No Link"},
    {42, "Disconnect Confirm"},
};
constexpr name_table_t disconnect_confirm_reasons = make_name_table(DISCONNECT_CONFIRM_REASON_NAMES);

// Names for the menu-version byte of the connect data. trask_connect_data acts on bit 0x01
// (requestor, password and account follow) and bit 0x02 (user data follows), and shows this table
// only in verbose output.
constexpr flag_entry_t MENU_VERSION_FLAGS[] = {
    {0, "MenuVer"}, {0x01, "Access"}, {0x02, "Data"}, {0x04, "Proxy"},
    {0x20, "V3"},   {0x10, "V2"},     {0xFF, "?"},
};
constexpr flag_table_t menu_version_flags = make_flag_table(MENU_VERSION_FLAGS);

// Database actions use the name-list layout that the ICMP list makes plain: element 0 is the field
// label and element v+1 names value v. So action byte 1 shows "Load Database" and byte 0
// "illegal".
constexpr const char* ACTION_NAMES[] = {
    "Action", "illegal", "Load Database", "Enable Module", "Disable Module", "illegal",
};
constexpr name_list_t database_actions = make_name_list(ACTION_NAMES);

// Database statuses use the same layout: status byte 2 shows "Success", 6 "Load Success" and 0
// "illegal".
constexpr const char* STATUS_NAMES[] = {
    "Status",
    "illegal",
    "Failure",
    "Success",
    "Load Failure",
    "Load Validation Failure",
    "Load Config Failure",
    "Load Success",
    "illegal",
};
constexpr name_list_t database_statuses = make_name_list(STATUS_NAMES);

// ICMP message types 0 to 18 sit at indices 1 to 19 after the label. Type 3 reaches "destination
// unreachable" at index 4, and types without a name of their own read "ICMP type n".
constexpr const char* ICMP_TYPE_NAMES[] = {
    "Message Type",
    "Echo Reply",
    "ICMP type 1",
    "ICMP type 2",
    "destination unreachable",
    "source quench",
    "redirect",
    "ICMP type 6",
    "ICMP type 7",
    "echo request",
    "ICMP type 9",
    "ICMP type 10",
    "lifetime expired",
    "parameter problem",
    "timestamp request",
    "timestamp reply",
    "information request",
    "information reply",
    "address mask request",
    "address mask reply",
    "illegal",
};
constexpr name_list_t icmp_types = make_name_list(ICMP_TYPE_NAMES);

// ---- Trask messages -----------------------------------------------------------------------------

constexpr decode_field_t DATA_FIELDS[] = {
    {1, fmt_u16le_decimal, 0, "Destination link", DETAIL_BRIEF},
    {3, fmt_u16le_decimal, 0, "Source link", DETAIL_BRIEF},
    {5, trask_data_acks, 0, nullptr, DETAIL_BRIEF},
};
// Link service and other-data acknowledgements share the data layout: type byte at 0, destination
// link at 1, source link at 3, acknowledgements from 5. Only the acknowledgement formatter
// differs, and it takes the other-subchannel acknowledgement first.
constexpr decode_field_t OTHER_FIELDS[] = {
    {1, fmt_u16le_decimal, 0, "Destination link", DETAIL_BRIEF},
    {3, fmt_u16le_decimal, 0, "Source link", DETAIL_BRIEF},
    {5, trask_other_acks, 0, nullptr, DETAIL_BRIEF},
};
// A Connect Initiate has no destination link yet, so offsets 1-2 are not shown. The fixed
// nine-byte header ends with the segment size at 7-8, and the connect data handed to the session
// table starts at 9.
constexpr decode_field_t CONNECT_INITIATE_FIELDS[] = {
    {3, fmt_u16le_decimal, 0, "Source link", DETAIL_BRIEF},
    {5, fmt_u8_hex, 0, "Functions", DETAIL_VERBOSE},
    {6, fmt_version1, 'V', nullptr, DETAIL_VERBOSE},
    {7, fmt_u16le_decimal, 0, "Segment size", DETAIL_VERBOSE},
};
// A Connect Confirm carries the full link pair plus counted user data at 9. Its entry length,
// len_after_counted at 9, consumes the header through the end of that user data.
constexpr decode_field_t CONNECT_CONFIRM_FIELDS[] = {
    {1, fmt_u16le_decimal, 0, "Destination link", DETAIL_BRIEF},
    {3, fmt_u16le_decimal, 0, "Source link", DETAIL_BRIEF},
    {5, fmt_u8_hex, 0, "Functions", DETAIL_VERBOSE},
    {6, fmt_version1, 'V', nullptr, DETAIL_VERBOSE},
    {7, fmt_u16le_decimal, 0, "Segment size", DETAIL_VERBOSE},
    {9, fmt_counted_hex, 0, "User data", DETAIL_VERBOSE},
};
// Only the byte at 5 is read as the reason, with the 17-entry initiate table as arg. The counted
// user data follows at 7, and the entry length consumes through its end.
constexpr decode_field_t DISCONNECT_INITIATE_FIELDS[] = {
    {1, fmt_u16le_decimal, 0, "Destination link", DETAIL_BRIEF},
    {3, fmt_u16le_decimal, 0, "Source link", DETAIL_BRIEF},
    {5, trask_disconnect_reason, static_cast<std::uint32_t>(disconnect_initiate_reasons.count),
     disconnect_initiate_reasons, DETAIL_VERBOSE},
    {7, fmt_counted_hex, 0, "User data", DETAIL_VERBOSE},
};
// A Disconnect Confirm ends after the reason: its entry consumes a fixed 7 bytes and shows no user
// data.
constexpr decode_field_t DISCONNECT_CONFIRM_FIELDS[] = {
    {1, fmt_u16le_decimal, 0, "Destination link", DETAIL_BRIEF},
    {3, fmt_u16le_decimal, 0, "Source link", DETAIL_BRIEF},
    {5, trask_disconnect_reason, static_cast<std::uint32_t>(disconnect_confirm_reasons.count),
     disconnect_confirm_reasons, DETAIL_VERBOSE},
};

// The variable data-message header: trask_header_length starts counting at offset 5, where the
// first optional acknowledgement word sits.
constexpr decode_length_t HEADER_LENGTH = {trask_header_length, 5};

// Selected by the message type byte at offset 0. Most data-subchannel messages consume
// HEADER_LENGTH, and Link Service consumes the rest so its flow-control pairs are formatted in
// place. Only the two Connect Initiate entries hand off to another table, the session table, after
// their nine fixed bytes.
constexpr decode_entry_t TYPE_ENTRIES[] = {
    {0x00, "middle data fragment", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "middle"},
    {0x04, "Data Acknowledgement", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "Dack"},
    {0x08, "NOP", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK},
    {0x10, "Link Service", OTHER_FIELDS, {len_rest, 0}, nullptr, LEVEL_TRASK},
    {0x14, "Other Data Acknowledgment", OTHER_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "Oack"},
    {0x18,
     "Connect Initiate",
     CONNECT_INITIATE_FIELDS,
     {sel_const, 9},
     &trask_session_table,
     LEVEL_TRASK,
     "CI"},
    {0x20, "first data fragment", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "first"},
    {0x24, "Connect Acknowledgement", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "CA"},
    {0x28, "Connect Confirm", CONNECT_CONFIRM_FIELDS, {len_after_counted, 9}, nullptr, LEVEL_TRASK, "CC"},
    {0x30, "Interrupt", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK},
    {0x38,
     "Disconnect Initiate",
     DISCONNECT_INITIATE_FIELDS,
     {len_after_counted, 7},
     nullptr,
     LEVEL_TRASK,
     "DI"},
    {0x40, "last data fragment", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "last"},
    {0x48, "Disconnect Confirm", DISCONNECT_CONFIRM_FIELDS, {sel_const, 7}, nullptr, LEVEL_TRASK, "DC"},
    {0x60, "data message", DATA_FIELDS, HEADER_LENGTH, nullptr, LEVEL_TRASK, "data"},
    {0x68,
     "Connect Initiate Retransmit",
     CONNECT_INITIATE_FIELDS,
     {sel_const, 9},
     &trask_session_table,
     LEVEL_TRASK,
     "CIretr"},
};

// The session layer has a single field at offset 0. trask_connect_data walks the whole connect
// data itself rather than through table fields.
constexpr decode_field_t SESSION_FIELDS[] = {
    {0, trask_connect_data, 0, nullptr, DETAIL_BRIEF},
};
// One entry, chosen by sel_const. len_rest makes it consume everything after the Connect Initiate
// header.
constexpr decode_entry_t SESSION_ENTRIES[] = {
    {0, "connection", SESSION_FIELDS, {len_rest, 0}, nullptr, LEVEL_SESSION, ""},
};

} // namespace

// Exported so that other decoders can dispatch Trask messages; the type byte at offset 0 picks the
// entry.
constexpr decode_table_t trask_type_table = {0, sel_u8, TYPE_ENTRIES, "Trask type"};
// Entered only through the two Connect Initiate entries; sel_const always takes its single entry.
constexpr decode_table_t trask_session_table = {0, sel_const, SESSION_ENTRIES, "Session control"};

// ---- Secure-connection records ------------------------------------------------------------------

namespace
{

// A record that ends before the byte at param (its body, or a field the
// table reads) ends with the incomplete-record report. The field reads no
// byte itself (offset -1), so it runs even on an empty record.
DECODE_FORMATTER(SecureRecordReaches)
{
    (void)arg;
    (void)offset;
    // param is the body offset the record must reach. It is 1 for the IP records (after their
    // selector byte) and the database record, and 0 for OSI and phase-IV records. A one-byte IP
    // record fails has(1, 1) and is reported as needing param + 1 = 2 bytes counted from offset 0.
    int needed = static_cast<int>(param);
    if (!context->has(needed, 1))
    {
        // Ends the current line first so that the report stands on its own line.
        context->flush_line();
        check_remaining(context, needed + 1, 0, 0);
    }
    return 0;
}

// A circuit name of a record of other IP traffic, or the report when it runs
// past the record; param 1: the output circuit's count byte must follow it.
DECODE_FORMATTER(SecureCircuitName)
{
    // Reads the count byte; if that byte is missing, short_read is set and the field shows
    // nothing.
    int count = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The name must lie wholly in the record. Otherwise the report covers the count byte plus
    // count text bytes from offset; count 6 at offset 1 is reported as 7 bytes from 1.
    if (!context->has(offset + 1, count))
    {
        check_remaining(context, 1 + count, 0, offset);
        return 0;
    }
    fmt_counted_text(context, 0, arg, offset);
    // With param 1 (the input circuit of other IP traffic) the byte after this name must also
    // exist, since secure_output_circuit_table reads the output circuit's count byte there. An
    // input circuit of 3 at offset 1 needs byte 5.
    int next = offset + 1 + count;
    if (param != 0 && !context->has(next, 1))
    {
        context->flush_line();
        check_remaining(context, 1, 0, next);
    }
    return 0;
}

// The action at byte 0 and the status at byte 1 come first and the reach check runs last. So a
// one-byte record still has its action formatted before the report asks for two bytes.
constexpr decode_field_t DATABASE_FIELDS[] = {
    {0, fmt_list_u8, database_actions.count, database_actions, DETAIL_BRIEF},
    {1, fmt_list_u8, database_statuses.count, database_statuses, DETAIL_BRIEF},
    {-1, SecureRecordReaches, 1, nullptr, DETAIL_BRIEF},
};
// A single entry chosen by sel_const; len_rest consumes the whole record.
constexpr decode_entry_t DATABASE_ENTRIES[] = {
    {0, "Database", DATABASE_FIELDS, {len_rest, 0}, nullptr, LEVEL_SECURE},
};

// The output circuit is the second counted name of an other-IP record, read at offset 0 of what is
// left after the input circuit.
constexpr decode_field_t OUTPUT_CIRCUIT_FIELDS[] = {
    {0, SecureCircuitName, 0, "Output Circuit", DETAIL_BRIEF},
};
// len_after_counted at 0 consumes the count byte and the name. What follows goes to
// ip_packet_table as a whole IP packet.
constexpr decode_entry_t OUTPUT_CIRCUIT_ENTRIES[] = {
    {0, "", OUTPUT_CIRCUIT_FIELDS, {len_after_counted, 0}, &ip_packet_table, 0},
};

} // namespace

// The output circuit of a record of other IP traffic, ahead of the whole IP packet.
constexpr decode_table_t secure_output_circuit_table = {0, sel_const, OUTPUT_CIRCUIT_ENTRIES,
                                                        "Secure Connection"};

namespace
{

// Here the reach check comes first: a TCP record holding only its selector byte ends with the
// report, and secure_tcp_record never runs. The body starts at 1, after the selector.
constexpr decode_field_t TCP_FIELDS[] = {
    {-1, SecureRecordReaches, 1, nullptr, DETAIL_BRIEF},
    {1, secure_tcp_record, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_field_t UDP_FIELDS[] = {
    {-1, SecureRecordReaches, 1, nullptr, DETAIL_BRIEF},
    {1, secure_udp_record, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_field_t ICMP_FIELDS[] = {
    {-1, SecureRecordReaches, 1, nullptr, DETAIL_BRIEF},
    {1, secure_icmp_record, 0, nullptr, DETAIL_BRIEF},
};
// The input circuit at 1 uses param 1, so it also demands the output circuit's count byte. The
// entry then consumes through the input circuit (len_after_counted at 1) and passes the rest to
// secure_output_circuit_table.
constexpr decode_field_t MISC_FIELDS[] = {
    {-1, SecureRecordReaches, 1, nullptr, DETAIL_BRIEF},
    {1, SecureCircuitName, 1, "Input Circuit", DETAIL_BRIEF},
};
// Selected by the record's byte at offset 0: 0 TCP, 1 UDP, 2 ICMP, 3 other IP traffic.
constexpr decode_entry_t IP_ENTRIES[] = {
    {0, "TCP", TCP_FIELDS, {len_rest, 0}, nullptr, LEVEL_SECURE},
    {1, "UDP", UDP_FIELDS, {len_rest, 0}, nullptr, LEVEL_SECURE},
    {2, "ICMP", ICMP_FIELDS, {len_rest, 0}, nullptr, LEVEL_SECURE},
    {3, "MISC", MISC_FIELDS, {len_after_counted, 1}, &secure_output_circuit_table, LEVEL_SECURE},
};

// OSI and phase-IV records have no selector byte, so the reach check uses 0 and the body starts at
// offset 0.
constexpr decode_field_t OSI_FIELDS[] = {
    {-1, SecureRecordReaches, 0, nullptr, DETAIL_BRIEF},
    {0, secure_osi_record, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_entry_t OSI_ENTRIES[] = {
    {0, "OSI", OSI_FIELDS, {len_rest, 0}, nullptr, LEVEL_SECURE},
};

constexpr decode_field_t PHASE4_FIELDS[] = {
    {-1, SecureRecordReaches, 0, nullptr, DETAIL_BRIEF},
    {0, secure_phase4_record, 0, nullptr, DETAIL_BRIEF},
};
constexpr decode_entry_t PHASE4_ENTRIES[] = {
    {0, "PIV", PHASE4_FIELDS, {len_rest, 0}, nullptr, LEVEL_SECURE},
};

} // namespace

// Each of these four tables is entered directly for its record kind; of them, only secure_ip_table
// reads a selector byte.
constexpr decode_table_t secure_db_table = {0, sel_const, DATABASE_ENTRIES, "Secure Connection"};
constexpr decode_table_t secure_ip_table = {0, sel_u8, IP_ENTRIES, "Secure Connection"};
constexpr decode_table_t secure_osi_table = {0, sel_const, OSI_ENTRIES, "Secure Connection"};
constexpr decode_table_t secure_phase4_table = {0, sel_const, PHASE4_ENTRIES, "Secure Connection"};

// ---- Trask functions ----------------------------------------------------------------------------

namespace
{

// The byte at offset when it lies in the data, else 0 (no short read).
std::uint8_t ByteOrZero(const decode_ctx_t* context, int offset)
{
    // Reads past the end as 0 without setting short_read. This lets trask_header_length and
    // trask_end_user stop growing a length at missing data.
    return context->has(offset, 1) ? context->data[context->base + offset] : 0;
}

// One acknowledgement or number: the label and "%d" in verbose output, the
// brief form in brief output; then a new line.
void Number(decode_ctx_t* context, const char* label, const char* briefFormat, int value)
{
    // Verbose output puts the label and the value in a field. Brief output formats the value
    // alone, so value 5 with "OthAck %d" gives "OthAck 5".
    if (context->verbose())
    {
        field_begin(context, label);
        context->appendf("%d", value);
    }
    else
    {
        context->appendf(briefFormat, value);
    }
    context->flush_line();
}

void DataAcknowledgement(decode_ctx_t* context, std::uint16_t value)
{
    // Only the negative bit and the 12-bit number are used here, because
    // AcknowledgementsAndSegment has already tested the present and subchannel bits. 0x8003 shows
    // as "Ack 3" in brief output.
    bool negative = (value & ACK_NEGATIVE) != 0;
    Number(context, negative ? "NAK for segment" : "Ack for segment", negative ? "NAK %d" : "Ack %d",
           value & ACK_NUMBER);
}

void OtherAcknowledgement(decode_ctx_t* context, std::uint16_t value)
{
    bool negative = (value & ACK_NEGATIVE) != 0;
    Number(context, negative ? "NAK(intrpt/link serv)" : "Ack(intrpt/link serv)",
           negative ? "OthNAK %d" : "OthAck %d", value & ACK_NUMBER);
}

// The acknowledgement fields and the segment number from offset; the first
// acknowledgement is of the kind first (data or other subchannel). Gives the
// offset after the segment number.
int AcknowledgementsAndSegment(decode_ctx_t* context, int offset, bool dataFirst)
{
    // Reads up to two acknowledgement words and then the segment number, each a little-endian
    // word. Words 0x8005, 0xA002, 0x0007 with dataFirst show "Ack 5", "OthAck 2" and segment 7,
    // and the return is offset + 6.
    int position = offset;
    // With fewer than two bytes at offset, nothing is shown and offset comes back unchanged.
    if (!context->has(position, 2))
    {
        return position;
    }
    std::uint16_t value = context->u16le(position);
    // The first word counts as the first kind only when it is present and not marked for the other
    // subchannel.
    if ((value & ACK_PRESENT) != 0 && (value & ACK_OTHER_SUBCHANNEL) == 0)
    {
        (dataFirst ? DataAcknowledgement : OtherAcknowledgement)(context, value);
        position += 2;
        // A missing next word reads as 0, which fails the later tests.
        value = context->has(position, 2) ? context->u16le(position) : 0;
    }
    // When the first word was not taken (absent, or marked for the other subchannel), this test
    // applies to that same word. So a present word with the subchannel bit becomes the second kind
    // here.
    if (context->has(position, 2) && (value & ACK_PRESENT) != 0)
    {
        (dataFirst ? OtherAcknowledgement : DataAcknowledgement)(context, value);
        position += 2;
        value = context->has(position, 2) ? context->u16le(position) : 0;
    }
    // Whatever word is left after at most two acknowledgements is the segment number, masked to 12
    // bits. The line is left open for the caller.
    if (context->has(position, 2))
    {
        field_begin(context, "Segment number");
        context->appendf("%d", value & ACK_NUMBER);
        position += 2;
    }
    return position;
}

} // namespace

// Counts the header by peeking at the high byte of each little-endian word, where bit 0x80 is
// ACK_PRESENT. For param 5, with byte 6 = 0x80 and byte 8 = 0x00, the result is 5 + 2 for one
// acknowledgement + 2 for the segment number = 9.
std::uint32_t trask_header_length(decode_ctx_t* context, std::uint32_t param)
{
    int header = static_cast<int>(param);
    if ((ByteOrZero(context, header + 1) & 0x80) != 0)
    {
        header += 2;
        if ((ByteOrZero(context, header + 1) & 0x80) != 0)
        {
            header += 2;
        }
    }
    header += 2;
    // A header that would reach or pass the end of the data is clamped to the bytes available from
    // base, so the entry never consumes past the data.
    if (static_cast<long long>(context->base) + header >= context->end)
    {
        return static_cast<std::uint32_t>(context->end - context->base);
    }
    return static_cast<std::uint32_t>(header);
}

DECODE_FORMATTER(trask_data_acks)
{
    (void)param;
    (void)arg;
    // The returned end offset is not needed here, since the entry's length comes from
    // trask_header_length.
    AcknowledgementsAndSegment(context, offset, true);
    return 0;
}

// Link service and other-data acknowledgement: the acknowledgements, the
// segment number, then flow-control flags and credit pairs while data remains.
DECODE_FORMATTER(trask_other_acks)
{
    (void)param;
    (void)arg;
    int position = AcknowledgementsAndSegment(context, offset, false);
    // Ends the acknowledgement line so that each flow-control item stands on its own line.
    context->flush_line();
    // Each pair is a flags byte and a signed credit byte. A lone final byte shows only its flow
    // bits.
    while (context->has(position, 1))
    {
        std::uint8_t flags = context->u8(position);
        // The low two bits select 1 XOFF and 2 XON; 0 and 3 show nothing.
        int flow = flags & 0x03;
        if (flow == 1 || flow == 2)
        {
            field_begin(context, "Flow Control");
            context->append(flow == 1 ? "XOFF" : "XON");
            context->flush_line();
        }
        // A zero credit is skipped. Bits 0x0C of the flags pick interrupt credit over data credit,
        // so the pair 0x05 0xFE shows XOFF and then "Interrupt Credit control" -2.
        if (context->has(position + 1, 1) && context->u8(position + 1) != 0)
        {
            field_begin(context, (flags & 0x0C) == 0 ? "Credit control" : "Interrupt Credit control");
            context->appendf("%+d", static_cast<std::int8_t>(context->u8(position + 1)));
            context->flush_line();
        }
        position += 2;
    }
    return 0;
}

// Installs count entries as the runtime task-number table that print_task_name reads, so task
// numbers in end users and phase-IV records can show by name.
void set_trask_task_numbers(decode_names_t* names, std::int32_t count, const value_entry_t* entries)
{
    set_name_table(names, runtime_table::trask_task_numbers, count, entries);
}

void print_task_name(decode_ctx_t* context, std::uint32_t number, const char* label)
{
    // Looks the number up in the context's runtime table rather than in a constant one.
    print_value_name(context, runtime_name_table(context, runtime_table::trask_task_numbers), number, label);
}

// One end-user name in its form; gives the bytes it occupies.
DECODE_FORMATTER(trask_end_user)
{
    (void)param;
    // The byte at offset is the form. Form 0 is a task number at offset+1 and takes 2 bytes. Form
    // 1 skips offset+1 and has a counted name at offset+2, so count 5 takes 3 + 5 = 8 bytes. Form
    // 2 has group and user codes at +2 and +4 and a counted name at +6, for 7 + count bytes. Any
    // other form takes all the remaining data.
    const char* label = arg.label();
    // An end user starting past the data occupies nothing.
    if (!context->has(offset, 1))
    {
        return 0;
    }
    switch (context->u8(offset))
    {
    case 0:
        if (context->has(offset + 1, 1))
        {
            print_task_name(context, context->u8(offset + 1), "Task Number ");
        }
        // Two bytes are counted even when the task number itself is missing.
        return 2;
    case 1:
        fmt_counted_text(context, 0, label, offset + 2);
        // A missing count byte reads as 0, so the form still takes 3 bytes.
        return ByteOrZero(context, offset + 2) + 3;
    case 2:
        if (context->has(offset + 2, 4))
        {
            fmt_u16le_decimal(context, 0, "group code", offset + 2);
            context->flush_line();
            fmt_u16le_decimal(context, 0, "user code", offset + 4);
            context->flush_line();
            fmt_counted_text(context, 0, label, offset + 6);
        }
        return ByteOrZero(context, offset + 6) + 7;
    default:
        // max keeps the result from going negative when offset lies past the end.
        return std::max(0, context->remaining(offset));
    }
}

// The session-control connect data: the two end users, the menu version and
// the access-control items and user data it announces. The password is never
// shown: verbose output names it as suppressed, brief output leaves it out.
DECODE_FORMATTER(trask_connect_data)
{
    (void)param;
    (void)arg;
    // Each trask_end_user result advances position, so the source user starts right after however
    // many bytes the destination user's form took.
    int position = offset + trask_end_user(context, 0, "Destination user", offset);
    if (context->remaining(position) > 0)
    {
        context->flush_line();
        position += trask_end_user(context, 0, "Source user", position);
    }
    // Data that stops after the end users has no menu byte, and the connect data ends there.
    if (context->remaining(position) <= 0)
    {
        return 0;
    }
    // The menu byte is read in brief output too, because its bits decide what follows even when
    // the byte itself isn't shown.
    std::uint8_t menu = context->u8(position);
    if (context->verbose())
    {
        context->flush_line();
        fmt_flags8(context, 0, menu_version_flags, position);
    }
    ++position;
    // Bit 0x01 announces three counted items in order: requestor, password, account. A zero count
    // shows nothing but still advances one byte, so an empty requestor puts the password's count
    // at the next byte.
    if ((menu & 0x01) != 0 && context->remaining(position) > 0)
    {
        if (context->u8(position) != 0)
        {
            context->flush_line();
            fmt_counted_text(context, 0, "RequestorID", position);
        }
        // Skips the count byte and the text whether or not they were shown.
        position += 1 + context->u8(position);
        if (context->remaining(position) > 0)
        {
            // position still skips the password bytes below, so the account is read at its place
            // even in brief output.
            if (context->u8(position) != 0 && context->verbose())
            {
                context->flush_line();
                field_begin(context, "Password (suppressed)");
            }
            position += 1 + context->u8(position);
        }
        if (context->remaining(position) > 0)
        {
            if (context->u8(position) != 0)
            {
                context->flush_line();
                fmt_counted_text(context, 0, "Account", position);
            }
            position += 1 + context->u8(position);
        }
    }
    // User data appears only in verbose output and starts wherever the access items, if any,
    // ended.
    if ((menu & 0x02) != 0 && context->remaining(position) > 0 && context->verbose())
    {
        context->flush_line();
        fmt_counted_hex(context, 0, "User Data", position);
    }
    return 0;
}

DECODE_FORMATTER(trask_disconnect_reason)
{
    (void)param;
    // A missing reason byte sets short_read and the field shows nothing.
    std::uint8_t reason = context->u8(offset);
    if (context->short_read)
    {
        return 0;
    }
    // The table comes from the field's arg, which lets initiate and confirm reasons share this
    // formatter.
    print_value_name(context, arg_name_table(context, arg), reason, "Disconnect reason");
    return 0;
}

// ---- Secure-connection functions ---------------------------------------------------------------

namespace
{

// True when count bytes from offset lie in the record; otherwise the line so
// far is emitted and the record ends with the incomplete-record report.
bool Fits(decode_ctx_t* context, int offset, int count)
{
    if (context->has(offset, count))
    {
        return true;
    }
    context->flush_line();
    check_remaining(context, count, 0, offset);
    return false;
}

// A counted text (count byte and text) that lies wholly in the record.
bool CountedFits(decode_ctx_t* context, int offset)
{
    // The count byte is checked before it is read to size the text, so count 4 at offset 10 needs
    // bytes 10 to 14.
    return Fits(context, offset, 1) && Fits(context, offset, 1 + context->u8(offset));
}

// A counted text with the label on a line of its own.
bool CountedLine(decode_ctx_t* context, const char* label, int offset)
{
    // On failure Fits has already given the report, so callers just stop.
    if (!CountedFits(context, offset))
    {
        return false;
    }
    fmt_counted_text(context, 0, label, offset);
    context->flush_line();
    return true;
}

// Starts a record body: its circuit names. Gives the offset after them, or -1
// when the record ends inside them.
int Circuits(decode_ctx_t* context, int offset)
{
    int length = secure_circuits(context, offset);
    return length < 0 ? -1 : offset + length;
}

// After the circuits come the two addresses at 0-3 and 4-7, then the ports as little-endian words
// at 9-10 and 11-12; the byte at 8 is not shown. Ports are named through the runtime table given,
// so TCP and UDP each use their own port names.
void PortRecord(decode_ctx_t* context, int offset, runtime_table ports)
{
    int position = Circuits(context, offset);
    if (position < 0 || secure_ip_addresses(context, position) < 0)
    {
        return;
    }
    const name_table_t* names = runtime_name_table(context, ports);
    const std::pair<int, const char*> fields[] = {{9, "Source port "}, {11, "Destination port "}};
    for (const auto& [at, label] : fields)
    {
        // Each port is checked alone, so a record ending after the source port shows it before the
        // report.
        if (!Fits(context, position + at, 2))
        {
            return;
        }
        print_value_name(context, names, context->u16le(position + at), label);
        context->flush_line();
    }
}

} // namespace

// The input circuit at offset and the output circuit right after it are counted texts. An input of
// 3 at offset 1 puts the output count at 5, and an output of 2 gives a length of 5 + 1 + 2 - 1 =
// 7, so the body continues at 8.
int secure_circuits(decode_ctx_t* context, int offset)
{
    if (!CountedLine(context, "Input circuit", offset))
    {
        return -1;
    }
    int output = offset + 1 + context->u8(offset);
    if (!CountedLine(context, "Output circuit", output))
    {
        return -1;
    }
    // Returns a length rather than an end offset, which Circuits adds back to offset.
    return output + 1 + context->u8(output) - offset;
}

// Each address is checked before it is shown, so a record holding only the source address shows it
// and then reports the destination as incomplete.
int secure_ip_addresses(decode_ctx_t* context, int offset)
{
    const std::pair<int, const char*> fields[] = {{0, "Source Address"}, {4, "Destination Address"}};
    for (const auto& [at, label] : fields)
    {
        if (!Fits(context, offset + at, 4))
        {
            return -1;
        }
        const std::uint8_t* stored = context->bytes(offset + at, 4);
        const std::uint8_t address[4] = {stored[3], stored[2], stored[1], stored[0]};
        print_ipv4_name(context, address, label, true);
        context->flush_line();
    }
    return 0;
}

DECODE_FORMATTER(secure_tcp_record)
{
    (void)param;
    (void)arg;
    // TCP and UDP records differ only in the port-name table passed here.
    PortRecord(context, offset, runtime_table::tcp_ports);
    return 0;
}

DECODE_FORMATTER(secure_udp_record)
{
    (void)param;
    (void)arg;
    PortRecord(context, offset, runtime_table::udp_ports);
    return 0;
}

DECODE_FORMATTER(secure_icmp_record)
{
    (void)param;
    (void)arg;
    // The ICMP type and code sit at 9 and 10 after the circuits; the byte at 8 is not shown.
    // Nothing past the addresses is shown unless the type byte is present, while the code is
    // optional.
    int position = Circuits(context, offset);
    if (position < 0 || secure_ip_addresses(context, position) < 0 || !Fits(context, position + 9, 1))
    {
        return 0;
    }
    // Type 3 shows as "destination unreachable"; the count keeps the lookup inside the list.
    fmt_list_u8(context, icmp_types.count, icmp_types, position + 9);
    context->flush_line();
    if (Fits(context, position + 10, 1))
    {
        fmt_u8_hex(context, 0, "Message Code", position + 10);
        context->flush_line();
    }
    return 0;
}

DECODE_FORMATTER(secure_osi_record)
{
    (void)param;
    (void)arg;
    // The OSI body has the destination NSAP slot at 0, the source slot at 21, the task-name slot
    // at 42 and the user name at 59. Each NSAP is a counted hex string shown on one line.
    int position = Circuits(context, offset);
    if (position < 0)
    {
        return 0;
    }
    const std::pair<int, const char*> addresses[] = {{0, "Destination Address"},
                                                     {NSAP_SLOT_SIZE, "Source Address"}};
    for (const auto& [at, label] : addresses)
    {
        // Both the count byte and the whole counted NSAP must fit before it is shown.
        if (!CountedFits(context, position + at))
        {
            return 0;
        }
        fmt_counted_hex_inline(context, 0, label, position + at);
        context->flush_line();
    }
    int taskName = position + 2 * NSAP_SLOT_SIZE;
    if (!Fits(context, taskName, 1))
    {
        return 0;
    }
    // An empty task name (count 0) is passed over silently, and the user name is still read at its
    // fixed slot.
    if (context->u8(taskName) != 0 && !CountedLine(context, "Task Name", taskName))
    {
        return 0;
    }
    // The result is not needed, since nothing follows the user name.
    CountedLine(context, "User Name", taskName + TASK_NAME_SLOT_SIZE);
    return 0;
}

DECODE_FORMATTER(secure_phase4_record)
{
    (void)param;
    (void)arg;
    // The phase-IV body has two-byte destination and source addresses at 0 and 2, a task object
    // number at 4, the task-name slot at 5 and the user name at 22.
    int position = Circuits(context, offset);
    if (position < 0)
    {
        return 0;
    }
    const std::pair<int, const char*> addresses[] = {{0, "Destination Address"}, {2, "Source Address"}};
    for (const auto& [at, label] : addresses)
    {
        if (!Fits(context, position + at, 2))
        {
            return 0;
        }
        fmt_phase4_addr(context, 0, label, position + at);
        context->flush_line();
    }
    if (!Fits(context, position + 4, 1))
    {
        return 0;
    }
    // Task object 0 is not shown; other values are named through the runtime task-number table.
    if (context->u8(position + 4) != 0)
    {
        print_task_name(context, context->u8(position + 4), "Task Object");
        context->flush_line();
    }
    int taskName = position + 5;
    if (!Fits(context, taskName, 1))
    {
        return 0;
    }
    if (context->u8(taskName) != 0 && !CountedLine(context, "Task Name", taskName))
    {
        return 0;
    }
    CountedLine(context, "User Name", taskName + TASK_NAME_SLOT_SIZE);
    return 0;
}

namespace
{

// Every decode table, name list, flag table and value table this file defines: seven, three, one
// and two of them.
const decode_table_t* const TABLES[] = {
    &trask_type_table,    &trask_session_table,         &secure_db_table, &secure_ip_table, &secure_osi_table,
    &secure_phase4_table, &secure_output_circuit_table,
};
const name_list_t* const LISTS[] = {&database_actions, &database_statuses, &icmp_types};
const flag_table_t* const FLAG_TABLES[] = {&menu_version_flags};
const name_table_t* const VALUE_TABLES[] = {&disconnect_initiate_reasons, &disconnect_confirm_reasons};

} // namespace

// Each array goes in with its std::size count, so adding a table to an array needs no count change
// here.
const decoder_catalogue_t trask_catalogue = {
    "Trask, session control and secure connections",
    TABLES,
    std::size(TABLES),
    LISTS,
    std::size(LISTS),
    FLAG_TABLES,
    std::size(FLAG_TABLES),
    VALUE_TABLES,
    std::size(VALUE_TABLES),
};
