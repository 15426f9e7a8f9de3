#include "sram/sramfile.h"

#include "common/appexception.h"
#include "platform/win/prompter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr UINT kHeaderLength = 6;
// An image read is held whole while its records are decoded when asked for;
// a longer file (never an image a router holds) is decoded as it is read.
constexpr ULONGLONG kMaxHeldImage = 1024 * 1024 * 1024;
// The reader looks for the host name's NUL within this many bytes.
constexpr UINT kHostNameField = 80;
// The writer keeps the host name short enough for the reader to find its NUL.
constexpr std::size_t kMaxHostNameLength = kHostNameField - 1;
const BYTE kEndMarker[8] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

[[noreturn]] void ThrowEndOfFile(const CString& path)
{
    AfxThrowFileException(CFileException::endOfFile, -1, path);
}

// Every byte up to the file's end, and their count in length.
std::unique_ptr<BYTE[]> ReadWholeFile(CFile& file, std::size_t& length)
{
    // Made without zeroing: the file's bytes fill it.
    std::size_t size = static_cast<std::size_t>(file.GetLength()) + 1;
    auto bytes = std::make_unique_for_overwrite<BYTE[]>(size);
    length = 0;
    for (;;)
    {
        if (length == size)
        {
            auto larger = std::make_unique_for_overwrite<BYTE[]>(size * 2);
            std::memcpy(larger.get(), bytes.get(), length);
            bytes = std::move(larger);
            size *= 2;
        }
        const UINT got = file.Read(bytes.get() + length,
                                   static_cast<UINT>(std::min<std::size_t>(size - length, 0x40000000)));
        if (got == 0)
            return bytes;
        length += got;
    }
}

// The next record of an image read whole into memory, at position: its
// header and body, length bytes in all; position moves past it. A record
// that does not fit throws the end-of-file exception.
const BYTE* NextRecord(const BYTE* image, std::size_t imageLength, std::size_t& position, UINT& length)
{
    const std::size_t rest = imageLength - position;
    const BYTE* header = image + position;
    if (rest < kHeaderLength)
        AfxThrowFileException(CFileException::endOfFile);
    length = kHeaderLength + ((static_cast<UINT>(header[4]) << 8) | header[5]);
    if (rest < length)
        AfxThrowFileException(CFileException::endOfFile);
    position += length;
    return header;
}

// Reads exactly count bytes or throws the end-of-file exception.
void ReadExactly(CFile& file, void* buffer, UINT count)
{
    if (count > 0 && file.Read(buffer, count) != count)
        ThrowEndOfFile(file.GetFilePath());
}

// An open file read through a buffer of its own: the walk asks for a few
// bytes at a time (six header bytes, then a body), the file is read in large
// pieces. Only what the walk uses is provided: reading, the position, a seek,
// the length and the path.
class CBufferedReadFile : public CFile
{
public:
    explicit CBufferedReadFile(CFile& file) : m_File(file), m_Start(file.GetPosition()) {}

    UINT Read(void* lpBuf, UINT nCount) override
    {
        BYTE* out = static_cast<BYTE*>(lpBuf);
        UINT done = 0;
        while (done < nCount)
        {
            if (m_Next == m_Filled)
            {
                // A request larger than the buffer goes to the file directly.
                if (nCount - done >= kBufferSize)
                {
                    m_Start += m_Filled;
                    m_Next = m_Filled = 0;
                    const UINT got = m_File.Read(out + done, nCount - done);
                    m_Start += got;
                    return done + got;
                }
                if (!Fill())
                    break;
            }
            const UINT take = std::min<UINT>(nCount - done, m_Filled - m_Next);
            std::memcpy(out + done, m_Buffer.get() + m_Next, take);
            m_Next += take;
            done += take;
        }
        return done;
    }

