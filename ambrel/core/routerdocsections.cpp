// The router document's section table: every part of the document once, in
// the order of the document file's items, with what creates, stores, writes,
// checks and resets it. A new model is added here and nowhere else in the
// document.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/dial/dialmodels.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/sessions/sessionlinks.h"
#include "ambrel/system/dumpfiledoc.h"
#include "ambrel/system/general.h"
#include "ambrel/system/snmpsettings.h"
#include "ambrel/system/systemdaytime.h"
#include "ambrel/system/users.h"
#include "sram/sramfile.h"

namespace
{
// A model held through the member pointer: created with new, deleted with
// the document, archived as its item.
template <class Model, Model* CRouterDoc::*member> void CreateModel(CRouterDoc& doc)
{
    // Default-constructs the model; the document constructor calls this through the table.
    doc.*member = new Model;
}
template <class Model, Model* CRouterDoc::*member> void DeleteModel(CRouterDoc& doc)
{
    // The pointer is set to NULL so the member is never left dangling.
    delete (doc.*member);
    doc.*member = NULL;
}
template <class Model, Model* CRouterDoc::*member> CObject* ModelObject(CRouterDoc& doc)
{
    // Converts to CObject*, so every model used here must derive from CObject for Serialize to
    // archive it.
    return doc.*member;
}
// The image writer of a model whose writer takes the document.
template <class Model, Model* CRouterDoc::*member> void WriteModel(CRouterDoc& doc, CSRAMFile& image)
{
    (doc.*member)->WriteToSRAM(&image, &doc);
}

// The system settings reset: the model's defaults, and not yet valid.
template <class Model, Model* CRouterDoc::*member> void ResetSystemModel(CRouterDoc& doc)
{
    (doc.*member)->Reset(&doc);
    (doc.*member)->m_bValid = FALSE;
    // Sets m_bValid to FALSE first. The general section's condition checks that flag, so a system
    // reset makes the document not loadable until the general settings are valid again.
    doc.SetModifiedFlag();
}

// Designated initializers must follow Section's member order. That is why OWNED_MODEL sits before
// writeOrder and MODEL_WRITER after it in each entry.
#define OWNED_MODEL(Model, member)                                                                           \
    .create = CreateModel<Model, &CRouterDoc::member>, .destroy = DeleteModel<Model, &CRouterDoc::member>,   \
    .object = ModelObject<Model, &CRouterDoc::member>
#define MODEL_WRITER(Model, member) .write = WriteModel<Model, &CRouterDoc::member>
// Fills only the first Reset, with no condition, so the system reset is always offered. The second
// Reset keeps command 0, which no command handler looks up.
#define SYSTEM_RESET(Model, member)                                                                          \
    .resets = {{ID_RESET_SYSTEM, IDS_RESET_SYSTEM, ResetSystemModel<Model, &CRouterDoc::member>, nullptr}}

BOOL IsCorvaneOSIWanted(CRouterDoc& doc)
{
    // Serves as the offer condition of both the phase IV and the OSI reset.
    return doc.m_pCorvaneOSI->m_bWanted;
}

// The day and time settings are no part of the system reset.
const CRouterDoc::Section kSections[] = {
    {.name = "version", .item = 1, .kind = CRouterDoc::Section::Stamp},
    {.name = "general",
     .item = 2,
     OWNED_MODEL(CGeneral, m_pGeneral),
     .writeOrder = 1,
     MODEL_WRITER(CGeneral, m_pGeneral),
     .isReady = [](CRouterDoc& d) -> BOOL { return d.m_pGeneral->m_bValid; },
     SYSTEM_RESET(CGeneral, m_pGeneral)},
    {.name = "BOOTP forwarding",
     .item = 3,
     OWNED_MODEL(CBootpForwarding, m_pBootpForwarding),
     .writeOrder = 4,
     MODEL_WRITER(CBootpForwarding, m_pBootpForwarding),
     SYSTEM_RESET(CBootpForwarding, m_pBootpForwarding)},
    {.name = "hub membership",
     .item = 4,
     OWNED_MODEL(CHubMembership, m_pHubMembership),
     .writeOrder = 6,
     MODEL_WRITER(CHubMembership, m_pHubMembership),
     SYSTEM_RESET(CHubMembership, m_pHubMembership)},
    {.name = "SNMP",
     .item = 5,
     OWNED_MODEL(CSNMP, m_pSNMP),
     .writeOrder = 3,
     MODEL_WRITER(CSNMP, m_pSNMP),
     SYSTEM_RESET(CSNMP, m_pSNMP)},
    {.name = "day and time",
     .item = 6,
     OWNED_MODEL(CSystemDayTime, m_pSystemDayTime),
     .writeOrder = 5,
     MODEL_WRITER(CSystemDayTime, m_pSystemDayTime)},
    {.name = "users",
     .item = 7,
     OWNED_MODEL(CUsers, m_pUsers),
     .writeOrder = 2,
     MODEL_WRITER(CUsers, m_pUsers),
     SYSTEM_RESET(CUsers, m_pUsers)},
    {.name = "bridging",
     .item = 8,
     OWNED_MODEL(CBridgeGeneral, m_pBridgeGeneral),
     .writeOrder = 7,
     MODEL_WRITER(CBridgeGeneral, m_pBridgeGeneral),
     .isReady = [](CRouterDoc& d) -> BOOL { return d.m_pBridgeGeneral->m_bDone || !d.m_pBridgeGeneral->m_bWanted; },
     .resets = {{ID_RESET_BRIDGING, IDS_RESET_BRIDGING,
                 [](CRouterDoc& d) { d.m_pBridgeGeneral->Reset(&d); },
                 [](CRouterDoc& d) -> BOOL { return d.m_pGeneral->m_bBridgeOnly || d.m_pBridgeGeneral->m_bWanted; }}}},
    {.name = "phase IV and OSI",
     .item = 9,
     OWNED_MODEL(CCorvaneOSICompatibility, m_pCorvaneOSI),
     .writeOrder = 10,
     MODEL_WRITER(CCorvaneOSICompatibility, m_pCorvaneOSI),
     .isReady = [](CRouterDoc& d) -> BOOL { return d.m_pCorvaneOSI->m_bDone || !d.m_pCorvaneOSI->m_bWanted; },
     .resets = {{ID_RESET_PHASE_IV, IDS_RESET_PHASE_IV,
                 [](CRouterDoc& d)
                 {
                     // Resets only the phase IV part. Clearing m_bDone makes the section's
                     // condition fail while it is wanted, which blocks loading until it is done
                     // again.
                     d.m_pCorvaneOSI->m_pCorvaneGeneral->Reset(&d);
                     d.m_pCorvaneOSI->m_bDone = FALSE;
                 },
                 IsCorvaneOSIWanted},
                {ID_RESET_OSI, IDS_RESET_OSI,
                 [](CRouterDoc& d)
                 {
                     // Same for the OSI part, sharing the one done flag with phase IV.
                     d.m_pCorvaneOSI->m_pOSIGeneral->Reset(&d);
                     d.m_pCorvaneOSI->m_bDone = FALSE;
                 },
                 IsCorvaneOSIWanted}}},
    {.name = "IP",
     .item = 10,
     OWNED_MODEL(CIPGeneral, m_pIPGeneral),
     .writeOrder = 8,
     MODEL_WRITER(CIPGeneral, m_pIPGeneral),
     .isReady = [](CRouterDoc& d) -> BOOL { return d.m_pIPGeneral->m_bDone || !d.m_pIPGeneral->m_bIPWanted; },
     .resets = {{ID_RESET_IP, IDS_RESET_IP, [](CRouterDoc& d) { d.m_pIPGeneral->ResetToDefaults(&d); },
                 [](CRouterDoc& d) -> BOOL { return d.m_pIPGeneral->m_bIPWanted; }}}},
    {.name = "IPX",
     .item = 11,
     OWNED_MODEL(CIPXGeneral, m_pIPXGeneral),
     .writeOrder = 9,
     MODEL_WRITER(CIPXGeneral, m_pIPXGeneral),
     .isReady = [](CRouterDoc& d) -> BOOL { return d.m_pIPXGeneral->m_bDone || !d.m_pIPXGeneral->m_bWanted; },
     .resets = {{ID_RESET_IPX, IDS_RESET_IPX, [](CRouterDoc& d) { d.m_pIPXGeneral->Reset(&d); },
                 [](CRouterDoc& d) -> BOOL { return d.m_pIPXGeneral->m_bWanted; }}}},
    {.name = "extra commands",
     .item = 12,
     .create = [](CRouterDoc& d) { d.m_pExtraCmdData = new CEditExtraCmdData(&d); },
     .destroy = DeleteModel<CEditExtraCmdData, &CRouterDoc::m_pExtraCmdData>,
     .object = ModelObject<CEditExtraCmdData, &CRouterDoc::m_pExtraCmdData>},
    {.name = "interfaces",
     .item = 13,
     .object = [](CRouterDoc& d) -> CObject* { return &d.m_PlugHoleArray; },
     .writeOrder = 11,
     .write =
         [](CRouterDoc& d, CSRAMFile& image)
     {
         // Runs at write order 11, after phase IV and OSI and before the ISDN addresses. Each
         // plughole writes itself and then up to two IP filters under its slot index; NULL entries
         // are skipped. The array is held by value, so this section has no create or destroy.
         for (INT_PTR index = 0; index < d.m_PlugHoleArray.GetSize(); ++index)
         {
             CPlugHole* pPlugHole = d.m_PlugHoleArray.GetPlugHole(index);
             if (pPlugHole == NULL)
                 continue;
             pPlugHole->WriteToSRAM(&image, &d);
             if (pPlugHole->m_pIPFilter1 != NULL)
                 pPlugHole->m_pIPFilter1->WriteToSRAM(&image, pPlugHole->m_nSlotIndex);
             if (pPlugHole->m_pIPFilter2 != NULL)
                 pPlugHole->m_pIPFilter2->WriteToSRAM(&image, pPlugHole->m_nSlotIndex);
         }
     },
     .isReady = [](CRouterDoc& d) -> BOOL { return d.m_PlugHoleArray.m_bInterfacesDone; }},
    {.name = "hardware type", .item = 14, .firstVersion = 2, .kind = CRouterDoc::Section::Text,
     .text = &CRouterDoc::m_strHardwareType},
    {.name = "software version", .item = 15, .firstVersion = 2, .kind = CRouterDoc::Section::Text,
     .text = &CRouterDoc::m_strSoftwareVersion},
    {.name = "licence type", .item = 16, .firstVersion = 3, .kind = CRouterDoc::Section::Text,
     .text = &CRouterDoc::m_strLicenceType},
    {.name = "configuration name", .item = 17, .firstVersion = 3, .kind = CRouterDoc::Section::Text,
     .text = &CRouterDoc::m_strConfigurationName},
    {.name = "ISDN addresses",
     .item = 18,
     .firstVersion = 4,
     OWNED_MODEL(CISDNADDR, m_pISDNAddresses),
     .writeOrder = 12,
     MODEL_WRITER(CISDNADDR, m_pISDNAddresses)},
    {.name = "V.25bis addresses",
     .item = 19,
     .firstVersion = 4,
     OWNED_MODEL(CV25BAddressDoc, m_pV25BAddresses),
     .writeOrder = 13,
     MODEL_WRITER(CV25BAddressDoc, m_pV25BAddresses)},
    {.name = "dump and boot files",
     .item = 20,
     .firstVersion = 4,
     OWNED_MODEL(CDumpFileDoc, m_pDumpFiles),
     .writeOrder = 17,
     MODEL_WRITER(CDumpFileDoc, m_pDumpFiles)},
    {.name = "ISDN profiles",
     .item = 21,
     .firstVersion = 5,
     OWNED_MODEL(CISDNProfileDoc, m_pISDNProfiles),
     .writeOrder = 14,
     .write =
         [](CRouterDoc& d, CSRAMFile& image)
     {
         // Takes the toll feature from the image of the current software version and licence at
         // write time, so a changed version takes effect in the next image.
         d.m_pISDNProfiles->m_bTollwise = d.IsTollwiseSupported();
         d.m_pISDNProfiles->WriteToSRAM(&image);
     }},
    {.name = "ISDN budget",
     .item = 22,
     .firstVersion = 5,
     OWNED_MODEL(CISDNBudgetDoc, m_pISDNBudget),
     .writeOrder = 15,
     .write =
         [](CRouterDoc& d, CSRAMFile& image)
     {
         // Same for the budget, taken at its own write time.
         d.m_pISDNBudget->m_bTollwise = d.IsTollwiseSupported();
         d.m_pISDNBudget->WriteToSRAM(&image);
     }},
    {.name = "Frame Relay dial addresses",
     .item = 23,
     .firstVersion = 5,
     OWNED_MODEL(CFRDialAddressDoc, m_pFRDialAddresses),
     .writeOrder = 16,
     MODEL_WRITER(CFRDialAddressDoc, m_pFRDialAddresses)},
};

#undef OWNED_MODEL
#undef MODEL_WRITER
#undef SYSTEM_RESET
} // namespace

// Items run 1 to 23 in table order, and the write orders 1 to 17 are all distinct, so sorting the
// writers in WriteSRAMFile has no ties. The extra commands section has no writer.
std::span<const CRouterDoc::Section> CRouterDoc::GetSections()
{
    // The span views a static array that lasts for the whole program.
    return kSections;
}
