/*
 * Carries out the applet line protocol over one CSNMP session per connection. HandleCommand
 * matches a keyword prefix and dispatches. HOST, COMMUNITY and PORT only store settings that OPEN
 * later uses, while GET, BOX, CIRCUITS and GETRESET query through the open session. SETRESET opens
 * a separate short-lived session with the community it is given. BOX stores the peer row count
 * that CIRCUITS then walks, so CIRCUITS answers nothing until a BOX has set a count. SNMP errors
 * arrive as CSNMPException pointers, and the handlers delete them after reading their message.
 */
#include "snmptools/pollsvc/appletsession.h"

#include "snmptools/pollsvc/appletserver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The call-cost MIB: ".1" is its system group, ".2.1.0" the number of peer rows, ".2.2.1" the peer entry.
const char* const g_boxVariables[APPLET_BOX_VARIABLES] = {
    "system.sysDescr.0",
    "system.sysUpTime.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.7.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.10.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.11.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.13.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.15.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.17.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.2.1.0",
};

// Column prefixes of the peer entry. CIRCUITS appends ".row" to each of them, so the reply gives
// the columns in this order for every row.
const char* const g_circuitColumns[APPLET_CIRCUIT_COLUMNS] = {
    ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.1",  ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.4",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.7",  ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.8",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.10", ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.12",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.2.2.1.14",
};

// The order matters: SETRESET's twelve integers and GETRESET's reply lines map to these entries by
// index.
const char* const g_resetVariables[APPLET_RESET_VARIABLES] = {
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.1.0",  ".1.3.6.1.4.1.88801.2.18.20.3.1.1.2.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.5.0",  ".1.3.6.1.4.1.88801.2.18.20.3.1.1.8.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.11.0", ".1.3.6.1.4.1.88801.2.18.20.3.1.1.13.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.17.0", ".1.3.6.1.4.1.88801.2.18.20.3.1.1.18.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.19.0", ".1.3.6.1.4.1.88801.2.18.20.3.1.1.20.0",
    ".1.3.6.1.4.1.88801.2.18.20.3.1.1.30.0", ".1.3.6.1.4.1.88801.2.18.20.3.1.1.49.0",
};

namespace
{
const char kOK[] = "OK\r\n";
const char kError[] = "ERROR\r\n";
// The answer for a missing value, and for every variable after an earlier failure.
const char kZero[] = "0\r\n";

std::string Line(const CString& text)
{
    // Copies GetLength characters rather than stopping at a terminator, and appends the CR LF that
    // every reply line needs.
    return std::string(static_cast<LPCTSTR>(text), text.GetLength()) + "\r\n";
}

std::string NumberLine(long number)
{
    char text[32];
    // 32 bytes hold any 64-bit long with its sign plus CR LF.
    std::snprintf(text, sizeof text, "%ld\r\n", number);
    return text;
}

// The exception's text as a reply line; the exception is deleted.
std::string ExceptionLine(CSNMPException* e)
{
    // The text is copied before Delete frees the exception, so call this exactly once per caught
    // exception.
    std::string reply = Line(e->m_strMessage);
    e->Delete();
    return reply;
}

bool StartsWith(const std::string& line, const char* keyword)
{
    // A line shorter than the keyword compares unequal, so "OPE" does not match "OPEN"; matching
    // is case-sensitive.
    return line.compare(0, std::strlen(keyword), keyword) == 0;
}

// The rest of the line after the keyword, less trailing white space.
CString Argument(const std::string& line, const char* keyword)
{
    // Called only after StartsWith matched, so the start lies within the line. Leading spaces are
    // kept: "PORT  7" gives " 7", which atoi still reads as 7.
    std::string rest = line.substr(std::strlen(keyword));
    while (!rest.empty() && std::strchr(" \t\r\n\v\f", rest.back()) != nullptr)
        rest.pop_back();
    return CString(rest.c_str(), static_cast<int>(rest.size()));
}
} // namespace

CAppletSession::~CAppletSession()
{
    if (m_bOpen)
    {
        try
        {
            // An exception from Close must not leave the destructor, so it is deleted and ignored.
            m_session.Close();
        }
        catch (CSNMPException* e)
        {
            e->Delete();
        }
    }
}

