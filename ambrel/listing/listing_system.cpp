// The SYSTEM CONFIGURATION section: its frame, the general settings of block 2
// with their defaults, the telephone number mapping, the time server, the
// disabled interfaces, the out-of-band management port, the users (never their
// passwords), the four per-interface tables, the event timestamp type and the
// patched variables. Event logging is listing_eventlog.cpp; the V.25bis
// datalinks and the virtual circuits are listing_dialcircuits.cpp.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/sys/eventlogrecords.h"
#include "sram/records/sys/systemrecords.h"

#include <utility>
#include <vector>

using listing::Columns;
using listing::Dashes;
using listing::Setting;

namespace
{
// Texts that LoadText returns for these numbers across the section, including the shared "= ",
// "Count" and "Interface" used by the tables and general settings.
const CListingStringTable kSystemStrings{
    {1131, "Disabled"},
    {1133, "= "},
    {1134, "Enabled"},
    {1171, "Count"},
    {1178, "Undefined"},
    {1248, "Interface"},
    {1272, "OFF"},
    {1290, "Interface Receive Buffers"},
    {1291, "* No Buffers Configured for any Interface"},
    {1292, "Number of Buffers (Receive Buffers)"},
    {1293, "Receive Low Water Mark Configuration"},
    {1294, "* No Receive Buffers Found"},
    {1295, "Interface Down-Notify Configuration"},
    {1296, "* No Interfaces Set with"},
    {1297, "  Down-Notify Time Value."},
    {1298, "Down-Notify Time (sec)"},
    {1299, "Interfaces Reserved for WAN Restoral"},
    {1300, "* No Interfaces Reserved "},
    {1301, "  For WAN Restoral"},
    {1302, "Out-Of-Band Management Speed"},
    {1303, "OBM Ready-To-Send is"},
    {1304, "UPTIME"},
    {1305, "Time of Day"},
    {1306, "General System Information"},
    {1307, "Patch Variable Configuration"},
    {1308, "* No Patches Have Been Made"},
    {1309, "Patch Information"},
    {1310, "Name = "},
    {1311, "Value = "},
    {1524, "Event Logging System Timestamp Type = "},
};

// Console speed without a record: 9600 with autobaud.
constexpr DWORD kAutobaud = 0x80000000u;
// ConsoleSpeed shows this default as "9600 bps [Autobaud]".
constexpr DWORD kDefaultBaud = kAutobaud | 9600u;

// A general setting: the label, "= " in column 38 and the value.
CString General(const CString& label, const CString& value)
{
    // The label is padded to stop 38, so every general value starts after an "= " in the same
    // column.
    return Columns({{label, 38}, {CConfigListing::LoadText(1133)}, {value}});
}

CString ConsoleSpeed(DWORD rawBaud)
{
    // Only the low 16 bits hold the speed, and bit 31 only adds the Autobaud tag; any other high
    // bits are dropped. For example, 0x4B00 prints "19200 bps".
    CString text = listing::Unsigned(rawBaud & 0xFFFFu) + " bps";
    if ((rawBaud & kAutobaud) != 0)
        text += " [Autobaud]";
    return text;
}

// The name of the exact permission value; any other combination is custom.
CString PermissionName(WORD permission)
{
    // Only exact values match: 63 is Administrator, but 62, 64 or 0 is Custom.
    switch (permission)
    {
    case 127:
        return "Technical Support";
    case 63:
        return "Administrator";
    case 13:
        return "Operator";
    case 5:
        return "Monitor";
    default:
        return "Custom";
    }
}

// One table of the per-interface family: "Count" and "Interface" and, with a
// third heading, a third column; each row is followed by an empty line.
// values(record) gives the texts of the second and third columns.
template <class Record, class Values>
void ListInterfaceTable(CConfigListing& out, CSRAMFile* image, std::initializer_list<UINT> note,
                        UINT thirdHeading, Values values)
{
    // With no record, the given note ids print one per line and no headings appear, so an empty
    // table shows only its note.
    if (listing::Count<Record>(image) == 0)
    {
        for (const UINT id : note)
            out.AddLine(CConfigListing::LoadText(id));
        return;
    }
    const CString count = CConfigListing::LoadText(1171);
    const CString interfaceHeading = CConfigListing::LoadText(1248);
    // A third heading of 0 means a two-column table, and the callback's third text is then
    // ignored.
    if (thirdHeading != 0)
    {
        out.AddLine(Columns({{count, 8}, {interfaceHeading, 20}, {CConfigListing::LoadText(thirdHeading)}}));
        out.AddLine(listing::Underline({{6, 2}, {10, 2}, {35, 2}}));
    }
    else
    {
        out.AddLine(Columns({{count, 8}, {interfaceHeading}}));
        out.AddLine(listing::Underline({{6, 2}, {10, 2}}));
    }
    out.AddBlankLines(1);
    listing::ForEach<Record>(image,
                             [&](UINT instance, const Record& record)
                             {
                                 const auto [second, third] = values(record);
                                 // The first column is the record's instance number, not an
                                 // interface; the interface text comes from the callback.
                                 const CString number = listing::Unsigned(instance);
                                 out.AddLine(thirdHeading != 0 ? Columns({{number, 8}, {second, 20}, {third}})
                                                               : Columns({{number, 8}, {second}}));
                                 out.AddBlankLines(1);
                             });
}
} // namespace

