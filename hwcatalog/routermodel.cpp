/*
 * Builds a router model from the catalogue's definition file and answers lookups over its software
 * images and interface slots. The file constructor first reads the router's own section. It then
 * walks every image listed under [Software] and keeps those whose RouterType names this router's
 * section, and finally makes one slot model per listed port. Images and slots are owned through
 * unique pointers in two vectors, so the raw pointers the getters return stay valid as long as the
 * router does. FindLatestImage serves both GetLatestOID and GetImageModelFromOID, and all image
 * queries walk m_Images in the order the images were added.
 */
#include "hwcatalog/routermodel.h"

#include "hwcatalog/definitionvalues.h"

#include <cstring>

using hwcatalog_detail::CDefinitionSection;
using hwcatalog_detail::NumberedKey;

namespace
{

// The type words of the size and alignment keys, in SRAM_TYPE order.
const char* const kFieldTypeWords[SRAM_TYPE_COUNT] = {
    "Byte", "Swrd", "Lwrd", "Bitb", "Bits", "Bitl", "Unsb", "Unss", "Unsl", "Intb", "Ints", "Intl",   "Word",
    "Bitw", "Unsw", "Intw", "Fwrd", "Bitf", "Unsf", "Intf", "Twrd", "Bitt", "Unst", "Intt", "Struct",
};

} // namespace

// The empty braces on m_SRAMSizes and m_SRAMAlignments zero both tables, so every field type
// reports width and alignment 0 until a file is read; m_RouterBitmap starts as an empty CString.
CRouterModel::CRouterModel()
    : m_LanOnly(0), m_Name("[Unnamed]"), m_LittleEndian(1), m_CPUType(CPU_68360), m_RAMSize(0),
      m_FirmwareFlashSize(0), m_NVRAMSize(0), m_CircuitsToReserve(10),
      m_MagicNumber(0), m_SRAMSizes{}, m_SRAMAlignments{}, m_SRAMPacking(0), m_RouterIcon(0), m_MTUSize(0),
      m_SupportedinWexbay(0), m_SupportedinWexlet(0), m_SupportedinSolobay(0), m_SupportedinStackableHub(0),
      m_SupportedStandalone(0), m_RedirectPortinSolobay(-1), m_RedirectPortinWexbay(-1),
      m_RedirectPortinWexlet(-1), m_RedirectPortinStackableHub(-1), m_RedirectPortinStandalone(-1),
      m_MaxDevFRPVC(0), m_MaxDevFRPPP(0), m_MaxDevX25(0), m_MaxDevDIALCCT(0)
{
}

// Delegating first gives every member outside the parameter list its default, so a router built
// this way still has magic number 0, redirect ports -1 and no slots or images.
CRouterModel::CRouterModel(const CString& name, BYTE littleEndian, CPU_TYPE cpuType, DWORD ramSize,
                           DWORD flashSize, DWORD nvramSize, DWORD circuitsToReserve)
    : CRouterModel()
{
    m_Name = name;
    m_LittleEndian = littleEndian;
    m_CPUType = cpuType;
    m_RAMSize = ramSize;
    m_FirmwareFlashSize = flashSize;
    m_NVRAMSize = nvramSize;
    m_CircuitsToReserve = circuitsToReserve;
}

