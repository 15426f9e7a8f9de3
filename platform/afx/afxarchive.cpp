/*
 * Reads and writes a little-endian binary archive over a CFile: scalars, counts, length-prefixed
 * strings, and graphs of CObject with their runtime classes. All bytes pass through one buffer,
 * which holds read-ahead when loading and pending output when storing; Flush or Close settles it
 * against the file, and the destructor calls Close unless bNoFlushOnDelete is set. Classes and
 * objects share one index space in Maps, with index 0 meaning NULL. The first occurrence of a
 * class or object is written in full and given the next index, and each later occurrence is
 * written as that index. When the file's length can be measured, loading checks declared counts
 * and string lengths against the bytes left before allocating.
 */
#include "platform/afx/afxarchive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

// Scalars are copied to and from memory as they are, so the native byte order must match the
// archive's.
static_assert(std::endian::native == std::endian::little, "the archive format is little-endian");

namespace
{

// A WORD tag: 0 is NULL, 0xFFFF starts a new class record, and the 0x8000 bit marks a class
// reference. 0x7FFF means the real tag follows as a DWORD, where 0x80000000 plays the class bit's
// part.
constexpr WORD nullTag = 0x0000;
constexpr WORD newClassTag = 0xFFFF;
constexpr WORD classTag = 0x8000;
constexpr DWORD bigClassTag = 0x80000000;
constexpr WORD bigObjectTag = 0x7FFF;
// Index limit checked by CheckCount before each new entry.
constexpr DWORD maxMapCount = 0x3FFFFFFE;
// Objects nested deeper than this are refused, so that a hostile archive
// cannot exhaust the stack.
constexpr int maxObjectDepth = 1000;
// Strings of unknown remaining length are read in pieces of this size.
constexpr SIZE_T stringChunk = 1 << 20;
// The longest class name that a class record may hold.
constexpr WORD maxClassNameLength = 63;

} // namespace

// Built lazily by GetMaps; the same object serves either direction, depending on the archive's
// mode.
struct CArchive::Maps
{
    struct LoadEntry
    {
        void* pointer;
        bool isClass;
    };
    // Storing: object or class -> index. Loading: index -> object or class.
    std::unordered_map<const void*, DWORD> storeMap;
    // Starts with a NULL entry, so index 0 reads back as NULL and the first real entry gets index
    // 1.
    std::vector<LoadEntry> loadArray{LoadEntry{nullptr, false}};
    // Schemas read for versionable classes whose schema differs.
    std::unordered_map<const CRuntimeClass*, UINT> schemaMap;
    // Counts the entries handed out, including the reserved 0; each new class or object takes its
    // current value as its index.
    DWORD mapCount = 1;
};

// ---------------------------------------------------------------------------
// Construction

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*, const AFX_MODULE_CLASS_LIST* pCreatorModule)
    : m_pDocument(NULL), m_pFile(pFile), m_nMode(nMode), m_nObjectSchema(static_cast<UINT>(-1)),
      m_pCreatorModule(pCreatorModule), m_nBufSize(static_cast<SIZE_T>(std::clamp(nBufSize, 128, 1 << 20)))
{
    // The buffer size is clamped to 128 through 1 MiB; for example, 16 becomes 128.
    ASSERT(pFile != NULL);
    if (pFile == NULL)
        AfxThrowInvalidArgException();
    m_strFileName = pFile->GetFilePath();
    if (IsLoading())
    {
        // The bytes left are known for memory files and regular files.
        bool measurable = pFile->IsKindOf(RUNTIME_CLASS(CMemFile));
        // Other files, such as pipes, leave m_bLengthKnown false; GetRemaining then reports
        // ULLONG_MAX and EnsureAvailable checks nothing.
        if (!measurable && pFile->m_hFile != CFile::hFileNull)
        {
            struct stat info
            {
            };
            measurable = fstat(pFile->m_hFile, &info) == 0 && S_ISREG(info.st_mode);
        }
        if (measurable)
        {
            try
            {
                m_nFileLength = pFile->GetLength();
                m_nFilePosition = pFile->GetPosition();
                // A position past the end is treated as an unknown length rather than as zero
                // bytes left.
                m_bLengthKnown = m_nFilePosition <= m_nFileLength;
            }
            catch (CException* e)
            {
                e->Delete();
                m_bLengthKnown = FALSE;
            }
        }
    }
}

