// A batch of private-profile changes applied to one file in a single rewrite.
//
// The changes are those of WritePrivateProfileString (set a key, delete a key
// with a NULL value, delete a section with a NULL key) and are applied, in the
// order they were added, to one copy of the file read under its exclusive
// lock; the result is written once and renamed over the file. The file that
// results is the one that the same calls made one at a time would give, but
// other processes writing the file through these functions see either all of
// the batch or none of it, a failure leaves the previous file in place, and
// the cost grows with the size of the file and of the batch, not with their
// product.
#pragma once

#include "platform/win/wintypes.h"

#include <string>
#include <vector>

namespace win
{
class AFX_EXT_CLASS ProfileEditBatch
{
public:
    // As WritePrivateProfileString's arguments; all three NULL (a flush) adds
    // nothing.
    void WriteString(LPCTSTR lpAppName, LPCTSTR lpKeyName, LPCTSTR lpString);

    int GetCount() const { return static_cast<int>(m_edits.size()); }
    void Clear() { m_edits.clear(); }

    // Applies the changes to the file (named as for the profile functions).
    // A change that WritePrivateProfileString would refuse (a line break, a
    // key holding '=', a section holding ']', a key without a section)
    // refuses the whole batch with ERROR_INVALID_PARAMETER before the file is
    // touched. Returns FALSE with the last error set when the file cannot be
    // locked, read or replaced (a file without write permission gives
    // ERROR_ACCESS_DENIED); the file is then unchanged.
    BOOL Apply(LPCTSTR lpFileName) const;

    struct Edit
    {
        bool valid = true;
        std::string section;
        bool hasKey = false;
        std::string key;
        bool hasValue = false;
        std::string value;
    };

private:
    std::vector<Edit> m_edits;
};
} // namespace win
