// The host's BOOTP.INI access: where the file is, the text pass over
// [BOOTP Clients] and [View], the entries built from it and values read whole.
#include "cfgdesk/bootpinifile.h"
#include "testing/files.h"
#include "testing/temporary_install.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Copies a CStringArray into std::strings so gtest can compare and print whole lists.
std::vector<std::string> Strings(const CStringArray& array)
{
    std::vector<std::string> strings;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        strings.emplace_back(static_cast<LPCTSTR>(array[i]));
    return strings;
}

class BootpIniFileTest : public ::testing::Test
{
protected:
    testkit::TemporaryInstall install;
    // Initialised from install, which is declared first; SetUp creates the server directory before
    // any file is written there.
    std::string ini = install.Path("server/Bootp.ini");

    void SetUp() override { ::mkdir(install.Path("server").c_str(), 0755); }

    // Writes the bytes as the file, runs ReadTableLines and converts both outputs; the returned
    // flag says whether the header was found, and the lists matter only when it was.
    BOOL Read(const std::string& bytes, std::vector<std::string>& clients, std::vector<std::string>& view)
    {
        testkit::WriteFileBytes(ini, bytes);
        CStringArray clientLines;
        CStringArray viewKeys;
        BOOL bRead = CBootpIniFile::ReadTableLines(ini.c_str(), clientLines, viewKeys);
        clients = Strings(clientLines);
        view = Strings(viewKeys);
        return bRead;
    }
};

TEST_F(BootpIniFileTest, ThePathIsTheServersBootpIniWhenTheRegistryNamesAFile)
{
    // With no registry value, the path falls back to the relative default.
    EXPECT_EQ(std::string(CBootpIniFile().GetPath()), ".\\BOOTP.INI");
    testkit::TemporaryInstall::SetMachineString(kBootpServerRegistryKey, "InstallPath",
                                                install.Path("server"));
    EXPECT_EQ(std::string(CBootpIniFile().GetPath()), ".\\BOOTP.INI") << "no file there yet";
    ::mkdir(ini.c_str(), 0755);
    EXPECT_EQ(std::string(CBootpIniFile().GetPath()), ".\\BOOTP.INI") << "a directory";
    ::rmdir(ini.c_str());
    testkit::WriteFileBytes(ini, "[BOOTP Clients]\r\n");
    // The registry path is used only once Bootp.ini exists there as a file: a missing file or a
    // directory of that name keeps the default, and the path found joins directory and name with a
    // backslash.
    EXPECT_EQ(std::string(CBootpIniFile().GetPath()), install.Path("server") + "\\Bootp.ini");
}

struct PassCase
{
    const char* name;
    const char* bytes;
    BOOL read;
    std::vector<std::string> clients;
    std::vector<std::string> view;
};

TEST_F(BootpIniFileTest, TheTextPassListsClientLinesAndViewKeys)
{
    // The cases give the rules: CR LF and LF endings read alike; client lines are kept verbatim,
    // and empty lines are dropped while lines of blanks are kept; any line containing '[' ends the
    // section; a [View] key is the text before '='; the header must match exactly, in case and
    // with no trailing blank, and the first line naming it must be the header.
    const PassCase cases[] = {
        {"CR LF lines",
         "[BOOTP Clients]\r\nA=1.1.1.1,config\r\n\r\nB=2.2.2.2\r\n[View]\r\nB=UserEntered\r\n",
         TRUE,
         {"A=1.1.1.1,config", "B=2.2.2.2"},
         {"B"}},
        {"LF lines",
         "[BOOTP Clients]\nA=1.1.1.1,config\n\nB=2.2.2.2\n[View]\nB=UserEntered\n",
         TRUE,
         {"A=1.1.1.1,config", "B=2.2.2.2"},
         {"B"}},
        {"no [View]",
         "[Server]\r\nbroadcast=1\r\n[BOOTP Clients]\r\nA=1.1.1.1,config",
         TRUE,
         {"A=1.1.1.1,config"},
         {}},
        {"comments and odd lines are lines too",
         "[BOOTP Clients]\r\n; note\r\n  \r\nodd\r\n",
         TRUE,
         {"; note", "  ", "odd"},
         {}},
        {"a line holding '[' ends the section",
         "[BOOTP Clients]\r\nA=1,x\r\nB=[2]\r\nC=3,y\r\n",
         TRUE,
         {"A=1,x"},
         {}},
        {"a [View] line without '=' gives an empty key",
         "[BOOTP Clients]\r\n[View]\r\nbare\r\nK=UserEntered\r\n",
         TRUE,
         {},
         {"", "K"}},
        {"a header with a trailing blank", "[BOOTP Clients] \r\nA=1.1.1.1,config\r\n", FALSE, {}, {}},
        {"the first line naming the header must be it",
         "; [BOOTP Clients] below\r\n[BOOTP Clients]\r\n",
         FALSE,
         {},
         {}},
        {"a header in another case", "[bootp clients]\r\nA=1,x\r\n", FALSE, {}, {}},
        {"no header", "[Server]\r\nbroadcast=1\r\n", FALSE, {}, {}},
    };
    for (const PassCase& c : cases)
    {
        std::vector<std::string> clients;
        std::vector<std::string> view;
        EXPECT_EQ(Read(c.bytes, clients, view), c.read) << c.name;
        // On a FALSE read the output lists are not compared.
        if (c.read)
        {
            EXPECT_EQ(clients, c.clients) << c.name;
            EXPECT_EQ(view, c.view) << c.name;
        }
    }
}

