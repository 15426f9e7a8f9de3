/*
 * Builds a plain-text report of a configuration image, one line at a time, either held in memory
 * or streamed to a file. AddLine is the only sink: until WriteLinesTo gets a file the lines are
 * held in m_Lines; after that they are packed into a 64 KB buffer that WriteBufferedLines empties
 * into the file. Generate calls the section writers in a fixed order, and the layout helpers and
 * name look-ups here are what those writers share. Call WriteLinesTo(NULL) after the last line so
 * the buffered tail reaches the file.
 */
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingstrings.h"
#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"

#include <cstring>
#include <string_view>

namespace
{
// The router's own datalink numbering of interface record 3/1.
const char* const kDatalinkNames[] = {
    "[NONE]",
    "Raduror Serial Line",
    "Point to Point Protocol",
    "X.25 Protocol",
    "Frame Relay",
    "SDLC Relay",
    "IBM SDLC",
    "V.25 bis",
};

// The interface boards and encapsulation kinds of the router family, by
// hardware type (7 and 57 are the same token-ring board).
const struct
{
    // The number matched against the hardware type of interface record 3/1; FindHardwareTypeName
    // returns the first entry whose number matches.
    short type;
    const char* name;
} kHardwareTypes[] = {
    {7, "Token Ring"},
    {8, "Self Boot Hardware Type"},
    {11, "Serial Board with X.25"},
    {12, "Serial Board with Frame Relay"},
    {13, "Serial Board with SDLC"},
    {14, "Serial Board with V.25 bis"},
    {15, "Serial Board with Multilink PPP"},
    {16, "Serial Board with PPP"},
    {17, "Dual Serial Board with PPP"},
    {18, "Dual Serial Board with Frame Relay"},
    {19, "Dual Serial Board with X.25"},
    {20, "Dual Serial Board with SDLC"},
    {21, "Serial Line without Datalink"},
    {22, "Dual Serial Board with V.25 bis"},
    {23, "Dual Serial Board with Multilink PPP"},
    {24, "ISDN Basic Rate with PPP"},
    {25, "ISDN Basic Rate with Raduror Serial Line"},
    {26, "ISDN Basic Rate with Multilink PPP"},
    {27, "ISDN Basic Rate with X.25"},
    {28, "ISDN Basic Rate with Frame Relay"},
    {29, "ISDN Basic Rate without Datalink"},
    {30, "ISDN Basic Rate Dial Circuit"},
    {31, "ISDN Basic Rate Interface"},
    {33, "SCC Serial Line"},
    {34, "SCC Serial with PPP"},
    {35, "SCC Serial with Frame Relay"},
    {36, "SCC Serial with X.25"},
    {37, "SCC Serial with Multilink PPP"},
    {38, "Null Device"},
    {40, "Dial Circuit with PPP"},
    {41, "Dial Circuit with Raduror Serial Line"},
    {42, "SCC Serial with Multilink PPP Dial"},
    {43, "SCC Serial with SDLC"},
    {44, "Quad Serial Line"},
    {45, "Quad Serial with PPP"},
    {46, "Quad Serial with Frame Relay"},
    {47, "Quad Serial with X.25"},
    {48, "Quad Serial with Multilink PPP"},
    {51, "ISDN Primary Rate E1"},
    {52, "ISDN Primary Rate T1"},
    {56, "Ethernet"},
    {57, "Token Ring"},
    {58, "High Speed Serial Line"},
    {59, "Synchronous Serial Line"},
    {60, "High Speed Serial with PPP"},
    {61, "Asynchronous Serial Line"},
    {62, "High Speed Serial with Frame Relay"},
    {63, "High Speed Serial with X.25"},
    {64, "V.25 bis Dial Interface"},
    {65, "High Speed Serial with Multilink PPP"},
    {66, "Switched Ethernet"},
    {67, "FDDI"},
    {68, "PPP over Frame Relay"},
    {69, "High Speed Serial with SDLC"},
    {70, "ISDN Primary Rate Dial Circuit"},
    {80, "Virtual Circuit Interface"},
    {84, "X.25 over LLC2"},
    {85, "PPP over Frame Relay Bundle Member"},
    {86, "Virtual Interface"},
    {87, "Multilink Bundle"},
    {88, "Multilink PPP Dial Bundle"},
    {89, "Frame Relay Switched Virtual Circuit"},
    {102, "High Speed Serial with Multilink PPP Dial"},
};

// A linear scan of the table; a number with no entry, such as 9, gives nullptr, which
// HardwareTypeNameOf turns into "Undefined Type".
const char* FindHardwareTypeName(short type)
{
    for (const auto& entry : kHardwareTypes)
    {
        if (entry.type == type)
            return entry.name;
    }
    return nullptr;
}
} // namespace

CConfigListing::CConfigListing() = default;

CConfigListing::~CConfigListing()
{
    m_Lines.RemoveAll();
}

// ---- Lines ----

