// Fuzz target of the router definition file (routers.ini) reader: the bytes
// are the file; the catalogue is built from it and, when one results, every
// model is looked up by name, index, magic number and identifier, with its
// images, versions, licences and plugholes, and every switch variant. Built
// as a libFuzzer program with FUZZERS on (scripts/fuzz); the hwcatalog tests
// replay the kept seeds through the same function.
#include "hwcatalog/fuzz/catalogue_fuzz.h"

#include "hwcatalog/hwcatalog.h"
#include "testing/fuzz_prompter.h"
#include "testing/fuzz_support.h"

#include <cstdlib>

namespace
{
void Explore(const CModelList& models)
{
    CStringArray types;
    models.GetListOfRouterTypes(types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
    {
        CRouterModel* model = models.GetRouterDefinition(types[i]);
        if (model == nullptr || models.GetRouterDefinition(static_cast<WORD>(i)) == nullptr)
            std::abort(); // every listed model can be found
        CStringArray versions;
        model->GetVersions(versions);
        for (INT_PTR v = 0; v < versions.GetSize(); ++v)
        {
            CStringArray licences;
            model->GetLicencesSupported(versions[v], licences);
        }
        for (WORD index = 0; CImageModel* image = model->GetImage(index); ++index)
            (void)image;
        for (DWORD index = 0; CPlugholeModel* phole = model->GetPlugholeDefinition(index); ++index)
            (void)phole;
        if (LPCTSTR oid = model->GetLatestOID())
        {
            models.GetRouterModelFromOID(oid);
            models.GetImageModelFromOID(oid);
        }
    }
    CStringArray switches;
    models.GetListOfSwitchTypes(switches);
    for (INT_PTR i = 0; i < switches.GetSize(); ++i)
    {
        models.GetSwitchDefinition(switches[i], 0);
        models.GetSwitchDefinition(switches[i], 1);
    }
    for (DWORD magic : {0u, 1u, 0xFFFFFFFFu})
        models.GetRouterDefinitionFromMagic(magic);
    for (DWORD type = 0; type < 16; ++type)
        CModelList::GetSRAMDatalinkNumber(static_cast<DATALINK_TYPE>(type));
}
} // namespace

int FuzzCatalogue(const std::uint8_t* data, std::size_t size)
{
    fuzzkit::SilentPrompter silent;
    const std::string path = fuzzkit::WorkFile("routers.ini");
    if (!fuzzkit::WriteBytes(path, data, size))
        return 0;
    try
    {
        CModelList models{CString(path.c_str())};
        Explore(models);
    }
    catch (const CRouterModelException&)
    {
        // a missing section or key: no catalogue
    }
    catch (CException* e)
    {
        e->Delete();
    }
    return 0;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzCatalogue(data, size);
}
#endif
