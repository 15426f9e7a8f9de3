/*
 * Computes the number for a new item's default name from the names already in the list;
 * CListPageModel::NextNumber passes it the names of its working copies.
 */
#include "ambrel/core/listpagemodel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int NextDefaultNumber(const CStringArray& names, const CString& prefix)
{
    for (INT_PTR i = names.GetSize() - 1; i >= 0; --i)
    {
        const CString& name = names[i];
        if (name.GetLength() < prefix.GetLength() || name.Left(prefix.GetLength()) != prefix)
            continue;
        errno = 0;
        // For example, if the last match is "Filter7" with prefix "Filter", the result is 8. A
        // suffix with no leading digits reads as 0, which gives 1.
        long number = std::strtol(static_cast<LPCTSTR>(name) + prefix.GetLength(), nullptr, 10);
        if (errno != 0 || number >= INT_MAX || number < 0)
            return INT_MAX; // beyond every limit
        return static_cast<int>(number) + 1;
    }
    return 1;
}