CArchive::~CArchive()
{
    if (m_pFile != NULL && !(m_nMode & bNoFlushOnDelete))
    {
        try
        {
            // Close can throw from Flush; the exception is deleted because it must not leave a
            // destructor.
            Close();
        }
        catch (CException* e)
        {
            e->Delete();
        }
    }
    m_pFile = NULL;
}

CArchive::Maps& CArchive::GetMaps()
{
    if (!m_pMaps)
        m_pMaps = std::make_unique<Maps>();
    return *m_pMaps;
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
    if (m_pFile == NULL)
        Throw(CArchiveException::generic);
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
    if (m_pFile == NULL)
        Throw(CArchiveException::generic);
}

void CArchive::CheckCount()
{
    if (GetMaps().mapCount >= maxMapCount)
        Throw(CArchiveException::badIndex);
}

BOOL CArchive::IsBufferEmpty() const
{
    return m_nBufferPos == m_nBufferEnd;
}

UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_nObjectSchema;
    // The schema can be read once: the next call returns -1 until ReadObjectFrom sets it again.
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

// ---------------------------------------------------------------------------
// Bytes

ULONGLONG CArchive::GetRemaining() const
{
    // Example: 10 bytes buffered, file length 100, position 60 gives 10 + 40 = 50 bytes left.
    const ULONGLONG buffered = m_nBufferEnd - m_nBufferPos;
    if (!m_bLengthKnown)
        return ULLONG_MAX;
    const ULONGLONG inFile = m_nFileLength > m_nFilePosition ? m_nFileLength - m_nFilePosition : 0;
    return buffered + inFile;
}

void CArchive::EnsureAvailable(ULONGLONG nBytes) const
{
    if (IsLoading() && m_bLengthKnown && nBytes > GetRemaining())
        Throw(CArchiveException::endOfFile);
}

bool CArchive::EnsureBuffered(SIZE_T nBytes)
{
    // Returns true when nBytes unread bytes are in the buffer. It returns false when the file ends
    // first, keeping whatever was read.
    if (m_nBufferEnd - m_nBufferPos >= nBytes)
        return true;
    // Move what is left to the front and read more behind it.
    if (m_nBufferPos > 0)
    {
        std::memmove(m_buffer.data(), m_buffer.data() + m_nBufferPos, m_nBufferEnd - m_nBufferPos);
        m_nBufferEnd -= m_nBufferPos;
        m_nBufferPos = 0;
    }
    // The buffer grows to hold at least nBytes, so requests larger than m_nBufSize still fit.
    const SIZE_T wanted = std::max(nBytes, m_nBufSize);
    if (m_buffer.size() < wanted)
        m_buffer.resize(wanted);
    while (m_nBufferEnd < nBytes)
    {
        const UINT got =
            m_pFile->Read(m_buffer.data() + m_nBufferEnd,
                          static_cast<UINT>(std::min<SIZE_T>(m_buffer.size() - m_nBufferEnd, UINT_MAX)));
        if (got == 0)
            return false;
        m_nBufferEnd += got;
        m_nFilePosition += got;
    }
    return true;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax)
    {
        if (m_nBufferPos == m_nBufferEnd)
        {
            // Buffering applies only to reads smaller than the buffer. A larger one makes a single
            // direct read, and a short result ends the loop.
            if (nMax - done >= m_nBufSize)
            {
                // Large reads go straight to the caller's memory.
                const UINT got = m_pFile->Read(out + done, nMax - done);
                m_nFilePosition += got;
                done += got;
                break;
            }
            if (!EnsureBuffered(1))
                break;
        }
        const SIZE_T count = std::min<SIZE_T>(nMax - done, m_nBufferEnd - m_nBufferPos);
        std::memcpy(out + done, m_buffer.data() + m_nBufferPos, count);
        m_nBufferPos += count;
        done += static_cast<UINT>(count);
    }
    // Fewer than nMax bytes means the file ended; ReadExact turns that into endOfFile.
    return done;
}

