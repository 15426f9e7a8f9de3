// A router model of the catalogue: its name, processor, memory sizes, the
// format of its configuration images (magic number, byte order, width and
// alignment of each field type), its chassis support, its interface slots and
// the software images that run on it.
#pragma once

#include "hwcatalog/imagemodel.h"
#include "hwcatalog/inifile.h"
#include "hwcatalog/plugholemodel.h"

#include <memory>
#include <vector>

// The field types of the router's configuration structures; index of the size
// and alignment tables. The definition file's keys are "Size" and "Align"
// followed by the type word (SizeByte ... AlignStruct).
enum SRAM_TYPE : WORD
{
    SRAM_BYTE = 0,
    SRAM_SWRD = 1,
    SRAM_LWRD = 2,
    SRAM_BITB = 3,
    SRAM_BITS = 4,
    SRAM_BITL = 5,
    SRAM_UNSB = 6,
    SRAM_UNSS = 7,
    SRAM_UNSL = 8,
    SRAM_INTB = 9,
    SRAM_INTS = 10,
    SRAM_INTL = 11,
    SRAM_WORD = 12,
    SRAM_BITW = 13,
    SRAM_UNSW = 14,
    SRAM_INTW = 15,
    SRAM_FWRD = 16,
    SRAM_BITF = 17,
    SRAM_UNSF = 18,
    SRAM_INTF = 19,
    SRAM_TWRD = 20,
    SRAM_BITT = 21,
    SRAM_UNST = 22,
    SRAM_INTT = 23,
    SRAM_STRUCT = 24,
};

// Number of field types (0 to 24).
constexpr WORD SRAM_TYPE_COUNT = 25;

// The router's processor: 0 when "CPU_Type" is exactly "68360", else 1.
enum CPU_TYPE : DWORD
{
    CPU_68360 = 0,
    CPU_OTHER = 1,
};

class AFX_EXT_CLASS CRouterModel : public CObject
{
public:
    // Name "[Unnamed]", little-endian, sizes and magic number 0, 10 circuits
    // to reserve, no chassis support, redirect ports -1, no slots, no images.
    CRouterModel();
    // Those values, everything else as above.
    CRouterModel(const CString& name, BYTE littleEndian, CPU_TYPE cpuType, DWORD ramSize, DWORD flashSize,
                 DWORD nvramSize, DWORD circuitsToReserve);
    // Reads the router whose section [Routers] "Router<index + 1>" names.
    CRouterModel(const CIniFile& file, DWORD index);
    ~CRouterModel() override;

    BYTE IsLanOnly() const { return m_LanOnly; }
    LPCTSTR GetName() const { return m_Name; }
    BYTE IsLittleEndian() const { return m_LittleEndian; }
    CPU_TYPE GetCPUType() const { return m_CPUType; }
    DWORD GetRAMSize() const { return m_RAMSize; }
    DWORD GetFirmwareFlashSize() const { return m_FirmwareFlashSize; }
    DWORD GetNVRAMSize() const { return m_NVRAMSize; }
    DWORD GetNumberOfCircuitsToReserve() const { return m_CircuitsToReserve; }
    DWORD GetMagicNumber() const { return m_MagicNumber; }
    // Width and alignment of a field type (SRAM_TYPE); 0 outside the types.
    WORD GetSRAMSize(WORD type) const { return type < SRAM_TYPE_COUNT ? m_SRAMSizes[type] : 0; }
    WORD GetSRAMAlignment(WORD type) const { return type < SRAM_TYPE_COUNT ? m_SRAMAlignments[type] : 0; }
    WORD GetSRAMPacking() const { return m_SRAMPacking; }
    DWORD GetRouterIcon() const { return m_RouterIcon; }
    WORD GetMTUSize() const { return m_MTUSize; }
    LPCTSTR GetRouterBitmap() const { return m_RouterBitmap; }
    BYTE IsSupportedinWexbay() const { return m_SupportedinWexbay; }
    BYTE IsSupportedinWexlet() const { return m_SupportedinWexlet; }
    BYTE IsSupportedinSolobay() const { return m_SupportedinSolobay; }
    BYTE IsSupportedinStackableHub() const { return m_SupportedinStackableHub; }
    BYTE IsSupportedinStandalone() const { return m_SupportedStandalone; }
    int RedirectPortinSolobay() const { return m_RedirectPortinSolobay; }
    int RedirectPortinWexbay() const { return m_RedirectPortinWexbay; }
    int RedirectPortinWexlet() const { return m_RedirectPortinWexlet; }
    int RedirectPortinStackableHub() const { return m_RedirectPortinStackableHub; }
    int RedirectPortinStandalone() const { return m_RedirectPortinStandalone; }
    DWORD GetMaxDevPVC() const { return m_MaxDevFRPVC; }
    DWORD GetMaxDevFRPPP() const { return m_MaxDevFRPPP; }
    DWORD GetMaxDevX25() const { return m_MaxDevX25; }
    DWORD GetMaxDevDIALCCT() const { return m_MaxDevDIALCCT; }

