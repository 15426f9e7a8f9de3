// Variable names and value printers.
#include "netmgmt/mibnames.h"

#include "netmgmt/snmpexception.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Root of the sibling chain that every name lookup and printer walk starts from;
// `mib_finish_setup` sets it and `mib_release_tree` clears it only when it is asked to release
// this same root.
tree* current_tree = nullptr;
// Prepended by `parse_name` to any name without a leading dot; it is kept without a leading dot
// and always ends with one, so "system.sysDescr.0" becomes "1.3.6.1.2.1.system.sysDescr.0".
std::string name_prefix = "1.3.6.1.2.1.";
// When set, `format_name` keeps only the text from the last named component onwards instead of
// stripping the known subtree prefixes.
bool suffix_mode = false;

// Only the ASCII range space to tilde counts, so tab, newline and the other whitespace bytes are
// not printable here.
bool is_printable(BYTE c)
{
    return c >= 0x20 && c < 0x7F;
}

bool is_space(BYTE c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_alpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Returns the label of the first entry with this value, or NULL when the list is empty or has no
// such value.
const char* enum_label(const enum_list* enums, int value)
{
    for (; enums != nullptr; enums = enums->next)
        if (enums->value == value)
            return enums->label;
    return nullptr;
}

// After the warning the value is still shown by its actual ASN type, with no enumeration, because
// the node's type did not fit the variable.
void wrong_type(CString& out, const char* expected, const var_bind& variable)
{
    out.AppendFormat("Wrong Type (should be %s): ", expected);
    print_by_type(out, variable, nullptr);
}

// With an entry labelled "up" for 1, the value 1 prints as "up(1)"; values with no entry print as
// the bare number.
void print_number_with_label(CString& out, int value, const enum_list* enums)
{
    if (const char* label = enum_label(enums, value))
        out.AppendFormat("%s(%d)", label, value);
    else
        out.AppendFormat("%d", value);
}

// Shortened forms of names under these subtrees drop the prefix and the dot after it.
constexpr const char* name_prefixes[] = {
    ".iso.org.dod.internet.mgmt.mib-2",  ".iso.org.dod.internet.experimental",
    ".iso.org.dod.internet.private",     ".iso.org.dod.internet.snmpParties",
    ".iso.org.dod.internet.snmpSecrets",
};

} // namespace

tree* mib_current_tree()
{
    return current_tree;
}

// Leaves the current tree alone when a different root is released, so freeing some other tree does
// not disturb lookups.
void mib_release_tree(const tree* root)
{
    if (current_tree == root)
        current_tree = nullptr;
}

// Must run before any lookup or printing: it installs the root, reads PREFIX and SUFFIX from the
// environment once, and assigns every node its printer.
void mib_finish_setup(tree* root)
{
    current_tree = root;
    // The prefix is kept without its leading dot, always ending with one.
    if (const char* prefix = std::getenv("PREFIX"))
    {
        // A PREFIX of ".1.3.6" becomes ".1.3.6." and then "1.3.6."; an empty PREFIX ends up as an
        // empty prefix, because the added dot is stripped again.
        name_prefix = prefix;
        if (name_prefix.empty() || name_prefix.back() != '.')
            name_prefix += '.';
        if (name_prefix[0] == '.')
            name_prefix.erase(0, 1);
    }
    else
    {
        name_prefix = "1.3.6.1.2.1.";
    }
    suffix_mode = std::getenv("SUFFIX") != nullptr;

    // An explicit stack visits the root chain and every descendant without recursion, so deep
    // trees cannot exhaust the call stack; the visiting order does not matter because each node is
    // handled on its own.
    std::vector<tree*> pending;
    for (tree* node = root; node != nullptr; node = node->next_sibling)
        pending.push_back(node);
    while (!pending.empty())
    {
        tree* node = pending.back();
        pending.pop_back();
        node->printer = printer_for_type(node->type);
        for (tree* child = node->first_child; child != nullptr; child = child->next_sibling)
            pending.push_back(child);
    }
}

