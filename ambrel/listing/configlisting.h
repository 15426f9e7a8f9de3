// CConfigListing: the human-readable listing of one configuration image, kept
// as an array of text lines (no line ends), with the layout helpers that every
// section uses and one writer per section.
//
// Source layout: the framework (lines, layout helpers, names, Generate, the
// EXTRA COMMANDS section) is configlisting.cpp; each section writer lives in a
// file of its own, listing_<section>.cpp, together with its sub-writers and
// its string resources (listingstrings.h). A section writer reads the image
// only through FindRecord and GetInstanceCount (the typed look-ups of
// listingsupport.h) and only appends lines.
#pragma once

#include "platform/afx/afx.h"
#include "sram/sramfile.h"

#include <memory>

class CPROFILERecord;

class AFX_EXT_CLASS CConfigListing : public CObject
{
public:
    // An empty listing.
    CConfigListing();
    // Frees the lines.
    ~CConfigListing() override;

    // ---- Lines ----

    // Appends a copy of the line; while the lines go to a file, writes it
    // there instead.
    void AddLine(const CString& line);
    // The lines held (those written to a file are not).
    int GetLineCount() const;
    // A copy of line index (0 is the first); callers stay below the count.
    CString GetLine(int index) const;

    // From now on each appended line goes to the file, as CR LF followed by
    // the line, through a buffer, instead of being held: a listing of any size
    // is written as it is produced. NULL writes out what is buffered and
    // holds the lines again. A failing write throws the file's exception;
    // what was buffered then is dropped.
    void WriteLinesTo(CFile* file);

    // Appends the whole report of the image, every section in its fixed order.
    // The option is compared upper-cased: "IP_ONLY" leaves out the OSI,
    // phase IV, IPX and AppleTalk sections. A NULL image lists as an empty one.
    void Generate(CSRAMFile* image, CString option);
    // TRUE for the option that leaves out the routed protocols other than IP:
    // "IP_ONLY" in any letter case.
    static BOOL IsIPOnly(CString option);

    // ---- Layout helpers ----

    // n empty lines.
    void AddBlankLines(WORD n);
    // The five-line '%' box of a section title, 80 columns (a longer title is
    // not cut).
    void AddBoxedTitle(CString title);
    // 2 empty lines, the framed text, 2 empty lines.
    void AddSubTitle(CString text);
    // 2 empty lines and the five-line frame around the text.
    void AddFramedText(CString text);
    // The text, a row of '=' as long as the text, 2 empty lines.
    void AddUnderlinedHeading(CString text);
    // The five-line letter banner of the text.
    void AddBanner(CString text);
    // An empty line and the two lines of the defaults note.
    void AddDefaultsNote();

    // s with spaces appended up to width; never cut.
    static CString PadRight(CString s, WORD width);
    // The same in 16-bit length arithmetic.
    static CString PadToWidth(CString s, WORD width);
    // s, then the dash text (string 1126) dashes times and the space text
    // (string 1129) spaces times.
    static CString AppendFill(CString s, WORD dashes, WORD spaces);
    // String resource id of the listing's table; empty when there is none.
    static CString LoadText(UINT id);
    static WORD MinWord(WORD a, WORD b);

    // The datalink and hardware-type names of interface record 3/1 of that
    // instance.
    static CString GetDatalinkName(WORD interfaceInstance, CSRAMFile* image);
    static CString GetHardwareTypeName(WORD interfaceInstance, CSRAMFile* image);
    // The names by number, as the two look-ups above print them.
    static CString DatalinkNameOf(short datalink);
    static CString HardwareTypeNameOf(short hardwareType);

    // ---- Sections, in the order Generate calls them ----

