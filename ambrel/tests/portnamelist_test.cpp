// The named port lists of SecCon.INI: names in section order, numbers from
// memory once loaded, and the file read again while a list is not cached.
#include "ambrel/core/portnamelist.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

namespace
{
class PortNameListTest : public ::testing::Test
{
protected:
    // Each call rewrites the whole file in the temporary install's data directory and replaces any
    // earlier text.
    void Write(const std::string& text) { install.WriteDataFile("SecCon.INI", text); }

    // GetNames' output is copied into a vector in list order, so comparisons check the order as
    // well as the content.
    static std::vector<std::string> Names(CPortNameList& list)
    {
        CStringArray names;
        list.GetNames(names);
        std::vector<std::string> result;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            result.push_back(static_cast<LPCTSTR>(names[i]));
        return result;
    }

    static std::string Lookup(CPortNameList& list, const char* name)
    {
        // 12345 only seeds the out value. When GetNumber fails, "not found" is returned whatever
        // the value holds, so a failed lookup cannot be mistaken for a number.
        int number = 12345;
        if (!list.GetNumber(name, number))
            return "not found";
        return std::to_string(number);
    }

    testkit::TemporaryInstall install;
};
} // namespace

TEST_F(PortNameListTest, LoadsBothSectionsFromTheInstallDirectory)
{
    Write("[TCP/IP Ports]\r\ntelnet=23\r\nhttp=80\r\n[UDP/IP Ports]\r\ntftp=69\r\n");
    CTcpPortNameList tcp;
    CUdpPortNameList udp;
    tcp.Load(TRUE);
    udp.Load(TRUE);
    EXPECT_TRUE(tcp.IsCached());
    EXPECT_EQ((std::vector<std::string>{"telnet", "http"}), Names(tcp));
    EXPECT_EQ((std::vector<std::string>{"tftp"}), Names(udp));
    // GetPath reports the file the list was loaded from, here the install's data path.
    EXPECT_EQ(install.DataPath("SecCon.INI"), std::string(tcp.GetPath()));

    // Served from memory: the file may go.
    testkit::RemoveTree(install.DataPath("SecCon.INI"));
    EXPECT_EQ("80", Lookup(tcp, "http"));
    EXPECT_EQ("not found", Lookup(tcp, "HTTP")); // names compare exactly
    EXPECT_EQ("not found", Lookup(tcp, "tftp"));
    EXPECT_EQ("69", Lookup(udp, "tftp"));
}

TEST_F(PortNameListTest, EdgeCasesOfTheSection)
{
    // Each row gives the INI text, the names GetNames should list, one lookup with its expected
    // answer, and whether Load caches. A repeated key is listed once and keeps its first value,
    // 80. A value of -1 looks up as not found, and a non-numeric value reads as 0.
    const struct
    {
        const char* what;
        const char* ini;
        std::vector<std::string> names;
        const char* lookup;
        const char* number;
        bool cached;
    } cases[] = {
        {"only the key Unknown", "[TCP/IP Ports]\r\nUnknown=1\r\n", {}, "Unknown", "1", false},
        {"two keys of one name", "[TCP/IP Ports]\r\nweb=80\r\nweb=8080\r\n", {"web"}, "web", "80", true},
        {"the value -1",
         "[TCP/IP Ports]\r\nnone=-1\r\nssh=22\r\n",
         {"none", "ssh"},
         "none",
         "not found",
         true},
        {"a value that is no number", "[TCP/IP Ports]\r\nodd=abc\r\n", {"odd"}, "odd", "0", true},
        {"a missing key", "[TCP/IP Ports]\r\nssh=22\r\n", {"ssh"}, "telnet", "not found", true},
        {"no section", "[UDP/IP Ports]\r\ntftp=69\r\n", {}, "tftp", "not found", false},
    };
    // Each row gets a new list over a freshly written file, so no row sees an earlier row's cache.
    for (const auto& c : cases)
    {
        Write(c.ini);
        CTcpPortNameList list;
        list.Load(TRUE);
        EXPECT_EQ(c.cached, static_cast<bool>(list.IsCached())) << c.what;
        EXPECT_EQ(c.names, Names(list)) << c.what;
        EXPECT_EQ(c.number, Lookup(list, c.lookup)) << c.what;
    }
}

TEST_F(PortNameListTest, AListWithoutItsFileReadsTheFileAgainLater)
{
    CTcpPortNameList list;
    list.Load(TRUE);
    // No file exists yet, so Load leaves the list uncached and both queries come back empty.
    EXPECT_FALSE(list.IsCached());
    EXPECT_EQ(std::vector<std::string>{}, Names(list));
    EXPECT_EQ("not found", Lookup(list, "ssh"));

    Write("[TCP/IP Ports]\r\nssh=22\r\n");
    // The list is still uncached, so this query reads the file written after Load.
    EXPECT_EQ(std::vector<std::string>{"ssh"}, Names(list));
    EXPECT_EQ("22", Lookup(list, "ssh"));

    list.Load(TRUE);
    EXPECT_TRUE(list.IsCached());
    // Load(FALSE) drops the cache even though the file is present.
    list.Load(FALSE);
    EXPECT_FALSE(list.IsCached());
}

TEST_F(PortNameListTest, AssignCopiesEverything)
{
    Write("[TCP/IP Ports]\r\nssh=22\r\n");
    CTcpPortNameList source;
    source.Load(TRUE);
    CTcpPortNameList copy;
    copy.Assign(source);
    // The file is removed before the checks, which shows that the copy carries the cached entries
    // and not just the path.
    testkit::RemoveTree(install.DataPath("SecCon.INI"));
    EXPECT_TRUE(copy.IsCached());
    EXPECT_EQ(source.GetPath(), copy.GetPath());
    EXPECT_EQ("22", Lookup(copy, "ssh"));
}

TEST_F(PortNameListTest, TheShippedFileNamesWellKnownPorts)
{
    // The shipped file is read from ROUTERCONFIG_SOURCE_DIR, or from the current directory when
    // that variable is unset.
    const char* root = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    Write(testkit::ReadFileBytes(std::string(root != nullptr ? root : ".") + "/data/SecCon.INI"));
    CTcpPortNameList tcp;
    CUdpPortNameList udp;
    tcp.Load(TRUE);
    udp.Load(TRUE);
    EXPECT_EQ("23", Lookup(tcp, "telnet"));
    EXPECT_EQ("69", Lookup(udp, "tftp"));
    EXPECT_EQ("161", Lookup(udp, "snmp"));
}
