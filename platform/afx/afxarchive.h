// CArchive: the class library's persistent-object format, byte for byte.
//
// Scalars are little-endian. Strings: length BYTE below 0xFF, else 0xFF and a
// WORD below 0xFFFE, else 0xFF, 0xFFFF and a DWORD, then the bytes. Counts:
// WORD below 0xFFFF, else 0xFFFF and a DWORD. Objects: 0x0000 for NULL; a new
// class is 0xFFFF, the schema WORD, the name length WORD and the name; a class
// already stored is 0x8000|index; an object already stored is its index; with
// indices from 0x7FFF on, 0x7FFF and a DWORD (0x80000000|index for a class).
// Objects and classes share one index sequence starting at 1.
//
// Archives are outside input: counts and lengths beyond the bytes left in the
// file, bad tags, unknown or non-serialisable classes, schemas that do not
// match and objects of the wrong class throw CArchiveException.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxobject.h"
#include "platform/afx/afxexcept.h"
#include "platform/afx/afxfile.h"

#include <memory>
#include <type_traits>
#include <vector>

class CDocument;

class AFX_EXT_CLASS CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4,
    };

    // The archive remembers the module that creates it: class names read
    // through it are looked up from that module first.
    AFX_HIDDEN CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL)
        : CArchive(pFile, nMode, nBufSize, lpBuf, &afxModuleClassList)
    {
    }
    CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf,
             const AFX_MODULE_CLASS_LIST* pCreatorModule);
    // Closes the archive (flushing a storing one) unless bNoFlushOnDelete;
    // errors are swallowed here.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded; can be asked once per Serialize
    // (then (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns fewer at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort(); // detaches without writing what is buffered

    // Text lines: WriteString writes the bytes as given; ReadString stops at
    // LF (or CR LF, which it drops).
    void WriteString(LPCTSTR lpsz);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    // Objects.
    AFX_HIDDEN CObject* ReadObject(const CRuntimeClass* pClass)
    {
        return ReadObjectFrom(pClass, &afxModuleClassList);
    }
    CObject* ReadObjectFrom(const CRuntimeClass* pClass, const AFX_MODULE_CLASS_LIST* pCallerModule);
    void WriteObject(const CObject* pOb);
    // Enters an object in the index map without writing it (back-references
    // to objects that the reader knows by other means).
    void MapObject(const CObject* pOb);

    void WriteClass(const CRuntimeClass* pClassRef);
    AFX_HIDDEN CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                                        DWORD* pObTag = NULL)
    {
        return ReadClassFrom(pClassRefRequested, pSchema, pObTag, &afxModuleClassList);
    }
    CRuntimeClass* ReadClassFrom(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag,
                                 const AFX_MODULE_CLASS_LIST* pCallerModule);
    AFX_HIDDEN void SerializeClass(const CRuntimeClass* pClassRef)
    {
        if (IsStoring())
            WriteClass(pClassRef);
        else
            ReadClass(pClassRef);
    }

    // Element counts of collections. ReadCount throws when the count exceeds
    // the bytes left in the file (every element takes at least one byte).
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    // Bounds for readers of outside input: whether the bytes left are known
    // (the file's length is), how many there are, and a check that throws
    // CArchiveException::endOfFile when fewer than nBytes are left.
    BOOL IsRemainingKnown() const { return m_bLengthKnown; }
    ULONGLONG GetRemaining() const;
    void EnsureAvailable(ULONGLONG nBytes) const;

    // Scalars as the class library writes them (Windows widths: int and LONG
    // 4 bytes, bool 1 byte). Note that long is 8 bytes here: archive LONG.
    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(short w);
    CArchive& operator<<(char ch);
    CArchive& operator<<(signed char ch);
    CArchive& operator<<(LONGLONG dwdw);
    CArchive& operator<<(ULONGLONG dwdw);
    CArchive& operator<<(long long dwdw);
    CArchive& operator<<(unsigned long long dwdw);
    template <class T, std::enable_if_t<std::is_same_v<T, bool>, int> = 0> CArchive& operator<<(T b)
    {
        return *this << static_cast<BYTE>(b ? 1 : 0);
    }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(signed char& ch);
    CArchive& operator>>(LONGLONG& dwdw);
    CArchive& operator>>(ULONGLONG& dwdw);
    CArchive& operator>>(long long& dwdw);
    CArchive& operator>>(unsigned long long& dwdw);
    CArchive& operator>>(bool& b);

    CDocument* m_pDocument;
    CString m_strFileName; // for the exceptions

private:
    friend struct CRuntimeClass;
    struct Maps;

    // Makes nBytes available in the buffer if the file has them; whether it does.
    bool EnsureBuffered(SIZE_T nBytes);
    void ReadExact(void* lpBuf, UINT nBytes); // throws endOfFile when short
    CRuntimeClass* LoadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                             const AFX_MODULE_CLASS_LIST* pCallerModule);
    void CheckCount();
    void CheckStoring() const;
    void CheckLoading() const;
    void FlushStoreBuffer();
    Maps& GetMaps();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema;
    const AFX_MODULE_CLASS_LIST* m_pCreatorModule;
    const AFX_MODULE_CLASS_LIST* m_pCallerModule = nullptr; // of the ReadObject in progress
    int m_nDepth = 0;                                       // nesting of ReadObject
    SIZE_T m_nBufSize;
    std::vector<BYTE> m_buffer;
    SIZE_T m_nBufferPos = 0; // next byte to read
    SIZE_T m_nBufferEnd = 0; // end of the valid bytes (loading) or the bytes written (storing)
    BOOL m_bLengthKnown = FALSE;
    ULONGLONG m_nFileLength = 0;
    ULONGLONG m_nFilePosition = 0; // file position after the buffered bytes
    std::unique_ptr<Maps> m_pMaps;
};

AFX_EXT_API CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
AFX_EXT_API CArchive& AFXAPI operator>>(CArchive& ar, CString& string);
AFX_EXT_API CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
AFX_EXT_API CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
AFX_EXT_API CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);
