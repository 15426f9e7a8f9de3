// TFTP transfers with hand-made packets and with the tftp-hpa and atftp
// clients, on loopback ports.
#include "server_fixture.h"

#include "bootserve/tftpaccess.h"
#include "bootserve/tftpserver.h"
#include "platform/afx/afxclock.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bstest
{
namespace
{

// Builds the same bytes for the same seed, so a file written in SetUp can later be compared with
// what a client received. Each character keeps only the low 8 bits of a 32-bit Mersenne Twister
// draw. The test files use different seeds: small.bin 1, exact1024.bin 2, big.bin 3, and so on.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Outcome of one client process. finished stays false when the program did not start within 5 s or
// did not end within 120 s. exitCode stays -1 when the program never started.
struct ClientRun
{
    bool finished = false;
    int exitCode = -1;
    std::string output;
};

// Runs a client program to its end while the server works in the event loop.
ClientRun RunClient(const QString& program, const QStringList& arguments)
{
    // Merging stderr into stdout lets a failed expectation print everything the client said in one
    // string.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ClientRun run;
    // A client that cannot be started yields finished false, exitCode -1 and empty output, so the
    // test's ASSERT on finished reports it.
    if (!process.waitForStarted(5000))
        return run;
    // The server answers only from the event loop of this thread. Blocking in waitForFinished
    // would starve it, and the client would time out, so the loop is pumped until the process has
    // ended.
    run.finished = PumpUntil([&] { return process.state() == QProcess::NotRunning; }, 120000);
    // A client still running after 120 s is killed, and the short wait below reaps it before its
    // exit code and output are read.
    if (!run.finished)
        process.kill();
    process.waitForFinished(1000);
    run.exitCode = process.exitCode();
    run.output = process.readAll().toStdString();
    return run;
}

// Fixture for TFTP tests. Each test starts with a root holding small.bin, exact1024.bin and
// empty.bin, and with outside/secret.txt, which lies in the temporary directory but not below the
// root.
class TftpTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides m_root and m_directory, which the files
        // below are written into.
        ServerFixture::SetUp();
        // small.bin is 1024 bytes, which is two full 512-byte blocks, so a read of it ends with an
        // empty third block.
        testkit::WriteFileBytes(m_root + "/small.bin", m_small);
        testkit::WriteFileBytes(m_root + "/exact1024.bin", RandomBytes(1024, 2));
        // An empty file is still sent as one DATA block with no data (see
        // EmptyFileIsOneEmptyBlock).
        testkit::WriteFileBytes(m_root + "/empty.bin", "");
        // This file is the target of every escape attempt: reaching it through "..", an absolute
        // name or a link must be refused unless BOOTP.INI names that path.
        testkit::WriteFileBytes(m_directory / "outside/secret.txt", "secret");
    }

    // Starts only the TFTP server. The start's own log lines are then cleared, so each test sees
    // only the events its requests cause.
    void Start()
    {
        StartLibrary(false, true);
        events.clear();
    }

    // Sends a request to the server port; the first answer and where it came from.
    std::vector<BYTE> Request(UdpPeer& peer, int opcode, const std::string& name,
                              const std::string& mode = "octet", int milliseconds = 2000)
    {
        // The request goes to the server's well-known port. The answer comes from the transfer's
        // own socket, and its address is kept in m_transferEndpoint for the ACK and DATA packets
        // that follow.
        peer.Send(Endpoint(m_tftpPort), TftpRequest(opcode, name, mode));
        std::vector<BYTE> answer;
        // The result of Receive is not checked. When nothing arrives, answer stays empty, and the
        // restricted-mode test relies on that to show that no answer was sent.
        peer.Receive(answer, &m_transferEndpoint, nullptr, milliseconds);
        return answer;
    }

    // Reports 0 when no server object exists, so the count can still be read after the server is
    // stopped or deleted.
    int Transfers() const { return Library().tftpServer ? Library().tftpServer->TransferCount() : 0; }
    // Counts only events that are not log lines, because EventCodes leaves the log lines out.
    int CountEvents(int code) const
    {
        std::vector<int> codes = EventCodes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }

    // Initialised when the fixture is built, before SetUp writes it to small.bin, so the expected
    // bytes and the file always agree.
    std::string m_small = RandomBytes(1024, 1);
    // Overwritten by every Request. Tests that juggle several transfers copy it before the next
    // request replaces it.
    sockaddr_in m_transferEndpoint{};
};

// ---------------------------------------------------------------------------
// Real clients

struct RealClient
{
    // Looked up on the PATH. RealClientsFetchFilesByteIdentically turns a missing program into a
    // test failure.
    const char* program;
    // Builds the command line for a get (put false) or a put (put true) from the server port and
    // the remote and local names.
    QStringList (*arguments)(const std::string& port, const std::string& remote, const std::string& local,
                             bool put);
};

// tftp-hpa runs a single command given after -c. A put takes the local file first and then the
// remote name; a get takes the remote name first, and the mode is forced to octet.
const RealClient tftpHpa{
    "tftp", [](const std::string& port, const std::string& remote, const std::string& local, bool put)
    {
        return QStringList{"-m",
                           "octet",
                           "127.0.0.1",
                           QString::fromStdString(port),
                           "-c",
                           put ? "put" : "get",
                           QString::fromStdString(put ? local : remote),
                           QString::fromStdString(put ? remote : local)};
    }};
// atftp chooses put or get with -p or -g and takes the remote and local names as options, followed
// by the host and the port.
const RealClient atftp{
    "atftp", [](const std::string& port, const std::string& remote, const std::string& local, bool put)
    {
        return QStringList{put ? "-p" : "-g",
                           "-r",
                           QString::fromStdString(remote),
                           "-l",
                           QString::fromStdString(local),
                           "127.0.0.1",
                           QString::fromStdString(port)};
    }};

// big.bin is 3 * 1024 * 1024 = 3145728 bytes, which is exactly 6144 full blocks. The transfer
// therefore ends with an empty block 6145 and runs long enough to be carried on past the server's
// first blocks.
TEST_F(TftpTest, RealClientsFetchFilesByteIdentically)
{
    testkit::WriteFileBytes(m_root + "/big.bin", RandomBytes(3 * 1024 * 1024, 3));
    Start();
    for (const RealClient* client : {&tftpHpa, &atftp})
    {
        // A missing client counts as a failure and not as a skip. The loop then goes on with the
        // other client.
        if (QStandardPaths::findExecutable(client->program).isEmpty())
        {
            ADD_FAILURE() << client->program << " is not installed (scripts/setup installs it)";
            continue;
        }
        for (const char* name : {"small.bin", "big.bin"})
        {
            SCOPED_TRACE(std::string(client->program) + " " + name);
            // Cleared for each client and file, so the counts of completions and failures below
            // belong to this transfer alone.
            events.clear();
            std::string local = m_directory / (std::string("fetched-") + client->program + "-" + name);
            ClientRun run =
                RunClient(client->program, client->arguments(std::to_string(m_tftpPort), name, local, false));
            // ASSERT and not EXPECT: a client that hung or could not start leaves no file to
            // compare.
            ASSERT_TRUE(run.finished) << run.output;
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_TRUE(testkit::ReadFileBytes(local) == testkit::ReadFileBytes(m_root + "/" + name));
            // The end of a long transfer is reported by its worker once the
            // client has had its last block.
            EXPECT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
            // Exactly one completion and no failure. A duplicate report from the worker and the
            // server thread would show up as 2.
            EXPECT_EQ(CountEvents(SE_TFTP_COMPLETE), 1);
            EXPECT_EQ(CountEvents(SE_TFTP_FAILED), 0);
            EXPECT_TRUE(HasLogText(std::string("Sending file ") + name + " to node 127.0.0.1"));
        }
    }
    // After every client and file, no transfer may be left open.
    EXPECT_EQ(Transfers(), 0);
}

// Four tftp-hpa processes are started at once, without RunClient, so their requests overlap. Each
// must get its own transfer socket and its own complete file.
TEST_F(TftpTest, ConcurrentClientsEachGetTheirFile)
{
    Start();
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int i = 0; i < 4; ++i)
    {
        auto process = std::make_unique<QProcess>();
        std::string local = m_directory / ("concurrent-" + std::to_string(i));
        process->start("tftp", tftpHpa.arguments(std::to_string(m_tftpPort), "small.bin", local, false));
        clients.push_back(std::move(process));
    }
    // PumpUntil runs the event loop with its default time limit until no client process is running
    // any more.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            return std::all_of(clients.begin(), clients.end(),
                               [](const auto& process) { return process->state() == QProcess::NotRunning; });
        }));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(testkit::ReadFileBytes(m_directory / ("concurrent-" + std::to_string(i))) == m_small);
    // One completion per client. Two clients mixed up on one transfer would give fewer completions
    // or wrong file contents.
    EXPECT_EQ(CountEvents(SE_TFTP_COMPLETE), 4);
}

// A write is granted only by an Access value of uppercase "W". "R", a missing entry and a
// lowercase "w" are refused with ERROR 2, and restricted mode does not change that. Only the last
// case writes.
TEST_F(TftpTest, WriteSucceedsOnlyWithAccessW)
{
    testkit::WriteFileBytes(m_root + "/upload.bin", "old contents");
    std::string source = m_directory / "source.bin";
    testkit::WriteFileBytes(source, RandomBytes(5000, 4));
    Start();

    struct Case
    {
        const char* access; // NULL: no entry
        const char* restricted;
        bool written;
    };
    // The case {"R", "1"} shows that a listed client in restricted mode still cannot write with a
    // read-only entry.
    for (Case c : {Case{"R", "0", false}, Case{nullptr, "0", false}, Case{"w", "0", false},
                   Case{"R", "1", false}, Case{"W", "0", true}})
    {
        SCOPED_TRACE(std::string(c.access ? c.access : "none") + " restricted " + c.restricted);
        // Settings change while the server runs, and each request sees the new values. A NULL
        // access deletes the key, which gives the "no entry" case.
        SetIni("Access", "upload.bin", c.access);
        SetIni("Server", "restricted_tftp", c.restricted);
        // The client is always listed, so restricted mode never rejects it before the access
        // letter is checked.
        SetIni("TFTP Clients", "127.0.0.1", "1");
        events.clear();
        UdpPeer peer;
        std::vector<BYTE> answer = Request(peer, TFTP_WRQ, "upload.bin");
        if (!c.written)
        {
            EXPECT_EQ(Opcode(answer), TFTP_ERROR);
            EXPECT_EQ(Block(answer), 2);
            EXPECT_EQ(Payload(answer), "File access violation");
            // The ERROR packet is exactly 4 header bytes, 21 text bytes and one terminating zero,
            // that is 26 bytes, with no padding.
            EXPECT_EQ(answer.size(), 4u + std::strlen("File access violation") + 1);
            EXPECT_EQ(testkit::ReadFileBytes(m_root + "/upload.bin"), "old contents");
            EXPECT_EQ(LogTexts(),
                      (std::vector<std::string>{"Processing TFTP Write request.", "File access violation",
                                                "Sending error code 2 = File access violation"}));
            // A refused write reports the request and then one failure event whose value is -2.
            // Nothing else is reported, not even the peer or the file.
            EXPECT_EQ(EventCodes(), (std::vector<int>{SE_TFTP_WRITE_REQUEST, SE_TFTP_FAILED}));
            EXPECT_EQ(events.back().value, -2);
            continue;
        }
        // ACK 0 accepts the write. This hand-made transfer is then left unanswered while the real
        // client performs the actual upload on a transfer of its own.
        EXPECT_EQ(Opcode(answer), TFTP_ACK);
        EXPECT_EQ(Block(answer), 0);
        ClientRun run =
            RunClient("tftp", tftpHpa.arguments(std::to_string(m_tftpPort), "upload.bin", source, true));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(testkit::ReadFileBytes(m_root + "/upload.bin") == testkit::ReadFileBytes(source));
    }
}

