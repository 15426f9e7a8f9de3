/*
 * Support code for engine tests: argument lists, output capture, environment and directory
 * scoping, byte builders, a fake facility server and a test fixture. Args owns copies of the
 * arguments and exposes them as an argv array. The fake facility listens on a loopback port and
 * runs one script on one accepted connection in its own thread; ReadExactly, ReadLogin, WriteAll
 * and WaitForClose serve such scripts. EngineTest clears the engine's environment variables,
 * points it at an empty names file and installs a CollectingDisplay in SetUp, and Run zeroes the
 * context, runs the engine and captures standard output.
 */
#include "engine_test_support.h"

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

namespace oxet_test
{

Args::Args(std::initializer_list<std::string> arguments) : Args(std::vector<std::string>(arguments)) {}

// Each argument lives in its own heap array, so the pointers stay valid when m_storage grows; the
// program name "oxet" comes first and a null pointer ends the list.
Args::Args(const std::vector<std::string>& arguments)
{
    m_storage.reserve(arguments.size() + 1);
    auto add = [this](const std::string& text)
    {
        auto copy = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(copy.get(), text.c_str(), text.size() + 1);
        m_pointers.push_back(copy.get());
        m_storage.push_back(std::move(copy));
    };
    add("oxet");
    for (const std::string& argument : arguments)
    {
        add(argument);
    }
    m_pointers.push_back(nullptr);
}

void CollectingDisplay::DisplayString(const CString& text)
{
    // The line is copied before the lock, and onText runs after the lock is released, so a
    // callback may call Text or Lines without deadlocking on the mutex.
    std::string line(text.View());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    if (onText)
    {
        onText(line);
    }
}

std::string CollectingDisplay::Text() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Lines are joined with nothing between them.
    std::string text;
    for (const std::string& line : m_lines)
    {
        text += line;
    }
    return text;
}