// Unknown codes, `MIB_TYPE_OTHER` among them, get `print_by_type`, which chooses by the variable's
// own type; `format_variable` then withholds the enumeration.
value_printer printer_for_type(int type)
{
    switch (type)
    {
    case MIB_TYPE_OBJID:
        return print_object_identifier;
    case MIB_TYPE_OCTETSTR:
        return print_octet_string;
    case MIB_TYPE_INTEGER:
        return print_integer;
    case MIB_TYPE_NETADDR:
        return print_network_address;
    case MIB_TYPE_IPADDR:
        return print_ip_address;
    case MIB_TYPE_COUNTER:
        return print_counter;
    case MIB_TYPE_GAUGE:
        return print_gauge;
    case MIB_TYPE_TIMETICKS:
        return print_timeticks;
    case MIB_TYPE_OPAQUE:
        return print_opaque;
    case MIB_TYPE_NULL:
        return print_null;
    case MIB_TYPE_COUNTER64:
        return print_counter64;
    case MIB_TYPE_BITSTRING:
        return print_bit_string;
    case MIB_TYPE_NSAPADDRESS:
        return print_nsap_address;
    case MIB_TYPE_UINTEGER:
        return print_uinteger32;
    default:
        return print_by_type;
    }
}

// Case-insensitive only for ASCII letters; bytes are compared unsigned, and the result is -1, 0 or
// 1, with a string that is a prefix of the other ordering first because its NUL is smaller.
int label_compare(const char* first, const char* second)
{
    auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    for (;; ++first, ++second)
    {
        unsigned char a = lower(*first);
        unsigned char b = lower(*second);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == '\0')
            return 0;
    }
}