// tftp-hpa prints the server's ERROR text, which shows that the refusal reached the real client as
// an ERROR packet. The old contents must stay.
TEST_F(TftpTest, RefusedClientWriteLeavesTheFileWithTheRealClient)
{
    testkit::WriteFileBytes(m_root + "/upload.bin", "old contents");
    std::string source = m_directory / "source.bin";
    testkit::WriteFileBytes(source, "new contents");
    SetIni("Access", "upload.bin", "R");
    Start();
    ClientRun run =
        RunClient("tftp", tftpHpa.arguments(std::to_string(m_tftpPort), "upload.bin", source, true));
    EXPECT_NE(run.output.find("File access violation"), std::string::npos) << run.output;
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/upload.bin"), "old contents");
}

// ---------------------------------------------------------------------------
// Which files are served

TEST_F(TftpTest, NamesOutsideTheRootAreRefusedUnlessBootpIniNamesThem)
{
    std::string listed = m_directory / "outside/listed.bin";
    testkit::WriteFileBytes(listed, "listed");
    SetIni("Files", "127.0.0.5.config", listed.c_str());
    std::string accessListed = m_directory / "outside/access.bin";
    testkit::WriteFileBytes(accessListed, "access");
    // An Access entry whose key is an absolute path outside the root also makes that path
    // servable.
    SetIni("Access", accessListed.c_str(), "R");
    // A relative link inside the root that points outside it must still be refused, because the
    // name is judged after its links are resolved.
    ASSERT_EQ(symlink((m_directory / "outside/secret.txt").c_str(), (m_root + "/link.txt").c_str()), 0);
    Start();

    struct Case
    {
        std::string name;
        int errorCode; // 0: served
    };
    // Error 2 (access violation) for every way out of the root: "..", backslashes, an unlisted
    // absolute path and a link. Error 1 (not found) for a name that would lie inside the root but
    // does not exist. Upper case still finds small.bin.
    const Case cases[] = {
        {"small.bin", 0},
        {"./small.bin", 0},
        {"SMALL.BIN", 0}, // found without regard to case
        {listed, 0},
        {accessListed, 0},
        {"../outside/secret.txt", 2},
        {"sub/../../outside/secret.txt", 2},
        {"..\\outside\\secret.txt", 2},
        {m_directory / "outside/secret.txt", 2},
        {"/etc/hostname", 2},
        {"link.txt", 2},
        {"nothere.bin", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UdpPeer peer;
        std::vector<BYTE> answer = Request(peer, TFTP_RRQ, c.name);
        if (c.errorCode == 0)
        {
            EXPECT_EQ(Opcode(answer), TFTP_DATA);
            EXPECT_EQ(Block(answer), 1);
        }
        else
        {
            EXPECT_EQ(Opcode(answer), TFTP_ERROR);
            EXPECT_EQ(Block(answer), c.errorCode);
        }
    }
    // A fresh peer and cleared events, so the log and events of one not-found request can be
    // compared in full.
    UdpPeer peer;
    events.clear();
    EXPECT_EQ(Payload(Request(peer, TFTP_RRQ, "nothere.bin")), "File 'nothere.bin' not found.");
    // The "OpenFile error code" line comes after the error has been sent, so it is the last of the
    // four lines.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"Processing TFTP Read request.", "File 'nothere.bin' not found.",
                                        "Sending error code 1 = File 'nothere.bin' not found.",
                                        "OpenFile error code: 2"}));
    // The events are compared by their raw numeric codes and values, so renumbering the SE_
    // constants breaks this expectation. The failure of a not-found read carries the value -1.
    std::vector<std::string> reported;
    for (const Event& event : events)
        if (event.code != SE_LOG_LINE)
            reported.push_back(std::to_string(event.code) + " " + std::to_string(event.value) + " " +
                               event.text);
    EXPECT_EQ(reported,
              (std::vector<std::string>{"7 0 <null>", "11 0 127.0.0.1", "12 0 nothere.bin", "5 -1 <null>"}));
}

