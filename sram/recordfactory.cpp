// The record factory: the table of every record class by key (block number
// * 256 + record number), and the decoding of raw records through it.
//
// The table is this one list: each block's record classes are one include of
// its list, records/<block>/factory.inc (one SRAM_FACTORY_ENTRY(Class), line
// per class). A key without a class is an unknown record.
#include "sram/recorddecl.h"
#include "sram/records/records.h"
#include "sram/unknownrecord.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
const SRAMFactoryEntry kRecordTable[] = {
#include "sram/records/sys/factory.inc"    // block 2
#include "sram/records/ifcs/factory.inc"   // block 3
#include "sram/records/boot/factory.inc"   // block 4
#include "sram/records/ip/factory.inc"     // block 5
#include "sram/records/apl/factory.inc"    // block 6
#include "sram/records/xns/factory.inc"    // block 7
#include "sram/records/vk/factory.inc"     // block 8
#include "sram/records/ipx/factory.inc"    // block 9
#include "sram/records/iso/factory.inc"    // block 10
#include "sram/records/dvmrp/factory.inc"  // block 11
#include "sram/records/wan/factory.inc"    // block 12
#include "sram/records/srt/factory.inc"    // block 13
#include "sram/records/snmp/factory.inc"   // block 14
#include "sram/records/x25/factory.inc"    // block 15
#include "sram/records/pim/factory.inc"    // block 46
#include "sram/records/ipv6/factory.inc"   // block 47
#include "sram/records/budget/factory.inc" // block 52
};

// The table sorted by key, made once. Of two entries with one key the first
// in the table wins (a test keeps the table free of such pairs).
const std::vector<SRAMFactoryEntry>& SortedTable()
{
    static const std::vector<SRAMFactoryEntry> sorted = []
    {
        std::vector<SRAMFactoryEntry> entries(std::begin(kRecordTable), std::end(kRecordTable));
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SRAMFactoryEntry& a, const SRAMFactoryEntry& b) { return a.key < b.key; });
        return entries;
    }();
    return sorted;
}

const SRAMFactoryEntry* FindEntry(WORD key)
{
    const auto& table = SortedTable();
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const SRAMFactoryEntry& e, WORD k) { return e.key < k; });
    return found != table.end() && found->key == key ? &*found : NULL;
}

BYTE RawByte(const CByteArray& raw, INT_PTR index)
{
    return index < raw.GetSize() ? raw[index] : 0;
}
} // namespace

std::vector<WORD> SRAMFactoryKeys()
{
    std::vector<WORD> keys;
    for (const auto& entry : kRecordTable)
        keys.push_back(entry.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

CSRAMRecord* CSRAMRecord::CreateRecord(BYTE block, BYTE record)
{
    const SRAMFactoryEntry* entry = FindEntry(static_cast<WORD>(block * 256 + record));
    return entry != NULL ? entry->create() : NULL;
}

CSRAMRecord* CSRAMRecord::DecodeRecord(CByteArray& raw, CSRAMFile* file)
{
    const BYTE block = RawByte(raw, 0);
    const BYTE record = RawByte(raw, 1);
    if (block == 0 && record == 0)
    {
        auto marker = std::make_unique<CSRAMRecord>();
        marker->SetBlockNum(0);
        marker->SetRecordNum(0);
        marker->SetFile(file);
        return marker.release();
    }
    if (const SRAMFactoryEntry* entry = FindEntry(static_cast<WORD>(block * 256 + record)))
    {
        std::unique_ptr<CSRAMRecord> decoded(entry->create());
        decoded->SetFile(file);
        decoded->ReadRecord(raw);
        return decoded.release();
    }
    auto unknown = std::make_unique<CUnknownRecord>();
    unknown->SetFile(file);
    unknown->SetRecordNum(record);
    unknown->SetBlockNum(block);
    unknown->SetRecord(raw);
    return unknown.release();
}