    void ListIP(CSRAMFile* image);          // listing_ip.cpp
    void ListISDN(CSRAMFile* image);        // listing_isdn.cpp
    void ListOSI(CSRAMFile* image);         // listing_osi.cpp
    void ListSystem(CSRAMFile* image);      // listing_system.cpp
    void ListInterfaces(CSRAMFile* image);  // listing_interfaces.cpp
    void ListBridging(CSRAMFile* image);    // listing_bridging.cpp
    void ListSerialLines(CSRAMFile* image); // listing_serial.cpp
    void ListSNMP(CSRAMFile* image);        // listing_snmp.cpp
    void ListCorvane(CSRAMFile* image);     // listing_corvane.cpp
    void ListIPX(CSRAMFile* image);         // listing_ipx.cpp
    void ListBGP(CSRAMFile* image);         // listing_bgp.cpp
    void ListPPP(CSRAMFile* image);         // listing_ppp.cpp
    void ListARP(CSRAMFile* image);         // listing_arp.cpp
    void ListBoot(CSRAMFile* image);        // listing_boot.cpp
    void ListAppleTalk(CSRAMFile* image);   // listing_appletalk.cpp
    void ListWANRestoral(CSRAMFile* image); // listing_wanrestoral.cpp
    void ListDVMRP(CSRAMFile* image);       // listing_dvmrp.cpp
    void ListX25(CSRAMFile* image);         // listing_x25.cpp
    void ListPIM(CSRAMFile* image);         // listing_pim.cpp
    void ListTollwise(CSRAMFile* image);    // listing_tollwise.cpp
    // The EXTRA COMMANDS section; reads nothing of the image.
    void ListExtraCommands();

    // ---- Parts of the sections ----
    // Each section keeps its own block below; sub-writers that no other file
    // needs may equally be functions local to the section's file.

    // BOOT (listing_boot.cpp)
    void ListBootAddresses(CSRAMFile* image);
    void ListBootFiles(CSRAMFile* image);
    void ListBootpInterfaces(CSRAMFile* image);
    void ListDumpFiles(CSRAMFile* image);

    // SNMP (listing_snmp.cpp)
    void ListSnmpCommunityAccess(CSRAMFile* image);
    void ListSnmpCommunityTraps(CSRAMFile* image);
    void ListSnmpCommunityAddresses(CSRAMFile* image);
    void ListSnmpViews(CSRAMFile* image);
    static BOOL HasCommunityAddress(CSRAMFile* image, WORD communityIndex);

    // WAN restoral (listing_wanrestoral.cpp)
    void ListWANRestoralGlobals(CSRAMFile* image);
    void ListWANRestoralPairs(CSRAMFile* image);

    // MAC filtering (listing_macfilter.cpp)
    void ListMACFiltering(CSRAMFile* image);
    void ListMACFilterItems(CSRAMFile* image);

    // Bandwidth reservation (listing_bandwidth.cpp)
    void ListBandwidthGeneral(CSRAMFile* image);
    void ListBandwidthClasses(CSRAMFile* image);
    void ListBandwidthProtocols(CSRAMFile* image);
    void ListBandwidthFilters(CSRAMFile* image);

    // Tollwise (listing_tollwise.cpp)
    static CString FormatTollwiseBand(const CPROFILERecord& profile, WORD band);
    static CString GetTollwiseProfileName(CSRAMFile* image, WORD profileNumber);

    // ISDN (listing_isdn.cpp)
    void ListISDNCircuitMap(CSRAMFile* image);
    void ListISDNInterfaces(CSRAMFile* image);

    // OSI (listing_osi.cpp)
    void ListOSIManualAdjacencies(CSRAMFile* image);
    void ListOSIAliases(CSRAMFile* image);
    void ListOSIPrefixAddresses(CSRAMFile* image);
    void ListOSIGeneral(CSRAMFile* image);
    void ListOSISummaryAddresses(CSRAMFile* image);
    void ListOSIPhaseIVPrefix(CSRAMFile* image);
    void ListOSIPVCs(CSRAMFile* image);
    void ListOSISubnets(CSRAMFile* image);
    void ListOSIISISGlobal(CSRAMFile* image);
    void ListOSIPermittedNeighbors(CSRAMFile* image);