// A relative name is confined below the root after its links are resolved,
// whether BOOTP.INI lists it or not, for reads and for writes; a write never
// follows a link in its last component. Only an absolute path that BOOTP.INI
// names may lie outside the root.
TEST_F(TftpTest, ListedRelativeNamesStayBelowTheRootThroughLinks)
{
    // Every name below appears both in Access with "W" and in Files. Listing them therefore cannot
    // be what refuses them; only confinement to the root and the rule about links can.
    const std::string outside = m_directory / "outside";
    std::filesystem::create_directory(m_root + "/sub");
    // link_out points to a file outside the root, dirlink points to the outside directory, link_in
    // points to small.bin inside the root, and sublink is an absolute link to root/sub.
    ASSERT_EQ(0, symlink((outside + "/secret.txt").c_str(), (m_root + "/link_out").c_str()));
    ASSERT_EQ(0, symlink(outside.c_str(), (m_root + "/dirlink").c_str()));
    ASSERT_EQ(0, symlink("small.bin", (m_root + "/link_in").c_str()));
    ASSERT_EQ(0, symlink((m_root + "/sub").c_str(), (m_root + "/sublink").c_str()));
    const std::string absolute = outside + "/absolute.bin";
    for (const std::string& name :
         {std::string("link_out"), std::string("dirlink/secret.txt"), std::string("dirlink/evil.txt"),
          std::string("link_in"), std::string("sub/new.bin"), std::string("sublink/via.bin"), absolute})
    {
        SetIni("Access", name.c_str(), "W");
        SetIni("Files", ("127.0.0.5." + name).c_str(), name.c_str());
    }
    Start();

    struct Case
    {
        std::string name;
        bool write;
        bool served;
    };
    // link_in may be read because it resolves inside the root, but it may not be written, since a
    // write never follows a link in its last component. sublink/via.bin is written because only a
    // middle component is a link, and it stays below the root.
    const Case cases[] = {
        {"link_out", false, false}, {"dirlink/secret.txt", false, false}, {"link_in", false, true},
        {absolute, false, false}, // not there yet
        {"link_out", true, false},  {"dirlink/evil.txt", true, false},    {"dirlink/secret.txt", true, false},
        {"link_in", true, false},   {"sub/new.bin", true, true},          {"sublink/via.bin", true, true},
        {absolute, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((c.write ? "write " : "read ") + c.name);
        UdpPeer peer;
        std::vector<BYTE> answer = Request(peer, c.write ? TFTP_WRQ : TFTP_RRQ, c.name);
        if (!c.served)
        {
            EXPECT_EQ(Opcode(answer), TFTP_ERROR);
            // The read of the absolute path fails because the file does not exist yet, so its
            // error code is not fixed here. The other refusals must be ERROR 2.
            if (c.name != absolute)
                EXPECT_EQ(Block(answer), 2);
            continue;
        }
        ASSERT_EQ(Opcode(answer), c.write ? TFTP_ACK : TFTP_DATA);
        if (!c.write)
            continue;
        // One short DATA block of 8 bytes is the whole upload, so its ACK 1 ends the write.
        peer.Send(m_transferEndpoint, TftpData(1, "uploaded"));
        ASSERT_TRUE(peer.Receive(answer));
        EXPECT_EQ(Opcode(answer), TFTP_ACK);
    }
    // None of the refused writes may have changed or created anything outside the root. The links
    // must still be links: a write through link_in or link_out would have replaced or followed
    // them.
    EXPECT_EQ(testkit::ReadFileBytes(outside + "/secret.txt"), "secret");
    EXPECT_FALSE(std::filesystem::exists(outside + "/evil.txt"));
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/small.bin"), m_small);
    EXPECT_TRUE(std::filesystem::is_symlink(m_root + "/link_in"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_root + "/link_out"));
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/sub/new.bin"), "uploaded");
    // The write through sublink lands in the real directory root/sub.
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/sub/via.bin"), "uploaded");
    EXPECT_EQ(testkit::ReadFileBytes(absolute), "uploaded");
}

// Only regular files are served or replaced; anything else is refused at once
// with ERROR 2, without blocking the server (a FIFO without a writer would
// stop it in open()), and the next transfer is served.
TEST_F(TftpTest, OnlyRegularFilesAreReadOrWritten)
{
    // A FIFO with no writer would make a blocking open for reading wait forever, which would
    // freeze the server's thread.
    ASSERT_EQ(0, mkfifo((m_root + "/pipe").c_str(), 0600));
    std::filesystem::create_directory(m_root + "/folder");
    // Both objects are given "W", so the refusals below come from their file type and not from a
    // missing access entry.
    SetIni("Access", "pipe", "W");
    SetIni("Access", "folder", "W");
    Start();
    for (int opcode : {TFTP_RRQ, TFTP_WRQ})
        for (const char* name : {"pipe", "folder"})
        {
            SCOPED_TRACE(std::string(opcode == TFTP_RRQ ? "read " : "write ") + name);
            UdpPeer peer;
            std::vector<BYTE> answer = Request(peer, opcode, name);
            EXPECT_EQ(Opcode(answer), TFTP_ERROR);
            EXPECT_EQ(Block(answer), 2);
            EXPECT_EQ(Payload(answer), "File access violation");
        }
    struct stat status;
    // lstat shows that the refused write did not replace the FIFO with a regular file.
    ASSERT_EQ(0, lstat((m_root + "/pipe").c_str(), &status));
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    // The read after the refusals proves that no open call is still blocking the server.
    UdpPeer peer;
    std::vector<BYTE> answer = Request(peer, TFTP_RRQ, "small.bin");
    EXPECT_EQ(Opcode(answer), TFTP_DATA);
    EXPECT_EQ(Block(answer), 1);
}

// Transfers in progress are limited in all and per client address: a request
// over a limit gets an ERROR at once from the server's port and holds
// nothing, refusals are logged once in the interval, and a real client from
// another address is served while the flood goes on.
TEST_F(TftpTest, AFloodOfRequestsIsRefusedAndARealClientIsServed)
{
    // At most 5 transfers in all and 3 per client address.
    SetIni("Server", "TFTPMaxTransfers", "5");
    SetIni("Server", "TFTPMaxTransfersPerClient", "3");
    Start();
    // A flood from one address: three transfers open (their DATA never
    // acknowledged), the rest refused.
    std::vector<std::unique_ptr<UdpPeer>> flood;
    int opened = 0;
    int refused = 0;
    for (int i = 0; i < 40; ++i)
    {
        flood.push_back(std::make_unique<UdpPeer>("127.0.0.2"));
        sockaddr_in from{};
        flood.back()->Send(Endpoint(m_tftpPort), TftpRequest(TFTP_RRQ, "small.bin", "octet"));
        std::vector<BYTE> answer;
        // Every request gets an answer within 2 s: either DATA block 1 or an immediate refusal.
        ASSERT_TRUE(flood.back()->Receive(answer, &from, nullptr, 2000));
        if (Opcode(answer) == TFTP_DATA)
            ++opened;
        else
        {
            ++refused;
            EXPECT_EQ(Opcode(answer), TFTP_ERROR);
            EXPECT_EQ(Block(answer), 0);
            EXPECT_EQ(Payload(answer), "Too many transfers in progress - try again later");
            // The refusal leaves from the server's port and not from a new transfer socket, so a
            // refused request holds no socket or place.
            EXPECT_EQ(ntohs(from.sin_port), m_tftpPort) << "answered from the server's port";
        }
    }
    // With a per-client limit of 3: 3 DATA answers, 40 - 3 = 37 refusals, and the 3 opened
    // transfers stay open because their DATA is never acknowledged.
    EXPECT_EQ(3, opened);
    EXPECT_EQ(37, refused);
    EXPECT_EQ(3, Transfers());
    int refusalLines = 0;
    for (const std::string& text : LogTexts())
        refusalLines += text.starts_with("TFTP request from node 127.0.0.2 refused") ? 1 : 0;
    // 37 refusals within one interval produce a single log line.
    EXPECT_EQ(1, refusalLines);

    // The real client, from 127.0.0.1, is within both limits.
    std::string local = m_directory / "fetched.bin";
    ClientRun run =
        RunClient("tftp", tftpHpa.arguments(std::to_string(m_tftpPort), "small.bin", local, false));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(testkit::ReadFileBytes(local), m_small);

    // The total limit holds for other addresses too.
    UdpPeer second("127.0.0.3");
    UdpPeer third("127.0.0.3");
    EXPECT_EQ(Opcode(Request(second, TFTP_RRQ, "small.bin")), TFTP_DATA);
    EXPECT_EQ(Opcode(Request(third, TFTP_RRQ, "small.bin")), TFTP_DATA);
    UdpPeer over("127.0.0.4");
    std::vector<BYTE> answer = Request(over, TFTP_RRQ, "small.bin");
    EXPECT_EQ(Opcode(answer), TFTP_ERROR);
    EXPECT_EQ(Payload(answer), "Too many transfers in progress - try again later");
}

// Names from the network are logged with their control characters escaped:
// no datagram writes a line of its own.
TEST_F(TftpTest, ControlCharactersInNamesAreEscapedInTheLog)
{
    Start();
    UdpPeer peer;
    // The name holds CR, LF and an ESC sequence, which would start a forged log line and clear a
    // terminal if written to the log as they are.
    std::vector<BYTE> answer = Request(peer, TFTP_RRQ, "x\r\n12/14/26 09:00:00 FORGED\x1b[2J");
    EXPECT_EQ(Opcode(answer), TFTP_ERROR);
    // The ERROR packet sent back carries the name's raw bytes; only the log escapes them.
    EXPECT_EQ(Payload(answer), "File 'x\r\n12/14/26 09:00:00 FORGED\x1b[2J' not found.");
    // In the log, CR becomes \r, LF becomes \n and ESC becomes \x1b, written out as backslash
    // sequences.
    EXPECT_TRUE(
        HasLogText("Sending error code 1 = File 'x\\r\\n12/14/26 09:00:00 FORGED\\x1b[2J' not found."))
        << ::testing::PrintToString(LogTexts());
    // Each log line ends in its own CR LF and holds no other control character.
    for (const Event& event : events)
    {
        if (event.code != SE_LOG_LINE)
            continue;
        // Each log line's text ends in CR LF. The last two characters are cut off before
        // searching, so any CR, LF or ESC left would come from the name.
        EXPECT_EQ(std::string::npos,
                  event.text.substr(0, event.text.size() - 2).find_first_of(std::string("\r\n\x1b", 3)))
            << event.text;
    }
}

// ".." counts only as a whole component between '/' or '\' separators or at the ends of the name.
// "..a", "a..b", "..." and "." are ordinary names.
TEST(TftpAccessTest, ParentComponents)
{
    for (const char* name : {"..", "../a", "a/..", "a/../b", "a\\..\\b", "/x/../y"})
        EXPECT_TRUE(HasParentComponent(name)) << name;
    for (const char* name : {"a", "a..b", "..a", "a/..b/c", "...", "/abs/path", "."})
        EXPECT_FALSE(HasParentComponent(name)) << name;
}

// In restricted mode an unlisted client gets no answer at all. The request and a failure with the
// value -3 are reported, and no transfer is opened.
TEST_F(TftpTest, RestrictedModeAdmitsListedClientsAndAccessLetters)
{
    SetIni("Server", "restricted_tftp", "1");
    Start();
    UdpPeer peer;
    // The wait is only 300 ms because silence is the expected result here, and an empty vector
    // means nothing came back.
    EXPECT_TRUE(Request(peer, TFTP_RRQ, "small.bin", "octet", 300).empty()); // no answer at all
    EXPECT_TRUE(HasLogText("Request denied - unrecognized client IP address - 127.0.0.1"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(EventCodes(), (std::vector<int>{SE_TFTP_READ_REQUEST, SE_TFTP_FAILED}));
    EXPECT_EQ(events.back().value, -3);
    EXPECT_EQ(Transfers(), 0);

    // Only a non-zero entry admits a client.
    SetIni("TFTP Clients", "127.0.0.1", "0");
    EXPECT_TRUE(Request(peer, TFTP_RRQ, "small.bin", "octet", 300).empty());

    SetIni("TFTP Clients", "127.0.0.1", "1");
    struct Case
    {
        const char* access;
        int opcode;
    };
    // For a listed client, "R", "W" and "Read" admit the read, while a lowercase "r" or no Access
    // entry gets an ERROR.
    for (Case c : {Case{"R", TFTP_DATA}, Case{"W", TFTP_DATA}, Case{"Read", TFTP_DATA}, Case{"r", TFTP_ERROR},
                   Case{nullptr, TFTP_ERROR}})
    {
        SCOPED_TRACE(c.access ? c.access : "none");
        SetIni("Access", "small.bin", c.access);
        UdpPeer client;
        EXPECT_EQ(Opcode(Request(client, TFTP_RRQ, "small.bin")), c.opcode);
    }

    // Only the value 1 restricts.
    SetIni("Server", "restricted_tftp", "2");
    SetIni("TFTP Clients", "127.0.0.1", nullptr);
    SetIni("Access", "small.bin", nullptr);
    UdpPeer unlisted;
    EXPECT_EQ(Opcode(Request(unlisted, TFTP_RRQ, "small.bin")), TFTP_DATA);
}

// ---------------------------------------------------------------------------
// Protocol

TEST_F(TftpTest, ReadSendsFullBlocksThenAnEmptyOneAndCompletesOnItsAck)
{
    // exact1024.bin is two full 512-byte blocks, so the read sends blocks 1 and 2 with 512 bytes
    // each and an empty block 3. The transfer completes only when block 3 is acknowledged.
    Start();
    UdpPeer peer;
    std::vector<BYTE> packet = Request(peer, TFTP_RRQ, "exact1024.bin");
    // Before any ACK the server reports the request, the peer, the file and block 1. The text of
    // the block event is the block number as a decimal string.
    EXPECT_EQ(EventCodes(),
              (std::vector<int>{SE_TFTP_READ_REQUEST, SE_TFTP_PEER, SE_TFTP_FILE, SE_TFTP_BLOCK}));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Processing TFTP Read request.",
                                                    "Sending file exact1024.bin to node 127.0.0.1"}));
    EXPECT_EQ(events.back().text, "1");
    std::string received;
    for (WORD block = 1; block <= 3; ++block)
    {
        ASSERT_EQ(Opcode(packet), TFTP_DATA);
        ASSERT_EQ(Block(packet), block);
        EXPECT_EQ(Payload(packet).size(), block < 3 ? 512u : 0u);
        received += Payload(packet);
        peer.Send(m_transferEndpoint, TftpAck(block));
        // After ACK 3 nothing more is expected, so the loop does not wait for a packet.
        if (block < 3)
        {
            ASSERT_TRUE(peer.Receive(packet));
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_EQ(received, testkit::ReadFileBytes(m_root + "/exact1024.bin"));
    EXPECT_EQ(CountEvents(SE_TFTP_COMPLETE), 1);
    // Three block events for three DATA blocks, the empty last one included, followed by one
    // completion as the very last event.
    EXPECT_EQ(CountEvents(SE_TFTP_BLOCK), 3);
    EXPECT_EQ(events.back().code, SE_TFTP_COMPLETE);
    EXPECT_EQ(LogTexts().back(), "Operation complete.");
    EXPECT_TRUE(HasLogText("Operation complete."));
    // After the final ACK the server must stay silent: nothing is resent.
    EXPECT_TRUE(peer.NothingArrives());
}

TEST_F(TftpTest, EmptyFileIsOneEmptyBlock)
{
    Start();
    UdpPeer peer;
    std::vector<BYTE> packet = Request(peer, TFTP_RRQ, "empty.bin");
    ASSERT_EQ(Opcode(packet), TFTP_DATA);
    // 4 bytes: the opcode and block number 1 with no data.
    EXPECT_EQ(packet.size(), 4u);
    // The ACK of that single block ends the transfer and reports its completion.
    peer.Send(m_transferEndpoint, TftpAck(1));
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_COMPLETE) == 1; }));
}

TEST_F(TftpTest, StrangerGetsUnknownTransferIdAndTheTransferGoesOn)
{
    Start();
    UdpPeer peer;
    std::vector<BYTE> packet = Request(peer, TFTP_RRQ, "small.bin");
    ASSERT_EQ(Opcode(packet), TFTP_DATA);

    UdpPeer stranger;
    // The stranger's ACK reaches the transfer's socket from an unknown port. It gets ERROR 5
    // "Unknown transfer ID" and must not move the real transfer on.
    stranger.Send(m_transferEndpoint, TftpAck(1));
    std::vector<BYTE> error;
    ASSERT_TRUE(stranger.Receive(error));
    EXPECT_EQ(Opcode(error), TFTP_ERROR);
    EXPECT_EQ(Block(error), 5);
    EXPECT_EQ(Payload(error), "Unknown transfer ID");
    // An ERROR from the stranger gets no answer, so two endpoints can never keep answering each
    // other's errors.
    stranger.Send(m_transferEndpoint, {0, 5, 0, 0, 'x', 0}); // an ERROR is not answered
    EXPECT_TRUE(stranger.NothingArrives());
    EXPECT_TRUE(peer.NothingArrives()); // the stranger's ACK moved nothing

    // The real peer then carries small.bin through blocks 2 and 3. Block 3 is the empty one that
    // ends a 1024-byte file.
    peer.Send(m_transferEndpoint, TftpAck(1));
    ASSERT_TRUE(peer.Receive(packet));
    EXPECT_EQ(Block(packet), 2);
    peer.Send(m_transferEndpoint, TftpAck(2));
    ASSERT_TRUE(peer.Receive(packet));
    EXPECT_EQ(Block(packet), 3);
    peer.Send(m_transferEndpoint, TftpAck(3));
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_COMPLETE) == 1; }));
}

