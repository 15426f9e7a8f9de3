#include "sram/records/ip/ospfrecords.h"

#include <memory>
#include <vector>

void CSPAREARecord::add_spc_range(CIPAddressMask range)
{
    spc_range.Add(std::make_unique<CIPAddressMask>(range));
    ++spc_numrg;
}

void CSPAREARecord::add_spc_noadv_range(CIPAddressMask range)
{
    spc_noadv_range.Add(std::make_unique<CIPAddressMask>(range));
    ++spc_numrg;
    ++spc_nnoadv;
}

WORD CSPAREARecord::RangeCountFromLength(const CByteArray& array, UINT offset) const
{
    const long long width = GetSize(SRAM_UNSL);
    if (width == 0)
        return 0;
    // The tail is four 32-bit fields; what lies between head and tail is pairs.
    const long long between = static_cast<long long>(array.GetSize()) - offset - 4 * width;
    if (between <= 0)
        return 0;
    const long long pairs = between / (2 * width);
    return static_cast<WORD>(pairs < 0xFFFF ? pairs : 0xFFFF);
}

// A range is its address and its mask, each as a 32-bit number (first octet
// in the top byte) in the image's byte order.
void CSPAREARecord::ProcessRange(CByteArray& array, UINT& offset, BOOL write, CIPAddressMask& range)
{
    DWORD address = range.GetIPAddress().GetIPAddressInt();
    DWORD mask = range.GetIPMask().GetIPAddressInt();
    process_unsl(array, write, offset, address);
    process_unsl(array, write, offset, mask);
    if (!write)
        range = CIPAddressMask(CIPAddress(address), CIPAddress(mask));
}

void CSPAREARecord::ProcessRecord(CByteArray& array, UINT& offset, BOOL write)
{
    SRAM_PROCESS_FIELDS(CSPAREA_HEAD, *this, array, offset, write);
    std::vector<std::unique_ptr<CIPAddressMask>> read;
    if (write)
    {
        for (WORD i = 0; i < spc_noadv_range.GetCount(); ++i)
            ProcessRange(array, offset, write, *spc_noadv_range.GetAt(i));
        for (WORD i = 0; i < spc_range.GetCount(); ++i)
            ProcessRange(array, offset, write, *spc_range.GetAt(i));
    }
    else
    {
        const WORD count = RangeCountFromLength(array, offset);
        for (WORD i = 0; i < count; ++i)
        {
            auto range = std::make_unique<CIPAddressMask>();
            ProcessRange(array, offset, write, *range);
            read.push_back(std::move(range));
        }
    }
    SRAM_PROCESS_FIELDS(CSPAREA_TAIL, *this, array, offset, write);

    // The first spc_nnoadv pairs are the ranges not advertised.
    for (std::size_t i = 0; i < read.size(); ++i)
    {
        if (i < spc_nnoadv)
            spc_noadv_range.Add(std::move(read[i]));
        else
            spc_range.Add(std::move(read[i]));
    }
}
