// Changing a document's software version between the router software
// generations: multilink lines of 2.0 become bundles from 3.0 on, bundles
// become multilink lines again going back to exactly "2.0".
#include "ambrel/dial/dialmodels.h"
#include "ambrel/tests/plugholetestbed.h"
#include "ambrel/tests/routerdoctest.h"

using namespace ambreltest;

namespace
{
class CFakeStandalone : public CPlugHoleSerialPPP
{
public:
    explicit CFakeStandalone(UINT slot) { m_nSlotIndex = slot; }
    // Kind 0 is how the version tests recognise a link converted to stand alone.
    int GetKind() override { return 0; }
};

// Declared ahead so that CFakeSerialMember can declare ConvertToMultilink; its body follows the
// complete CFakeSerialMP.
class CFakeSerialMP;

// A serial link inside a bundle.
class CFakeSerialMember : public plugholetest::CTestPlugHole
{
public:
    // topLevel defaults to FALSE, the case of a link kept inside a bundle.
    explicit CFakeSerialMember(UINT slot, BOOL topLevel = FALSE) : CTestPlugHole(slot), m_bTopLevel(topLevel)
    {
        m_nKind = KindSerialBundleMember;
    }
    BOOL IsTopLevel() override { return m_bTopLevel; }
    CPlugHole* ConvertToMultilink() override;
    CPlugHole* ConvertToStandalone() override { return new CFakeStandalone(m_nSlotIndex); }

    BOOL m_bTopLevel;
};

class CFakeSerialMP : public CPlugHoleSerialMP
{
public:
    explicit CFakeSerialMP(UINT slot) { m_nSlotIndex = slot; }
    CPlugHole* ConvertToBundleMember() override { return new CFakeSerialMember(m_nSlotIndex); }
};

CPlugHole* CFakeSerialMember::ConvertToMultilink()
{
    // Keeps the slot index, so the converted line takes the member's place in the array.
    return new CFakeSerialMP(m_nSlotIndex);
}

// A kind the first generation cannot take as a bundle's first link.
class COtherMember : public plugholetest::CTestPlugHole
{
public:
    // Its kind is PRI E1 ISDN, not serial, so it cannot head a first-generation multilink line.
    explicit COtherMember(UINT slot) : CTestPlugHole(slot) { m_nKind = KindPRIE1ISDN; }
};

class CFakePPPFRMember : public CPlugHolePPPFRInMP
{
public:
    CFakePPPFRMember(UINT slot, UINT parent)
    {
        m_nSlotIndex = slot;
        m_nParentIndex = parent;
        // The embedded PVC carries DLCI 99, which lets the Frame Relay test follow this circuit
        // after conversion.
        m_PVC.m_nDLCI = 99;
    }
    CPlugHole* ConvertToStandalone() override
    {
        // Only the slot and parent indexes are copied here, yet the Frame Relay test expects DLCI
        // 99 on the standalone link afterwards.
        auto* standalone = new CPlugHolePPPFR;
        standalone->SetSlotIndex(m_nSlotIndex);
        standalone->m_nParentIndex = m_nParentIndex;
        return standalone;
    }
};

class RouterDocVersion : public RouterDocTest
{
protected:
    void SetUp() override
    {
        RouterDocTest::SetUp();
        doc.m_pRouterModel = GetModelList()->GetRouterDefinition("Wendle 4300");
        // Eight links on a central-site model.
        doc.m_strHardwareType = "Wendle 4300";
    }

