// BOOTP requests built here, answered by the server on loopback ports.
#include "server_fixture.h"

#include "bootserve/bootpserver.h"
#include "bootserve/tftpaccess.h"
#include "platform/afx/afxclock.h"
#include "platform/win/profile.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace bstest
{
namespace
{

// The known client has entries in the BOOTP Clients, BOOTP Vendor Info and Files sections set up
// by the fixture, so it gets a full reply.
constexpr BYTE knownHardware[6] = {0x08, 0x00, 0x2B, 0x12, 0x34, 0x56};
// Its BOOTP Clients entry has an address but no default file name, and it has no vendor info
// entry.
constexpr BYTE plainHardware[6] = {0x08, 0x00, 0x2B, 0x00, 0x00, 0x02};
// It appears in no INI section, so the server discards its requests as not in the table.
constexpr BYTE unknownHardware[6] = {0x08, 0x00, 0x2B, 0x99, 0x99, 0x99};

// Holds the fields a test may vary. Every other byte of the built request stays zero, apart from
// the fixed transaction identifier and the 0xEE vendor area.
struct Request
{
    BYTE op = 1;
    const BYTE* hardware = knownHardware;
    BYTE hlen = 6;
    const char* ciaddr = "0.0.0.0";
    const char* giaddr = "0.0.0.0";
    const char* sname = "";
    const char* file = "";
    // Bytes actually sent. Below 300 the built packet is cut short; above 300 it is padded with
    // zeros after the vendor area.
    int length = 300;
};

// Lays out a request at the standard BOOTP offsets: 12 client address, 16 assigned address, 20
// server address, 24 relay address, 28 hardware address, 44 server name, 108 file name, 236 vendor
// area.
std::vector<BYTE> BuildRequest(const Request& request)
{
    // Always builds at least 300 bytes so every fixed offset below can be written. The resize at
    // the end then cuts a short request, for example to 100 bytes, leaving no vendor area and a
    // truncated file field.
    std::vector<BYTE> packet(std::max(request.length, 300), 0);
    packet[0] = request.op;
    packet[1] = 1; // Ethernet
    packet[2] = request.hlen;
    packet[4] = 0xCA; // transaction identifier
    packet[5] = 0xFE;
    packet[6] = 0xBA;
    packet[7] = 0xBE;
    // inet_addr returns network byte order, so copying the raw DWORD puts the address bytes in
    // wire order.
    DWORD ciaddr = inet_addr(request.ciaddr);
    DWORD giaddr = inet_addr(request.giaddr);
    std::memcpy(&packet[12], &ciaddr, 4);
    std::memcpy(&packet[24], &giaddr, 4);
    std::memcpy(&packet[28], request.hardware, 6);
    // Copying at most 63 and 127 characters into zero-filled 64- and 128-byte fields always leaves
    // a terminating zero.
    std::strncpy(reinterpret_cast<char*>(&packet[44]), request.sname, 63);
    std::strncpy(reinterpret_cast<char*>(&packet[108]), request.file, 127);
    for (int i = 236; i < 300; ++i)
        packet[i] = 0xEE; // vendor area as the client fills it
    packet.resize(request.length);
    return packet;
}

// Reads the four bytes at an offset as a network-order address and formats it as dotted text.
std::string AddressAt(const std::vector<BYTE>& packet, int offset)
{
    DWORD address;
    std::memcpy(&address, &packet[offset], 4);
    return AddressText(address);
}

std::string FileField(const std::vector<BYTE>& packet)
{
    // strnlen stops at 128, the width of the file field, so an unterminated field cannot be read
    // past its end.
    return std::string(reinterpret_cast<const char*>(&packet[108]),
                       strnlen(reinterpret_cast<const char*>(&packet[108]), 128));
}

class BootpTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp picks free ports and writes the Server section; the client entries below
        // go into the same INI file.
        ServerFixture::SetUp();
        // Keys with lower-case digits are found all the same.
        SetIni("BOOTP Clients", "08-00-2b-12-34-56", "127.0.0.5,config");
        // No file after the address, so requests from plainHardware must name their file.
        SetIni("BOOTP Clients", "08-00-2B-00-00-02", "127.0.0.6");
        // The mask field is set and both router fields are empty, so the reply carries only the
        // mask option.
        SetIni("BOOTP Vendor Info", "08-00-2B-12-34-56", "255.255.255.0,,");
        // Files keys are the assigned address joined to the file name by a dot; "config" is the
        // default file from the client entry above.
        SetIni("Files", "127.0.0.5.config", "/images/R1.wdl.SRM");
        // The value of this entry appears as the text of the last event when the known client is
        // answered.
        SetIni("Ambrel Routers", "127.0.0.5", "R1,Main");
        // Discards are logged once per client address in an interval: the
        // tests move the clock past it between their cases.
        m_clock.SetTickCount(5000000);
        // The previous clock is kept so TearDown can restore it. TearDown stops the servers first,
        // so they never run on a clock that is gone.
        m_previousClock = AfxSetClock(&m_clock);
        // Only the BOOTP server is started; TFTP is created but left stopped.
        StartLibrary(true, false);
        // Events from starting are cleared so each test sees only what its own requests cause.
        events.clear();
    }
    void TearDown() override
    {
        ServerFixture::TearDown();
        AfxSetClock(m_previousClock);
    }
    // Moving forward by exactly one interval lets the next discarded request from the same address
    // be logged again.
    void NextLogInterval() { m_clock.Advance(CUdpServer::ignoredLogInterval); }

    // Sends a request from a socket on every loopback address, so that a
    // reply to any 127.x address arrives; false when no reply came. The
    // server answers within the pumped event loop, so an unanswered request
    // is known after a short wait.
    bool Exchange(const Request& request, std::vector<BYTE>& reply, PacketInfo* info = nullptr,
                  unsigned short toPort = 0, bool answerExpected = true)
    {
        // The default port is the BOOTP server port. Tests pass the client port to check how
        // requests arriving there are handled.
        m_client.Send(Endpoint(toPort ? toPort : m_bootpServerPort), BuildRequest(request));
        // An expected reply is waited for up to 5000 ms. A request that should go unanswered waits
        // only 200 ms before being counted as unanswered.
        return m_client.Receive(reply, &m_replyFrom, info, answerExpected ? 5000 : 200);
    }

    UdpPeer m_client{"0.0.0.0"};
    // Filled by Receive with the reply's source, which shows the server port and address used to
    // answer.
    sockaddr_in m_replyFrom{};
    CAfxManualClock m_clock;
    CAfxClock* m_previousClock = nullptr;
};