CRouterModel::CRouterModel(const CIniFile& file, DWORD index) : CRouterModel()
{
    // Software images name the router by its section, not by its "Name".
    const CString routerSection = file.GetValue("Routers", NumberedKey("Router", index + 1));
    const CDefinitionSection router(file, routerSection);

    m_Name = router.Text("Name");
    // Only the exact text "TRUE" gives 1; the tests read "true" and "TRUE " (trailing space) as 0,
    // and the other TrueFlag keys behave the same.
    m_LittleEndian = router.TrueFlag("LittleEndian");
    // The comparison is exact, so "68360 " with a trailing space gives CPU_OTHER.
    m_CPUType = std::strcmp(router.Text("CPU_Type"), "68360") == 0 ? CPU_68360 : CPU_OTHER;
    // Number keeps all 32 bits, so a MagicNumber of 4294967295 survives; text with no leading
    // digits, such as "lots", reads as 0.
    m_RAMSize = router.Number("RAM_Size");
    m_FirmwareFlashSize = router.Number("FirmwareFlashSize");
    m_NVRAMSize = router.Number("NonVolatileRamSize");
    m_CircuitsToReserve = router.Number("NumReservedCircuits");
    m_MagicNumber = router.Number("MagicNumber");
    m_RouterBitmap = router.Text("RouterBitmap");
    m_RouterIcon = router.Number("RouterIcon");
    // Word keeps the low 16 bits: "70000" gives 70000 − 65536 = 4464, "-3" gives 65536 − 3 =
    // 65533, and "+12abc" gives 12 because reading stops at the first non-digit.
    m_SRAMPacking = router.Word("SRAMPacking");
    m_MTUSize = router.Word("MTU_Size");
    // Keys are "Size" plus the type word, so type 0 reads "SizeByte" and type 24 reads
    // "SizeStruct". kFieldTypeWords must stay in SRAM_TYPE order, or every width lands in the
    // wrong slot.
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        m_SRAMSizes[type] = router.Word(CString("Size") + kFieldTypeWords[type]);
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
        m_SRAMAlignments[type] = router.Word(CString("Align") + kFieldTypeWords[type]);
    m_SupportedinSolobay = router.TrueFlag("SupportedinSolobay");
    m_SupportedinWexbay = router.TrueFlag("SupportedinWexbay");
    m_SupportedinWexlet = router.TrueFlag("SupportedinWexlet");
    m_SupportedinStackableHub = router.TrueFlag("SupportedinStackableHub");
    m_SupportedStandalone = router.TrueFlag("SupportedStandalone");
    m_LanOnly = router.TrueFlag("Lan_Only");
    m_MaxDevFRPVC = router.Number("MaxDevFRPVC");
    m_MaxDevFRPPP = router.Number("MaxDevFRPPP");
    m_MaxDevX25 = router.Number("MaxDevX25");
    m_MaxDevDIALCCT = router.Number("MaxDevDIALCCT");
    // Integer is signed, so "-7" stays -7, unlike the DWORD and WORD fields above.
    m_RedirectPortinSolobay = router.Integer("RedirectPortinSolobay");
    m_RedirectPortinWexbay = router.Integer("RedirectPortinWexbay");
    m_RedirectPortinWexlet = router.Integer("RedirectPortinWexlet");
    m_RedirectPortinStackableHub = router.Integer("RedirectPortinStackableHub");
    m_RedirectPortinStandalone = router.Integer("RedirectPortinStandalone");

    // Every image section must name its router, also those of other routers.
    const CDefinitionSection software(file, "Software");
    const DWORD imageCount = software.Number("NumImages");
    // The counter is 64-bit so that a count of 4294967295 cannot wrap it. A count beyond the
    // listed images fails at the first absent "Image<n>" key; for example, NumImages=99999999 with
    // six images fails at Image7.
    for (ULONGLONG image = 1; image <= imageCount; ++image)
    {
        const CString imageSection = software.Text(NumberedKey("Image", static_cast<DWORD>(image)));
        // Images of other routers are never constructed; only their RouterType is read here. The
        // match is exact CString equality.
        if (routerSection == file.GetValue(imageSection, "RouterType"))
            AddImage(std::make_unique<CImageModel>(file, imageSection));
    }

    const DWORD portCount = router.Number("NumPorts");
    // Slot index 0 is "Port1", and GetPlugholeDefinition's index follows this order.
    for (ULONGLONG port = 1; port <= portCount; ++port)
        AddPlughole(file, router.Text(NumberedKey("Port", static_cast<DWORD>(port))));
}

CRouterModel::~CRouterModel() = default;