std::vector<std::string> CollectingDisplay::Lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::size_t CollectingDisplay::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    // m_previous stays empty when the variable was unset, so an unset variable and an empty one
    // are told apart on restore.
    if (const char* previous = std::getenv(name))
    {
        m_previous = previous;
    }
    if (value != nullptr)
    {
        setenv(name, value, 1);
    }
    else
    {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv()
{
    // Puts back the saved value, or unsets the variable when there was none.
    if (m_previous)
    {
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    }
    else
    {
        unsetenv(m_name.c_str());
    }
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/oxet-test-XXXXXX";
    // mkdtemp replaces the X's in the pattern to make a new, unique directory.
    char* made = mkdtemp(pattern);
    m_path = made != nullptr ? made : "/tmp";
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Item(int tag, std::uint32_t value)
{
    // An 8-byte item: little-endian length 8, tag, then the 32-bit value.
    Bytes item(8);
    put_u16le(item.data(), 8);
    put_u16le(item.data() + 2, static_cast<std::uint16_t>(tag));
    put_u32le(item.data() + 4, value);
    return item;
}

Bytes ItemBytes(int tag, const Bytes& value)
{
    Bytes item(4);
    // The length counts the 4-byte header: a 3-byte value gives 7.
    put_u16le(item.data(), static_cast<std::uint16_t>(value.size() + 4));
    put_u16le(item.data() + 2, static_cast<std::uint16_t>(tag));
    item.insert(item.end(), value.begin(), value.end());
    return item;
}

Bytes Record(std::uint32_t tracepointWord, std::uint32_t sequence, const Bytes& data, std::uint32_t stream)
{
    // A zeroed 68-byte header holding the constant 8, the tracepoint word, stream, sequence and
    // the data length twice, all little-endian, followed by the data.
    Bytes record(68, 0);
    put_u32le(record.data(), 8);
    put_u32le(record.data() + 4, tracepointWord);
    put_u32le(record.data() + 8, stream);
    put_u32le(record.data() + 45, sequence);
    put_u16le(record.data() + 49, static_cast<std::uint16_t>(data.size()));
    put_u16le(record.data() + 51, static_cast<std::uint16_t>(data.size()));
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes FromString(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

FakeFacility::FakeFacility(Script script)
{
    // Binding port 0 on loopback lets the system pick a free port, which getsockname reads back
    // into m_port.
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listener, 1);
    socklen_t size = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    // The thread waits up to 10 seconds for one connection; on timeout or a failed accept the
    // script never runs.
    m_thread = std::thread(
        [this, script]()
        {
            pollfd wait = {m_listener, POLLIN, 0};
            if (poll(&wait, 1, 10000) <= 0)
            {
                return;
            }
            int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0)
            {
                return;
            }
            script(fd);
            close(fd);
        });
}

FakeFacility::~FakeFacility()
{
    // The thread is joined before the listener is closed, so it never polls a closed descriptor.
    Join();
    if (m_listener >= 0)
    {
        close(m_listener);
    }
}

void FakeFacility::Join()
{
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

Bytes ReadExactly(int fd, std::size_t count)
{
    Bytes bytes;
    while (bytes.size() < count)
    {
        pollfd wait = {fd, POLLIN, 0};
        if (poll(&wait, 1, 10000) <= 0)
        {
            ADD_FAILURE() << "fake facility: timed out reading " << count << " bytes";
            return bytes;
        }
        std::uint8_t buffer[512];
        // Reads at most 512 bytes at a time, never past count; a 10-second stall adds a failure,
        // and a closed peer returns fewer bytes.
        std::size_t wanted = count - bytes.size() < sizeof buffer ? count - bytes.size() : sizeof buffer;
        ssize_t got = recv(fd, buffer, wanted, 0);
        if (got <= 0)
        {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

Bytes ReadLogin(int fd)
{
    Bytes login;
    int zeros = 0;
    while (zeros < 4)
    {
        // Reads one byte at a time so nothing after the fourth zero byte is consumed; the login
        // includes that byte.
        Bytes one = ReadExactly(fd, 1);
        if (one.empty())
        {
            break;
        }
        login.push_back(one[0]);
        zeros += one[0] == 0;
    }
    return login;
}

void WriteAll(int fd, const Bytes& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL makes a closed peer give an error instead of a SIGPIPE; on any error the
        // rest is not sent.
        ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
        {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
}

bool WaitForClose(int fd)
{
    // Discards incoming data until the peer closes, which returns true; 10 seconds of silence
    // return false.
    for (;;)
    {
        pollfd wait = {fd, POLLIN, 0};
        if (poll(&wait, 1, 10000) <= 0)
        {
            return false;
        }
        std::uint8_t buffer[256];
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0)
        {
            return true;
        }
    }
}

bool WaitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    // Tests the predicate every 5 ms and returns false only once the deadline has passed with it
    // still false.
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void EngineTest::SetUp()
{
    // Each variable is unset for the test and restored when env is cleared, so the host's settings
    // cannot reach the engine.
    for (const char* name : {"OXET_DATA", "OXET_SEPARATOR", "OXET_BRIEF_FORMAT", "OXET_TRACEPOINTS",
                             "OXET_EVENTS", "OXET_NAMES", "OXET_LOCAL_NAMES", "OXET_FACILITY", "OXET_PORT"})
    {
        env.push_back(std::make_unique<ScopedEnv>(name, nullptr));
    }
    env.push_back(std::make_unique<ScopedEnv>("USER", "tester"));
    // A site whose names file holds no sections.
    WriteFile(dir.Path("names.dat"), std::string());
    // A second guard for OXET_NAMES points it at the empty names file.
    env.push_back(std::make_unique<ScopedEnv>("OXET_NAMES", dir.Path("names.dat").c_str()));
    oxet_set_display(&display);
    oxet_force_stop(false);
}

void EngineTest::Release()
{
    context.flags &= ~OXET_FLAG_SEARCH_MARKS;
    oxet_cleanup(&context);
}

void EngineTest::TearDown()
{
    // The engine is released before the display is removed and the environment restored.
    Release();
    oxet_set_display(nullptr);
    env.clear();
}

std::uint32_t EngineTest::Run(Args& args)
{
    // The context is zeroed on each run, so a fixture can run the engine more than once.
    std::memset(&context, 0, sizeof context);
    ::testing::internal::CaptureStdout();
    std::uint32_t status = oxet_run(args.argc(), args.argv(), &context);
    standardOutput = ::testing::internal::GetCapturedStdout();
    return status;
}

} // namespace oxet_test
