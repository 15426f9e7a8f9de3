// The FDDI and general parts of the INTERFACE CONFIGURATION section: the
// eleven settings of the FDDI interface (first FDDI record and first IPX
// interface record only) and the hardware block of every interface.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/ifcs/interfacerecords.h"
#include "sram/records/ipx/ipxrecords.h"

using listing::Columns;
using listing::Hex;
using listing::OnOff;

namespace
{
// The unit of the FDDI timers, in nanoseconds.
constexpr DWORD kFDDITimeUnit = 80;

// A line of the FDDI and general parts: the label, "= " in column 30, the value.
CString InterfaceSetting(const CString& label, const CString& value)
{
    // Pads the label to column 30 so every setting's "= " lines up; the value follows it directly.
    return Columns({{label, 30}, {"= "}, {value}});
}

const CZLT_FDDI_IFCRecord* FDDIRecord(CSRAMFile* image)
{
    // Only instance 1 is read, so further FDDI records do not change the listing; each setting
    // looks the record up again.
    return listing::Find<CZLT_FDDI_IFCRecord>(image, 1);
}

} // namespace

CString CConfigListing::FormatFDDITime(DWORD value, DWORD factor)
{
    // Counted in 64 bits: the largest timer value times the unit does not fit
    // in 32.
    const unsigned long long product = static_cast<unsigned long long>(value) * factor;
    CString text;
    // The whole part is the product divided by a million, and the remainder fills six digits. For
    // example, 50000 counts times 80 is 4000000, printed "4.000000", and 1250 times 80 gives
    // "0.100000".
    text.Format("%llu.%06llu", product / 1000000u, product % 1000000u);
    return text;
}

void CConfigListing::ListFDDIInterface(CSRAMFile* image)
{
    // Nine steps give eleven lines, because the LER cutoff and alarm steps print an A and a B line
    // each; no heading is added here.
    ListFDDIAppleType(image);
    ListFDDIIPXEncapsulation(image);
    ListFDDITReq(image);
    ListFDDITvx(image);
    ListFDDITMaxLowerBound(image);
    ListFDDIRingPurger(image);
    ListFDDIStatusReportPolicy(image);
    ListFDDILERCutoff(image);
    ListFDDILERAlarm(image);
}

void CConfigListing::ListFDDIAppleType(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    // A missing record and a zero flag both read INTEROPERABLE.
    AddLine(InterfaceSetting("Apple Type",
                             fddi != NULL && fddi->get_apple_i() != 0 ? "PROPRIETARY" : "INTEROPERABLE"));
}

void CConfigListing::ListFDDIIPXEncapsulation(CSRAMFile* image)
{
    CString text = "No IPX Configuration Found";
    // The encapsulation comes from IPX interface instance 1, whichever interface that is; codes
    // other than 4 and 5 fall to the default text.
    if (const CIPXINTRecord* ipx = listing::Find<CIPXINTRecord>(image, 1))
    {
        switch (ipx->get_xpi_encaps())
        {
        case 4:
            text = "FDDI";
            break;
        case 5:
            text = "FDDI_SNAP";
            break;
        default:
            text = "FDDI_SNAP      ";
            break;
        }
    }
    AddLine(InterfaceSetting("IPX Encapsulation", text));
}

// Without the FDDI record the three timers show their default counts as they
// are, not as times.
void CConfigListing::ListFDDITReq(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    AddLine(InterfaceSetting("Corvane T_REQ",
                             fddi != NULL ? FormatFDDITime(fddi->get_t_req(), kFDDITimeUnit) : "100000"));
}

void CConfigListing::ListFDDITvx(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    AddLine(InterfaceSetting("Corvane TVX",
                             fddi != NULL ? FormatFDDITime(fddi->get_tvx(), kFDDITimeUnit) : "32768"));
}

void CConfigListing::ListFDDITMaxLowerBound(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    AddLine(InterfaceSetting("TMAX Lower Bound", fddi != NULL
                                                     ? FormatFDDITime(fddi->get_tmax_lower(), kFDDITimeUnit)
                                                     : "2062500"));
}

void CConfigListing::ListFDDIRingPurger(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    // No record means OFF, and with a record only a value of exactly 1 means ON.
    AddLine(InterfaceSetting("Ring Purger State", OnOff(fddi != NULL && fddi->get_ring_purger() == 1)));
}

void CConfigListing::ListFDDIStatusReportPolicy(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    // The opposite default: no record means ON, while with a record only 1 means ON.
    AddLine(InterfaceSetting("Status Report Policy", OnOff(fddi == NULL || fddi->get_status_rep_pol() == 1)));
}

void CConfigListing::ListFDDILERCutoff(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    // Index 0 is the A side and 1 the B side; without a record both read 8.
    AddLine(
        InterfaceSetting("LER Cutoff A is", listing::Unsigned(fddi != NULL ? fddi->get_ler_cutoff(0) : 8)));
    AddLine(
        InterfaceSetting("LER Cutoff B is", listing::Unsigned(fddi != NULL ? fddi->get_ler_cutoff(1) : 8)));
}

void CConfigListing::ListFDDILERAlarm(CSRAMFile* image)
{
    const CZLT_FDDI_IFCRecord* fddi = FDDIRecord(image);
    // Same layout as the cutoff: index 0 for A, 1 for B, and 8 when there is no record.
    AddLine(InterfaceSetting("LER Alarm A is", listing::Unsigned(fddi != NULL ? fddi->get_ler_alarm(0) : 8)));
    AddLine(InterfaceSetting("LER Alarm B is", listing::Unsigned(fddi != NULL ? fddi->get_ler_alarm(1) : 8)));
}

void CConfigListing::ListGeneralInterfaces(CSRAMFile* image)
{
    // With no interface records only the notice prints, and no blank lines follow it.
    if (listing::Count<CIFRECRecord>(image) == 0)
    {
        AddBlankLines(1);
        AddLine("* No Interface Configuration Found.");
        return;
    }
    AddBlankLines(2);
    AddUnderlinedHeading("A NOTE ON THE DATALINK PROTOCOLS :");
    AddLine(Columns({{CString(), 15}, {"* A Datalink Protocol Represented by [NONE]"}}));
    AddLine(Columns({{CString(), 17}, {"May Indicate Older Hardware Interface."}}));
    AddBlankLines(2);
    listing::ForEach<CIFRECRecord>(
        image,
        [&](UINT instance, const CIFRECRecord& record)
        {
            // Instances count from 1 and are shown counted from 0. The hardware type and datalink
            // look-ups take the 1-based instance, cut to 16 bits.
            const WORD lookup = static_cast<WORD>(instance);
            AddLine(InterfaceSetting("Interface Number", listing::Unsigned(instance - 1)));
            AddLine(InterfaceSetting("Hardware Type", GetHardwareTypeName(lookup, image)));
            AddLine(InterfaceSetting("CSR Address 1", Hex(record.get_hdw_csr())));
            AddLine(InterfaceSetting("CSR Address 2", Hex(record.get_hdw_csr2())));
            AddLine(InterfaceSetting("Interrupt Level 1", listing::Unsigned(record.get_hdw_int())));
            AddLine(InterfaceSetting("Interrupt Level 2", listing::Unsigned(record.get_hdw_int2())));
            AddLine(InterfaceSetting("Datalink Protocol", GetDatalinkName(lookup, image)));
            AddBlankLines(2);
        });
}