// Runs the full path for the known client: address assignment, default file, Files lookup, vendor
// info, and the router notice after the reply.
TEST_F(BootpTest, KnownClientGetsAddressBootPathAndVendorInfoWithEventsInOrder)
{
    std::vector<BYTE> reply;
    PacketInfo info;
    ASSERT_TRUE(Exchange(Request{}, reply, &info));
    // A 300-byte request comes back at 300 bytes, the same length as sent.
    ASSERT_EQ(reply.size(), 300u);
    EXPECT_EQ(reply[0], 2);
    EXPECT_EQ(reply[4], 0xCA); // untouched fields go back as sent
    EXPECT_EQ(reply[7], 0xBE);
    EXPECT_EQ(AddressAt(reply, 16), "127.0.0.5");
    EXPECT_EQ(AddressAt(reply, 20), "127.0.0.1");
    EXPECT_EQ(FileField(reply), "/images/R1.wdl.SRM");
    const BYTE vendor[] = {99, 130, 83, 99, 1, 4, 255, 255, 255, 0, 255, 0xEE};
    EXPECT_EQ(std::vector<BYTE>(reply.begin() + 236, reply.begin() + 248),
              std::vector<BYTE>(std::begin(vendor), std::end(vendor)));
    // Sent to the assigned address at the request's port, from the server port.
    EXPECT_EQ(AddressText(info.headerDestination), "127.0.0.5");
    // headerDestination is the destination address from the received IP header, so it shows where
    // the server addressed the reply, not which socket got it.
    EXPECT_EQ(ntohs(m_replyFrom.sin_port), m_bootpServerPort);
    EXPECT_EQ(AddressText(m_replyFrom.sin_addr.s_addr), "127.0.0.1");

    // Log lines lose the 18-character date stamp and the trailing CR LF, matching LogTexts. Other
    // events keep their text, which is "<null>" when the callback got none.
    std::vector<std::string> sequence;
    for (const Event& event : events)
        sequence.push_back(
            std::to_string(event.code) + " " +
            (event.code == SE_LOG_LINE ? event.text.substr(18, event.text.size() - 20) : event.text));
    EXPECT_EQ(sequence, (std::vector<std::string>{
                            "10 08-00-2B-12-34-56",
                            "1 <null>",
                            "15 Assigning 127.0.0.5 to 08-00-2B-12-34-56",
                            "15 No file name requested - using default: config",
                            "15 Response to 08-00-2B-12-34-56, 127.0.0.5, config >> /images/R1.wdl.SRM.",
                            "2 <null>",
                            "15 Invoking Orrindel Router Configurator to complete load",
                            "16 R1,Main",
                        }));
}