void CConfigListing::ListSystem(CSRAMFile* image)
{
    AddBlankLines(2);
    AddBoxedTitle("SYSTEM CONFIGURATION");
    AddSubTitle("General Top Level Configuration");
    AddBlankLines(1);
    ListSystemGeneral(image);
    AddSubTitle("Telephone Number Mapping Configuration");
    ListTelephoneNumberMapping(image);
    AddSubTitle("System Time Configuration");
    AddBlankLines(1);
    ListSystemTime(image);
    AddSubTitle("Interface State Configuration");
    ListInterfaceStates(image);
    AddSubTitle("Out-of-Band Management Configuration");
    ListOutOfBandManagement(image);
    AddSubTitle("User Configuration");
    ListUsers(image);
    AddSubTitle("Event Logging System Configuration");
    AddBlankLines(2);
    ListEventLogging(image);
    AddSubTitle("V25bis Configuration");
    AddBlankLines(2);
    ListV25bis(image);
    AddBlankLines(2);
    AddSubTitle("Virtual Circuit Information");
    AddBlankLines(2);
    ListVirtualCircuits(image);
    AddBlankLines(2);

    // Each remaining subsection is a title id paired with a member to call. They run in array
    // order, and each is followed by three blank lines.
    const struct
    {
        UINT title;
        void (CConfigListing::*body)(CSRAMFile*);
    } tables[] = {
        {1290, &CConfigListing::ListReceiveBuffers},    {1293, &CConfigListing::ListReceiveLowWaterMarks},
        {1295, &CConfigListing::ListDownNotify},        {1299, &CConfigListing::ListWANRestoralReserved},
        {1306, &CConfigListing::ListGeneralSystemInfo}, {1307, &CConfigListing::ListPatches},
    };
    for (const auto& table : tables)
    {
        AddSubTitle(LoadText(table.title));
        (this->*table.body)(image);
        AddBlankLines(3);
    }
}

