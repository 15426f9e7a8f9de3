// The table interpreter and the shared selectors, length functions and
// formatters, on small tables of the test's own.
#include "decode_test_support.h"

namespace oxet_test
{
namespace
{

using Lines = std::vector<std::string>;

// A one-field table whose only entry (value 0, no heading) prints the field.
struct FieldTable
{
    // The entry and the table refer to the member arrays declared above them, so this declaration
    // order is what has each array built before anything points at it.
    decode_field_t field;
    decode_field_t fields[1];
    decode_entry_t entries[1];
    decode_table_t table;

    // The table's selector is sel_const and its only entry has value 0, so that entry is taken;
    // len_rest gives it all the remaining data. The level defaults to 100, which puts the field in
    // the verbose-only case of the brief test.
    explicit FieldTable(decode_field_t f, std::uint16_t level = 100)
        : field(f), fields{f}, entries{{0, "", fields, {len_rest, 0}, nullptr, level, ""}}, table{0,
                                                                                                  sel_const,
                                                                                                  entries, ""}
    {
    }
};

// Runs one field over the data and returns only its printed lines.
Lines Field(decode_field_t field, const Bytes& data, DecodeSetup setup = {})
{
    // DECODE_NO_DUMP keeps any unread bytes from being dumped, so the result holds only what the
    // formatter printed and an empty result means the field was skipped.
    setup.flags |= DECODE_NO_DUMP;
    FieldTable table(field);
    return DecodeLines(&table.table, data, setup).lines;
}

std::string Label(const std::string& label)
{
    std::string visible = label + std::string(label.size() < 29 ? 29 - label.size() : 0, ' ') + " ";
    return "~~" + std::string(1, static_cast<char>(visible.size())) + "L" + visible;
}

constexpr const char* COLOURS[] = {"Colour", "red", "green", "blue", "other"};
constexpr name_list_t colours = make_name_list(COLOURS);
constexpr const char* STATES[] = {"State", "a", "b", "c", "d", "e"};
constexpr name_list_t states = make_name_list(STATES);
constexpr flag_entry_t IP_FLAGS[] = {{0, "Flags"}, {0x02, "DF"}, {0x10, "MF"}};
constexpr flag_table_t ip_flags = make_flag_table(IP_FLAGS);
constexpr flag_entry_t PAREN_FLAGS[] = {{0, "("}, {0x01, "A"}, {0x04, "C"}};
constexpr flag_table_t paren_flags = make_flag_table(PAREN_FLAGS);
constexpr flag_entry_t BARE_FLAGS[] = {{0x80, "TOP"}, {0x01, "LOW"}};
constexpr flag_table_t bare_flags = make_flag_table(BARE_FLAGS);
// Keys ascend, and the last one is the largest 32-bit value, so the lookup is tested at both ends
// of the key range.
constexpr value_entry_t PORTS[] = {
    {7, "echo"}, {23, "telnet"}, {69, "tftp"}, {0x8000, "high"}, {0xFFFFFFFF, "top"}};
constexpr name_table_t ports = make_name_table(PORTS);

TEST(DecodeFormatters, NumbersAndTexts)
{
    // A few cases traced. The mask 0x80 clears the top bit of 0xFF, giving 127. fmt_u8_div gives
    // 0x11 = 17, divided by 4, which is 4. fmt_u16be_div gives 0x40 = 64, divided by 8, which is
    // 8. hex3 prints only the first three of four bytes. The source port 0x0017 = 23 is found as
    // "telnet", while 24 is not. The reason 0x45 = 69 is "tftp".
    struct Case
    {
        const char* name;
        decode_field_t field;
        const char* data;
        const char* value; // the visible line after the label ("-": no line at all)
    } cases[] = {
        {"u8 decimal with mask", {0, fmt_u8_decimal, 0x80, "N", 1}, "FF", "127"},
        {"u8 hex", {0, fmt_u8_hex, 0, "N", 1}, "0A", "0x0A"},
        {"u8 hex nonzero, zero", {0, fmt_u8_hex_nonzero, 0xFE, "N", 1}, "FE", "-"},
        {"u8 hex nonzero, set", {0, fmt_u8_hex_nonzero, 0xFE, "N", 1}, "FF", "0x01"},
        {"u8 div", {0, fmt_u8_div, 4, "N", 1}, "11", "4"},
        {"u8 div by zero prints the byte", {0, fmt_u8_div, 0, "N", 1}, "11", "17"},
        {"u8 shift7", {0, fmt_u8_shift7, 1, "N", 1}, "FF", "127"},
        {"u16be decimal", {0, fmt_u16be_decimal, 0, "N", 1}, "01 00", "256"},
        {"u16be hex mask", {0, fmt_u16be_hex, 0xF000, "N", 1}, "FF FF", "0x0FFF"},
        {"u16be hex nonzero", {0, fmt_u16be_hex_nonzero, 0, "N", 1}, "00 00", "-"},
        {"u16be div", {0, fmt_u16be_div, 8, "N", 1}, "00 40", "8"},
        {"u16le decimal", {0, fmt_u16le_decimal, 0, "N", 1}, "01 00", "1"},
        {"u16le hex", {0, fmt_u16le_hex, 0, "N", 1}, "34 12", "0x1234"},
        {"u32be", {0, fmt_u32be_udec, 0, "N", 1}, "FF FF FF FF", "4294967295"},
        {"u32le", {0, fmt_u32le_udec, 0, "N", 1}, "01 00 00 00", "1"},
        {"u32le hex", {0, fmt_u32le_hex, 0, "N", 1}, "78 56 34 12", "0x12345678"},
        {"hex3", {0, fmt_hex3, 0, "N", 1}, "0A 0B 0C 0D", "0x0A0B0C"},
        {"hex8", {0, fmt_hex8, 0, "N", 1}, "0102030405060708", "0x0102030405060708"},
        {"version3", {0, fmt_version3, 'V', "ignored", 1}, "01 02 03", "V1.2.3"},
        {"expect equal", {0, fmt_expect_u8, 3, "N", 1}, "03", "-"},
        {"expect differs", {0, fmt_expect_u8, 3, "N", 1}, "04", "(packet contains 0x04 expected 0x03)"},
        {"text", {0, fmt_text, 3, "N", 1}, "41 42 43 44", "ABC"},
        {"text_z stops at zero", {0, fmt_text_z, 8, "N", 1}, "41 42 00 43", "AB"},
        {"counted text quoted", {0, fmt_counted_text, '"', "N", 1}, "02 41 42 43", "\"AB\""},
        {"cstring without terminator", {0, fmt_cstring, 0, "N", 1}, "41 42", "AB"},
        {"ascii rest", {0, fmt_ascii_rest, 1, "N", 1}, "41 01 42 43", "A.B"},
        {"counted hex", {0, fmt_counted_hex, 0, "N", 1}, "02 AB CD EF", "ABCD"},
        {"ipv4", {0, fmt_ipv4, 0, "N", 1}, "C0 A8 01 0A", "192.168.1.10"},
        {"ipv4 with hex", {0, fmt_ipv4_name_hex, 0, "N", 1}, "0A 00 00 01", "10.0.0.1 (0x0A000001)"},
        {"phase4 address", {0, fmt_phase4_addr, 0, "N", 1}, "08 04", "1.8"},
        {"list past its end", {0, fmt_list_u8, 5, colours, 1}, "09", "other"},
        {"list bits 4-7", {0, fmt_list_bits4_7, 5, colours, 1}, "1F", "green"},
        {"list bits 0-1", {0, fmt_list_bits0_1, 5, colours, 1}, "FE", "blue"},
        {"source port named", {0, fmt_source_port, 5, ports, 1}, "00 17", "telnet"},
        {"source port unknown", {0, fmt_source_port, 5, ports, 1}, "00 18", "Unknown value 24"},
        {"reason", {0, fmt_reason, 5, ports, 1}, "45", "tftp"},
        // A field that needs more bytes than remain is skipped.
        {"u16 past the end", {0, fmt_u16be_decimal, 0, "N", 1}, "01", "-"},
        {"hex8 past the end", {0, fmt_hex8, 0, "N", 1}, "01 02 03", "-"},
        {"counted text past the end", {0, fmt_counted_text, 0, "N", 1}, "05 41", "-"},
    };
    // Each case runs alone under its own trace name, so a failure names its case.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Lines lines = Field(test.field, Hex(test.data));
        if (std::string(test.value) == "-")
        {
            // Prints the line that was not expected, if there is one.
            EXPECT_TRUE(lines.empty()) << (lines.empty() ? "" : lines[0]);
            continue;
        }
        ASSERT_EQ(1u, lines.size());
        // Fields whose argument is a list take the list's first name as their label. Source port,
        // reason and version3 print fixed labels of their own; version3 ignores its "ignored"
        // text. Every other field uses its "N" text.
        std::string label = test.field.arg.list() != nullptr       ? test.field.arg.list()->names[0]
                            : test.field.format == fmt_source_port ? "Source port "
                            : test.field.format == fmt_reason      ? "Reason"
                            : test.field.format == fmt_version3    ? "Version"
                                                                   : "N";
        EXPECT_EQ(Label(label) + test.value, lines[0]);
    }
}

// In brief output a field prints its bare value with no label marker. Only the fields with level
// 65535 appear here.
TEST(DecodeFormatters, BriefOutputHasNoLabels)
{
    DecodeSetup brief;
    brief.verbose = false;
    // 0x012C is 300. In brief output the source port prints as a number even though a table is
    // given.
    EXPECT_EQ(Lines{"300"}, Field({0, fmt_u16be_decimal, 0, "Length", 65535}, Hex("01 2C"), brief));
    EXPECT_EQ(Lines{"9"}, Field({0, fmt_source_port, 5, ports, 65535}, Hex("00 09"), brief));
    // A verbose-only field is not printed in brief output.
    EXPECT_TRUE(Field({0, fmt_u8_decimal, 0, "N", 1}, Hex("01"), brief).empty());
}

TEST(DecodeFormatters, HexData)
{
    // Gives the expected uppercase hex of bytes 0 to count-1, matching the data built below.
    auto hexOf = [](int count)
    {
        std::string text;
        for (int index = 0; index < count; ++index)
        {
            text += oxet_format("%02X", index & 0xFF);
        }
        return text;
    };
    Bytes data;
    for (int index = 0; index < 100; ++index)
    {
        data.push_back(static_cast<std::uint8_t>(index));
    }
    // A count of 79 prints the bytes alone. At 80 the line gains a "[80 bytes]" prefix.
    EXPECT_EQ(Lines{Label("D") + hexOf(79)}, Field({0, fmt_hex_data, 79, "D", 1}, data));
    EXPECT_EQ(Lines{Label("D") + "[80 bytes] " + hexOf(80)}, Field({0, fmt_hex_data, 80, "D", 1}, data));
    DecodeSetup narrow;
    // With DECODE_NARROW_HEX, 30 bytes already take the counted form.
    narrow.flags = DECODE_NARROW_HEX;
    EXPECT_EQ(Lines{Label("D") + "[30 bytes] " + hexOf(30)},
              Field({0, fmt_hex_data, 30, "D", 1}, data, narrow));
    // A count of 0 prints a message, not an empty value.
    EXPECT_EQ(Lines{Label("D") + "Zero bytes of data"}, Field({0, fmt_hex_data, 0, "D", 1}, data));
    // A stated count beyond the data still shows the first limit bytes.
    EXPECT_EQ(Lines{Label("D") + "[200 bytes] " + hexOf(80)}, Field({0, fmt_hex_data, 200, "D", 1}, data));
    // Fewer bytes than a count below the limit: skipped.
    EXPECT_TRUE(Field({90, fmt_hex_data, 20, "D", 1}, data).empty());
}

// A flags field prints the raw value in hex, then the names of the bits that are set.
TEST(DecodeFormatters, Flags)
{
    // 0x12 is 0x10|0x02, so both MF and DF are set; the names follow table order.
    EXPECT_EQ(Lines{Label("Flags") + "0x12 DF, MF"}, Field({0, fmt_flags8, 3, ip_flags, 1}, Hex("12")));
    EXPECT_EQ(Lines{Label("Flags") + "0x00"}, Field({0, fmt_flags8, 3, ip_flags, 1}, Hex("00")));
    // Bits no entry names show only in the hexadecimal value.
    EXPECT_EQ(Lines{Label("Flags") + "0x03 DF"}, Field({0, fmt_flags8, 3, ip_flags, 1}, Hex("03")));
    // The "(" label prints as plain text: 0x05 sets 0x01 and 0x04, giving "( A, C)" with no hex
    // value.
    EXPECT_EQ(Lines{" ( A, C)"}, Field({0, fmt_flags8, 3, paren_flags, 1}, Hex("05")));
    // With no mask-0 entry, the line is only 29 spaces of padding before the value.
    EXPECT_EQ(Lines{std::string(29, ' ') + "0x81 TOP, LOW"},
              Field({0, fmt_flags8, 2, bare_flags, 1}, Hex("81")));
    // fmt_flags32le reads four bytes little-endian and prints eight hex digits.
    EXPECT_EQ(Lines{Label("Flags") + "0x00000012 DF, MF"},
              Field({0, fmt_flags32le, 3, ip_flags, 1}, Hex("12 00 00 00")));
}

// Bits are numbered from the low bit of the first byte. 0x6E sets bits 1, 2, 3, 5 and 6. 0x02 in
// the second byte is bit 9. Runs of three or more set bits join with a dash.
TEST(DecodeFormatters, BitRanges)
{
    struct
    {
        // The number of bytes to read; 0 means a count byte comes first. For "01 80", the count is
        // 1 and 0x80 is bit 7.
        std::uint32_t param;
        const char* data;
        const char* text;
    } cases[] = {
        {1, "C0", "6,7"},   {1, "FF", "0-7"},          {1, "01", "0"},
        {1, "00", nullptr}, {2, "6E 02", "1-3,5,6,9"}, {0, "01 80", "7"}, // a count byte first
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.data);
        Lines lines = Field({0, fmt_bit_ranges, test.param, "Bits", 1}, Hex(test.data));
        // A field with no bit set prints no line.
        if (test.text == nullptr)
        {
            EXPECT_TRUE(lines.empty());
        }
        else
        {
            EXPECT_EQ(Lines{Label("Bits") + test.text}, lines);
        }
    }
}