// `count` is the capacity of `subids` on entry and the number written on success. Returns 0 for an
// empty component such as in "a..b", a trailing dot or an empty name, leaving `count` unchanged
// although some subids may already be written.
int parse_name(LPCSTR name, oid* subids, int& count)
{
    if (current_tree == nullptr)
        throw_snmp_exception(SNMP_EXCEPTION_CODE, "Mib not initialized.  Exiting.");
    // A leading dot makes the name absolute and skips the prefix; otherwise the prefix supplies
    // the path from the root.
    std::string full = name[0] == '.' ? std::string(name + 1) : name_prefix + name;

    const int capacity = count;
    int length = 0;
    tree* list = current_tree;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t end = full.find('.', start);
        std::string component =
            full.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (component.empty())
            return 0;
        // Checked before anything is written, so a capacity of 0 fails on the first component.
        if (length >= capacity)
            throw_snmp_exception(SNMP_EXCEPTION_CODE, "object identifier too long");
        bool numeric = true;
        for (char c : component)
            if (c < '0' || c > '9')
                numeric = false;
        // A number need not name a known node: its value is still stored, but the walk then has no
        // children to search, so any later label component is reported as not found.
        if (numeric)
        {
            oid subid = 0;
            for (char c : component)
                subid = subid * 10 + static_cast<oid>(c - '0');
            tree* match = nullptr;
            for (tree* node = list; node != nullptr; node = node->next_sibling)
                if (node->subid == subid)
                {
                    match = node;
                    break;
                }
            subids[length++] = subid;
            list = match != nullptr ? match->first_child : nullptr;
        }
        else
        {
            tree* match = nullptr;
            for (tree* node = list; node != nullptr; node = node->next_sibling)
                if (label_compare(node->label, component.c_str()) == 0)
                {
                    match = node;
                    break;
                }
            // Unlike numbers, a label must match a node among the current siblings, since its
            // subid can only come from the tree.
            if (match == nullptr)
                throw_snmp_exception(SNMP_EXCEPTION_CODE, "sub-identifier not found: %s", component.c_str());
            subids[length++] = match->subid;
            list = match->first_child;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    count = length;
    return 1;
}

// Appends the dotted labels of the longest matching path and, at the first subid with no node,
// every remaining subid as a number. For 1.3.6.1.2.1.1.99 with 99 unknown this gives
// "iso.org.dod.internet.mgmt.mib-2.system.99"; it returns the deepest matched node, or NULL when
// nothing matched or the length is 0.
tree* find_node(const oid* name, int length, tree* list, CString& out)
{
    tree* deepest = nullptr;
    while (length > 0)
    {
        tree* match = nullptr;
        for (tree* node = list; node != nullptr; node = node->next_sibling)
            if (node->subid == *name)
            {
                match = node;
                break;
            }
        if (match == nullptr)
        {
            for (int i = 0; i < length; ++i)
                out.AppendFormat(i + 1 < length ? "%u." : "%u", static_cast<unsigned>(name[i]));
            break;
        }
        out += match->label;
        deepest = match;
        // The dot goes only between components, so a fully matched name has no trailing dot.
        if (length > 1)
            out += '.';
        list = match->first_child;
        ++name;
        --length;
    }
    return deepest;
}

void format_name(CString& out, const oid* name, int length)
{
    // Starting with a dot makes the text absolute, which is the form the prefix table uses; with
    // no current tree every subid comes out as a number.
    CString text = ".";
    find_node(name, length, current_tree, text);
    std::string full(text);
    // ".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0" is cut back to "sysDescr.0"; a wholly
    // numeric name has no letter and stays whole. The search for a dot always succeeds because the
    // text begins with one.
    if (suffix_mode)
    {
        std::size_t alpha = std::string::npos;
        for (std::size_t i = full.size(); i-- > 0;)
            if (is_alpha(full[i]))
            {
                alpha = i;
                break;
            }
        if (alpha != std::string::npos)
        {
            std::size_t dot = full.rfind('.', alpha);
            full.erase(0, dot + 1);
        }
        out += full.c_str();
        return;
    }
    for (const char* prefix : name_prefixes)
    {
        std::string_view head(prefix);
        // Needs at least one character after the prefix's dot, so the same example becomes
        // "system.sysDescr.0" while a name equal to a prefix stays full.
        if (full.size() > head.size() + 1 && full.compare(0, head.size(), head) == 0 &&
            full[head.size()] == '.')
        {
            out += full.c_str() + head.size() + 1;
            return;
        }
    }
    out += full.c_str();
}

// The three exception types print a fixed line ending in a newline. Otherwise the deepest matching
// node decides the printer, which for an instance such as sysDescr.0 is the sysDescr node itself.
void format_variable(CString& out, const oid* name, int length, const var_bind& variable)
{
    switch (variable.type)
    {
    case SNMP_NOSUCHOBJECT:
        out += "No Such Object available on this agent\n";
        return;
    case SNMP_NOSUCHINSTANCE:
        out += "No Such Instance currently exists\n";
        return;
    case SNMP_ENDOFMIBVIEW:
        out += "No more variables left in this MIB View\n";
        return;
    default:
        break;
    }
    CString ignored;
    tree* node = find_node(name, length, current_tree, ignored);
    if (node == nullptr)
    {
        print_by_type(out, variable, nullptr);
        return;
    }
    // Falls back to the type table for a node that has not yet been through `mib_finish_setup`.
    value_printer printer = node->printer != nullptr ? node->printer : printer_for_type(node->type);
    printer(out, variable, printer == print_by_type ? nullptr : node->enums);
}

// Writes full lines of 16 bytes, each ending in a newline, and then the remaining bytes each
// followed by a space; 20 bytes give one line and then four "XX " groups.
void print_hex_bytes(CString& out, const BYTE* bytes, std::size_t length)
{
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16)
    {
        const BYTE* b = bytes + i;
        out.AppendFormat("%02X %02X %02X %02X %02X %02X %02X %02X ", b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                         b[7]);
        out.AppendFormat("%02X %02X %02X %02X %02X %02X %02X %02X\n", b[8], b[9], b[10], b[11], b[12], b[13],
                         b[14], b[15]);
    }
    for (; i < length; ++i)
        out.AppendFormat("%02X ", bytes[i]);
}

// Each byte keeps its position; anything outside the printable range, whitespace included, becomes
// '.'.
CString copy_printable(const BYTE* bytes, std::size_t length)
{
    std::string text(length, '.');
    for (std::size_t i = 0; i < length; ++i)
        if (is_printable(bytes[i]))
            text[i] = static_cast<char>(bytes[i]);
    return CString(text.data(), static_cast<int>(text.size()));
}

