// The text-file export of a configuration image's listing.
#include "ambrel/listing/configlisting.h"

#include "common/ambrelpaths.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <new>

namespace
{
std::mutex g_CatalogueLock;
std::unique_ptr<CModelList> g_Catalogue;

// TRUE when the file can be opened for reading; the catalogue's own reader
// would end the process on a file it cannot read.
BOOL IsReadable(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    file.Abort();
    return TRUE;
}

BOOL IsRegularFile(const CString& path)
{
    const CString resolved = AfxResolvePath(path);
    struct stat status;
    return ::stat(resolved, &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

CModelList* GetListingCatalogue()
{
    std::lock_guard<std::mutex> guard(g_CatalogueLock);
    if (g_Catalogue)
        return g_Catalogue.get();
    const CString path = GetAmbrelFilePath("routers.ini");
    if (!IsReadable(path))
        return NULL;
    try
    {
        g_Catalogue = std::make_unique<CModelList>(path);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
        // An incomplete routers.ini: no catalogue, and the next conversion tries again.
    }
    return g_Catalogue.get();
}

void ForgetListingCatalogue()
{
    std::lock_guard<std::mutex> guard(g_CatalogueLock);
    g_Catalogue.reset();
}

BOOL WriteListingTextFile(CString imagePath, CString textPath)
{
    try
    {
        if (!IsRegularFile(imagePath))
            return FALSE;
        CModelList* catalogue = GetListingCatalogue();
        if (catalogue == NULL)
            return FALSE;

        CSRAMFile image;
        switch (image.ReadSRAMFile(imagePath, catalogue))
        {
        case SRAM_FILE_COMPLETE:
        case SRAM_FILE_TRUNCATED:
            break;
        default:
            return FALSE;
        }

        // The lines go to the file as the sections produce them.
        CFile file;
        if (!file.Open(textPath, CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace))
            return FALSE;
        try
        {
            CConfigListing listing;
            listing.WriteLinesTo(&file);
            listing.Generate(&image, "MULTIPROTOCOL");
            listing.WriteLinesTo(NULL);
            file.Close();
            return TRUE;
        }
        catch (...)
        {
            // Nothing replaces the text file unless all was written.
            file.Abort();
            throw;
        }
    }
    catch (CException* e)
    {
        e->Delete();
        return FALSE;
    }
    catch (...)
    {
        return FALSE;
    }
}