    // Appends the plughole in the entry of its slot index.
    void Put(CPlugHole* plughole)
    {
        // The new entry's slot index equals its position, so indexes given to Bundle name array
        // entries.
        plughole->SetSlotIndex(static_cast<UINT>(doc.m_PlugHoleArray.GetSize()));
        doc.m_PlugHoleArray.CObArray::Add(plughole);
    }
    CPlugHole* At(INT_PTR index) { return doc.m_PlugHoleArray.GetPlugHole(index); }
    std::vector<UINT> Children(INT_PTR index)
    {
        std::vector<UINT> children;
        for (POSITION position = At(index)->m_Children.GetHeadPosition(); position != NULL;)
            children.push_back(At(index)->m_Children.GetNext(position));
        return children;
    }
    CMPBundleHeader* Bundle(std::initializer_list<UINT> children, DWORD baseLinks)
    {
        auto* bundle = new CMPBundleHeader;
        for (UINT child : children)
            bundle->AddChild(child);
        // The maximum of 9 lies above both models' limits, so the conversion must lower it.
        bundle->GetBandwidthOnDemand().m_dwBaseLinks = baseLinks;
        bundle->GetBandwidthOnDemand().m_dwMaxLinks = 9;
        return bundle;
    }
    // Two bundles of three serial links each, the bundles after the links.
    void TwoBundlesOfThree()
    {
        // Links occupy slots 0 to 5 and the bundles slots 6 and 7, with base links of 7 and 2.
        for (UINT i = 0; i < 6; ++i)
            Put(new CFakeSerialMember(i));
        Put(Bundle({0, 1, 2}, 7));
        Put(Bundle({3, 4, 5}, 2));
        doc.m_strSoftwareVersion = "3.0";
    }

    CRouterDoc doc;
};
} // namespace

TEST_F(RouterDocVersion, MultilinkLinesBecomeBundlesFromVersionThree)
{
    for (const char* oldVersion : {"2.0", "2.00"})
    {
        CRouterDoc document;
        document.m_strSoftwareVersion = oldVersion;
        document.m_PlugHoleArray.CObArray::Add(new CPlugHoleEthernet);
        auto* line = new CFakeSerialMP(1);
        line->GetBandwidthOnDemand().m_dwMaxLinks = 5;
        line->AddChild(2);
        document.m_PlugHoleArray.CObArray::Add(line);
        document.m_PlugHoleArray.CObArray::Add(new CFakeSerialMember(2));
        // Both "2.0" and "2.00" count as the old generation when moving forward. The MP line at
        // slot 1 becomes a plain member, and a new bundle is appended at slot 3. That bundle keeps
        // the line's maximum of 5 and lists the line itself first, then its child 2.
        document.SetRouterSoftwareVersion("3.0");

        EXPECT_STREQ("3.0", document.m_strSoftwareVersion);
        // The conversion leaves the document unmodified.
        EXPECT_FALSE(document.IsModified());
        ASSERT_EQ(4, document.m_PlugHoleArray.GetSize()) << oldVersion;
        EXPECT_EQ(KindSerialBundleMember, document.m_PlugHoleArray.GetPlugHole(1)->GetKind());
        EXPECT_EQ(0, document.m_PlugHoleArray.GetPlugHole(1)->GetChildCount());
        auto* bundle = DYNAMIC_DOWNCAST(CMPBundleHeader, document.m_PlugHoleArray.GetAt(3));
        ASSERT_NE(nullptr, bundle);
        EXPECT_EQ(3u, bundle->m_nSlotIndex);
        EXPECT_EQ(5u, bundle->GetBandwidthOnDemand().m_dwMaxLinks);
        POSITION position = NULL;
        EXPECT_EQ(1u, bundle->GetNextChild(position));
        EXPECT_EQ(2u, bundle->GetNextChild(position));
    }
}

TEST_F(RouterDocVersion, BundlesBecomeMultilinkLinesGoingBackToTwo)
{
    TwoBundlesOfThree();
    doc.SetRouterSoftwareVersion("2.0");

    // Both bundle headers are removed, so 8 entries become 6. The first link of each bundle, at
    // index 0 or 3, becomes the multilink line, with the other two as its children.
    ASSERT_EQ(6, doc.m_PlugHoleArray.GetSize());
    for (INT_PTR first : {0, 3})
    {
        auto* line = DYNAMIC_DOWNCAST(CPlugHoleSerialMP, doc.m_PlugHoleArray.GetAt(first));
        ASSERT_NE(nullptr, line) << first;
        // Six links over the document, below the limit of 8.
        EXPECT_EQ(6u, line->GetBandwidthOnDemand().m_dwMaxLinks);
        EXPECT_EQ(&doc, line->GetDocument());
    }
    // The first bundle's base of 7 comes out as 6, no more than the new maximum, while the second
    // bundle's base of 2 stays 2.
    EXPECT_EQ(6u, DYNAMIC_DOWNCAST(CPlugHoleSerialMP, At(0))->GetBandwidthOnDemand().m_dwBaseLinks);
    EXPECT_EQ(2u, DYNAMIC_DOWNCAST(CPlugHoleSerialMP, At(3))->GetBandwidthOnDemand().m_dwBaseLinks);
    EXPECT_EQ((std::vector<UINT>{1, 2}), Children(0));
    EXPECT_EQ((std::vector<UINT>{4, 5}), Children(3));
}