// 8640000 hundredths make a day, 360000 an hour and 6000 a minute; 9000000 prints as "1 day,
// 1:00:00".
void format_uptime(CString& out, DWORD hundredths)
{
    DWORD days = hundredths / 8640000;
    DWORD rest = hundredths % 8640000;
    int hours = static_cast<int>(rest / 360000);
    rest %= 360000;
    int minutes = static_cast<int>(rest / 6000);
    int seconds = static_cast<int>(rest % 6000 / 100);
    if (days == 0)
        out.AppendFormat("%d:%02d:%02d", hours, minutes, seconds);
    else if (days == 1)
        out.AppendFormat("%d day, %d:%02d:%02d", static_cast<int>(days), hours, minutes, seconds);
    else
        out.AppendFormat("%d days, %d:%02d:%02d", static_cast<int>(days), hours, minutes, seconds);
}

void print_object_identifier(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != ASN_OBJECT_ID)
        return wrong_type(out, "OBJECT IDENTIFIER", variable);
    std::vector<oid> value = variable.objid_value();
    out += "OID: ";
    format_name(out, value.data(), static_cast<int>(value.size()));
}

void print_octet_string(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != ASN_OCTET_STRING)
        return wrong_type(out, "OCTET STRING", variable);
    const std::vector<BYTE>& value = variable.value;
    if (value.empty())
    {
        out += "\"\"";
        return;
    }
    // Whitespace does not make a string binary, though `copy_printable` still shows it as '.'.
    bool binary = false;
    for (BYTE c : value)
        if (!is_printable(c) && !is_space(c))
            binary = true;
    if (!binary)
    {
        out += '"';
        out += copy_printable(value.data(), value.size());
        out += '"';
    }
    // Short texts of up to 4 bytes get a hex dump as well, so "ab" prints as "\"ab\" Hex: 61 62 ".
    if (binary || value.size() <= 4)
    {
        out += " Hex: ";
        print_hex_bytes(out, value.data(), value.size());
    }
}

void print_integer(CString& out, const var_bind& variable, const enum_list* enums)
{
    if (variable.type != ASN_INTEGER)
        return wrong_type(out, "INTEGER", variable);
    print_number_with_label(out, static_cast<int>(variable.integer_value()), enums);
}

void print_uinteger32(CString& out, const var_bind& variable, const enum_list* enums)
{
    if (variable.type != SNMP_UINTEGER32)
        return wrong_type(out, "UInteger32", variable);
    print_number_with_label(out, static_cast<int>(variable.unsigned_value()), enums);
}

void print_counter(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_COUNTER)
        return wrong_type(out, "Counter", variable);
    out.AppendFormat("%lu", static_cast<unsigned long>(variable.unsigned_value()));
}

void print_gauge(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_GAUGE)
        return wrong_type(out, "Gauge", variable);
    out.AppendFormat("Gauge: %lu", static_cast<unsigned long>(variable.unsigned_value()));
}

void print_timeticks(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_TIMETICKS)
        return wrong_type(out, "Timeticks", variable);
    DWORD ticks = variable.unsigned_value();
    out.AppendFormat("Timeticks: (%d) ", static_cast<int>(ticks));
    format_uptime(out, ticks);
}

void print_ip_address(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_IPADDRESS)
        return wrong_type(out, "Ipaddress", variable);
    // A shorter value leaves the missing bytes at 0, and bytes beyond the fourth are ignored.
    BYTE address[4] = {};
    for (std::size_t i = 0; i < 4 && i < variable.value.size(); ++i)
        address[i] = variable.value[i];
    out.AppendFormat("IpAddress: %d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

// No type check here: any variable's bytes are printed as colon-separated hex pairs.
void print_network_address(CString& out, const var_bind& variable, const enum_list*)
{
    out += "Network Address: ";
    for (std::size_t i = 0; i < variable.value.size(); ++i)
        out.AppendFormat(i == 0 ? "%02X" : ":%02X", variable.value[i]);
}

void print_opaque(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_OPAQUE)
        return wrong_type(out, "Opaque", variable);
    out += "OPAQUE: ";
    print_hex_bytes(out, variable.value.data(), variable.value.size());
}