    // System (listing_system.cpp, listing_eventlog.cpp, listing_dialcircuits.cpp)
    void ListSystemGeneral(CSRAMFile* image);
    void ListTelephoneNumberMapping(CSRAMFile* image);
    void ListSystemTime(CSRAMFile* image);
    void ListInterfaceStates(CSRAMFile* image);
    void ListOutOfBandManagement(CSRAMFile* image);
    void ListUsers(CSRAMFile* image);
    void ListEventLogging(CSRAMFile* image);
    void ListEventControl(CSRAMFile* image);
    void ListEventGroups(CSRAMFile* image);
    void ListEventSubsystems(CSRAMFile* image);
    void ListEventGroupDefinitions(CSRAMFile* image);
    // The tokens of a logging level mask: "NONE", "ALL", "STANDARD", or each
    // token of the error, information and trace bits after one space.
    static CString GetLoggingLevelText(WORD level);
    void ListV25bis(CSRAMFile* image);
    void ListVirtualCircuits(CSRAMFile* image);
    void ListReceiveBuffers(CSRAMFile* image);
    void ListReceiveLowWaterMarks(CSRAMFile* image);
    void ListDownNotify(CSRAMFile* image);
    void ListWANRestoralReserved(CSRAMFile* image);
    void ListGeneralSystemInfo(CSRAMFile* image);
    void ListPatches(CSRAMFile* image);

    // Interfaces (listing_interfaces.cpp, listing_fddi.cpp)
    void ListEthernetInterfaces(CSRAMFile* image);
    void ListTokenRingInterfaces(CSRAMFile* image);
    void ListFDDIInterface(CSRAMFile* image);
    void ListFDDIAppleType(CSRAMFile* image);
    void ListFDDIIPXEncapsulation(CSRAMFile* image);
    void ListFDDITReq(CSRAMFile* image);
    void ListFDDITvx(CSRAMFile* image);
    void ListFDDITMaxLowerBound(CSRAMFile* image);
    void ListFDDIRingPurger(CSRAMFile* image);
    void ListFDDIStatusReportPolicy(CSRAMFile* image);
    void ListFDDILERCutoff(CSRAMFile* image);
    void ListFDDILERAlarm(CSRAMFile* image);
    void ListGeneralInterfaces(CSRAMFile* image);
    // value x factor counted in 64 bits, divided by a million, with six
    // decimals: the FDDI timers (units of 80 ns) in milliseconds.
    static CString FormatFDDITime(DWORD value, DWORD factor);

    // Bridging (listing_bridging.cpp: protocol filters, permanent database,
    // address mappings; listing_srtbridge.cpp: the bridge, translation, ports
    // and filtering database; listing_netbios.cpp: NETBIOS filtering and LNM;
    // listing_dlsw.cpp: data-link switching)
    void ListSRTBridge(CSRAMFile* image);
    void ListBridgeTranslation(CSRAMFile* image);
    void ListBridgePorts(CSRAMFile* image);
    void ListSRTDatabase(CSRAMFile* image);
    // Behaviour flags of the enabled ports, walked from port instance 1 up to
    // the first missing one: bit 0 more than one transparent-only port, bit 1
    // more than one source-route-only port, bit 3 any port doing both; with
    // conversion, bit 4 when bit 3 is set, else bit 2.
    static UINT GetBridgeBehaviour(CSRAMFile* image, BOOL conversion);
    void ListProtocolFilters(CSRAMFile* image);
    void ListDSAPFilters(CSRAMFile* image);
    void ListEthernetTypeFilters(CSRAMFile* image);
    void ListSNAPFilters(CSRAMFile* image);
    void ListPermanentDatabase(CSRAMFile* image);
    void ListSRTMappings(CSRAMFile* image);
    void AddSRTMappingHeader();
    void ListNetBIOSFiltering(CSRAMFile* image);
    void ListNetBIOSByteFilters(CSRAMFile* image);
    void ListLNM(CSRAMFile* image);
    void ListDLSwGlobals(CSRAMFile* image);
    void ListLLCSAPs(CSRAMFile* image);
    void ListLLC2SAPInterfaces(CSRAMFile* image);
    void ListDLSwSDLC(CSRAMFile* image);
    void ListDLSwGroups(CSRAMFile* image);
    void ListBANPorts(CSRAMFile* image);

    // Serial lines (listing_serial.cpp, listing_framerelay.cpp)
    void ListSerialLineInterfaces(CSRAMFile* image);
    void ListSDLCGroups(CSRAMFile* image);
    void ListFrameRelayPVCs(CSRAMFile* image);
    void ListFrameRelayAddresses(CSRAMFile* image);
    void ListFrameRelayInterfaces(CSRAMFile* image);
    // The column header of the protocol address translation table.
    void AddFrameRelayAddressHeader();

