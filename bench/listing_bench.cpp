// Configuration listing: converting data/sample.srm and generated images of
// 2,000, 20,000 and 200,000 records on 256 interfaces (each with an IP
// address, its RIP flags and an OSPF interface, and a bridge port) to text,
// against the I/O limit of the same image (reading it with ReadSRAMFile and
// writing as many text bytes as its listing holds, synced and renamed). The
// benchmarks time a warm process; the summary after them times each
// conversion as a user meets it, in a fresh process, next to the limit in a
// fresh process, with the conversion's peak resident memory against the
// text's size. Targets: the conversion within 4x the I/O limit, memory under
// 2x the text, and ten times the records within 12x the time (10 is linear).
#include "ambrel/listing/listing.h"
#include "sram/sram.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
constexpr DWORD kBigMagic = 3611625088u; // WENDLE_6800 of the shipped routers.ini
constexpr int kInterfaces = 256;

std::filesystem::path WorkDirectory()
{
    static const std::filesystem::path directory = []
    {
        const auto path =
            std::filesystem::temp_directory_path() / ("listing-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return directory;
}

std::string WorkFile(const std::string& name)
{
    return (WorkDirectory() / name).string();
}

// One record of the per-interface kinds of the protocol assignments, the OSI
// subnets and circuits and the phase-IV circuits, filters and access lists.
void AddRoutedRecord(CSRAMFile& image, int k, BYTE interfaceNumber)
{
    switch (k % 6)
    {
    case 0:
    {
        auto* assignments = new CSRAM_PROT_ELEMENTRecord;
        assignments->set_interfaceno(interfaceNumber);
        image.AddRecord(assignments);
        break;
    }
    case 1:
    {
        auto* subnet = new CISSUBRecord;
        subnet->set_if_num(interfaceNumber);
        subnet->set_type(static_cast<BYTE>(k % 4));
        image.AddRecord(subnet);
        break;
    }
    case 2:
    {
        auto* circuit = new CISCCTRecord;
        circuit->set_if_num(interfaceNumber);
        image.AddRecord(circuit);
        break;
    }
    case 3:
    {
        auto* cost = new CVKCCSTRecord;
        cost->set_interfaceno(interfaceNumber);
        cost->set_vkccst(static_cast<WORD>(k));
        image.AddRecord(cost);
        break;
    }
    case 4:
    {
        auto* filter = new CVKCAFIRecord;
        filter->set_df_circuit(interfaceNumber);
        filter->set_df_enable(1);
        for (WORD area = 1; area < 64; area = static_cast<WORD>(area + 1 + k % 5))
            filter->set_df_areas(1, area);
        image.AddRecord(filter);
        break;
    }
    default:
    {
        auto* access = new CVKCACRRecord;
        access->set_dac_circuit(interfaceNumber);
        access->set_dac_count(2);
        for (WORD j = 0; j < 2; ++j)
        {
            access->set_dac_src(j, static_cast<WORD>(k));
            access->set_dac_dmsk(j, 0xFFFF);
        }
        image.AddRecord(access);
        break;
    }
    }
}

// The IP records of one interface: its address with broadcast form and RIP
// flags, and its OSPF interface.
void AddInterfaceIPRecords(CSRAMFile& image, int k)
{
    CString address;
    address.Format("10.%d.%d.1", k / 256, k % 256);
    auto* ip = new CIPADDRRecord;
    ip->set_iadd_ifc(static_cast<WORD>(k));
    ip->set_iadd_addr(CIPAddress(address));
    ip->set_iadd_mask(CIPAddress(CString("255.255.255.0")));
    image.AddRecord(ip);
    auto* broadcast = new CIPBCSTRecord;
    broadcast->set_brd_style(static_cast<WORD>(k % 2));
    image.AddRecord(broadcast);
    auto* flags = new CRIPFLGRecord;
    flags->set_rf_flags(static_cast<DWORD>(k % 1024));
    image.AddRecord(flags);
    auto* ospf = new CSPIFCRecord;
    ospf->set_spc_ipaddr(CIPAddress(address));
    ospf->set_spc_cost(static_cast<WORD>(k), 0);
    image.AddRecord(ospf);
}

// A packet filter (every fourth time) or an access-control entry of one of
// the filters made so far.
void AddPacketFilterRecord(CSRAMFile& image, int k, BYTE interfaceNumber)
{
    const WORD id = static_cast<WORD>(k / 4 + 1);
    if (k % 4 == 0)
    {
        CString name;
        name.Format("pf-%d", id);
        auto* filter = new CPFRecord;
        filter->set_id(id);
        filter->set_name(name);
        filter->set_ifc(interfaceNumber);
        image.AddRecord(filter);
        return;
    }
    auto* entry = new CPF_ACTLRecord;
    entry->set_id(static_cast<WORD>(k * 7 % id + 1));
    entry->set_ac_type(1);
    entry->set_ac_lprt(static_cast<WORD>(k));
    image.AddRecord(entry);
}

// One record of the WAN link kinds the serial-line, PPP, X.25 and ISDN
// sections walk per interface: serial lines, frame relay interfaces, PVCs
// with their names and addresses, SDLC stations, PPP identities and X.25
// circuits. Group and DLCI numbers repeat so that look-ups find matches.
void AddWanLinkRecord(CSRAMFile& image, int k, BYTE interfaceNumber)
{
    switch (k % 8)
    {
    case 0:
    {
        auto* line = new CSLBRGRecord;
        line->set_sl_netn(interfaceNumber);
        line->set_sl_opts(1);
        image.AddRecord(line);
        break;
    }
    case 1:
    {
        auto* frameRelay = new CFRBLKRecord;
        frameRelay->set_fr_netn(interfaceNumber);
        frameRelay->set_fr_ciradj(2);
        image.AddRecord(frameRelay);
        break;
    }
    case 2:
    {
        auto* pvc = new CFRPVCRecord;
        pvc->set_fr_netn(interfaceNumber);
        pvc->set_fr_dlci(static_cast<WORD>(16 + k % 1000));
        pvc->set_fr_cir(64000);
        image.AddRecord(pvc);
        break;
    }
    case 3:
    {
        auto* name = new CFRNAMRecord;
        name->set_fr_dlci(static_cast<WORD>(16 + k % 1000));
        name->set_fr_name("circuit");
        image.AddRecord(name);
        auto* address = new CFRADDRecord;
        address->set_fr_prot(static_cast<BYTE>(k % 2 == 0 ? 0 : 7));
        address->set_fr_dlci(static_cast<WORD>(16 + k % 1000));
        image.AddRecord(address);
        break;
    }
    case 4:
    {
        auto* station = new CSDLC_PCNFGRecord;
        station->set_group_num(static_cast<WORD>(k / 8 % 64));
        station->set_inet_num(k % 3 == 0 ? 0xFFFF : interfaceNumber);
        image.AddRecord(station);
        if (k / 8 < 64) // 64 groups, each station in one of them
        {
            auto* group = new CSDLC_GCNFGRecord;
            group->set_group_num(static_cast<WORD>(k / 8));
            image.AddRecord(group);
        }
        break;
    }
    case 5:
    {
        auto* identity = new CPPP_PAP_LCL_IDRecord;
        identity->set_netnum(interfaceNumber);
        identity->set_id_len(4);
        for (WORD c = 0; c < 4; ++c)
            identity->set_id_element(c, static_cast<BYTE>('a' + c));
        image.AddRecord(identity);
        break;
    }
    case 6:
    {
        auto* pvc = new CXPVCRecord;
        pvc->set_sr_iface(interfaceNumber);
        image.AddRecord(pvc);
        break;
    }
    default:
    {
        auto* line = new CISDNBLK1Record;
        line->set_is_netn(interfaceNumber);
        line->set_swv_model(static_cast<BYTE>(k % 10));
        image.AddRecord(line);
        break;
    }
    }
}

// The routing protocol kinds of the IPX, ARP, DVMRP, AppleTalk and BGP
// sections, within budget records: IPX interfaces with their timers and Get
// Nearest Server records for the first interfaces, then as many records of
// each other kind (at most 255, the instances one key can number). Returns
// the number of records added.
int AddRoutingProtocolRecords(CSRAMFile& image, int budget)
{
    const int ipxInterfaces = std::min(kInterfaces - 1, budget / 8);
    for (int k = 0; k < ipxInterfaces; ++k)
    {
        auto* ipx = new CIPXINTRecord;
        ipx->set_xpi_net(static_cast<DWORD>(0x1000 + k));
        ipx->set_xpi_encaps(static_cast<WORD>((k % 8) | (k % 2) << 4));
        ipx->set_xpi_enb(k % 3 != 0);
        ipx->set_xpi_ripintval(static_cast<WORD>(k * 7 % 1500));
        ipx->set_xpi_sapintval(static_cast<WORD>(k % 60));
        ipx->set_xpi_splithorizon(static_cast<WORD>(k % 3));
        image.AddRecord(ipx);
        auto* nearestServer = new CIPXDGNSRecord;
        nearestServer->set_dgns(k % 2);
        image.AddRecord(nearestServer);
    }
    const int each = std::min(255, (budget - 2 * ipxInterfaces) / 9);
    for (int k = 0; k < each; ++k)
    {
        const BYTE octet = static_cast<BYTE>(k + 1);
        CString address;
        address.Format("10.%d.%d.1", k / 250, k % 250);
        auto* arp = new CARP_R1Record;
        arp->set_ar_iface(static_cast<BYTE>(k % 3 == 0 ? 255 : k % kInterfaces));
        arp->set_ar_proto(static_cast<BYTE>(k % 2 == 0 ? 7 : 8));
        for (WORD b = 0; b < 6; ++b)
        {
            arp->set_ar_paddr(octet, b);
            arp->set_ar_xaddr(static_cast<BYTE>(octet + b), b);
        }
        image.AddRecord(arp);
        auto* vif = new CDVVIFRecord;
        vif->set_type(static_cast<BYTE>(k % 4));
        vif->set_src(CIPAddress(address));
        vif->set_dst(CIPAddress(address));
        image.AddRecord(vif);
        auto* appleTalk = new CAP2INTRecord;
        appleTalk->set_NetRange_first(static_cast<WORD>(k * 10));
        appleTalk->set_NetRange_last(static_cast<WORD>(k * 10 + 9));
        image.AddRecord(appleTalk);
        auto* zone = new CAP2ZNMRecord;
        zone->set_iface(static_cast<BYTE>(k % (each / 2 + 1)));
        zone->set_defaultzone(static_cast<BYTE>(k % 2));
        zone->set_ZoneName("\x04Zone");
        image.AddRecord(zone);
        auto* neighbor = new CBGPNEIGHBORRecord;
        neighbor->set_sr_addr(CIPAddress(address));
        neighbor->set_sr_AS(static_cast<WORD>(k));
        image.AddRecord(neighbor);
        auto* receive = new CBGPXRULERecord;
        receive->set_sr_net(CIPAddress(address));
        receive->set_sr_igpmetric(-k);
        image.AddRecord(receive);
        auto* send = new CBGPIRULERecord;
        send->set_sr_net(CIPAddress(address));
        send->set_sr_type(static_cast<BYTE>(k % 2));
        image.AddRecord(send);
        auto* originate = new CBGPORGRecord;
        originate->set_sr_mask(CIPAddress(address));
        originate->set_sr_tag(static_cast<WORD>(k));
        image.AddRecord(originate);
        auto* aggregate = new CBGPAGGRRecord;
        aggregate->set_sr_net(CIPAddress(address));
        image.AddRecord(aggregate);
    }
    return 2 * ipxInterfaces + 9 * each;
}

// The bridging section's kinds: the bridge with a port record for each of the
// 256 bridge ports (every port map then reads "All Ports"), and, within
// budget records, as many DSAP, Ethernet-type and SNAP filters, permanent
// database entries, address mappings, NETBIOS lists, byte items and
// assignments, and DLSw SAPs, stations and groups (at most 255 each).
// Returns the number of records added.
int AddBridgingRecords(CSRAMFile& image, int budget)
{
    auto* enable = new CSRTBDG_ENBLRecord;
    enable->set_bdg_enabled(1);
    image.AddRecord(enable);
    auto* bridge = new CSRTBRIDGERecord;
    bridge->set_bdg_opts(0x1FF);
    bridge->set_port_cnt(255);
    image.AddRecord(bridge);
    for (int p = 0; p < kInterfaces; ++p)
    {
        auto* port = new CSRTPORTRecord;
        port->set_pnum(static_cast<BYTE>(p));
        port->set_ifnum(static_cast<BYTE>(p));
        port->set_port_opts(static_cast<WORD>(0x0105 | (p % 2 == 0 ? 0x08 : 0x00)));
        port->set_cname("bridge-port");
        image.AddRecord(port);
    }
    image.AddRecord(new CSRT_DBASERecord);
    image.AddRecord(new CDLS_GLOBRecord);
    image.AddRecord(new CNBENDISRecord);
    image.AddRecord(new CLNMLINKPWDSRecord);
    const int fixed = kInterfaces + 6;
    const int each = std::max(0, std::min(255, (budget - fixed) / 13));
    for (int k = 0; k < each; ++k)
    {
        const BYTE low = static_cast<BYTE>(k);
        auto* dsap = new CSRTDSAP_FLTRecord;
        dsap->set_lsap(low);
        SetPortInMap(*dsap, static_cast<WORD>(k), 1);
        image.AddRecord(dsap);
        auto* ethernet = new CETH_FILTER_RECRecord;
        ethernet->set_ethtype(static_cast<WORD>(0x8000 + k));
        image.AddRecord(ethernet);
        auto* snap = new CSRTSNAP_FLTRecord;
        snap->set_protid(low, 4);
        image.AddRecord(snap);
        auto* permanent = new CSRT_PERM_DBASERecord;
        permanent->set_flag(static_cast<DWORD>(k % 0x80));
        image.AddRecord(permanent);
        auto* mapping = new CSRTFAGAMAPRecord;
        mapping->set_prsize(static_cast<BYTE>(k % 3 == 0 ? 1 : 5));
        mapping->set_fagacnt(2);
        mapping->set_ga(1, CMACAddress(CString("C00000000001")));
        image.AddRecord(mapping);
        auto* list = new CNBFLISTRecord;
        list->set_fl_num(static_cast<WORD>(k));
        list->set_name("list");
        image.AddRecord(list);
        auto* item = new CNBFBYTERecord;
        item->set_fl_num(static_cast<WORD>(k % 4));
        item->set_num_bytes(16);
        image.AddRecord(item);
        auto* assignment = new CNBFILTERRecord;
        assignment->set_port(low);
        assignment->set_flist(0, static_cast<WORD>(k));
        assignment->set_flist(1, static_cast<WORD>((k + 1) % each));
        image.AddRecord(assignment);
        auto* sap = new CDLS_LCFGRecord;
        sap->set_sap(low);
        image.AddRecord(sap);
        auto* sapInterface = new CDLS_LSICFGRecord;
        sapInterface->set_iface(low);
        image.AddRecord(sapInterface);
        auto* station = new CDLS_SDLCRecord;
        station->set_iface(low);
        image.AddRecord(station);
        auto* group = new CDLS_GROUPRecord;
        group->set_group_num(low);
        image.AddRecord(group);
        auto* ban = new CBAN_PORT_RECRecord;
        ban->set_port(low);
        image.AddRecord(ban);
    }
    return fixed + 13 * each;
}

// An image of about `records` records: one interface record for each of the
// 256 interfaces, the rest spread over the kinds the listing's sections walk.
std::string GeneratedImage(int records)
{
    const std::string path = WorkFile("generated-" + std::to_string(records) + ".srm");
    if (std::filesystem::exists(path))
        return path;
    CSRAMFile image;
    image.SetRouterModel(GetListingCatalogue()->GetRouterDefinitionFromMagic(kBigMagic));
    image.SetHostName("bench");
    for (int k = 0; k < kInterfaces; ++k)
    {
        auto* interfaceRecord = new CIFRECRecord;
        interfaceRecord->set_hdw_type(static_cast<short>(k % 2 == 0 ? 56 : 34));
        interfaceRecord->set_hdw_dlink(static_cast<short>(k % 2 == 0 ? 0 : 2));
        image.AddRecord(interfaceRecord);
    }
    auto* globals = new CWRSBLKRecord;
    globals->set_wr_opts(1);
    image.AddRecord(globals);
    auto* header = new CSNMPHEADERRecord;
    header->set_enabled(1);
    image.AddRecord(header);
    image.AddRecord(new CRIPRecord);
    image.AddRecord(new CIPATYPRecord);
    for (int k = 0; k < kInterfaces; ++k)
        AddInterfaceIPRecords(image, k);
    const int routing = AddRoutingProtocolRecords(image, records / 10);
    const int bridging = AddBridgingRecords(image, records / 10);
    for (int i = 5 * kInterfaces + 4 + routing + bridging; i < records; ++i)
    {
        CString name;
        name.Format("item-%d", i);
        const BYTE interfaceNumber = static_cast<BYTE>(i % kInterfaces);
        switch (i % 12)
        {
        case 0:
        {
            auto* pair = new CWRSMAPRecord;
            pair->set_wr_pnetno(interfaceNumber);
            pair->set_wr_snetno(static_cast<BYTE>(interfaceNumber + 1));
            image.AddRecord(pair);
            break;
        }
        case 1:
        {
            auto* list = new CMCF_FLSTRecord;
            list->set_name(name);
            image.AddRecord(list);
            break;
        }
        case 2:
        {
            auto* filter = new CMCF_FILTRecord;
            filter->set_ifc(interfaceNumber);
            image.AddRecord(filter);
            break;
        }
        case 3:
        {
            auto* item = new CMCF_FITMRecord;
            item->set_length(6);
            image.AddRecord(item);
            break;
        }
        case 4:
        {
            auto* file = new CBTFILERecord;
            file->set_filename(name);
            image.AddRecord(file);
            break;
        }
        case 5:
        {
            auto* profile = new CPROFILERecord;
            profile->set_instance(static_cast<BYTE>(i % 250 + 1));
            profile->set_flags(static_cast<WORD>(i % 3));
            profile->set_prof_name(name);
            profile->SetBand(0, 0, 16, 4, 36, 60);
            image.AddRecord(profile);
            break;
        }
        case 6:
        {
            auto* circuit = new CTELTIMRecord;
            circuit->set_tel_netid(interfaceNumber);
            circuit->set_tel_imct(static_cast<BYTE>(i % 250 + 1));
            image.AddRecord(circuit);
            break;
        }
        case 8:
        {
            auto* ethernet = new CIFETHRecord;
            ethernet->set_eth_ifc(interfaceNumber);
            image.AddRecord(ethernet);
            break;
        }
        case 9:
        {
            auto* disabled = new CINTDISRecord;
            disabled->set_srintno(interfaceNumber);
            image.AddRecord(disabled);
            break;
        }
        case 10:
        {
            auto* circuit = new CVRTBLKRecord;
            circuit->set_vr_vnetn(interfaceNumber);
            circuit->set_vr_dest(name);
            image.AddRecord(circuit);
            break;
        }
        case 7:
            AddPacketFilterRecord(image, i / 12, interfaceNumber);
            break;
        case 11:
            AddWanLinkRecord(image, i / 12, interfaceNumber);
            break;
        default:
            AddRoutedRecord(image, i / 8, interfaceNumber);
            break;
        }
    }
    image.WriteSRAMFile(path.c_str());
    return path;
}

// What the I/O limit does: read the image, write that many bytes of text.
void ReadAndWrite(const std::string& image, std::size_t textBytes)
{
    CSRAMFile read;
    read.ReadSRAMFile(image.c_str(), GetListingCatalogue());
    const std::string text(textBytes, 'x');
    CFile file(WorkFile("io.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace);
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
}

void Convert(const std::string& image)
{
    if (!WriteListingTextFile(image.c_str(), WorkFile("listing.txt").c_str()))
    {
        std::fprintf(stderr, "listing_bench: cannot convert %s\n", image.c_str());
        std::exit(1);
    }
}

std::size_t TextBytes(const std::string& image)
{
    Convert(image);
    return std::filesystem::file_size(WorkFile("listing.txt"));
}

struct Input
{
    const char* name;
    std::string path;
};

std::vector<Input>& Inputs()
{
    static std::vector<Input> inputs;
    return inputs;
}

// The median of five timed runs, in seconds.
template <class Work> double Median(Work work)
{
    std::vector<double> times;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// ---- Work in a fresh process: this program started again with one of the
// options below, in the same work directory.

struct ProcessRun
{
    double seconds = 0;
    double residentBytes = 0;
};

ProcessRun RunSelf(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {"/proc/self/exe"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        std::exit(1);
    int status = 0;
    ::waitpid(child, &status, 0);
    ProcessRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream resident(WorkFile("resident"));
    resident >> run.residentBytes;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "listing_bench: %s failed\n", arguments.front().c_str());
        std::exit(1);
    }
    return run;
}

// The median time and the largest resident memory of five runs.
ProcessRun MedianRun(const std::vector<std::string>& arguments)
{
    std::vector<ProcessRun> runs;
    for (int run = 0; run < 5; ++run)
        runs.push_back(RunSelf(arguments));
    double resident = 0;
    for (const ProcessRun& run : runs)
        resident = std::max(resident, run.residentBytes);
    std::sort(runs.begin(), runs.end(),
              [](const ProcessRun& a, const ProcessRun& b) { return a.seconds < b.seconds; });
    ProcessRun median = runs[2];
    median.residentBytes = resident;
    return median;
}

// Points the catalogue look-up at routers.ini in the work directory.
void UseWorkDirectory(const std::filesystem::path& directory)
{
    ::setenv("ROUTERCONFIG_REGISTRY", (directory / "registry").c_str(), 1);
    ::setenv("ROUTERCONFIG_DATA_DIR", directory.c_str(), 1);
    std::filesystem::current_path(directory);
}

// Leaves this process's peak resident memory (bytes) in the work directory:
// the rusage of a spawned child would also count the parent's memory, which
// the child shared until it started this program.
void ReportResidentMemory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    double kilobytes = 0;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            kilobytes = std::atof(line.c_str() + 6);
    std::ofstream("resident") << kilobytes * 1024.0; // in the work directory, the current one
}

// `--convert DIRECTORY IMAGE TEXT` and `--limit DIRECTORY IMAGE BYTES OUT`.
int RunChild(int argc, char** argv)
{
    const std::string option = argv[1];
    if (argc < 5)
        return 2;
    UseWorkDirectory(argv[2]);
    int result = 2;
    if (option == "--convert")
        result = WriteListingTextFile(argv[3], argv[4]) ? 0 : 1;
    else if (option == "--limit" && argc == 6)
    {
        CSRAMFile read;
        read.ReadSRAMFile(argv[3], GetListingCatalogue());
        const std::string text(static_cast<std::size_t>(std::atoll(argv[4])), 'x');
        CFile file(argv[5], CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace);
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
        result = 0;
    }
    ReportResidentMemory();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::string(argv[1]) == "--convert" || std::string(argv[1]) == "--limit"))
        return RunChild(argc, argv);

    // routers.ini from the repository, found as "routers.ini" in the working
    // directory, which is also the data directory; an empty registry so that
    // no installation is looked up.
    const std::filesystem::path root = LISTING_BENCH_SOURCE_DIR;
    std::filesystem::copy_file(root / "data/routers.ini", WorkDirectory() / "routers.ini",
                               std::filesystem::copy_options::overwrite_existing);
    UseWorkDirectory(WorkDirectory());
    if (GetListingCatalogue() == NULL)
    {
        std::fprintf(stderr, "listing_bench: cannot read %s\n", WorkFile("routers.ini").c_str());
        return 1;
    }
    Inputs() = {{"sample", (root / "data/sample.srm").string()},
                {"2000", GeneratedImage(2000)},
                {"20000", GeneratedImage(20000)}};

    for (const Input& input : Inputs())
    {
        const std::size_t textBytes = TextBytes(input.path);
        benchmark::RegisterBenchmark((std::string("Convert/") + input.name).c_str(),
                                     [path = input.path](benchmark::State& state)
                                     {
                                         for (auto _ : state)
                                             Convert(path);
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("IOLimit/") + input.name).c_str(),
                                     [path = input.path, textBytes](benchmark::State& state)
                                     {
                                         for (auto _ : state)
                                             ReadAndWrite(path, textBytes);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The summary: each conversion in a fresh process, as the export runs it.
    Inputs().push_back({"200000", GeneratedImage(200000)});
    std::printf("\n%-8s %12s %12s %8s %12s %10s %8s\n", "image", "convert ms", "limit ms", "ratio",
                "resident MB", "text MB", "ratio");
    std::vector<double> convert;
    for (const Input& input : Inputs())
    {
        const std::size_t textBytes = TextBytes(input.path);
        const ProcessRun conversion =
            MedianRun({"--convert", WorkDirectory().string(), input.path, WorkFile("listing.txt")});
        const ProcessRun limit = MedianRun(
            {"--limit", WorkDirectory().string(), input.path, std::to_string(textBytes), WorkFile("io.txt")});
        convert.push_back(conversion.seconds);
        std::printf("%-8s %12.1f %12.1f %8.2f %12.1f %10.1f %8.2f\n", input.name, conversion.seconds * 1e3,
                    limit.seconds * 1e3, conversion.seconds / limit.seconds, conversion.residentBytes / 1e6,
                    static_cast<double>(textBytes) / 1e6,
                    conversion.residentBytes / static_cast<double>(textBytes));
    }
    std::printf(
        "(ratio: conversion / I/O limit, each a fresh process, target 4 or below; resident: peak memory "
        "of the conversion against the text, target under 2 for the generated images)\n");
    std::printf(
        "growth 2000 -> 20000 records: %.2fx the time; 20000 -> 200000: %.2fx (10 is linear, limit 12)\n",
        convert[2] / convert[1], convert[3] / convert[2]);
    std::error_code ignored;
    std::filesystem::current_path(root, ignored);
    std::filesystem::remove_all(WorkDirectory(), ignored);
    return 0;
}