TEST_F(RouterDocVersion, LinksBeyondTheModelsLimitStandAlone)
{
    // Three links on an access model.
    doc.m_strHardwareType = "Wendle 1100";
    TwoBundlesOfThree();
    doc.SetRouterSoftwareVersion("2.0");

    ASSERT_EQ(6, doc.m_PlugHoleArray.GetSize());
    // The access model's limit of 3 caps the maximum. The first bundle's three links fit, while
    // the second bundle's first link gets no children and its other links stand alone.
    EXPECT_EQ(3u, DYNAMIC_DOWNCAST(CPlugHoleSerialMP, At(0))->GetBandwidthOnDemand().m_dwMaxLinks);
    EXPECT_EQ((std::vector<UINT>{1, 2}), Children(0));
    EXPECT_EQ(std::vector<UINT>{}, Children(3));
    EXPECT_EQ(0, At(4)->GetKind());
    EXPECT_EQ(0, At(5)->GetKind());
}

TEST_F(RouterDocVersion, GoingBackNeedsExactlyTwoPointZero)
{
    TwoBundlesOfThree();
    // Going back accepts only "2.0" exactly, so "2.00" keeps both bundles and all 8 entries.
    doc.SetRouterSoftwareVersion("2.00");
    EXPECT_EQ(8, doc.m_PlugHoleArray.GetSize());
    EXPECT_EQ(KindMultilinkBundle, At(6)->GetKind());
}

TEST_F(RouterDocVersion, ABundleWhoseFirstLinkIsOfAnotherKindStaysAsItIs)
{
    Put(new COtherMember(0));
    Put(new CFakeSerialMember(1));
    Put(Bundle({0, 1}, 1));
    doc.m_strSoftwareVersion = "3.1";
    // The bundle keeps its entry and both children because its first link is not serial.
    doc.SetRouterSoftwareVersion("2.0");
    ASSERT_EQ(3, doc.m_PlugHoleArray.GetSize());
    EXPECT_EQ(KindMultilinkBundle, At(2)->GetKind());
    EXPECT_EQ((std::vector<UINT>{0, 1}), Children(2));
}

TEST_F(RouterDocVersion, FrameRelayMembersStandAloneAndDialCircuitsGo)
{
    Put(new CPlugHoleSimpleFrameRelay);
    Put(new CFakePPPFRMember(1, 0));
    Put(Bundle({1}, 1));
    // A Frame Relay switched circuit.
    auto* switched = new plugholetest::CTestPlugHole(3);
    switched->m_nKind = KindFrameRelaySwitchedDial;
    Put(switched);
    doc.m_strSoftwareVersion = "3.1";
    doc.SetRouterSoftwareVersion("2.0");

    // Four entries become three: the bundle header is gone and the switched circuit's entry
    // follows in its place. The member stands alone with its PVC, and the Frame Relay interface
    // still holds one PVC.
    ASSERT_EQ(3, doc.m_PlugHoleArray.GetSize());
    auto* user = DYNAMIC_DOWNCAST(CPlugHolePPPFR, doc.m_PlugHoleArray.GetAt(1));
    ASSERT_NE(nullptr, user);
    ASSERT_NE(nullptr, user->m_pPVC);
    EXPECT_EQ(99u, user->m_pPVC->m_nDLCI);
    auto* frameRelay = DYNAMIC_DOWNCAST(CPlugHoleSimpleFrameRelay, doc.m_PlugHoleArray.GetAt(0));
    ASSERT_EQ(1, frameRelay->m_PVCs.GetSize());
    // The switched circuit's entry holds an empty slot, renumbered after the
    // bundle left.
    EXPECT_TRUE(doc.m_PlugHoleArray.GetAt(2)->IsKindOf(RUNTIME_CLASS(CNullPlugHole)));
    EXPECT_EQ(2u, At(2)->m_nSlotIndex);
}