// What the servers look up in BOOTP.INI, and the section names.
std::vector<std::string> IniLookups(const std::string& iniPath)
{
    // The order of this list is fixed: the CR test reads index 0 as the client entry and index 5
    // as the IsNamedInIni answer.
    std::vector<std::string> answers = {
        ReadIniString("BOOTP Clients", "08-00-2B-12-34-56"),
        ReadIniString("BOOTP Vendor Info", "08-00-2B-12-34-56"),
        ReadIniString("Files", "127.0.0.5.config"),
        ReadIniString("Ambrel Routers", "127.0.0.5"),
        std::to_string(ReadIniInt("Server", "BOOTPServerPort", 0)),
        IsNamedInIni("/images/R1.wdl.SRM") ? "named" : "not named",
    };
    // The keys of three sections are listed in file order, so a reordered or lost key changes the
    // comparison.
    for (const char* section : {"BOOTP Clients", "Files", "Ambrel Routers"})
        for (const std::string& key : ReadIniKeys(section))
            answers.push_back(std::string(section) + ": " + key);
    char names[4096];
    // The call fills names with NUL-separated section names. Its return value counts them without
    // the final terminating NUL.
    DWORD length = GetPrivateProfileSectionNames(names, sizeof names, iniPath.c_str());
    // Adding one keeps the second terminating NUL, so the result ends in "Ambrel Routers" followed
    // by two NULs.
    answers.emplace_back(names, length + 1);
    return answers;
}

// A BOOTP.INI saved elsewhere with CR line ends and an empty "[]" line reads
// as the same file with CR LF ends and no such line.
TEST_F(BootpTest, CrLineEndsAndAnEmptyHeaderChangeNoAnswer)
{
    std::vector<BYTE> crLfReply;
    // The first exchange and lookups run on the file as SetIni wrote it, with CR LF line ends.
    ASSERT_TRUE(Exchange(Request{}, crLfReply));
    std::vector<std::string> crLfAnswers = IniLookups(m_iniPath);
    EXPECT_EQ(crLfAnswers[0], "127.0.0.5,config");
    EXPECT_EQ(crLfAnswers[5], "named");
    // The literal's own terminating NUL, counted by sizeof, supplies the second NUL of the list.
    const char names[] =
        "Server\0BOOTP Clients\0BOOTP Vendor Info\0Files\0Ambrel Routers\0"; // and a second NUL
    EXPECT_EQ(crLfAnswers.back(), std::string(names, sizeof names));

    std::string text = testkit::ReadFileBytes(m_iniPath);
    std::string crOnly;
    // Every line, the last included, must end in CR LF, or the ASSERT stops the rewrite before it
    // produces a partial file.
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        // "[]\r" goes in just before the Files header, so the empty header sits between two real
        // sections.
        if (line == "[Files]")
            crOnly += "[]\r";
        crOnly += line + "\r";
        start = end + 2;
    }
    // Checks that the empty header really landed between a previous line and [Files].
    ASSERT_NE(crOnly.find("\r[]\r[Files]\r"), std::string::npos);
    testkit::WriteFileBytes(m_iniPath, crOnly);

    std::vector<BYTE> crReply;
    ASSERT_TRUE(Exchange(Request{}, crReply));
    // The whole reply is compared, so every field written from the INI must come out byte for byte
    // the same.
    EXPECT_EQ(crReply, crLfReply);
    EXPECT_EQ(IniLookups(m_iniPath), crLfAnswers);
}