void CArchive::ReadExact(void* lpBuf, UINT nBytes)
{
    if (Read(lpBuf, nBytes) != nBytes)
        Throw(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax == 0)
        return;
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    // Example with a 4096-byte buffer: with 4000 bytes pending, a 200-byte write flushes and then
    // buffers the 200, while a 5000-byte write flushes and goes straight to the file.
    if (m_nBufferEnd + nMax > m_nBufSize)
    {
        FlushStoreBuffer();
        if (nMax >= m_nBufSize)
        {
            m_pFile->Write(in, nMax);
            return;
        }
    }
    if (m_buffer.size() < m_nBufSize)
        m_buffer.resize(m_nBufSize);
    std::memcpy(m_buffer.data() + m_nBufferEnd, in, nMax);
    m_nBufferEnd += nMax;
}

void CArchive::FlushStoreBuffer()
{
    if (m_nBufferEnd > 0)
    {
        const SIZE_T count = m_nBufferEnd;
        // Cleared before the write, so a write that throws does not leave the same bytes to be
        // written again by a later flush.
        m_nBufferEnd = 0;
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(count));
    }
}

void CArchive::Flush()
{
    if (m_pFile == NULL)
        return;
    if (IsStoring())
    {
        FlushStoreBuffer();
    }
    else if (m_nBufferPos != m_nBufferEnd)
    {
        // Give back what was read ahead, so the file stands after the last
        // byte the archive returned.
        const LONGLONG unread = static_cast<LONGLONG>(m_nBufferEnd - m_nBufferPos);
        m_nBufferPos = m_nBufferEnd = 0;
        // The file is seeked back so that it stands right after the last byte the archive
        // returned.
        m_pFile->Seek(-unread, CFile::current);
        m_nFilePosition -= static_cast<ULONGLONG>(unread);
    }
}

void CArchive::Close()
{
    if (m_pFile == NULL)
        return;
    Flush();
    // The file is detached but not closed here.
    m_pFile = NULL;
}

void CArchive::Abort()
{
    // Pending output and read-ahead are dropped without touching the file.
    m_nBufferPos = m_nBufferEnd = 0;
    m_pFile = NULL;
}

// ---------------------------------------------------------------------------
// Scalars

namespace
{
template <class T> CArchive& WriteScalar(CArchive& ar, T value)
{
    ar.Write(&value, sizeof value);
    return ar;
}
} // namespace

// Storing copies the value's bytes through Write. Loading demands exactly sizeof value bytes and
// throws endOfFile on a short read.
#define AFX_ARCHIVE_SCALAR(type)                                                                             \
    CArchive& CArchive::operator<<(type value)                                                               \
    {                                                                                                        \
        return WriteScalar(*this, value);                                                                    \
    }                                                                                                        \
    CArchive& CArchive::operator>>(type& value)                                                              \
    {                                                                                                        \
        CheckLoading();                                                                                      \
        ReadExact(&value, sizeof value);                                                                     \
        return *this;                                                                                        \
    }

AFX_ARCHIVE_SCALAR(BYTE)
AFX_ARCHIVE_SCALAR(WORD)
AFX_ARCHIVE_SCALAR(LONG)
AFX_ARCHIVE_SCALAR(DWORD)
AFX_ARCHIVE_SCALAR(float)
AFX_ARCHIVE_SCALAR(double)
AFX_ARCHIVE_SCALAR(short)
AFX_ARCHIVE_SCALAR(char)
AFX_ARCHIVE_SCALAR(signed char)
AFX_ARCHIVE_SCALAR(LONGLONG)
AFX_ARCHIVE_SCALAR(ULONGLONG)
AFX_ARCHIVE_SCALAR(long long)
AFX_ARCHIVE_SCALAR(unsigned long long)

#undef AFX_ARCHIVE_SCALAR

CArchive& CArchive::operator>>(bool& b)
{
    BYTE value = 0;
    *this >> value;
    // Any nonzero byte reads as true.
    b = value != 0;
    return *this;
}

// ---------------------------------------------------------------------------
// Counts and text

