// The names file and its installed tables, the tracepoint and event
// definitions with the source filters, and the trace program's lists.
#include "decode_test_support.h"
#include "engine_test_support.h"

#include "oxet/engine/decoders/decoder.h"
#include "oxet/engine/oxetinterface.h"

#include <fstream>
#include <map>

namespace oxet_test
{
namespace
{

// A one-field table: the field over the whole record.
struct FieldTable
{
    // The table points into the object's own arrays: the entry at fields, and the table at
    // entries. The members are declared in that order so each one is built before something refers
    // to it, and the object is used in place. The single entry decodes the field over the rest of
    // the record (len_rest).
    explicit FieldTable(decode_field_t f)
        : fields{f}, entries{{0, "", fields, {len_rest, 0}, nullptr, 100, ""}}, table{0, sel_const, entries,
                                                                                      ""}
    {
    }
    decode_field_t fields[1];
    decode_entry_t entries[1];
    decode_table_t table;
};

// Decodes the hex bytes as one MAC-address field with the given names and without a hex dump. It
// joins the visible lines into one string, so callers can search it for the bracketed name.
std::string MacText(const decode_names_t* names, const char* address)
{
    DecodeSetup setup;
    setup.names = names;
    setup.flags |= DECODE_NO_DUMP;
    FieldTable table({0, fmt_mac, 0, "Address", 1});
    std::string text;
    for (const std::string& line : DecodeLines(&table.table, Hex(address), setup).Visible())
    {
        text += line;
    }
    return text;
}

class NamesTest : public EngineTest
{
protected:
    // Writes the main names file into the test directory. The local file is written, and
    // OXET_LOCAL_NAMES pointed at it, only when local text is given; the variable is put back when
    // the env entry is destroyed.
    void Names(const std::string& text, const std::string& local = {})
    {
        WriteFile(dir.Path("names.dat"), text);
        if (!local.empty())
        {
            WriteFile(dir.Path("local.dat"), local);
            env.push_back(std::make_unique<ScopedEnv>("OXET_LOCAL_NAMES", dir.Path("local.dat").c_str()));
        }
    }
    // The entries of a number section as key=name.
    std::map<std::uint32_t, std::string> Section(const char* name)
    {
        std::map<std::uint32_t, std::string> result;
        // Returns an empty map when the section is missing or is not a number section.
        names_section_t* section = names_find_section(&context, name);
        if (section != nullptr && section->kind == NAMES_KIND_NUMBER)
        {
            for (int i = 0; i < section->count; ++i)
            {
                // The loader must leave the keys strictly ascending, which means sorted with
                // duplicate keys merged. This is checked for each pair of neighbours.
                EXPECT_TRUE(i == 0 || section->numbers[i - 1].key < section->numbers[i].key);
                result[section->numbers[i].key] = section->numbers[i].name;
            }
        }
        return result;
    }
};

using Entries = std::map<std::uint32_t, std::string>;

TEST_F(NamesTest, SectionsEntriesAndTheirEdgeCases)
{
    Names("text before any header\n"
          "[ UdpPorts ]\n"
          "69 tftp\n"
          "53 domain\n"
          "69\t\"trivial ftp\"   \n"
          "END of the ports\n"
          "161 skipped after END\n"
          "[TcpPorts]\n"
          "5 telnet ! remote login\n"
          "6 \"a!b#c\" # comment\n"
          "7 \"\"quoted\"\" \n"
          "8 \"open quote\n"
          "9 name /* comment\n"
          "\n"
          "   \t\n"
          "bad line\n"
          "end\n"
          "[ EthernetProtocols ]\n"
          "0x0800 IP\n"
          "2048 IPv4\n"
          "0XFFFFFFFF all ones\n"
          "0x80000000 high\n"
          "END\n"
          "[ ]\n"
          "1 nameless section\n"
          "[ UdpPorts ]\n"
          "70 gopher\n");
    // The header is found despite its inner spaces, and the lookup ignores case. Text before the
    // first header and the line after END are skipped. The later name for key 69 wins, and the
    // second "[ UdpPorts ]" section adds 70 to the same section.
    EXPECT_EQ((Entries{{53, "domain"}, {69, "trivial ftp"}, {70, "gopher"}}), Section("udpports"));
    EXPECT_EQ((Entries{{5, "telnet"},
                       {6, "a!b#c"},
                       {7, "\"quoted\""},
                       {8, "open quote"},
                       {9, "name"},
                       {0xFFFFFFFFu, "line"}}),
              Section("TcpPorts"));
    // Sorted and searched as unsigned keys.
    EXPECT_EQ((Entries{{2048, "IPv4"}, {0x80000000u, "high"}, {0xFFFFFFFFu, "all ones"}}),
              Section("EthernetProtocols"));
    // Installs the sections as runtime tables. The lookups below find keys with the top bit set,
    // which a signed ordering would place first.
    oxet_load_name_tables(&context);
    const name_table_t& ports =
        context.decode_names->tables[static_cast<int>(runtime_table::ethernet_protocols)];
    EXPECT_STREQ("high", value_lookup(0, &ports, 0x80000000u));
    EXPECT_STREQ("all ones", value_lookup(0, &ports, 0xFFFFFFFFu));
    EXPECT_EQ(nullptr, names_find_section(&context, "NoSuchSection"));
    // None of the malformed lines above produce a message.
    EXPECT_EQ("", display.Text());
}

TEST_F(NamesTest, MacNamesAndTheLocalFileWinning)
{
    Names("[ UnicastMacNames ]\n"
          "0A-3C-71-01-02-03 \"Office gateway\"\n"
          "0E-3C-71-01-02-03 other\n"
          "0A-3C-71-01-02-04 lab\n"
          "0A-3C-71-1-2-5 short groups\n"
          "END\n"
          "[ EthernetOUIs ]\n"
          "0x0A3C71 Site\n"
          "END\n",
          "[ UnicastMacNames ]\n"
          "0A-3C-71-01-02-04 \"Lab switch\"\n"
          "END\n"
          "[ IpProtocols ]\n"
          "132 SCTP\n"
          "END\n");
    oxet_load_name_tables(&context);
    ASSERT_NE(nullptr, context.decode_names);
    // The main file has four unicast entries. The local entry for 0A-3C-71-01-02-04 replaces "lab"
    // instead of adding a fifth.
    EXPECT_EQ(4, context.decode_names->unicast_mac_names.count);
    EXPECT_NE(std::string::npos,
              MacText(context.decode_names, "0A 3C 71 01 02 03").find("0A-3C-71-01-02-03 [Office gateway]"));
    // Addresses that differ in their first two bytes keep their own names.
    EXPECT_NE(std::string::npos, MacText(context.decode_names, "0E 3C 71 01 02 03").find("[other]"));
    EXPECT_NE(std::string::npos, MacText(context.decode_names, "0A 3C 71 01 02 04").find("[Lab switch]"));
    // Groups of one hex digit, as in 0A-3C-71-1-2-5, are read as 01, 02 and 05.
    EXPECT_NE(std::string::npos, MacText(context.decode_names, "0A 3C 71 01 02 05").find("[short groups]"));
    // A section that exists only in the local file is still loaded.
    EXPECT_EQ((Entries{{132, "SCTP"}}), Section("IpProtocols"));
}

TEST_F(NamesTest, MissingAndOverlongFiles)
{
    std::remove(dir.Path("names.dat").c_str());
    EXPECT_EQ(OXET_FILE_NOT_OPENED, names_load(&context));
    oxet_load_name_tables(&context);
    // The missing file is reported twice: names_load reports it, and installing the tables tries
    // the load again.
    EXPECT_EQ(2u, display.Count()); // once for the load, once for the installation
    EXPECT_NE(std::string::npos, display.Text().find("\n-OXET Error- error opening names file \"" +
                                                     dir.Path("names.dat") + "\""));
    context.flags |= OXET_FLAG_QUIET;
    EXPECT_EQ(OXET_FILE_NOT_OPENED, names_load(&context));
    // With the quiet flag set, the failed load adds no message.
    EXPECT_EQ(2u, display.Count());
    // Over-long lines are read in pieces; nothing overruns.
    Names("[ UdpPorts ]\n1 " + std::string(400, 'x') + "\n2 two\n" + std::string(300, '[') + "\nEND\n");
    EXPECT_EQ(OXET_OK, names_load(&context));
    Entries ports = Section("UdpPorts");
    EXPECT_EQ("two", ports[2]);
    EXPECT_EQ(std::string(130, 'x').substr(0, 129), ports[1]);
}

TEST_F(NamesTest, EthernetOuisFromTheAnalyserManufFile)
{
    // Skips when the Wireshark manufacturer file is not installed.
    std::ifstream manuf("/usr/share/wireshark/manuf");
    if (!manuf)
    {
        GTEST_SKIP() << "libwireshark-data is not installed";
    }
    // Three-byte blocks as EthernetOUIs entries, the short name as the name.
    std::string section = "[ EthernetOUIs ]\n";
    std::vector<std::pair<std::string, std::string>> blocks;
    std::string line;
    while (std::getline(manuf, line))
    {
        // Keeps only lines shaped like "XX:XX:XX<tab>name", which are three-byte prefixes. Lines
        // with longer prefixes have no tab at index 8 and are dropped.
        if (line.size() < 10 || line[0] == '#' || line[8] != '\t' || line[2] != ':' || line[5] != ':')
        {
            continue;
        }
        std::string hex = line.substr(0, 2) + line.substr(3, 2) + line.substr(6, 2);
        std::string rest = line.substr(9);
        std::string name = rest.substr(0, rest.find('\t'));
        // A name containing a quote cannot be written inside the quoted form used below, so it is
        // left out.
        if (name.empty() || name.find('"') != std::string::npos)
        {
            continue;
        }
        section += "0x" + hex + " \"" + name + "\"\n";
        // Samples at most 50 blocks. A block is taken only while blocks.size() × 400 <
        // section.size() / 40, which means roughly one per 16000 characters of section text: the
        // first at the start, the second after about 16000 characters, and so on through the file.
        if (blocks.size() < 50 && blocks.size() * 400 < section.size() / 40)
        {
            blocks.emplace_back(hex, name);
        }
    }
    ASSERT_FALSE(blocks.empty());
    Names(section + "END\n");
    oxet_load_name_tables(&context);
    for (const auto& [hex, name] : blocks)
    {
        // Appending 000001 gives a six-byte address inside the block. Its decoded text must show
        // the block's name in brackets.
        std::string address = hex + "000001";
        EXPECT_NE(std::string::npos, MacText(context.decode_names, address.c_str()).find("[" + name + "]"))
            << hex;
    }
}

// ---- Tracepoint and event definitions --------------------------------------------

const char* const DEFINITIONS = "# level, name = identifier, class = value\n"
                                "1, IP = 5, IPCLASS = 2\n"
                                "2, CIRCUIT = 7\n"
                                "1, IPX = 6\n"
                                "2, ROUTE = 9\n"
                                "1,x\n"
                                "1, BAD = -1\n";

class DefinitionsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // Every test starts with slots 0 and 1 usable, the tracepoint file holding DEFINITIONS,
        // and router types 0 (Halvorn) and 1 (Wendle) in events.dat.
        EngineTest::SetUp();
        WriteFile(dir.Path("tp.dat"), DEFINITIONS);
        // Lines starting with "#" or "!" and "not a line" are ignored. The remaining lines map
        // router type numbers to names.
        WriteFile(dir.Path("events.dat"), "# types\n! more\nnot a line\n0 Halvorn\n1 Wendle\n");
        // The events file for router type 0. It holds a common section and one section for the
        // class IPCLASS.
        WriteFile(dir.Path("events.000"), "[ common ]\n"
                                          "# comment\n"
                                          "* SPARE\n"
                                          "3 ARP 0=ARP\n"
                                          "4,IP\t0=IP 2=IPX 3=NOSUCH 4=UDP 5=TCP\n"
                                          "70 OUTSIDE 0=IP\n"
                                          "[ IPCLASS ]\n"
                                          "40 ARP-LATE 0=ARP\n"
                                          "5 IPLONGNAMEOFMORETHANFIFTEEN\n");
        env.push_back(std::make_unique<ScopedEnv>("OXET_TRACEPOINTS", dir.Path("tp.dat").c_str()));
        env.push_back(std::make_unique<ScopedEnv>("OXET_EVENTS", dir.Path("events.dat").c_str()));
        // Only slots below this count are used by the tests.
        context.tracepoint_count = 2;
    }
    std::uint32_t Convert(int slot, const char* name)
    {
        // Names the slot and converts it. The returned status is what tp_setup_slot reports.
        context.tracepoint[slot].name = oxet_strdup(&context, name, std::strlen(name));
        return tp_setup_slot(&context, slot, 0);
    }
    const oxet_event_t& Event(int slot, int number)
    {
        // Events are stored 32 to a row, so number 40 is events[1][8].
        return context.tracepoint[slot].events[number / 32][number % 32];
    }
};

