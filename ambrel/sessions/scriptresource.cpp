// The router sessions' string table.
#include "ambrel/sessions/scriptresource.h"

#include "platform/ui/uiresources.h"

namespace
{
// Each entry pairs a string id with its text. The keyword entries hold the bare script keywords,
// and most messages are printf formats. In those, %d takes a line number and %-20s takes the line
// text, left-aligned and padded with spaces to at least 20 characters but never cut short. For
// example, IDS_CR_WITHOUT_LF with 12 and "SEND" ends in ": SEND" followed by 16 spaces.
// IDS_INVALID_ADDRESS instead uses %1, a numbered insert in the FormatMessage style, so it must
// not go through a printf-style Format.
const AFX_STRING_RESOURCE kStrings[] = {
    {IDS_KEYWORD_INVALID, "INVALID"},
    {IDS_KEYWORD_GAPTIME, "GAPTIME"},
    {IDS_KEYWORD_WAITFOR, "WAITFOR"},
    {IDS_KEYWORD_ACTNLIST, "ACTNLIST"},
    {IDS_KEYWORD_CALL, "CALL"},
    {IDS_KEYWORD_RETURN, "RETURN"},
    {IDS_KEYWORD_PING, "PING"},
    {IDS_KEYWORD_CLOSE, "CLOSE"},
    {IDS_KEYWORD_CONNECT, "CONNECT"},
    {IDS_KEYWORD_SEND_ID, "SEND_ID"},
    {IDS_KEYWORD_MSG, "MSG"},
    {IDS_KEYWORD_END, "END"},
    {IDS_KEYWORD_SEND, "SEND"},
    {IDS_KEYWORD_GOTO, "GOTO"},
    {IDS_KEYWORD_LABEL, "LABEL"},
    {IDS_KEYWORD_INDIRECT, "INDIRECT"},
    {IDS_KEYWORD_KBENABLE, "KBENABLE"},
    {IDS_KEYWORD_KBDISABLE, "KBDISABLE"},
    {IDS_KEYWORD_DISCONNECT, "DISCONNECT"},
    {IDS_KEYWORD_EXT_DISCONNECT, "EXT_DISCONNECT"},
    {IDS_KEYWORD_PAUSE, "PAUSE"},
    {IDS_KEYWORD_LOGIN, "LOGIN"},

    {IDS_SCRIPT_HANDLER_ERROR, "Script Handler Error"},
    {IDS_CR_WITHOUT_LF, "Script line %d has carrage return with no line feed in line : %-20s"},
    {IDS_INVALID_CONTROL_CHARACTER,
     "Unexpected or invalid control character (%c) found in script line %d : %-20s"},
    {IDS_UNEXPECTED_END, "Unexpected end of script data at line %d. : %-20s"},
    {IDS_OPEN_BRACE,
     "Script at line %d contains open Brace without a corresponding closing brace in line : %-20s"},
    {IDS_EMPTY_DIRECTIVE,
     "Script line %d contains a command directive that has no  content or is invalid. : %-20s"},
    {IDS_TWO_COMMANDS, "Script contains two commands at line %d : %-20s"},
    {IDS_TEXT_AFTER_COMMAND, "Script line %d is incorrectly formatted - Text should preceed commands.: %s"},
    {IDS_MISSING_OPENING_BRACE, "Script Line %d Missing an Opening Brace character in line : %-20s"},
    {IDS_INVALID_PARAMETERS,
     "Script line %d in %s contains a command directive that has missing or invalid parameters : %-20s"},
    {IDS_UNRECOGNISED_KEYWORD,
     "Script line %d in %s contains a command directive that has an unrecognised keyword : %-20s"},
    {IDS_INCLUDE_NOT_OPENED, "When processing, %s could not open include file %s."},
    {IDS_EXTRA_SCRIPT_DATA, "Extra Script Data"},
    {IDS_INCLUDE_TOO_DEEP,
     "Include files are nested too deeply. Include command in file %s for %s was disabled."},
    {IDS_NEW_EXTRA_COMMANDS, "{!Enter your Script Data Below. }"},

    {IDS_TELNET_SCRIPTER_ERROR, "Telnet Scripter Error %s"},
    {IDS_SCRIPT_TERMINATED, "Script Execution was terminated because an action did not complete as expected"},
    {IDS_MISSING_LABEL,
     "The Scripter could not jump to the label %s \rsince this is missing from the script. Add a destination "
     "label directive (as below) to correct the problem.\r\n\r\n{:%s}"},
    {IDS_INDIRECT_LINE, "{INDIRECT,%s}"},
    {IDS_STILL_CONNECTED,
     "Connection to router (Address %s) could not complete. \n\n You are still connected to a router with a "
     "different address (%s)  You may need to disconnect first."},
    {IDS_INVALID_ADDRESS,
     "Cant use IP address  %1  it is invalid !\r\n\nCheck that the in band IP address in the system menu has "
     "been entered correctly.\r\nAlso (if you are using a surrogate router) check the address is correct in "
     "the "
     "LOAD / OPTIONS dialog box."},
    {IDS_NO_TIMER,
     "Script processing can not continue since your system has run out of TIMER resources.\r\nYou will "
     "probably "
     "need to close down other applications or windows in order to avoid recurrance of this problem."},
    {IDS_CONNECT_TIMED_OUT, "Telnet Connection to the router timed out\r\n"},
    {IDS_LOGIN_MISSING,
     "The Username and Password needed to\r\nlog into the router are missing or out of date.\r\nEnter the "
     "current username and password below.\r\nClick OK to or  CANCEL abort the script."},
    {IDS_ICMP_NOT_PERMITTED,
     "The router cannot be pinged: ICMP echo is not permitted for this user (%s).\r\n\r\nAn administrator "
     "can permit it for the user's group with the setting net.ipv4.ping_group_range, for example\r\n"
     "    sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"\r\nor give the program the capability "
     "CAP_NET_RAW."},
    {IDS_ICMP_UNAVAILABLE, "The router cannot be pinged: no ICMP echo socket could be opened (%s)."},

    {IDS_STATE_PARSING, "PARSING"},
    {IDS_STATE_IDLE, "IDLE"},
    {IDS_STATE_CONNECTED, "CONNECTED"},
    {IDS_STATE_SCRIPT_REPLAY, "Script Replay"},
    {IDS_STATE_TX, "[Tx] %s"},
    {IDS_STATE_RX, "[Rx] %s"},
    {IDS_STATE_RUN, "[Run] %s"},
    {IDS_STATE_PING, "%s Ping"},
    {IDS_STATE_CONNECT, "%s Connect %d"},
};
} // namespace

void EnsureSessionResources()
{
    // A function-local static is built only on the first call, and C++ makes that first
    // construction thread-safe. Later calls find it already built and do nothing, so the
    // "SESSIONS" table is handed over once and kept until the program exits.
    static CResourceModule resources("SESSIONS", {.strings = kStrings});
}

CString SessionString(UINT nID)
{
    // The table is registered before the lookup, so a string can be asked for before anything else
    // has touched the module's resources.
    EnsureSessionResources();
    CString text;
    text.LoadString(nID);
    return text;
}
