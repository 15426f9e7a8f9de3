// System settings record writers: the records of maximal system models (50
// users, 254 communities with a trap address each, 100 relay servers, 8 dump
// and 16 boot files) added to an image, beside adding as many records to an
// image directly. The ratio of the two is the writers' own cost per record.
//
// The router document: opening and saving a document file that holds those
// models, beside reading its bytes and saving them as they are. The ratio is
// the cost of the document's archive form over the file itself.
#include "ambrel/system/system.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/tests/systemmodels.h"
#include "sram/sram.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Passed to every system settings Write call as the document the records are written for; its only
// override returns a fixed software version string.
class BenchDocument : public CSystemSettingsDoc
{
public:
    CString GetSoftwareVersion() const override { return "3.1"; }
};

struct MaximalModels : ambreltest::SystemModels
{
    MaximalModels()
    {
        // Holds every formatted name and address; the longest one written here, "files/f23.img",
        // is 13 characters, so 32 leaves room.
        char text[32];
        general.m_strRouterName = "bench";
        general.m_InBandAddressMask.SetAddressMask("10.0.0.1", "255.255.255.0");
        general.m_bGatewayConfigured = TRUE;
        general.m_DefaultGateway = CString("10.0.0.254");
        users.m_bConsoleLogin = TRUE;
        // The third argument cycles 0, 1, 2, 0, ... so the fifty users spread evenly over three
        // values.
        for (int i = 0; i < 50; ++i)
        {
            std::snprintf(text, sizeof text, "user%d", i);
            users.AddUser(ambreltest::MakeUser(text, "pass1234", i % 3));
        }
        for (int i = 0; i < 254; ++i)
        {
            auto* community = new CSNMPCommunity;
            std::snprintf(text, sizeof text, "community%d", i);
            community->m_strName = text;
            // Access values cycle through 0 to 4 across the communities.
            community->m_nAccess = i % 5;
            std::snprintf(text, sizeof text, "10.1.%d.1", i);
            community->AddTrapAddress(new CIPAddressMask(text, "255.255.255.0"));
            snmp.AddCommunity(community);
        }
        bootp.m_bRelayEnabled = TRUE;
        for (int i = 0; i < 100; ++i)
        {
            std::snprintf(text, sizeof text, "10.2.0.%d", i + 1);
            bootp.AddServerAddress(new CIPAddress(CString(text)));
        }
        dayTime.m_bUpdatesActive = TRUE;
        dayTime.m_bUpdatesEnabled = TRUE;
        dayTime.m_TimeHost = CString("10.3.0.1");
        hub.m_bOutOfBandConfigured = TRUE;
        hub.m_OutOfBandAddress = CString("10.4.0.1");
        dumpFiles.m_bValid = TRUE;
        // Twenty-four files in total: indexes 0 to 7 are marked as dump files and the other
        // sixteen are not.
        for (int i = 0; i < 24; ++i)
        {
            auto* file = new CBootFileInfo;
            file->m_bIsDumpFile = i < 8;
            std::snprintf(text, sizeof text, "files/f%d.img", i);
            file->m_strFileName = text;
            file->m_HostAddress = CString("10.5.0.1");
            dumpFiles.AddFile(file);
        }
    }
};

// Built once, on first call, and shared by both writer benchmarks and by DocumentFiles, so
// construction is never timed.
const MaximalModels& Models()
{
    static const MaximalModels models;
    return models;
}

// Writes the models once into a scratch image and caches how many records that produced, so both
// writer benchmarks report, and the direct one adds, the same count.
std::size_t RecordCount()
{
    static const std::size_t count = []
    {
        CSRAMFile image;
        BenchDocument document;
        Models().Write(image, document);
        return image.GetRecordCount();
    }();
    return count;
}

void BM_SystemWriters(benchmark::State& state)
{
    // The document lives outside the loop; only the image is fresh each iteration, so each timed
    // pass writes every model into an empty image.
    BenchDocument document;
    for (auto _ : state)
    {
        CSRAMFile image;
        Models().Write(image, document);
        // Using the record count keeps the writes from being optimised away.
        benchmark::DoNotOptimize(image.GetRecordCount());
    }
    state.counters["records"] = static_cast<double>(RecordCount());
}
BENCHMARK(BM_SystemWriters);

