// The listing's string resources (ids 1101 to 1893), read by
// CConfigListing::LoadText.
//
// There is no single table file: each section file registers the strings it
// uses with a CListingStringTable object at namespace scope, and the library's
// table is the union of them all. The strings several sections share (the
// dash and the space of the underline rows, "= ", "Enabled", "Disabled",
// "Count"...) are registered once in listingstrings.cpp. Registering an id
// again with the same text is harmless; with another text the first stays
// and the id is reported by Conflicts() (a test checks there are none).
// Section code calls LoadText with the number itself, LoadText(1506), so that
// a test can find every id the sources ask for.
#pragma once

#include "platform/afx/afx.h"

#include <initializer_list>
#include <vector>

struct ListingString
{
    UINT id;
    const char* text;
};

class AFX_EXT_CLASS CListingStringTable
{
public:
    // Registers the strings (at library load, for tables at namespace scope).
    CListingStringTable(std::initializer_list<ListingString> strings);

    static constexpr UINT FirstId = 1101;
    static constexpr UINT LastId = 1893;

    // The text of the id; NULL when no table has it or it is outside the range.
    static const char* Find(UINT id);
    // Every registered id, ascending.
    static std::vector<UINT> Ids();
    // Ids registered with two different texts, and ids outside the range.
    static std::vector<UINT> Conflicts();
};