TEST_F(DefinitionsTest, NameToIdentifierAndItems)
{
    // The lowercase name is uppercased. IP (identifier 5, class IPCLASS = 2) and CIRCUIT (7) come
    // from the definitions, and "ETH-1" is kept as text.
    ASSERT_EQ(OXET_OK, Convert(1, "ip circuit eth-1"));
    const oxet_tracepoint_t& slot = context.tracepoint[1];
    EXPECT_STREQ("IP CIRCUIT ETH-1", slot.name);
    EXPECT_STREQ("IPCLASS", slot.class_name);
    // 5 × 65536 + 2 × 256 + 1 = 0x00050201, which combines IP's identifier 5 and IPCLASS's value
    // 2.
    EXPECT_EQ(5u * 65536 + 2 * 256 + 1, slot.id);
    // The item list's first little-endian u16 is its total length.
    Bytes items(slot.item_list, slot.item_list + get_u16le(slot.item_list));
    // The list holds a 4-byte head (29, then 25 for what follows), two 8-byte items holding 5 and
    // 7, and a 9-byte item holding "ETH-1". 4 + 8 + 8 + 9 = 29.
    EXPECT_EQ(Concat({Bytes{29, 0, 25, 0}, Item(1, 5).size() == 8 ? Bytes{8, 0, 1, 0, 5, 0, 0, 0} : Bytes{},
                      Bytes{8, 0, 1, 0, 7, 0, 0, 0}, Bytes{9, 0, 2, 0, 'E', 'T', 'H', '-', '1'}}),
              items);
    EXPECT_EQ("", display.Text());

    // The level-1 name alone; a class taken from the level-1 name itself.
    ASSERT_EQ(OXET_OK, Convert(0, "IPX"));
    EXPECT_STREQ("IPX", context.tracepoint[0].name);
    EXPECT_STREQ("IPX", context.tracepoint[0].class_name);
    EXPECT_EQ(6u * 65536 + 1 * 256, context.tracepoint[0].id);
}

