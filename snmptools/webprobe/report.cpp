/*
 * Builds a CGI HTML page of call-cost values read over SNMP, either for a router as a whole
 * (circuit 0) or for one circuit. WriteCallCostReport writes the header and head, checks the
 * argument count and passes the rest to CallCostReport. Write loads the MIB, prints the link list,
 * opens the session and walks a static table of sections, each a heading and a list of rows. Each
 * row sends one get request for a name built from the group's MIB path, the object name and the
 * instance, and WriteValueCell formats the value by the row's kind.
 */
#include "snmptools/webprobe/report.h"

#include "common/htmlescape.h"
#include "netmgmt/mib.h"
#include "netmgmt/snmp.h"
#include "platform/win/registry.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace
{
using Kind = ReportRowKind;

// One titled table of the page: the heading is written verbatim, so its anchor NAME must match an
// href in the link list, and each row becomes one table row in array order.
struct ReportSection
{
    // Raw HTML including its trailing newline; it is not escaped.
    const char* heading;
    // Views a static row array, so the rows live for the whole program.
    std::span<const ReportRow> rows;
};

// ---------------------------------------------------------------------------
// The router as a whole (circuit 0).

const ReportRow kSysBudget[] = {
    {"Budget Status", "tolwSysBudgetStatus", Kind::Plain, nullptr},
    {"Budget Period", "tolwSysBudgetPeriod", Kind::Unit, "days"},
    {"Budget Period Used", "tolwSysBudgetPeriodUsed", Kind::Unit, "hours"},
    {"Budget Period Used Percent", "tolwSysBudgetPeriodUsedPercent", Kind::Unit, "%"},
    {"Budget Charge Units", "tolwSysBudgetChargeUnits", Kind::Plain, nullptr},
    {"Budget Charge Units Used", "tolwSysBudgetChargeUnitsUsed", Kind::Plain, nullptr},
    {"Budget Charge Units Percent", "tolwSysBudgetChargeUnitsUsedPercent", Kind::Unit, "%"},
    {"Budget Time", "tolwSysBudgetTime", Kind::Unit, "minutes"},
    {"Budget Time Used", "tolwSysBudgetTimeUsed", Kind::Unit, "minutes"},
    {"Budget Time Used Percent", "tolwSysBudgetTimeUsedPercent", Kind::Unit, "%"},
    {"Threshold Percentage", "tolwSysThresholdPercentage", Kind::Unit, "%"},
    {"Threshold Alarm Action", "tolwSysThresholdAlarmAction", Kind::Plain, nullptr},
    {"Budget Overdraft Units", "tolwSysBudgetOverdraftUnits", Kind::Plain, nullptr},
    {"Budget Overdraft Units Used", "tolwSysBudgetOverdraftUnitsUsed", Kind::Plain, nullptr},
    {"Budget Overdraft Time", "tolwSysBudgetOverdraftTime", Kind::Unit, "minutes"},
    {"Budget Overdraft Time Used", "tolwSysBudgetOverdraftTimeUsed", Kind::Unit, "minutes"},
    {"Budget Alarm Status", "tolwSysBudgetAlarmStatus", Kind::Plain, nullptr},
    {"Budget Profile Status", "tolwSysBudgetProfileStatus", Kind::Plain, nullptr},
    {"Call Policy Action", "tolwSysCallPolicyAction", Kind::Plain, nullptr},
};

// Every row here is Plain, so a number prints bare and a text value prints escaped.
const ReportRow kSysBlocked[] = {
    {"Out Calls blocked by budget", "tolwSysOutCallsBlockedByBudget", Kind::Plain, nullptr},
    {"In Calls blocked by budget", "tolwSysInCallsBlockedByBudget", Kind::Plain, nullptr},
    {"Out Calls blocked by Blocking", "tolwSysOutCallsBlockedByBlocking", Kind::Plain, nullptr},
    {"In Calls blocked by Blocking", "tolwSysInCallsBlockedByBlocking", Kind::Plain, nullptr},
    {"No Peer Rejects", "tolwSysNoPeerRejects", Kind::Plain, nullptr},
};

// Router connect times are labelled minutes while the circuit's matching rows say seconds; the
// unit is only appended as text and the number is never scaled. The Duration row prints days and
// h:m:s, e.g. 90061 as "1 days 01:01:01".
const ReportRow kSysConnected[] = {
    {"Total Short Calls Out", "tolwSysTotalShortCallsOut", Kind::Plain, nullptr},
    {"Total Short Calls In", "tolwSysTotalShortCallsIn", Kind::Plain, nullptr},
    {"Tollwise Time", "tolwSysTollwiseTime", Kind::Duration, nullptr},
    {"Total Out Calls", "tolwSysTotalOutCalls", Kind::Plain, nullptr},
    {"Total Connect Time Out", "tolwSysTotalConnectTimeOut", Kind::Unit, "minutes"},
    {"Average Out Duration", "tolwSysAverageOutDuration", Kind::Unit, "seconds"},
    {"Total In Calls", "tolwSysTotalInCalls", Kind::Plain, nullptr},
    {"Total Connect Time In", "tolwSysTotalConnectTimeIn", Kind::Unit, "minutes"},
    {"Average In Duration", "tolwSysAverageInDuration", Kind::Unit, "seconds"},
};

const ReportRow kSysInitiation[] = {
    {"TCP/IP Call Initiations", "tolwSysIpCallInitiations", Kind::Plain, nullptr},
    {"IPX/SPX Call Initiations", "tolwSysIpxCallInitiations", Kind::Plain, nullptr},
    {"Corvane OSI Call Initiations", "tolwSysOsiCallInitiations", Kind::Plain, nullptr},
    {"Corvane IV Call Initiations", "tolwSysIvCallInitiations", Kind::Plain, nullptr},
    {"Appletalk Call Initiations", "tolwSysApxCallInitiations", Kind::Plain, nullptr},
    {"Call Back Response Call Initiations", "tolwSysCallBackResponseCallInitiations", Kind::Plain, nullptr},
    {"Trigger Rip Initiations", "tolwSysTriggerRipInitiations", Kind::Plain, nullptr},
};

// Ratio rows hold tenths: an agent value of 25 prints as "   2.5" through "%6.1f", and a row whose
// value is not a number gets no value cell at all.
const ReportRow kSysUtilisation[] = {
    {"Overall Compression Ratio", "tolwSysOverallCompressionRatio", Kind::Ratio, nullptr},
    {"Overall Decompression Ratio", "tolwSysOverallDecompressionRatio", Kind::Ratio, nullptr},
    {"Tx Utilisation Percent", "tolwSysTxUtilisation", Kind::Plain, nullptr},
    {"Rx Utilisation Percent", "tolwSysRxUtilisation", Kind::Plain, nullptr},
};

// Router sections in page order; each heading's anchor matches the link at the same position in
// kRouterLinks, so a section added here needs its link there too.
const ReportSection kRouterSections[] = {
    {"<H3><A NAME=\"BudgetDetails\">Budget Details</a></H3>\n", kSysBudget},
    {"<H3><A NAME=\"CallsBlocked\">Calls Blocked Information</A></H3>\n", kSysBlocked},
    {"<H3><A NAME=\"CallsConnected\">Calls Connected Information</A></H3>\n", kSysConnected},
    {"<H3><A NAME=\"CallInitiation\">Call Initiation Information</A></H3>\n", kSysInitiation},
    {"<H3><A NAME=\"CallUtilisation\">Call Utilisation Information</A></H3>\n", kSysUtilisation},
};

// ---------------------------------------------------------------------------
// One circuit (a peer row).

const ReportRow kPeerBudget[] = {
    {"Budget Status", "tolwPeerBudgetStatus", Kind::Plain, nullptr},
    {"Budget Charge Units", "tolwPeerBudgetChargeUnits", Kind::Plain, nullptr},
    {"Budget Charge Units Used", "tolwPeerBudgetChargeUnitsUsed", Kind::Plain, nullptr},
    {"Budget Charge Units Used Percent", "tolwPeerBudgetChargeUnitsUsedPercent", Kind::Unit, "%"},
    {"Budget Time", "tolwPeerBudgetTime", Kind::Unit, "minutes"},
    {"Budget Time Used", "tolwPeerBudgetTimeUsed", Kind::Unit, "minutes"},
    {"Budget Time Used Percent", "tolwPeerBudgetTimeUsedPercent", Kind::Unit, "%"},
    {"Threshold Percentage", "tolwPeerThresholdPercentage", Kind::Unit, "%"},
    {"Threshold Alarm Action", "tolwPeerThresholdAlarmAction", Kind::Plain, nullptr},
    {"Budget Overdraft Units", "tolwPeerBudgetOverdraftUnits", Kind::Plain, nullptr},
    {"Budget Overdraft Units Used", "tolwPeerBudgetOverdraftUnitsUsed", Kind::Plain, nullptr},
    {"Budget Overdraft Time", "tolwPeerBudgetOverdraftTime", Kind::Unit, "minutes"},
    {"Budget Overdraft Time Used", "tolwPeerBudgetOverdraftTimeUsed", Kind::Unit, "minutes"},
    {"Budget Alarm Status", "tolwPeerBudgetAlarmStatus", Kind::Plain, nullptr},
    {"Budget Profile Status", "tolwPeerBudgetProfileStatus", Kind::Plain, nullptr},
    {"Call Policy Action", "tolwPeerCallPolicyAction", Kind::Plain, nullptr},
};

// IMCT and Idle print as "<n> seconds"; the other rows are Plain.
const ReportRow kPeerFeatures[] = {
    {"IMCT", "tolwPeerIMCT", Kind::Unit, "seconds"},
    {"Idle", "tolwPeerIdle", Kind::Unit, "seconds"},
    {"Blocking Action", "tolwPeerBlockingAction", Kind::Plain, nullptr},
    {"Call Back Action", "tolwPeerCallBackAction", Kind::Plain, nullptr},
    {"Compression Options", "tolwPeerCompressionOptions", Kind::Plain, nullptr},
    {"Minimum Channels", "tolwPeerMinimumChannels", Kind::Plain, nullptr},
    {"Maximum Channels", "tolwPeerMaximumChannels", Kind::Plain, nullptr},
};

// The reason and code rows are Plain, so whatever the agent returns is printed without a unit.
const ReportRow kPeerBlocked[] = {
    {"Out Calls Blocked by Budget", "tolwPeerOutCallsBlockedByBudget", Kind::Plain, nullptr},
    {"In Calls Blocked by Budget", "tolwPeerInCallsBlockedByBudget", Kind::Plain, nullptr},
    {"Out Calls Blocked by Blocking", "tolwPeerOutCallsBlockedByBlocking", Kind::Plain, nullptr},
    {"In Calls Blocked by Blocking", "tolwPeerInCallsBlockedByBlocking", Kind::Plain, nullptr},
    {"Last Disconnect Reason", "tolwPeerLastDisconnectReason", Kind::Plain, nullptr},
    {"Last Call Failure Reason", "tolwPeerLastCallFailureReason", Kind::Plain, nullptr},
    {"Last Network Cause Code", "tolwPeerLastNetworkCauseCode", Kind::Plain, nullptr},
    {"Last Network Diagnostic Code", "tolwPeerLastNetworkDiagCode", Kind::Plain, nullptr},
    {"Last Incoming Reject Reason", "tolwPeerLastIncomingRejectReason", Kind::Plain, nullptr},
};

// Circuit connect times say seconds where the router's say minutes; as everywhere, the number is
// printed as received.
const ReportRow kPeerConnected[] = {
    {"Total Short Calls Out", "tolwPeerTotalShortCallsOut", Kind::Plain, nullptr},
    {"Total Short Calls In", "tolwPeerTotalShortCallsIn", Kind::Plain, nullptr},
    {"Tollwise Time", "tolwPeerTollwiseTime", Kind::Duration, nullptr},
    {"Total Out Calls", "tolwPeerTotalOutCalls", Kind::Plain, nullptr},
    {"Total Connect Time Out", "tolwPeerTotalConnectTimeOut", Kind::Unit, "seconds"},
    {"Average Out Duration", "tolwPeerAverageOutDuration", Kind::Unit, "seconds"},
    {"Total In Calls", "tolwPeerTotalInCalls", Kind::Plain, nullptr},
    {"Total Connect Time In", "tolwPeerTotalConnectTimeIn", Kind::Unit, "seconds"},
    {"Average In Duration", "tolwPeerAverageInDuration", Kind::Unit, "seconds"},
};

const ReportRow kPeerInitiation[] = {
    {"Time since last call", "tolwPeerTimeSinceLastCall", Kind::Unit, "seconds"},
    {"Last Call Initiation Reason", "tolwPeerLastCallInitiationReason", Kind::Plain, nullptr},
    {"TCP/IP Call Initiations", "tolwPeerIpCallInitiations", Kind::Plain, nullptr},
    {"IPX/SPX Call Initiations", "tolwPeerIpxCallInitiations", Kind::Plain, nullptr},
    {"Corvane Phase V Call Initiations", "tolwPeerOsiCallInitiations", Kind::Plain, nullptr},
    {"Corvane Phase IV Call Initiations", "tolwPeerIvCallInitiations", Kind::Plain, nullptr},
    {"Appletalk Call Initiations", "tolwPeerApxCallInitiations", Kind::Plain, nullptr},
    {"Call Back Response Call Initiations", "tolwPeerCallBackResponseCallInitiations", Kind::Plain, nullptr},
    {"Trigger Rip Initiations", "tolwPeerTriggerRipInitiations", Kind::Plain, nullptr},
};

// Four ratios in tenths, then two utilisation rows that are Plain, so their numbers print without
// a "%" despite the label.
const ReportRow kPeerUtilisation[] = {
    {"Overall Compression Ratio", "tolwPeerOverallCompressionRatio", Kind::Ratio, nullptr},
    {"Overall Decompression Ratio", "tolwPeerOverallDecompressionRatio", Kind::Ratio, nullptr},
    {"Recent Compression Ratio", "tolwPeerRecentCompressionRatio", Kind::Ratio, nullptr},
    {"Recent Decompression Ratio", "tolwPeerRecentDecompressionRatio", Kind::Ratio, nullptr},
    {"Tx Utilisation Percent", "tolwPeerTxUtilisation", Kind::Plain, nullptr},
    {"Rx Utilisation Percent", "tolwPeerRxUtilisation", Kind::Plain, nullptr},
};

// The byte counts are Plain and go through static_cast<int>, as every Plain and Unit number does.
const ReportRow kPeerCurrentCall[] = {
    {"Current Call Direction", "tolwPeerCurrentCallDirection", Kind::Plain, nullptr},
    {"Current Call Duration", "tolwPeerCurrentCallDuration", Kind::Unit, "seconds"},
    {"Current Channels", "tolwPeerCurrentChannels", Kind::Plain, nullptr},
    {"Current Call Raw Tx Bytes", "tolwPeerCurrentCallRawTxBytes", Kind::Plain, nullptr},
    {"Current Call Data Tx Bytes", "tolwPeerCurrentCallDataTxBytes", Kind::Plain, nullptr},
    {"Current Call Raw Rx Bytes", "tolwPeerCurrentCallRawRxBytes", Kind::Plain, nullptr},
    {"Current Call Data Rx Bytes", "tolwPeerCurrentCallDataRxBytes", Kind::Plain, nullptr},
    {"Current Call Compression Ratio", "tolwPeerCurrentCallCompressionRatio", Kind::Ratio, nullptr},
    {"Current Call Decompression Ratio", "tolwPeerCurrentCallDecompressionRatio", Kind::Ratio, nullptr},
};

// A text value here, such as "Head <Office> & Co", is printed HTML-escaped as "Head &lt;Office&gt;
// &amp; Co".
const ReportRow kPeerConfiguration[] = {
    {"Called Name", "tolwPeerCalledName", Kind::Plain, nullptr},
    {"Called Address", "tolwPeerCalledAddress", Kind::Plain, nullptr},
    {"Called SubAddress", "tolwPeerCalledSubAddress", Kind::Plain, nullptr},
    {"Calling Name", "tolwPeerCallingName", Kind::Plain, nullptr},
    {"Calling Address", "tolwPeerCallingAddress", Kind::Plain, nullptr},
    {"Calling SubAddress", "tolwPeerCallingSubAddress", Kind::Plain, nullptr},
};

// Circuit sections, paired by position with kCircuitLinks; the BudgetDetails anchor is shared with
// the router list, and only one of the two lists is written to a page.
const ReportSection kCircuitSections[] = {
    {"<H3><A NAME=\"BudgetDetails\">Budget details</A></H3>\n", kPeerBudget},
    {"<H3><A NAME=\"TollwiseFeatureSettings\">Tollwise feature settings</A></H3>\n", kPeerFeatures},
    {"<H3><A NAME=\"CallsBlockedCleared\">Calls Blocked/Cleared Information</A></H3>\n", kPeerBlocked},
    {"<H3><A NAME=\"CallsConnectedHistory\">Calls Connected History Information</A></H3>\n", kPeerConnected},
    {"<H3><A NAME=\"CallInitiationHistory\">Call Initiation History Information</A></H3>\n", kPeerInitiation},
    {"<H3><A NAME=\"CallUtilisationHistory\">Call Utilisation History Information</A></H3>\n",
     kPeerUtilisation},
    {"<H3><A NAME=\"CurrentCall\">Current Call Information</A></H3>\n", kPeerCurrentCall},
    {"<H3><A NAME=\"Configuration\">Configuration Information</A></H3>\n", kPeerConfiguration},
};

// Router link list; it is written before the session is opened, so it appears even when Open
// fails.
const char* const kRouterLinks[] = {
    "<LI><a href=\"#BudgetDetails\">Budget Details</a>\n",
    "<LI><a href=\"#CallsBlocked\">Calls Blocked</a>\n",
    "<LI><a href=\"#CallsConnected\">Calls Connected</a>\n",
    "<LI><a href=\"#CallInitiation\">Call Initiation</a>\n",
    "<LI><a href=\"#CallUtilisation\">Call Utilisation</a>\n",
};

// Circuit link list, one entry per kCircuitSections heading in the same order.
const char* const kCircuitLinks[] = {
    "<LI><a href=\"#BudgetDetails\">Budget Details</a>\n",
    "<LI><a href=\"#TollwiseFeatureSettings\">Tollwise Feature Settings</a>\n",
    "<LI><a href=\"#CallsBlockedCleared\">Calls Blocked/Cleared</a>\n",
    "<LI><a href=\"#CallsConnectedHistory\">Calls Connected History</a>\n",
    "<LI><a href=\"#CallInitiationHistory\">Call Initiation History</a>\n",
    "<LI><a href=\"#CallUtilisationHistory\">Call Utilisation History</a>\n",
    "<LI><a href=\"#CurrentCall\">Current Call</a>\n",
    "<LI><a href=\"#Configuration\">Configuration</a>\n",
};

// The MIB groups whose objects the report reads.
const DWORD kSysGroup[] = {1, 3, 6, 1, 4, 1, 88801, 2, 18, 20, 3, 1, 1};
// Circuit rows are read at this path plus ".<object>.<circuit>", so the circuit number is the
// instance index; router rows use kSysGroup with ".0".
const DWORD kPeerEntry[] = {1, 3, 6, 1, 4, 1, 88801, 2, 18, 20, 3, 1, 2, 2, 1};

// Bytes read for the help address; the buffer holds one more zeroed byte so the text stays
// terminated even when the value fills all of them.
const int kMaximumHelpAddress = 260;

// The format attribute lets the compiler check the arguments of every Append call against its
// printf format.
void Append(std::string& page, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats with printf rules and appends the result to page; vasprintf allocates exactly the needed
// size, so there is no fixed length limit.
void Append(std::string& page, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char* text = nullptr;
    int length = vasprintf(&text, format, arguments);
    va_end(arguments);
    // A failed format (negative length) or an empty result appends nothing.
    if (length > 0)
        page.append(text, static_cast<std::size_t>(length));
    std::free(text);
}

// The group's path as the MIB names its nodes (".iso.org..."); its numbers where a node is missing.
CString GroupPath(std::span<const DWORD> oid)
{
    // Builds the named form by descending the MIB tree one sub-identifier at a time.
    CString labels;
    std::size_t named = 0;
    const tree* node = CMIB::GetTree();
    for (DWORD subid : oid)
    {
        // Scans the siblings at the current level until one carries this sub-identifier; its label
        // is appended and its child becomes the next level.
        while (node != NULL && node->subid != subid)
            node = CMIB::GetNext(node);
        // A sub-identifier absent at its level ends the walk early, leaving named short of the
        // path's length.
        if (node == NULL)
            break;
        labels += ".";
        labels += CMIB::GetLabel(node);
        ++named;
        node = CMIB::GetChild(node);
    }
    // Only a path whose every node was found is returned as labels; a partial label path is
    // discarded.
    if (named == oid.size())
        return labels;
    // Fallback: the whole path as dotted numbers, e.g. {1, 3, 6} gives ".1.3.6".
    CString numbers;
    for (DWORD subid : oid)
    {
        CString part;
        part.Format(".%u", subid);
        numbers += part;
    }
    return numbers;
}

// Writes the body of one report into a page owned by the caller; Write is the only entry and opens
// and closes its own session.
class CallCostReport
{
public:
    // helpBase is the prefix of every row's help link; an empty base makes each link start with
    // "/".
    CallCostReport(std::string& page, CString helpBase) : m_page(page), m_strHelpBase(std::move(helpBase)) {}

    // Steps after the page head; every CSNMPException passes through.
    void Write(const CString& host, const CString& community, int port, int circuit)
    {
        // The MIB is loaded before anything is written, so an exception from it (as with the
        // test's missing MIB file) leaves the body holding only the exception text, with no H1.
        m_mib.Initialize();
        // The host comes from the program's arguments and is escaped before it enters the heading.
        Append(m_page, "<H1>%s router details</H1>\n", HtmlEscape(host).c_str());
        m_page += "<UL>\n";
        // circuit is an atoi result, so any argument that is not a number, as well as "0", selects
        // the router page.
        if (circuit == 0)
            for (const char* link : kRouterLinks)
                m_page += link;
        else
            for (const char* link : kCircuitLinks)
                m_page += link;
        m_page += "</UL>\n";

        // When the session cannot be opened the page ends after the link list, with no general
        // details and no tables.
        if (!m_session.Open(host, community, port, FALSE))
            return;
        WriteGeneralDetails();
        if (circuit == 0)
        {
            m_page += "<H2>Overall details</H2>\n";
            // Router objects are scalars, hence the ".0" instance on every variable.
            WriteSections(kRouterSections, GroupPath(kSysGroup), ".0");
        }
        else
        {
            Append(m_page, "<H2>Circuit %d details</H2>\n", circuit);
            CString instance;
            // Circuit 2 gives ".2", so its rows read names such as "<peer
            // path>.tolwPeerBudgetStatus.2".
            instance.Format(".%d", circuit);
            WriteSections(kCircuitSections, GroupPath(kPeerEntry), instance);
        }
        // Reached only after every row, since an exception thrown by a get passes straight out of
        // Write.
        m_session.Close();
    }

private:
    // Prints the agent's description and uptime; each is skipped when its get fails or returns
    // another type.
    void WriteGeneralDetails()
    {
        m_page += "<H2>General details</H2>\n";
        CSNMPVariant description;
        if (m_session.SendGetRequest("system.sysDescr.0", description) && description.IsString())
            Append(m_page, "<P>%s\n", HtmlEscape(description.GetString()).c_str());
        CSNMPVariant uptime;
        // sysUpTime counts hundredths of a second: 9000000 ticks become 90000 seconds, printed as
        // "1 days 01:00:00".
        if (m_session.SendGetRequest("system.sysUpTime.0", uptime) && uptime.IsNumber())
            Append(m_page, "<P>Uptime: %s\n", FormatDuration(uptime.GetNumber() / 100).c_str());
    }

    // Each section's table is closed just before the next heading and the last one after the loop,
    // so every heading stands outside a table.
    void WriteSections(std::span<const ReportSection> sections, const CString& group, const CString& instance)
    {
        bool first = true;
        for (const ReportSection& section : sections)
        {
            if (!first)
                m_page += "</TABLE>\n";
            first = false;
            m_page += section.heading;
            m_page += "<TABLE BORDER=1>\n";
            for (const ReportRow& row : section.rows)
                WriteRow(row, group + "." + row.object + instance);
        }
        m_page += "</TABLE>\n";
    }

    // Writes one table row: a label linking to the object's anchor on the help page, then the
    // value cell.
    void WriteRow(const ReportRow& row, const CString& variable)
    {
        // Every row starts empty: a failed or missing get prints no value.
        CSNMPVariant value;
        // The result is ignored; a failed get leaves value empty and the row still appears.
        m_session.SendGetRequest(variable, value);
        m_page += "<TR>\n";
        Append(m_page, "<TD WIDTH=300><a href=\"%s/Tollwise_snmpv2.html#%s\">%s</a></TD>\n",
               HtmlEscape(m_strHelpBase).c_str(), HtmlEscape(row.object).c_str(), row.label);
        WriteValueCell(row, value);
        m_page += "</TR>\n";
    }

    // Picks the cell text from the row's kind when the value is a number; any other value falls
    // through to the text form below.
    void WriteValueCell(const ReportRow& row, const CSNMPVariant& value)
    {
        if (value.IsNumber())
        {
            switch (row.kind)
            {
            case Kind::Plain:
                // Numbers are narrowed to int before printing with "%d".
                Append(m_page, "<TD WIDTH=200>%d</TD>\n", static_cast<int>(value.GetNumber()));
                return;
            case Kind::Unit:
                // E.g. 30 on the Budget Period row prints "30 days".
                Append(m_page, "<TD WIDTH=200>%d %s</TD>\n", static_cast<int>(value.GetNumber()), row.unit);
                return;
            case Kind::Ratio:
                // The agent gives ratios in tenths: 123 prints as "  12.3" and 0 as "   0.0",
                // since "%6.1f" pads to six characters.
                Append(m_page, "<TD WIDTH=200>%6.1f</TD>\n", static_cast<double>(value.GetNumber()) * 0.1);
                return;
            case Kind::Duration:
                Append(m_page, "<TD WIDTH=200>%s</TD>\n", FormatDuration(value.GetNumber()).c_str());
                return;
            }
        }
        // A Ratio row with a text or empty value writes no value cell, so that table row has only
        // its label cell.
        if (row.kind == Kind::Ratio)
            return;
        // Plain, Unit and Duration rows with a non-number value print the escaped text; a Unit row
        // then shows no unit.
        Append(m_page, "<TD WIDTH=200>%s</TD>\n", HtmlEscape(value.GetString()).c_str());
    }

    // The caller's page; it must outlive the report.
    std::string& m_page;
    CString m_strHelpBase;
    // Loaded by Write through Initialize before any get request.
    CMIB m_mib;
    // Opened and closed within Write.
    CSNMP m_session;
};
} // namespace

// Splits seconds into whole days of 86400 and the remainder's hours, minutes and seconds: 90061
// gives 1, 1, 1 and 1, i.e. "1 days 01:01:01"; "days" is used even for one.
std::string FormatDuration(long seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d days %02d:%02d:%02d", static_cast<int>(seconds / 86400),
                  static_cast<int>(seconds % 86400 / 3600), static_cast<int>(seconds % 3600 / 60),
                  static_cast<int>(seconds % 60));
    return text;
}

