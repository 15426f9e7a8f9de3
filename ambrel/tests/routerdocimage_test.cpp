// The configuration image of a document: the writers' order and what each
// receives, the image file beside the document, and the image features of
// the router software.
#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/general.h"
#include "ambrel/dial/dialmodels.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/tests/ambreltest.h"
#include "ambrel/tests/routerdoctest.h"
#include "sram/sramfile.h"

using namespace ambreltest;

namespace
{
using Log = std::vector<std::string>;

// What the image holds when a writer runs: "+" when the general settings'
// host record is there already, "dump" when the dump settings' record is.
std::string Seen(CSRAMFile* image)
{
    std::string seen = image->FindRecord(2, 1, 1) != NULL ? "+" : "-";
    if (image->FindRecord(4, 4, 1) != NULL)
        seen += "dump";
    return seen;
}

// Stands in for a model whose writer takes the image and the document. It logs its name followed
// by what Seen finds, and returns 0 without writing anything. The log is held by reference, so the
// test's Log must outlive the wrapper once it sits in the document's slot.
template <class Model> class CRecording : public Model
{
public:
    CRecording(Log& log, const char* name) : m_log(log), m_name(name) {}
    int WriteToSRAM(CSRAMFile* image, CRouterDoc*) override
    {
        // Seen returns "-" when the host record is absent. A writer that ran before the general
        // settings would log "IP-", and one that ran after the dump settings would log "IP+dump".
        m_log.push_back(m_name + Seen(image));
        return 0;
    }

private:
    Log& m_log;
    std::string m_name;
};

// Same as CRecording, but overrides the writer that takes only the image. It adds " tollwise" when
// the model's m_bTollwise is set at the moment of writing, so the log shows what the document set
// on the model beforehand, for example "profiles tollwise+".
template <class Model> class CRecordingImageOnly : public Model
{
public:
    CRecordingImageOnly(Log& log, const char* name) : m_log(log), m_name(name) {}
    int WriteToSRAM(CSRAMFile* image) override
    {
        m_log.push_back(m_name + (this->m_bTollwise ? " tollwise" : "") + Seen(image));
        return 0;
    }

private:
    Log& m_log;
    std::string m_name;
};

// Logs only its slot index, without Seen, so the interface entries in the expected log carry no
// "+" or "-".
class CRecordingPlugHole : public CPlugHoleEthernet
{
public:
    explicit CRecordingPlugHole(Log& log) : m_log(log) {}
    int WriteToSRAM(CSRAMFile*, CRouterDoc*) override
    {
        m_log.push_back("plughole " + std::to_string(m_nSlotIndex));
        return 0;
    }

private:
    Log& m_log;
};

// Logs the slot index it is passed, not one of its own, so the log shows which slot the document
// hands to each filter.
class CRecordingFilter : public CIPPacketFilter
{
public:
    CRecordingFilter(Log& log, const char* name) : m_log(log), m_name(name) {}
    int WriteToSRAM(CSRAMFile*, UINT slotIndex) override
    {
        m_log.push_back(m_name + " " + std::to_string(slotIndex));
        return 0;
    }

private:
    Log& m_log;
    std::string m_name;
};

// slot is a reference to the document's own pointer, so the document sees the fake afterwards.
// Deleting first avoids leaking the model the document made, and deleting NULL does nothing, so an
// empty slot is also fine.
template <class Model> void Bind(Model*& slot, Model* fake)
{
    delete slot;
    slot = fake;
}

class RouterDocImage : public RouterDocTest
{
protected:
    void SetUp() override
    {
        RouterDocTest::SetUp();
        // Any settings on the document must follow OnNewDocument; setting them earlier would let
        // the new document's own defaults replace them.
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_strHardwareType = "Wendle 4300";
        doc.m_strSoftwareVersion = "3.0";
        doc.m_strLicenceType = "FULL";
        doc.m_pGeneral->m_strRouterName = "edge";
        // The path name is what GetSRAMFileName derives the image's name from. FALSE keeps the
        // file off the recent-file list.
        doc.SetPathName(Path("r.wdl").c_str(), FALSE);
    }

    CRouterDoc doc;
};
} // namespace

