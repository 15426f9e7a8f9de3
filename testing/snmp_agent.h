// The system's SNMP agent (snmpd, package snmpd) started by a test on a loopback high port, and the
// system's SNMP tools (package snmp) run against it. Nothing of the machine's own configuration is read:
// the agent and the tools get a private configuration directory.
#pragma once

#include "testing/files.h"
#include "testing/run_program.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testkit
{
class AFX_EXT_CLASS SnmpAgent
{
public:
    // Starts snmpd with the communities "public" (read) and "private" (write) for 127.0.0.1, the system
    // group's contact, location, name and services below, and `extraConfiguration` (snmpd.conf lines), and
    // waits until it answers.
    explicit SnmpAgent(const std::string& extraConfiguration = "");
    ~SnmpAgent();
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    // Empty when the agent answers; otherwise why not.
    const std::string& Failure() const { return m_failure; }
    std::uint16_t Port() const { return m_port; }
    // "127.0.0.1:<port>", the agent argument of the tools.
    std::string Endpoint() const;
    const std::string& Directory() const { return m_directory.Path(); }

    // Runs a tool of the snmp package ("snmpget", "snmpwalk"...) with the arguments, no MIB modules
    // unless the arguments name them, and the private configuration directory.
    ProgramResult Tool(const std::string& name, const std::vector<std::string>& arguments) const;

    // The path of an installed program (searched in PATH and the sbin directories), or "".
    static std::string FindProgram(const std::string& name);

    // Writes each "NAME DEFINITIONS ::= BEGIN" ... "END" module of a MIB text as a file named NAME in the
    // directory, for the tools' -M option.
    static void WriteMibModules(const std::string& text, const std::string& directory);

    static constexpr const char* kContact = "Network Operations <noc@example.net>";
    static constexpr const char* kLocation = "Rack 7, Test Lab";
    static constexpr const char* kName = "testagent";

private:
    void Start(const std::string& configuration);
    bool Answers() const;

    TemporaryDirectory m_directory{"routerconfig-snmpd"};
    std::string m_failure;
    std::uint16_t m_port = 0;
    pid_t m_pid = -1;
};
} // namespace testkit
