// Configuration image: reading, printing, writing and looking up a generated
// image of 20,000 records, 10,000 of them under one key, so that work growing
// with the square of the record count shows at once.
#include "sram/sram.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
constexpr DWORD kMagic = 0x57440001;
constexpr int kRecordCount = 20000;

// A big-endian model: 2-byte types aligned to 2, 4-byte types aligned to 2.
std::string Definition()
{
    const char* const keys[SRAM_TYPE_COUNT] = {"Byte", "Swrd", "Lwrd", "Bitb",  "Bits", "Bitl", "Unsb",
                                               "Unss", "Unsl", "Intb", "Ints",  "Intl", "Word", "Bitw",
                                               "Unsw", "Intw", "Fwrd", "Bitf",  "Unsf", "Intf", "Twrd",
                                               "Bitt", "Unst", "Intt", "Struct"};
    const int sizes[SRAM_TYPE_COUNT] = {1, 2, 4, 1, 2, 4, 1, 2, 4, 1, 2, 4, 4,
                                        4, 4, 4, 2, 2, 2, 2, 1, 1, 1, 1, 0};
    std::ostringstream text;
    text << "[Routers]\nNumRouters=1\nRouter1=BENCH\n\n[BENCH]\nName=Bench\nLittleEndian=FALSE\n"
         << "CPU_Type=68360\nRAM_Size=4194304\nFirmwareFlashSize=1048576\nNonVolatileRamSize=65536\n"
         << "NumReservedCircuits=8\nMagicNumber=" << kMagic << "\nRouterBitmap=none.bmp\nRouterIcon=502\n"
         << "SRAMPacking=2\nMTU_Size=1500\n";
    for (int type = 0; type < SRAM_TYPE_COUNT; ++type)
        text << "Size" << keys[type] << "=" << sizes[type] << "\n";
    for (int type = 0; type < SRAM_TYPE_COUNT; ++type)
        text << "Align" << keys[type] << "=" << (sizes[type] > 1 ? 2 : 1) << "\n";
    text << "SupportedinSolobay=FALSE\nSupportedinWexbay=FALSE\nSupportedinWexlet=FALSE\n"
         << "SupportedinStackableHub=FALSE\nSupportedStandalone=TRUE\nLan_Only=FALSE\nMaxDevFRPVC=32\n"
         << "MaxDevFRPPP=8\nMaxDevX25=16\nMaxDevDIALCCT=4\nRedirectPortinSolobay=-1\n"
         << "RedirectPortinWexbay=-1\nRedirectPortinWexlet=-1\nRedirectPortinStackableHub=-1\n"
         << "RedirectPortinStandalone=-1\nNumPorts=0\n\n[Software]\nNumImages=0\n\n"
         << "[DATALINK_NUMBERS]\nPPP=4\nRADUROR_SERIAL=1\nFRAME_RELAY=2\nV25_BIS=6\nX25=7\nNO_DATALINK=0\n"
         << "SDLC=3\nSDLC_RELAY=5\nMULTILINK_PROTOCOL=8\nISDN_BASIC=9\nISDN_E1_PRIMARY=10\n"
         << "ISDN_T1_PRIMARY=11\n\n[ISDN_SWITCHES]\nNumSwitches=0\n";
    return text.str();
}

// 10,000 users, 5,000 ISDN map entries, 2,500 dial circuits and 2,500 patches.
void Fill(CSRAMFile& image)
{
    image.SetHostName("bench");
    for (int i = 0; i < kRecordCount; ++i)
    {
        CString text;
        text.Format("item-%d", i);
        if (i % 2 == 0)
        {
            auto* user = new CUSERRecord;
            user->set_name(text);
            user->set_password("********");
            user->set_permission(static_cast<WORD>(i));
            image.AddRecord(user);
        }
        else if (i % 4 == 1)
        {
            auto* map = new CCIRMAPRecord;
            map->set_is_asign(text);
            map->set_is_dial("0123456789");
            image.AddRecord(map);
        }
        else if (i % 8 == 3)
        {
            auto* circuit = new CVRTBLKRecord;
            circuit->set_vr_dest(text);
            circuit->set_vr_attrb(static_cast<WORD>(i));
            image.AddRecord(circuit);
        }
        else
        {
            auto* patch = new CPATCHRecord;
            patch->set_name(text);
            patch->set_value(static_cast<DWORD>(i));
            image.AddRecord(patch);
        }
    }
}

// The catalogue and a written image, made once.
struct Fixture
{
    Fixture()
    {
        char pattern[] = "/tmp/sram-bench-XXXXXX";
        directory = mkdtemp(pattern);
        const std::string definition = directory + "/routers.ini";
        std::ofstream(definition) << Definition();
        models = std::make_unique<CModelList>(CString(definition.c_str()));
        path = directory + "/image.srm";
        CSRAMFile image;
        image.SetRouterModel(models->GetRouterDefinitionFromMagic(kMagic));
        Fill(image);
        image.WriteSRAMFile(path.c_str());
    }
    ~Fixture()
    {
        std::remove(path.c_str());
        std::remove((directory + "/routers.ini").c_str());
        rmdir(directory.c_str());
    }

    std::string directory;
    std::string path;
    std::unique_ptr<CModelList> models;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ReadImage(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state)
    {
        CSRAMFile image;
        if (image.ReadSRAMFile(fixture.path.c_str(), fixture.models.get()) != SRAM_FILE_COMPLETE)
            state.SkipWithError("the image did not read");
        benchmark::DoNotOptimize(image.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}
BENCHMARK(BM_ReadImage)->Unit(benchmark::kMillisecond);

void BM_PrintImage(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state)
    {
        CSRAMFile image;
        CMemFile listing(1 << 20);
        if (image.PrintSRAMFile(fixture.path.c_str(), fixture.models.get(), &listing) != SRAM_FILE_COMPLETE)
            state.SkipWithError("the image did not print");
        benchmark::DoNotOptimize(listing.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}
BENCHMARK(BM_PrintImage)->Unit(benchmark::kMillisecond);

void BM_WriteImage(benchmark::State& state)
{
    Fixture& fixture = Shared();
    CSRAMFile image;
    image.ReadSRAMFile(fixture.path.c_str(), fixture.models.get());
    const std::string out = fixture.directory + "/written.srm";
    for (auto _ : state)
        image.WriteSRAMFile(out.c_str());
    std::remove(out.c_str());
    state.SetItemsProcessed(state.iterations() * kRecordCount);
}
BENCHMARK(BM_WriteImage)->Unit(benchmark::kMillisecond);

// The listing's way through an image: every instance of a key by number.
void BM_FindEveryInstance(benchmark::State& state)
{
    Fixture& fixture = Shared();
    CSRAMFile image;
    image.ReadSRAMFile(fixture.path.c_str(), fixture.models.get());
    for (auto _ : state)
    {
        const WORD count = image.GetInstanceCount(2, 26);
        for (WORD instance = 1; instance <= count; ++instance)
            benchmark::DoNotOptimize(image.FindRecord(2, 26, instance));
    }
    state.SetItemsProcessed(state.iterations() * image.GetInstanceCount(2, 26));
}
BENCHMARK(BM_FindEveryInstance)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