void CArchive::WriteCount(DWORD dwCount)
{
    // Example: 70000 is written as the WORD 0xFFFF followed by the DWORD 70000, while 12 is just
    // the WORD 12.
    if (dwCount < 0xFFFF)
    {
        *this << static_cast<WORD>(dwCount);
    }
    else
    {
        *this << static_cast<WORD>(0xFFFF);
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    DWORD count = wCount;
    if (wCount == 0xFFFF)
        *this >> count;
    // Every element takes at least one byte.
    EnsureAvailable(count);
    return count;
}

// No terminator or line end is written, and NULL writes nothing.
void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz != NULL)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Stores at most nMax characters plus a terminator, so lpsz needs nMax + 1 bytes. A line end of
// LF, CR or CR LF is consumed but not stored. Returns NULL only when no byte at all was left.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckLoading();
    UINT count = 0;
    bool any = false;
    // When nMax characters are stored first, the loop stops before the line end, which the next
    // call then reads.
    while (count < nMax)
    {
        if (!EnsureBuffered(1))
            break;
        any = true;
        const char ch = static_cast<char>(m_buffer[m_nBufferPos++]);
        if (ch == '\n')
            break;
        if (ch == '\r')
        {
            if (EnsureBuffered(1) && m_buffer[m_nBufferPos] == '\n')
                ++m_nBufferPos;
            break;
        }
        lpsz[count++] = ch;
    }
    if (!any)
        return NULL;
    lpsz[count] = '\0';
    return lpsz;
}

BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    bool any = false;
    while (EnsureBuffered(1))
    {
        any = true;
        const char ch = static_cast<char>(m_buffer[m_nBufferPos++]);
        if (ch == '\n')
            break;
        if (ch == '\r')
        {
            if (EnsureBuffered(1) && m_buffer[m_nBufferPos] == '\n')
                ++m_nBufferPos;
            break;
        }
        line += ch;
    }
    rString = CString(line);
    // An empty line gives TRUE with an empty string; only the end of the file gives FALSE.
    return any ? TRUE : FALSE;
}

namespace
{

constexpr LONGLONG unicodeMarker = -1;

// The length prefix of a string; unicodeMarker for the UTF-16 marker 0xFF 0xFFFE.
LONGLONG ReadStringLength(CArchive& ar)
{
    BYTE byteLength = 0;
    ar >> byteLength;
    // A byte below 0xFF is the length itself; otherwise a WORD follows, and 0xFFFF there means a
    // DWORD follows.
    if (byteLength < 0xFF)
        return byteLength;
    WORD wordLength = 0;
    ar >> wordLength;
    if (wordLength == 0xFFFE)
        return unicodeMarker;
    if (wordLength < 0xFFFF)
        return wordLength;
    DWORD dwordLength = 0;
    ar >> dwordLength;
    return dwordLength;
}

} // namespace

CArchive& operator<<(CArchive& ar, const CString& string)
{
    const DWORD length = static_cast<DWORD>(string.GetLength());
    // Example: length 300 is written as 0xFF then the WORD 300. Lengths from 0xFFFE use the DWORD
    // form, because a WORD 0xFFFE would read back as the UTF-16 marker.
    if (length < 0xFF)
    {
        ar << static_cast<BYTE>(length);
    }
    else if (length < 0xFFFE)
    {
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(length);
    }
    else
    {
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(0xFFFF);
        ar << length;
    }
    ar.Write(static_cast<LPCTSTR>(string), length);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string)
{
    LONGLONG length = ReadStringLength(ar);
    bool wide = false;
    if (length == unicodeMarker)
    {
        wide = true;
        // After the marker comes the length in UTF-16 units; a second marker is refused.
        length = ReadStringLength(ar);
        if (length == unicodeMarker)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    }
    const ULONGLONG bytes = static_cast<ULONGLONG>(length) * (wide ? 2 : 1);
    // Checked before any allocation, so a declared length larger than the file fails here.
    ar.EnsureAvailable(bytes);
    if (length > INT_MAX - 1)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);

    // Read in pieces, so that memory grows only with bytes actually present.
    std::string data;
    ULONGLONG done = 0;
    while (done < bytes)
    {
        // Each piece is at most 1 MiB, so a 3 MiB string takes three reads and grows the string
        // three times.
        const SIZE_T piece = static_cast<SIZE_T>(std::min<ULONGLONG>(bytes - done, stringChunk));
        data.resize(static_cast<SIZE_T>(done) + piece);
        if (ar.Read(data.data() + done, static_cast<UINT>(piece)) != piece)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        done += piece;
    }
    if (wide)
    {
        std::string narrow;
        narrow.reserve(data.size() / 2);
        // Each little-endian 16-bit unit is converted on its own; an odd trailing byte is ignored.
        for (SIZE_T i = 0; i + 1 < data.size(); i += 2)
        {
            const std::uint32_t unit = static_cast<BYTE>(data[i]) |
                                       (static_cast<std::uint32_t>(static_cast<BYTE>(data[i + 1])) << 8);
            // Surrogate halves become '?', so characters outside the basic plane cannot be rebuilt
            // here.
            narrow += (unit >= 0xD800 && unit <= 0xDFFF) ? '?' : AfxAnsiFromCodePoint(unit);
        }
        data.swap(narrow);
    }
    string = CString(data);
    return ar;
}