void CConfigListing::ListSystemGeneral(CSRAMFile* image)
{
    // Placeholders used when a record is absent: text settings show [NONE], and the packet size
    // and global buffer count show [AUTO-CONFIGURED].
    const CString none = "[NONE]";
    const CString automatic = "[AUTO-CONFIGURED]";

    const CHOSTRecord* host = listing::Find<CHOSTRecord>(image, 1);
    AddLine(General("Host Name", host != NULL ? listing::Printable(host->get_hostname()) : none));
    const CPSIZRecord* packetSize = listing::Find<CPSIZRecord>(image, 1);
    AddLine(General("Maximum Packet Size",
                    packetSize != NULL ? listing::Unsigned(packetSize->get_maxpsize()) : automatic));
    const CMAXPRecord* buffers = listing::Find<CMAXPRecord>(image, 1);
    AddLine(General("Maximum Number of Global Buffers",
                    buffers != NULL ? listing::Unsigned(buffers->get_maxp()) : automatic));
    // Absent records fall back to fixed numbers: 64 restarts here, a disposition of 3, the
    // autobaud default speed and a 0-minute inactivity timer.
    const CBHRSRecord* restarts = listing::Find<CBHRSRecord>(image, 1);
    AddLine(General("Number of Restarts before Reload/Dump",
                    listing::Unsigned(restarts != NULL ? restarts->get_bhrs() : 64)));
    // The logging level has no fallback; without its record the line is left out.
    if (const CLOGLRecord* level = listing::Find<CLOGLRecord>(image, 1))
        AddLine(General("Initial Logging Level", listing::Unsigned(level->get_log_level())));
    const CLOGDRecord* disposition = listing::Find<CLOGDRecord>(image, 1);
    AddLine(
        General("Logging Disposition", listing::Signed(disposition != NULL ? disposition->get_logd() : 3)));
    const CBAUDRATERecord* baud = listing::Find<CBAUDRATERecord>(image, 1);
    AddLine(General("Console Baud Rate (Speed)",
                    ConsoleSpeed(baud != NULL ? baud->get_raw_baud() : kDefaultBaud)));
    const CIACTIMRecord* inactivity = listing::Find<CIACTIMRecord>(image, 1);
    AddLine(General("Console Inactivity Timer (minutes)",
                    listing::Unsigned(inactivity != NULL ? inactivity->get_timer() : 0)));
    // These three are set by the presence of their record alone.
    AddLine(
        General("Field Service Access", listing::EnabledText(listing::Find<CPPASSRecord>(image, 1) != NULL)));
    AddLine(General("Physical Console Login",
                    listing::EnabledText(listing::Find<CCLOGRecord>(image, 1) != NULL)));
    AddLine(General("Modem Control", listing::EnabledText(listing::Find<CMSIGRecord>(image, 1) != NULL)));
    const CCONTACTRecord* contact = listing::Find<CCONTACTRecord>(image, 1);
    AddLine(General("Contact Person for this Node",
                    contact != NULL ? listing::Printable(contact->get_contact()) : none));
    const CLOCATIONRecord* location = listing::Find<CLOCATIONRecord>(image, 1);
    AddLine(General("Location of this Node",
                    location != NULL ? listing::Printable(location->get_location()) : none));
}

// Rows are numbered by record instance, in ForEach order, with the assigned name and the dial
// address as printable text.
void CConfigListing::ListTelephoneNumberMapping(CSRAMFile* image)
{
    if (listing::Count<CV25BCIRMAPRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* Telephone Number Mapping");
        AddLine("  Configuration Not Found.");
        return;
    }
    AddLine(Columns({{"Count", 10}, {"Address Assigned Name", 35}, {"Network Address"}}));
    AddLine(Columns({{Dashes(8), 10}, {Dashes(23), 35}, {Dashes(30)}}));
    AddBlankLines(1);
    listing::ForEach<CV25BCIRMAPRecord>(image,
                                        [&](UINT instance, const CV25BCIRMAPRecord& mapping)
                                        {
                                            AddLine(
                                                Columns({{listing::Unsigned(instance), 10},
                                                         {listing::Printable(mapping.get_v25b_assign()), 35},
                                                         {listing::Printable(mapping.get_v25b_dial())}}));
                                        });
}

void CConfigListing::ListSystemTime(CSRAMFile* image)
{
    const CDAYTIMERecord* time = listing::Find<CDAYTIMERecord>(image, 1);
    if (time == NULL)
    {
        AddBlankLines(1);
        AddLine("* No System Time Information");
        AddLine("  Has Been Found.");
        return;
    }
    // Only the first server address and the first update interval are shown.
    AddLine(Setting("IP Address of the Server", 25, time->get_host(0).GetIPAddress()));
    AddBlankLines(1);
    // The zone is kept in seconds; the quotient is truncated toward zero.
    AddLine(Setting("Timer Minutes From GMT", 25, listing::Signed(time->get_zone() / 60)));
    AddBlankLines(1);
    AddLine("Minutes  Between");
    AddLine(Setting("Synchronous Requests", 25, listing::Signed(time->get_update(0))));
}