TEST_F(BootpTest, ReplyGoesWhereTheAddressesSay)
{
    // yiaddr is the expected assigned-address field; destination is the expected IP header
    // destination.
    struct Case
    {
        const char* name;
        const char* ciaddr;
        const char* giaddr;
        const char* broadcast;
        const char* yiaddr;
        const char* destination;
        const char* logged; // the client's address in the response line
    };
    // Broadcasts leave through the loopback interface the request came in on.
    const Case cases[] = {
        {"assigned address", "0.0.0.0", "0.0.0.0", "0", "127.0.0.5", "127.0.0.5", "127.0.0.5"},
        {"client keeps its address", "127.0.0.9", "0.0.0.0", "0", "0.0.0.0", "127.0.0.9", "127.0.0.9"},
        {"relay agent, even when broadcasting", "0.0.0.0", "127.0.0.7", "1", "127.0.0.5", "127.0.0.7",
         "127.0.0.5"},
        {"relay agent, not broadcasting", "127.0.0.9", "127.0.0.7", "0", "0.0.0.0", "127.0.0.7", "127.0.0.9"},
        {"broadcast", "0.0.0.0", "0.0.0.0", "1", "127.0.0.5", "255.255.255.255", "127.0.0.5"},
        {"broadcast when the setting is absent", "127.0.0.9", "0.0.0.0", nullptr, "0.0.0.0",
         "255.255.255.255", "127.0.0.9"},
    };
    // Cases share one running server, so each sets its broadcast value and clears events first.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A null value removes the key, which the last case uses to show that an absent setting
        // means broadcasting.
        SetIni("Server", "broadcast", c.broadcast);
        events.clear();
        Request request;
        request.ciaddr = c.ciaddr;
        request.giaddr = c.giaddr;
        std::vector<BYTE> reply;
        PacketInfo info;
        ASSERT_TRUE(Exchange(request, reply, &info));
        EXPECT_EQ(AddressAt(reply, 16), c.yiaddr);
        EXPECT_EQ(AddressText(info.headerDestination), c.destination);
        EXPECT_TRUE(HasLogText(std::string("Response to 08-00-2B-12-34-56, ") + c.logged +
                               ", config >> /images/R1.wdl.SRM."));
        EXPECT_EQ(HasLogText("Assigning 127.0.0.5 to 08-00-2B-12-34-56"), std::string(c.ciaddr) == "0.0.0.0");
    }
    SetIni("Server", "broadcast", "0");
}

// The relay address wins over everything. Otherwise the broadcast flag gives INADDR_BROADCAST,
// then the client's own address is used, and only when that is zero the assigned one.
TEST(BootpDestinationTest, RelayThenBroadcastThenClientAddress)
{
    DWORD relay = inet_addr("10.0.0.1");
    DWORD own = inet_addr("10.0.0.2");
    DWORD assigned = inet_addr("10.0.0.3");
    EXPECT_EQ(CBootpServer::ReplyDestination(relay, true, own, assigned), relay);
    EXPECT_EQ(CBootpServer::ReplyDestination(0, true, own, assigned), INADDR_BROADCAST);
    EXPECT_EQ(CBootpServer::ReplyDestination(0, false, own, assigned), own);
    EXPECT_EQ(CBootpServer::ReplyDestination(0, false, 0, assigned), assigned);
}

