// The NETBIOS filtering and LAN network management parts of the BRIDGING
// CONFIGURATION section: the filtering state (13/30), the filter lists
// (13/25) and their assignments to bridge ports (13/28), the byte filter list
// of the first assignment that names one with its items (13/27), and the
// passwords of the four LNM reporting links (13/34), which print as
// "********" when set.
//
// The lists are grouped by number once per call. An assignment lists no more
// entries than it holds, and a byte item no more than its 16 bytes.
#include "ambrel/listing/configlisting.h"

#include "ambrel/listing/listingsupport.h"
#include "sram/records/srt/bridgelistrecords.h"
#include "sram/records/srt/bridgingrecords.h"

#include <algorithm>
#include <map>
#include <vector>

using listing::Columns;

namespace
{
constexpr WORD kPatternBytes = 16;
constexpr WORD kReportingLinks = 4;

// The filter lists in instance order, and their positions by list number.
class FilterLists
{
public:
    // Walks every filter list record once, in instance order. The object keeps pointers to the
    // records ForEach hands over, so it is built and used within a single listing call.
    explicit FilterLists(CSRAMFile* image)
    {
        listing::ForEach<CNBFLISTRecord>(image,
                                         [&](UINT, const CNBFLISTRecord& list)
                                         {
                                             // The position is taken before the push, so it equals
                                             // the index this list gets in m_lists; the vector per
                                             // number lets several lists that share one number all
                                             // be found.
                                             m_byNumber[list.get_fl_num()].push_back(m_lists.size());
                                             m_lists.push_back(&list);
                                         });
    }

    // The lists the assignment refers to, in instance order, each once.
    std::vector<const CNBFLISTRecord*> ReferencedBy(const CNBFILTERRecord& assignment) const
    {
        // Collects the m_lists positions of every list whose number appears among the assignment's
        // first get_filter_list_count() numbers. Numbers with no matching list add nothing, and an
        // assignment whose numbers match no list yields an empty vector.
        std::vector<std::size_t> positions;
        for (WORD i = 0; i < assignment.get_filter_list_count(); ++i)
        {
            const auto found = m_byNumber.find(assignment.get_flist(i));
            if (found != m_byNumber.end())
                positions.insert(positions.end(), found->second.begin(), found->second.end());
        }
        // Sorting and then removing duplicates gives each list once, in instance order. For
        // example, numbers 5, 2, 5, where 5 maps to positions {0, 3} and 2 maps to {1}, collect 0,
        // 3, 1, 0, 3, which becomes 0, 1, 3.
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        std::vector<const CNBFLISTRecord*> lists;
        for (std::size_t position : positions)
            lists.push_back(m_lists[position]);
        return lists;
    }

private:
    // Every filter list in the order ForEach visits it; the positions stored in m_byNumber index
    // into this vector.
    std::vector<const CNBFLISTRecord*> m_lists;
    // Maps a list number to the positions of all lists that carry it, in ascending order because
    // they are appended during one forward pass.
    std::map<WORD, std::vector<std::size_t>> m_byNumber;
};

// "0x" and the first count bytes, at most 16, each "%02X".
template <class Getter> CString ByteRun(BYTE count, Getter byteAt)
{
    CString text = "0x";
    // Caps the bytes shown at kPatternBytes. A count of 20 prints 16 pairs, and a count of 0
    // prints just "0x". For example, a count of 3 with bytes 0A, FF, 00 gives "0x0AFF00".
    const WORD shown = std::min<WORD>(count, kPatternBytes);
    for (WORD k = 0; k < shown; ++k)
        text += listing::Hex(byteAt(k), "%02X");
    return text;
}

CString MaskedPassword(const CString& password)
{
    // An empty or unprintable password leaves the cell blank. Any other value shows eight
    // asterisks, so the password text itself is never written.
    return listing::Printable(password).IsEmpty() ? CString() : CString("********");
}
} // namespace

void CConfigListing::ListNetBIOSFiltering(CSRAMFile* image)
{
    AddBlankLines(3);
    const CNBENDISRecord* state = listing::Find<CNBENDISRecord>(image, 1);
    // A missing instance 1 record counts as disabled, as does an onoff value of zero.
    AddLine("NETBIOS Filtering is " + listing::EnabledText(state != NULL && state->get_onoff() != 0));

    AddBlankLines(2);
    AddUnderlinedHeading("NETBIOS Filter Lists");
    AddBlankLines(1);
    // This count is kept because the assignment loop below uses it again to decide between list
    // names and the "No Filter Lists Found." text.
    const UINT listCount = listing::Count<CNBFLISTRecord>(image);
    if (listCount == 0)
        AddLine("* No NETBIOS Filters Have Been Found.");
    else
    {
        AddLine(Columns({{LoadText(1171), 10}, {"Handle", 30}, {"Type"}}));
        AddLine(listing::Underline({{8, 2}, {18, 2}, {18, 2}}));
        AddBlankLines(1);
        listing::ForEach<CNBFLISTRecord>(image,
                                         [&](UINT instance, const CNBFLISTRecord& list)
                                         {
                                             // A type of 0 prints "Byte" and any other value
                                             // prints "Name".
                                             AddLine(Columns({{listing::Unsigned(instance), 10},
                                                              {listing::Printable(list.get_name()), 30},
                                                              {list.get_type() == 0 ? "Byte" : "Name"}}));
                                             AddBlankLines(1);
                                         });
    }

    AddBlankLines(2);
    AddUnderlinedHeading("NETBIOS Filter List");
    AddBlankLines(1);
    if (listing::Count<CNBFILTERRecord>(image) == 0)
    {
        AddLine("* NETBIOS Filters Not Configured.");
        // Returning here skips the assignment table entirely, so no headings for it are printed.
        return;
    }
    AddLine(
        Columns({{LoadText(1171), 10}, {"Port Number", 25}, {"Direction", 40}, {"Filter List Handle(s)"}}));
    AddLine(listing::Underline({{8, 2}, {13, 2}, {13, 2}, {36, 0}}));
    AddBlankLines(1);
    // The lists are grouped by number once, and that grouping serves every assignment below.
    const FilterLists lists(image);
    listing::ForEach<CNBFILTERRecord>(image,
                                      [&](UINT instance, const CNBFILTERRecord& assignment)
                                      {
                                          CString line =
                                              Columns({{listing::Unsigned(instance), 10},
                                                       {listing::Unsigned(assignment.get_port()), 25},
                                                       {assignment.get_io() == 0 ? "Input" : "Output", 40}});
                                          // When no list records exist, each assignment still gets
                                          // one line, ending with the message in place of names.
                                          if (listCount == 0)
                                          {
                                              AddLine(line + "No Filter Lists Found.");
                                              return;
                                          }
                                          // Only the first referenced list carries the instance,
                                          // port and direction columns. Emptying line makes later
                                          // names print alone on their own lines. An assignment
                                          // that matches no list prints nothing at all.
                                          for (const CNBFLISTRecord* list : lists.ReferencedBy(assignment))
                                          {
                                              AddLine(line + listing::Printable(list->get_name()));
                                              AddBlankLines(1);
                                              line.Empty();
                                          }
                                      });
}