TEST(DecodeFormatters, OptionsAndLists)
{
    // Type 9 with length 2 counts only the value bytes, so "AB CD" is shown.
    EXPECT_EQ(Lines{Label("2 bytes of unknown option 9") + "ABCD"},
              Field({0, fmt_option, 0, nullptr, 1}, Hex("09 02 AB CD")));
    // The _incl form counts the two header bytes in its length, so a length of 3 leaves 1 byte.
    EXPECT_EQ(Lines{Label("1 byte of unknown option 9") + "AB"},
              Field({0, fmt_option_incl, 0, nullptr, 1}, Hex("09 03 AB")));
    // With a label given, the data begins at the length byte.
    EXPECT_EQ(Lines{Label("Opt") + "ABCD"}, Field({0, fmt_option, 7, "Opt", 1}, Hex("02 AB CD")));
    // The first byte, 5, is the total list length. It covers the items "01 AB" and "02 CD EF",
    // each with its own length byte.
    EXPECT_EQ((Lines{Label("Item") + "AB", Label("Item") + "CDEF"}),
              Field({0, fmt_counted_hex_list, 0, "Item", 1}, Hex("05 01 AB 02 CD EF")));
    // An item reaching past the data ends the list.
    EXPECT_EQ(Lines{Label("Item") + "AB"},
              Field({0, fmt_counted_hex_list, 0, "Item", 1}, Hex("05 01 AB 09 CD")));
    // 0x0C is 12 bytes, which is two addresses; each one prints with a trailing space.
    EXPECT_EQ((Lines{Label("Mac") + "00-00-00-00-00-01 ", Label("Mac") + "00-00-00-00-00-02 "}),
              Field({0, fmt_mac_list, 0, "Mac", 1}, Hex("0C 000000000001 000000000002")));
}