// Reads the help base from the "Web URL" value under SNMP_SETTINGS_KEY in HKEY_LOCAL_MACHINE.
CString ReadHelpBaseAddress()
{
    HKEY hKey = NULL;
    // A missing key gives an empty address, and so links starting with "/".
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SNMP_SETTINGS_KEY, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return CString();
    BYTE value[kMaximumHelpAddress + 1] = {};
    DWORD size = kMaximumHelpAddress;
    DWORD type = 0;
    CString address;
    // Only a REG_SZ value that fits the buffer is used; another type, a longer value or a missing
    // value leaves the address empty.
    if (RegQueryValueEx(hKey, "Web URL", NULL, &type, value, &size) == ERROR_SUCCESS && type == REG_SZ)
        address = reinterpret_cast<const char*>(value);
    // The key is closed on every path that opened it.
    RegCloseKey(hKey);
    return address;
}

// Always writes a complete page, CGI header through closing tags, whatever the arguments.
void WriteCallCostReport(const std::vector<CString>& arguments, std::string& page)
{
    // Arguments are host, community, port, circuit and an optional refresh interval; any other
    // count gives the error page and no SNMP traffic.
    const bool complete = arguments.size() == 4 || arguments.size() == 5;
    // The CGI header ends with an empty line before the HTML.
    page += "Content-type: text/html\n\n";
    page += "<HTML>\n";
    page += "<HEAD>\n";
    // Only a fifth argument adds a refresh: "30" gives CONTENT="30", and a non-number gives 0
    // through atoi.
    if (arguments.size() == 5)
        Append(page, "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"%d\">\n", std::atoi(arguments[4]));
    page += "<TITLE>Router details</TITLE>\n";
    page += "</HEAD>\n";
    page += "<BODY>\n";
    if (!complete)
        page += "<H2>ERROR: Insufficient arguments</H2>\n</H2>\n";
    else
    {
        // The help address is read only when there are enough arguments to build a report.
        CallCostReport report(page, ReadHelpBaseAddress());
        try
        {
            // Port and circuit go through atoi, so a non-numeric value becomes 0.
            report.Write(arguments[0], arguments[1], std::atoi(arguments[2]), std::atoi(arguments[3]));
        }
        catch (CSNMPException* e)
        {
            // The message follows whatever the report had written so far and is escaped like any
            // outside text.
            Append(page, "<P>SNMPException: %s\n", HtmlEscape(e->m_strMessage).c_str());
            // The exception is thrown as a pointer; Delete frees it once its message has been
            // copied into the page.
            e->Delete();
        }
    }
    // Reached after the error branch and after a caught exception alike, so the page is always
    // closed.
    page += "</BODY>\n";
    page += "</HTML>\n";
}
