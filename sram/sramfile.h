// CSRAMFile: the configuration image, the file a router keeps in its
// non-volatile memory, and the records it holds in memory.
//
// The file: the model's magic number (4 bytes, most significant first), the
// host name and its NUL, the records (block, record, FF, FF, body length high
// byte first, body) and the end marker 00 00 FF FF 00 00 00 00. Records are
// kept by block number, record number and instance number; no instance number
// is stored in the file, a reader numbers the records of one key 1, 2, 3 in
// file order. Everything that depends on the router's processor (the width
// and alignment of each field type, the byte order, the magic number) is
// copied from the attached router model.
#pragma once

#include "hwcatalog/modellist.h"
#include "hwcatalog/routermodel.h"
#include "platform/afx/afx.h"
#include "sram/sramrecord.h"

#include <array>
#include <memory>
#include <vector>

// The byte order of an image's record bodies.
enum ENDIAN_TYPE : DWORD
{
    SRAM_LITTLE_ENDIAN = 0,
    SRAM_BIG_ENDIAN = 1,
};

// What ReadSRAMFile and PrintSRAMFile found.
enum SRAM_FILE_STATUS : int
{
    SRAM_FILE_COMPLETE = 0,  // read up to its end marker
    SRAM_FILE_NOT_OPENED,    // the file could not be opened (nothing reported)
    SRAM_FILE_UNKNOWN_MAGIC, // no router model has the file's magic number (nothing reported)
    SRAM_FILE_TRUNCATED,     // the file ends before its end marker (reported, records kept)
    SRAM_FILE_MALFORMED,     // the host name has no NUL within 80 bytes (reported)
    SRAM_FILE_ERROR,         // a read, seek or listing write failed (reported, records kept)
};

class CSRAMFile;

// The records of one block and record number, in ascending instance number;
// records of equal instance number in the order added. Never empty. A record
// read from an image stays the bytes it was read as until it is first asked
// for (GetAt, Find): most of an image's records are never looked at.
class AFX_EXT_CLASS CSRAMRecordList : public CObject
{
public:
    explicit CSRAMRecordList(std::unique_ptr<CSRAMRecord> first);
    // A list whose first record is the image's bytes at offset, decoded when
    // first asked for.
    CSRAMRecordList(CSRAMFile* file, BYTE recordNum, UINT offset, WORD instance);
    ~CSRAMRecordList() override;

    // The record number the list files records under.
    BYTE GetRecordNum() const { return m_RecordNum; }
    WORD GetCount() const { return static_cast<WORD>(std::min<std::size_t>(m_Entries.size(), 0xFFFF)); }
    CSRAMRecord* GetAt(std::size_t index) const { return Decoded(m_Entries[index]); }
    std::size_t GetSize() const { return m_Entries.size(); }

    // Before the first record whose instance number is greater.
    void Insert(std::unique_ptr<CSRAMRecord> record);
    // The same for the image's bytes at offset, decoded by the file when
    // first asked for.
    void InsertUndecoded(CSRAMFile* file, UINT offset, WORD instance);
    // The first record with that instance number, or NULL.
    CSRAMRecord* Find(WORD instance) const;
    // Decodes every record still held as bytes.
    void DecodeAll() const;

private:
    struct Entry
    {
        mutable std::unique_ptr<CSRAMRecord> record; // NULL until decoded
        UINT offset = 0;                             // the record's header in the image, until decoded
        WORD instance = 0;
    };
    WORD InstanceOf(const Entry& entry) const;
    CSRAMRecord* Decoded(const Entry& entry) const;
    void InsertEntry(Entry entry);

    CSRAMFile* m_pFile = NULL; // the image that decodes the records held as bytes
    BYTE m_RecordNum = 0;
    std::vector<Entry> m_Entries;
};

// The record lists of one block, in ascending record number.
class AFX_EXT_CLASS CSRAMBlockList : public CObject
{
public:
    CSRAMBlockList();
    ~CSRAMBlockList() override;

    void Insert(std::unique_ptr<CSRAMRecord> record);
    // A record read from the image's bytes, numbered after the records of its
    // key and decoded when first asked for.
    void InsertUndecoded(CSRAMFile* file, BYTE recordNum, UINT offset);
    CSRAMRecordList* Find(WORD record) const;
    std::size_t GetSize() const { return m_Lists.size(); }
    CSRAMRecordList* GetAt(std::size_t index) const { return m_Lists[index].get(); }

private:
    std::vector<std::unique_ptr<CSRAMRecordList>> m_Lists;
};

class AFX_EXT_CLASS CSRAMFile : public CObject
{
public:
    // Magic 0, host name "[not configured]", no records, big-endian, sizes,
    // alignments, packing and version 0, no router model.
    CSRAMFile();
    // The same with the byte order given (until the next FetchSRAMSizes).
    explicit CSRAMFile(ENDIAN_TYPE endianness);
    // Destroys every record.
    ~CSRAMFile() override;