TEST(DecodeFormatters, MacAddresses)
{
    constexpr static value_entry_t OUIS[] = {{0x001B21, "Intel"}, {0x08002B, "Corvane"}};
    constexpr static mac_name_t UNICAST[] = {{{0x08, 0x00, 0x2B, 0x00, 0x00, 0x01}, "gateway"}};
    constexpr static mac_name_t MULTICAST[] = {{{0x01, 0x80, 0xC2, 0x00, 0x00, 0x00}, "bridges"}};
    // Starts zeroed, then receives the OUI table and the unicast and multicast name tables the
    // cases look up.
    decode_names_t names{};
    set_ethernet_ouis(&names, 2, OUIS);
    set_unicast_mac_names(&names, 1, UNICAST);
    set_multicast_mac_names(&names, 1, MULTICAST);
    DecodeSetup setup;
    setup.names = &names;
    struct
    {
        const char* data;
        const char* text;
    } cases[] = {
        {"00 1B 21 3A 4F 5E", "00-1B-21-3A-4F-5E [Intel]"},
        {"09 00 2B 00 00 0F", "09-00-2B-00-00-0F "}, // multicast, no name: nothing after the address
        {"08 00 2B 00 00 01", "08-00-2B-00-00-01 [gateway]"},
        {"08 00 2B 00 00 02", "08-00-2B-00-00-02 [Corvane]"},
        {"01 80 C2 00 00 00", "01-80-C2-00-00-00 [Multicast to bridges]"},
        {"AA 00 04 00 08 04", "AA-00-04-00-08-04 [ 1.8 ]"},
        {"AA 00 04 00 05 00", "AA-00-04-00-05-00 [Virtual MAC selector 5]"},
        {"02 00 00 00 00 00", "02-00-00-00-00-00 "},
    };
    // The cases trace the lookups. An exact unicast name wins over the OUI: 08-00-2B-00-00-01
    // shows "gateway", while ...-02 falls back to the OUI name. The multicast 09-00-2B..., with no
    // name, prints nothing after the address, even though its last three bytes match an OUI.
    // AA-00-04 addresses print the same "1.8" as fmt_phase4_addr on "08 04".
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.data);
        EXPECT_EQ(Lines{Label("Address") + test.text},
                  Field({0, fmt_mac, 0, "Address", 1}, Hex(test.data), setup));
    }
    // Bit-reversed storage: 0x10 is 0x08 with its bits reversed; the record is left alone.
    EXPECT_EQ(Lines{Label("Address") + "08-00-2B-00-00-01 [gateway]"},
              Field({0, fmt_mac_reversed, 0, "Address", 1}, Hex("10 00 D4 00 00 80"), setup));
    // In brief output the address prints without its name.
    DecodeSetup brief = setup;
    brief.verbose = false;
    EXPECT_EQ(Lines{"00-1B-21-3A-4F-5E"},
              Field({0, fmt_mac, 0, "Address", 65535}, Hex("00 1B 21 3A 4F 5E"), brief));
}