namespace
{
// Bytes gathered before they are written to the listing's file.
constexpr size_t kOutputBufferSize = 64 * 1024;
} // namespace

void CConfigListing::AddLine(const CString& line)
{
    // Without an output file the line is held and nothing is buffered.
    if (m_pOutput == NULL)
    {
        m_Lines.Add(line);
        return;
    }
    const std::string_view text = line.View();
    // Each line takes its length plus 2 bytes for the CR LF written before it. For example, with
    // 65,530 bytes used, a 10-character line needs 12 bytes but only 6 remain, so the buffer is
    // written out first and the line starts a fresh buffer.
    if (text.size() + 2 > kOutputBufferSize - m_OutputUsed)
    {
        WriteBufferedLines();
        // A line whose length plus 2 exceeds the whole buffer (more than 65,534 characters) skips
        // the buffer and is written directly, still preceded by CR LF.
        if (text.size() + 2 > kOutputBufferSize)
        {
            m_pOutput->Write("\r\n", 2);
            m_pOutput->Write(text.data(), static_cast<UINT>(text.size()));
            return;
        }
    }
    // The line separator comes before each line, so the file starts with CR LF and has none after
    // the last line.
    char* const end = m_OutputBuffer.get() + m_OutputUsed;
    end[0] = '\r';
    end[1] = '\n';
    std::memcpy(end + 2, text.data(), text.size());
    m_OutputUsed += text.size() + 2;
}

void CConfigListing::WriteLinesTo(CFile* file)
{
    // Bytes buffered for the previous file are written to it before the switch, so they never
    // reach the new one.
    if (m_pOutput != NULL)
        WriteBufferedLines();
    // Lines already held in m_Lines stay there; they are not copied to the new file.
    m_pOutput = file;
    // The buffer is allocated on first use and kept, even after a switch back to NULL.
    if (file != NULL && !m_OutputBuffer)
        m_OutputBuffer = std::make_unique<char[]>(kOutputBufferSize);
}

void CConfigListing::WriteBufferedLines()
{
    // Emptied first: bytes the file refused are not offered again.
    const size_t used = m_OutputUsed;
    m_OutputUsed = 0;
    // Only reached with m_pOutput set: AddLine calls this only after its NULL check, and
    // WriteLinesTo checks before calling.
    if (used > 0)
        m_pOutput->Write(m_OutputBuffer.get(), static_cast<UINT>(used));
}

int CConfigListing::GetLineCount() const
{
    // Counts only the held lines; lines written to a file are not included.
    return static_cast<int>(m_Lines.GetSize());
}

CString CConfigListing::GetLine(int index) const
{
    return m_Lines.GetAt(index);
}

void CConfigListing::Generate(CSRAMFile* image, CString option)
{
    // When no image is given, every section reads this empty local image; it lives until Generate
    // returns.
    CSRAMFile empty;
    if (image == NULL)
        image = &empty;

    // The option is checked once; it leaves out exactly four sections: ListOSI, ListCorvane,
    // ListIPX and ListAppleTalk.
    const bool ipOnly = IsIPOnly(option);

    ListIP(image);
    ListISDN(image);
    if (!ipOnly)
        ListOSI(image);
    ListSystem(image);
    ListInterfaces(image);
    ListBridging(image);
    ListSerialLines(image);
    ListSNMP(image);
    if (!ipOnly)
        ListCorvane(image);
    if (!ipOnly)
        ListIPX(image);
    ListBGP(image);
    ListPPP(image);
    ListARP(image);
    ListBoot(image);
    if (!ipOnly)
        ListAppleTalk(image);
    ListWANRestoral(image);
    ListDVMRP(image);
    ListX25(image);
    ListPIM(image);
    ListTollwise(image);
    ListExtraCommands();
}

BOOL CConfigListing::IsIPOnly(CString option)
{
    // The option compares in ASCII upper case, so "ip_only" leaves out the
    // routed protocols other than IP as "IP_ONLY" does.
    option.MakeUpper();
    return option == "IP_ONLY";
}

// ---- Layout helpers ----

void CConfigListing::AddBlankLines(WORD n)
{
    // n = 0 adds nothing.
    for (WORD line = 0; line < n; ++line)
        AddLine(CString());
}

void CConfigListing::AddBoxedTitle(CString title)
{
    // The border and side lines are exactly 80 characters. The title line is "%   " plus the
    // title, padded to 79 characters and closed with "%". For "IP" that is 6 characters, then 73
    // spaces, then "%". A title longer than 75 characters makes that line wider than 80.
    const CString border('%', 80);
    const CString side = PadRight("%", 79) + "%";
    AddLine(border);
    AddLine(side);
    AddLine(PadRight("%   " + title, 79) + "%");
    AddLine(side);
    AddLine(border);
}

void CConfigListing::AddSubTitle(CString text)
{
    // AddFramedText adds its own 2 empty lines, so 4 empty lines come before the frame.
    AddBlankLines(2);
    AddFramedText(text);
    AddBlankLines(2);
}