    // The initial values; the records held are destroyed with their block
    // slots (only the constructors call it).
    void Init();
    // Copies sizes, alignments, packing, byte order and magic number from
    // the attached router model; nothing without one.
    void FetchSRAMSizes();

    CRouterModel* GetRouterModel() const { return m_pRouterModel; }
    void SetRouterModel(CRouterModel* model)
    {
        m_pRouterModel = model;
        FetchSRAMSizes();
    }
    ENDIAN_TYPE GetEndianness() const { return m_Endianness; }
    void SetVersion(DWORD version) { m_Version = version; }
    DWORD GetVersion() const { return m_Version; }
    WORD GetSize(SRAM_TYPE type) const { return type < SRAM_TYPE_COUNT ? m_Sizes[type] : 0; }
    WORD GetAlignment(SRAM_TYPE type) const { return type < SRAM_TYPE_COUNT ? m_Alignments[type] : 0; }
    WORD GetPacking() const { return m_Packing; }

    void SetMagicNumber(DWORD magic) { m_MagicNumber = magic; }
    // The magic number as a signed decimal ("%ld"): all bits set give "-1".
    CString GetMagicNumber() const;
    DWORD GetMagicNumberValue() const { return m_MagicNumber; }
    void SetHostName(const CString& name) { m_HostName = name; }
    const CString& GetHostName() const { return m_HostName; }

    // Files the record by block, record and instance number and sets its
    // file; the image owns it from then on. NULL is ignored.
    void AddRecord(CSRAMRecord* record);
    // The first record of the key with that instance number; NULL when there
    // is none or the block or record number is beyond 255.
    CSRAMRecord* FindRecord(WORD block, WORD record, WORD instance) const;
    // The number of records filed under the key; 0 when there are none.
    WORD GetInstanceCount(WORD block, WORD record) const;
    // The number of records held.
    std::size_t GetRecordCount() const;

    // Writes the image to a temporary file beside the path and renames it
    // over the path, so a failed write leaves the previous file as it was.
    // File errors throw CFileException; an image without a router model, or a
    // record too long to be stored, throws CAppException.
    void WriteSRAMFile(const CString& path);
    // Reads the image at the path and keeps every record (after those already
    // held). The file not opening and an unknown magic number stop silently;
    // file errors, a truncated file and a malformed host name are reported by
    // message box, and the records read so far stay.
    SRAM_FILE_STATUS ReadSRAMFile(const CString& path, CModelList* models);
    // The same walk, writing each record's listing to the output and keeping
    // none.
    SRAM_FILE_STATUS PrintSRAMFile(const CString& path, CModelList* models, CFile* output);
    SRAM_FILE_STATUS ProcessSRAMFile(const CString& path, CModelList* models, BOOL print, CFile* output);
    // The bytes the last complete walk left after the end marker (beyond the
    // marker's own two closing bytes): a damaged image whose end marker came
    // early. 0 when nothing follows or the walk did not reach a marker.
    ULONGLONG GetTrailingByteCount() const { return m_TrailingBytes; }

    // Reads one raw record at the file's position: its 6 header bytes into
    // positions 0 to 5, then the body. A file that ends inside the record
    // throws CFileException with cause endOfFile.
    void ReadRecord(CFile& file, CByteArray& array);

private:
    friend class CSRAMRecordList;

    // The walk behind ProcessSRAMFile, on an open file; file and memory
    // exceptions pass through. With holdBytes the file reads m_ImageBytes,
    // and records read are kept as their bytes there and decoded when first
    // asked for.
    SRAM_FILE_STATUS WalkFile(CFile& file, CModelList* models, BOOL print, CFile* output,
                              BOOL holdBytes = FALSE);
    // The record held as the image's bytes at offset, decoded with the
    // image's current sizes, alignments and byte order.
    std::unique_ptr<CSRAMRecord> DecodeImageRecord(UINT offset, WORD instance);
    // Decodes every record still held as bytes and lets the bytes go: before
    // anything that decoding depends on changes.
    void DecodeHeldRecords();

    DWORD m_MagicNumber;
    CString m_HostName;
    std::array<std::unique_ptr<CSRAMBlockList>, 256> m_BlockLists;
    ENDIAN_TYPE m_Endianness;
    WORD m_Sizes[SRAM_TYPE_COUNT];
    WORD m_Alignments[SRAM_TYPE_COUNT];
    WORD m_Packing;
    CRouterModel* m_pRouterModel;
    DWORD m_Version;
    ULONGLONG m_TrailingBytes = 0;
    // The last image read, while records are held as its bytes.
    std::unique_ptr<BYTE[]> m_ImageBytes;
    std::size_t m_ImageLength = 0;
    bool m_HoldsUndecoded = false;
    CByteArray m_DecodeBuffer; // one record's bytes while it is decoded
};