    ULONGLONG GetPosition() const override { return m_Start + m_Next; }

    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override
    {
        if (nFrom == CFile::begin && lOff >= 0 && static_cast<ULONGLONG>(lOff) >= m_Start &&
            static_cast<ULONGLONG>(lOff) <= m_Start + m_Filled)
        {
            m_Next = static_cast<UINT>(static_cast<ULONGLONG>(lOff) - m_Start);
            return m_Start + m_Next;
        }
        if (nFrom == CFile::current)
            return Seek(static_cast<LONGLONG>(GetPosition()) + lOff, CFile::begin);
        m_Start = m_File.Seek(lOff, nFrom);
        m_Next = m_Filled = 0;
        return m_Start;
    }

    ULONGLONG GetLength() const override { return m_File.GetLength(); }
    CString GetFilePath() const override { return m_File.GetFilePath(); }

private:
    static constexpr UINT kBufferSize = 64 * 1024;

    // The next piece of the file into the empty buffer; false at its end.
    bool Fill()
    {
        if (!m_Buffer)
            m_Buffer = std::make_unique<BYTE[]>(kBufferSize);
        m_Start += m_Filled;
        m_Next = 0;
        m_Filled = m_File.Read(m_Buffer.get(), kBufferSize);
        return m_Filled > 0;
    }

    CFile& m_File;
    std::unique_ptr<BYTE[]> m_Buffer;
    ULONGLONG m_Start; // the file position of the buffer's first byte
    UINT m_Next = 0;   // the next byte to hand out
    UINT m_Filled = 0; // the bytes in the buffer
};

// The listing's output written through a buffer: a record's listing is
// written in many small pieces, the output gets them in large ones. Flush
// hands on what is buffered; nothing is handed on when the object goes.
class CBufferedWriteFile : public CFile
{
public:
    explicit CBufferedWriteFile(CFile& file) : m_File(file) {}

    void Write(const void* lpBuf, UINT nCount) override
    {
        if (nCount > kBufferSize - m_Used)
        {
            Flush();
            if (nCount >= kBufferSize)
            {
                m_File.Write(lpBuf, nCount);
                return;
            }
        }
        if (!m_Buffer)
            m_Buffer = std::make_unique<BYTE[]>(kBufferSize);
        std::memcpy(m_Buffer.get() + m_Used, lpBuf, nCount);
        m_Used += nCount;
    }

    void Flush() override
    {
        if (m_Used == 0)
            return;
        // Emptied first: bytes the output refused are not offered again.
        const UINT used = m_Used;
        m_Used = 0;
        m_File.Write(m_Buffer.get(), used);
    }

    CString GetFilePath() const override { return m_File.GetFilePath(); }

private:
    static constexpr UINT kBufferSize = 64 * 1024;

    CFile& m_File;
    std::unique_ptr<BYTE[]> m_Buffer;
    UINT m_Used = 0;
};

CString FileErrorMessage(int cause)
{
    CString message = "Cannot Open File. ";
    if (cause >= CFileException::generic && cause <= CFileException::endOfFile)
        message += CFileException::GetCauseText(cause);
    return message;
}

void ReportMemoryExhausted()
{
    AfxMessageBox("Cannot get the sufficient memory to carry out the operation.");
}
} // namespace

// ---- CSRAMRecordList ----

CSRAMRecordList::CSRAMRecordList(std::unique_ptr<CSRAMRecord> first) : m_RecordNum(first->GetRecordNum())
{
    Entry entry;
    entry.record = std::move(first);
    m_Entries.push_back(std::move(entry));
}

CSRAMRecordList::CSRAMRecordList(CSRAMFile* file, BYTE recordNum, UINT offset, WORD instance)
    : m_RecordNum(recordNum)
{
    InsertUndecoded(file, offset, instance);
}

CSRAMRecordList::~CSRAMRecordList() = default;

void CSRAMRecordList::Insert(std::unique_ptr<CSRAMRecord> record)
{
    Entry entry;
    entry.record = std::move(record);
    InsertEntry(std::move(entry));
}