void CConfigListing::AddFramedText(CString text)
{
    AddBlankLines(2);
    // The inner width is the text plus two spaces on each side. For "ARP" it is 7, giving
    // "+-------+" and "|  ARP  |", both 9 characters wide.
    const int inner = static_cast<WORD>(text.GetLength()) + 4;
    const CString border = "+" + CString('-', inner) + "+";
    const CString side = "|" + CString(' ', inner) + "|";
    AddLine(border);
    AddLine(side);
    AddLine("|  " + text + "  |");
    AddLine(side);
    AddLine(border);
}

void CConfigListing::AddUnderlinedHeading(CString text)
{
    AddLine(text);
    AddLine(CString('=', text.GetLength()));
    AddBlankLines(2);
}

void CConfigListing::AddBanner(CString text)
{
    CString rule = "+";
    CString side = "|";
    CString letters = "|";
    for (int index = 0; index < text.GetLength(); ++index)
    {
        // Each other character becomes a 3-wide cell " X " closed by '|'; a space becomes a 2-wide
        // gap that still closes each row. "IP" gives "+---+---+" and "| I | P |".
        const TCHAR ch = text[index];
        if (ch == ' ')
        {
            rule += "  +";
            side += "  |";
            letters += "  |";
        }
        else
        {
            rule += "---+";
            side += "   |";
            letters += ' ';
            letters += ch;
            letters += " |";
        }
    }
    AddLine(rule);
    AddLine(side);
    AddLine(letters);
    AddLine(side);
    AddLine(rule);
}

void CConfigListing::AddDefaultsNote()
{
    AddBlankLines(1);
    // The two lines use fixed indents of 7 and 21 spaces.
    AddLine(CString(' ', 7) + "PLEASE NOTE : THE FOLLOWING LISTING OF INFORMATION IS THE ROUTER'S");
    AddLine(CString(' ', 21) + "CONFIGURATION INCLUDING THE RESPECTIVE DEFAULTS.");
}

CString CConfigListing::PadRight(CString s, WORD width)
{
    // A string already at or past the width is returned unchanged.
    if (s.GetLength() < width)
        s += CString(' ', width - s.GetLength());
    return s;
}

CString CConfigListing::PadToWidth(CString s, WORD width)
{
    const WORD length = static_cast<WORD>(s.GetLength());
    if (length < width)
        s += CString(' ', static_cast<WORD>(width - length));
    return s;
}

CString CConfigListing::AppendFill(CString s, WORD dashes, WORD spaces)
{
    // Both texts are loaded once, before the loops. A missing string loads as empty, so that part
    // adds nothing however large its count.
    const CString dash = LoadText(1126);
    const CString space = LoadText(1129);
    for (WORD count = 0; count < dashes; ++count)
        s += dash;
    for (WORD count = 0; count < spaces; ++count)
        s += space;
    return s;
}

CString CConfigListing::LoadText(UINT id)
{
    const char* text = CListingStringTable::Find(id);
    // An id the table does not hold gives an empty string rather than failing.
    return text != nullptr ? CString(text) : CString();
}

WORD CConfigListing::MinWord(WORD a, WORD b)
{
    // On a tie the first argument is returned.
    return a <= b ? a : b;
}

// ---- Names ----

CString CConfigListing::DatalinkNameOf(short datalink)
{
    // Numbers 0 to 7 index the table, so 4 gives "Frame Relay"; negative numbers and 8 or more
    // give "Undefined".
    if (datalink >= 0 && datalink < static_cast<short>(std::size(kDatalinkNames)))
        return kDatalinkNames[datalink];
    return "Undefined";
}

CString CConfigListing::HardwareTypeNameOf(short hardwareType)
{
    const char* name = FindHardwareTypeName(hardwareType);
    return name != nullptr ? name : "Undefined Type";
}

CString CConfigListing::GetDatalinkName(WORD interfaceInstance, CSRAMFile* image)
{
    const CIFRECRecord* record = listing::Find<CIFRECRecord>(image, interfaceInstance);
    // A missing record gives its own text, which differs from "Undefined" for a record whose
    // datalink number is outside the table.
    return record != NULL ? DatalinkNameOf(record->get_hdw_dlink()) : "No Datalink Protocol Configured";
}

CString CConfigListing::GetHardwareTypeName(WORD interfaceInstance, CSRAMFile* image)
{
    const CIFRECRecord* record = listing::Find<CIFRECRecord>(image, interfaceInstance);
    // As above: a missing record and an unlisted hardware type give different texts.
    return record != NULL ? HardwareTypeNameOf(record->get_hdw_type()) : "No Hardware Type Configured";
}

// ---- EXTRA COMMANDS ----

void CConfigListing::ListExtraCommands()
{
    // The banner, 4 empty lines, the boxed title, then 3 empty lines; this closes every listing,
    // since Generate calls it last.
    AddBanner("EXTRA COMMANDS");
    AddBlankLines(4);
    AddBoxedTitle("EXTRA COMMANDS SCRIPT");
    AddBlankLines(3);
}