// Each case is run with discard logging off and then on. Replies from other servers are never
// logged, whatever the setting.
TEST_F(BootpTest, UnansweredRequestsAreLoggedOnlyWhenAsked)
{
    struct Case
    {
        const char* name;
        Request request;
        // The text expected in the log when LogDiscarded is 1; for a null message nothing may be
        // logged in either setting.
        const char* message; // logged with LogDiscarded 1; NULL: never
        bool toClientPort = false;
    };
    Request reply;
    reply.op = 2;
    Request named;
    named.sname = "workstation";
    // One byte less than the buffer is passed, and the zero-filled array keeps the host name
    // terminated even at full length.
    char hostName[64] = {};
    ASSERT_EQ(gethostname(hostName, sizeof hostName - 1), 0);
    Request namesThisHost;
    namesThisHost.sname = hostName;
    std::string namesThisHostMessage =
        std::string("BOOTP from 08-00-2B-12-34-56 discarded - requested host is ") + hostName;
    Request unknown;
    unknown.hardware = unknownHardware;
    Request shortRequest;
    // Cut to 100 bytes, the request ends inside the server name field and the server rejects it by
    // size.
    shortRequest.length = 100;
    const Case cases[] = {
        {"a reply seen on the server port", reply, nullptr},
        {"a reply seen on the client port", reply, nullptr, true},
        {"a server is named", named,
         "BOOTP from 08-00-2B-12-34-56 discarded - requested host is workstation"},
        {"this workstation is named", namesThisHost, namesThisHostMessage.c_str()},
        {"not in the table", unknown, "BOOTP from 08-00-2B-99-99-99 discarded - not in table."},
        {"too short", shortRequest, "BOOTP request of 100 bytes discarded - too short."},
    };
    for (const char* logDiscarded : {"0", "1"})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + ", LogDiscarded " + logDiscarded);
            SetIni("Logging", "LogDiscarded", logDiscarded);
            NextLogInterval();
            events.clear();
            std::vector<BYTE> answer;
            // Replies built by the test carry op 2; on the client port the server must ignore them
            // rather than answer.
            EXPECT_FALSE(Exchange(c.request, answer, nullptr, c.toClientPort ? m_bootpClientPort : 0, false));
            std::vector<std::string> expected;
            if (c.message && logDiscarded[0] == '1')
                expected.push_back(c.message);
            EXPECT_EQ(LogTexts(), expected);
            std::vector<int> codes = EventCodes();
            // Even when nothing is logged, no discarded request may produce a reply event.
            EXPECT_EQ(std::count(codes.begin(), codes.end(), SE_BOOTP_REPLY), 0);
        }
}

// What a client puts in its request reaches the log escaped, and a flood of
// discarded requests from one address is logged once in the interval.
TEST_F(BootpTest, DiscardedRequestsAreLoggedEscapedAndOncePerClientInTheInterval)
{
    SetIni("Logging", "LogDiscarded", "1");
    Request forged;
    // The server name holds a CR LF and text shaped like a log line, to show it cannot start a
    // line of its own in the log.
    forged.sname = "host\r\n12/15/2026 06:00:00 Response to 08-00-2B-12-34-56";
    std::vector<BYTE> answer;
    EXPECT_FALSE(Exchange(forged, answer, nullptr, 0, false));
    // CR and LF appear as backslash escapes, so the log keeps one line for this request.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"BOOTP from 08-00-2B-12-34-56 discarded - requested host is "
                                        "host\\r\\n12/15/2026 06:00:00 Response to 08-00-2B-12-34-56"}));

    Request unknown;
    unknown.hardware = unknownHardware;
    events.clear();
    // Sent without waiting; Exchange below then waits for the last one, by which time all 51 have
    // been handled.
    for (int i = 0; i < 50; ++i)
        m_client.Send(Endpoint(m_bootpServerPort), BuildRequest(unknown));
    EXPECT_FALSE(Exchange(unknown, answer, nullptr, 0, false)); // the last one, once all are handled
    // Nothing is logged because the forged request above already used this address's one logged
    // discard in the interval.
    EXPECT_TRUE(LogTexts().empty());
    NextLogInterval();
    EXPECT_FALSE(Exchange(unknown, answer, nullptr, 0, false));
    // After the interval, the next discard first reports the 51 earlier ones (50 sent in the loop
    // plus the Exchange) and then logs its own line.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"51 more ignored datagrams from node 127.0.0.1 were not logged.",
                                        "BOOTP from 08-00-2B-99-99-99 discarded - not in table."}));
}

