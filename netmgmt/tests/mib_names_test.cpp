// Variable names and value printers against a current MIB tree.
#include "netmgmt/tests/mib_test_support.h"

#include "testing/testing.h"

#include <memory>
#include <vector>

namespace
{

using namespace std::string_literals;

// The system objects, ifStatus and flags give the printers and the name tests nodes of several
// types, some with enumerations. format_name's shortening depends on mgmt, mib-2 and experimental
// being labelled here.
const std::string kNamesMib = std::string(kRoots) + R"(
mgmt OBJECT IDENTIFIER ::= { internet 2 }
mib-2 OBJECT IDENTIFIER ::= { mgmt 1 }
experimental OBJECT IDENTIFIER ::= { internet 3 }
system OBJECT IDENTIFIER ::= { mib-2 1 }
DisplayString ::= OCTET STRING
sysDescr OBJECT-TYPE SYNTAX DisplayString ACCESS read-only STATUS mandatory ::= { system 1 }
sysObjectID OBJECT-TYPE SYNTAX OBJECT IDENTIFIER ACCESS read-only STATUS mandatory ::= { system 2 }
sysUpTime OBJECT-TYPE SYNTAX TimeTicks ACCESS read-only STATUS mandatory ::= { system 3 }
ifStatus OBJECT-TYPE SYNTAX INTEGER { up(1), down(2) } ACCESS read-only STATUS mandatory ::= { mib-2 99 }
flags OBJECT-TYPE SYNTAX BIT STRING { a(0), c(2) } ACCESS read-only STATUS mandatory ::= { mib-2 98 }
)";

// Makes the names MIB current with the given PREFIX and SUFFIX (NULL: unset).
class CurrentMib
{
public:
    // The environment values are held for the object's life. Building and BuildToMIB make this
    // MIB's tree the current one that parse_name, find_node and format_name read.
    explicit CurrentMib(const char* prefix = nullptr, const char* suffix = nullptr)
        : m_prefix("PREFIX", prefix), m_suffix("SUFFIX", suffix)
    {
        ParsedTree parsed(kNamesMib);
        m_mib.BuildFromMIB(parsed.Root());
        m_mib.BuildToMIB();
    }

private:
    testkit::ScopedEnvironment m_prefix;
    testkit::ScopedEnvironment m_suffix;
    CMIB m_mib;
};

// Joins the numbers with dots and no leading dot; for example {1, 3} gives "1.3".
std::string Dotted(const oid* subids, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : ".") + std::to_string(subids[i]);
    return text;
}

// The identifier of a name as dotted numbers, "(0)" for a 0 result, or the exception's text.
std::string Parse(const char* name, int capacity = MAX_OID_LEN)
{
    std::vector<oid> subids(static_cast<std::size_t>(capacity) + 1);
    int count = capacity;
    try
    {
        if (parse_name(name, subids.data(), count) != 1)
            return "(0)";
    }
    catch (CSNMPException* e)
    {
        std::string message = static_cast<const char*>(e->m_strMessage);
        EXPECT_EQ(e->m_nCode, 5);
        e->Delete();
        return message;
    }
    return Dotted(subids.data(), count);
}

std::string FormatName(std::initializer_list<oid> name)
{
    std::vector<oid> subids(name);
    CString text;
    format_name(text, subids.data(), static_cast<int>(subids.size()));
    return static_cast<const char*>(text);
}

var_bind Integer(LONG value)
{
    var_bind variable;
    variable.set_integer(value);
    return variable;
}

var_bind Unsigned(BYTE type, DWORD value)
{
    var_bind variable;
    variable.set_unsigned(type, value);
    return variable;
}