std::string CAppletSession::HandleCommand(const std::string& line)
{
    // Keywords without a trailing space also match longer words: "BOXES" runs BOX, and "OPEN now"
    // runs OPEN. "GETRESET" does not match "GET ", whose fourth character is a space.
    if (StartsWith(line, "HOST "))
    {
        m_strHost = Argument(line, "HOST ");
        return kOK;
    }
    if (StartsWith(line, "COMMUNITY "))
    {
        m_strCommunity = Argument(line, "COMMUNITY ");
        return kOK;
    }
    if (StartsWith(line, "PORT "))
    {
        // atoi gives 0 for text that is not a number; the value is stored as it is and handed to
        // the next OPEN.
        m_nPort = std::atoi(Argument(line, "PORT "));
        return kOK;
    }
    if (StartsWith(line, "OPEN"))
        return Open();
    if (StartsWith(line, "CLOSE"))
        return Close();
    if (StartsWith(line, "GET "))
        return Get(Argument(line, "GET "));
    if (StartsWith(line, "BOX"))
        return Box();
    if (StartsWith(line, "CIRCUITS"))
        return Circuits();
    if (StartsWith(line, "GETRESET"))
        return GetReset();
    if (StartsWith(line, "SETRESET"))
        return SetReset(Argument(line, "SETRESET"));
    if (StartsWith(line, "STATUS"))
    {
        // 48 bytes are enough for any int and the fixed text.
        char text[48];
        std::snprintf(text, sizeof text, "%d clients active\r\n", ActiveClients());
        return text;
    }
    // STOP would end the whole service: only the service manager stops it.
    return kError;
}

std::string CAppletSession::Open()
{
    // An already open session answers OK without reopening, so new HOST, COMMUNITY or PORT
    // settings take effect only after CLOSE.
    if (m_bOpen)
        return kOK;
    try
    {
        // Only a session that opened counts as open.
        if (!m_session.Open(m_strHost, m_strCommunity, m_nPort, FALSE))
            return kError;
        m_bOpen = TRUE;
        return kOK;
    }
    catch (CSNMPException* e)
    {
        return ExceptionLine(e);
    }
}

std::string CAppletSession::Close()
{
    if (!m_bOpen)
        return kOK;
    // Marked closed before Close is tried, so a Close that throws still leaves the session closed,
    // and the destructor does not close it again.
    m_bOpen = FALSE;
    try
    {
        m_session.Close();
        return kOK;
    }
    catch (CSNMPException* e)
    {
        return ExceptionLine(e);
    }
}

std::string CAppletSession::Get(const CString& name)
{
    // Each GET starts from an empty value, so a missing variable answers 0 rather than an earlier value.
    CSNMPVariant value;
    try
    {
        // A false return answers 0; an exception answers its message as the reply line.
        if (!m_session.SendGetRequest(name, value))
            return kZero;
    }
    catch (CSNMPException* e)
    {
        return ExceptionLine(e);
    }
    if (value.IsString())
        return Line(value.GetString());
    // A variant whose m_nKind is 0 answers 0 without GetNumber being asked.
    return NumberLine(value.m_nKind == 0 ? 0 : value.GetNumber());
}