TEST_F(BootpIniFileTest, AMissingFileCannotBeRead)
{
    CStringArray clientLines;
    CStringArray viewKeys;
    // A file that does not exist gives FALSE, the same as a file without the header.
    EXPECT_FALSE(CBootpIniFile::ReadTableLines(install.Path("absent.ini").c_str(), clientLines, viewKeys));
}

TEST_F(BootpIniFileTest, EntriesAreBuiltFromTheLineAndTheOtherSections)
{
    // table.ini supplies the other sections from which BuildEntry takes mask, load file, host and
    // configuration.
    testkit::WriteFileBytes(ini, testkit::ReadFileBytes(BOOTP_DATA_DIR "/table.ini"));
    CBootpIniFile access;
    access.SetPath(ini.c_str());
    struct Expected
    {
        const char* line;
        const char* hardware;
        const char* ip;
        const char* request;
        const char* mask;
        const char* load;
        const char* host;
        const char* config;
    };
    // Hardware address is the text before '=', and IP and request file are the value split at its
    // comma; mask, load file, host and configuration come from the other sections of table.ini.
    const Expected cases[] = {
        {"08-00-2B-00-00-01=192.168.1.10,config", "08-00-2B-00-00-01", "192.168.1.10", "config",
         "255.255.255.0", "/images/R1.wdl.SRM", "R1", "Main"},
        {"08-00-2B-00-00-02=192.168.1.20,config", "08-00-2B-00-00-02", "192.168.1.20", "config",
         "255.255.0.0", "/images/lab/edge.bin", "edge", "Lab config"},
        // A router value without a comma: no host name, all of it the configuration.
        {"00-A0-24-11-22-33=10.1.1.5,boot.img", "00-A0-24-11-22-33", "10.1.1.5", "boot.img", "255.255.255.0",
         "/images/boot.img", "", "onlyconfig"},
        // A client value without a comma: no IP address, the whole line the request file.
        {"08-00-2B-00-00-09=10.9.9.9", "08-00-2B-00-00-09", "", "08-00-2B-00-00-09=10.9.9.9", "", "", "", ""},
    };
    for (const Expected& c : cases)
    {
        CBootpClientEntry entry;
        access.BuildEntry(c.line, entry);
        EXPECT_EQ(std::string(entry.m_strHardwareAddress), c.hardware) << c.line;
        EXPECT_EQ(std::string(entry.m_strIPAddress), c.ip) << c.line;
        EXPECT_EQ(std::string(entry.m_strRequestFile), c.request) << c.line;
        EXPECT_EQ(std::string(entry.m_strSubnetMask), c.mask) << c.line;
        EXPECT_EQ(std::string(entry.m_strLoadFile), c.load) << c.line;
        EXPECT_EQ(std::string(entry.m_strHostName), c.host) << c.line;
        EXPECT_EQ(std::string(entry.m_strConfigName), c.config) << c.line;
    }
}

TEST_F(BootpIniFileTest, ValuesAreReadWholeWhateverTheirLength)
{
    // Lengths at and just around 260 characters, and one far beyond, check that ReadProfileString
    // returns the whole value, however long.
    for (size_t length : {258u, 259u, 260u, 600u})
    {
        std::string path(length, 'p');
        testkit::WriteFileBytes(ini, "[Files]\r\n10.0.0.1.config=" + path + "\r\n");
        CString strValue;
        CBootpIniFile::ReadProfileString("Files", "10.0.0.1.config", "", strValue, ini.c_str());
        EXPECT_EQ(std::string(strValue), path) << length;
    }
}

TEST_F(BootpIniFileTest, ChangesAreAppliedTogetherOrNotAtAll)
{
    testkit::WriteFileBytes(ini, "[BOOTP Clients]\r\n");
    CBootpIniFile access;
    access.SetPath(ini.c_str());
    // BeginChanges starts a batch: writes collect until CommitChanges, and the file stays as it
    // was meanwhile.
    access.BeginChanges();
    access.WriteClient("00-00-00-00-00-01", "10.0.0.1", "config");
    access.WriteView("00-00-00-00-00-01");
    EXPECT_EQ(testkit::ReadFileBytes(ini), "[BOOTP Clients]\r\n") << "nothing before the commit";
    // The commit writes the client line and a [View] key marked UserEntered, both in one go.
    EXPECT_TRUE(access.CommitChanges());
    EXPECT_EQ(testkit::ReadFileBytes(ini),
              "[BOOTP "
              "Clients]\r\n00-00-00-00-00-01=10.0.0.1,config\r\n[View]\r\n00-00-00-00-00-01=UserEntered\r\n");

    // A read-only file stays as it is, whoever runs the program.
    ::chmod(ini.c_str(), 0444);
    access.BeginChanges();
    access.DeleteKey(kBootpViewSection, "00-00-00-00-00-01");
    // The whole commit fails and leaves ERROR_ACCESS_DENIED as the last error, and the [View]
    // entry is still in the file.
    EXPECT_FALSE(access.CommitChanges());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_NE(testkit::ReadFileBytes(ini).find("UserEntered"), std::string::npos);
}
} // namespace