TEST(DecodeLookups, ValuesAndLists)
{
    // The expected steps are the largest power of two below n, and 1 for n = 1: 3 gives 2, 8 gives
    // 4, 9 gives 8.
    EXPECT_EQ(1, value_search_step(1));
    EXPECT_EQ(1, value_search_step(2));
    EXPECT_EQ(2, value_search_step(3));
    EXPECT_EQ(4, value_search_step(5));
    EXPECT_EQ(4, value_search_step(8));
    EXPECT_EQ(8, value_search_step(9));
    // Every key is found, the first and the last included.
    for (const value_entry_t& entry : PORTS)
    {
        EXPECT_STREQ(entry.name, value_lookup(0, &ports, entry.key));
    }
    // 8 falls between keys and 0 lies below them all, so both miss. An empty table also returns
    // nullptr.
    EXPECT_EQ(nullptr, value_lookup(0, &ports, 8));
    EXPECT_EQ(nullptr, value_lookup(0, &ports, 0));
    name_table_t empty{0, nullptr};
    EXPECT_EQ(nullptr, value_lookup(0, &empty, 7));

    decode_ctx_t context;
    context.detail = DETAIL_VERBOSE;
    // States are a to e for values 0 to 4. Value 9 lies past the end and prints the last name,
    // "e", as "other" does for colours.
    print_list_name(&context, 6, &states, 9);
    EXPECT_EQ(Label("State") + "e", std::string(context.line));
}