void CSRAMRecordList::InsertUndecoded(CSRAMFile* file, UINT offset, WORD instance)
{
    m_pFile = file;
    Entry entry;
    entry.offset = offset;
    entry.instance = instance;
    InsertEntry(std::move(entry));
}

void CSRAMRecordList::InsertEntry(Entry entry)
{
    // Sorted by instance number: after the last record whose instance number
    // is not greater, which is the end for records read in file order.
    const WORD instance = InstanceOf(entry);
    auto position = m_Entries.end();
    while (position != m_Entries.begin() && InstanceOf(*(position - 1)) > instance)
        --position;
    m_Entries.insert(position, std::move(entry));
}

WORD CSRAMRecordList::InstanceOf(const Entry& entry) const
{
    return entry.record ? entry.record->GetInstanceNum() : entry.instance;
}

CSRAMRecord* CSRAMRecordList::Decoded(const Entry& entry) const
{
    if (!entry.record)
        entry.record = m_pFile->DecodeImageRecord(entry.offset, entry.instance);
    return entry.record.get();
}

CSRAMRecord* CSRAMRecordList::Find(WORD instance) const
{
    const auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), instance,
                                        [this](const Entry& e, WORD i) { return InstanceOf(e) < i; });
    return found != m_Entries.end() && InstanceOf(*found) == instance ? Decoded(*found) : NULL;
}

void CSRAMRecordList::DecodeAll() const
{
    for (const Entry& entry : m_Entries)
        Decoded(entry);
}

// ---- CSRAMBlockList ----

CSRAMBlockList::CSRAMBlockList() = default;
CSRAMBlockList::~CSRAMBlockList() = default;

void CSRAMBlockList::Insert(std::unique_ptr<CSRAMRecord> record)
{
    const BYTE number = record->GetRecordNum();
    auto position = m_Lists.begin();
    for (; position != m_Lists.end(); ++position)
    {
        if ((*position)->GetRecordNum() == number)
        {
            (*position)->Insert(std::move(record));
            return;
        }
        if ((*position)->GetRecordNum() > number)
            break;
    }
    m_Lists.insert(position, std::make_unique<CSRAMRecordList>(std::move(record)));
}

void CSRAMBlockList::InsertUndecoded(CSRAMFile* file, BYTE recordNum, UINT offset)
{
    auto position = m_Lists.begin();
    for (; position != m_Lists.end(); ++position)
    {
        if ((*position)->GetRecordNum() == recordNum)
        {
            const WORD count = (*position)->GetCount();
            (*position)->InsertUndecoded(file, offset, count < 0xFFFF ? count + 1 : 0xFFFF);
            return;
        }
        if ((*position)->GetRecordNum() > recordNum)
            break;
    }
    m_Lists.insert(position, std::make_unique<CSRAMRecordList>(file, recordNum, offset, WORD{1}));
}

CSRAMRecordList* CSRAMBlockList::Find(WORD record) const
{
    for (const auto& list : m_Lists)
    {
        if (list->GetRecordNum() == record)
            return list.get();
        if (list->GetRecordNum() > record)
            break;
    }
    return NULL;
}

// ---- CSRAMFile ----

CSRAMFile::CSRAMFile()
{
    Init();
}

CSRAMFile::CSRAMFile(ENDIAN_TYPE endianness)
{
    Init();
    m_Endianness = endianness;
}

CSRAMFile::~CSRAMFile() = default;

void CSRAMFile::Init()
{
    m_ImageBytes.reset();
    m_ImageLength = 0;
    m_HoldsUndecoded = false;
    m_MagicNumber = 0;
    m_HostName = "[not configured]";
    for (auto& block : m_BlockLists)
        block.reset();
    m_Endianness = SRAM_BIG_ENDIAN;
    std::fill(std::begin(m_Sizes), std::end(m_Sizes), 0);
    std::fill(std::begin(m_Alignments), std::end(m_Alignments), 0);
    m_Packing = 0;
    m_pRouterModel = NULL;
    m_Version = 0;
}

