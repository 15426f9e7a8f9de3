// Helpers of the configuration image tests: fixture router models built from
// a small definition text (independent of the shipped routers.ini), record
// encoding and listing as strings, fixture images and golden listings.
//
// Golden files live in sram/tests/golden/ and fixture images in
// sram/tests/fixtures/. With SRAM_UPDATE_GOLDEN=1 in the environment the
// comparisons write the files instead (review every change before keeping it).
#pragma once

#include "sram/sram.h"
#include "testing/image_fixture.h"
#include "testing/testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace sramtest
{

// A router model of the fixture catalogue: width and alignment of each
// SRAM_TYPE, byte order and magic number.
struct ModelSpec
{
    std::string section;
    DWORD magic = 0;
    bool littleEndian = false;
    WORD sizes[SRAM_TYPE_COUNT] = {};
    WORD alignments[SRAM_TYPE_COUNT] = {};
    WORD packing = 2;

    // Sets the width and alignment of one type.
    ModelSpec& With(SRAM_TYPE type, WORD size, WORD alignment)
    {
        sizes[type] = size;
        alignments[type] = alignment;
        return *this;
    }
};

// A big-endian model (68k-like: 4-byte types aligned to 2, structures to 2)
// and a little-endian one (RISC-like: 4-byte types aligned to 4, the f types 4
// bytes wide, structures aligned to 4).
ModelSpec BigEndianModel();
ModelSpec LittleEndianModel();
// Every type 1 byte wide and aligned to 1 (the codec tests change single types).
ModelSpec ByteModel(const std::string& section, DWORD magic, bool littleEndian);

// The catalogue of the models, from a definition file in a temporary directory.
std::unique_ptr<CModelList> LoadModels(const std::vector<ModelSpec>& models);

// Magic numbers of the two standard models (kept stable: fixture images hold them).
constexpr DWORD kBigMagic = 0x57440001;
constexpr DWORD kLittleMagic = 0x57440002;

// The catalogue holding the standard models, made once per test program.
CModelList* StandardModels();
CRouterModel* BigModel();
CRouterModel* LittleModel();

// Bytes as "01 02 FF" for readable failures.
std::string Hex(const std::string& bytes);
std::string ToString(const CByteArray& array);
// A byte array holding the bytes.
class RawBytes : public CByteArray
{
public:
    explicit RawBytes(const std::string& bytes);
};

// The record encoded (header and body).
std::string Encode(CSRAMRecord& record);
// The record's listing.
std::string Listing(CSRAMRecord& record);
// The contents of a memory file.
std::string Contents(CMemFile& file);

// A file of the repository, from the root the test environment names.
std::string SourcePath(const std::string& relativePath);

// Compares the text or bytes with the golden file (relative to sram/tests/),
// or writes it when SRAM_UPDATE_GOLDEN=1.
void ExpectMatchesFile(const std::string& actual, const std::string& relativePath);

// A record for the codec tests: the field list is the function given, and the
// codecs and printers are public.
class ProbeRecord : public CSRAMRecord
{
public:
    using Fields = std::function<void(ProbeRecord& record, CByteArray& array, UINT& offset, BOOL write)>;

    ProbeRecord(BYTE block, BYTE record, Fields fields = nullptr) : m_fields(std::move(fields))
    {
        SetBlockNum(block);
        SetRecordNum(record);
    }
    void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
    {
        if (m_fields != nullptr)
            m_fields(*this, array, offset, write);
    }

    using CSRAMRecord::ByteCount;
    using CSRAMRecord::GetAlignment;
    using CSRAMRecord::GetSize;
    using CSRAMRecord::PrintBOOL;
    using CSRAMRecord::PrintCIPAddress;
    using CSRAMRecord::PrintCIPV6Address;
    using CSRAMRecord::PrintCIPV6AddressVal;
    using CSRAMRecord::PrintCMACAddress;
    using CSRAMRecord::PrintCString;
    using CSRAMRecord::PrintINT16;
    using CSRAMRecord::PrintINT32;
    using CSRAMRecord::PrintINT8;
    using CSRAMRecord::PrintSecret;
    using CSRAMRecord::PrintUINT16;
    using CSRAMRecord::PrintUINT32;
    using CSRAMRecord::PrintUINT8;
    using CSRAMRecord::process_bits;
    using CSRAMRecord::process_byte;
    using CSRAMRecord::process_char;
    using CSRAMRecord::process_intb;
    using CSRAMRecord::process_intf;
    using CSRAMRecord::process_intl;
    using CSRAMRecord::process_ints;
    using CSRAMRecord::process_string;
    using CSRAMRecord::process_swrd;
    using CSRAMRecord::process_unsb;
    using CSRAMRecord::process_unsl;
    using CSRAMRecord::process_unss;
    using CSRAMRecord::ProcessPad;
    using CSRAMRecord::WriteCString;

private:
    Fields m_fields;
};

// Records, raw records and addresses of the shared image fixtures.
using testkit::Add;
using testkit::Bytes;
using testkit::IP;
using testkit::MAC;
using testkit::RawRecord;

} // namespace sramtest