TEST(DecodeLookups, Checksum)
{
    // An IPv4 header whose checksum (0x9B1B) is right, and the same with one bit flipped.
    Bytes header = Hex("45 00 00 28 1C 46 40 00 40 06 9B 1B C0 A8 01 0A C0 A8 01 14");
    decode_ctx_t context;
    context.data = header.data();
    context.length = context.end = static_cast<int>(header.size());
    context.detail = DETAIL_VERBOSE;
    // The stored checksum is right, so the result is 1 and the line shows the value.
    EXPECT_EQ(1, verify_checksum(&context, 10, "Checksum", 10, 20));
    EXPECT_EQ(Label("Checksum") + "0x9B1B", std::string(context.line));
    // This flips the low bit of byte 12, the high byte of a 16-bit word. The word grows by 0x0100,
    // so the correct checksum falls by 0x0100, from 0x9B1B to 0x9A1B.
    header[0x0C] ^= 1;
    context.clear_line();
    EXPECT_EQ(0, verify_checksum(&context, 10, "Checksum", 10, 20));
    EXPECT_EQ(Label("*** BAD CHECKSUM ***") + "Packet=0x9B1B, Correct=0x9A1B", std::string(context.line));
    context.clear_line();
    // Asking for 24 bytes of a 20-byte header returns -1 and marks a short read.
    EXPECT_EQ(-1, verify_checksum(&context, 10, "Checksum", 10, 24));
    EXPECT_TRUE(context.short_read);
}

