// One applet connection's state and the line protocol it speaks: each command line becomes SNMP requests
// through the connection's own session, and its reply text goes back whole.
#pragma once

#include "netmgmt/snmp.h"

#include <string>

// Longest command line accepted (its line feed not counted); a longer line ends the connection.
constexpr std::size_t APPLET_MAX_LINE = 1023;
// Most circuits CIRCUITS reads (the peer table's highest row number).
constexpr long APPLET_MAX_CIRCUITS = 65535;
// Longest community a SETRESET accepts.
constexpr std::size_t APPLET_MAX_COMMUNITY = 255;

// The call-cost variables the protocol reads and resets.
constexpr int APPLET_BOX_VARIABLES = 10;
constexpr int APPLET_CIRCUIT_COLUMNS = 7;
constexpr int APPLET_RESET_VARIABLES = 12;
extern const char* const g_boxVariables[APPLET_BOX_VARIABLES];
extern const char* const g_circuitColumns[APPLET_CIRCUIT_COLUMNS];
extern const char* const g_resetVariables[APPLET_RESET_VARIABLES];

class CAppletSession
{
public:
    CAppletSession() = default;
    // Closes an SNMP session that the client left open.
    ~CAppletSession();
    CAppletSession(const CAppletSession&) = delete;
    CAppletSession& operator=(const CAppletSession&) = delete;

    // Handles one command line (without its line feed) and returns the reply, every line ending in CR LF.
    std::string HandleCommand(const std::string& line);

    const CString& Host() const { return m_strHost; }
    const CString& Community() const { return m_strCommunity; }
    int Port() const { return m_nPort; }
    BOOL IsOpen() const { return m_bOpen; }
    int CircuitCount() const { return m_nCircuitCount; }

private:
    std::string Open();
    std::string Close();
    std::string Get(const CString& name);
    std::string Box();
    std::string Circuits();
    std::string GetReset();
    std::string SetReset(const CString& argument);

    // One get of a BOX or CIRCUITS value: its reply line, or "0" once a get has failed.
    std::string GetValueLine(LPCTSTR lpszName, bool& failed, CSNMPVariant& value);

    CString m_strHost;
    CString m_strCommunity = "public";
    int m_nPort = 0;
    BOOL m_bOpen = FALSE;
    int m_nCircuitCount = 0;
    CSNMP m_session;
};