TEST_F(DefinitionsTest, ConversionFailures)
{
    struct
    {
        const char* name;
        std::uint32_t status;
        const char* lines;
    } cases[] = {
        {"IP CIRCUIT", OXET_BAD_ARGUMENT,
         "\n-OXET Error - failed converting tracepoint name \"IP CIRCUIT ...\""},
        // ROUTE exists only under IPX: the search stops at the next level-1 line.
        {"IP ROUTE x", OXET_END_OF_INPUT, "\n-OXET Error - failed converting tracepoint name \"IP ...\""},
        {"NOSUCH", OXET_END_OF_INPUT, "\n-OXET Error - failed converting tracepoint name \" ...\""},
        {"", OXET_BAD_ARGUMENT,
         "\n-OXET Error- invalid tracepoint\n-OXET Error - failed converting tracepoint name \" ...\""},
        {"BAD", OXET_END_OF_INPUT, "\n-OXET Error - failed converting tracepoint name \" ...\""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case starts from released slots and collects its messages on a fresh display, so
        // only that case's lines are compared.
        Release();
        display.Lines();
        CollectingDisplay fresh;
        oxet_set_display(&fresh);
        EXPECT_EQ(test.status, Convert(0, test.name));
        EXPECT_EQ(test.lines, fresh.Text());
        oxet_set_display(&display);
    }
    // A missing tracepoint file yields three nested messages, from the file open up to the name
    // conversion.
    env.push_back(std::make_unique<ScopedEnv>("OXET_TRACEPOINTS", dir.Path("missing.dat").c_str()));
    EXPECT_EQ(OXET_FILE_NOT_OPENED, Convert(0, "IP"));
    EXPECT_NE(std::string::npos,
              display.Text().find("\n-OXET Error- error opening file \"" + dir.Path("missing.dat") +
                                  "\"\n-OXET Error- error opening tracepoint file\n-OXET Error - failed "
                                  "converting tracepoint name \"IP ...\""));
}

TEST_F(DefinitionsTest, WordToName)
{
    std::string name;
    char className[33] = "";
    // The word 0x00050200 maps back to IP and its class IPCLASS.
    EXPECT_EQ(OXET_OK, tp_name_from_word(&context, 0x00050200, name, className));
    EXPECT_EQ("IP", name);
    EXPECT_STREQ("IPCLASS", className);
    EXPECT_EQ(OXET_OK, tp_name_from_word(&context, 0x00060100, name, className));
    EXPECT_EQ("IPX", name);
    // 0x00070100 carries CIRCUIT's identifier 7, which is a level-2 name and not a level-1 name,
    // so it is rejected. The word is printed in hex without leading zeros.
    EXPECT_EQ(OXET_BAD_ARGUMENT, tp_name_from_word(&context, 0x00070100, name, className));
    EXPECT_EQ("\n-OXET Error- tp itemlist badly formated'70100'\n-OXET Error- failed converting tracepoint "
              "itemlist",
              display.Text());
}

TEST_F(DefinitionsTest, EventLinesAndSections)
{
    ASSERT_EQ(OXET_OK, Convert(0, "IP CIRCUIT 1"));
    // The router type is 0 here, so the name comes from events.dat and the events from events.000.
    tp_load_events(&context, 0);
    EXPECT_STREQ("Halvorn", context.router_type_name);
    EXPECT_STREQ("ARP", Event(0, 3).name);
    // "0=ARP" stores mask 0 with the ARP table. The next choice has no table, which ends the list.
    EXPECT_EQ(0u, Event(0, 3).choices[0].mask);
    EXPECT_EQ(packet_type_lookup("ARP", nullptr), Event(0, 3).choices[0].table);
    EXPECT_EQ(nullptr, Event(0, 3).choices[1].table);
    // Event 0 has no line of its own and takes its name from the "* SPARE" line.
    EXPECT_STREQ("SPARE", Event(0, 0).name);
    EXPECT_EQ(nullptr, Event(0, 0).choices[0].table);
    const oxet_event_t& ip = Event(0, 4);
    EXPECT_STREQ("IP", ip.name);
    EXPECT_EQ(2u, ip.choices[1].mask);
    EXPECT_EQ(packet_type_lookup("IPX", nullptr), ip.choices[1].table);
    // NOSUCH still takes its place in the list, so the choice for 4=UDP stays at index 3.
    EXPECT_EQ(nullptr, ip.choices[2].table); // not a packet type
    EXPECT_EQ(packet_type_lookup("UDP", nullptr), ip.choices[3].table);
    // The class section adds to and overrides the common one; names keep 15 characters.
    EXPECT_STREQ("ARP-LATE", Event(0, 40).name);
    EXPECT_STREQ("IPLONGNAMEOFMOR", Event(0, 5).name);
    EXPECT_EQ("", display.Text());
    // With no source filters every event is shown, up to number 63, the last of the two rows of
    // 32.
    EXPECT_EQ(1, Event(0, 63).shown);

    // A tracepoint whose class has no section; then a router type without events.
    Release();
    ASSERT_EQ(OXET_OK, Convert(1, "IPX"));
    tp_load_events(&context, 1);
    EXPECT_EQ(
        "\n-OXET Error- specific events file does not contain section \"IPX\"\n-OXET Error- failed reading "
        "event file",
        display.Text());
    Release();
    CollectingDisplay fresh;
    oxet_set_display(&fresh);
    // Router type 7 is not in events.dat. Even after that failure, the events are still marked as
    // shown.
    context.router_type = 7;
    tp_load_events(&context, 1);
    EXPECT_EQ(
        "\n-OXET Error- badly formatted event file, couldn't find router id '7'\n-OXET Error- error opening "
        "event file\n-OXET Error- failed reading event file",
        fresh.Text());
    EXPECT_EQ(1, Event(1, 9).shown);
    oxet_set_display(&display);
}

TEST_F(DefinitionsTest, SourceFilters)
{
    // Replaces the events file with four events: ARP 3, IP 7, ARPX 35 and IPX 36.
    WriteFile(dir.Path("events.000"), "[ common ]\n"
                                      "3 ARP\n"
                                      "7 IP\n"
                                      "35 ARPX\n"
                                      "36 IPX\n");
    struct
    {
        const char* filters;
        std::uint32_t selector0;
        std::uint32_t selector1;
        const char* normal;
        std::vector<int> shown;
        const char* error;
    } cases[] = {
        {"ARP;IP", 0, (1u << 3) | (1u << 4), "ARPX; IPX", {35, 36}, ""},
        {"ARP;IP ", 0, (1u << 3) | (1u << 4), "ARPX; IPX", {35, 36}, ""},
        {"arp\t-ARPX; IP", 0, 1u << 4, "ARPX; !ARPX; IPX", {36}, ""},
        {"*;-ARP", 0xFFFFFFFFu, ~(1u << 3), "*; !ARPX", {}, ""},
        {"-IP", 0, 0, "!IPX", {}, ""},
        {"IP;NONE;ARP",
         0,
         1u << 4,
         "IPX",
         {36},
         "\n-OXET Error- unrecognised filter NONE\n-OXET Error- invalid filter specified"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.filters);
        Release();
        CollectingDisplay fresh;
        oxet_set_display(&fresh);
        // Both selectors are preset to all ones so the test shows the filters replacing them.
        context.tracepoint[0].selector[0] = context.tracepoint[0].selector[1] = 0xFFFFFFFFu;
        context.tracepoint[0].source_filters = oxet_strdup(&context, test.filters, 64);
        tp_load_events(&context, 0);
        oxet_set_display(&display);
        EXPECT_EQ(test.selector0, context.tracepoint[0].selector[0]);
        EXPECT_EQ(test.selector1, context.tracepoint[0].selector[1]);
        EXPECT_STREQ(test.normal, context.tracepoint[0].source_filters);
        EXPECT_EQ(test.error, fresh.Text());
        // The shown list is not checked for filters that start with "*".
        if (std::string(test.filters).rfind("*", 0) != 0)
        {
            std::vector<int> shown;
            for (int number = 0; number < 64; ++number)
            {
                if (Event(0, number).shown)
                {
                    shown.push_back(number);
                }
            }
            EXPECT_EQ(test.shown, shown);
        }
    }
    // Without filters every event is shown and the selector stays.
    Release();
    context.tracepoint[0].selector[0] = context.tracepoint[0].selector[1] = 0xFFFFFFFFu;
    tp_load_events(&context, 0);
    EXPECT_EQ(0xFFFFFFFFu, context.tracepoint[0].selector[0]);
    EXPECT_EQ(0xFFFFFFFFu, context.tracepoint[0].selector[1]);
    for (int number = 0; number < 64; ++number)
    {
        EXPECT_EQ(1, Event(0, number).shown);
    }
}

// The shipped site data, found in the installed data directory.
class SiteDataTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Clears OXET_NAMES and points the data directory at the installed site data, so the
        // shipped files are used.
        env.push_back(std::make_unique<ScopedEnv>("OXET_NAMES", nullptr));
        env.push_back(std::make_unique<ScopedEnv>("ROUTERCONFIG_DATA_DIR", OXET_SITE_DATA));
    }
};