// ---------------------------------------------------------------------------
// Classes and objects

void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD length = static_cast<WORD>(std::strlen(m_lpszClassName));
    // A class record is the schema WORD, the name length WORD and the name bytes, with no
    // terminator.
    ar << static_cast<WORD>(m_wSchema) << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    return ar.LoadClass(NULL, pwSchemaNum, ar.m_pCallerModule);
}

CRuntimeClass* CArchive::LoadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   const AFX_MODULE_CLASS_LIST* pCallerModule)
{
    WORD schema = 0;
    WORD length = 0;
    *this >> schema >> length;
    if (pSchema != NULL)
        *pSchema = schema;
    char name[maxClassNameLength + 1];
    // Names longer than 63 bytes and short reads give NULL; ReadClassFrom turns that into
    // badClass.
    if (length > maxClassNameLength || Read(name, length) != length)
        return NULL;
    name[length] = '\0';
    // Reads from afx's own code (the collections) count as reads of the
    // enclosing object's caller, else of the archive's creator.
    const auto own = [](const AFX_MODULE_CLASS_LIST* list)
    { return list == &afxModuleClassList ? nullptr : list; };
    const AFX_MODULE_CLASS_LIST* first = own(pCallerModule);
    if (first == NULL)
        first = own(m_pCallerModule);
    const AFX_MODULE_CLASS_LIST* second = own(m_pCreatorModule);
    // When no caller module applies, the creator module moves into the first place and the second
    // is empty.
    if (first == NULL)
        std::swap(first, second);
    return AfxFindRuntimeClass(first, name, pClassRefRequested, second);
}

