/*
 * Holds the keyword table and the two build variants, and does all text work on a command line.
 * RebuildCommandLine joins the program's arguments and quotes those that are not command text.
 * GetNextCommand cuts the line into one keyword and its parameter text at a time, SplitParameters
 * cuts that text at commas, and FindKeyword maps the keyword to a row among the variant's rows.
 * FormatUsage and ExitStatusOfResult turn the table and a result word into the usage message and
 * the exit status. The variants differ only in how many leading rows they accept.
 */
#include "cmdlink/commandtable.h"

#include <sys/stat.h>

namespace
{
// Rows must stay in CmdlinkKeyword order, since keyword indexes are rows; SCRIPT and TELNET_IP
// share RESULT_SCRIPT_FAILED as their failure bit.
const CmdlinkCommandRow kCommandTable[KW_COUNT] = {
    {"WINDOW", 0, " ", "Runs the application with a visible window", 0},
    {"SHOW", 0, " ", "Shows the Router Configurator application while running commands", 0},
    {"HIDE", 0, " ", "Hides the Router Configurator application, after using a SHOW command.", 0},
    {"LOAD", 2, "%s , %s", "Load a router using the Router_name  and  Config_Name arguments",
     RESULT_LOAD_FAILED},
    {"LOAD_IP", 1, "%s", "Load a router using the configuration with best match to the IP address supplied",
     RESULT_LOAD_IP_FAILED},
    {"SCRIPT", 5, "%s , %s , %s , %s , %s",
     "Run script to router using Args: Script_File, Log_File, SRAM_File, IP_Address, Hardware Address",
     RESULT_SCRIPT_FAILED},
    {"LIST_IP", 3, "%s , %s, %s",
     "Get Listing of router configuration using  Args: IP_Address, SRAM_File, Output_List_File",
     RESULT_LIST_IP_FAILED},
    {"CONVERT", 2, "%s , %s",
     "Convert saved SRAM file and output Text description Args: SRAM_File, Output_List_File",
     RESULT_CONVERT_FAILED},
    {"EDIT", 1, "%s", "Edit the configuration with best match to the IP address supplied",
     RESULT_EDIT_FAILED},
    {"LOCK", 0, " ",
     "Lock the Router Configurator after completing command. Prevents further commands or shutdown.", 0},
    {"TELNET_IP", 1, "%s", "Telnet to the router using a best match to the given IP address",
     RESULT_SCRIPT_FAILED},
    {"CMD", 1, "%s", "Provide a new command line for the Router Configurator to use.", 0},
    {"MARKLOADED", 2, "%s, %s", "Mark the router (param1) with configuration name (param2) as loaded", 0},
};

// cmdlink1 accepts all KW_COUNT rows; cmdlink0 below stops at KW_MARKLOADED, so MARKLOADED is
// unknown there and missing from its usage text.
const CmdlinkVariant kCmdlink1 = {
    "cmdlink1",      "OrrindelRouterConfig.Application.1", KW_COUNT, "cmdlink1", "&About Cmdlink1...",
    "About Cmdlink1"};
// The older build: the older object, and no MARKLOADED.
const CmdlinkVariant kCmdlink0 = {"cmdlink0", "OrrindelRouterConfig.Application.0", KW_MARKLOADED,
                                  "cmdlink0", "&About Cmdlink0_Driver...",          "About Cmdlink0_Driver"};

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Any stat failure counts as not existing, not only a missing entry.
bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A file that exists, or a name in an existing directory other than "/".
bool IsPath(const std::string& argument)
{
    if (Exists(argument))
        return true;
    std::string::size_type slash = argument.find_last_of('/');
    // A slash at index 0 would make the root the parent, which is excluded: "/LOAD" with no such
    // file stays a command even though "/" exists.
    if (slash == std::string::npos || slash == 0)
        return false;
    return IsDirectory(argument.substr(0, slash));
}

bool IsCommandText(const std::string& argument)
{
    // Every test must pass for the argument to stay unquoted: "/SHOW" stays, "/tmp/out.txt" is
    // quoted when /tmp is a directory, and "/r1,c1" is quoted for its comma.
    return !argument.empty() && argument[0] == '/' && argument.find_first_of(" \t,\"") == std::string::npos &&
           !IsPath(argument);
}
} // namespace

const CmdlinkCommandRow* GetCommandTable()
{
    return kCommandTable;
}

const CmdlinkVariant& GetCmdlink1Variant()
{
    return kCmdlink1;
}

const CmdlinkVariant& GetCmdlink0Variant()
{
    return kCmdlink0;
}