TEST_F(SiteDataTest, ARecordingShowsEventNames)
{
    std::string path = dir.Path("recorded.dat");
    // The first record's word is 0x00050200, which maps to IP in the WordToName test.
    WriteFile(path, Concat({Record(0x00050200, 1, {0x45, 0x00, 0x00, 0x14}), Record(0x00060301, 1, {0x01})}));
    Args args{"-a", path};
    EXPECT_EQ(OXET_OK, Run(args));
    std::string text = display.Text();
    EXPECT_NE(std::string::npos, text.find("IP-RECEIVE")) << text;
    EXPECT_NE(std::string::npos, text.find("\n-OXET- router type is Halvorn (0)")) << text;
    // The second record's slot was named from its word.
    EXPECT_NE(std::string::npos, text.find("IPX-RECEIVE")) << text;
}

TEST_F(SiteDataTest, TracepointsOfBothRouterTypes)
{
    COxetInterface engine;
    // Each CTracePoint in the array is allocated for the caller and deleted here once read.
    for (DWORD type : {0u, 1u})
    {
        CTracePointsArray array;
        engine.GetTracePoints(array, type);
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
        {
            auto* tracepoint = static_cast<CTracePoint*>(array[i]);
            names.push_back(static_cast<LPCTSTR>(tracepoint->m_strName));
            // Every tracepoint in the site data must have at least four filters.
            EXPECT_GE(tracepoint->m_astrFilters.GetSize(), 4) << names.back();
            delete tracepoint;
        }
        const std::vector<std::string> expected =
            type == 0 ? std::vector<std::string>{"ARP", "IP CIRCUIT *", "IP INTERFACE *", "IPX CIRCUIT *",
                                                 "LAN PORT *"}
                      : std::vector<std::string>{"BGP PEER *", "FRAME-RELAY DLCI *", "PPP LINE *"};
        EXPECT_EQ(expected, names);
    }
}