var_bind Bytes(BYTE type, const std::string& bytes)
{
    var_bind variable;
    variable.set_string(type, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    return variable;
}

var_bind Identifier(std::initializer_list<oid> value)
{
    std::vector<oid> subids(value);
    var_bind variable;
    variable.set_objid(subids.data(), subids.size());
    return variable;
}

var_bind Counter64(DWORD high, DWORD low)
{
    var_bind variable;
    variable.set_counter64(counter64{high, low});
    return variable;
}

var_bind Null(BYTE type = ASN_NULL)
{
    var_bind variable;
    variable.set_null(type);
    return variable;
}

// The length is passed explicitly, so the whole CString is kept as written.
std::string Print(value_printer printer, const var_bind& variable, const enum_list* enums = nullptr)
{
    CString text;
    printer(text, variable, enums);
    return std::string(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
}

// An enumeration list freed with the object.
class Enums
{
public:
    // tail always points at the link to fill next, so the entries keep the order of the
    // initializer list.
    Enums(std::initializer_list<std::pair<int, const char*>> entries)
    {
        enum_list** tail = &m_head;
        for (const auto& [value, label] : entries)
        {
            *tail = new_enum_entry(value, label);
            tail = &(*tail)->next;
        }
    }
    // The list is handed to a temporary tree node, so DeleteTree frees the entries the same way it
    // frees a tree's enumerations.
    ~Enums()
    {
        tree* holder = new_tree_node();
        holder->enums = m_head;
        CMIB::DeleteTree(holder);
    }
    // Copying is deleted so that the same list is never freed twice.
    Enums(const Enums&) = delete;
    Enums& operator=(const Enums&) = delete;
    const enum_list* Head() const { return m_head; }

private:
    enum_list* m_head = nullptr;
};

TEST(MibNames, ParseNameNeedsACurrentTree)
{
    // No tree may be current here, so this test depends on earlier tests not leaving one set.
    ASSERT_EQ(CMIB::GetTree(), nullptr);
    EXPECT_EQ(Parse("system.sysDescr.0"), "Mib not initialized.  Exiting.");
}

// Labels match without regard to case, and a leading dot makes a name absolute. Without PREFIX, a
// relative name starts under mib-2: "1.3" becomes 1.3.6.1.2.1 plus 1.3, which is sysUpTime.
// Numbers below unknown nodes are accepted up to 4294967295. Unknown labels throw, and empty
// components make parse_name return 0.
TEST(MibNames, ParseNameResolvesLabelsAndNumbers)
{
    CurrentMib mib;
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"system.sysDescr.0", "1.3.6.1.2.1.1.1.0"},
        {"SYSTEM.SYSDESCR.0", "1.3.6.1.2.1.1.1.0"},
        {".1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.1.0"},
        {".iso.org.dod.internet.mgmt.mib-2.system.sysUpTime.0", "1.3.6.1.2.1.1.3.0"},
        {"1.3", "1.3.6.1.2.1.1.3"},
        {".1.3.6.1.4.1.99999.1.2", "1.3.6.1.4.1.99999.1.2"},
        {".1.3.6.1.4294967295", "1.3.6.1.4294967295"},
        {".1.3.6.1.4.1.99999.foo", "sub-identifier not found: foo"},
        {"system.sysDescription.0", "sub-identifier not found: sysDescription"},
        {"system..0", "(0)"},
        {"system.", "(0)"},
        {".", "(0)"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Parse(test.name), test.expected) << test.name;

    // Every component takes one place: nine do not fit in eight.
    EXPECT_EQ(Parse("system.sysDescr.0", 9), "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(Parse("system.sysDescr.0", 8), "object identifier too long");
}

TEST(MibNames, PrefixNamesTheTreeOfRelativeNames)
{
    {
        // A relative name is appended to PREFIX. A name with a leading dot ignores PREFIX.
        CurrentMib mib(".1.3.6.1.4.1");
        EXPECT_EQ(Parse("99999.1"), "1.3.6.1.4.1.99999.1");
        EXPECT_EQ(Parse(".1.3.6.1.2.1.1.1.0"), "1.3.6.1.2.1.1.1.0");
    }
    {
        // A prefix given without its leading dot keeps its first number.
        CurrentMib mib("1.3.6.1.4.1.");
        EXPECT_EQ(Parse("7"), "1.3.6.1.4.1.7");
    }
}

TEST(MibNames, FindNodeWritesTheLabelPathAndGivesTheDeepestNode)
{
    CurrentMib mib;
    const oid known[] = {1, 3, 6, 1, 2, 1, 1, 1, 0};
    CString text;
    // The text gets the label of each matched node, then the unmatched numbers. The returned node
    // is the deepest labelled one, here sysDescr for the trailing 0.
    tree* node = find_node(known, 9, CMIB::GetTree(), text);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->label, "sysDescr");
    EXPECT_EQ(text, "iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0");

    const oid unknown[] = {5, 1};
    text.Empty();
    // No root has subid 5, so nothing matches, the result is null and the text is only numbers.
    EXPECT_EQ(find_node(unknown, 2, CMIB::GetTree(), text), nullptr);
    EXPECT_EQ(text, "5.1");
}

TEST(MibNames, FormatNameShortensTheUsualSubtrees)
{
    CurrentMib mib;
    // Names strictly below mib-2 start at the label after it. Names below enterprises keep
    // "enterprises". Below experimental (1.3.6.1.3) only the numbers remain. mib-2 itself and
    // everything else are written in full with a leading dot, with numbers where no label is
    // known.
    EXPECT_EQ(FormatName({1, 3, 6, 1, 2, 1, 1, 1, 0}), "system.sysDescr.0");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 4, 1, 88801, 2, 18}), "enterprises.88801.2.18");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 3, 5}), "5");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 2, 1}), ".iso.org.dod.internet.mgmt.mib-2");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 6, 3}), ".iso.org.dod.internet.6.3");
    EXPECT_EQ(FormatName({2, 5}), ".joint-iso-ccitt.5");
    EXPECT_EQ(FormatName({5, 1}), ".5.1");
}