// Only one byte filter list is shown: the first one referenced by the lowest-numbered assignment
// that references any existing list.
void CConfigListing::ListNetBIOSByteFilters(CSRAMFile* image)
{
    if (listing::Count<CNBFLISTRecord>(image) == 0)
    {
        AddLine("* No NETBIOS Filters Have Been Found.");
        return;
    }
    const FilterLists lists(image);
    const CNBFLISTRecord* selected = NULL;
    const UINT assignments = listing::Count<CNBFILTERRecord>(image);
    // Instances from 1 up to the count are probed, and Find returning NULL skips gaps. The loop
    // stops at the first assignment with a match, and front() is that assignment's lowest-instance
    // list.
    for (UINT instance = 1; instance <= assignments && selected == NULL; ++instance)
    {
        if (const CNBFILTERRecord* assignment = listing::Find<CNBFILTERRecord>(image, instance))
        {
            const auto referenced = lists.ReferencedBy(*assignment);
            if (!referenced.empty())
                selected = referenced.front();
        }
    }
    // If no assignment references an existing list, the section ends silently, without even the
    // "no filters" line.
    if (selected == NULL)
        return;

    AddBlankLines(1);
    AddLine(listing::LabelValue("BYTE Filter-List Name", 33, listing::Printable(selected->get_name())));
    AddLine(listing::LabelValue("BYTE Filter-List Default", 33,
                                selected->get_dflt() == 1 ? "Inclusive" : "Exclusive"));
    AddBlankLines(3);
    // This counts byte items of every list. If items exist but none belong to the selected list,
    // only the headings print.
    if (listing::Count<CNBFBYTERecord>(image) == 0)
    {
        AddLine("* No Byte-Filters Configured.");
        return;
    }
    AddLine("Item");
    AddLine(Columns({{"Number", 10}, {"Include/Exclude", 29}, {"Offset", 39}, {"Pattern", 59}, {"Mask"}}));
    AddLine(listing::Underline({{9, 1}, {18, 1}, {9, 1}, {19, 1}, {19, 1}}));
    AddBlankLines(1);
    // Items are matched to the list by list number, not by instance, so an item belongs to every
    // list that shares that number.
    const WORD listNumber = selected->get_fl_num();
    // Items are numbered 1, 2, … among the matching items only, regardless of their record
    // instances.
    UINT number = 0;
    listing::ForEach<CNBFBYTERecord>(
        image,
        [&](UINT, const CNBFBYTERecord& item)
        {
            if (item.get_fl_num() != listNumber)
                return;
            // One count bounds both the pattern and the mask, so the two columns always show the
            // same number of bytes.
            const BYTE count = item.get_num_bytes();
            AddLine(Columns({{listing::Unsigned(++number), 10},
                             {item.get_inc_ex() == 1 ? "Inclusive" : "Exclusive", 29},
                             {listing::Unsigned(item.get_offset()), 39},
                             {ByteRun(count, [&](WORD k) { return item.get_pattern(k); }), 59},
                             {ByteRun(count, [&](WORD k) { return item.get_mask(k); })}}));
            AddBlankLines(1);
        });
}

void CConfigListing::ListLNM(CSRAMFile* image)
{
    // Only instance 1 holds the link passwords; without it the section prints a two-line note and
    // nothing else.
    const CLNMLINKPWDSRecord* links = listing::Find<CLNMLINKPWDSRecord>(image, 1);
    if (links == NULL)
    {
        AddLine("* No LAN Network Management Link");
        AddLine("  Passwords Configured.");
        return;
    }
    AddLine(Columns({{"Reporting Link", 16}, {"Password"}}));
    AddLine(listing::Underline({{15, 1}, {15, 0}}));
    AddBlankLines(1);
    // Links print numbered from 0 to 3, each password masked.
    for (WORD link = 0; link < kReportingLinks; ++link)
    {
        AddLine(Columns({{listing::Unsigned(link), 16}, {MaskedPassword(links->get_password(link))}}));
        AddBlankLines(1);
    }
}