// The mode is compared without regard to case. NETASCII is logged and then served as octet, which
// the unchanged first 512 bytes show.
TEST_F(TftpTest, ModesAreComparedInLowerCaseAndServedAsOctet)
{
    Start();
    struct Case
    {
        const char* mode;
        int opcode;
    };
    // A mode too long to be kept is refused whole, never cut down to "octet".
    std::string longMode = "octet" + std::string(200, ' ');
    for (Case c : {Case{"octet", TFTP_DATA}, Case{"OCTET", TFTP_DATA}, Case{"NETASCII", TFTP_DATA},
                   Case{"mail", TFTP_ERROR}, Case{longMode.c_str(), TFTP_ERROR}})
    {
        SCOPED_TRACE(c.mode);
        events.clear();
        UdpPeer peer;
        std::vector<BYTE> answer = Request(peer, TFTP_RRQ, "small.bin", c.mode);
        EXPECT_EQ(Opcode(answer), c.opcode);
        if (c.opcode == TFTP_DATA)
        {
            EXPECT_EQ(Payload(answer), m_small.substr(0, 512)); // no line-end conversion
            EXPECT_EQ(HasLogText("Netascii Mode not supported - setting mode to octet."),
                      std::string(c.mode) == "NETASCII");
        }
        else
        {
            EXPECT_EQ(Block(answer), 4);
            EXPECT_EQ(Payload(answer), "Invalid transfer mode requested(not netascii or octet)");
            EXPECT_EQ(events.back().value, -42);
        }
    }
}

// Name not ended and mode not ended or missing are dropped without an answer, with the values -41
// and -42. A 128-character name gets ERROR 0. A 127-character name passes the length check and
// then fails as not found, with ERROR 1 and the value -1.
TEST_F(TftpTest, MalformedRequestsAreRefused)
{
    Start();
    struct Case
    {
        const char* name;
        std::vector<BYTE> packet;
        int result;
        int errorCode; // -1: no answer
        const char* log;
    };
    std::vector<BYTE> longName = TftpRequest(TFTP_RRQ, std::string(128, 'n'));
    std::vector<BYTE> longestName = TftpRequest(TFTP_RRQ, std::string(127, 'n'));
    const Case cases[] = {
        {"name not ended", {0, 1, 'a', 'b'}, -41, -1, "Invalid filename"},
        {"mode not ended", {0, 1, 'a', 0, 'o', 'c'}, -42, -1, "Invalid mode"},
        {"no mode", {0, 1, 'a', 0}, -42, -1, "Invalid mode"},
        {"name too long", longName, -41, 0, "File name too long"},
        {"longest name", longestName, -1, 1, "OpenFile error code: 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events.clear();
        UdpPeer peer;
        peer.Send(Endpoint(m_tftpPort), c.packet);
        std::vector<BYTE> answer;
        // Wait 5 s when an answer is expected and only 300 ms when silence is expected.
        bool answered = peer.Receive(answer, nullptr, nullptr, c.errorCode >= 0 ? 5000 : 300);
        EXPECT_EQ(answered, c.errorCode >= 0);
        if (answered)
        {
            EXPECT_EQ(Opcode(answer), TFTP_ERROR);
            EXPECT_EQ(Block(answer), c.errorCode);
        }
        EXPECT_TRUE(HasLogText(c.log));
        std::vector<int> codes = EventCodes();
        ASSERT_FALSE(codes.empty());
        // Each malformed request ends with a failure event carrying the case's value, and no
        // transfer stays open.
        EXPECT_EQ(events.back().code, SE_TFTP_FAILED);
        EXPECT_EQ(events.back().value, c.result);
        EXPECT_EQ(Transfers(), 0);
    }
}

// Sent to the server's port: ACK, DATA, ERROR, opcode 9 and a one-byte datagram. None of them is a
// request, so each gets no answer and opens no transfer.
TEST_F(TftpTest, DatagramsThatAreNoRequestOpenNoTransfer)
{
    Start();
    UdpPeer peer;
    for (const std::vector<BYTE>& packet : {TftpAck(1), TftpData(1, "x"), std::vector<BYTE>{0, 5, 0, 1, 0},
                                            std::vector<BYTE>{0, 9}, std::vector<BYTE>{7}})
    {
        peer.Send(Endpoint(m_tftpPort), packet);
        EXPECT_TRUE(peer.NothingArrives());
        EXPECT_EQ(Transfers(), 0);
    }
    // One line for the client's ignored datagrams in the interval.
    EXPECT_TRUE(HasLogText("Invalid TFTP opcode 9, received from node 127.0.0.1"));
    // Only opcode 9 appears as an invalid opcode in the log. The later one-byte datagram from the
    // same client produces no opcode 0 line.
    EXPECT_FALSE(HasLogText("Invalid TFTP opcode 0, received from node 127.0.0.1"));
}

TEST_F(TftpTest, ClientErrorEndsARead)
{
    Start();
    UdpPeer peer;
    ASSERT_EQ(Opcode(Request(peer, TFTP_RRQ, "small.bin")), TFTP_DATA);
    // An ERROR with code 3 from the client ends the read at once.
    peer.Send(m_transferEndpoint, {0, 5, 0, 3, 'f', 'u', 'l', 'l', 0});
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_TRUE(HasLogText("TFTP Error packet received from node 127.0.0.1, error code 3"));
    // A read ended by the client's ERROR is not reported as complete.
    EXPECT_EQ(CountEvents(SE_TFTP_COMPLETE), 0);
}

// An ERROR from the client ends a read or a write. It is logged as one line, raises no event, and
// gets no answer. A 2-byte ERROR too short for a code is logged with code -1.
TEST_F(TftpTest, ClientErrorEndsAReadOrAWriteAndIsNotAnswered)
{
    SetIni("Access", "up.bin", "W");
    Start();
    struct Case
    {
        const char* name;
        int opcode;
        const char* file;
        std::vector<BYTE> error;
        const char* logged;
    };
    const Case cases[] = {
        {"read, code 1",
         TFTP_RRQ,
         "small.bin",
         {0, 5, 0, 1, 'x', 0},
         "TFTP Error packet received from node 127.0.0.1, error code 1"},
        {"read, too short for a code",
         TFTP_RRQ,
         "small.bin",
         {0, 5},
         "TFTP Error packet received from node 127.0.0.1, error code -1"},
        {"write, code 2",
         TFTP_WRQ,
         "up.bin",
         {0, 5, 0, 2, 0},
         "TFTP Error packet received from node 127.0.0.1, error code 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UdpPeer peer;
        ASSERT_NE(Opcode(Request(peer, c.opcode, c.file)), TFTP_ERROR);
        events.clear();
        peer.Send(m_transferEndpoint, c.error);
        ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
        EXPECT_EQ(LogTexts(), (std::vector<std::string>{c.logged}));
        EXPECT_TRUE(EventCodes().empty());
        EXPECT_TRUE(peer.NothingArrives());
    }
    // The write was ended before any DATA, so up.bin was never created.
    EXPECT_FALSE(testkit::FileExists(m_root + "/up.bin"));
}

TEST_F(TftpTest, AcksOutsideTheWindowAreLoggedAndIgnored)
{
    Start();
    UdpPeer peer;
    // Block 2 is now outstanding. An ACK of 1 repeats the previous block, ACK 0 lies before it,
    // and ACK 3 and 0xFFFF lie after it.
    ASSERT_EQ(Block(Request(peer, TFTP_RRQ, "exact1024.bin")), 1);
    peer.Send(m_transferEndpoint, TftpAck(1));
    std::vector<BYTE> packet;
    ASSERT_TRUE(peer.Receive(packet));
    ASSERT_EQ(Block(packet), 2);
    events.clear();
    struct Case
    {
        WORD block;
        const char* logged; // NULL: nothing
    };
    // Each of these ACKs leaves the transfer as it was and sends nothing. ACK 0 and ACKs above the
    // outstanding block are logged; a repeat of ACK 1 is not. 0xFFFF counts as ahead and does not
    // wrap around to a value before block 1.
    for (Case c : {Case{0, "Error - recvblknum < nextblknum - 1"}, Case{3, "recvblknum > nextblknum"},
                   Case{0xFFFF, "recvblknum > nextblknum"}, Case{1, nullptr}})
    {
        SCOPED_TRACE(c.block);
        events.clear();
        peer.Send(m_transferEndpoint, TftpAck(c.block));
        EXPECT_TRUE(peer.NothingArrives());
        EXPECT_EQ(LogTexts(), c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
        EXPECT_TRUE(EventCodes().empty());
        EXPECT_EQ(Transfers(), 1);
    }
    // The in-window ACK 2 still gets block 3, so none of the ignored ACKs changed the state.
    peer.Send(m_transferEndpoint, TftpAck(2));
    ASSERT_TRUE(peer.Receive(packet));
    EXPECT_EQ(Opcode(packet), TFTP_DATA);
    EXPECT_EQ(Block(packet), 3);
}

TEST_F(TftpTest, PacketsTheStateDoesNotExpectAreIgnored)
{
    SetIni("Access", "up.bin", "W");
    Start();
    struct Case
    {
        const char* name;
        const char* address; // of the client
        int opcode;
        const char* file;
        std::vector<std::vector<BYTE>> ignored;
    };
    const Case cases[] = {
        {"read",
         "127.0.0.1",
         TFTP_RRQ,
         "small.bin",
         {TftpRequest(TFTP_RRQ, "small.bin"),
          TftpRequest(TFTP_WRQ, "up.bin"),
          TftpData(1, "x"),
          {0, 9},
          {0, 0}}},
        {"write",
         "127.0.0.2",
         TFTP_WRQ,
         "up.bin",
         {TftpRequest(TFTP_RRQ, "small.bin"), TftpAck(0), TftpAck(1), {0, 6, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events.clear();
        UdpPeer peer(c.address);
        ASSERT_NE(Opcode(Request(peer, c.opcode, c.file)), TFTP_ERROR);
        int transfers = Transfers();
        std::vector<int> invalid;
        for (const std::vector<BYTE>& packet : c.ignored)
        {
            peer.Send(m_transferEndpoint, packet);
            EXPECT_TRUE(peer.NothingArrives());
            EXPECT_EQ(Transfers(), transfers);
            // Opcodes 0 and those above TFTP_ERROR are the ones logged as invalid, so only they
            // are collected for the check below.
            if (Opcode(packet) == 0 || Opcode(packet) > TFTP_ERROR)
                invalid.push_back(Opcode(packet));
        }
        // The client's first invalid opcode is logged, the others of the
        // interval only counted.
        for (std::size_t i = 0; i < invalid.size(); ++i)
            EXPECT_EQ(i == 0, HasLogText("Invalid TFTP opcode " + std::to_string(invalid[i]) +
                                         ", received from node " + c.address));
        // The transfer goes on.
        std::vector<BYTE> answer;
        // After the ignored packets, the read still answers ACK 1 with block 2. The write takes
        // DATA 1 "end", a short block that finishes it with those 3 bytes.
        if (c.opcode == TFTP_RRQ)
        {
            peer.Send(m_transferEndpoint, TftpAck(1));
            ASSERT_TRUE(peer.Receive(answer));
            EXPECT_EQ(Opcode(answer), TFTP_DATA);
            EXPECT_EQ(Block(answer), 2);
        }
        else
        {
            peer.Send(m_transferEndpoint, TftpData(1, "end"));
            ASSERT_TRUE(peer.Receive(answer));
            EXPECT_EQ(answer, TftpAck(1));
        }
    }
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/up.bin"), "end");
}

TEST_F(TftpTest, StartFailsWhenThePortIsTaken)
{
    UdpPeer occupant("0.0.0.0");
    SetIni("Server", "TFTPPort", std::to_string(occupant.Port()).c_str());
    // The library is initialised without either server, so StartTFTPServer can be called directly
    // and its result checked.
    StartLibrary(false, false);
    events.clear();
    EXPECT_FALSE(StartTFTPServer(RecordEvent));
    // The first log line keeps its own "\n", as the server wrote it.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"Windows sockets error #10048\n", "Error starting TFTP server."}));
}

TEST_F(TftpTest, RequestWithoutASocketForItsTransferIsDropped)
{
    Start();
    UdpPeer peer;
    // Every descriptor number up to the highest one in use is taken, and the
    // limit forbids any higher one while the request is handled.
    int highest = 0;
    // The highest descriptor number in use is found by listing /proc/self/fd.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
    std::vector<int> fillers;
    // Every free number up to that highest one is taken with dup(0), so a new descriptor can only
    // get a number above it.
    for (int descriptor = dup(0); descriptor >= 0 && descriptor <= highest; descriptor = dup(0))
        fillers.push_back(descriptor);
    // next is the lowest free number. Setting the soft limit to next forbids every descriptor from
    // next upwards, so the server cannot create the transfer socket for the request.
    int next = dup(0);
    ASSERT_GT(next, highest);
    close(next);
    rlimit previous;
    getrlimit(RLIMIT_NOFILE, &previous);
    rlimit full = previous;
    full.rlim_cur = static_cast<rlim_t>(next);
    // A callback may use the C library and so change errno.
    onEvent = [](const Event&) { errno = EACCES; };
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &full), 0);
    peer.Send(Endpoint(m_tftpPort), TftpRequest(TFTP_RRQ, "small.bin"));
    bool handled = PumpUntil([&] { return !events.empty(); }, 2000);
    // The limit and the fillers are given back before any ASSERT, so a failing check does not
    // leave the process unable to open files.
    setrlimit(RLIMIT_NOFILE, &previous);
    onEvent = nullptr;
    for (int descriptor : fillers)
        close(descriptor);
    ASSERT_TRUE(handled);
    EXPECT_TRUE(peer.NothingArrives());
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"Error creating client socket.", "Windows sockets error #10024\n"}));
    // No event is raised and no transfer is kept; the request is simply dropped.
    EXPECT_TRUE(EventCodes().empty());
    EXPECT_EQ(Transfers(), 0);
    // The server port still serves.
    EXPECT_EQ(Opcode(Request(peer, TFTP_RRQ, "small.bin")), TFTP_DATA);
}

TEST_F(TftpTest, DebugLogDumpsEveryPacket)
{
    SetIni("Access", "up.bin", "W");
    Start();
    EnableDebugLog(TRUE);
    UdpPeer peer;
    events.clear();
    std::vector<BYTE> answer = Request(peer, TFTP_RRQ, "small.bin");
    ASSERT_EQ(Opcode(answer), TFTP_DATA);
    peer.Send(m_transferEndpoint, TftpAck(1));
    ASSERT_TRUE(peer.Receive(answer));
    std::vector<std::string> logged = LogTexts();
    ASSERT_EQ(logged.size(), 13u);
    // The header gives the length of the datagram: 2 opcode bytes, "small.bin" and its zero (10),
    // "octet" and its zero (6), 18 in all. The dump holds 16 bytes per line, so 18 bytes take two
    // lines.
    EXPECT_EQ(logged[0], "TFTP RCV SRV:  Addr: 127.0.0.1, Len: 18");
    EXPECT_EQ(logged[1], "    00 01 73 6D 61 6C 6C 2E 62 69 6E 00 6F 63 74 65 ");
    EXPECT_EQ(logged[2], "    74 00 ");
    EXPECT_EQ(logged[3], "Processing TFTP Read request.");
    EXPECT_EQ(logged[4], "Sending file small.bin to node 127.0.0.1");
    // 516 = 4 header bytes + 512 data bytes. The expected size of 13 lines leaves only two dump
    // lines, logged[6] and logged[7], for this packet, so a dump stops after 32 bytes.
    EXPECT_EQ(logged[5], "TFTP XMT DAT:  Addr: 127.0.0.1, Len: 516");
    EXPECT_EQ(logged[6].substr(0, 16), "    00 03 00 01 ");
    EXPECT_EQ(logged[8], "TFTP RCV CLI:  Addr: 127.0.0.1, Len: 4");
    EXPECT_EQ(logged[9], "    00 04 00 01 ");
    EXPECT_EQ(logged[10], "TFTP XMT DAT:  Addr: 127.0.0.1, Len: 516");
    EXPECT_EQ(logged[11].substr(0, 16), "    00 03 00 02 ");
    // A full dump line is 4 spaces plus 16 bytes of three characters each: 52 characters.
    EXPECT_EQ(logged[12].size(), 4u + 16 * 3);

    UdpPeer writer;
    events.clear();
    // The ACK 0 that accepts a write is dumped with the XMT ACK header as the last two log lines.
    ASSERT_EQ(Opcode(Request(writer, TFTP_WRQ, "up.bin")), TFTP_ACK);
    logged = LogTexts();
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[logged.size() - 2], "TFTP XMT ACK:  Addr: 127.0.0.1, Len: 4");
    EXPECT_EQ(logged.back(), "    00 04 00 00 ");

    UdpPeer refused;
    events.clear();
    ASSERT_EQ(Opcode(Request(refused, TFTP_RRQ, "nothere.bin")), TFTP_ERROR);
    logged = LogTexts();
    ASSERT_EQ(logged.size(), 10u);
    // 2 + "nothere.bin" and its zero (12) + "octet" and its zero (6) = 20 bytes.
    EXPECT_EQ(logged[0], "TFTP RCV SRV:  Addr: 127.0.0.1, Len: 20");
    EXPECT_EQ(logged[3], "Processing TFTP Read request.");
    EXPECT_EQ(logged[4], "File 'nothere.bin' not found.");
    EXPECT_EQ(logged[5], "Sending error code 1 = File 'nothere.bin' not found.");
    // 4 header bytes + the 29-character text + its zero = 34 bytes. Again only 32 bytes are dumped
    // before the "OpenFile" line.
    EXPECT_EQ(logged[6], "TFTP XMT ERR:  Addr: 127.0.0.1, Len: 34");
    EXPECT_EQ(logged[7], "    00 05 00 01 46 69 6C 65 20 27 6E 6F 74 68 65 72 ");
    EXPECT_EQ(logged[8], "    65 2E 62 69 6E 27 20 6E 6F 74 20 66 6F 75 6E 64 ");
    EXPECT_EQ(logged[9], "OpenFile error code: 2");
}