    // Phase IV (listing_corvane.cpp)
    void ListCorvaneNode(CSRAMFile* image);
    void ListCorvaneCircuits(CSRAMFile* image);
    void ListCorvaneX25Recalls(CSRAMFile* image);
    void ListCorvaneX25RecallTimers(CSRAMFile* image);
    void ListCorvaneAreaFilters(CSRAMFile* image);
    void ListCorvaneAccessControls(CSRAMFile* image);
    // Per-circuit values of interface instance i (interface number i - 1):
    // the first record, in instance order, naming the interface; the default
    // when none does or an instance is missing before it.
    static WORD GetCorvaneCost(WORD i, CSRAMFile* image);
    static WORD GetCorvaneHelloTimer(WORD i, CSRAMFile* image);
    static WORD GetCorvaneMaxRouters(WORD i, CSRAMFile* image);
    static WORD GetCorvanePriority(WORD i, CSRAMFile* image);
    static WORD GetCorvaneCircuitState(WORD i, CSRAMFile* image);
    static WORD GetCorvaneRoutingType(WORD i, CSRAMFile* image);
    static WORD GetCorvaneMaxRecalls(WORD i, CSRAMFile* image);
    static WORD GetCorvaneRecallTimer(WORD i, CSRAMFile* image);
    static CString GetCorvaneRoutingTypeName(WORD i, CSRAMFile* image);
    // df_enable of the inbound (outbound) area filter of interface i - 1; 0
    // without one.
    static WORD GetCorvaneInFilterState(WORD i, CSRAMFile* image);
    static WORD GetCorvaneOutFilterState(WORD i, CSRAMFile* image);

    // IPX (listing_ipx.cpp)
    void ListIPXInterfaces(CSRAMFile* image);
    // 3 empty lines, the heading and the header lines of the interface table.
    void AddIPXInterfaceHeader();
    void ListIPXSAPFilters(CSRAMFile* image);
    void ListIPXAccessControls(CSRAMFile* image);
    void ListIPXTunnel(CSRAMFile* image);
    void ListIPXPermanentARP(CSRAMFile* image);
    void ListIPXKeepalive(CSRAMFile* image);
    void ListIPXNetBIOS(CSRAMFile* image);

    // BGP (listing_bgp.cpp)
    void ListBGPSystem(CSRAMFile* image);
    void ListBGPNeighbors(CSRAMFile* image);
    void ListBGPReceivePolicies(CSRAMFile* image);
    void ListBGPSendPolicies(CSRAMFile* image);
    void ListBGPOriginatePolicies(CSRAMFile* image);
    void ListBGPAggregations(CSRAMFile* image);
    void ListBGPNoReceiveAS(CSRAMFile* image);

    // PPP (listing_ppp.cpp)
    void ListPPPDefaults(CSRAMFile* image);
    void ListPAP(CSRAMFile* image);
    void ListLCP(CSRAMFile* image);
    void ListCHAP(CSRAMFile* image);
    void ListCHAPRecords(CSRAMFile* image);
    void ListCHAPDefaults(CSRAMFile* image);
    void ListCHAPLocalID(CSRAMFile* image);
    void ListCHAPRemoteID(CSRAMFile* image);
    void ListPAPLocalID(CSRAMFile* image);
    void ListPAPRemoteID(CSRAMFile* image);
    void ListIPCP(CSRAMFile* image);
    void ListPPPAuthProtocols(CSRAMFile* image);
    void ListPPPMultilink(CSRAMFile* image);
    void ListPPPCompression(CSRAMFile* image);

    // ARP (listing_arp.cpp)
    void ListARPRefresh(CSRAMFile* image);
    void ListARPTunnelGroups(CSRAMFile* image);

    // AppleTalk (listing_appletalk.cpp)
    void ListAppleTalkPhase1Interfaces(CSRAMFile* image);
    void ListAppleTalkPhase2General(CSRAMFile* image);
    void ListAppleTalkPhase2Interfaces(CSRAMFile* image);
    void ListAppleTalkFilters(CSRAMFile* image);
    void ListAppleTalkZoneFilters(CSRAMFile* image);
    void ListAppleTalkNodeFilters(CSRAMFile* image);
    void ListAppleTalkIPTunnels(CSRAMFile* image);

    // DVMRP (listing_dvmrp.cpp)
    void ListDVMRPInterfaces(CSRAMFile* image);

