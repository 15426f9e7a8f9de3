// Fuzz target of the plughole array's archive: any bytes are loaded as an
// array (every kind by class name, their bundles and the CPlugHole parts);
// bad input must end in an exception, never a crash, hang or leak, and an
// array that loads must store and load again unchanged. Built as a libFuzzer
// program with FUZZERS on (scripts/fuzz); the plug-in's tests replay the
// kept seeds.
#include "ambrel/interfaces/fuzz/plugholearray_fuzz.h"

#include "ambrel/interfaces/plugholearray.h"
#include "common/appexception.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;

Bytes Store(CPlugHoleArray& array)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        array.Serialize(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Whether the bytes loaded into the array; exceptions of bad input are
// swallowed.
bool Load(const Bytes& bytes, CPlugHoleArray& array)
{
    BYTE empty = 0;
    CMemFile file(bytes.empty() ? &empty : const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    try
    {
        CArchive ar(&file, CArchive::load, static_cast<int>(bytes.size()) + 4096);
        array.Serialize(ar);
        return true;
    }
    catch (CArchiveException* e)
    {
        e->Delete();
    }
    catch (CAppException* e)
    {
        e->Delete();
    }
    catch (CMemoryException* e)
    {
        e->Delete();
    }
    catch (CFileException* e)
    {
        e->Delete();
    }
    return false;
}
} // namespace

int FuzzLoadPlugHoleArray(const std::uint8_t* data, std::size_t size)
{
    CPlugHoleArray array;
    if (!Load(Bytes(data, data + size), array))
        return 0;
    const Bytes stored = Store(array);
    CPlugHoleArray again;
    if (!Load(stored, again))
        return 1;
    return Store(again) == stored ? 0 : 1;
}

#ifdef FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (FuzzLoadPlugHoleArray(data, size) != 0)
        std::abort();
    return 0;
}
#endif