void CSRAMFile::FetchSRAMSizes()
{
    if (m_pRouterModel == NULL)
        return;
    DecodeHeldRecords();
    for (WORD type = 0; type < SRAM_TYPE_COUNT; ++type)
    {
        m_Sizes[type] = m_pRouterModel->GetSRAMSize(type);
        m_Alignments[type] = m_pRouterModel->GetSRAMAlignment(type);
    }
    m_Packing = m_pRouterModel->GetSRAMPacking();
    m_Endianness = m_pRouterModel->IsLittleEndian() != 0 ? SRAM_LITTLE_ENDIAN : SRAM_BIG_ENDIAN;
    m_MagicNumber = m_pRouterModel->GetMagicNumber();
}

CString CSRAMFile::GetMagicNumber() const
{
    CString text;
    text.Format("%ld", static_cast<long>(static_cast<std::int32_t>(m_MagicNumber)));
    return text;
}

void CSRAMFile::AddRecord(CSRAMRecord* record)
{
    if (record == NULL)
        return;
    std::unique_ptr<CSRAMRecord> owned(record);
    owned->SetFile(this);
    auto& block = m_BlockLists[owned->GetBlockNum()];
    if (!block)
        block = std::make_unique<CSRAMBlockList>();
    block->Insert(std::move(owned));
}

CSRAMRecord* CSRAMFile::FindRecord(WORD block, WORD record, WORD instance) const
{
    if (block >= m_BlockLists.size() || !m_BlockLists[block])
        return NULL;
    const CSRAMRecordList* list = m_BlockLists[block]->Find(record);
    return list != NULL ? list->Find(instance) : NULL;
}

WORD CSRAMFile::GetInstanceCount(WORD block, WORD record) const
{
    if (block >= m_BlockLists.size() || !m_BlockLists[block])
        return 0;
    const CSRAMRecordList* list = m_BlockLists[block]->Find(record);
    return list != NULL ? list->GetCount() : 0;
}

std::size_t CSRAMFile::GetRecordCount() const
{
    std::size_t count = 0;
    for (const auto& block : m_BlockLists)
    {
        if (!block)
            continue;
        for (std::size_t i = 0; i < block->GetSize(); ++i)
            count += block->GetAt(i)->GetSize();
    }
    return count;
}

void CSRAMFile::WriteSRAMFile(const CString& path)
{
    if (m_pRouterModel == NULL)
        throw new CAppException("The configuration image has no router model and cannot be written.");
    FetchSRAMSizes();

    // The whole image is encoded first: a record that cannot be encoded
    // leaves the file on disk untouched.
    CMemFile image(64 * 1024);
    const BYTE magic[4] = {static_cast<BYTE>(m_MagicNumber >> 24), static_cast<BYTE>(m_MagicNumber >> 16),
                           static_cast<BYTE>(m_MagicNumber >> 8), static_cast<BYTE>(m_MagicNumber)};
    image.Write(magic, sizeof(magic));
    const std::size_t hostLength =
        std::min(std::strlen(static_cast<LPCTSTR>(m_HostName)), kMaxHostNameLength);
    image.Write(static_cast<LPCTSTR>(m_HostName), static_cast<UINT>(hostLength));
    const BYTE nul = 0;
    image.Write(&nul, 1);
    // One array for every record's encoding: its storage is kept from one
    // record to the next.
    CByteArray encoded;
    for (const auto& block : m_BlockLists)
    {
        if (!block)
            continue;
        for (std::size_t list = 0; list < block->GetSize(); ++list)
        {
            const CSRAMRecordList* records = block->GetAt(list);
            for (std::size_t i = 0; i < records->GetSize(); ++i)
            {
                records->GetAt(i)->FormatRecord(encoded);
                image.Write(encoded.GetData(), static_cast<UINT>(encoded.GetSize()));
            }
        }
    }
    image.Write(kEndMarker, sizeof(kEndMarker));

    const UINT length = static_cast<UINT>(image.GetLength());
    BYTE* bytes = image.Detach();
    std::unique_ptr<BYTE, decltype(&std::free)> buffer(bytes, &std::free);
    CFile file(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite |
                         CFile::modeAtomicReplace | CFile::modeOwnerOnly);
    file.Write(buffer.get(), length);
    file.Close();
}