// The client has no default file, so the requested name must either be in Files or be a file under
// TFTPRoot.
TEST_F(BootpTest, FileMissingFromFilesIsAnsweredWhenTftpWouldServeIt)
{
    testkit::WriteFileBytes(m_root + "/boot.img", "image");
    struct Case
    {
        const char* file;
        const char* answered; // NULL: no reply
    };
    // This client's entry has no default file.
    for (Case c : {Case{"boot.img", "boot.img"}, Case{"missing.img", nullptr}, Case{"../BOOTP.INI", nullptr},
                   Case{"", nullptr}})
    {
        SCOPED_TRACE(c.file);
        events.clear();
        Request request;
        request.hardware = plainHardware;
        request.file = c.file;
        std::vector<BYTE> reply;
        // The expected outcome also chooses the wait: 5000 ms when a reply should come, 200 ms
        // otherwise.
        ASSERT_EQ(Exchange(request, reply, nullptr, 0, c.answered != nullptr), c.answered != nullptr);
        if (c.answered)
        {
            EXPECT_EQ(FileField(reply), c.answered);
            EXPECT_EQ(AddressAt(reply, 16), "127.0.0.6");
            // With no vendor info entry, the vendor area is returned as the client filled it.
            EXPECT_EQ(reply[236], 0xEE); // no vendor info entry: left as sent
        }
        else
            EXPECT_TRUE(HasLogText(std::string("Request 08-00-2B-00-00-02 discarded - file name 127.0.0.6.") +
                                   c.file + " not in table."));
        // The default-file line appears only for the empty name, even though that request is then
        // discarded.
        EXPECT_EQ(HasLogText("No file name requested - using default: "), c.file[0] == '\0');
    }
}

TEST_F(BootpTest, FileInTheCurrentDirectoryIsAnsweredWhenNoRootIsSet)
{
    // Removing TFTPRoot makes the server look for the file in the process's current directory.
    SetIni("Server", "TFTPRoot", nullptr);
    testkit::TemporaryDirectory current;
    testkit::WriteFileBytes(current / "cwd.img", "image");
    // The directory change lasts only for this scope, so later tests keep their own current
    // directory.
    testkit::ScopedCurrentDirectory inside(current.Path());
    Request request;
    request.hardware = plainHardware;
    request.file = "cwd.img";
    std::vector<BYTE> reply;
    ASSERT_TRUE(Exchange(request, reply));
    EXPECT_EQ(FileField(reply), "cwd.img");
    EXPECT_TRUE(HasLogText("Response to 08-00-2B-00-00-02, 127.0.0.6, cwd.img >> cwd.img."));
}

