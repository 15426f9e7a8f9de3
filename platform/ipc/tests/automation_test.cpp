// Automation between processes against ipc_peer's "Test.Application.1".
#include "platform/ipc/tests/peer_process.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <csignal>

using ipctest::Peer;
using ipctest::WaitUntil;

namespace
{
// SetUp registers this ProgId for the class id below, with the peer program as its server.
const char* const kProgId = "Test.Application.1";

class AutomationTest : public ::testing::Test
{
protected:
    // Registration comes before every test, so each test starts the peer through the registry
    // rather than by itself.
    void SetUp() override
    {
        ASSERT_TRUE(ipc::ClsidFromString("{5e0d7c41-2b8a-4f61-9c3e-7a1d2b3c4e5f}", clsid));
        ASSERT_TRUE(ipc::RegisterServer(clsid, kProgId, "Test application", ipctest::PeerPath()));
    }
    void TearDown() override
    {
        // Every test leaves no server behind.
        EXPECT_TRUE(WaitUntil([this] { return !ipc::IsClassObjectRunning(clsid); }));
    }

    CLSID clsid{};
};

// Checks the HRESULT against the expected one, printing the server's description on a mismatch,
// and returns the result either way.
ipc::Variant Call(ipc::DispatchClient& client, DISPID id, WORD flags, std::vector<ipc::Variant> arguments,
                  HRESULT expected = S_OK)
{
    ipc::Variant result;
    ipc::DispatchError error;
    HRESULT hr = client.Invoke(id, flags, arguments, result, error);
    EXPECT_EQ(hr, expected) << error.description;
    return result;
}
} // namespace

TEST_F(AutomationTest, RegistrationNamesTheServerProgram)
{
    char value[512];
    LONG size = sizeof value;
    // RegisterServer stores the peer path followed by " /Automation" under LocalServer32, with the
    // class id in uppercase.
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "CLSID\\{5E0D7C41-2B8A-4F61-9C3E-7A1D2B3C4E5F}\\LocalServer32",
                            value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(value), ipctest::PeerPath() + " /Automation");
    CLSID found{};
    EXPECT_EQ(ipc::ClsidFromProgId(kProgId, found), S_OK);
    EXPECT_TRUE(found == clsid);
    EXPECT_EQ(ipc::StringFromClsid(found), "{5E0D7C41-2B8A-4F61-9C3E-7A1D2B3C4E5F}");
    // A class id one digit short, or one with a wrong separator, is refused.
    EXPECT_FALSE(ipc::ClsidFromString("{5E0D7C41-2B8A-4F61-9C3E-7A1D2B3C4E5}", found));
    EXPECT_FALSE(ipc::ClsidFromString("{5E0D7C41+2B8A-4F61-9C3E-7A1D2B3C4E5F}", found));
}

TEST_F(AutomationTest, ServerStartsOnDemandIsReusedAndEndsWithItsLastObject)
{
    ipc::DispatchClient first;
    ipc::DispatchError error;
    ASSERT_EQ(first.Create(kProgId, &error), S_OK) << error.description;
    // The server runs as a process of its own, and the second Create reaches that same process
    // instead of starting another.
    DWORD server = first.GetServerProcessId();
    EXPECT_NE(server, static_cast<DWORD>(::getpid()));
    ipc::DispatchClient second;
    ASSERT_EQ(second.Create(kProgId, &error), S_OK) << error.description;
    EXPECT_EQ(second.GetServerProcessId(), server);

    // By name (without regard to case) and by dispatch id.
    DISPID add = 0;
    ASSERT_EQ(first.GetIdOfName("aDD", add), S_OK);
    EXPECT_EQ(Call(first, add, DISPATCH_METHOD, {ipc::Variant::Long(40), ipc::Variant::Long(2)}),
              ipc::Variant::Long(42));
    // The length is given explicitly, and the bytes must come back unchanged; an empty text must
    // also round-trip.
    std::string windows1252("Gr\xFC\xDF"
                            "e \x80 100",
                            11);
    EXPECT_EQ(Call(second, 2, DISPATCH_METHOD, {ipc::Variant::Text(windows1252)}),
              ipc::Variant::Text(windows1252));
    EXPECT_EQ(Call(second, 2, DISPATCH_METHOD, {ipc::Variant::Text("")}), ipc::Variant::Text(""));
    DISPID processId = 0;
    ASSERT_EQ(first.GetIdOfName("ProcessId", processId), S_OK);
    EXPECT_EQ(Call(first, processId, DISPATCH_PROPERTYGET, {}),
              ipc::Variant::Long(static_cast<LONG>(server)));
    // Dispatch id 4 is a property of each object separately: after it is set through first, second
    // still reads false.
    Call(first, 4, DISPATCH_PROPERTYPUT, {ipc::Variant::Bool(true)});
    EXPECT_EQ(Call(first, 4, DISPATCH_PROPERTYGET, {}), ipc::Variant::Bool(true));
    EXPECT_EQ(Call(second, 4, DISPATCH_PROPERTYGET, {}), ipc::Variant::Bool(false)); // one object each

    // The server keeps running while any object exists. After the second Release, TearDown waits
    // for the server to end.
    first.Release();
    EXPECT_TRUE(ipc::IsClassObjectRunning(clsid)); // the second object keeps it
    second.Release();
}