// ---- Lists for the trace program ---------------------------------------------

TEST(CommaList, InsertKeepsOrderAndCapacity)
{
    char list[16] = "";
    EXPECT_EQ(1, oxet_list_insert(list, sizeof list, "b"));
    EXPECT_EQ(1, oxet_list_insert(list, sizeof list, "D"));
    EXPECT_EQ(1, oxet_list_insert(list, sizeof list, "a"));
    EXPECT_EQ(1, oxet_list_insert(list, sizeof list, "c"));
    EXPECT_EQ(1, oxet_list_insert(list, sizeof list, "B"));
    // The list stays sorted without regard to case, so "D" follows "c". "B" is taken as a
    // duplicate of "b" and is not added, yet the call still returns 1.
    EXPECT_STREQ("a,b,c,D", list);
    // "a,b,c,D,eeeeee" uses 14 characters plus the terminator, 15 of the 16 bytes.
    EXPECT_EQ(1, oxet_list_insert(list, sizeof list, "eeeeee"));
    EXPECT_STREQ("a,b,c,D,eeeeee", list);
    // Full: nothing changes, even for a name already present.
    EXPECT_EQ(0, oxet_list_insert(list, sizeof list, "a"));
    EXPECT_STREQ("a,b,c,D,eeeeee", list);
}

class ListsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The expected lists below put identifiers 1001 to 1005 under router type 1 and 7 under
        // type 0. They name a level-1 entry by its deepest levels, with "*" after each lower
        // level. ZERO and the level-5 DEEP line appear in no list.
        WriteFile(dir.Path("tp.dat"), "1, A = 1005\n"
                                      "2, B = 1\n"
                                      "3, C = 2\n"
                                      "1, D = 1001\n"
                                      "2, E = 2003\n"
                                      "1, ZERO = 0\n"
                                      "1, F = 1002, FCLASS = 3\n"
                                      "1, F = 1002\n"
                                      "5, DEEP = 1003\n"
                                      "1, G = 1004\n"
                                      "1, H = 7\n");
        // Only router type 1 has an events file. It names the type Wendle and gives sections for
        // A, FCLASS and G.
        WriteFile(dir.Path("events.dat"), "1 Wendle\n");
        WriteFile(dir.Path("events.001"), "[ common ]\n"
                                          "* SPARE\n"
                                          "1 RECEIVE 0=IP\n"
                                          "[ A ]\n"
                                          "2 ABC\n"
                                          "[ FCLASS ]\n"
                                          "3 FEV\n"
                                          "[ G ]\n");
        env.push_back(std::make_unique<ScopedEnv>("OXET_TRACEPOINTS", dir.Path("tp.dat").c_str()));
        env.push_back(std::make_unique<ScopedEnv>("OXET_EVENTS", dir.Path("events.dat").c_str()));
    }
};

