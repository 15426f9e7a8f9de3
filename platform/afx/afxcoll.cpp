// Runtime classes and archive forms of the collection classes.
#include "platform/afx/afxcoll.h"
#include "platform/afx/afxtempl.h"

namespace afx_detail
{

void ThrowInvalidArgument()
{
    AfxThrowInvalidArgException();
}

void ThrowMemory()
{
    AfxThrowMemoryException();
}

void ThrowArchiveEnd()
{
    AfxThrowArchiveException(CArchiveException::endOfFile);
}

void ThrowArchiveBadClass()
{
    AfxThrowArchiveException(CArchiveException::badClass);
}

void ThrowNotSerialisable()
{
    AfxThrowArchiveException(CArchiveException::generic);
}

} // namespace afx_detail

namespace
{

// Stores every element of an array through the archive's operator<<.
template <class Array> void StoreEach(CArchive& ar, const Array& array)
{
    // WriteCount chooses the count form from this value: 3 elements take a 2-byte WORD, while
    // 70000 take 0xFFFF and a DWORD, 6 bytes in all.
    ar.WriteCount(static_cast<DWORD>(array.GetSize()));
    // operator<< chooses each element's form by its type: WORD and DWORD little-endian, CString
    // with its length prefix, CObject* as an object reference.
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        ar << array.GetAt(i);
}

// Stores every element of a list through the archive's operator<<.
template <class List> void StoreList(CArchive& ar, const List& list)
{
    ar.WriteCount(static_cast<DWORD>(list.GetCount()));
    // GetNext returns the current element and moves position on; position becomes NULL after the
    // tail, which ends the loop.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
        ar << list.GetNext(position);
}

} // namespace

// The SERIAL classes register schema 0 and can be created by name while an archive is read; the
// DYNAMIC ones carry runtime class information only, so an archive naming one fails with
// CArchiveException.
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

CByteArray::~CByteArray() = default;
CWordArray::~CWordArray() = default;
CDWordArray::~CDWordArray() = default;
CUIntArray::~CUIntArray() = default;
CPtrArray::~CPtrArray() = default;
CObArray::~CObArray() = default;
CStringArray::~CStringArray() = default;
CPtrList::~CPtrList() = default;
CObList::~CObList() = default;
CStringList::~CStringList() = default;
CMapStringToOb::~CMapStringToOb() = default;
CMapStringToPtr::~CMapStringToPtr() = default;
CMapStringToString::~CMapStringToString() = default;
CMapWordToPtr::~CMapWordToPtr() = default;
CMapPtrToPtr::~CMapPtrToPtr() = default;

// The count, then the bytes as they are.
void CByteArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        // Skipped when empty because GetData returns null for an array without elements.
        if (!IsEmpty())
            ar.Write(GetData(), static_cast<UINT>(GetSize()));
        return;
    }
    // ReadCount has already thrown if the count exceeds the bytes left; LoadBlocks then reads up
    // to 65536 bytes per block, growing the storage with what has been read.
    LoadBlocks(ar.ReadCount(),
               [&ar](BYTE* first, std::size_t count)
               {
                   // A short read means the file ended early; LoadBlocks shrinks the array to the
                   // blocks read completely and rethrows.
                   if (ar.Read(first, static_cast<UINT>(count)) != count)
                       afx_detail::ThrowArchiveEnd();
               });
}

// The count, then each WORD little-endian.
void CWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreEach(ar, *this);
        return;
    }
    // Each WORD is read separately through operator>>, 32768 of them per block.
    LoadBlocks(ar.ReadCount(),
               [&ar](WORD* first, std::size_t count)
               {
                   for (std::size_t i = 0; i < count; ++i)
                       ar >> first[i];
               });
}

// The count, then each DWORD little-endian.
void CDWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreEach(ar, *this);
        return;
    }
    LoadBlocks(ar.ReadCount(),
               [&ar](DWORD* first, std::size_t count)
               {
                   for (std::size_t i = 0; i < count; ++i)
                       ar >> first[i];
               });
}

// The count, then each element as an object reference (NULL allowed).
void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreEach(ar, *this);
        return;
    }
    // Each element is read as an object reference: a NULL tag yields NULL, and a back-reference
    // yields the same pointer as an earlier element.
    LoadElements(ar.ReadCount(), [&ar](CObject*& element) { ar >> element; });
}

// The count, then each string.
void CStringArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreEach(ar, *this);
        return;
    }
    LoadElements(ar.ReadCount(), [&ar](CString& element) { ar >> element; });
}

void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreList(ar, *this);
        return;
    }
    // The list is not emptied first, so the archived elements follow those already present.
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
    {
        CObject* element = nullptr;
        ar >> element;
        AddTail(element);
    }
}

void CStringList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        StoreList(ar, *this);
        return;
    }
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
    {
        CString element;
        ar >> element;
        AddTail(element);
    }
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        // ForEach walks bucket by bucket, so entries are stored in hash-table order rather than
        // the order they were added.
        ForEach(
            [&ar](const CString& key, CObject* value)
            {
                ar << key;
                ar << value;
            });
        return;
    }
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
    {
        CString key;
        CObject* value = nullptr;
        ar >> key;
        ar >> value;
        // SetAt overwrites an existing key, so an archive holding a key twice keeps the later
        // value and leaves the map with fewer entries than its count.
        SetAt(key, value);
    }
}

void CMapStringToString::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        ForEach(
            [&ar](const CString& key, const CString& value)
            {
                ar << key;
                ar << value;
            });
        return;
    }
    for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
    {
        CString key;
        CString value;
        ar >> key;
        ar >> value;
        // Duplicate keys overwrite here as in CMapStringToOb.
        SetAt(key, value);
    }
}
