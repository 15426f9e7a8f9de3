/*
 * Reads one ISDN switch section into a CSwitchVariantsModel. The eleven flags go through
 * kSwitchFlags, a table of key names and pointers to members, so the default constructor clears
 * exactly the same set that the file constructor reads. Adding a flag takes one table row plus the
 * member.
 */
#include "hwcatalog/switchvariantsmodel.h"

#include "hwcatalog/definitionvalues.h"

using hwcatalog_detail::CDefinitionSection;

namespace
{

// The flags of a switch section, in reading order.
const struct
{
    const char* key;
    // Pointer to a BOOL member; this->*member in the loops below picks that flag in the object at
    // hand.
    BOOL CSwitchVariantsModel::*member;
} kSwitchFlags[] = {
    {"PowerDetect", &CSwitchVariantsModel::m_PowerDetect},
    {"Multipoint", &CSwitchVariantsModel::m_Multipoint},
    {"SPID", &CSwitchVariantsModel::m_SPID},
    {"DN0", &CSwitchVariantsModel::m_DN0},
    {"DN1", &CSwitchVariantsModel::m_DN1},
    {"TEI", &CSwitchVariantsModel::m_TEI},
    {"TEIChan", &CSwitchVariantsModel::m_TEIChan},
    {"RetriesFixed", &CSwitchVariantsModel::m_RetriesFixed},
    {"TimeoutFixed", &CSwitchVariantsModel::m_TimeoutFixed},
    {"BasicRate", &CSwitchVariantsModel::m_BasicRate},
    {"PrimaryRate", &CSwitchVariantsModel::m_PrimaryRate},
};

} // namespace

CSwitchVariantsModel::CSwitchVariantsModel() : m_Retries(0), m_Timeout(0)
{
    for (const auto& flag : kSwitchFlags)
        this->*flag.member = FALSE;
}

CSwitchVariantsModel::CSwitchVariantsModel(const CIniFile& file, const CString& switchSection)
    : CSwitchVariantsModel()
{
    // Delegation has already zeroed the numbers and flags before any key is read.
    const CDefinitionSection variant(file, switchSection);
    m_Type = variant.Text("Type");
    m_Description = variant.Text("Description");
    // Integer is signed and skips leading blanks: "  42 seconds" gives 42, and "-1" stays -1.
    m_Retries = variant.Integer("Retries");
    m_Timeout = variant.Integer("Timeout");
    for (const auto& flag : kSwitchFlags)
        this->*flag.member = variant.YesFlag(flag.key);
}

CSwitchVariantsModel::~CSwitchVariantsModel() = default;
