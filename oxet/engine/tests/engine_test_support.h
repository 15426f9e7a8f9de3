// Helpers of the engine's tests: argument vectors, a display that collects
// the run's lines, temporary files, environment settings, trace-stream bytes,
// and a fake trace facility on loopback.
#pragma once

#include "oxet/engine/oxet_engine.h"
#include "oxet/engine/oxet_internal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace oxet_test
{

using Bytes = std::vector<std::uint8_t>;

// A mutable argument vector for the engine (argv[0] is the program name).
class Args
{
public:
    Args(std::initializer_list<std::string> arguments);
    explicit Args(const std::vector<std::string>& arguments);
    int argc() const { return static_cast<int>(m_pointers.size()) - 1; }
    char** argv() { return m_pointers.data(); }

private:
    std::vector<std::unique_ptr<char[]>> m_storage;
    std::vector<char*> m_pointers;
};

// Collects every text handed to the window.
class CollectingDisplay : public COxetDisplay
{
public:
    void DisplayString(const CString& text) override;
    std::string Text() const;
    std::vector<std::string> Lines() const;
    std::size_t Count() const;
    // Called (on the worker) after each text is stored.
    std::function<void(const std::string&)> onText;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Sets or unsets an environment variable for the lifetime of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// A directory removed with its files at the end of the test.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteFile(const std::string& path, const Bytes& bytes);
void WriteFile(const std::string& path, const std::string& text);
Bytes ReadFile(const std::string& path);

// Stream bytes: items, records and fillers as the trace facility sends them.
Bytes Item(int tag, std::uint32_t value);
Bytes ItemBytes(int tag, const Bytes& value);
Bytes Record(std::uint32_t tracepointWord, std::uint32_t sequence, const Bytes& data,
             std::uint32_t stream = 1);
Bytes Concat(std::initializer_list<Bytes> parts);
Bytes FromString(const std::string& text);
// A string literal with its embedded zero bytes (without the final one).
template <std::size_t N> std::string Literal(const char (&text)[N])
{
    return std::string(text, N - 1);
}

// A trace facility on 127.0.0.1 (ephemeral port). It accepts one connection
// and runs the script on it in its own thread.
class FakeFacility
{
public:
    using Script = std::function<void(int fd)>;
    explicit FakeFacility(Script script);
    ~FakeFacility();
    int Port() const { return m_port; }
    void Join();

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Socket helpers for scripts; they fail the test instead of hanging (10 s).
Bytes ReadExactly(int fd, std::size_t count);
// Reads the login request: four zero-terminated fields.
Bytes ReadLogin(int fd);
void WriteAll(int fd, const Bytes& bytes);
// Waits until the peer closes (or 10 s pass); true when it closed.
bool WaitForClose(int fd);

// Waits until the predicate holds or the time is up.
bool WaitUntil(const std::function<bool()>& predicate,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// Fixture: engine settings cleared, a collecting display installed, a
// temporary directory and the local user name fixed.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs on this thread as the worker would; what the run wrote to
    // standard output is kept in standardOutput.
    std::uint32_t Run(Args& args);
    // Releases what the context holds, without the terminal reset on standard output.
    void Release();

    CollectingDisplay display;
    std::string standardOutput;
    TempDir dir;
    oxet_context_t context{};
    std::vector<std::unique_ptr<ScopedEnv>> env;
};

} // namespace oxet_test
