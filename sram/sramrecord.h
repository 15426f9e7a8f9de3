// CSRAMRecord: the base of every record of a configuration image.
//
// A record class lists its fields once, in the router's structure order, in
// ProcessRecord; the same list encodes (write TRUE: each field codec appends
// at the offset) and decodes (write FALSE: each codec takes its bytes at the
// offset). The codecs place every field as the router's compiler does: at the
// router's alignment for its type, in the router's width and byte order, all
// taken from the image the record belongs to. Offsets count from the start of
// the raw record (the body starts at 6); alignment is relative to the body.
//
// Decoding never reads beyond the record's bytes (missing bytes read as 0);
// a body that does not decode to exactly its stored length leaves a
// length-error text that the record's listing shows before its header.
#pragma once

#include "common/appexception.h"
#include "common/ipaddress.h"
#include "common/ipv6address.h"
#include "common/macaddress.h"
#include "hwcatalog/routermodel.h"
#include "platform/afx/afx.h"

#include <memory>

class CSRAMFile;

class AFX_EXT_CLASS CSRAMRecord : public CObject
{
    DECLARE_DYNCREATE(CSRAMRecord)

public:
    // File NULL, block 0, record 0, instance 1.
    CSRAMRecord();
    ~CSRAMRecord() override;

    // File NULL, record 0, block 0, instance 1.
    void InitRecord();
    // The block and record given, file NULL, instance 0.
    void InitRecord(BYTE block, BYTE record);

    BYTE GetRecordNum() const { return m_RecordNum; }
    void SetRecordNum(BYTE record) { m_RecordNum = record; }
    BYTE GetBlockNum() const { return m_BlockNum; }
    void SetBlockNum(BYTE block) { m_BlockNum = block; }
    // The position among the records of one block and record number, from 1.
    // Kept in 16 bits, so a key with more than 255 records keeps its order;
    // it is never written to the file.
    WORD GetInstanceNum() const { return m_InstanceNum; }
    void SetInstanceNum(WORD instance) { m_InstanceNum = instance; }
    void SetFile(CSRAMFile* file) { m_pFile = file; }
    CSRAMFile* GetFile() const { return m_pFile; }

    // The record object for one raw record (6-byte header and body), owned by
    // the caller: key 0 gives a plain record with block and record 0 (the end
    // marker, undecoded); a key of the factory's table its class, decoded;
    // any other key a CUnknownRecord holding the raw bytes.
    static CSRAMRecord* DecodeRecord(CByteArray& raw, CSRAMFile* file);
    // A new object of the class the factory's table holds for the key, with
    // its defaults; NULL for a key no class claims.
    static CSRAMRecord* CreateRecord(BYTE block, BYTE record);

    // Encodes header and body into the array (emptied first). A body longer
    // than 65,535 bytes throws CAppException: its length cannot be stored. So
    // does a record not added to an image with a router model (the field
    // widths are the model's).
    virtual void FormatRecord(CByteArray& array);
    // Decodes the raw record in the array; a length mismatch leaves the
    // length-error text pending.
    virtual void ReadRecord(CByteArray& array);
    // Writes the record's listing; the base writes nothing.
    virtual void PrintRecord(CFile* file);
    // The field list; the base has no field.
    virtual void ProcessRecord(CByteArray& array, UINT& offset, BOOL write);
    // Writes the encoded record to the file.
    virtual void WriteToFile(CFile& file);

    // The pending length-error text of the last decode that found a
    // mismatch (a decode that fits keeps it); empty when none did.
    CString GetLengthError() const;

    // The end of a raw record: its body length (header bytes 4 and 5, high
    // byte first) plus the 6 header bytes.
    static UINT GetRecordEnd(const CByteArray& array);

protected:
    // Header of a record whose encoded length, header included, is length.
    void FormatSRAMHeader(CByteArray& array, UINT length);

    // Width and alignment of a field type from the record's image (0 and 1
    // without an image; an alignment of 0 counts as 1).
    WORD GetSize(SRAM_TYPE type) const;
    WORD GetAlignment(SRAM_TYPE type) const;
    BOOL IsLittleEndianImage() const;

    // Advances the offset to the next position whose distance from the body
    // start is a multiple of the alignment; Pad stores a zero byte at every
    // position it passes; ProcessPad pads when writing and aligns when reading.
    static void Align(UINT& offset, WORD alignment);
    static void Pad(CByteArray& array, UINT& offset, WORD alignment);
    void ProcessPad(CByteArray& array, BOOL write, UINT& offset, WORD alignment);