void CArchive::MapObject(const CObject* pOb)
{
    Maps& maps = GetMaps();
    // NULL is ignored. Other objects take the next index without being written, and when loading
    // they are appended as objects, not classes.
    if (pOb == NULL)
        return;
    CheckCount();
    if (IsStoring())
        maps.storeMap[pOb] = maps.mapCount++;
    else
    {
        maps.loadArray.push_back(Maps::LoadEntry{const_cast<CObject*>(pOb), false});
        ++maps.mapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    ASSERT(pClassRef != NULL);
    // 0xFFFF in m_wSchema marks a class that cannot be serialised.
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException(); // not a serialisable class
    Maps& maps = GetMaps();
    const auto found = maps.storeMap.find(pClassRef);
    if (found != maps.storeMap.end())
    {
        const DWORD index = found->second;
        // Example: class index 5 is written as the WORD 0x8005. Index 0x7FFF or more is written as
        // 0x7FFF followed by 0x80000000 | index.
        if (index < bigObjectTag)
        {
            *this << static_cast<WORD>(classTag | index);
        }
        else
        {
            *this << bigObjectTag;
            *this << static_cast<DWORD>(bigClassTag | index);
        }
        return;
    }
    *this << newClassTag;
    pClassRef->Store(*this);
    CheckCount();
    maps.storeMap[pClassRef] = maps.mapCount++;
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    Maps& maps = GetMaps();
    if (pOb == NULL)
    {
        *this << nullTag;
        return;
    }
    const auto found = maps.storeMap.find(pOb);
    if (found != maps.storeMap.end())
    {
        const DWORD index = found->second;
        // Object references carry no class bit, so an index at or above 0x7FFF needs the DWORD
        // form.
        if (index < bigObjectTag)
        {
            *this << static_cast<WORD>(index);
        }
        else
        {
            *this << bigObjectTag;
            *this << index;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // The index is assigned before Serialize, so references to this object from within its own
    // data are written as back-references. In a fresh archive, the first object's class gets index
    // 1 and the object gets index 2.
    CheckCount();
    maps.storeMap[pOb] = maps.mapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClassFrom(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag,
                                       const AFX_MODULE_CLASS_LIST* pCallerModule)
{
    CheckLoading();
    if (pClassRefRequested != NULL && pClassRefRequested->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    Maps& maps = GetMaps();

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == bigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & classTag) << 16) | (wTag & ~classTag);

    if (!(obTag & bigClassTag))
    {
        // An object reference where a class was expected.
        if (pObTag == NULL)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        // The caller receives the object index in *pObTag and resolves it itself.
        return NULL;
    }

    CRuntimeClass* pClassRef = NULL;
    UINT nSchema = 0;
    if (wTag == newClassTag)
    {
        pClassRef = LoadClass(pClassRefRequested, &nSchema, pCallerModule);
        // Unknown classes and classes that are not serialisable (which no
        // writer can have stored) are refused.
        if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF)
            Throw(CArchiveException::badClass);
        // Only versionable classes may have a stored schema that differs from the current one; the
        // stored schema is kept so that later references to the class report it.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema)
        {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                Throw(CArchiveException::badSchema);
            maps.schemaMap[pClassRef] = nSchema;
        }
        CheckCount();
        maps.loadArray.push_back(Maps::LoadEntry{pClassRef, true});
        ++maps.mapCount;
    }
    else
    {
        const DWORD index = obTag & ~bigClassTag;
        // Index 0 is NULL and is never a class, so it is refused together with indexes past the
        // table or entries that hold objects.
        if (index == 0 || index >= maps.loadArray.size() || !maps.loadArray[index].isClass)
            Throw(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(maps.loadArray[index].pointer);
        const auto schema = maps.schemaMap.find(pClassRef);
        nSchema =
            schema != maps.schemaMap.end() ? schema->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);

    if (pSchema != NULL)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != NULL)
        *pObTag = obTag;
    return pClassRef;
}

CObject* CArchive::ReadObjectFrom(const CRuntimeClass* pClassRefRequested,
                                  const AFX_MODULE_CLASS_LIST* pCallerModule)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClassFrom(pClassRefRequested, &nSchema, &obTag, pCallerModule);
    Maps& maps = GetMaps();

    if (pClassRef == NULL)
    {
        // A reference to an object read before (or NULL).
        if (obTag >= maps.loadArray.size() || (obTag != 0 && maps.loadArray[obTag].isClass))
            Throw(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(maps.loadArray[obTag].pointer);
        if (obTag != 0 && pOb == NULL)
            Throw(CArchiveException::badIndex); // an object whose reading failed
        if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    if (pClassRef->m_pfnCreateObject == NULL)
        Throw(CArchiveException::badClass);
    // Each nested object adds one depth level, so reading stops at 1000 levels instead of
    // recursing further.
    if (m_nDepth >= maxObjectDepth)
        Throw(CArchiveException::generic);
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == NULL)
        AfxThrowMemoryException();

    // Entered in the map before it reads itself, so that it can be referred to.
    CheckCount();
    // Entered before Serialize, so objects read inside it can refer back to it.
    const SIZE_T index = maps.loadArray.size();
    maps.loadArray.push_back(Maps::LoadEntry{pOb, false});
    ++maps.mapCount;

    const UINT savedSchema = m_nObjectSchema;
    const AFX_MODULE_CLASS_LIST* savedCaller = m_pCallerModule;
    // Saved and restored around Serialize, so a nested object's schema and caller module do not
    // leak into the enclosing object's remaining reads.
    m_nObjectSchema = nSchema;
    m_pCallerModule = pCallerModule;
    ++m_nDepth;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        --m_nDepth;
        m_nObjectSchema = savedSchema;
        m_pCallerModule = savedCaller;
        // The entry is set to NULL before the object is deleted, so a later reference to it throws
        // badIndex instead of returning a freed pointer.
        GetMaps().loadArray[index].pointer = nullptr;
        delete pOb;
        throw;
    }
    --m_nDepth;
    m_nObjectSchema = savedSchema;
    m_pCallerModule = savedCaller;
    return pOb;
}

CObject* AfxReadObjectFrom(CArchive& ar, const CRuntimeClass* pClassRefRequested,
                           const AFX_MODULE_CLASS_LIST* pCallerModule)
{
    return ar.ReadObjectFrom(pClassRefRequested, pCallerModule);
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    // No class is required, so an object of any serialisable class is accepted.
    pOb = ar.ReadObjectFrom(NULL, NULL);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObjectFrom(NULL, NULL);
    return ar;
}