TEST(DecodeLookups, FieldBeginAndFill)
{
    decode_ctx_t context;
    context.detail = DETAIL_VERBOSE;
    // The fill character replaces spaces in the padding.
    context.fill = '.';
    // The result is the line length: 4 marker bytes ("~~", width, "L") plus 30 visible characters
    // make 34.
    EXPECT_EQ(34, field_begin(&context, "Total length"));
    EXPECT_EQ(std::string("~~\x1EL") + "Total length................. ", std::string(context.line));
    // A label of 29 characters or more is not padded; the width byte says how far it reaches.
    context.clear_line();
    field_begin(&context, std::string(40, 'x').c_str());
    EXPECT_EQ(41, context.line[2]);
    // A field after text on the line gets no marker.
    context.clear_line();
    context.append("Old ");
    field_begin(&context, "State");
    // Padding counts the text already on the line. "Old State" is 9 characters, so 20 dots reach
    // 29, followed by the space.
    EXPECT_EQ("Old State" + std::string(20, '.') + " ", std::string(context.line));
    context.clear_line();
    // The context has no data, so needing 4 bytes fails with 0 and writes the abort message.
    EXPECT_EQ(0, check_remaining(&context, 4, 0, 0));
    EXPECT_STREQ("*** Incomplete packet, 4 bytes required only 0 remaining, decoding aborted ***",
                 context.line);
}

// ---- Interpreter --------------------------------------------------------------------------------

constexpr decode_field_t LENGTH_FIELDS[] = {{1, fmt_u8_length, 2, "Length", 1}};
// Entry "one" reads a stated length at offset 1 and adds 2 to it. Each entry's {sel_const, n}
// gives its fixed size. Outer entries have level 200 and the inner entry 300.
constexpr decode_field_t INNER_FIELDS[] = {{0, fmt_u8_hex, 0, "Inner", 65535}};
constexpr decode_entry_t INNER_ENTRIES[] = {{0x11, "eleven", INNER_FIELDS, {sel_const, 1}, nullptr, 300}};
constexpr decode_table_t inner_table = {0, sel_u8, INNER_ENTRIES, "Inner kind"};
// The last string is the brief heading. "TWO" replaces the name, "" prints none, and an entry
// without one prints its name ("one").
constexpr decode_entry_t OUTER_ENTRIES[] = {
    {1, "one", LENGTH_FIELDS, {sel_const, 2}, &inner_table, 200},
    {2, "two", {}, {sel_const, 8}, &inner_table, 200, "TWO"},
    {3, "quiet", {}, {sel_const, 1}, &inner_table, 200, ""},
    {4, "carried", {}, {sel_const, 1}, &inner_table, 0},
};
constexpr decode_table_t outer_table = {0, sel_u8, OUTER_ENTRIES, "Outer kind"};

// A chain that never consumes a byte.
extern const decode_table_t loop_table;
// Length 0 and a next table that is itself, so each step stays at the same offset.
constexpr decode_entry_t LOOP_ENTRIES[] = {{0, "loop", {}, {sel_const, 0}, &loop_table, 0}};
constexpr decode_table_t loop_table = {0, sel_const, LOOP_ENTRIES, "Loop"};

extern const decode_table_t nesting_table;
// The field decodes the rest with the table that holds it, so every level nests one deeper.
constexpr decode_field_t NESTING_FIELDS[] = {{0, fmt_nested, 0, nesting_table, 65535}};
constexpr decode_entry_t NESTING_ENTRIES[] = {{0, "", NESTING_FIELDS, {len_rest, 0}, nullptr, 100}};
constexpr decode_table_t nesting_table = {0, sel_const, NESTING_ENTRIES, "Nesting"};