    // Width and byte-order conversion between a member of memberWidth bytes
    // and a router field of routerSize bytes. A narrower field takes the
    // member's low-order bytes; a wider one the member extended by sign
    // (isSigned) or by zeros. Reading sign-extends signed fields in both byte
    // orders and reads missing bytes as 0.
    void ReadCorrectEndian(const CByteArray& array, UINT& offset, WORD routerSize, WORD memberWidth,
                           BYTE* member, BOOL isSigned);
    void WriteCorrectEndian(CByteArray& array, UINT& offset, WORD routerSize, WORD memberWidth,
                            const BYTE* member, BOOL isSigned);

    // The field codecs: align to the type's alignment, then convert.
    void process_byte(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    void process_byte(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_byte(CByteArray& array, BOOL write, UINT& offset, CMACAddress& member, WORD count);
    void process_swrd(CByteArray& array, BOOL write, UINT& offset, WORD& member);
    void process_swrd(CByteArray& array, BOOL write, UINT& offset, short& member);
    void process_swrd(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_lwrd(CByteArray& array, BOOL write, UINT& offset, DWORD& member);
    void process_bitb(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    void process_bits(CByteArray& array, BOOL write, UINT& offset, WORD& member);
    void process_bits(CByteArray& array, BOOL write, UINT& offset, short& member);
    void process_bitl(CByteArray& array, BOOL write, UINT& offset, DWORD& member);
    void process_unsb(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    void process_unsb(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_unsb(CByteArray& array, BOOL write, UINT& offset, CMACAddress& member, WORD count);
    void process_unsb(CByteArray& array, BOOL write, UINT& offset, CIPV6Address& member, WORD count);
    void process_unsb(CByteArray& array, BOOL write, UINT& offset, CIPV6AddressVal& member, WORD count);
    void process_unss(CByteArray& array, BOOL write, UINT& offset, WORD& member);
    void process_unss(CByteArray& array, BOOL write, UINT& offset, short& member);
    void process_unss(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_unsl(CByteArray& array, BOOL write, UINT& offset, DWORD& member);
    void process_unsl(CByteArray& array, BOOL write, UINT& offset, CIPAddress& member);
    void process_intb(CByteArray& array, BOOL write, UINT& offset, char& member);
    void process_ints(CByteArray& array, BOOL write, UINT& offset, short& member);
    void process_intl(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_word(CByteArray& array, BOOL write, UINT& offset, DWORD& member);
    void process_bitw(CByteArray& array, BOOL write, UINT& offset, WORD& member);
    void process_unsw(CByteArray& array, BOOL write, UINT& offset, DWORD& member);
    void process_intw(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_fwrd(CByteArray& array, BOOL write, UINT& offset, short& member);
    void process_bitf(CByteArray& array, BOOL write, UINT& offset, short& member);
    void process_unsf(CByteArray& array, BOOL write, UINT& offset, WORD& member);
    void process_intf(CByteArray& array, BOOL write, UINT& offset, int& member);
    void process_twrd(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    void process_bitt(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    void process_unst(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    void process_intt(CByteArray& array, BOOL write, UINT& offset, char& member);
    // A text in exactly max bytes: cut to max characters, zero-filled; read
    // as the characters before the first NUL.
    void process_char(CByteArray& array, BOOL write, UINT& offset, CString& member, WORD max);
    // One character, one byte, copied unchanged.
    void process_char(CByteArray& array, BOOL write, UINT& offset, BYTE& member);
    // A text and its NUL: at most max - 1 characters are written; reading
    // stops at a NUL, the end of the record or max characters, then takes a
    // NUL that follows.
    void process_string(CByteArray& array, BOOL write, UINT& offset, CString& member, WORD max);

    // Writes a text to the listing output; a pending length-error text goes
    // first, once per output.
    void WriteCString(const CString& text, CFile* file);
    // The same for length bytes of text.
    void WriteText(const char* text, std::size_t length, CFile* file);

    // Value printers.
    void PrintCString(const CString& value, CFile* file);
    void PrintUINT8(BYTE value, CFile* file);
    void PrintUINT16(WORD value, CFile* file);
    void PrintUINT32(DWORD value, CFile* file);
    void PrintINT8(char value, CFile* file);
    void PrintINT16(short value, CFile* file);
    void PrintINT32(int value, CFile* file);
    void PrintBOOL(int value, CFile* file);
    void PrintCIPAddress(const CIPAddress& value, CFile* file);
    void PrintCMACAddress(const CMACAddress& value, CFile* file);
    void PrintCIPV6Address(const CIPV6Address& value, CFile* file);
    void PrintCIPV6AddressVal(const CIPV6AddressVal& value, CFile* file);
    // A text that must not be shown in clear: "********" when non-empty.
    void PrintSecret(const CString& value, CFile* file);

    // Labelled printers: description + "(" + name + ") = " + value, then a
    // line end when lineEnd is non-zero. The label's texts end at their NUL.
    void PrintCString(CFile* file, LPCTSTR description, LPCTSTR name, const CString& value, int lineEnd);
    void PrintUINT8(CFile* file, LPCTSTR description, LPCTSTR name, BYTE value, int lineEnd);
    void PrintUINT16(CFile* file, LPCTSTR description, LPCTSTR name, WORD value, int lineEnd);
    void PrintUINT32(CFile* file, LPCTSTR description, LPCTSTR name, DWORD value, int lineEnd);
    void PrintINT8(CFile* file, LPCTSTR description, LPCTSTR name, char value, int lineEnd);
    void PrintINT16(CFile* file, LPCTSTR description, LPCTSTR name, short value, int lineEnd);
    void PrintINT32(CFile* file, LPCTSTR description, LPCTSTR name, int value, int lineEnd);
    void PrintBOOL(CFile* file, LPCTSTR description, LPCTSTR name, int value, int lineEnd);
    void PrintCIPAddress(CFile* file, LPCTSTR description, LPCTSTR name, const CIPAddress& value,
                         int lineEnd);
    void PrintCMACAddress(CFile* file, LPCTSTR description, LPCTSTR name, const CMACAddress& value,
                          int lineEnd);
    void PrintCIPV6Address(CFile* file, LPCTSTR description, LPCTSTR name, const CIPV6Address& value,
                           int lineEnd);
    void PrintCIPV6AddressVal(CFile* file, LPCTSTR description, LPCTSTR name, const CIPV6AddressVal& value,
                              int lineEnd);
    void PrintSecret(CFile* file, LPCTSTR description, LPCTSTR name, const CString& value, int lineEnd);

    // The usual header line "\n<name> Record: Block = SR_x(%d), Type = SR_y(%d)\n"
    // (or any other header format with two %d), filled with the numbers given.
    void PrintHeaderLine(CFile* file, LPCTSTR format, int block, int record);
    // "   <description> (<name>) = ", the label line of an array.
    void PrintArrayLabel(CFile* file, LPCTSTR description, LPCTSTR name);
    // "\n   [<index>]  = ", before each element of an array.
    void PrintArrayIndex(CFile* file, int index);
    // "      <description> (<name>) = " and TRUE or FALSE, then "\n": one flag
    // bit after the line of its word.
    void PrintFlagLine(CFile* file, LPCTSTR description, LPCTSTR name, int bit);

    // An element list (CSRAMElementList) through processOne(element&):
    // writing takes every element in order; reading makes and decodes element
    // 0, 1, 2... while the offset is below the end of the record's body, and
    // stops when an element consumes no byte.
    template <class List, class ProcessOne>
    void ProcessElementList(List& list, CByteArray& array, UINT& offset, BOOL write, ProcessOne processOne)
    {
        if (write)
        {
            for (WORD index = 0; index < list.GetCount(); ++index)
                processOne(list.Grow(index));
            return;
        }
        const UINT end = GetRecordEnd(array);
        for (WORD index = 0; offset < end && index < List::MaxCount; ++index)
        {
            const UINT before = offset;
            processOne(list.Grow(index));
            if (offset == before)
                break;
        }
    }

    // A list of exactly count elements: writing takes elements 0 to count - 1,
    // zeroed ones where the list holds fewer; reading makes each before
    // decoding it.
    template <class List, class ProcessOne>
    void ProcessElementCount(List& list, WORD count, CByteArray& /*array*/, UINT& /*offset*/, BOOL write,
                             ProcessOne processOne)
    {
        ProcessElementCount(list, count, write, processOne);
    }
    template <class List, class ProcessOne>
    void ProcessElementCount(List& list, WORD count, BOOL write, ProcessOne processOne)
    {
        for (WORD index = 0; index < count; ++index)
        {
            if (write && index >= list.GetCount())
            {
                typename List::ElementType zeroed;
                processOne(zeroed);
            }
            else
                processOne(list.Grow(index));
        }
    }

    // A number of entries stored in one byte; more than 255 throws
    // CAppException instead of wrapping.
    BYTE ByteCount(std::size_t count) const;

private:
    // Aligns, then converts a member of width bytes through the type's size.
    void ProcessInteger(CByteArray& array, BOOL write, UINT& offset, SRAM_TYPE type, void* member, WORD width,
                        BOOL isSigned);
    // Aligns once, then moves count bytes one by one through the type.
    void ProcessBytes(CByteArray& array, BOOL write, UINT& offset, SRAM_TYPE type, WORD alignment,
                      BYTE* bytes, WORD count);
    void BuildLengthError(const CByteArray& array);

    CSRAMFile* m_pFile;
    BYTE m_RecordNum;
    BYTE m_BlockNum;
    WORD m_InstanceNum;
    std::unique_ptr<CString> m_pLengthError;
    CFile* m_pLastOutput;
};