TEST_F(TftpTest, WriteAcknowledgesEachBlockAndEndsOnAShortOne)
{
    SetIni("Access", "up.bin", "W");
    Start();
    UdpPeer peer;
    std::vector<BYTE> answer = Request(peer, TFTP_WRQ, "up.bin");
    ASSERT_EQ(Opcode(answer), TFTP_ACK);
    // A write starts with ACK 0.
    EXPECT_EQ(answer, TftpAck(0));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Processing TFTP Write request.",
                                                    "Receiving file up.bin from node 127.0.0.1"}));
    EXPECT_EQ(EventCodes(), (std::vector<int>{SE_TFTP_WRITE_REQUEST, SE_TFTP_PEER, SE_TFTP_FILE}));
    std::string first = RandomBytes(512, 5);
    peer.Send(m_transferEndpoint, TftpData(1, first));
    ASSERT_TRUE(peer.Receive(answer));
    // A full 512-byte block cannot be the last one, so the transfer waits for more and nothing is
    // written to disk yet.
    EXPECT_EQ(Block(answer), 1);
    // A full last block leaves the transfer waiting for an empty one.
    PumpFor(20);
    EXPECT_EQ(Transfers(), 1);
    EXPECT_FALSE(testkit::FileExists(m_root + "/up.bin"));
    // A repeated block is acknowledged and not written again.
    peer.Send(m_transferEndpoint, TftpData(1, first));
    ASSERT_TRUE(peer.Receive(answer));
    EXPECT_EQ(Block(answer), 1);
    // An empty block 2 ends the write.
    peer.Send(m_transferEndpoint, TftpData(2, ""));
    ASSERT_TRUE(peer.Receive(answer));
    EXPECT_EQ(Block(answer), 2);
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_TRUE(testkit::ReadFileBytes(m_root + "/up.bin") == first);
    // A finished write raises neither a completion event nor "Operation complete."; only its block
    // events remain. There are 3 of them because the repeated block 1 is counted too.
    EXPECT_EQ(CountEvents(SE_TFTP_COMPLETE), 0);
    EXPECT_EQ(CountEvents(SE_TFTP_BLOCK), 3);
    EXPECT_EQ(events.back().text, "2"); // the block received
    EXPECT_FALSE(HasLogText("Operation complete."));
}

TEST_F(TftpTest, UnexpectedShortBlockEndsAWriteWithoutChangingTheFile)
{
    SetIni("Access", "up.bin", "W");
    testkit::WriteFileBytes(m_root + "/up.bin", "before");
    Start();
    UdpPeer peer;
    ASSERT_EQ(Opcode(Request(peer, TFTP_WRQ, "up.bin")), TFTP_ACK);
    // DATA 5 arrives when block 1 is expected. It is acknowledged with its own number, but it ends
    // the transfer and leaves the old file unchanged.
    peer.Send(m_transferEndpoint, TftpData(5, "late"));
    std::vector<BYTE> answer;
    ASSERT_TRUE(peer.Receive(answer));
    EXPECT_EQ(Opcode(answer), TFTP_ACK);
    EXPECT_EQ(Block(answer), 5);
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/up.bin"), "before");
    EXPECT_TRUE(HasLogText("Write of up.bin incomplete - file left as it was."));
}

TEST_F(TftpTest, OversizedDataBlockEndsAWriteWithAnError)
{
    SetIni("Access", "up.bin", "W");
    Start();
    UdpPeer peer;
    ASSERT_EQ(Opcode(Request(peer, TFTP_WRQ, "up.bin")), TFTP_ACK);
    // A DATA block with more than 512 bytes of data gets ERROR 4 and ends the write before
    // anything is created.
    peer.Send(m_transferEndpoint, TftpData(1, std::string(600, 'x')));
    std::vector<BYTE> answer;
    ASSERT_TRUE(peer.Receive(answer));
    EXPECT_EQ(Opcode(answer), TFTP_ERROR);
    EXPECT_EQ(Block(answer), 4);
    EXPECT_EQ(Payload(answer), "Illegal TFTP operation");
    EXPECT_EQ(Transfers(), 0);
    EXPECT_FALSE(testkit::FileExists(m_root + "/up.bin"));
}