SRAM_FILE_STATUS CSRAMFile::ReadSRAMFile(const CString& path, CModelList* models)
{
    return ProcessSRAMFile(path, models, FALSE, NULL);
}

SRAM_FILE_STATUS CSRAMFile::PrintSRAMFile(const CString& path, CModelList* models, CFile* output)
{
    return ProcessSRAMFile(path, models, TRUE, output);
}

SRAM_FILE_STATUS CSRAMFile::ProcessSRAMFile(const CString& path, CModelList* models, BOOL print,
                                            CFile* output)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return SRAM_FILE_NOT_OPENED;
    try
    {
        if (!print)
        {
            // Read whole, and the records stay the bytes they were read as
            // until they are asked for; those of an earlier reading are
            // decoded first.
            DecodeHeldRecords();
            if (file.GetLength() <= kMaxHeldImage)
            {
                m_ImageBytes = ReadWholeFile(file, m_ImageLength);
                if (m_ImageLength <= kMaxHeldImage)
                {
                    CMemFile image(m_ImageBytes.get(), static_cast<UINT>(m_ImageLength));
                    return WalkFile(image, models, FALSE, NULL, TRUE);
                }
                // It grew while it was read: read as it streams past.
                m_ImageBytes.reset();
                m_ImageLength = 0;
                file.SeekToBegin();
            }
        }
        CBufferedReadFile buffered(file);
        if (output == NULL)
            return WalkFile(buffered, models, print, output);
        CBufferedWriteFile listing(*output);
        SRAM_FILE_STATUS status;
        try
        {
            status = WalkFile(buffered, models, print, &listing);
        }
        catch (CException* e)
        {
            // What was listed before the failure stays listed. The output
            // failing then is what is reported: unbuffered, its write would
            // have failed before the walk did.
            try
            {
                listing.Flush();
            }
            catch (CException*)
            {
                e->Delete();
                throw;
            }
            throw;
        }
        catch (...)
        {
            listing.Flush();
            throw;
        }
        listing.Flush();
        return status;
    }
    catch (CFileException* e)
    {
        const int cause = e->m_cause;
        e->Delete();
        AfxMessageBox(FileErrorMessage(cause));
        return cause == CFileException::endOfFile ? SRAM_FILE_TRUNCATED : SRAM_FILE_ERROR;
    }
    catch (CMemoryException*)
    {
        ReportMemoryExhausted();
        throw;
    }
    catch (const std::bad_alloc&)
    {
        ReportMemoryExhausted();
        throw;
    }
}