void CConfigListing::ListInterfaceStates(CSRAMFile* image)
{
    // Interface records only fix how many numbers exist; the disabled records name which ones are
    // disabled.
    const UINT interfaces = listing::Count<CIFRECRecord>(image);
    if (interfaces == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interfaces Have Been");
        AddLine("  Configured For This Router.");
        return;
    }
    if (listing::Count<CINTDISRecord>(image) == 0)
    {
        AddLine("* No Interfaces Have");
        AddLine("  Been Found Disabled.");
        return;
    }
    AddLine(Columns({{"Interface", 12}, {"State"}}));
    AddLine(Columns({{Dashes(10), 12}, {Dashes(10)}}));
    AddBlankLines(1);

    // Rows in ascending interface number, one per record naming it; numbers
    // beyond the interfaces are not listed.
    std::vector<UINT> disabled(interfaces, 0);
    listing::ForEach<CINTDISRecord>(image,
                                    [&](UINT, const CINTDISRecord& record)
                                    {
                                        // Example: with 3 interfaces and records naming 2, 0, 2
                                        // and 7, the rows are 0, 2 and 2, and 7 is dropped.
                                        if (record.get_srintno() < interfaces)
                                            ++disabled[record.get_srintno()];
                                    });
    bool listed = false;
    for (UINT number = 0; number < interfaces; ++number)
    {
        for (UINT row = 0; row < disabled[number]; ++row)
        {
            AddLine(Columns({{listing::Unsigned(number), 12}, {LoadText(1131)}}));
            listed = true;
        }
    }
    // Reached when every disabled record named a number out of range.
    if (!listed)
    {
        AddBlankLines(2);
        AddLine("[NONE] Found to be Disabled");
    }
}

void CConfigListing::ListOutOfBandManagement(CSRAMFile* image)
{
    AddUnderlinedHeading("Hub Information");
    const COBM_ADDRRecord* address = listing::Find<COBM_ADDRRecord>(image, 1);
    AddLine(Setting("Out-Of-Band Management IP Address", 35,
                    address != NULL ? address->get_obm_addr().GetIPAddress() : CString("0.0.0.0")));
    AddLine(
        Setting(LoadText(1303), 35, listing::EnabledText(listing::Find<COBM_RTSRecord>(image, 1) != NULL)));
    const COBM_SPEEDRecord* speed = listing::Find<COBM_SPEEDRecord>(image, 1);
    AddLine(Setting(LoadText(1302), 35, listing::Unsigned(speed != NULL ? speed->get_obm_speed() : 9600u)));
}

void CConfigListing::ListUsers(CSRAMFile* image)
{
    if (listing::Count<CUSERRecord>(image) == 0)
    {
        AddLine("* No Users Have Been Configured");
        AddLine("  For This Router.");
        return;
    }
    // Version 1 is shown when no version record exists.
    const CVERSRecord* version = listing::Find<CVERSRecord>(image, 1);
    AddLine(
        Setting("SRAM Version Number", 25, listing::Unsigned(version != NULL ? version->get_version() : 1)));
    AddBlankLines(3);
    AddLine(Columns({{"Count", 7}, {"User", 35}, {"Permission"}}));
    AddLine(Columns({{Dashes(6), 7}, {Dashes(25), 35}, {Dashes(25)}}));
    AddBlankLines(1);
    // The password field is never read.
    listing::ForEach<CUSERRecord>(image,
                                  [&](UINT instance, const CUSERRecord& user)
                                  {
                                      AddLine(Columns({{listing::Unsigned(instance), 7},
                                                       {listing::Printable(user.get_name()), 35},
                                                       {PermissionName(user.get_permission())}}));
                                      AddBlankLines(1);
                                  });
    AddBlankLines(2);
    const CCLOGRecord* login = listing::Find<CCLOGRecord>(image, 1);
    // Unlike Physical Console Login in the general settings, which needs only the record, this
    // line needs the record and an enabled field of exactly 1.
    AddLine(CString("Console Login is ") + listing::EnabledText(login != NULL && login->get_enabled() == 1));
}

