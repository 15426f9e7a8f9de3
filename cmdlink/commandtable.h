// The automation client's command language: its keyword table, the tokenizer
// that cuts a command line into commands, and the rebuilding of that line
// from the program's argument vector. Nothing here talks to the host.
#pragma once

#include "platform/afx/afx.h"

#include <string>
#include <vector>

// Keyword indexes: rows of the command table, in table order.
enum CmdlinkKeyword
{
    KW_WINDOW,
    KW_SHOW,
    KW_HIDE,
    KW_LOAD,
    KW_LOAD_IP,
    KW_SCRIPT,
    KW_LIST_IP,
    KW_CONVERT,
    KW_EDIT,
    KW_LOCK,
    KW_TELNET_IP,
    KW_CMD,
    KW_MARKLOADED,
    KW_COUNT
};

// Result word bits; the word is the program's result.
enum : DWORD
{
    RESULT_UNKNOWN_KEYWORD = 0x01,
    RESULT_PARAMETER_COUNT = 0x02,
    RESULT_LOAD_FAILED = 0x10,
    RESULT_LOAD_IP_FAILED = 0x20,
    RESULT_SCRIPT_FAILED = 0x40,
    RESULT_LIST_IP_FAILED = 0x80,
    RESULT_CONVERT_FAILED = 0x100,
    RESULT_EDIT_FAILED = 0x200,
    // The automation object could not be created, or an automation error
    // stopped a command.
    RESULT_AUTOMATION_FAILED = 0x400,
};

struct CmdlinkCommandRow
{
    LPCTSTR lpszKeyword;
    // The exact number of comma-separated parameters; 0: parameters ignored.
    int nParameters;
    LPCTSTR lpszForm;
    LPCTSTR lpszHelp;
    // The result bit of a failed call, 0 for none.
    DWORD dwFailureBit;
};

// The whole table (KW_COUNT rows).
const CmdlinkCommandRow* GetCommandTable();

// What distinguishes the two builds of the program.
struct CmdlinkVariant
{
    LPCTSTR lpszProgramName; // "cmdlink1"
    LPCTSTR lpszProgId;      // the host's automation object
    int nTableRows;          // the first rows of the table that are keywords
    LPCTSTR lpszExeName;     // the name the usage text shows: the installed program's
    LPCTSTR lpszAboutMenu;   // the system menu's About item
    LPCTSTR lpszAboutTitle;  // the About box's title
};
const CmdlinkVariant& GetCmdlink1Variant();
const CmdlinkVariant& GetCmdlink0Variant();

// One command that the tokenizer yields.
struct CmdlinkToken
{
    CString strKeyword; // upper case
    CString strParameters;
};

// Scans one command from nStart. TRUE with the command and the index where
// scanning stopped; FALSE when the line holds no further command.
BOOL GetNextCommand(const CString& strLine, int nStart, CmdlinkToken& token, int& nStop);

// Splits a parameter text at commas; empty pieces are dropped.
std::vector<CString> SplitParameters(const CString& strParameters);

// The row of a keyword among the variant's rows, or -1.
int FindKeyword(const CmdlinkVariant& variant, const CString& strKeyword);

// TRUE when the line holds the keyword WINDOW.
BOOL HasWindowKeyword(const CmdlinkVariant& variant, const CString& strLine);

// The usage message: the command line, then the variant's usage text and a
// line pair per keyword.
CString FormatUsage(const CmdlinkVariant& variant, const CString& strCommandLine);

// The command line as one text from the program's arguments: an argument
// that starts with '/' and holds no blank, comma or quote and is no path (an
// existing file, or a name in an existing directory other than the root)
// stays command text; every other argument is put in double quotes; all are
// joined by blanks.
CString RebuildCommandLine(const std::vector<std::string>& arguments);

// The process exit status of a result word. The bits up to 0x80 keep their
// places; the three above fit in the bits 0x04 and 0x08 that the word leaves
// free: CONVERT 0x04, EDIT 0x08, an automation failure both.
int ExitStatusOfResult(DWORD dwResult);