void BM_AddRecordsDirectly(benchmark::State& state)
{
    const std::size_t count = RecordCount();
    // The address is built once, so the timed loop holds only record creation, setting the address
    // and adding.
    const CIPAddress address(CString("10.2.0.1"));
    for (auto _ : state)
    {
        CSRAMFile image;
        for (std::size_t i = 0; i < count; ++i)
        {
            auto* record = new CBTPADDRecord;
            record->set_cfg_ipad(address);
            image.AddRecord(record);
        }
        benchmark::DoNotOptimize(image.GetRecordCount());
    }
    state.counters["records"] = static_cast<double>(count);
}
BENCHMARK(BM_AddRecordsDirectly);

// Copies a model into another through its archive form.
template <class Model> void CopyModel(Model& from, Model& to)
{
    // Stores the source model into an in-memory file, rewinds it and loads the target model from
    // the same bytes.
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        from.Serialize(store);
        // Closing the storing archive flushes its buffer into the memory file; loading before this
        // would read an incomplete stream.
        store.Close();
    }
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    to.Serialize(load);
}

// A directory with a document file of the maximal models; removed at exit.
struct DocumentFiles
{
    DocumentFiles()
    {
        // mkdtemp replaces the Xs in place; if it fails the files go straight into /tmp.
        char pattern[] = "/tmp/ambrel-bench-XXXXXX";
        directory = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        source = directory + "/maximal.wdl";
        target = directory + "/saved.wdl";
        // The model list is loaded from the source tree's routers.ini before the document is
        // constructed and saved.
        GetPluginState().pModelList =
            std::make_unique<CModelList>(CString(AMBREL_BENCH_SOURCE_DIR "/data/routers.ini"));

        // Models() is const, but CopyModel takes non-const references because Serialize is called
        // on the source in store mode.
        auto& models = const_cast<MaximalModels&>(Models());
        CRouterDoc doc;
        doc.m_strHardwareType = "Wendle 4300";
        doc.m_strSoftwareVersion = "3.1";
        doc.m_strLicenceType = "FULL";
        doc.m_strConfigurationName = "bench";
        CopyModel(models.general, *doc.m_pGeneral);
        CopyModel(models.users, *doc.m_pUsers);
        CopyModel(models.snmp, *doc.m_pSNMP);
        CopyModel(models.bootp, *doc.m_pBootpForwarding);
        CopyModel(models.dayTime, *doc.m_pSystemDayTime);
        CopyModel(models.hub, *doc.m_pHubMembership);
        CopyModel(models.dumpFiles, *doc.m_pDumpFiles);
        doc.OnSaveDocument(source.c_str());
        // Measured once and used by both document benchmarks as the bytes handled per iteration.
        bytes = static_cast<std::size_t>(std::filesystem::file_size(source));
    }
    // Runs at program exit, because the only instance is the function-local static in Files().
    ~DocumentFiles() { std::filesystem::remove_all(directory); }

    std::string directory;
    std::string source;
    std::string target;
    std::size_t bytes = 0;
};

const DocumentFiles& Files()
{
    static const DocumentFiles files;
    return files;
}

void BM_OpenAndSaveDocument(benchmark::State& state)
{
    const DocumentFiles& files = Files();
    for (auto _ : state)
    {
        CRouterDoc doc;
        // Every iteration opens the same unchanged source and saves to the target, so each pass
        // sees identical input; the condition short-circuits, so a failed open skips the save.
        if (!doc.OnOpenDocument(files.source.c_str()) || !doc.OnSaveDocument(files.target.c_str()))
        {
            state.SkipWithError("the document did not open or save");
            break;
        }
    }
    // Throughput counts the document file's size once per iteration, whatever the save writes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes));
    state.counters["bytes"] = static_cast<double>(files.bytes);
}
BENCHMARK(BM_OpenAndSaveDocument);

void BM_CopyDocumentBytes(benchmark::State& state)
{
    const DocumentFiles& files = Files();
    // Sized once to the file, so each read fills it exactly and no allocation is timed.
    std::string bytes(files.bytes, '\0');
    for (auto _ : state)
    {
        CFile source(files.source.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        source.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        source.Close();
        AfxWriteFileAtomically(files.target.c_str(), bytes.data(), bytes.size(), TRUE);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes));
    state.counters["bytes"] = static_cast<double>(files.bytes);
}
BENCHMARK(BM_CopyDocumentBytes);
} // namespace

BENCHMARK_MAIN();