// With debug logging on, each packet is dumped as a header line and at most two lines of 16 bytes,
// before the request's own log lines and after the response line.
TEST_F(BootpTest, DebugLogDumpsRequestAndReply)
{
    EnableDebugLog(TRUE);
    events.clear();
    std::vector<BYTE> reply;
    ASSERT_TRUE(Exchange(Request{}, reply));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "BOOTP RCV:     Addr: 0.0.0.0, Len: 300",
                              "    01 01 06 00 CA FE BA BE 00 00 00 00 00 00 00 00 ",
                              "    00 00 00 00 00 00 00 00 00 00 00 00 08 00 2B 12 ",
                              "Assigning 127.0.0.5 to 08-00-2B-12-34-56",
                              "No file name requested - using default: config",
                              "Response to 08-00-2B-12-34-56, 127.0.0.5, config >> /images/R1.wdl.SRM.",
                              "BOOTP XMT:     Addr: 127.0.0.5, Len: 300",
                              "    02 01 06 00 CA FE BA BE 00 00 00 00 00 00 00 00 ",
                              "    7F 00 00 05 7F 00 00 01 00 00 00 00 08 00 2B 12 ",
                              "Invoking Orrindel Router Configurator to complete load",
                          }));

    // A discarded request is dumped only when discards are logged.
    Request unknown;
    unknown.hardware = unknownHardware;
    // The same unknown client is tried with discard logging off and then on.
    for (const char* logDiscarded : {"0", "1"})
    {
        SCOPED_TRACE(logDiscarded);
        SetIni("Logging", "LogDiscarded", logDiscarded);
        // A fresh interval keeps the first run's unlogged discard from suppressing the second
        // run's lines.
        NextLogInterval();
        events.clear();
        EXPECT_FALSE(Exchange(unknown, reply, nullptr, 0, false));
        std::vector<std::string> expected;
        // With logging on, the dump comes before the discard message.
        if (logDiscarded[0] == '1')
            expected = {
                "BOOTP RCV:     Addr: 0.0.0.0, Len: 300",
                "    01 01 06 00 CA FE BA BE 00 00 00 00 00 00 00 00 ",
                "    00 00 00 00 00 00 00 00 00 00 00 00 08 00 2B 99 ",
                "BOOTP from 08-00-2B-99-99-99 discarded - not in table.",
            };
        EXPECT_EQ(LogTexts(), expected);
    }
}

// Stopping logs one line and closes the ports, so a request goes unanswered. Starting again
// returns 1 and answers as before.
TEST_F(BootpTest, StopClosesThePortsAndSaysSo)
{
    EXPECT_TRUE(StopBOOTPServer());
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"BOOTP server stopped."}));
    std::vector<BYTE> reply;
    EXPECT_FALSE(Exchange(Request{}, reply, nullptr, 0, false));
    EXPECT_EQ(StartBOOTPServer(RecordEvent), 1);
    EXPECT_TRUE(Exchange(Request{}, reply));
}

TEST_F(BootpTest, PathTooLongForTheFileFieldLeavesTheRequestedName)
{
    // 128 characters need 129 bytes with the terminator, one more than the 128-byte file field, so
    // the server keeps the requested name "config".
    std::string longPath = "/" + std::string(127, 'p');
    SetIni("Files", "127.0.0.5.config", longPath.c_str());
    std::vector<BYTE> reply;
    ASSERT_TRUE(Exchange(Request{}, reply));
    EXPECT_EQ(FileField(reply), "config");
    // At 127 characters the path fits with its terminator and is copied into the reply.
    SetIni("Files", "127.0.0.5.config", longPath.substr(0, 127).c_str());
    ASSERT_TRUE(Exchange(Request{}, reply));
    EXPECT_EQ(FileField(reply), longPath.substr(0, 127));
}

TEST_F(BootpTest, RequestOnTheClientPortIsAnsweredWithoutServerAddress)
{
    std::vector<BYTE> reply;
    // Answered on the client port, the reply's server address field stays 0.0.0.0.
    ASSERT_TRUE(Exchange(Request{}, reply, nullptr, m_bootpClientPort));
    EXPECT_EQ(AddressAt(reply, 20), "0.0.0.0");
    EXPECT_EQ(AddressAt(reply, 16), "127.0.0.5");
}