TEST(DecodeRun, HeadingsFieldsAndLeftovers)
{
    // Entry one is 2 bytes long, and the inner 0x11 ends at offset 3. The stated length 3+2 = 5 is
    // the whole data, so AA BB remain inside it and are reported, then dumped.
    Decoded decoded = DecodeLines(&outer_table, Hex("01 03 11 AA BB"));
    EXPECT_EQ((Lines{"", "Outer kind: one", "Length                        3", "", "Inner kind: eleven",
                     "Inner                         0x11",
                     "No more decoding possible but 2 octets remain after offset 3", " AA BB"}),
              decoded.Visible());
    EXPECT_EQ(2u, decoded.rest);

    DecodeSetup brief;
    brief.verbose = false;
    EXPECT_EQ((Lines{"one", "eleven", "0x11", "AABB"}),
              DecodeLines(&outer_table, Hex("01 03 11 AA BB"), brief).Visible());
    // Entry two is 8 bytes long, so the inner selector reads 0x11 at offset 8.
    EXPECT_EQ((Lines{"TWO", "eleven", "0x11"}),
              DecodeLines(&outer_table, Hex("02 00 00 00 00 00 00 00 11"), brief).Visible());
    EXPECT_EQ((Lines{"eleven", "0x11"}), DecodeLines(&outer_table, Hex("03 11"), brief).Visible());
}

TEST(DecodeRun, UnmatchedValues)
{
    // 7 matches no outer entry, so the whole data is dumped after the message.
    Decoded decoded = DecodeLines(&outer_table, Hex("07 01 02"));
    EXPECT_EQ((Lines{"At offset 0 into the packet the value 0x7 was unmatched",
                     "Decoding Outer kind within original description", " 07 01 02"}),
              decoded.Visible());
    // Inside a chain the latest description names where it happened.
    decoded = DecodeLines(&outer_table, Hex("04 55"));
    EXPECT_EQ((Lines{"At offset 1 into the packet the value 0x55 was unmatched",
                     "Decoding Inner kind within carried", " 55"}),
              decoded.Visible());
    // Brief output and bounded ranges draw no message.
    DecodeSetup brief;
    brief.verbose = false;
    EXPECT_EQ((Lines{"070102"}), DecodeLines(&outer_table, Hex("07 01 02"), brief).Visible());
    // With a level range bounded below 65534, the unmatched bytes are neither reported nor dumped,
    // and nothing is left over.
    DecodeSetup bounded;
    bounded.high = 200;
    decoded = DecodeLines(&outer_table, Hex("07 01 02"), bounded);
    EXPECT_TRUE(decoded.lines.empty());
    EXPECT_EQ(0u, decoded.rest);
}

TEST(DecodeRun, LevelRanges)
{
    // Only the inner level: the outer heading and fields are hidden, and the
    // bounded range consumes the rest (no leftover line, no dump).
    DecodeSetup inner;
    // Only level 300 is shown. The outer entry and its Length field are hidden but still drive the
    // offsets.
    inner.low = inner.high = 300;
    Decoded decoded = DecodeLines(&outer_table, Hex("01 03 11 AA BB"), inner);
    EXPECT_EQ((Lines{"", "Inner kind: eleven", "Inner                         0x11",
                     "No more decoding possible but 2 octets remain after offset 3"}),
              decoded.Visible());
    EXPECT_EQ(0u, decoded.rest);
    // A level-0 entry at the top of a chain is out of range from 1 up, but its length is skipped.
    decoded = DecodeLines(&outer_table, Hex("04 11"));
    EXPECT_EQ((Lines{"", "Inner kind: eleven", "Inner                         0x11"}), decoded.Visible());
}

TEST(DecodeRun, LengthsPastTheData)
{
    // The stated length (1 + 2) lowers end; the byte past it is dumped as not decoded.
    Decoded decoded = DecodeLines(&outer_table, Hex("01 01 11 EE"));
    EXPECT_EQ((Lines{"", "Outer kind: one", "Length                        1", "", "Inner kind: eleven",
                     "Inner                         0x11", " EE"}),
              decoded.Visible());
    EXPECT_EQ(1u, decoded.rest);
    // An entry longer than the data: base passes end, nothing is left over or dumped.
    decoded = DecodeLines(&outer_table, Hex("02 00 00 00 00 00"));
    EXPECT_EQ((Lines{"", "Outer kind: two"}), decoded.Visible());
    EXPECT_EQ(0u, decoded.rest);
    // No data at all: the selector's byte is missing.
    decoded = DecodeLines(&outer_table, Bytes{});
    // The selector's byte is missing, so the message gives 1 required and 0 remaining.
    EXPECT_EQ((Lines{"*** Incomplete packet, 1 bytes required only 0 remaining, decoding aborted ***"}),
              decoded.Visible());
}

