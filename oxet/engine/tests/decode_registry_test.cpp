// The decoders' constant data as a whole: every catalogue's tables, lists and
// value tables, what the packet-type roots reach, the fuzz harness over the
// test frames and kept seeds, and shared formatters against the packet analyser.
#include "decode_test_support.h"
#include "oxet/engine/decoders/appletalk.h"
#include "oxet/engine/decoders/kolbe.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

// Checks the decoders' constant data as one connected graph and drives the fuzz entry point from
// ordinary tests. Collect gathers every catalogue's tables, name lists, flag tables and value
// tables. The consistency test walks from each packet-type root and each catalogued table through
// next tables and table arguments, and checks that everything it reaches is catalogued and well
// formed. The fuzz tests pass LLVMFuzzerTestOneInput each test frame in many output modes, with
// its shorter cuts, and each kept seed file, and expect 0 every time. The last test decodes
// Ethernet and IPv4 headers with the shared formatters and compares each value with the packet
// analyser's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace oxet_test
{
namespace
{

// Everything the catalogues list, keyed by pointer identity, so two tables with equal contents
// still count as two.
struct Registry
{
    // Each table maps to the first catalogue that listed it; a second listing makes emplace fail,
    // and that failure is how duplicates are caught.
    std::map<const decode_table_t*, const decoder_catalogue_t*> tables;
    // Unlike tables, lists and value tables are sets: one shared by several catalogues is kept
    // once and is not an error.
    std::set<const name_list_t*> lists;
    std::set<const flag_table_t*> flagTables;
    std::set<const name_table_t*> valueTables;
};

// Walks the catalogue array up to its null terminator. A table listed twice, in the same catalogue
// or in two, fails the test and keeps its first catalogue.
Registry Collect()
{
    Registry registry;
    for (const decoder_catalogue_t* const* catalogue = decoder_catalogues; *catalogue != nullptr; ++catalogue)
    {
        const decoder_catalogue_t& c = **catalogue;
        for (std::size_t index = 0; index < c.table_count; ++index)
        {
            EXPECT_TRUE(registry.tables.emplace(c.tables[index], &c).second)
                << c.tables[index]->name << " is listed twice (" << c.name << ")";
        }
        registry.lists.insert(c.lists, c.lists + c.list_count);
        registry.flagTables.insert(c.flag_tables, c.flag_tables + c.flag_table_count);
        registry.valueTables.insert(c.value_tables, c.value_tables + c.value_table_count);
    }
    return registry;
}

// Strict less-than between neighbours enforces ascending order and unique keys together; keys 1,
// 3, 3 fail at entry 2. A count of 0 or 1 makes no comparison and passes.
void ExpectSortedAndUnique(const name_table_t* table, const std::string& where)
{
    ASSERT_GE(table->count, 0) << where;
    for (std::int32_t index = 1; index < table->count; ++index)
    {
        EXPECT_LT(table->entries[index - 1].key, table->entries[index].key)
            << where << ": keys out of order or repeated at entry " << index;
    }
}

TEST(DecoderRegistry, ConstantDataIsConsistent)
{
    Registry registry = Collect();
    ASSERT_FALSE(registry.tables.empty());

    // Everything the packet-type roots reach, through next tables and table args.
    std::vector<const decode_table_t*> pending;
    // The worklist starts with every root and also every catalogued table, so a table that no root
    // reaches is still checked.
    for (int index = 0; index < OXET_PACKET_TYPE_COUNT; ++index)
    {
        pending.push_back(packet_type_root(index));
    }
    for (const auto& entry : registry.tables)
    {
        pending.push_back(entry.first);
    }
    // Tables reached along several paths are checked once, and cycles among next tables end here.
    std::set<const decode_table_t*> seen;
    // Holds one "table entry -> target" string per link to an empty next table; these are judged
    // after the walk against the intended list.
    std::set<std::string> emptyTargets;
    while (!pending.empty())
    {
        const decode_table_t* table = pending.back();
        pending.pop_back();
        if (!seen.insert(table).second)
        {
            continue;
        }
        std::string where = std::string("table \"") + table->name + "\"";
        auto known = registry.tables.find(table);
        EXPECT_NE(registry.tables.end(), known) << where << " is in no catalogue";
        EXPECT_NE(nullptr, table->select) << where;
        // The entry array may be null only when it holds no entries.
        EXPECT_TRUE(table->entries.count == 0 || table->entries.items != nullptr) << where;
        for (std::uint32_t e = 0; e < table->entries.count; ++e)
        {
            const decode_entry_t& entry = table->entries.items[e];
            std::string at = where + " entry " + std::to_string(entry.value);
            EXPECT_NE(nullptr, entry.description) << at;
            EXPECT_NE(nullptr, entry.length.function) << at;
            if (entry.next != nullptr)
            {
                pending.push_back(entry.next);
                // Only empty tables reached through a next link are recorded here; empty roots are
                // checked separately at the end.
                if (entry.next->entries.count == 0)
                {
                    emptyTargets.insert(at + " -> \"" + entry.next->name + "\"");
                }
            }
            for (std::uint32_t f = 0; f < entry.fields.count; ++f)
            {
                const decode_field_t& field = entry.fields.items[f];
                std::string fieldAt = at + " field " + std::to_string(f);
                EXPECT_NE(nullptr, field.format) << fieldAt;
                EXPECT_TRUE(field.detail == DETAIL_VERBOSE || field.detail == DETAIL_BRIEF) << fieldAt;
                if (const name_list_t* list = field.arg.list())
                {
                    // A name-list argument's param must equal the list's count, since both
                    // describe the same list.
                    EXPECT_EQ(list->count, field.param)
                        << fieldAt << ": the list's count and the param differ";
                    EXPECT_TRUE(registry.lists.count(list)) << fieldAt << ": list in no catalogue";
                }
                if (const flag_table_t* flags = field.arg.flags())
                {
                    EXPECT_GE(flags->count, 1u) << fieldAt;
                    EXPECT_TRUE(registry.flagTables.count(flags))
                        << fieldAt << ": flag table in no catalogue";
                }
                if (field.arg.type == decode_arg_t::kind::values)
                {
                    // Value tables have no typed accessor here, so the kind is tested and the
                    // pointer cast directly.
                    const auto* values = static_cast<const name_table_t*>(field.arg.pointer);
                    EXPECT_TRUE(registry.valueTables.count(values))
                        << fieldAt << ": value table in no catalogue";
                }
                if (const decode_table_t* inner = field.arg.table())
                {
                    // Tables given as field arguments join the worklist and get the same checks as
                    // next tables.
                    pending.push_back(inner);
                }
            }
        }
    }
    // Runs over every catalogued list, reached or not: at least two names and no null name.
    for (const name_list_t* list : registry.lists)
    {
        EXPECT_GE(list->count, 2u) << "a name list holds its label and at least one name";
        for (std::uint32_t index = 0; index < list->count; ++index)
        {
            EXPECT_NE(nullptr, list->names[index]);
        }
    }
    for (const name_table_t* values : registry.valueTables)
    {
        ExpectSortedAndUnique(values, "value table");
    }
    // Every decoder is written: no table is an empty placeholder. The empty
    // tables that remain are empty on purpose: UNKNOWN's root, AARP (named, not
    // decoded) and the TCP and UDP data tables (ports without a decoder).
    const std::set<std::string> intended = {"\"Appletalk ARP type\"", "\"TCP data\"", "\"UDP data\""};
    // Only the target's name is matched, the text after " -> " (4 characters), so "table \"X\"
    // entry 6 -> \"TCP data\"" gives "\"TCP data\"" and any entry may point at an intended empty
    // table.
    for (const std::string& target : emptyTargets)
    {
        EXPECT_TRUE(intended.count(target.substr(target.find(" -> ") + 4)))
            << "next table without entries: " << target;
    }
    for (int index = 0; index < OXET_PACKET_TYPE_COUNT; ++index)
    {
        const decode_table_t* root = packet_type_root(index);
        if (root != nullptr && root->entries.count == 0)
        {
            // An empty root is allowed only for the two roots that are empty on purpose.
            EXPECT_TRUE(root == &unknown_table || root == &aarp_table)
                << "empty root \"" << root->name << "\"";
        }
    }
}

// ---- Fuzz harness over the frames and kept seeds ---------------------------------------------------

TEST(DecodeFuzzSeeds, EveryFrameInEveryMode)
{
    // LoadFrames also fails the test for any frame that loaded with an error or an unknown packet
    // type.
    std::vector<Frame> frames = LoadFrames();
    ASSERT_FALSE(frames.empty());
    // When set, the inputs chosen below are also written into that directory as files.
    const char* writeTo = std::getenv("OXET_WRITE_SEEDS"); // scripts/fuzz's starting corpus
    const std::uint8_t flagSets[] = {0x00, 0x01, 0x02, 0x08, 0x10, 0x20, 0x23};
    std::uint16_t kolbeLow = 0, kolbeHigh = 0;
    ASSERT_EQ(1, protocol_level_lookup("Kolbe", &kolbeLow, &kolbeHigh));
    const std::uint8_t levels[] = {0, 13, 13 | 0x40, 24 | 0x80}; // default, Kolbe, Kolbe+, IP-
    // Numbers the seed files across all frames: frame-0, frame-1 and so on.
    int written = 0;
    for (const Frame& frame : frames)
    {
        SCOPED_TRACE(frame.source);
        for (std::uint8_t flags : flagSets)
        {
            for (bool verbose : {false, true})
            {
                for (std::uint8_t level : levels)
                {
                    Bytes input = FuzzInput(frame, flags, verbose, level);
                    EXPECT_EQ(0, LLVMFuzzerTestOneInput(input.data(), input.size()));
                    // Every shorter cut of the frame as well, in verbose output.
                    if (flags == 0 && verbose && level == 0)
                    {
                        // Cuts start at 16 so the header is always whole; a 60-byte frame gives an
                        // input of 76 bytes and cuts 16 to 75, which is 60 extra calls.
                        for (std::size_t cut = 16; cut < input.size(); ++cut)
                        {
                            EXPECT_EQ(0, LLVMFuzzerTestOneInput(input.data(), cut));
                        }
                    }
                    // Seeds are written only at the default level and for flags 0 and 0x23, in
                    // both verbosities, so four files per frame.
                    if (writeTo != nullptr && level == 0 && (flags == 0 || flags == 0x23))
                    {
                        WriteFile(std::string(writeTo) + "/frame-" + std::to_string(written++), input);
                    }
                }
            }
        }
    }
}

TEST(DecodeFuzzSeeds, KeptSeeds)
{
    std::filesystem::path directory = OXET_FUZZ_SEEDS;
    ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
    int count = 0;
    // Only regular files are fed in; subdirectories and other entries are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(directory))
    {
        if (!entry.is_regular_file())
        {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        Bytes data = ReadFile(entry.path().string());
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(data.data(), data.size()));
        ++count;
    }
    // An empty seed directory fails, so a wrong path cannot pass without running anything.
    EXPECT_GE(count, 1);
}

// ---- Shared formatters against the packet analyser -------------------------------------------------

DECODE_FORMATTER(IpHeaderChecksum)
{
    (void)param;
    // Ignores param and hands the context, label and offset to verify_checksum, which produces the
    // line itself.
    verify_checksum(context, 10, arg.label(), offset, 20);
    return 0;
}

// Ethernet and IPv4 header fields read with the shared formatters.
constexpr decode_field_t ETHERNET_IP_FIELDS[] = {
    {0, fmt_mac, 0, "eth.dst", DETAIL_BRIEF},          {6, fmt_mac, 0, "eth.src", DETAIL_BRIEF},
    {12, fmt_u16be_hex, 0, "eth.type", DETAIL_BRIEF},  {16, fmt_u16be_decimal, 0, "ip.len", DETAIL_BRIEF},
    {18, fmt_u16be_hex, 0, "ip.id", DETAIL_BRIEF},     {22, fmt_u8_decimal, 0, "ip.ttl", DETAIL_BRIEF},
    {23, fmt_u8_decimal, 0, "ip.proto", DETAIL_BRIEF}, {24, IpHeaderChecksum, 0, "ip.checksum", DETAIL_BRIEF},
    {26, fmt_ipv4, 0, "ip.src", DETAIL_BRIEF},         {30, fmt_ipv4, 0, "ip.dst", DETAIL_BRIEF},
};
// One entry whose fields are the header fields above, taking the rest of the record, with no next
// table.
constexpr decode_entry_t ETHERNET_IP_ENTRIES[] = {{0, "", ETHERNET_IP_FIELDS, {len_rest, 0}, nullptr, 1}};
constexpr decode_table_t ethernet_ip_table = {0, sel_const, ETHERNET_IP_ENTRIES, ""};

// Makes our text and the analyser's comparable: colons become dashes and letters become upper
// case, and a value starting with "0X" is turned into decimal, so "0x0800" gives "2048" and
// "aa:bb" gives "AA-BB".
std::string Normalised(std::string value)
{
    for (char& character : value)
    {
        character =
            character == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    if (value.rfind("0X", 0) == 0)
    {
        value = std::to_string(std::stoul(value, nullptr, 16));
    }
    return value;
}

TEST(DecodeAnalyserComparison, EthernetAndIpv4FieldValues)
{
    std::vector<std::string> names;
    for (const decode_field_t& field : ETHERNET_IP_FIELDS)
    {
        // Each field's label is also the analyser's name for that field, so one list serves both
        // sides.
        names.push_back(field.arg.label());
    }
    int compared = 0;
    for (const Frame& frame : LoadFrames())
    {
        // The LAN frames' Ethernet II frames with one IPv4 header of 20 bytes (the
        // decoders' own tests compare the rest of the frames field by field).
        if (frame.link != 1 || frame.source.rfind("lan.frames:", 0) != 0 || frame.data.size() < 34 ||
            frame.data[12] != 0x08 || frame.data[13] != 0x00 || frame.data[14] != 0x45)
        {
            continue;
        }
        SCOPED_TRACE(frame.source);
        std::vector<std::string> expected = AnalyserFields(frame.link, frame.data, names);
        // The checksum status is asked for separately, with a preference passed to the analyser
        // for that run only.
        std::vector<std::string> status =
            AnalyserFields(frame.link, frame.data, {"ip.checksum.status"}, "ip.check_checksum:TRUE");
        std::vector<std::string> lines = DecodeLines(&ethernet_ip_table, frame.data).Visible();
        ASSERT_EQ(names.size(), lines.size());
        for (std::size_t index = 0; index < names.size(); ++index)
        {
            // Our value starts at column 30 of each visible line.
            std::string ours = lines[index].substr(30);
            ours = ours.substr(0, ours.find(' ')); // the MAC note and the like follow a blank
            EXPECT_EQ(Normalised(expected[index]), Normalised(ours)) << names[index];
        }
        EXPECT_EQ("1", status[0]) << "the analyser's checksum verdict";
        // The eighth field is the checksum; only its label is checked, since its verdict text is
        // our own.
        EXPECT_EQ("ip.checksum", lines[7].substr(0, 11)) << "our verdict: " << lines[7];
        ++compared;
    }
    // At least three frames must pass the filter, so a changed frame set cannot skip every
    // comparison.
    EXPECT_GE(compared, 3);
}

} // namespace
} // namespace oxet_test
