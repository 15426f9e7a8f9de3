// webprobe's report: the call-cost HTML page of a router (circuit 0) or of one of its circuits, read over
// SNMPv1. Every text that comes from outside (host, agent values, exception texts, the help address) is
// HTML-escaped before it goes into the page.
#pragma once

#include "platform/afx/afx.h"

#include <string>
#include <vector>

// How a row's value cell is printed.
enum class ReportRowKind
{
    Plain,    // a number as "%d", any other value as its text
    Unit,     // a number followed by the row's unit word
    Ratio,    // a number in tenths as "%6.1f"; any other value prints no cell
    Duration, // a number of seconds as "<d> days hh:mm:ss"
};

struct ReportRow
{
    const char* label;
    const char* object; // the MIB object's name: the variable and the help anchor
    ReportRowKind kind;
    const char* unit; // Unit rows only
};

// Writes the whole page (CGI header included) for the program's arguments: host, community, port, circuit
// and an optional refresh interval.
void WriteCallCostReport(const std::vector<CString>& arguments, std::string& page);

// The help page's base address: the registry value "Web URL" (empty when it cannot be read).
CString ReadHelpBaseAddress();

// Seconds as "%d days %02d:%02d:%02d".
std::string FormatDuration(long seconds);