TEST(DecodeRun, LoopsAndNestingAreBounded)
{
    Decoded decoded = DecodeLines(&loop_table, Hex("01 02"));
    // The loop stops without printing a heading, and both bytes are dumped.
    EXPECT_EQ((Lines{" 01 02"}), decoded.Visible());
    decoded = DecodeLines(&nesting_table, Hex("01 02 03"));
    // Eight nested decodes, then the innermost bytes are dumped.
    EXPECT_EQ((Lines{" 01 02 03"}), decoded.Visible());
    // A nested field whose table never consumes a byte.
    decode_field_t field{0, fmt_nested, 0, loop_table, 65535};
    FieldTable table(field);
    decoded = DecodeLines(&table.table, Hex("09"));
    // Nothing is printed, not even a dump.
    EXPECT_TRUE(decoded.lines.empty());
}

TEST(DecodeRun, DumpForms)
{
    Bytes twenty(20, 0xAB);
    // 14 of 20 bytes consumed: one verbose dump line of 6 bytes; brief: 12 digits.
    constexpr static decode_entry_t CONSUME[] = {{0xAB, "x", {}, {sel_const, 14}, nullptr, 0}};
    constexpr static decode_table_t consume = {0, sel_u8, CONSUME, "Consume"};
    EXPECT_EQ((Lines{" AB AB AB AB AB AB"}), DecodeLines(&consume, twenty).Visible());
    DecodeSetup brief;
    brief.verbose = false;
    EXPECT_EQ((Lines{"ABABABABABAB"}), DecodeLines(&consume, twenty, brief).Visible());

    Bytes forty(40, 0x41);
    DecodeSetup raw;
    // DECODE_RAW dumps the whole data without decoding it. 40 bytes at three characters each make
    // lines of 16, 16 and 8 bytes: 48, 48 and 24 characters.
    raw.flags = DECODE_RAW;
    Decoded decoded = DecodeLines(&consume, forty, raw);
    ASSERT_EQ(3u, decoded.lines.size());
    EXPECT_EQ(48u, decoded.lines[0].size());
    EXPECT_EQ(24u, decoded.lines[2].size());
    // The text dump shows all 64 bytes on one line, with the 0x01 byte as '.'.
    raw.flags = DECODE_RAW | DECODE_TEXT_DUMP;
    Bytes text(64, 'z');
    text[3] = 0x01;
    decoded = DecodeLines(&consume, text, raw);
    ASSERT_EQ(1u, decoded.lines.size());
    EXPECT_EQ("zzz." + std::string(60, 'z'), decoded.lines[0]);
    // Brief dumps stop at 1023 characters: 512 bytes in hexadecimal.
    raw.verbose = false;
    raw.flags = DECODE_RAW;
    // Only 512 of the 600 bytes fit in the brief dump's 1024 hex digits. rest stays at 600 because
    // raw mode decodes nothing.
    decoded = DecodeLines(&consume, Bytes(600, 0x11), raw);
    ASSERT_EQ(1u, decoded.lines.size());
    EXPECT_EQ(1024u, decoded.lines[0].size());
    EXPECT_EQ(600u, decoded.rest);
    // DECODE_NO_DUMP in raw mode leaves no output at all.
    raw.flags = DECODE_RAW | DECODE_NO_DUMP;
    EXPECT_TRUE(DecodeLines(&consume, forty, raw).lines.empty());
}

TEST(DecodeRun, AlternateTable)
{
    constexpr static decode_entry_t FIRST[] = {{1, "first", {}, {sel_const, 1}, nullptr, 100}};
    constexpr static decode_table_t first = {0, sel_u8, FIRST, "First"};
    DecodeSetup setup;
    // DECODE_EXTRA_TYPE applies the alternate table to the bytes left after the first decode.
    setup.flags = DECODE_EXTRA_TYPE;
    setup.alternate = &outer_table;
    // "first" consumes byte 0, so 10 bytes remain. The alternate takes entry two (8 bytes) and the
    // inner 0x11, reaching offset 10. The one byte left, FF, then draws the second message and is
    // dumped.
    Decoded decoded = DecodeLines(&first, Hex("01 02 00 00 00 00 00 00 00 11 FF"), setup);
    EXPECT_EQ(
        (Lines{"", "First: first", "10 octets remain after initial decode, applying next decode at offset 1",
               "", "Outer kind: two", "", "Inner kind: eleven", "Inner                         0x11",
               "1 octets remain after initial decode, applying next decode at offset 10", " FF"}),
        decoded.Visible());
}

} // namespace
} // namespace oxet_test