void CConfigListing::ListReceiveBuffers(CSRAMFile* image)
{
    // Each row takes the interface and the buffer count from its record.
    ListInterfaceTable<CRCVBUFSRecord>(*this, image, {1291}, 1292,
                                       [](const CRCVBUFSRecord& record) {
                                           return std::pair(listing::Unsigned(record.get_rpkt_int()),
                                                            listing::Unsigned(record.get_rpkt_buffs()));
                                       });
}

void CConfigListing::ListReceiveLowWaterMarks(CSRAMFile* image)
{
    ListInterfaceTable<CRCVLOWRecord>(*this, image, {1294}, 1292,
                                      [](const CRCVLOWRecord& record)
                                      {
                                          // The second column takes lwpkt converted to int and
                                          // printed signed; the third takes the buffer count.
                                          return std::pair(
                                              listing::Signed(static_cast<int>(record.get_lwpkt())),
                                              listing::Unsigned(record.get_lspkt_buffs()));
                                      });
}

void CConfigListing::ListDownNotify(CSRAMFile* image)
{
    ListInterfaceTable<CDNTFYTIMERecord>(*this, image, {1296, 1297}, 1298,
                                         [](const CDNTFYTIMERecord& record) {
                                             return std::pair(listing::Unsigned(record.get_dntfy_int()),
                                                              listing::Unsigned(record.get_dntfy_tim()));
                                         });
}

void CConfigListing::ListWANRestoralReserved(CSRAMFile* image)
{
    // A third heading of 0 gives a two-column table, so the empty text never prints.
    ListInterfaceTable<CINTRSTRecord>(
        *this, image, {1300, 1301}, 0,
        [](const CINTRSTRecord& record)
        { return std::pair(listing::Unsigned(record.get_intrst_wan()), CString()); });
}

void CConfigListing::ListGeneralSystemInfo(CSRAMFile* image)
{
    CString type;
    if (const CELS_TIMERecord* timestamp = listing::Find<CELS_TIMERecord>(image, 1))
    {
        // Values 0, 1 and 2 select OFF, UPTIME and Time of Day. Any other value leaves the text
        // empty, so the line ends after its label.
        switch (timestamp->get_timestamp())
        {
        case 0:
            type = LoadText(1272);
            break;
        case 1:
            type = LoadText(1304);
            break;
        case 2:
            type = LoadText(1305);
            break;
        default:
            break;
        }
    }
    else
    {
        // Undefined is used only when the timestamp record is missing.
        type = LoadText(1178);
    }
    AddLine(LoadText(1524) + type);
}

void CConfigListing::ListPatches(CSRAMFile* image)
{
    if (listing::Count<CPATCHRecord>(image) == 0)
    {
        AddLine(LoadText(1308));
        return;
    }
    AddBlankLines(2);
    AddLine(Columns({{LoadText(1171), 8}, {LoadText(1309)}}));
    AddLine(listing::Underline({{6, 2}, {70, 0}}));
    AddBlankLines(1);
    listing::ForEach<CPATCHRecord>(
        image,
        [&](UINT instance, const CPATCHRecord& patch)
        {
            AddLine(Columns(
                {{listing::Unsigned(instance), 8}, {LoadText(1310) + listing::Printable(patch.get_name())}}));
            // The value is converted to int, so it prints signed. It sits on its own line,
            // indented 8 spaces, under the patch name.
            AddLine(CString(' ', 8) + LoadText(1311) + listing::Signed(static_cast<int>(patch.get_value())));
            AddBlankLines(1);
        });
}