TEST_F(RouterDocImage, WritersRunInTheirOrderWithWhatEachReceives)
{
    Log log;
    // The cast to the base pointer is needed so that Bind deduces Model from both arguments; a
    // CRecording<CBridgeGeneral>* alone would conflict with CBridgeGeneral*&.
    Bind(doc.m_pBridgeGeneral, static_cast<CBridgeGeneral*>(new CRecording<CBridgeGeneral>(log, "bridging")));
    Bind(doc.m_pIPGeneral, static_cast<CIPGeneral*>(new CRecording<CIPGeneral>(log, "IP")));
    Bind(doc.m_pIPXGeneral, static_cast<CIPXGeneral*>(new CRecording<CIPXGeneral>(log, "IPX")));
    Bind(doc.m_pCorvaneOSI, static_cast<CCorvaneOSICompatibility*>(
                                new CRecording<CCorvaneOSICompatibility>(log, "phase IV/OSI")));
    Bind(doc.m_pISDNAddresses, static_cast<CISDNADDR*>(new CRecording<CISDNADDR>(log, "ISDN addresses")));
    Bind(doc.m_pV25BAddresses,
         static_cast<CV25BAddressDoc*>(new CRecording<CV25BAddressDoc>(log, "V.25bis addresses")));
    Bind(doc.m_pISDNProfiles,
         static_cast<CISDNProfileDoc*>(new CRecordingImageOnly<CISDNProfileDoc>(log, "profiles")));
    Bind(doc.m_pISDNBudget,
         static_cast<CISDNBudgetDoc*>(new CRecordingImageOnly<CISDNBudgetDoc>(log, "budget")));
    Bind(doc.m_pFRDialAddresses, static_cast<CFRDialAddressDoc*>(
                                     new CRecording<CFRDialAddressDoc>(log, "Frame Relay dial addresses")));

    // Three slots: the first with both filters, the second with none, the
    // third with only its second filter.
    for (INT_PTR i = 0; i < doc.m_PlugHoleArray.GetSize(); ++i)
        delete doc.m_PlugHoleArray.GetAt(i);
    // RemoveAll only drops the pointers, so the loop above must delete the plugholes first or they
    // leak.
    doc.m_PlugHoleArray.RemoveAll();
    for (UINT i = 0; i < 3; ++i)
    {
        auto* plughole = new CRecordingPlugHole(log);
        plughole->SetSlotIndex(i);
        // The qualified call adds through the base array's Add, bypassing any Add the plughole
        // array class declares.
        doc.m_PlugHoleArray.CObArray::Add(plughole);
    }
    doc.m_PlugHoleArray.GetPlugHole(0)->m_pIPFilter1 = new CRecordingFilter(log, "first filter");
    doc.m_PlugHoleArray.GetPlugHole(0)->m_pIPFilter2 = new CRecordingFilter(log, "second filter");
    doc.m_PlugHoleArray.GetPlugHole(2)->m_pIPFilter2 = new CRecordingFilter(log, "second filter");

    // The dump settings write their record only when valid and enabled.
    doc.m_pDumpFiles->m_bValid = TRUE;
    // Every expected entry ends in "+" and none in "dump". This means each bound writer runs after
    // the general settings' record is written and before the dump settings' record is.
    doc.m_pDumpFiles->m_bDumpingEnabled = TRUE;

    CString path = doc.GetSRAMFileName();
    doc.WriteSRAMFile(path);
    // Profiles and budget log " tollwise" because a Wendle 4300 with 3.0 and FULL supports
    // call-cost saving, as the features table below shows. Each filter follows its own plughole
    // with that plughole's index, and slot 1, having no filters, is followed directly by slot 2.
    const Log expected = {"bridging+",
                          "IP+",
                          "IPX+",
                          "phase IV/OSI+",
                          "plughole 0",
                          "first filter 0",
                          "second filter 0",
                          "plughole 1",
                          "plughole 2",
                          "second filter 2",
                          "ISDN addresses+",
                          "V.25bis addresses+",
                          "profiles tollwise+",
                          "budget tollwise+",
                          "Frame Relay dial addresses+"};
    EXPECT_EQ(expected, log);
    // The filters this test created are deleted here and their pointers cleared, so the plugholes
    // hold no dangling pointers when the document goes away.
    for (INT_PTR i = 0; i < doc.m_PlugHoleArray.GetSize(); ++i)
    {
        CPlugHole* plughole = doc.m_PlugHoleArray.GetPlugHole(i);
        delete plughole->m_pIPFilter1;
        delete plughole->m_pIPFilter2;
        plughole->m_pIPFilter1 = plughole->m_pIPFilter2 = NULL;
    }

    // The image holds the system records, the dump settings' last of all.
    CSRAMFile image;
    // Reading back needs the model list. Only a complete read makes the checks below meaningful.
    // The host name "edge" is the router name set in SetUp.
    ASSERT_EQ(SRAM_FILE_COMPLETE, image.ReadSRAMFile(path, GetModelList()));
    EXPECT_STREQ("edge", image.GetHostName());
    EXPECT_NE(nullptr, image.FindRecord(2, 1, 1));
    EXPECT_NE(nullptr, image.FindRecord(4, 4, 1));
}

