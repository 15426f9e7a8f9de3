// The library interface: calling order, log lines, log file and packet dumps.
#include "server_fixture.h"

#include "platform/afx/afxclock.h"

#include <cctype>

namespace bstest
{
namespace
{

using LibraryTest = ServerFixture;

// The text with every '#' of the pattern standing for a digit.
bool MatchesPattern(const std::string& text, const std::string& pattern)
{
    // Patterns and text must have the same length, so each '#' matches exactly one digit.
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != pattern[i])
            return false;
    return true;
}

// Without Create, starting BOOTP returns 0 and starting TFTP returns false. Stop and Delete still
// succeed, and after Deinitialize no server can be created.
TEST_F(LibraryTest, ServersThatWereNeverCreatedCannotStartButStopAndDelete)
{
    ASSERT_TRUE(Initialize(nullptr, RecordEvent, m_iniPath.c_str(), nullptr));
    EXPECT_EQ(StartBOOTPServer(RecordEvent), 0);
    EXPECT_FALSE(StartTFTPServer(RecordEvent));
    EXPECT_TRUE(StopBOOTPServer());
    EXPECT_TRUE(StopTFTPServer());
    EXPECT_TRUE(DeleteBOOTPServer());
    EXPECT_TRUE(DeleteTFTPServer());
    EXPECT_TRUE(Deinitialize());
    EXPECT_FALSE(CreateTFTPServer()); // no window any more
}

// Gathers the codes passed to the callback given to Initialize, separate from the events vector.
std::vector<int> logCallbackCodes;
int RecordLogCallback(int code, int, const char*)
{
    logCallbackCodes.push_back(code);
    return 0;
}

// The Initialize callback receives only log lines. The Start callback receives only TFTP events,
// so LogTexts from RecordEvent stays empty.
TEST_F(LibraryTest, LogLinesGoToTheInitializeCallbackAndEventsToTheStartCallback)
{
    logCallbackCodes.clear();
    ASSERT_TRUE(Initialize(nullptr, RecordLogCallback, m_iniPath.c_str(), nullptr));
    // Marked as started so the fixture's TearDown stops and deinitializes even though StartLibrary
    // was not used.
    m_libraryStarted = true;
    ASSERT_TRUE(CreateTFTPServer());
    ASSERT_TRUE(StartTFTPServer(RecordEvent));
    UdpPeer peer;
    peer.Send(Endpoint(m_tftpPort), TftpRequest(1, "nothere.bin"));
    std::vector<BYTE> answer;
    ASSERT_TRUE(peer.Receive(answer));
    EXPECT_EQ(EventCodes(),
              (std::vector<int>{SE_TFTP_READ_REQUEST, SE_TFTP_PEER, SE_TFTP_FILE, SE_TFTP_FAILED}));
    EXPECT_TRUE(LogTexts().empty());
    ASSERT_FALSE(logCallbackCodes.empty());
    for (int code : logCallbackCodes)
        EXPECT_EQ(code, SE_LOG_LINE);
}

// After Deinitialize, Initialize and Create must work again and log the BOOTP start line.
TEST_F(LibraryTest, RunsAgainAfterDeinitialize)
{
    StartLibrary(true, true);
    StopTFTPServer();
    StopBOOTPServer();
    EXPECT_TRUE(Deinitialize());
    StartLibrary(true, true);
    EXPECT_TRUE(HasLogText("BOOTP server started."));
}

TEST_F(LibraryTest, LogLinesGoToTheCallbackAndToTheFileOnlyWhenEnabled)
{
    struct Case
    {
        const char* enabled;
        bool fileWritten;
    };
    // Only "1" enables the file: an absent key or the value "2" behave like "0".
    for (Case c : {Case{"0", false}, Case{nullptr, false}, Case{"2", false}, Case{"1", true}})
    {
        SCOPED_TRACE(c.enabled ? c.enabled : "absent");
        testkit::TemporaryDirectory current;
        testkit::ScopedCurrentDirectory inside(current.Path());
        SetIni("Logging", "Enabled", c.enabled);
        events.clear();
        // No log path is given, so the file is LOADER.LOG in the current directory.
        ASSERT_TRUE(Initialize(nullptr, RecordEvent, m_iniPath.c_str(), nullptr));
        // The sockets description is logged before the callback is known.
        EXPECT_TRUE(events.empty());
        ASSERT_TRUE(CreateTFTPServer());
        ASSERT_TRUE(StartTFTPServer(RecordEvent));
        StopTFTPServer();
        DeleteTFTPServer();
        ASSERT_TRUE(Deinitialize());

        // The start and stop lines of the TFTP server are the only callback events.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].code, SE_LOG_LINE);
        EXPECT_EQ(events[0].value, 0);
        EXPECT_TRUE(MatchesPattern(events[0].text, "##/##/## ##:##:## TFTP server started.\r\n"))
            << events[0].text;
        std::string logFile = current / "LOADER.LOG";
        ASSERT_EQ(testkit::FileExists(logFile), c.fileWritten);
        if (c.fileWritten)
        {
            std::string written = testkit::ReadFileBytes(logFile);
            EXPECT_NE(written.find("Windows Sockets 1.1\r\n"), std::string::npos);
            // The two lines are expected back to back in the file, each with its stamp and CR LF
            // exactly as the callback got them.
            EXPECT_NE(written.find(events[0].text + events[1].text), std::string::npos);
        }
    }
}

TEST_F(LibraryTest, DebugLogWritesItsOwnSwitchingLinesEvenWhenLoggingIsOff)
{
    SetIni("Logging", "Enabled", "0");
    StartLibrary(false, false);
    EXPECT_FALSE(IsDebugLogEnabled());
    EnableDebugLog(TRUE);
    EXPECT_TRUE(IsDebugLogEnabled());
    EnableDebugLog(FALSE);
    EXPECT_FALSE(IsDebugLogEnabled());
    ASSERT_TRUE(StartTFTPServer(RecordEvent));

    std::string written = testkit::ReadFileBytes(m_directory / "BOOTP.LOG");
    EXPECT_NE(written.find("Enabling debug log\r\n"), std::string::npos);
    EXPECT_NE(written.find("Disabling debug log\r\n"), std::string::npos);
    // With logging off, ordinary lines reach the callback but not the file.
    EXPECT_EQ(written.find("TFTP server started."), std::string::npos);
    EXPECT_TRUE(HasLogText("TFTP server started."));
}

TEST_F(LibraryTest, LogFileThatCannotBeOpenedIsGivenUpButLinesStillReachTheCallback)
{
    SetIni("Logging", "Enabled", "1");
    // The directory does not exist, so the log file cannot be opened.
    std::string logPath = m_directory / "no/such/dir/BOOTP.LOG";
    ASSERT_TRUE(Initialize(nullptr, RecordEvent, m_iniPath.c_str(), logPath.c_str()));
    m_libraryStarted = true;
    CreateTFTPServer();
    ASSERT_TRUE(StartTFTPServer(RecordEvent));
    EXPECT_TRUE(HasLogText("TFTP server started."));
    EXPECT_FALSE(testkit::FileExists(logPath));

    // Not tried again, even once the file could be made.
    testkit::WriteFileBytes(m_directory / "no/such/dir/other", "");
    events.clear();
    StopTFTPServer();
    EXPECT_TRUE(HasLogText("TFTP server stopped."));
    EXPECT_FALSE(testkit::FileExists(logPath));
}

TEST_F(LibraryTest, PacketDumpShowsAtMostTwoLinesOfSixteenBytes)
{
    StartLibrary(false, false);
    std::vector<BYTE> packet(100);
    for (size_t i = 0; i < packet.size(); ++i)
        packet[i] = static_cast<BYTE>(i);

    // Without debug logging the dump writes nothing.
    DumpPacket("BOOTP RCV:    ", packet.data(), 100, 0);
    EXPECT_TRUE(LogTexts().empty()); // only while debugging

    EnableDebugLog(TRUE);
    events.clear();
    DumpPacket("TFTP XMT DAT: ", packet.data(), 100, inet_addr("10.1.2.3"));
    DumpPacket("TFTP XMT ACK: ", packet.data(), 4, 0);
    // 100 bytes show as 32 on two lines; a 4-byte packet fills only part of one line.
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "TFTP XMT DAT:  Addr: 10.1.2.3, Len: 100",
                              "    00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ",
                              "    10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F ",
                              "TFTP XMT ACK:  Addr: 0.0.0.0, Len: 4",
                              "    00 01 02 03 ",
                          }));
}

TEST_F(LibraryTest, LogLineCarriesTheDateAndTimeOfTheClock)
{
    // UTC makes the formatted wall time independent of the machine's zone; tzset applies the
    // changed variable.
    testkit::ScopedEnvironment utc("TZ", "UTC");
    tzset();
    CAfxManualClock clock;
    clock.SetWallTime(1049195045); // 2003-04-01 11:04:05 UTC
    CAfxClockOverride useClock(&clock);
    // The stamp is month/day/two-digit year, then a 24-hour time.
    StartLibrary(false, true);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().text, "04/01/03 11:04:05 TFTP server started.\r\n");
}

TEST(SplitFieldsTest, EmptyFieldsAreSkipped)
{
    // Empty fields anywhere are dropped, and an empty string gives an empty list.
    EXPECT_EQ(SplitNonEmptyFields("10.1.2.3,config"), (std::vector<std::string>{"10.1.2.3", "config"}));
    EXPECT_EQ(SplitNonEmptyFields("10.1.2.3"), (std::vector<std::string>{"10.1.2.3"}));
    EXPECT_EQ(SplitNonEmptyFields(",,a,,b,"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitNonEmptyFields("").empty());
}

} // namespace
} // namespace bstest
