/*
 * Checks archive version stamps, throwing on loading when a version is outside the accepted range,
 * and deletes or moves the elements an owning CObArray holds.
 */
#include "ambrel/core/archiveform.h"

#include "common/appexception.h"

namespace archiveform
{
DWORD SerializeStamp(CArchive& ar, CClassVersion& stamp, DWORD currentVersion, const char* className,
                     DWORD firstAccepted, DWORD lastAccepted)
{
    // Set before Serialize so storing writes currentVersion; loading overwrites it. For example,
    // with 1..3 accepted, reading 4 throws.
    stamp.SetVersionNumber(currentVersion);
    stamp.Serialize(ar);
    if (ar.IsStoring())
        return currentVersion;
    const DWORD version = stamp.GetVersionNumber();
    if (version < firstAccepted || version > lastAccepted)
        throw new CAppException(CString(className) + " Invalid Class Version");
    return version;
}

void DeleteAll(CObArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete list.GetAt(i);
    list.RemoveAll();
}

void TakeElements(CObArray& target, CObArray& source)
{
    DeleteAll(target);
    target.Append(source);
    source.RemoveAll();
}
} // namespace archiveform
