// Fuzz targets of the netmgmt readers of files from outside: the MIB text
// parser, the compiled MIB file (its archive) and the party, context and
// access files. One source, one program per reader (FUZZ_READER chooses):
// every input must end in a result or a CSNMPException / archive exception,
// and whatever was read must be usable (a parsed tree is walked and freed, a
// loaded MIB is built into a tree). Built as libFuzzer programs with FUZZERS
// on (scripts/fuzz); the netmgmt tests replay the kept seeds of each.
#include "netmgmt/fuzz/readers_fuzz.h"

#include "netmgmt/netmgmt.h"
#include "testing/fuzz_support.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
// Counts the nodes of a tree, reading every field a caller reads.
std::size_t Walk(const tree* node, int depth = 0)
{
    std::size_t count = 0;
    for (; node != nullptr; node = node->next_sibling)
    {
        // Labels are terminated within their field.
        if (strnlen(node->label, sizeof node->label) == sizeof node->label || depth > 10000)
            std::abort();
        for (const enum_list* entry = node->enums; entry != nullptr; entry = entry->next)
            if (entry->label == nullptr)
                std::abort();
        count += 1 + Walk(node->first_child, depth + 1);
    }
    return count;
}

// The MIB the party files' names are looked up in, current while it lives.
class NamesMib
{
public:
    NamesMib() { mib_finish_setup(Root()); }
    ~NamesMib() { mib_release_tree(Root()); }
    NamesMib(const NamesMib&) = delete;
    NamesMib& operator=(const NamesMib&) = delete;

private:
    static tree* Root()
    {
        static tree* const root = read_mib_text("internet OBJECT IDENTIFIER ::= { iso org(3) dod(6) 1 }\n"
                                                "snmpV2 OBJECT IDENTIFIER ::= { internet 6 }\n");
        return root;
    }
};
} // namespace

int FuzzMibText(const std::uint8_t* data, std::size_t size)
{
    try
    {
        tree* root = read_mib_text(std::string_view(reinterpret_cast<const char*>(data), size));
        Walk(root);
        CMIB mib;
        mib.BuildFromMIB(root); // the compiler's next step
        CMIB::DeleteTree(root);
    }
    catch (CSNMPException* e)
    {
        if (e->m_nCode != SNMP_EXCEPTION_CODE)
            std::abort();
        e->Delete();
    }
    return 0;
}

int FuzzCompiledMib(const std::uint8_t* data, std::size_t size)
{
    BYTE empty = 0;
    CMemFile file(size == 0 ? &empty : const_cast<BYTE*>(data), static_cast<UINT>(size));
    CMIB mib;
    try
    {
        CArchive ar(&file, CArchive::load);
        mib.Serialize(ar);
    }
    catch (CException* e)
    {
        e->Delete();
        return 0;
    }
    // A loaded list builds a tree (current until the MIB object frees it).
    Walk(mib.BuildToMIB());
    return 0;
}

int FuzzPartyFiles(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const NamesMib names;
    static const std::string path = fuzzkit::WorkFile("party.conf");
    fuzzkit::WriteBytes(path, data + 1, size - 1);
    int (*const readers[])(LPCSTR) = {read_party_file, read_context_file, read_acl_file};
    try
    {
        if (readers[data[0] % 3](path.c_str()) != 0)
            std::abort(); // the file is there
    }
    catch (CSNMPException* e)
    {
        if (e->m_nCode != SNMP_EXCEPTION_CODE)
            std::abort();
        e->Delete();
    }
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FUZZ_READER(data, size);
}
#endif