TEST(MibNames, SuffixModeKeepsTheFinalLabelledPart)
{
    // SUFFIX is set to an empty string rather than left unset, and that turns on suffix mode. The
    // name is cut to its last labelled node plus the numbers after it.
    CurrentMib mib(nullptr, "");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 2, 1, 1, 1, 0}), "sysDescr.0");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 2, 1, 1, 3, 0}), "sysUpTime.0");
    EXPECT_EQ(FormatName({1, 3, 6, 1, 4, 1, 7, 1}), "enterprises.7.1");
    EXPECT_EQ(FormatName({5, 1}), ".5.1");
}

TEST(MibPrinters, EachPrinterRendersItsType)
{
    CurrentMib mib;
    Enums updown{{1, "up"}, {2, "down"}};
    Enums bits{{0, "a"}, {2, "c"}};
    // sixteen holds 20 bytes, 0 through 19, so the dump at its case wraps after the sixteenth
    // byte.
    std::string sixteen;
    for (int i = 0; i < 20; ++i)
        sixteen += static_cast<char>(i);
    const struct
    {
        value_printer printer;
        var_bind variable;
        const enum_list* enums;
        std::string expected;
    } cases[] = {
        {print_integer, Integer(2), updown.Head(), "down(2)"},
        {print_integer, Integer(7), updown.Head(), "7"},
        {print_integer, Integer(-5), nullptr, "-5"},
        {print_integer, Unsigned(SNMP_GAUGE, 5), updown.Head(), "Wrong Type (should be INTEGER): Gauge: 5"},
        {print_uinteger32, Unsigned(SNMP_UINTEGER32, 1), updown.Head(), "up(1)"},
        {print_uinteger32, Unsigned(SNMP_UINTEGER32, 4294967295u), nullptr, "-1"},
        {print_uinteger32, Integer(1), nullptr, "Wrong Type (should be UInteger32): 1"},
        {print_counter, Unsigned(SNMP_COUNTER, 4294967295u), nullptr, "4294967295"},
        {print_counter, Integer(3), nullptr, "Wrong Type (should be Counter): 3"},
        {print_gauge, Unsigned(SNMP_GAUGE, 12), nullptr, "Gauge: 12"},
        {print_timeticks, Unsigned(SNMP_TIMETICKS, 0), nullptr, "Timeticks: (0) 0:00:00"},
        {print_timeticks, Unsigned(SNMP_TIMETICKS, 8640100), nullptr, "Timeticks: (8640100) 1 day, 0:00:01"},
        {print_timeticks, Unsigned(SNMP_TIMETICKS, 17646199), nullptr,
         "Timeticks: (17646199) 2 days, 1:01:01"},
        {print_timeticks, Integer(1), nullptr, "Wrong Type (should be Timeticks): 1"},
        {print_ip_address, Bytes(SNMP_IPADDRESS, "\x0A\x00\x00\x01"s), nullptr, "IpAddress: 10.0.0.1"},
        {print_ip_address, Integer(5), nullptr, "Wrong Type (should be Ipaddress): 5"},
        {print_network_address, Bytes(SNMP_IPADDRESS, "\x0A\x00\xFF\x01"s), nullptr,
         "Network Address: 0A:00:FF:01"},
        {print_opaque, Bytes(SNMP_OPAQUE, "\x01\xAB"s), nullptr, "OPAQUE: 01 AB "},
        {print_null, Null(), nullptr, "NULL"},
        {print_null, Integer(0), nullptr, "Wrong Type (should be NULL): 0"},
        {print_nsap_address, Bytes(SNMP_NSAPADDRESS, "\x47\x00"s), nullptr, "NsapAddress: 47 00 "},
        {print_counter64, Counter64(1, 0x0A0B0C0D), nullptr, "Counter64: 00 00 00 01 0A 0B 0C 0D "},
        {print_counter64, Integer(1), nullptr, "Wrong Type (should be Counter64): 1"},
        {print_bit_string, Bytes(ASN_BIT_STRING, "\x00\xA0\x01"s), bits.Head(),
         "BIT_STRING: 00 A0 01 a(0) c(2) 15 "},
        {print_bit_string, Integer(1), nullptr, "Wrong Type (should be BIT STRING): 1"},
        {print_object_identifier, Identifier({1, 3, 6, 1, 2, 1, 1, 1, 0}), nullptr, "OID: system.sysDescr.0"},
        {print_object_identifier, Integer(1), nullptr, "Wrong Type (should be OBJECT IDENTIFIER): 1"},
        {print_octet_string, Bytes(ASN_OCTET_STRING, ""), nullptr, "\"\""},
        {print_octet_string, Bytes(ASN_OCTET_STRING, "abcd"), nullptr, "\"abcd\" Hex: 61 62 63 64 "},
        {print_octet_string, Bytes(ASN_OCTET_STRING, "router one"), nullptr, "\"router one\""},
        {print_octet_string, Bytes(ASN_OCTET_STRING, "a\tline\r\n"), nullptr, "\"a.line..\""},
        {print_octet_string, Bytes(ASN_OCTET_STRING, "\x00\xFF"s), nullptr, " Hex: 00 FF "},
        {print_octet_string, Bytes(ASN_OCTET_STRING, sixteen), nullptr,
         " Hex: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n10 11 12 13 "},
        {print_octet_string, Integer(1), nullptr, "Wrong Type (should be OCTET STRING): 1"},
        {print_by_type, Integer(2), updown.Head(), "down(2)"},
        {print_by_type, Unsigned(SNMP_GAUGE, 2), nullptr, "Gauge: 2"},
        {print_by_type, Counter64(0, 1), nullptr, "Variable has bad type"},
        {print_by_type, Bytes(ASN_BIT_STRING, "\x00\x01"s), nullptr, "Variable has bad type"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Print(test.printer, test.variable, test.enums), test.expected) << test.expected;
}

TEST(MibPrinters, FormatVariableUsesTheNodesPrinter)
{
    CurrentMib mib;
    // status names ifStatus plus an instance number. system has type 0, and 1.3.6.1.9.9 matches no
    // node. These check the printer chosen from the deepest node found.
    const oid upTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
    const oid status[] = {1, 3, 6, 1, 2, 1, 99, 4};
    const oid system[] = {1, 3, 6, 1, 2, 1, 1};
    const oid unknown[] = {1, 3, 6, 1, 9, 9};
    const struct
    {
        const oid* name;
        int length;
        var_bind variable;
        const char* expected;
    } cases[] = {
        {upTime, 9, Unsigned(SNMP_TIMETICKS, 100), "Timeticks: (100) 0:00:01"},
        {status, 8, Integer(1), "up(1)"},
        {status, 8, Unsigned(SNMP_GAUGE, 1), "Wrong Type (should be INTEGER): Gauge: 1"},
        // A node of type 0 prints by the value's type, without its enumeration.
        {system, 7, Integer(1), "1"},
        {unknown, 6, Unsigned(SNMP_COUNTER, 9), "9"},
        {upTime, 9, Null(SNMP_NOSUCHOBJECT), "No Such Object available on this agent\n"},
        {upTime, 9, Null(SNMP_NOSUCHINSTANCE), "No Such Instance currently exists\n"},
        {upTime, 9, Null(SNMP_ENDOFMIBVIEW), "No more variables left in this MIB View\n"},
    };
    for (const auto& test : cases)
    {
        CString text;
        format_variable(text, test.name, test.length, test.variable);
        EXPECT_EQ(text, test.expected);
    }
}

TEST(MibPrinters, HexDumpsUptimeAndPrintableCopies)
{
    std::string bytes;
    for (int i = 0; i < 17; ++i)
        bytes += static_cast<char>(0xF0 + (i % 16));
    CString dump;
    print_hex_bytes(dump, reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    // Bytes are dumped 16 to a line, each followed by a space except the last one on a full line,
    // where the newline stands.
    EXPECT_EQ(dump, "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF\nF0 ");

    const struct
    {
        DWORD hundredths;
        const char* text;
    } uptimes[] = {
        {0, "0:00:00"},
        {99, "0:00:00"},
        {360000 * 23 + 6000 * 59 + 5999, "23:59:59"},
        {8640000, "1 day, 0:00:00"},
        {9000000, "1 day, 1:00:00"},
        {4294967295u, "497 days, 2:27:52"},
    };
    for (const auto& test : uptimes)
    {
        CString text;
        format_uptime(text, test.hundredths);
        EXPECT_EQ(text, test.text);
    }

    const BYTE mixed[] = {'a', 0x00, 'b', 0x7F, 0xE9, ' '};
    // Bytes 0x00, 0x7F and 0xE9 become dots, while the letters and the space are kept.
    EXPECT_EQ(copy_printable(mixed, sizeof mixed), "a.b.. ");
}

TEST(MibPrinters, ErrorStatusTexts)
{
    const struct
    {
        int status;
        const char* text;
    } cases[] = {
        {0, "No Error"},
        {4, "The two parties used do not have access to use the specified SNMP PDU."},
        {5, "A general failure occured"},
        {6, "noAccess"},
        {17, "notWritable"},
        {18, "Unknown Error"},
        {-1, "Unknown Error"},
    };
    for (const auto& test : cases)
        EXPECT_STREQ(error_status_text(test.status), test.text) << test.status;
}

TEST(MibPrinters, LabelCompareIgnoresCase)
{
    EXPECT_EQ(label_compare("sysDescr", "SYSDESCR"), 0);
    EXPECT_LT(label_compare("a", "B"), 0);
    // A label that is a prefix of another sorts first.
    EXPECT_GT(label_compare("sysDescr", "sys"), 0);
}

} // namespace