void CRouterModel::AddImage(std::unique_ptr<CImageModel> image)
{
    // The order of appending is the index order GetImage(WORD) uses, and it decides which image
    // wins ties in the lookups below.
    m_Images.push_back(std::move(image));
}

void CRouterModel::AddPlughole(const CIniFile& file, const CString& portSection)
{
    // The port section's "Type" names the type section that holds FixedDatalink. Two routers may
    // name the same port section, and each router still gets its own slot object.
    const CString typeSection = file.GetValue(portSection, "Type");
    if (hwcatalog_detail::IsYesFlag(file.GetValue(typeSection, "FixedDatalink")))
        m_Plugholes.push_back(std::make_unique<CFixedDatalinkPlugholeModel>(file, portSection));
    else
        m_Plugholes.push_back(std::make_unique<CMultiDatalinkPlugholeModel>(file, portSection));
}

CPlugholeModel* CRouterModel::GetPlugholeDefinition(DWORD index) const
{
    // The index is unsigned, so the only failing case is an index at or past the slot count, which
    // gives NULL.
    return index < m_Plugholes.size() ? m_Plugholes[index].get() : NULL;
}

CImageModel* CRouterModel::GetImage(WORD index) const
{
    return index < m_Images.size() ? m_Images[index].get() : NULL;
}

CImageModel* CRouterModel::GetImage(const CString& version, const CString& type) const
{
    for (const auto& image : m_Images)
    {
        // CString equality is case-sensitive, so "full" does not find "FULL"; the first match in
        // image order is returned.
        if (image->m_Version == version && image->m_Type == type)
            return image.get();
    }
    return NULL;
}

// The array is not cleared. Entries already in it suppress those versions and count in the result;
// starting from ["2.0"], big's images leave ["2.0", "2.1"] and return 2.
DWORD CRouterModel::GetVersions(CStringArray& versions) const
{
    for (const auto& image : m_Images)
    {
        bool known = false;
        // This is a linear scan that stops as soon as a match is found.
        for (INT_PTR i = 0; i < versions.GetSize() && !known; ++i)
            known = versions.GetAt(i) == image->m_Version;
        if (!known)
            versions.Add(image->m_Version);
    }
    return static_cast<DWORD>(versions.GetSize());
}

// Entries are appended to whatever the array already holds, so the returned size includes earlier
// entries; an unknown version appends nothing.
DWORD CRouterModel::GetLicencesSupported(const CString& version, CStringArray& licences) const
{
    for (const auto& image : m_Images)
    {
        if (image->m_Version == version)
            licences.Add(image->m_Type);
    }
    return static_cast<DWORD>(licences.GetSize());
}

template <class Filter> const CImageModel* CRouterModel::FindLatestImage(Filter accept) const
{
    // Stays NULL when m_Images is empty or when no image passes the filter.
    const CImageModel* latest = NULL;
    for (const auto& image : m_Images)
    {
        if (!accept(*image))
            continue;
        // Strictly greater: on equal versions the earlier image stays.
        if (latest == NULL || std::strcmp(image->m_Version, latest->m_Version) > 0)
            latest = image.get();
    }
    return latest;
}

LPCTSTR CRouterModel::GetLatestOID() const
{
    const CImageModel* latest = FindLatestImage([](const CImageModel&) { return true; });
    // The returned pointer is the image's m_OID buffer and lives only as long as that image.
    return latest != NULL ? static_cast<LPCTSTR>(latest->m_OID) : NULL;
}

CImageModel* CRouterModel::GetImageModelFromOID(CString oid) const
{
    // The OID must match exactly; a prefix such as "1.3.6" matches nothing.
    const CImageModel* latest =
        FindLatestImage([&oid](const CImageModel& image) { return image.m_OID == oid; });
    // The second step finds the image again by version and type, so the result can be a different
    // image. If the latest image with OID X is the later of two 2.1 IP_ONLY images, the earlier
    // one is returned even though its OID differs.
    return latest != NULL ? GetImage(latest->m_Version, latest->m_Type) : NULL;
}