TEST_F(TftpTest, FailedReadSendsErrorZeroAndReportsFailure)
{
    // Reading this file fails at its first byte.
    SetIni("Files", "127.0.0.1.mem", "/proc/self/mem");
    Start();
    UdpPeer peer;
    std::vector<BYTE> answer = Request(peer, TFTP_RRQ, "/proc/self/mem");
    // A read failure is sent as ERROR 0 "Error reading file." and reported as a failure with the
    // text "File read failed".
    EXPECT_EQ(Opcode(answer), TFTP_ERROR);
    EXPECT_EQ(Block(answer), 0);
    EXPECT_EQ(Payload(answer), "Error reading file.");
    EXPECT_EQ(Transfers(), 0);
    EXPECT_EQ(CountEvents(SE_TFTP_COMPLETE), 0);
    ASSERT_EQ(events.back().code, SE_TFTP_FAILED);
    EXPECT_EQ(events.back().text, "File read failed");
}

TEST_F(TftpTest, FailedWriteSendsErrorThreeAndKeepsTheOldFile)
{
    SetIni("Access", "up.bin", "W");
    testkit::WriteFileBytes(m_root + "/up.bin", "before");
    Start();
    UdpPeer peer;
    ASSERT_EQ(Opcode(Request(peer, TFTP_WRQ, "up.bin")), TFTP_ACK);
    // Block 1 is sent and acknowledged before the size limit is set.
    peer.Send(m_transferEndpoint, TftpData(1, RandomBytes(512, 6)));
    std::vector<BYTE> answer;
    ASSERT_TRUE(peer.Receive(answer));

    // Files may not grow past 100 bytes while the last block is written.
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    // SIGXFSZ is ignored, so writing past the limit fails with an error instead of killing the
    // test process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // With the limit at 100 bytes, the 512 + 3 = 515 bytes gathered so far cannot be written when
    // the last block arrives.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    peer.Send(m_transferEndpoint, TftpData(2, "end"));
    bool received = peer.Receive(answer);
    // The limit and the handler are restored right after the answer, before any ASSERT can end the
    // test.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(received);
    EXPECT_EQ(Opcode(answer), TFTP_ERROR);
    // A failed write is sent as ERROR 3 "Disk full or allocation exceeded". The transfer ends, and
    // the old contents stay in place.
    EXPECT_EQ(Block(answer), 3);
    EXPECT_EQ(Payload(answer), "Disk full or allocation exceeded");
    EXPECT_EQ(Transfers(), 0);
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/up.bin"), "before");
    ASSERT_EQ(events.back().code, SE_TFTP_FAILED);
    EXPECT_EQ(events.back().text, "File write failed");
}

TEST_F(TftpTest, CallbackMayStopTheServerInTheMiddleOfATransfer)
{
    Start();
    // The callback stops the server from inside the server's own report of block 1. The server
    // must survive being torn down while it is reporting.
    onEvent = [](const Event& event)
    {
        if (event.code == SE_TFTP_BLOCK)
            StopTFTPServer();
    };
    UdpPeer peer;
    peer.Send(Endpoint(m_tftpPort), TftpRequest(TFTP_RRQ, "small.bin"));
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_BLOCK) == 1; }));
    // A little more pumping lets any work still queued after the stop run, so a transfer left
    // behind would show in the count.
    PumpFor(20);
    onEvent = nullptr;
    EXPECT_EQ(Transfers(), 0);
    EXPECT_TRUE(HasLogText("TFTP server stopped."));
}

// ---------------------------------------------------------------------------
// Retransmission on a clock the test moves

class TftpClockTest : public TftpTest
{
protected:
    void SetUp() override
    {
        TftpTest::SetUp();
        // The manual clock starts at 5000000 ms, and only Advance moves it, so every time-out
        // fires exactly when a test moves time past it.
        m_clock.SetTickCount(5000000);
        m_previous = AfxSetClock(&m_clock);
    }
    // The base TearDown runs first, so the server is shut down while the manual clock is still
    // installed. The previous clock is restored only afterwards.
    void TearDown() override
    {
        TftpTest::TearDown();
        AfxSetClock(m_previous);
    }
    // Moving the clock alone does not run the timers; the 15 ms of pumping lets the server act on
    // the new time.
    void Advance(ULONGLONG milliseconds)
    {
        m_clock.Advance(milliseconds);
        PumpFor(15);
    }

    CAfxManualClock m_clock;
    CAfxClock* m_previous = nullptr;
};

// Ignored datagrams are logged once per client address in ten seconds; the
// next line of that client says how many were not logged. Other clients are
// logged on their own.
TEST_F(TftpClockTest, IgnoredDatagramsAreLoggedOncePerClientInTheInterval)
{
    Start();
    UdpPeer flood("127.0.0.2");
    UdpPeer other("127.0.0.3");
    for (int i = 0; i < 50; ++i)
        flood.Send(Endpoint(m_tftpPort), std::vector<BYTE>{0, 9});
    other.Send(Endpoint(m_tftpPort), std::vector<BYTE>{0, 7});
    EXPECT_TRUE(other.NothingArrives());
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Invalid TFTP opcode 9, received from node 127.0.0.2",
                                                    "Invalid TFTP opcode 7, received from node 127.0.0.3"}));

    events.clear();
    // 9999 ms is still within the ten-second interval, so opcode 8 is only counted. 49 earlier
    // datagrams plus this one make the 50 that are reported once the interval has passed.
    Advance(9999);
    flood.Send(Endpoint(m_tftpPort), std::vector<BYTE>{0, 8});
    EXPECT_TRUE(flood.NothingArrives());
    EXPECT_TRUE(LogTexts().empty());
    Advance(1);
    flood.Send(Endpoint(m_tftpPort), std::vector<BYTE>{0, 8});
    EXPECT_TRUE(flood.NothingArrives());
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"50 more ignored datagrams from node 127.0.0.2 were not logged.",
                                        "Invalid TFTP opcode 8, received from node 127.0.0.2"}));
}

// A burst of requests from 253 addresses that never acknowledge fills every
// place; once their first time-out has passed, a real client's request takes
// the oldest unconfirmed transfer's place and is served, while a transfer its
// peer has confirmed is never given up.
TEST_F(TftpClockTest, ABurstFromManyAddressesHoldsItsPlacesOnlyUntilItsFirstTimeout)
{
    // long.bin has 4 blocks, so the established transfer is still running when the burst arrives.
    testkit::WriteFileBytes(m_root + "/long.bin", RandomBytes(4 * 512, 5));
    Start();
    UdpPeer established("127.0.0.255");
    ASSERT_EQ(Block(Request(established, TFTP_RRQ, "long.bin")), 1);
    const sockaddr_in establishedEndpoint = m_transferEndpoint;
    established.Send(establishedEndpoint, TftpAck(1));
    std::vector<BYTE> packet;
    ASSERT_TRUE(established.Receive(packet));
    ASSERT_EQ(Block(packet), 2);

    std::vector<std::unique_ptr<UdpPeer>> flood;
    int opened = 0;
    // 253 addresses each send 20 requests, and each request gets an answer: DATA block 1 or a
    // refusal.
    for (int host = 2; host <= 254; ++host)
    {
        flood.push_back(std::make_unique<UdpPeer>(("127.0.0." + std::to_string(host)).c_str()));
        for (int i = 0; i < 20; ++i)
            flood.back()->Send(Endpoint(m_tftpPort), TftpRequest(TFTP_RRQ, "small.bin"));
        for (int i = 0; i < 20; ++i)
        {
            ASSERT_TRUE(flood.back()->Receive(packet)) << host;
            opened += Opcode(packet) == TFTP_DATA ? 1 : 0;
        }
    }
    // The confirmed transfer holds one place, so the burst opens one fewer than the default
    // maximum, and the places are then full.
    EXPECT_EQ(opened, CTftpServer::defaultMaximumTransfers - 1);
    EXPECT_EQ(Transfers(), CTftpServer::defaultMaximumTransfers);

    UdpPeer client;
    EXPECT_EQ(Opcode(Request(client, TFTP_RRQ, "small.bin")), TFTP_ERROR) << "refused before the time-out";
    // After 10000 ms every transfer has timed out once and retransmitted, the confirmed one
    // included. That gives one retransmission line per place.
    Advance(10000);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const std::vector<std::string> logged = LogTexts();
            return std::count(logged.begin(), logged.end(), "Retransmitting last packet") ==
                   CTftpServer::defaultMaximumTransfers;
        }));
    std::vector<BYTE> answer = Request(client, TFTP_RRQ, "small.bin");
    ASSERT_EQ(Opcode(answer), TFTP_DATA);
    std::string received = Payload(answer);
    // A DATA block of 4 + 512 bytes means more blocks follow. small.bin ends with an empty block
    // 3.
    for (WORD block = 1; answer.size() == 4 + 512; ++block)
    {
        client.Send(m_transferEndpoint, TftpAck(block));
        ASSERT_TRUE(client.Receive(answer));
        ASSERT_EQ(Block(answer), block + 1);
        received += Payload(answer);
    }
    EXPECT_EQ(received, m_small);
    EXPECT_TRUE(
        HasLogText("TFTP transfer to node 127.0.0.2 not acknowledged - its place goes to node 127.0.0.1 "
                   "(0 more since the last report)."));

    // The confirmed transfer goes on (its block 2 was sent again meanwhile).
    ASSERT_TRUE(established.Receive(packet));
    EXPECT_EQ(Block(packet), 2);
    established.Send(establishedEndpoint, TftpAck(2));
    ASSERT_TRUE(established.Receive(packet));
    EXPECT_EQ(Block(packet), 3);
}

TEST_F(TftpClockTest, UnansweredDataIsSentAgainAfterEachTimeoutUntilTheLast)
{
    // The time-outs after transmissions 1, 2 and 3 are 2, 3 and 4 seconds long.
    SetIni("Server", "TFTPt0", "2");
    SetIni("Server", "TFTPt1", "3");
    SetIni("Server", "TFTPt2", "4");
    Start();
    UdpPeer peer;
    std::vector<BYTE> first = Request(peer, TFTP_RRQ, "small.bin");
    ASSERT_EQ(Opcode(first), TFTP_DATA);
    events.clear();

    struct Step
    {
        ULONGLONG advance;
        bool resent;
    };
    // Trace: the resend comes at 2000 ms and not at 1999, then 3000 ms later, and the transfer
    // fails 4000 ms after that. Checking one millisecond before each time-out proves the exact
    // length.
    for (Step step : {Step{1999, false}, Step{1, true}, Step{2999, false}, Step{1, true}, Step{3999, false}})
    {
        Advance(step.advance);
        std::vector<BYTE> packet;
        if (step.resent)
        {
            ASSERT_TRUE(peer.Receive(packet));
            EXPECT_EQ(packet, first);
        }
        else
            EXPECT_TRUE(peer.NothingArrives(20));
    }
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"TFTP Timeout for node 127.0.0.1", "Retransmitting last packet",
                                        "TFTP Timeout for node 127.0.0.1", "Retransmitting last packet"}));
    events.clear();
    Advance(1);
    // The last time-out sends nothing more. It reports a time-out and then a failure with the
    // value 0 and the text "Transfer timed out".
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_FAILED) == 1; }));
    EXPECT_TRUE(peer.NothingArrives(20));
    EXPECT_EQ(EventCodes(), (std::vector<int>{SE_TFTP_TIMEOUT, SE_TFTP_FAILED}));
    EXPECT_EQ(events.back().value, 0);
    EXPECT_EQ(events.back().text, "Transfer timed out");
    EXPECT_TRUE(HasLogText("TFTP Error - Maximum retransmits exceeded, closing connection"));
    EXPECT_EQ(Transfers(), 0);
}