std::string CAppletSession::GetValueLine(LPCTSTR lpszName, bool& failed, CSNMPVariant& value)
{
    // Once failed is set, every later call answers 0 without a request, so an unreachable agent
    // costs one time-out per BOX or CIRCUITS rather than one per variable.
    if (failed)
        return kZero;
    // Cleared so that the caller's value never holds an earlier variable's result; Box reads it
    // after the call.
    value = CSNMPVariant();
    try
    {
        if (m_session.SendGetRequest(lpszName, value))
        {
            if (value.IsString())
            {
                DebugPrint("%s = %s\n", lpszName, static_cast<LPCTSTR>(value.GetString()));
                return Line(value.GetString());
            }
            long number = value.m_nKind == 0 ? 0 : value.GetNumber();
            DebugPrint("%s = %ld\n", lpszName, number);
            return NumberLine(number);
        }
    }
    catch (CSNMPException* e)
    {
        DebugPrint("%s\n", static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
    }
    // Reached on a false return or an exception; value is cleared again so that Box takes no row
    // count from a failed get.
    failed = true;
    value = CSNMPVariant();
    return kZero;
}

std::string CAppletSession::Box()
{
    std::string reply;
    bool failed = false;
    for (int i = 0; i < APPLET_BOX_VARIABLES; ++i)
    {
        CSNMPVariant value;
        // Comparing with the earlier state prints the failure message only once, on the get that
        // failed.
        bool wasFailed = failed;
        reply += GetValueLine(g_boxVariables[i], failed, value);
        if (failed && !wasFailed)
            DebugPrint("Failed to get box details\n");
        // Peer rows are numbered 1 to 65535: a larger count from the agent cannot name rows.
        if (i == APPLET_BOX_VARIABLES - 1 && value.IsNumber())
            m_nCircuitCount = static_cast<int>(std::clamp<long>(value.GetNumber(), 0, APPLET_MAX_CIRCUITS));
    }
    return reply;
}

std::string CAppletSession::Circuits()
{
    std::string reply;
    bool failed = false;
    // The rows run in order, seven columns each: a count of 2 gives fourteen gets, row 1's seven
    // first.
    for (int row = 1; row <= m_nCircuitCount; ++row)
    {
        for (const char* column : g_circuitColumns)
        {
            CString name;
            // For row 5, each column prefix becomes that prefix followed by ".5".
            name.Format("%s.%d", column, row);
            if (!failed)
                DebugPrint("Looking for circuit parameter: %s\n", static_cast<LPCTSTR>(name));
            CSNMPVariant value;
            bool wasFailed = failed;
            reply += GetValueLine(name, failed, value);
            if (failed && !wasFailed)
                DebugPrint("Failed to get circuit details\n");
        }
    }
    return reply;
}

std::string CAppletSession::GetReset()
{
    // As in GetValueLine, one failure is logged once, and every later variable answers 0 without a
    // request.
    DebugPrint("GetResetDetails\n");
    std::string reply;
    bool failed = false;
    for (const char* name : g_resetVariables)
    {
        if (failed)
        {
            reply += kZero;
            continue;
        }
        CSNMPVariant value;
        try
        {
            if (m_session.SendGetRequest(name, value))
            {
                // A number or an enumeration answers its value, a missing variable 0; text answers nothing.
                if (value.IsNumber() || value.IsEnumeration())
                    reply += NumberLine(value.GetNumber());
                else if (value.m_nKind == 0)
                    reply += kZero;
                // continue skips the failure path; only a false return or an exception falls
                // through to it.
                continue;
            }
        }
        catch (CSNMPException* e)
        {
            e->Delete();
        }
        DebugPrint("Failed to get reset details\n");
        failed = true;
        reply += kZero;
    }
    return reply;
}

std::string CAppletSession::SetReset(const CString& argument)
{
    // The community, then twelve integers; -1 leaves a variable as it is.
    char community[APPLET_MAX_COMMUNITY + 1] = "";
    int consumed = 0;
    // %255s reads at most 255 characters and %n records how far the scan went. When the community
    // is longer, the next character is not white space, and the command is refused. Example: "
    // public 1 ..." gives "public" with consumed = 7.
    if (std::sscanf(argument, " %255s%n", community, &consumed) != 1 ||
        (argument[consumed] != '\0' && std::strchr(" \t", argument[consumed]) == nullptr))
    {
        DebugPrint("Insufficient arguments\n");
        return kError;
    }
    int values[APPLET_RESET_VARIABLES] = {};
    // All twelve integers must parse; any text after the twelfth is ignored.
    if (std::sscanf(static_cast<LPCTSTR>(argument) + consumed, "%d %d %d %d %d %d %d %d %d %d %d %d",
                    &values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6],
                    &values[7], &values[8], &values[9], &values[10], &values[11]) != APPLET_RESET_VARIABLES)
    {
        DebugPrint("Insufficient arguments\n");
        return kError;
    }

    // A session of its own, opened with the given community on the stored host and port, so the
    // connection's read session and its community stay unchanged.
    CSNMP session;
    try
    {
        if (!session.Open(m_strHost, community, m_nPort, FALSE))
            return kError;
        bool allSet = true;
        // Every requested variable is tried, even after one fails; the reply is ERROR if any of
        // them failed.
        for (int i = 0; i < APPLET_RESET_VARIABLES; ++i)
            if (values[i] != -1 && !session.SendSetRequest(g_resetVariables[i], static_cast<LONG>(values[i])))
                allSet = false;
        session.Close();
        return allSet ? kOK : kError;
    }
    catch (CSNMPException* e)
    {
        DebugPrint("Failed to set reset: %s\n", static_cast<LPCTSTR>(e->m_strMessage));
        e->Delete();
        // The temporary session is closed on this path as well before returning.
        session.Close();
        return kError;
    }
}
