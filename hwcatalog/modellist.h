// The hardware model catalogue: every router model of the definition file
// (routers.ini in the install directory), the ISDN switch variants and the
// process-wide datalink-number table.
#pragma once

#include "hwcatalog/imagemodel.h"
#include "hwcatalog/inifile.h"
#include "hwcatalog/plugholemodel.h"
#include "hwcatalog/routermodel.h"
#include "hwcatalog/switchvariantsmodel.h"

#include <memory>
#include <vector>

class AFX_EXT_CLASS CModelList : public CObject
{
public:
    // Builds the catalogue from routers.ini in the install directory. When the
    // file cannot be read: the reader's message box, then "Failed to open
    // Router Definition File", then the process ends with exit code 1. A
    // missing section or key throws CRouterModelException (no catalogue
    // results and the datalink-number table keeps its earlier values).
    CModelList();
    // The same from the definition file at that path.
    explicit CModelList(const CString& definitionFilePath);
    ~CModelList() override;

    // Appends the name of every router model, in catalogue order.
    void GetListOfRouterTypes(CStringArray& types) const;

    // The first model whose name equals the text exactly, or NULL.
    CRouterModel* GetRouterDefinition(const CString& name) const;
    // The model at that index; NULL beyond the last.
    CRouterModel* GetRouterDefinition(WORD index) const;
    // The first model whose configuration images start with that magic number, or NULL.
    CRouterModel* GetRouterDefinitionFromMagic(DWORD magic) const;
    // The first model, in catalogue order, with an image of that SNMP object
    // identifier, or NULL.
    CRouterModel* GetRouterModelFromOID(const CString& oid) const;
    // That model's image for the identifier (CRouterModel::GetImageModelFromOID), or NULL.
    CImageModel* GetImageModelFromOID(const CString& oid) const;

    // Appends the type of every switch variant, in definition-file order.
    void GetListOfSwitchTypes(CStringArray& types) const;
    // The first variant of exactly that type whose basic-rate flag equals
    // basicRate (1 basic rate, 0 primary rate); NULL when none.
    CSwitchVariantsModel* GetSwitchDefinition(const CString& type, BYTE basicRate) const;
    // The variant at that index; NULL beyond the last.
    CSwitchVariantsModel* GetSwitchDefinition(WORD index) const;

    // The datalink number of that kind, as the last catalogue built read it
    // from [DATALINK_NUMBERS]; 0 before the first catalogue, for X.25 and for
    // a value outside the datalink kinds.
    static WORD GetSRAMDatalinkNumber(DATALINK_TYPE type);

private:
    void Build(const CString& definitionFilePath);
    void BuildSwitchTable(const CIniFile& file);

    std::vector<std::unique_ptr<CRouterModel>> m_Routers;
    std::vector<std::unique_ptr<CSwitchVariantsModel>> m_SwitchVariants;
};
