#include "cfgdesk/viewsettings.h"

namespace cfgdesk
{
const char* const kViewColumnKeys[kViewColumnCount] = {"CURRENT",    "SELECTED",   "ROUTER",     "CONFIG",
                                                       "HW_TYPE",    "SW_LICENSE", "SW_VERSION", "IP_ADDRESS",
                                                       "HW_ADDRESS", "DATE",       "FILENAME"};

namespace
{
constexpr int kDefaultWidths[kViewColumnCount] = {32, 32, 100, 100, 140, 70, 70, 100, 130, 70, 150};
}

CViewSettings::CViewSettings() : currentOnly(FALSE), sortColumn(2)
{
    for (int c = 0; c < kViewColumnCount; ++c)
    {
        widths[c] = kDefaultWidths[c];
        shown[c] = c <= 4;
    }
}

bool CViewSettings::operator==(const CViewSettings& other) const
{
    for (int c = 0; c < kViewColumnCount; ++c)
        if (widths[c] != other.widths[c] || shown[c] != other.shown[c])
            return false;
    return currentOnly == other.currentOnly && sortColumn == other.sortColumn;
}

BOOL ParseViewSettings(std::string_view, CViewSettings&)
{
    return FALSE;
}

CString FormatViewSettings(const CViewSettings&)
{
    return CString();
}

BOOL ReadViewSettingsFile(const CString&, CViewSettings& rSettings)
{
    rSettings = CViewSettings();
    return FALSE;
}

BOOL WriteViewSettingsFile(const CString&, const CViewSettings&)
{
    return FALSE;
}
} // namespace cfgdesk