BOOL GetNextCommand(const CString& strLine, int nStart, CmdlinkToken& token, int& nStop)
{
    token.strKeyword.Empty();
    token.strParameters.Empty();
    // bKeyword and bParameter mark the scan's phase: text before the first unquoted slash is
    // dropped, then keyword characters follow until a blank, then parameter characters until the
    // next unquoted slash.
    BOOL bKeyword = FALSE;
    BOOL bParameter = FALSE;
    BOOL bQuote = FALSE;
    BOOL bStoppedAtSlash = FALSE;
    const int nLength = strLine.GetLength();
    int index = nStart < 0 ? 0 : nStart;
    nStop = nLength;
    while (index < nLength)
    {
        const char c = strLine[index];
        // Tested before the single-slash case, so "a//b" yields "a,b" and never ends the command;
        // a "//" before the keyword adds nothing.
        if (c == '/' && index + 1 < nLength && strLine[index + 1] == '/')
        {
            // Two slashes stand for a comma, in quotes or not.
            if (bKeyword)
                token.strKeyword += ',';
            if (bParameter)
                token.strParameters += ',';
            index += 2;
            continue;
        }
        if (c == '/' && !bQuote)
        {
            if (!bKeyword && !bParameter)
            {
                bKeyword = TRUE;
                ++index;
                continue;
            }
            // A second unquoted slash ends this command; nStop points at it, so the next call
            // starting there begins the next keyword.
            nStop = index;
            bStoppedAtSlash = TRUE;
            break;
        }
        if (c == '"')
        {
            // The quote marks themselves are never kept; between them, blanks and single slashes
            // are ordinary characters.
            bQuote = !bQuote;
            ++index;
            continue;
        }
        // Unquoted blanks are dropped in every phase, so "a b" among the parameters becomes "ab";
        // the first blank after the keyword switches to parameters.
        if (IsBlankOrTab(c) && !bQuote)
        {
            if (bKeyword)
            {
                bKeyword = FALSE;
                bParameter = TRUE;
            }
            ++index;
            continue;
        }
        if (bKeyword)
            token.strKeyword += c;
        if (bParameter)
            token.strParameters += c;
        ++index;
    }
    if (!bStoppedAtSlash)
        nStop = nLength;
    // Trace "/LOAD r1,c1 /SHOW": the first call returns LOAD with "r1,c1" and nStop 12; the next,
    // from 12, returns SHOW with nStop 17; the third returns FALSE. A lone trailing "/" yields
    // FALSE; "/ /X" yields TRUE with an empty keyword.
    if (bStoppedAtSlash || bParameter || (bKeyword && !token.strKeyword.IsEmpty()))
    {
        token.strKeyword.MakeUpper();
        return TRUE;
    }
    return FALSE;
}

std::vector<CString> SplitParameters(const CString& strParameters)
{
    std::vector<CString> pieces;
    CString strPiece;
    // The loop runs one past the end so the last piece is flushed: "a,,b," gives "a" and "b".
    for (int index = 0; index <= strParameters.GetLength(); ++index)
    {
        if (index == strParameters.GetLength() || strParameters[index] == ',')
        {
            if (!strPiece.IsEmpty())
                pieces.push_back(strPiece);
            strPiece.Empty();
        }
        else
            strPiece += strParameters[index];
    }
    return pieces;
}

int FindKeyword(const CmdlinkVariant& variant, const CString& strKeyword)
{
    // Only the variant's leading rows are searched, and the compare is case-sensitive, so it
    // relies on the keyword being upper-cased as GetNextCommand leaves it.
    for (int row = 0; row < variant.nTableRows; ++row)
        if (strKeyword == kCommandTable[row].lpszKeyword)
            return row;
    return -1;
}

BOOL HasWindowKeyword(const CmdlinkVariant& variant, const CString& strLine)
{
    CmdlinkToken token;
    int nStart = 0;
    int nStop = 0;
    while (GetNextCommand(strLine, nStart, token, nStop))
    {
        // Each scan resumes at the last stop, so WINDOW counts anywhere in the line, also after an
        // unknown keyword.
        nStart = nStop;
        if (FindKeyword(variant, token.strKeyword) == KW_WINDOW)
            return TRUE;
    }
    return FALSE;
}

CString FormatUsage(const CmdlinkVariant& variant, const CString& strCommandLine)
{
    CString strUsage = strCommandLine;
    strUsage += "\r\n";
    strUsage += "The above command supplied had incorrect syntax Try:\r\n";
    strUsage += variant.lpszExeName;
    strUsage += "  /Arg [Param[,Param]]  [/Arg [Param[,Param]]]\r\n"
                "Where the following arguments are legal...\r\n\r\n";
    // Each row the variant accepts gives a keyword line with its parameter form, then its help
    // indented by two blanks.
    for (int row = 0; row < variant.nTableRows; ++row)
    {
        strUsage += kCommandTable[row].lpszKeyword;
        strUsage += "  ";
        strUsage += kCommandTable[row].lpszForm;
        strUsage += "\r\n  ";
        strUsage += kCommandTable[row].lpszHelp;
        strUsage += "\r\n";
    }
    return strUsage;
}

CString RebuildCommandLine(const std::vector<std::string>& arguments)
{
    CString strLine;
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        if (index > 0)
            strLine += ' ';
        // The arguments /LOAD and r1,c1 become: /LOAD "r1,c1". Quoting keeps a path's slashes from
        // starting commands when the line is tokenized.
        if (IsCommandText(arguments[index]))
            strLine += arguments[index].c_str();
        else
        {
            strLine += '"';
            strLine += arguments[index].c_str();
            strLine += '"';
        }
    }
    return strLine;
}

int ExitStatusOfResult(DWORD dwResult)
{
    // Keeps bits 0x01, 0x02 and 0x10 to 0x80 and folds the higher bits into 0x04 and 0x08. For
    // example, 0x112 (CONVERT, LOAD, parameter count) gives 0x12 | 0x04 = 0x16, status 22. An
    // automation failure sets both bits, the same status as CONVERT and EDIT failing together.
    int status = static_cast<int>(dwResult & 0xF3);
    if (dwResult & RESULT_CONVERT_FAILED)
        status |= 0x04;
    if (dwResult & RESULT_EDIT_FAILED)
        status |= 0x08;
    if (dwResult & RESULT_AUTOMATION_FAILED)
        status |= 0x0C;
    return status;
}