TEST_F(AutomationTest, FailuresComeWithTheirCodesAndTexts)
{
    ipc::DispatchClient client;
    ASSERT_EQ(client.Create(kProgId), S_OK);
    DISPID id = 0;
    ipc::DispatchError error;
    // An unknown name yields DISP_E_UNKNOWNNAME, sets the id to DISPID_UNKNOWN, and names the
    // member in the description.
    EXPECT_EQ(client.GetIdOfName("Subtract", id, &error), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    EXPECT_NE(error.description.find("Subtract"), std::string::npos);

    ipc::Variant result;
    // The server reports a refused put on id 3 as DISP_E_EXCEPTION with a "not supported" text.
    EXPECT_EQ(client.Invoke(3, DISPATCH_PROPERTYPUT, {ipc::Variant::Long(1)}, result, error),
              DISP_E_EXCEPTION);
    EXPECT_NE(error.description.find("not supported"), std::string::npos) << error.description;
    // The exception raised by id 5 carries the ProgId as its source and the server's own text.
    EXPECT_EQ(client.Invoke(5, DISPATCH_METHOD, {}, result, error), DISP_E_EXCEPTION);
    EXPECT_EQ(error.source, kProgId);
    EXPECT_EQ(error.description, "It failed");
    EXPECT_EQ(client.Invoke(99, DISPATCH_METHOD, {}, result, error), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(error.description, "Member not found.");
    EXPECT_EQ(client.Invoke(1, DISPATCH_METHOD, {ipc::Variant::Long(1)}, result, error),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(
        client.Invoke(1, DISPATCH_METHOD, {ipc::Variant::Long(1), ipc::Variant::Text("2")}, result, error),
        DISP_E_TYPEMISMATCH);
    // 33 arguments are too many and a 60001-character text is refused as a type mismatch; neither
    // request ends the object.
    EXPECT_EQ(client.Invoke(1, DISPATCH_METHOD, std::vector<ipc::Variant>(33, ipc::Variant::Long(1)), result,
                            error),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(client.Invoke(2, DISPATCH_METHOD, {ipc::Variant::Text(std::string(60001, 'x'))}, result, error),
              DISP_E_TYPEMISMATCH);
    // The object still answers after every failure.
    EXPECT_EQ(Call(client, 1, DISPATCH_METHOD, {ipc::Variant::Long(1), ipc::Variant::Long(2)}),
              ipc::Variant::Long(3));
}

TEST_F(AutomationTest, MalformedCallsAreAnsweredAndTheServerServesOn)
{
    ipc::DispatchClient client;
    ASSERT_EQ(client.Create(kProgId), S_OK);
    // The class server listens on "c-" followed by the class id in lowercase.
    std::string socket = "c-5e0d7c41-2b8a-4f61-9c3e-7a1d2b3c4e5f";

    // Builds an invoke payload by hand: dispatch id 1, DISPATCH_METHOD, the argument count, the
    // first argument's type, then raw tail bytes.
    auto invoke = [](WORD type, DWORD count, const std::string& tail)
    {
        ipc::FrameWriter writer;
        writer.PutDword(1);
        writer.PutWord(DISPATCH_METHOD);
        writer.PutDword(count);
        writer.PutWord(type);
        return writer.Bytes() + tail;
    };
    // Each case lists the frame sent, the reply kind expected, and, for answered calls, the
    // HRESULT in the reply's first dword.
    struct Case
    {
        const char* what;
        BYTE kind;
        std::string payload;
        BYTE answer;
        HRESULT status; // of an answered call
    } cases[] = {
        {"unknown variant type", ipc::kFrameInvoke, invoke(77, 1, "abcd"), ipc::kFrameInvokeResult,
         DISP_E_BADVARTYPE},
        {"a boolean that is neither", ipc::kFrameInvoke, invoke(VT_BOOL, 1, std::string("\x01\x00", 2)),
         ipc::kFrameInvokeResult, DISP_E_BADVARTYPE},
        {"more arguments than the limit", ipc::kFrameInvoke, invoke(VT_EMPTY, 100000, ""),
         ipc::kFrameInvokeResult, DISP_E_BADPARAMCOUNT},
        {"fewer arguments than counted", ipc::kFrameInvoke, invoke(VT_EMPTY, 3, ""), ipc::kFrameInvokeResult,
         E_INVALIDARG},
        {"a call before the object", ipc::kFrameInvoke, invoke(VT_I4, 1, std::string(4, '\0')),
         ipc::kFrameInvokeResult, E_UNEXPECTED},
        {"a name without its text", ipc::kFrameGetId, std::string("\x09\x00\x00\x00", 4),
         ipc::kFrameDispatchId, E_INVALIDARG},
        {"unknown kind", 0x6B, "", ipc::kFrameError, S_OK},
    };
    // Every case uses a fresh connection, so the server must keep accepting connections after each
    // malformed frame.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        ipc::Channel channel;
        ASSERT_EQ(channel.Connect(socket), static_cast<DWORD>(ERROR_SUCCESS));
        BYTE kind = 0;
        std::string reply;
        ASSERT_EQ(channel.Call(test.kind, test.payload, kind, reply, 5000),
                  static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(kind, test.answer);
        // An error frame carries no HRESULT, so only the reply kind is checked for it.
        if (test.answer != ipc::kFrameError)
        {
            ipc::FrameReader reader(reply);
            DWORD status = 0;
            reader.GetDword(status);
            EXPECT_EQ(static_cast<HRESULT>(status), test.status);
        }
    }
    // The regular client's object still answers after all malformed calls.
    EXPECT_EQ(Call(client, 1, DISPATCH_METHOD, {ipc::Variant::Long(2), ipc::Variant::Long(2)}),
              ipc::Variant::Long(4));
}

TEST_F(AutomationTest, KillingTheClientReleasesItsObjectAndTheServerEnds)
{
    // Killed only once its object exists: a server whose client died before
    // asking for one has nothing to release.
    testkit::TemporaryDirectory directory("ipc-client");
    // The peer touches this file once its object exists. The variable is set only around spawning
    // the peer, so later peers do not inherit it.
    std::string created = directory / "created";
    ::setenv("IPC_PEER_CREATED", created.c_str(), 1);
    Peer client({"client", kProgId});
    ::unsetenv("IPC_PEER_CREATED");
    // SIGKILL gives the client no chance to release its object; the server must notice the dead
    // connection on its own.
    ASSERT_TRUE(WaitUntil([&] { return testkit::FileExists(created); }));
    ::kill(static_cast<pid_t>(client.ProcessId()), SIGKILL);
    // TearDown waits for the server to end.
}

// This process listens on the class socket itself, takes the first frame, then stops listening and
// drops the connection. Create must treat that as an ended server and start the peer instead.
TEST_F(AutomationTest, AServerEndingUnderTheCreationIsReplacedByANewOne)
{
    // A server on its way out: it takes the connection, then goes unanswered.
    struct EndingServer : ipc::Endpoint
    {
        DWORD listener = 0;
        int frames = 0;
        BOOL OnFrame(ipc::ServerConnection&, BYTE, ipc::FrameReader&, BYTE&, ipc::FrameWriter&) override
        {
            ++frames;
            ipc::StopListening(listener);
            return FALSE;
        }
    } ending;
    ending.listener = ipc::Listen("c-5e0d7c41-2b8a-4f61-9c3e-7a1d2b3c4e5f", &ending);
    ASSERT_NE(ending.listener, 0u);
    ipc::DispatchClient client;
    ipc::DispatchError error;
    ASSERT_EQ(client.Create(kProgId, &error), S_OK) << error.description;
    // Exactly one frame reached the fake server before Create moved on to a real one.
    EXPECT_EQ(ending.frames, 1);
    EXPECT_NE(client.GetServerProcessId(), static_cast<DWORD>(::getpid()));
    client.Release();
}

TEST_F(AutomationTest, UnregisteredClassesAndMissingProgramsFail)
{
    ipc::DispatchClient client;
    ipc::DispatchError error;
    // An unknown ProgId gives CO_E_CLASSSTRING with a description.
    EXPECT_EQ(client.Create("No.Such.Application", &error), CO_E_CLASSSTRING);
    EXPECT_FALSE(error.description.empty());

    CLSID other{};
    ipc::ClsidFromString("{00000000-0000-0000-0000-0000000000AB}", other);
    // An unregistered class id gives REGDB_E_CLASSNOTREG. A registered program that cannot be
    // started gives CO_E_SERVER_EXEC_FAILURE, naming its path.
    EXPECT_EQ(client.Create(other, &error), REGDB_E_CLASSNOTREG);
    ASSERT_TRUE(ipc::RegisterServer(other, "Missing.Application", "Missing", "/nonexistent/program"));
    EXPECT_EQ(client.Create("Missing.Application", &error), CO_E_SERVER_EXEC_FAILURE);
    EXPECT_NE(error.description.find("/nonexistent/program"), std::string::npos);
    ipc::UnregisterServer(other, "Missing.Application");
    // After unregistering, the ProgId is unknown again, and none of the failed Creates left the
    // client created.
    EXPECT_EQ(client.Create("Missing.Application", &error), CO_E_CLASSSTRING);
    EXPECT_FALSE(client.IsCreated());
}