TEST_F(ListsTest, TracepointNamesOfARouterType)
{
    char list[512];
    // The call returns 1 when every name fit.
    EXPECT_EQ(1, oxet_tracepoint_list(list, sizeof list, 1));
    // D E * has the identifier 2003 and is left out; F is listed once.
    EXPECT_STREQ("A B * C *,F,G", list);
    EXPECT_EQ(1, oxet_tracepoint_list(list, sizeof list, 0));
    EXPECT_STREQ("H", list);
    EXPECT_EQ(1, oxet_tracepoint_list(list, sizeof list, -1));
    EXPECT_STREQ("A B * C *,D E *,F,G,H", list);
    // A full list keeps the names inserted before the one that did not fit.
    EXPECT_EQ(0, oxet_tracepoint_list(list, 12, 1));
    EXPECT_STREQ("A B * C *,F", list);
    EXPECT_EQ(0, oxet_tracepoint_list(list, 8, 1));
    EXPECT_STREQ("", list);
    env.push_back(std::make_unique<ScopedEnv>("OXET_TRACEPOINTS", dir.Path("missing.dat").c_str()));
    // A missing tracepoint file gives -2 and prints nothing.
    EXPECT_EQ(-2, oxet_tracepoint_list(list, sizeof list, 1));
    EXPECT_EQ("", display.Text());
}

