// The router document's section table: the walk order against the document
// file's items and the image's writing order, the resets of each command, and
// the models the walk creates and deletes.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/tests/routerdoctest.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ambreltest;

namespace
{
using Section = CRouterDoc::Section;

// Keeps the input order, so comparing the result also checks the order of the sections.
std::vector<std::string> NamesOf(const std::vector<const Section*>& sections)
{
    std::vector<std::string> names;
    for (const Section* pSection : sections)
        names.push_back(pSection->name);
    return names;
}
} // namespace

TEST(RouterDocSections, WalkTheFileItemsInOrderWithTheVersionsThatIntroducedThem)
{
    struct Expected
    {
        int item;
        DWORD firstVersion;
        Section::Kind kind;
    };
    const Expected expected[] = {
        {1, 1, Section::Stamp},  {2, 1, Section::Model},  {3, 1, Section::Model},  {4, 1, Section::Model},
        {5, 1, Section::Model},  {6, 1, Section::Model},  {7, 1, Section::Model},  {8, 1, Section::Model},
        {9, 1, Section::Model},  {10, 1, Section::Model}, {11, 1, Section::Model}, {12, 1, Section::Model},
        {13, 1, Section::Model}, {14, 2, Section::Text},  {15, 2, Section::Text},  {16, 3, Section::Text},
        {17, 3, Section::Text},  {18, 4, Section::Model}, {19, 4, Section::Model}, {20, 4, Section::Model},
        {21, 5, Section::Model}, {22, 5, Section::Model}, {23, 5, Section::Model},
    };
    auto sections = CRouterDoc::GetSections();
    // There are 23 sections, one per document-file item, numbered 1 to 23 in walk order.
    ASSERT_EQ(std::size(expected), sections.size());
    for (size_t i = 0; i < sections.size(); ++i)
    {
        SCOPED_TRACE(sections[i].name);
        EXPECT_EQ(expected[i].item, sections[i].item);
        EXPECT_EQ(expected[i].firstVersion, sections[i].firstVersion);
        EXPECT_EQ(expected[i].kind, sections[i].kind);
        // A Model section has an accessor for its object and no text pointer; a Text section has
        // the reverse. The Stamp section has neither.
        EXPECT_EQ(sections[i].kind == Section::Model, sections[i].object != nullptr);
        EXPECT_EQ(sections[i].kind == Section::Text, sections[i].text != nullptr);
        // Whatever the walk creates it also deletes.
        EXPECT_EQ(sections[i].create != nullptr, sections[i].destroy != nullptr);
    }
}

TEST(RouterDocSections, WriteTheImageInItsOrder)
{
    std::vector<const Section*> writers;
    for (const Section& section : CRouterDoc::GetSections())
    {
        // A section writes to the image exactly when it has a positive write order; a zero order
        // marks a section that writes nothing.
        EXPECT_EQ(section.write != nullptr, section.writeOrder > 0) << section.name;
        if (section.write != nullptr)
            writers.push_back(&section);
    }
    std::sort(writers.begin(), writers.end(),
              [](const Section* a, const Section* b) { return a->writeOrder < b->writeOrder; });
    for (size_t i = 0; i < writers.size(); ++i)
        EXPECT_EQ(static_cast<int>(i + 1), writers[i]->writeOrder) << writers[i]->name;
    const std::vector<std::string> expected = {
        "general",
        "users",
        "SNMP",
        "BOOTP forwarding",
        "day and time",
        "hub membership",
        "bridging",
        "IP",
        "IPX",
        "phase IV and OSI",
        "interfaces",
        "ISDN addresses",
        "V.25bis addresses",
        "ISDN profiles",
        "ISDN budget",
        "Frame Relay dial addresses",
        "dump and boot files",
    };
    // This order differs from the walk order; for example, "users" writes second, while the system
    // reset below reaches it last. "dump and boot files" writes last, as the image test expects.
    EXPECT_EQ(expected, NamesOf(writers));
}

TEST(RouterDocSections, ResetCommandsReachTheirModels)
{
    struct Case
    {
        UINT nCommandID;
        UINT nFeatureID;
        std::vector<std::string> sections;
    };
    const Case cases[] = {
        {ID_RESET_SYSTEM,
         IDS_RESET_SYSTEM,
         {"general", "BOOTP forwarding", "hub membership", "SNMP", "users"}},
        {ID_RESET_BRIDGING, IDS_RESET_BRIDGING, {"bridging"}},
        {ID_RESET_PHASE_IV, IDS_RESET_PHASE_IV, {"phase IV and OSI"}},
        {ID_RESET_OSI, IDS_RESET_OSI, {"phase IV and OSI"}},
        {ID_RESET_IP, IDS_RESET_IP, {"IP"}},
        {ID_RESET_IPX, IDS_RESET_IPX, {"IPX"}},
    };
    for (const Case& c : cases)
    {
        std::vector<const Section*> reached;
        // Sections are collected in walk order, once for each matching reset. That is why the
        // expected list for ID_RESET_SYSTEM follows the walk ("general", "BOOTP forwarding", "hub
        // membership", "SNMP", "users"), and why two commands both reach "phase IV and OSI".
        for (const Section& section : CRouterDoc::GetSections())
            for (const CRouterDoc::Reset& reset : section.resets)
                if (reset.nCommandID == c.nCommandID)
                {
                    EXPECT_EQ(c.nFeatureID, reset.nFeatureID) << section.name;
                    EXPECT_NE(nullptr, reset.reset) << section.name;
                    reached.push_back(&section);
                }
        EXPECT_EQ(c.sections, NamesOf(reached)) << c.nCommandID;
    }
}

TEST_F(RouterDocTest, EverySectionsModelExistsWithTheDocument)
{
    CRouterDoc doc;
    for (const Section& section : CRouterDoc::GetSections())
    {
        if (section.kind == Section::Model)
            EXPECT_NE(nullptr, section.object(doc)) << section.name;
    }
}