SRAM_FILE_STATUS CSRAMFile::WalkFile(CFile& file, CModelList* models, BOOL print, CFile* output,
                                     BOOL holdBytes)
{
    m_TrailingBytes = 0;
    BYTE magic[4];
    ReadExactly(file, magic, sizeof(magic));
    m_MagicNumber = (static_cast<DWORD>(magic[0]) << 24) | (static_cast<DWORD>(magic[1]) << 16) |
                    (static_cast<DWORD>(magic[2]) << 8) | magic[3];
    m_pRouterModel = models != NULL ? models->GetRouterDefinitionFromMagic(m_MagicNumber) : NULL;
    if (m_pRouterModel == NULL)
        return SRAM_FILE_UNKNOWN_MAGIC;
    FetchSRAMSizes();

    char name[kHostNameField];
    const UINT got = file.Read(name, kHostNameField);
    const void* nul = std::memchr(name, 0, got);
    if (nul == NULL)
    {
        if (got < kHostNameField)
            ThrowEndOfFile(file.GetFilePath());
        AfxMessageBox("Cannot Open File. The host name of the configuration image is not terminated.");
        return SRAM_FILE_MALFORMED;
    }
    const UINT nameLength = static_cast<UINT>(static_cast<const char*>(nul) - name);
    m_HostName = CString(name, static_cast<int>(nameLength));
    file.Seek(sizeof(magic) + nameLength + 1, CFile::begin);

    // An image held in memory is walked by position, the file's own
    // position set again at its end.
    std::size_t position = holdBytes ? static_cast<std::size_t>(file.GetPosition()) : 0;
    // One array for every record read from the file: ReadRecord sizes it to
    // each record, and its storage is kept from one record to the next.
    CByteArray raw;
    for (;;)
    {
        const BYTE* bytes;
        UINT length;
        if (holdBytes)
            bytes = NextRecord(m_ImageBytes.get(), m_ImageLength, position, length);
        else
        {
            ReadRecord(file, raw);
            bytes = raw.GetData();
            length = static_cast<UINT>(raw.GetSize());
        }
        if (bytes[0] == 0 && bytes[1] == 0)
        {
            // The marker's header has been read; its two closing bytes may follow.
            if (holdBytes)
                file.Seek(static_cast<LONGLONG>(position), CFile::begin);
            const ULONGLONG length = file.GetLength();
            const ULONGLONG rest = length > file.GetPosition() ? length - file.GetPosition() : 0;
            const ULONGLONG closing = sizeof(kEndMarker) - kHeaderLength;
            m_TrailingBytes = rest > closing ? rest - closing : 0;
            return SRAM_FILE_COMPLETE;
        }
        const BYTE blockNum = bytes[0];
        const BYTE recordNum = bytes[1];
        if (holdBytes)
        {
            auto& block = m_BlockLists[blockNum];
            if (!block)
                block = std::make_unique<CSRAMBlockList>();
            block->InsertUndecoded(this, recordNum, static_cast<UINT>(bytes - m_ImageBytes.get()));
            m_HoldsUndecoded = true;
            continue;
        }
        std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(raw, this));
        if (print)
            record->PrintRecord(output);
        else
        {
            const WORD count = GetInstanceCount(blockNum, recordNum);
            record->SetInstanceNum(count < 0xFFFF ? count + 1 : 0xFFFF);
            AddRecord(record.release());
        }
    }
}

std::unique_ptr<CSRAMRecord> CSRAMFile::DecodeImageRecord(UINT offset, WORD instance)
{
    // The walk checked that the whole record lies within the image.
    const BYTE* bytes = m_ImageBytes.get() + offset;
    const UINT length = kHeaderLength + ((static_cast<UINT>(bytes[4]) << 8) | bytes[5]);
    m_DecodeBuffer.SetSize(length);
    std::memcpy(m_DecodeBuffer.GetData(), bytes, length);
    std::unique_ptr<CSRAMRecord> record(CSRAMRecord::DecodeRecord(m_DecodeBuffer, this));
    record->SetInstanceNum(instance);
    return record;
}

void CSRAMFile::DecodeHeldRecords()
{
    if (!m_HoldsUndecoded)
        return;
    for (const auto& block : m_BlockLists)
    {
        if (!block)
            continue;
        for (std::size_t list = 0; list < block->GetSize(); ++list)
            block->GetAt(list)->DecodeAll();
    }
    m_HoldsUndecoded = false;
    m_ImageBytes.reset();
    m_ImageLength = 0;
}

void CSRAMFile::ReadRecord(CFile& file, CByteArray& array)
{
    BYTE header[kHeaderLength];
    ReadExactly(file, header, kHeaderLength);
    const UINT body = (static_cast<UINT>(header[4]) << 8) | header[5];
    array.SetSize(kHeaderLength + body);
    std::memcpy(array.GetData(), header, kHeaderLength);
    ReadExactly(file, array.GetData() + kHeaderLength, body);
}