TEST_F(TftpClockTest, WithTheDefaultsDataIsSentThreeTimesTenSecondsApart)
{
    Start();
    UdpPeer peer;
    std::vector<BYTE> first = Request(peer, TFTP_RRQ, "small.bin");
    ASSERT_EQ(Opcode(first), TFTP_DATA);
    events.clear();
    // With the defaults, three transmissions are made 10000 ms apart: the first and two resends.
    for (int resend = 1; resend <= 2; ++resend)
    {
        SCOPED_TRACE(resend);
        Advance(9999);
        EXPECT_TRUE(peer.NothingArrives(20));
        Advance(1);
        std::vector<BYTE> packet;
        ASSERT_TRUE(peer.Receive(packet));
        EXPECT_EQ(packet, first);
    }
    // At 9999 ms after the last resend the transfer is still alive; the next millisecond ends it.
    Advance(9999);
    EXPECT_EQ(CountEvents(SE_TFTP_FAILED), 0);
    EXPECT_EQ(Transfers(), 1);
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_FAILED) == 1; }));
    EXPECT_TRUE(peer.NothingArrives(20));
    EXPECT_EQ(EventCodes(),
              (std::vector<int>{SE_TFTP_TIMEOUT, SE_TFTP_TIMEOUT, SE_TFTP_TIMEOUT, SE_TFTP_FAILED}));
    EXPECT_EQ(events.back().value, 0);
    EXPECT_EQ(events.back().text, "Transfer timed out");
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"TFTP Timeout for node 127.0.0.1", "Retransmitting last packet",
                                        "TFTP Timeout for node 127.0.0.1", "Retransmitting last packet",
                                        "TFTP Timeout for node 127.0.0.1",
                                        "TFTP Error - Maximum retransmits exceeded, closing connection"}));
    EXPECT_EQ(Transfers(), 0);
}

TEST_F(TftpClockTest, UnansweredAckOfAWriteIsSentAgainAndDumpedInDebugMode)
{
    SetIni("Access", "up.bin", "W");
    Start();
    EnableDebugLog(TRUE);
    UdpPeer peer;
    // ACK 0 accepts the write. A full first block then leaves the transfer waiting, and its ACK 1
    // is what gets sent again.
    ASSERT_EQ(Request(peer, TFTP_WRQ, "up.bin"), TftpAck(0));
    peer.Send(m_transferEndpoint, TftpData(1, std::string(512, 'a')));
    std::vector<BYTE> packet;
    ASSERT_TRUE(peer.Receive(packet));
    ASSERT_EQ(packet, TftpAck(1));
    events.clear();
    // The debug log turned on after the start also dumps the retransmission, with an RE-XMT
    // header.
    Advance(10000);
    ASSERT_TRUE(peer.Receive(packet));
    EXPECT_EQ(packet, TftpAck(1));
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"TFTP Timeout for node 127.0.0.1", "Retransmitting last packet",
                                        "TFTP RE-XMT:   Addr: 127.0.0.1, Len: 4", "    00 04 00 01 "}));
    // The transfer goes on where it was.
    peer.Send(m_transferEndpoint, TftpData(2, "b"));
    ASSERT_TRUE(peer.Receive(packet));
    EXPECT_EQ(packet, TftpAck(2));
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_EQ(testkit::ReadFileBytes(m_root + "/up.bin"), std::string(512, 'a') + "b");
}

TEST_F(TftpClockTest, TransmissionCountComesFromTheSettingWithinOneToFive)
{
    Start();
    struct Case
    {
        const char* setting;
        int transmissions;
    };
    // TFTPMaxTransmits is clamped to 1..5: "9" becomes 5, while "0" and "-3" become 1.
    for (Case c : {Case{"2", 2}, Case{"5", 5}, Case{"9", 5}, Case{"0", 1}, Case{"-3", 1}})
    {
        SCOPED_TRACE(c.setting);
        // The server is stopped and started again for each case, because the count and the
        // time-outs are read when it starts.
        StopTFTPServer();
        SetIni("Server", "TFTPMaxTransmits", c.setting);
        // Every time-out is 1 s long, so each Advance(1000) below causes exactly one time-out.
        for (int k = 0; k < 5; ++k)
            SetIni("Server", FormatText("TFTPt%d", k).c_str(), "1");
        // A key past the count is not read.
        SetIni("Server", FormatText("TFTPt%d", std::min(c.transmissions, 4)).c_str(),
               c.transmissions < 5 ? "100" : "1");
        events.clear();
        ASSERT_TRUE(StartTFTPServer(RecordEvent));
        std::vector<std::string> started{"TFTP server started."};
        // The out-of-range line appears only when the number used differs from the text of the
        // setting, so "2" and "5" produce none.
        if (std::to_string(c.transmissions) != c.setting)
            started.insert(started.begin(), std::string("TFTPMaxTransmits ") + c.setting +
                                                " out of range - using " + std::to_string(c.transmissions) +
                                                ".");
        EXPECT_EQ(LogTexts(), started);
        events.clear();
        UdpPeer peer;
        ASSERT_EQ(Opcode(Request(peer, TFTP_RRQ, "small.bin")), TFTP_DATA);
        // Each time-out after a transmission; the last one ends the transfer.
        for (int timeouts = 1; timeouts <= c.transmissions; ++timeouts)
        {
            // One time-out for each transmission. The last one ends the transfer, so n
            // transmissions give n - 1 retransmissions.
            Advance(1000);
            ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_TIMEOUT) == timeouts; }));
        }
        EXPECT_EQ(Transfers(), 0);
        EXPECT_EQ(CountEvents(SE_TFTP_FAILED), 1);
        std::vector<std::string> logged = LogTexts();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "Retransmitting last packet"),
                  c.transmissions - 1);
        int resent = 0;
        std::vector<BYTE> packet;
        // The resent copies wait in the peer's socket; each is counted until 50 ms pass without
        // one.
        while (peer.Receive(packet, nullptr, nullptr, 50))
            ++resent;
        EXPECT_EQ(resent, c.transmissions - 1);
    }
}

TEST_F(TftpClockTest, DuplicateAckRestartsTheTimerAndTheTimeoutResendsTheLastData)
{
    Start();
    UdpPeer peer;
    ASSERT_EQ(Opcode(Request(peer, TFTP_RRQ, "exact1024.bin")), TFTP_DATA);
    peer.Send(m_transferEndpoint, TftpAck(1));
    std::vector<BYTE> second;
    ASSERT_TRUE(peer.Receive(second));
    ASSERT_EQ(Block(second), 2);
    // Block 2 was sent at the time shown before this line. 6000 ms later the duplicate ACK 1
    // restarts its timer.
    Advance(6000);
    peer.Send(m_transferEndpoint, TftpAck(1)); // duplicate: nothing sent
    EXPECT_TRUE(peer.NothingArrives(20));
    // Another transfer's packet is the last one built meanwhile.
    UdpPeer other;
    // The other transfer's first block is the last packet built by the server. Each transfer must
    // still resend its own last packet and not that one.
    std::vector<BYTE> othersFirst = Request(other, TFTP_RRQ, "small.bin");
    ASSERT_EQ(Opcode(othersFirst), TFTP_DATA);
    // 6000 + 9999 ms is past the 10000 ms at which the first timer would have fired. Silence here
    // shows that the duplicate restarted the timer.
    Advance(9999); // the timer started afresh with the duplicate
    EXPECT_TRUE(peer.NothingArrives(20));
    Advance(1);
    std::vector<BYTE> resent;
    ASSERT_TRUE(peer.Receive(resent));
    EXPECT_EQ(resent, second);
    ASSERT_TRUE(other.Receive(resent));
    EXPECT_EQ(resent, othersFirst);
}

// ---------------------------------------------------------------------------
// Transfers carried on by the worker threads (past their first blocks)

// The block texts of the SE_TFTP_BLOCK events, in order.
std::vector<std::string> BlockTexts()
{
    // Collects the decimal block numbers that the block events carry, in the order in which they
    // were recorded.
    std::vector<std::string> blocks;
    for (const Event& event : events)
        if (event.code == SE_TFTP_BLOCK)
            blocks.push_back(event.text);
    return blocks;
}

// Both ends are included: Numbers(1, 3) gives "1", "2" and "3".
std::vector<std::string> Numbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int number = first; number <= last; ++number)
        numbers.push_back(std::to_string(number));
    return numbers;
}

// The file is 40 * 512 + 20 = 20500 bytes: 40 full blocks and a 20-byte block 41.
constexpr WORD longBlocks = 41; // the long file's blocks, the last one short
// The transfer must run well past the block at which the worker takes over, so that the tests
// below exercise the worker.
static_assert(longBlocks > 2 * CTftpServer::handOffBlock);

class TftpWorkerTest : public TftpClockTest
{
protected:
    void SetUp() override
    {
        TftpClockTest::SetUp();
        // The worker tests use a long.bin of their own, built from m_long, which replaces the file
        // of that name the base fixture does not write.
        testkit::WriteFileBytes(m_root + "/long.bin", m_long);
    }

    // Requests the long file and acknowledges blocks up to last; the block
    // that answers the last ACK.
    std::vector<BYTE> ReadUpTo(UdpPeer& peer, WORD last, std::string* received = nullptr)
    {
        // With last 19, ACKs 1 to 19 are sent and block 20 is returned. With last equal to
        // longBlocks, no answer is awaited after the final ACK, because block 41 is short and ends
        // the read.
        std::vector<BYTE> packet = Request(peer, TFTP_RRQ, "long.bin");
        for (WORD block = 1; block <= last; ++block)
        {
            if (Opcode(packet) != TFTP_DATA || Block(packet) != block)
            {
                ADD_FAILURE() << "block " << block << " missing";
                // An empty result makes the caller's Opcode and Block checks fail as well.
                return {};
            }
            if (received)
                *received += Payload(packet);
            peer.Send(m_transferEndpoint, TftpAck(block));
            if (block < longBlocks && !peer.Receive(packet))
            {
                ADD_FAILURE() << "no answer to the ACK of block " << block;
                return {};
            }
        }
        return packet;
    }

    // Reads up to block 20, which the worker sends, and waits for the
    // events of the blocks so far: the worker's arrive after its packets.
    std::vector<BYTE> ReadToBlock20(UdpPeer& peer)
    {
        // The worker reports its blocks after sending them, so the events may trail the packets.
        // The wait for 20 block events keeps later event checks from seeing late arrivals.
        std::vector<BYTE> packet = ReadUpTo(peer, 19);
        EXPECT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_BLOCK) == 20; }));
        return packet;
    }

    // Seed 7 gives long.bin bytes of its own, distinct from every other test file.
    std::string m_long = RandomBytes((longBlocks - 1) * 512 + 20, 7);
};