    // The interface slots in slot order; NULL beyond the last.
    DWORD GetNumberOfPlugholes() const { return static_cast<DWORD>(m_Plugholes.size()); }
    CPlugholeModel* GetPlugholeDefinition(DWORD index) const;

    // The software images in definition-file order; NULL beyond the last.
    WORD GetTotalNumImages() const { return static_cast<WORD>(m_Images.size()); }
    CImageModel* GetImage(WORD index) const;
    // The first image of that version and licence type, or NULL.
    CImageModel* GetImage(const CString& version, const CString& type) const;

    // Appends each image's version unless the array already holds that exact
    // text; returns the array's size.
    DWORD GetVersions(CStringArray& versions) const;
    // Appends the licence type of every image of that version (duplicates
    // kept, image order); returns the array's size.
    DWORD GetLicencesSupported(const CString& version, CStringArray& licences) const;

    // The object identifier of the image with the greatest version text, NULL
    // without images. Versions compare as text, byte by byte, so "9.2" counts
    // as greater than "10.1"; on equal versions the earlier image wins.
    LPCTSTR GetLatestOID() const;
    // Among the images with exactly that object identifier, the one with the
    // greatest version text, returned as the first image of its version and
    // licence type; NULL when no image has the identifier.
    CImageModel* GetImageModelFromOID(CString oid) const;

protected:
    void AddImage(std::unique_ptr<CImageModel> image);
    // Makes the slot model of the port section: fixed-datalink when its type
    // section's "FixedDatalink" is exactly "Yes", else multi-datalink.
    void AddPlughole(const CIniFile& file, const CString& portSection);

private:
    // The image with the greatest version text among those that pass the filter.
    template <class Filter> const CImageModel* FindLatestImage(Filter accept) const;

    BYTE m_LanOnly;
    CString m_Name;
    BYTE m_LittleEndian;
    CPU_TYPE m_CPUType;
    DWORD m_RAMSize;
    DWORD m_FirmwareFlashSize;
    DWORD m_NVRAMSize;
    DWORD m_CircuitsToReserve;
    DWORD m_MagicNumber;
    WORD m_SRAMSizes[SRAM_TYPE_COUNT];
    WORD m_SRAMAlignments[SRAM_TYPE_COUNT];
    WORD m_SRAMPacking;
    DWORD m_RouterIcon;
    WORD m_MTUSize;
    CString m_RouterBitmap;
    BYTE m_SupportedinWexbay;
    BYTE m_SupportedinWexlet;
    BYTE m_SupportedinSolobay;
    BYTE m_SupportedinStackableHub;
    BYTE m_SupportedStandalone;
    int m_RedirectPortinSolobay;
    int m_RedirectPortinWexbay;
    int m_RedirectPortinWexlet;
    int m_RedirectPortinStackableHub;
    int m_RedirectPortinStandalone;
    DWORD m_MaxDevFRPVC;
    DWORD m_MaxDevFRPPP;
    DWORD m_MaxDevX25;
    DWORD m_MaxDevDIALCCT;
    std::vector<std::unique_ptr<CPlugholeModel>> m_Plugholes;
    std::vector<std::unique_ptr<CImageModel>> m_Images;
};