TEST_F(BootpTest, ShortRequestIsAnsweredAtFullLength)
{
    Request request;
    // 240 bytes leaves only the four cookie bytes of the vendor area.
    request.length = 240;
    std::vector<BYTE> reply;
    ASSERT_TRUE(Exchange(request, reply));
    ASSERT_EQ(reply.size(), 300u);
    // Byte 246 follows the cookie (236–239) and the mask option (1, 4 and four bytes at 240–245),
    // so the end byte lands there only if the reply was built to full length.
    EXPECT_EQ(reply[246], 255); // the vendor options are whole
}

TEST_F(BootpTest, StartFailsWhenAPortIsTaken)
{
    // The fixture started the server, so it is stopped first to free its ports.
    StopBOOTPServer();
    UdpPeer occupant("0.0.0.0");
    // The occupant holds the port configured as the client port, while the server port is still
    // free.
    SetIni("Server", "BOOTPClientPort", std::to_string(occupant.Port()).c_str());
    events.clear();
    // -1 means creating the sockets failed, unlike the 0 returned when no server object exists.
    EXPECT_EQ(StartBOOTPServer(RecordEvent), -1);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Windows sockets error #10048\n",
                                                    "Error initializing bootp client port - aborting."}));
    // The client port is still taken, yet the error names the server port, so the server port is
    // bound first and a failure there stops the start before the client port is tried.
    SetIni("Server", "BOOTPServerPort", "0");
    events.clear();
    EXPECT_EQ(StartBOOTPServer(RecordEvent), -1);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Windows sockets error #10022\n",
                                                    "Error initializing bootp server port - aborting."}));
}

// The value is split on commas. The first field, if present, becomes option 1 with four bytes.
// Later nonzero addresses are gathered into one option 3 whose length is four per address. The end
// byte 255 closes the list.
TEST(BootpPacketTest, VendorInformationFromTheFields)
{
    struct Case
    {
        const char* value;
        std::vector<BYTE> options; // after the magic cookie
    };
    const Case cases[] = {
        {"255.255.0.0,,", {1, 4, 255, 255, 0, 0, 255}},
        {"255.255.0.0,10.0.0.1", {1, 4, 255, 255, 0, 0, 3, 4, 10, 0, 0, 1, 255}},
        {"255.255.0.0,10.0.0.1,10.0.0.2", {1, 4, 255, 255, 0, 0, 3, 8, 10, 0, 0, 1, 10, 0, 0, 2, 255}},
        {",10.0.0.1", {3, 4, 10, 0, 0, 1, 255}},
        {"255.255.0.0,0.0.0.0,10.0.0.2", {1, 4, 255, 255, 0, 0, 3, 4, 10, 0, 0, 2, 255}},
        {"nonsense", {1, 4, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // Filled with 0xEE so the test can see that bytes past the end byte are left untouched.
        std::vector<BYTE> buffer(300, 0xEE);
        CBootpPacket packet(buffer.data(), 300);
        packet.BuildVendorInfo(c.value);
        std::vector<BYTE> expected{99, 130, 83, 99};
        for (BYTE option : c.options)
            expected.push_back(option);
        expected.push_back(0xEE); // the rest stays as the client sent it
        EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 236, buffer.begin() + 236 + expected.size()), expected);
    }
}

TEST(BootpPacketTest, HardwareAddressTextHoldsAtMostSixBytes)
{
    struct Case
    {
        BYTE hlen;
        const char* text;
    };
    // An hlen above six still prints six bytes, two prints two, and zero gives empty text.
    for (Case c : {Case{6, "08-00-2B-12-34-56"}, Case{8, "08-00-2B-12-34-56"}, Case{2, "08-00"}, Case{0, ""}})
    {
        std::vector<BYTE> buffer(300, 0);
        std::memcpy(&buffer[28], knownHardware, 6);
        buffer[2] = c.hlen;
        EXPECT_EQ(CBootpPacket(buffer.data(), 300).HardwareAddressText(), c.text);
    }
}

} // namespace
} // namespace bstest