TEST_F(RouterDocImage, ProfilesAndBudgetHearThatCallCostSavingIsAbsent)
{
    Log log;
    Bind(doc.m_pISDNProfiles,
         static_cast<CISDNProfileDoc*>(new CRecordingImageOnly<CISDNProfileDoc>(log, "profiles")));
    Bind(doc.m_pISDNBudget,
         static_cast<CISDNBudgetDoc*>(new CRecordingImageOnly<CISDNBudgetDoc>(log, "budget")));
    doc.m_pISDNProfiles->m_bTollwise = TRUE;
    doc.m_pISDNBudget->m_bTollwise = TRUE;
    // With no image for 9.9, call-cost saving is unsupported, so the document clears the
    // m_bTollwise set just above and neither log entry carries " tollwise".
    doc.m_strSoftwareVersion = "9.9"; // no such image
    CString path = doc.GetSRAMFileName();
    doc.WriteSRAMFile(path);
    EXPECT_EQ((Log{"profiles+", "budget+"}), log);
}

TEST_F(RouterDocImage, ImageFileLiesBesideTheDocumentOwnerOnly)
{
    CString path = doc.GetSRAMFileName();
    // The image's name is the document's full path with ".SRM" appended.
    EXPECT_EQ(Path("r.wdl.SRM"), std::string(path));
    doc.WriteSRAMFile(path);
    // Masking with 0777 drops the file-type bits; 0600 means read and write for the owner only.
    EXPECT_EQ(0600, testkit::FileMode(Path("r.wdl.SRM")) & 0777);
}

TEST_F(RouterDocImage, AFailedWriteKeepsThePreviousImage)
{
    CString path = doc.GetSRAMFileName();
    doc.WriteSRAMFile(path);
    const std::string before = testkit::ReadFileBytes(Path("r.wdl.SRM"));
    doc.m_pGeneral->m_strRouterName = "changed";
    CRouterModel* model = doc.m_pRouterModel;
    // Without a router model, WriteSRAMFile throws, and AppExceptionText reports something other
    // than "(none)". The model is put back right after so the fixture can tear down normally.
    doc.m_pRouterModel = NULL;
    EXPECT_NE("(none)", AppExceptionText([&] { doc.WriteSRAMFile(path); }));
    doc.m_pRouterModel = model;
    // The bytes match the first write, so the changed router name never reached the file and the
    // failed write left the earlier image in place.
    EXPECT_EQ(before, testkit::ReadFileBytes(Path("r.wdl.SRM")));
}

TEST_F(RouterDocImage, FeaturesOfTheRouterSoftware)
{
    const struct
    {
        const char* hardware;
        const char* version;
        const char* licence;
        BOOL tollwise, svc, bundle, multilink;
    } cases[] = {
        {"Wendle 4300", "3.0", "FULL", TRUE, FALSE, FALSE, TRUE},
        {"Wendle 4300", "3.1", "FULL", TRUE, TRUE, TRUE, TRUE},
        {"Wendle 1100", "2.1", "FULL", FALSE, FALSE, FALSE, FALSE},
        {"Wendle 1100", "3.0", "IP_ONLY", TRUE, FALSE, FALSE, TRUE},
        {"Wendle 1100", "3.0", "NOSUCH", FALSE, FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases)
    {
        CRouterDoc document;
        document.m_pRouterModel = GetModelList()->GetRouterDefinition(c.hardware);
        document.m_strSoftwareVersion = c.version;
        document.m_strLicenceType = c.licence;
        const std::string what = std::string(c.hardware) + " " + c.version + " " + c.licence;
        EXPECT_EQ(c.tollwise, document.IsTollwiseSupported()) << what;
        EXPECT_EQ(c.svc, document.IsSvcSupported()) << what;
        EXPECT_EQ(c.bundle, document.IsBundlePseudoDeviceSupported()) << what;
        EXPECT_EQ(c.multilink, document.IsMultilinkSupported()) << what;
        // Passing empty version and licence strings must give the same image as asking the router
        // model directly for the document's own version and licence.
        EXPECT_EQ(document.m_pRouterModel->GetImage(c.version, c.licence),
                  document.GetImageModel(CString(), CString()))
            << what;
    }
    // A document with no router model reports no features, and finds no image even when given an
    // explicit version and licence.
    CRouterDoc withoutModel;
    EXPECT_FALSE(withoutModel.IsTollwiseSupported());
    EXPECT_EQ(nullptr, withoutModel.GetImageModel("3.0", "FULL"));
}