TEST_F(ListsTest, GetTracePointsWithTheirFilters)
{
    COxetInterface engine;
    CTracePointsArray array;
    engine.GetTracePoints(array, 1);
    // Each name's filters are its class section's events, then the common ones, sorted by name. A
    // uses section [ A ], F uses FCLASS, and G's empty section adds nothing.
    ASSERT_EQ(3, array.GetSize());
    std::vector<std::string> found;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
    {
        auto* tracepoint = static_cast<CTracePoint*>(array[i]);
        std::string text = static_cast<LPCTSTR>(tracepoint->m_strName);
        text += ":";
        for (INT_PTR f = 0; f < tracepoint->m_astrFilters.GetSize(); ++f)
        {
            text += std::string(static_cast<LPCTSTR>(tracepoint->m_astrFilters[f])) + "/";
        }
        EXPECT_TRUE(tracepoint->m_strInstance.IsEmpty());
        EXPECT_STREQ("CTracePoint", tracepoint->GetRuntimeClass()->m_lpszClassName);
        found.push_back(text);
        delete tracepoint;
    }
    EXPECT_EQ((std::vector<std::string>{"A B * C *:ABC/RECEIVE/SPARE/", "F:FEV/RECEIVE/SPARE/",
                                        "G:RECEIVE/SPARE/"}),
              found);
    EXPECT_EQ("", display.Text());

    // A router type whose events file is missing ends the list at its first tracepoint.
    CTracePointsArray none;
    engine.GetTracePoints(none, 0);
    EXPECT_EQ(0, none.GetSize());
    char name[64] = "";
    char events[256];
    // Returns 1 and copies the router type's name.
    EXPECT_EQ(1, oxet_event_list("A B * C *", 1, events, sizeof events, name));
    EXPECT_STREQ("Wendle", name);
    // An unknown tracepoint gives -1, and H under router type 0, which has no events file here,
    // gives -3.
    EXPECT_EQ(-1, oxet_event_list("NOSUCH", 1, events, sizeof events, name));
    EXPECT_EQ(-3, oxet_event_list("H", 0, events, sizeof events, name));
}

TEST(TracePoint, SetFromListKeepsEmptyParts)
{
    CTracePoint tracepoint;
    // Splits on commas and keeps empty parts, so "A,,B" gives three filters with an empty middle
    // one.
    tracepoint.SetFromList("IP", "A,,B");
    EXPECT_STREQ("IP", tracepoint.m_strName);
    ASSERT_EQ(3, tracepoint.m_astrFilters.GetSize());
    EXPECT_STREQ("", tracepoint.m_astrFilters[1]);
    CTracePoint empty;
    empty.SetFromList("X", "");
    // An empty list gives no filters, not one empty filter.
    EXPECT_EQ(0, empty.m_astrFilters.GetSize());
}

TEST(PipePacketTypes, TheSortedDecodableTypes)
{
    COxetInterface engine;
    CStringArray types;
    engine.GetPipePacketTypes(types);
    // All 44 decodable types are returned.
    ASSERT_EQ(44, types.GetSize());
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
    {
        names.push_back(static_cast<LPCTSTR>(types[i]));
    }
    EXPECT_EQ("AARP", names.front());
    EXPECT_EQ("X25L3", names.back());
    for (std::size_t i = 1; i < names.size(); ++i)
    {
        // The strict comparison also rules out duplicates that differ only in case.
        EXPECT_LT(oxet_stricmp(names[i - 1].c_str(), names[i].c_str()), 0) << names[i];
    }
    auto at = [&names](const char* name)
    { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("IP"), at("IPV6"));
    EXPECT_LT(at("IPV6"), at("IPX"));
    EXPECT_EQ(static_cast<long>(names.size()), at("UNKNOWN"));
    EXPECT_EQ(static_cast<long>(names.size()), at("COMMENT"));
    EXPECT_LT(at("Kolbe"), static_cast<long>(names.size()));
}

// The lists share nothing with a run: built while another thread replays a recording.
TEST_F(ListsTest, ListsWhileARunIsUnderway)
{
    std::string path = dir.Path("recorded.dat");
    Bytes records;
    for (int i = 0; i < 200; ++i)
    {
        // 200 records keep the replay running while the lists are built.
        records = Concat({records, Record(0x0100, static_cast<std::uint32_t>(i + 1), {0x45, 0x00})});
    }
    WriteFile(path, records);
    COxetInterface engine;
    oxet_context_t runContext{};
    _EngineParamBlk block{};
    _connect_t* connection = nullptr;
    Args args{"-a", path};
    // The run continues on its own thread after StartOxet returns. The rounds below build both
    // lists twenty times against it and expect the same counts each time.
    engine.StartOxet(args.argc(), args.argv(), &runContext, &display, &block, &connection);
    for (int round = 0; round < 20; ++round)
    {
        CTracePointsArray array;
        engine.GetTracePoints(array, 1);
        EXPECT_EQ(3, array.GetSize());
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
        {
            delete array[i];
        }
        CStringArray types;
        engine.GetPipePacketTypes(types);
        EXPECT_EQ(44, types.GetSize());
    }
    // Waits for the replay to finish before Cleanup, so the run is not torn down while it is still
    // underway.
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsTraceUnderway(); }));
    engine.Cleanup();
}

} // namespace
} // namespace oxet_test