void print_null(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != ASN_NULL)
        return wrong_type(out, "NULL", variable);
    out += "NULL";
}

void print_nsap_address(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_NSAPADDRESS)
        return wrong_type(out, "NsapAddress", variable);
    out += "NsapAddress: ";
    print_hex_bytes(out, variable.value.data(), variable.value.size());
}

void print_counter64(CString& out, const var_bind& variable, const enum_list*)
{
    if (variable.type != SNMP_COUNTER64)
        return wrong_type(out, "Counter64", variable);
    // Bytes are laid out most significant first, high word then low, so high 0 and low 2 print as
    // "00 00 00 00 00 00 00 02 ".
    counter64 value = variable.counter64_value();
    BYTE bytes[8];
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<BYTE>(value.high >> (24 - 8 * i));
        bytes[4 + i] = static_cast<BYTE>(value.low >> (24 - 8 * i));
    }
    out += "Counter64: ";
    print_hex_bytes(out, bytes, 4);
    print_hex_bytes(out, bytes + 4, 4);
}

void print_bit_string(CString& out, const var_bind& variable, const enum_list* enums)
{
    if (variable.type != ASN_BIT_STRING)
        return wrong_type(out, "BIT STRING", variable);
    const std::vector<BYTE>& value = variable.value;
    out += "BIT_STRING: ";
    // The dump includes the leading unused-bits byte.
    print_hex_bytes(out, value.data(), value.size());
    // The first byte counts the unused bits; bit numbers start at the most significant bit of the second.
    for (std::size_t position = 1; position < value.size(); ++position)
        for (int bit = 0; bit < 8; ++bit)
            if (value[position] & (0x80 >> bit))
            {
                // A value of {0x00, 0xA0} sets bits 0 and 2 and prints "0 2 ", with labels where
                // the enumeration names those numbers.
                int number = static_cast<int>(8 * (position - 1)) + bit;
                if (const char* label = enum_label(enums, number))
                    out.AppendFormat("%s(%d) ", label, number);
                else
                    out.AppendFormat("%d ", number);
            }
}

// Only the integer types receive the enumeration; any type not listed prints "Variable has bad
// type".
void print_by_type(CString& out, const var_bind& variable, const enum_list* enums)
{
    switch (variable.type)
    {
    case ASN_INTEGER:
        return print_integer(out, variable, enums);
    case ASN_OCTET_STRING:
        return print_octet_string(out, variable, nullptr);
    case ASN_NULL:
        return print_null(out, variable, nullptr);
    case ASN_OBJECT_ID:
        return print_object_identifier(out, variable, nullptr);
    case SNMP_IPADDRESS:
        return print_ip_address(out, variable, nullptr);
    case SNMP_COUNTER:
        return print_counter(out, variable, nullptr);
    case SNMP_GAUGE:
        return print_gauge(out, variable, nullptr);
    case SNMP_TIMETICKS:
        return print_timeticks(out, variable, nullptr);
    case SNMP_OPAQUE:
        return print_opaque(out, variable, nullptr);
    case SNMP_UINTEGER32:
        return print_uinteger32(out, variable, enums);
    default:
        out += "Variable has bad type";
    }
}

// Indexes the table directly by status, so the 18 texts cover codes 0 to 17 in order; negative and
// larger codes give "Unknown Error".
const char* error_status_text(int status)
{
    static const char* const texts[] = {
        "No Error",
        "Response message would have been too large.",
        "There is no such variable name in this MIB.",
        "The value given has the wrong type or length.",
        "The two parties used do not have access to use the specified SNMP PDU.",
        "A general failure occured",
        "noAccess",
        "wrongType",
        "wrongLength",
        "wrongEncoding",
        "wrongValue",
        "noCreation",
        "inconsistentValue",
        "resourceUnavailable",
        "commitFailed",
        "undoFailed",
        "authorizationError",
        "notWritable",
    };
    if (status < 0 || status >= static_cast<int>(sizeof texts / sizeof texts[0]))
        return "Unknown Error";
    return texts[status];
}
