/*
 * Builds the catalogue from one parsed CIniFile, which lives only while Build runs. It reads
 * router models by index up to [Routers] NumRouters, the datalink numbers from [DATALINK_NUMBERS],
 * and the switch variants named in [ISDN_SWITCHES]. Lookups scan the vectors in catalogue order
 * and return the first match, and index lookups return NULL past the end. The datalink numbers go
 * to a file-level table read through the static GetSRAMDatalinkNumber, so every plughole sees the
 * numbers of the most recently completed build.
 */
#include "hwcatalog/modellist.h"

#include "common/ambrelpaths.h"
#include "hwcatalog/definitionvalues.h"
#include "platform/win/prompter.h"
#include "platform/win/system.h"

#include <array>

using hwcatalog_detail::CDefinitionSection;
using hwcatalog_detail::NumberedKey;

namespace
{

using DatalinkNumbers = std::array<WORD, DATALINK_TYPE_COUNT>;

// Shared by every catalogue of the process; each catalogue built fills it again.
DatalinkNumbers g_DatalinkNumbers{};

// The keys of [DATALINK_NUMBERS] in reading order. X.25 has none; multilink
// over dial circuits takes the multilink number.
const struct
{
    DATALINK_TYPE type;
    const char* key;
} kDatalinkKeys[] = {
    {PPP, "PPP"},
    {RADUROR_SERIAL, "RADUROR_SERIAL"},
    {FRAME_RELAY, "FRAME_RELAY"},
    {V25_BIS, "V25_BIS"},
    {NO_DATALINK, "NO_DATALINK"},
    {SDLC, "SDLC"},
    {SDLC_RELAY, "SDLC_RELAY"},
    {MULTILINK_PROTOCOL, "MULTILINK_PROTOCOL"},
    {ISDN_BASIC, "ISDN_BASIC"},
    {MULTILINK_PPP_DIAL, "MULTILINK_PROTOCOL"},
    {ISDN_E1_PRIMARY, "ISDN_E1_PRIMARY"},
    {ISDN_T1_PRIMARY, "ISDN_T1_PRIMARY"},
};

// The zeroed start leaves 0 in each kind the key list skips, so X25 answers 0.
DatalinkNumbers ReadDatalinkNumbers(const CIniFile& file)
{
    const CDefinitionSection section(file, "DATALINK_NUMBERS");
    DatalinkNumbers numbers{};
    for (const auto& datalink : kDatalinkKeys)
        numbers[datalink.type] = section.Word(datalink.key);
    return numbers;
}

} // namespace

CModelList::CModelList() : CModelList(GetAmbrelFilePath("routers.ini")) {}

CModelList::CModelList(const CString& definitionFilePath)
{
    Build(definitionFilePath);
}

CModelList::~CModelList() = default;

void CModelList::Build(const CString& definitionFilePath)
{
    CIniFile file;
    // On a parse failure the process ends here, so the constructor does not return.
    if (!file.Parse(definitionFilePath))
    {
        AfxMessageBox("Failed to open Router Definition File", MB_OK);
        ExitProcess(1);
    }

    const DWORD routerCount = CDefinitionSection(file, "Routers").Number("NumRouters");
    // A 64-bit index cannot wrap past a DWORD count. Each model is given its 0-based index.
    for (ULONGLONG index = 0; index < routerCount; ++index)
        m_Routers.push_back(std::make_unique<CRouterModel>(file, static_cast<DWORD>(index)));

    // The shared table changes only once the whole catalogue has been read.
    const DatalinkNumbers datalinkNumbers = ReadDatalinkNumbers(file);
    BuildSwitchTable(file);
    g_DatalinkNumbers = datalinkNumbers;
}

void CModelList::BuildSwitchTable(const CIniFile& file)
{
    m_SwitchVariants.clear();
    const CDefinitionSection switches(file, "ISDN_SWITCHES");
    // Variants are numbered from 1. The 64-bit counter keeps number <= switchCount from wrapping:
    // with a 32-bit counter, a count of 4294967295, the largest DWORD, would never end the loop.
    const DWORD switchCount = switches.Number("NumSwitches");
    // Grown one variant at a time: a count beyond the variants listed stops at
    // the first missing "Switch%d" key instead of reserving room for it.
    for (ULONGLONG number = 1; number <= switchCount; ++number)
    {
        // Each numbered key's value is the name of the section the variant is read from.
        const CString section = switches.Text(NumberedKey("Switch", static_cast<DWORD>(number)));
        m_SwitchVariants.push_back(std::make_unique<CSwitchVariantsModel>(file, section));
    }
}

void CModelList::GetListOfRouterTypes(CStringArray& types) const
{
    for (const auto& router : m_Routers)
        types.Add(router->GetName());
}

CRouterModel* CModelList::GetRouterDefinition(const CString& name) const
{
    for (const auto& router : m_Routers)
    {
        if (name == router->GetName())
            return router.get();
    }
    return NULL;
}

CRouterModel* CModelList::GetRouterDefinition(WORD index) const
{
    // With 3 models, indices 0 to 2 answer and 3 gives NULL.
    return index < m_Routers.size() ? m_Routers[index].get() : NULL;
}

CRouterModel* CModelList::GetRouterDefinitionFromMagic(DWORD magic) const
{
    for (const auto& router : m_Routers)
    {
        if (router->GetMagicNumber() == magic)
            return router.get();
    }
    return NULL;
}

CRouterModel* CModelList::GetRouterModelFromOID(const CString& oid) const
{
    for (const auto& router : m_Routers)
    {
        // The router's own image search decides the match, and the image found is not kept.
        // GetImageModelFromOID below repeats the same scan to return it.
        if (router->GetImageModelFromOID(oid) != NULL)
            return router.get();
    }
    return NULL;
}

CImageModel* CModelList::GetImageModelFromOID(const CString& oid) const
{
    for (const auto& router : m_Routers)
    {
        if (CImageModel* image = router->GetImageModelFromOID(oid))
            return image;
    }
    return NULL;
}

void CModelList::GetListOfSwitchTypes(CStringArray& types) const
{
    for (const auto& variant : m_SwitchVariants)
        types.Add(variant->m_Type);
}

CSwitchVariantsModel* CModelList::GetSwitchDefinition(const CString& type, BYTE basicRate) const
{
    for (const auto& variant : m_SwitchVariants)
    {
        if (variant->m_Type == type && variant->m_BasicRate == basicRate)
            return variant.get();
    }
    return NULL;
}

CSwitchVariantsModel* CModelList::GetSwitchDefinition(WORD index) const
{
    return index < m_SwitchVariants.size() ? m_SwitchVariants[index].get() : NULL;
}

WORD CModelList::GetSRAMDatalinkNumber(DATALINK_TYPE type)
{
    // DATALINK_TYPE is unsigned, so this one test rejects every value past ISDN_T1_PRIMARY: 13
    // gives 0 rather than a read past the table.
    return type < DATALINK_TYPE_COUNT ? g_DatalinkNumbers[type] : 0;
}