TEST_F(TftpWorkerTest, LongReadSendsEveryBlockAndReportsInOrder)
{
    Start();
    UdpPeer peer;
    std::string received;
    ReadUpTo(peer, longBlocks, &received);
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_TRUE(received == m_long);
    std::vector<int> codes{SE_TFTP_READ_REQUEST, SE_TFTP_PEER, SE_TFTP_FILE};
    // 41 block events in block order, between the three opening events and the completion,
    // although the later blocks were sent by the worker.
    codes.insert(codes.end(), longBlocks, SE_TFTP_BLOCK);
    codes.push_back(SE_TFTP_COMPLETE);
    EXPECT_EQ(EventCodes(), codes);
    EXPECT_EQ(BlockTexts(), Numbers(1, longBlocks));
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"Processing TFTP Read request.",
                                        "Sending file long.bin to node 127.0.0.1", "Operation complete."}));
    EXPECT_TRUE(peer.NothingArrives());
}

// Late ACKs, junk and strangers are handled on the worker as on the server's
// thread: logged or answered in their order, the transfer left as it was.
TEST_F(TftpWorkerTest, LateAcksJunkAndStrangersLeaveALongReadAsItWas)
{
    Start();
    UdpPeer peer;
    std::vector<BYTE> packet = ReadToBlock20(peer);
    ASSERT_EQ(Block(packet), 20);
    events.clear();
    // On the worker, ACK 5 lies before the window and is logged, ACK 19 repeats the previous block
    // and is ignored silently, and opcode 9 is logged as invalid.
    peer.Send(m_transferEndpoint, TftpAck(5));
    peer.Send(m_transferEndpoint, TftpAck(19)); // the previous block: nothing
    peer.Send(m_transferEndpoint, std::vector<BYTE>{0, 9});
    UdpPeer stranger;
    // A stranger's ACK to the worker's transfer gets ERROR 5, and both of its log lines follow the
    // earlier ones in order.
    stranger.Send(m_transferEndpoint, TftpAck(20));
    std::vector<BYTE> error;
    ASSERT_TRUE(stranger.Receive(error));
    EXPECT_EQ(Opcode(error), TFTP_ERROR);
    EXPECT_EQ(Block(error), 5);
    EXPECT_EQ(Payload(error), "Unknown transfer ID");
    EXPECT_TRUE(peer.NothingArrives());

    // The transfer is where it was: ACK 20 brings block 21 and one block event.
    peer.Send(m_transferEndpoint, TftpAck(20));
    ASSERT_TRUE(peer.Receive(packet));
    EXPECT_EQ(Block(packet), 21);
    ASSERT_TRUE(PumpUntil([&] { return CountEvents(SE_TFTP_BLOCK) == 1; }));
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Error - recvblknum < nextblknum - 1",
                                                    "Invalid TFTP opcode 9, received from node 127.0.0.1",
                                                    "Unknown transfer ID",
                                                    "Sending error code 5 = Unknown transfer ID"}));
    EXPECT_EQ(BlockTexts(), (std::vector<std::string>{"21"}));
}

TEST_F(TftpWorkerTest, LongWriteAcknowledgesEveryBlockAndReplacesTheFileAtTheEnd)
{
    SetIni("Access", "up.bin", "W");
    testkit::WriteFileBytes(m_root + "/up.bin", "before");
    Start();
    UdpPeer peer;
    std::vector<BYTE> answer = Request(peer, TFTP_WRQ, "up.bin");
    ASSERT_EQ(answer, TftpAck(0));
    // Each DATA block is acknowledged with its own number. Block 41 carries the last 20 bytes and
    // ends the write.
    for (WORD block = 1; block <= longBlocks; ++block)
    {
        peer.Send(m_transferEndpoint, TftpData(block, m_long.substr((block - 1) * 512u, 512)));
        ASSERT_TRUE(peer.Receive(answer));
        ASSERT_EQ(answer, TftpAck(block));
        if (block == longBlocks - 1)
        {
            // After 40 full blocks the old file is still in place. It is replaced only when the
            // write ends.
            EXPECT_EQ(testkit::ReadFileBytes(m_root + "/up.bin"), "before");
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_TRUE(testkit::ReadFileBytes(m_root + "/up.bin") == m_long);
    std::vector<int> codes{SE_TFTP_WRITE_REQUEST, SE_TFTP_PEER, SE_TFTP_FILE};
    codes.insert(codes.end(), longBlocks, SE_TFTP_BLOCK);
    // A write ends without a completion event: only its 41 block events follow the three opening
    // events.
    EXPECT_EQ(EventCodes(), codes);
    EXPECT_EQ(BlockTexts(), Numbers(1, longBlocks));
}

TEST_F(TftpWorkerTest, UnansweredDataIsSentAgainOnTheClockUntilTheLastTransmission)
{
    Start();
    UdpPeer peer;
    std::vector<BYTE> packet = ReadToBlock20(peer);
    ASSERT_EQ(Block(packet), 20);
    events.clear();
    // The worker keeps the same ten-second schedule as the server's thread: two resends of block
    // 20, then failure at the third time-out.
    for (int resent = 1; resent <= 2; ++resent)
    {
        Advance(9999);
        EXPECT_TRUE(peer.NothingArrives(20));
        Advance(1);
        std::vector<BYTE> again;
        ASSERT_TRUE(peer.Receive(again));
        EXPECT_EQ(again, packet);
    }
    Advance(9999);
    EXPECT_TRUE(peer.NothingArrives(20));
    Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    EXPECT_EQ(EventCodes(),
              (std::vector<int>{SE_TFTP_TIMEOUT, SE_TFTP_TIMEOUT, SE_TFTP_TIMEOUT, SE_TFTP_FAILED}));
    EXPECT_EQ(events.back().text, "Transfer timed out");
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"TFTP Timeout for node 127.0.0.1", "Retransmitting last packet",
                                        "TFTP Timeout for node 127.0.0.1", "Retransmitting last packet",
                                        "TFTP Timeout for node 127.0.0.1",
                                        "TFTP Error - Maximum retransmits exceeded, closing connection"}));
    EXPECT_TRUE(peer.NothingArrives());
}

TEST_F(TftpWorkerTest, DebugLogDumpsTheWorkersPackets)
{
    Start();
    UdpPeer peer;
    std::vector<BYTE> packet = ReadToBlock20(peer);
    ASSERT_EQ(Block(packet), 20);
    // The debug log is switched on only now, so only the ACK of block 20 and the worker's block 21
    // are dumped.
    EnableDebugLog(TRUE);
    events.clear();
    peer.Send(m_transferEndpoint, TftpAck(20));
    ASSERT_TRUE(peer.Receive(packet));
    ASSERT_TRUE(PumpUntil([&] { return LogTexts().size() >= 5; }));
    std::vector<std::string> logged = LogTexts();
    EnableDebugLog(FALSE);
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_EQ(logged[0], "TFTP RCV CLI:  Addr: 127.0.0.1, Len: 4");
    // The ACK of block 20 appears as the bytes 00 04 00 14, and block 21 as 00 03 00 15.
    EXPECT_EQ(logged[1], "    00 04 00 14 ");
    EXPECT_EQ(logged[2], "TFTP XMT DAT:  Addr: 127.0.0.1, Len: 516");
    EXPECT_EQ(logged[3].substr(0, 16), "    00 03 00 15 ");
    // The 516-byte block fills its second dump line completely, so the dump ends after 32 bytes
    // here as well.
    EXPECT_EQ(logged[4].size(), 4 + 16 * 3u);
    EXPECT_EQ(BlockTexts(), (std::vector<std::string>{"21"}));
}

// A stop takes every transfer back from the workers: nothing is sent or
// reported for them afterwards.
TEST_F(TftpWorkerTest, StopWithTransfersOnTheWorkersEndsThemAll)
{
    Start();
    std::vector<std::unique_ptr<UdpPeer>> peers;
    std::vector<sockaddr_in> endpoints;
    for (int i = 0; i < 6; ++i)
    {
        peers.push_back(std::make_unique<UdpPeer>());
        // Six transfers, each past the hand-off after ACKs 1 to 17, each waiting on its block 18.
        ASSERT_EQ(Block(ReadUpTo(*peers.back(), 17)), 18);
        endpoints.push_back(m_transferEndpoint);
    }
    ASSERT_EQ(Transfers(), 6);
    // The ACKs of block 18 race with the stop, so a block 19 may or may not come back.
    for (size_t i = 0; i < peers.size(); ++i)
        peers[i]->Send(endpoints[i], TftpAck(18)); // some may still be answered
    StopTFTPServer();
    EXPECT_EQ(Transfers(), 0);
    PumpFor(50);
    EXPECT_EQ(LogTexts().back(), "TFTP server stopped.");
    std::vector<BYTE> packet;
    for (size_t i = 0; i < peers.size(); ++i)
    {
        // Whatever arrives can only be block 19, sent before the stop. An ACK 19 sent after the
        // stop gets no answer.
        while (peers[i]->Receive(packet, nullptr, nullptr, 20))
        {
            EXPECT_EQ(Block(packet), 19);
        }
        peers[i]->Send(endpoints[i], TftpAck(19));
        EXPECT_TRUE(peers[i]->NothingArrives(20));
    }
    // A full minute of clock time produces no time-out or retransmission line: no transfer
    // survived the stop.
    Advance(60000);
    EXPECT_EQ(LogTexts().back(), "TFTP server stopped.");
}

// Deleting the server (and ending the library) with transfers in flight
// takes them back and ends the workers.
TEST_F(TftpWorkerTest, DeletingTheServerWithTransfersOnTheWorkersEndsThem)
{
    Start();
    std::vector<std::unique_ptr<UdpPeer>> peers;
    for (int i = 0; i < 3; ++i)
    {
        peers.push_back(std::make_unique<UdpPeer>());
        ASSERT_EQ(Block(ReadUpTo(*peers.back(), 17)), 18);
        // The ACKs of block 18 are in flight while the server is deleted.
        peers.back()->Send(m_transferEndpoint, TftpAck(18));
    }
    EXPECT_TRUE(DeleteTFTPServer());
    EXPECT_EQ(Library().tftpServer, nullptr);
    std::vector<BYTE> packet;
    for (const auto& peer : peers)
        while (peer->Receive(packet, nullptr, nullptr, 20))
        {
            // Only a block 19 sent before the deletion may arrive.
            EXPECT_EQ(Block(packet), 19);
        }
    // The library is ended here, and the flag is cleared so that it reflects that the library is
    // no longer running.
    EXPECT_TRUE(Deinitialize());
    m_libraryStarted = false;
}

TEST_F(TftpWorkerTest, CallbackMayStopTheServerOnAWorkersEvent)
{
    Start();
    // The stop comes from the report of block 20, which the worker raises. The server must stop
    // without sending or reporting any block after it.
    onEvent = [](const Event& event)
    {
        if (event.code == SE_TFTP_BLOCK && event.text == "20")
            StopTFTPServer();
    };
    UdpPeer peer;
    EXPECT_EQ(Block(ReadUpTo(peer, 19)), 20);
    ASSERT_TRUE(PumpUntil([&] { return Transfers() == 0; }));
    PumpFor(20);
    onEvent = nullptr;
    // Blocks 1 to 20 and no more were reported, and the stop's own line is the last thing logged.
    EXPECT_EQ(BlockTexts(), Numbers(1, 20));
    EXPECT_EQ(LogTexts().back(), "TFTP server stopped.");
}

} // namespace
} // namespace bstest