    // X.25 (listing_x25.cpp)
    void ListX25AddressTranslation(CSRAMFile* image);
    void ListX25Protocols(CSRAMFile* image);
    void ListX25PVCs(CSRAMFile* image);
    void ListX25PersonalityFlags(CSRAMFile* image);
    void ListX25PersonalityDetails(CSRAMFile* image);
    void ListX25PersonalitySummary(CSRAMFile* image);
    // "ON" when bits AND mask is not zero, else "OFF".
    static CString GetOnOffText(DWORD bits, DWORD mask);

    // PIM (listing_pim.cpp)
    void ListPIMGlobal(CSRAMFile* image);
    void ListPIMVariables(CSRAMFile* image);
    void ListPIMGroups(CSRAMFile* image);
    void ListPIMInterfaces(CSRAMFile* image);
    void ListPIMGroupMembers(CSRAMFile* image);

    // IP (listing_ip.cpp: addresses, routes, protocols, IP host;
    // listing_ip_filters.cpp: access controls, packet filters;
    // listing_ip_egp.cpp: EGP tables, table sizes, RIP tags, triggered RIP;
    // listing_ip_ospf.cpp: OSPF)
    void ListIPInterfaceAddresses(CSRAMFile* image);
    void ListIPStaticRoutes(CSRAMFile* image);
    void ListIPRoutingFilters(CSRAMFile* image);
    void ListIPProtocols(CSRAMFile* image);
    void ListBOOTPRelay(CSRAMFile* image);
    void ListRIPSettings(CSRAMFile* image);
    void ListRIPAcceptList(CSRAMFile* image);
    void ListEGPSystemNumber(CSRAMFile* image);
    void ListIPAccessControls(CSRAMFile* image);
    void ListEGPNeighbors(CSRAMFile* image);
    void AddEGPNeighborHeader();
    void ListEGPASInformation(CSRAMFile* image);
    void ListEGPInterchangeTables(CSRAMFile* image);
    void ListEGPOutputInterchange(CSRAMFile* image);
    void AddEGPOutputInterchangeHeader();
    void ListEGPInputInterchange(CSRAMFile* image);
    void AddEGPInputInterchangeHeader();
    void ListIPTableSizes(CSRAMFile* image);
    void ListRIPTags(CSRAMFile* image);
    void AddRIPTagsHeader();
    void ListTriggeredRIP(CSRAMFile* image);
    void ListOSPFInterfaces(CSRAMFile* image);
    void ListOSPFAreas(CSRAMFile* image);
    void ListOSPFAreaRanges(CSRAMFile* image);
    void ListOSPFNonBroadcast(CSRAMFile* image);
    void ListOSPFVirtualLinks(CSRAMFile* image);
    void ListOSPFNeighbors(CSRAMFile* image);
    void ListOSPFGroupMembership(CSRAMFile* image);
    void ListOSPFGlobal(CSRAMFile* image);
    // Every filter record under its own heading, with the access-control
    // entries that carry its id.
    void ListPacketFilters(CSRAMFile* image);
    void ListIPHost(CSRAMFile* image);
    void ListIPHostAddresses(CSRAMFile* image);
    void ListIPHostGateways(CSRAMFile* image);

private:
    void WriteBufferedLines();

    CStringArray m_Lines;
    // The file the lines go to, and the bytes not yet written to it.
    CFile* m_pOutput = NULL;
    std::unique_ptr<char[]> m_OutputBuffer;
    size_t m_OutputUsed = 0;
};

// Writes the listing of the image file as a text file: CR LF before every
// line, none after the last, written to a temporary file and renamed over the
// path. FALSE, and no file, when the image is missing, cannot be read, has an
// unknown magic number or a malformed header, when routers.ini cannot be read,
// or when the text file cannot be written; a truncated image lists what was
// read. Never throws.
AFX_EXT_API BOOL WriteListingTextFile(CString imagePath, CString textPath);

// The router model catalogue of the conversions: built from routers.ini of the
// install directory by the first conversion that needs it and kept for the
// process; NULL (nothing kept) when routers.ini cannot be read or is
// incomplete.
AFX_EXT_API CModelList* GetListingCatalogue();
// Drops the kept catalogue, so that the next conversion reads routers.ini
// again (for a changed installation).
AFX_EXT_API void ForgetListingCatalogue();
