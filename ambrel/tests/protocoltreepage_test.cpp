// The protocol tree page and its child dialogs, driven as a user would on a
// test page over fake plugholes: the shape of the tree, the tabs of each
// item, input a child refuses, Add and Delete with their keys, the context
// menu and context help.
#include "ambrel/core/ambrelresource.h"
#include "ambrel/system/protocolchannel.h"
#include "ambrel/core/protocoltreepage.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/interfaces/plugholearray.h"
#include "ambrel/tests/plugholetestbed.h"
#include "ambrel/tests/routerdoctest.h"
#include "hwcatalog/modellist.h"
#include "testing/gui_fixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Ids count up from each base value, so IDC_FRAME is 7401 + 4 = 7405, the id named in the message
// of the test whose template has no frame.
enum : UINT
{
    IDD_TREE_PAGE = 7301,
    IDD_TREE_PAGE_NO_FRAME,
    IDD_CHILD_VALUE,
    IDD_CHILD_CHANNEL,
    IDD_OTHER_PAGE,
    IDC_TREE = 7401,
    IDC_TABS,
    IDC_ADD,
    IDC_DELETE,
    IDC_FRAME,
    IDC_VALUE,
    IDC_CHANNEL_ENABLED,
    IDC_OTHER,
    IDB_TREE_FIRST = 7501,
    IDB_TREE_CHANNEL,
    IDR_TREE_MENU = 7601,
    ID_TREE_ADD = 7701,
    ID_TREE_DELETE,
};

const DWORD kPageStyle = WS_CHILD | WS_DISABLED | WS_CAPTION;
// DS_CONTROL makes a child dialog a control parent, which the frame test checks as
// WS_EX_CONTROLPARENT and which lets Tab move from the page into the child's controls.
const DWORD kChildStyle = WS_CHILD | DS_CONTROL;

// The frame's 158 by 121 size matches the child templates, so a child placed in the frame covers
// it exactly. Passing false drops the frame for the template used by the missing-control test.
std::vector<DialogItem> TreePageItems(bool withFrame)
{
    std::vector<DialogItem> items = {
        rc::Control("", IDC_TREE, WC_TREEVIEW,
                    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER |
                        WS_TABSTOP,
                    7, 7, 120, 128),
        rc::PushButton("&Add", IDC_ADD, 7, 139, 55, 14),
        rc::PushButton("&Delete", IDC_DELETE, 72, 139, 55, 14),
        rc::Control("", IDC_TABS, WC_TABCONTROL, WS_TABSTOP, 134, 7, 170, 146),
    };
    if (withFrame)
        items.push_back(rc::LText("", IDC_FRAME, 140, 26, 158, 121));
    return items;
}

// The two page templates differ only in the frame control. The child templates carry no caption,
// because their titles come from LoadTitle as tab labels.
const DialogResource kDialogs[] = {
    {IDD_TREE_PAGE, nullptr, "Interfaces", kPageStyle, 0, 0, 311, 160, "MS Sans Serif", 8,
     TreePageItems(true)},
    {IDD_TREE_PAGE_NO_FRAME, nullptr, "Interfaces", kPageStyle, 0, 0, 311, 160, "MS Sans Serif", 8,
     TreePageItems(false)},
    {IDD_CHILD_VALUE,
     nullptr,
     "",
     kChildStyle,
     0,
     0,
     158,
     121,
     "MS Sans Serif",
     8,
     {rc::LText("&Value:", IDC_STATIC, 6, 8, 40, 8),
      rc::EditText(IDC_VALUE, 50, 6, 100, 12, ES_AUTOHSCROLL)}},
    {IDD_CHILD_CHANNEL,
     nullptr,
     "",
     kChildStyle,
     0,
     0,
     158,
     121,
     "MS Sans Serif",
     8,
     {rc::AutoCheckBox("&Enabled", IDC_CHANNEL_ENABLED, 6, 8, 80, 10)}},
    {IDD_OTHER_PAGE,
     nullptr,
     "Other",
     kPageStyle,
     0,
     0,
     311,
     160,
     "MS Sans Serif",
     8,
     {rc::EditText(IDC_OTHER, 7, 7, 100, 12, ES_AUTOHSCROLL)}},
};

// A 16-pixel image of one colour.
struct Square
{
    // The image is built as XPM text: a header of 16 by 16 pixels with one colour of one
    // character, a line mapping 'a' to the colour, then 16 rows of 'a'. line is declared before
    // pointers, so it exists before its c_str() is stored. A Square must stay where it was built
    // for that pointer to stay valid.
    explicit Square(const char* colour) : line(std::string("a c ") + colour)
    {
        pointers = {"16 16 1 1", line.c_str()};
        for (int i = 0; i < 16; ++i)
            pointers.push_back("aaaaaaaaaaaaaaaa");
    }
    std::string line;
    std::vector<const char*> pointers;
};
const Square kFirstImage("#404040");
const Square kChannelImage("#2080C0");

// Each entry points into the data of a global Square, so the bitmaps are valid only while those
// objects live.
const BitmapResource kBitmaps[] = {
    {IDB_TREE_FIRST, nullptr, kFirstImage.pointers.data()},
    {IDB_TREE_CHANNEL, nullptr, kChannelImage.pointers.data()},
};

// The tests expect popup 1's ids when a plughole with Add enabled is right-clicked, and popup 2's
// ids when a channel with only Delete enabled is. No test expects popup 0's ids.
const MenuResource kMenus[] = {
    {IDR_TREE_MENU,
     nullptr,
     {rc::Popup("Unused", {rc::MenuItem("Unused", 1)}),
      rc::Popup("Add", {rc::MenuItem("&Add", ID_TREE_ADD), rc::MenuItem("&Delete", ID_TREE_DELETE)}),
      rc::Popup("Delete", {rc::MenuItem("&Delete", ID_TREE_DELETE)})}},
};

// The resource module supplies the page, child and other-page templates, the context menu and both
// tree bitmaps.
CResourceModule g_resources("TREETEST", {.dialogs = kDialogs, .menus = kMenus, .bitmaps = kBitmaps});

// The label is the tree text. The value is what CValueDlg edits, and the page's AcceptChannel
// refuses a value of "unaccepted".
class CTestChannel : public CProtocolChannel
{
public:
    explicit CTestChannel(const char* label, const char* value = "") : m_strLabel(label), m_strValue(value) {}
    CString GetItemText() override { return m_strLabel; }

    CString m_strLabel;
    CString m_strValue;
};

// A plughole with the answers the page asks for.
class CFakePlugHole : public plugholetest::CTestPlugHole
{
public:
    // The plughole's name doubles as its label, so Find and Describe see the text given here.
    CFakePlugHole(const char* label, bool topLevel, bool takesPart, int image = 0)
        : m_topLevel(topLevel), m_takesPart(takesPart), m_image(image)
    {
        SetName(label);
    }
    BOOL IsTopLevel() override { return m_topLevel; }
    BOOL IsMultilinkBundle() override { return m_bundle; }
    int GetImage() override { return m_image; }
    CString GetLabel() override { return GetName(); }
    // Each channel is owned by m_channels. Because the vector holds unique_ptrs, pointers handed
    // out earlier stay valid when it grows.
    CTestChannel* AddTestChannel(const char* label, const char* value = "")
    {
        m_channels.push_back(std::make_unique<CTestChannel>(label, value));
        return m_channels.back().get();
    }

    // These fields override the answers of CTestPlugHole that the page asks for. m_takesPart is
    // read through the page's PlugHoleTakesPart, not through a plughole method.
    bool m_topLevel;
    bool m_takesPart;
    bool m_bundle = false;
    int m_image;
    std::vector<std::unique_ptr<CTestChannel>> m_channels;
};

class CTestTreePage;

// Edits a channel's value; refuses "bad".
class CValueDlg : public CProtocolTreeChildDlg
{
public:
    explicit CValueDlg(CProtocolTreePropertyPage* pPage) : CProtocolTreeChildDlg(0, pPage, IDD_CHILD_VALUE) {}

    BOOL InitControls() override
    {
        LoadTitle();
        // m_bInitialised is set here, with the title already loaded, so the child is ready before
        // the page shows it.
        m_bInitialised = TRUE;
        return TRUE;
    }
    BOOL IsApplicable(CPlugHole*, CProtocolChannel*) override { return TRUE; }
    void LoadTitle() override { m_strTitle = "Value"; }
    void LoadFromChannel(CProtocolChannel* pChannel) override
    {
        m_loaded.push_back(pChannel);
        auto* channel = static_cast<CTestChannel*>(pChannel);
        // Plughole and heading nodes pass NULL, which shows as an empty value.
        SetDlgItemText(IDC_VALUE, channel != nullptr ? static_cast<LPCTSTR>(channel->m_strValue) : "");
    }
    // Every attempt is recorded, refused ones included. "bad" shows a message, puts the focus back
    // in the edit and returns FALSE, so the channel keeps its old value. A NULL channel is
    // accepted without storing anything.
    BOOL SaveToChannel(CProtocolChannel* pChannel) override
    {
        m_saved.push_back(pChannel);
        CString value;
        GetDlgItemText(IDC_VALUE, value);
        if (value == "bad")
        {
            AfxMessageBox("The value \"bad\" is not allowed.");
            GetDlgItem(IDC_VALUE)->SetFocus();
            return FALSE;
        }
        if (auto* channel = static_cast<CTestChannel*>(pChannel))
            channel->m_strValue = value;
        return TRUE;
    }
    // Both events are recorded, so tests can see that the page calls them around a save even when
    // the save is refused.
    void OnBeforeSave() override { m_events.push_back("before"); }
    void OnAfterSave() override { m_events.push_back("after"); }

    std::vector<CProtocolChannel*> m_loaded;
    std::vector<CProtocolChannel*> m_saved;
    std::vector<std::string> m_events;
};

// Shown for channels only.
class CChannelOnlyDlg : public CProtocolTreeChildDlg
{
public:
    explicit CChannelOnlyDlg(CProtocolTreePropertyPage* pPage)
        : CProtocolTreeChildDlg(0, pPage, IDD_CHILD_CHANNEL)
    {
    }

    BOOL InitControls() override
    {
        LoadTitle();
        m_bInitialised = TRUE;
        return TRUE;
    }
    // A channel-only dialog is offered for plughole nodes as well, but without m_forAll this check
    // removes its tab there. That is why eth0 shows only "Value".
    BOOL IsApplicable(CPlugHole*, CProtocolChannel* pChannel) override
    {
        return m_forAll || pChannel != nullptr;
    }
    void LoadTitle() override { m_strTitle = "Channel"; }

    // Applicable to every node.
    bool m_forAll = false;
};

class CTestTreePage : public CProtocolTreePropertyPage
{
public:
    CTestTreePage(CRouterDoc* pDoc, CPlugHoleArray* pPlugHoles, UINT nIDTemplate = IDD_TREE_PAGE)
        : CProtocolTreePropertyPage(pDoc, pPlugHoles, 0, nIDTemplate)
    {
        // The pointers are cleared at construction, so the first DestroyChildDialogs deletes null
        // pointers and does nothing.
        InitChildDialogPointers();
    }
    ~CTestTreePage() override { DestroyChildDialogs(); }

    // The heading and inactive lists offer only Value. The channel and plughole lists also offer
    // the channel-only dialog, and IsApplicable then decides whether its tab appears.
    void AddHeadingDialogs(CProtocolTreeDialogList& dialogs) override { dialogs.push_back(m_pValue); }
    void AddChannelDialogs(CProtocolTreeDialogList& dialogs) override
    {
        dialogs.push_back(m_pValue);
        dialogs.push_back(m_pChannelOnly);
    }
    void AddInactivePlugHoleDialogs(CProtocolTreeDialogList& dialogs) override
    {
        dialogs.push_back(m_pValue);
    }
    void AddPlugHoleDialogs(CProtocolTreeDialogList& dialogs) override
    {
        dialogs.push_back(m_pValue);
        dialogs.push_back(m_pChannelOnly);
    }
    void CreateChildDialogs() override
    {
        // Without this, a second run of the sheet would leak the first run's children and keep
        // stale windows.
        DestroyChildDialogs(); // those of an earlier run of the sheet
        m_pValue = new CValueDlg(this);
        m_pValue->Create(IDD_CHILD_VALUE, this);
        // Each child is placed over IDC_FRAME. The frame test expects the child's window rectangle
        // to equal the frame's.
        m_pValue->PlaceInFrame(GetChildFrameID());
        m_pChannelOnly = new CChannelOnlyDlg(this);
        m_pChannelOnly->Create(IDD_CHILD_CHANNEL, this);
        m_pChannelOnly->PlaceInFrame(GetChildFrameID());
    }
    void InitChildDialogPointers() override
    {
        m_pValue = nullptr;
        m_pChannelOnly = nullptr;
    }
    void DestroyChildDialogs() override
    {
        delete m_pValue;
        delete m_pChannelOnly;
        InitChildDialogPointers();
    }
    // Every request is counted, even one that creates nothing. With m_createChannels false, or no
    // fake plughole selected, pChannel keeps the null that OnAdd passed, so no tree item is added.
    void CreateNewChannel(CProtocolChannel*& pChannel) override
    {
        ++m_created;
        auto* plugHole = dynamic_cast<CFakePlugHole*>(GetSelectedPlugHole());
        if (m_createChannels && plugHole != nullptr)
            pChannel = plugHole->AddTestChannel("new", "fresh");
    }
    void DeleteSelectedChannel() override { ++m_channelsDeleted; }
    // The fake plughole's own flag decides. Inactive plugholes are shown only when a descendant
    // takes part.
    BOOL PlugHoleTakesPart(CPlugHole* pPlugHole) override { return Fake(pPlugHole)->m_takesPart; }
    int GetChannelCount(CPlugHole* pPlugHole) override
    {
        // A plughole that does not take part reports no channels, whatever it holds.
        return PlugHoleTakesPart(pPlugHole) ? static_cast<int>(Fake(pPlugHole)->m_channels.size()) : 0;
    }
    CProtocolChannel* GetChannel(CPlugHole* pPlugHole, int nIndex) override
    {
        return Fake(pPlugHole)->m_channels[static_cast<size_t>(nIndex)].get();
    }
    // Add for plugholes that take part, Delete for channels.
    void UpdateAddDeleteButtons(BOOL bIsPlugHole, BOOL bIsChannel, CPlugHole*, CProtocolChannel*) override
    {
        // A channel never enables Add, and an inactive plughole node is not a plughole node, so
        // ser0 leaves both buttons disabled. The Insert and Delete keys and the context menu
        // follow these states.
        GetDlgItem(IDC_ADD)->EnableWindow(bIsPlugHole && m_addAllowed);
        GetDlgItem(IDC_DELETE)->EnableWindow(bIsChannel);
    }
    int GetChildFrameID() override { return IDC_FRAME; }
    int GetTabCtrlID() override { return IDC_TABS; }
    int GetTreeCtrlID() override { return IDC_TREE; }
    int GetAddButtonID() override { return IDC_ADD; }
    int GetDeleteButtonID() override { return IDC_DELETE; }
    int GetContextMenuID() override { return m_menuID; }
    int GetChannelBitmapID() override { return IDB_TREE_CHANNEL; }
    // Together with the first and channel bitmaps, the image list grows by 2 past the shared
    // strip, as the images test expects.
    int GetSpareBitmapID() override { return 0; }
    int GetFirstBitmapID() override { return IDB_TREE_FIRST; }
    BOOL AcceptChannel(CProtocolChannel* pChannel, CProtocolTreeNode*) override
    {
        // This is the page's own check, run after a child saves. It refuses silently, so the
        // selection stays without adding a message.
        return static_cast<CTestChannel*>(pChannel)->m_strValue != "unaccepted";
    }
    // The tests expect this to be counted once per OK that closes the sheet.
    void ApplyChanges() override { ++m_applied; }

    // The flag is set between page switches, so the next activation of this page builds the tree
    // again.
    void SetRebuild(BOOL rebuild) { m_bRebuild = rebuild; }
    BOOL BundlesShown() const { return m_bBundlesShown; }

    CValueDlg* m_pValue = nullptr;
    CChannelOnlyDlg* m_pChannelOnly = nullptr;
    bool m_createChannels = true;
    bool m_addAllowed = true;
    int m_menuID = IDR_TREE_MENU;
    int m_created = 0;
    int m_channelsDeleted = 0;
    int m_applied = 0;

protected:
    afx_msg void OnAdd()
    {
        // Only a channel that was actually created becomes a tree item. The new item is placed
        // after existing channels and before child plugholes.
        CProtocolChannel* pChannel = nullptr;
        CreateNewChannel(pChannel);
        if (pChannel != nullptr)
            AddChannelItem(pChannel);
    }
    afx_msg void OnDelete()
    {
        // The channel is dropped from the model first and the item removed from the tree second.
        // The delete test sees no save of the edited value and no message.
        DeleteSelectedChannel();
        DeleteSelectedItem();
    }

    DECLARE_MESSAGE_MAP()

private:
    // The cast is unchecked. It relies on every plughole handed to the page being a CFakePlugHole,
    // which TestRouter::Add keeps true.
    static CFakePlugHole* Fake(CPlugHole* pPlugHole) { return static_cast<CFakePlugHole*>(pPlugHole); }
};

// Buttons, keys and context-menu commands all reach the same OnAdd and OnDelete. Tree and tab
// notifications go to the base page's handlers, where a refused save can veto the change.
BEGIN_MESSAGE_MAP(CTestTreePage, CProtocolTreePropertyPage)
ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, OnTreeSelChanging)
ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnTreeSelChanged)
ON_NOTIFY(TCN_SELCHANGING, IDC_TABS, OnTabSelChanging)
ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnTabSelChange)
ON_BN_CLICKED(IDC_ADD, OnAdd)
ON_BN_CLICKED(IDC_DELETE, OnDelete)
ON_COMMAND(ID_TREE_ADD, OnAdd)
ON_COMMAND(ID_TREE_DELETE, OnDelete)
END_MESSAGE_MAP()

class COtherPage : public CCustomPropertyPage
{
public:
    // This second page gives the tests a page switch that a refused child save must be able to
    // block.
    COtherPage() : CCustomPropertyPage(IDD_OTHER_PAGE) {}
};

// A router document whose software supports bundle pseudo-devices or not.
class TestRouter
{
public:
    // The router definition is read from data/routers.ini. The tests expect bundles to be shown
    // with software "3.1" and hidden with "3.0".
    explicit TestRouter(bool bundles) : m_models(CString(ambreltest::SourceFile("data/routers.ini").c_str()))
    {
        m_document.m_pRouterModel = m_models.GetRouterDefinition("Wendle 4300");
        m_document.m_strSoftwareVersion = bundles ? "3.1" : "3.0";
        m_document.m_strLicenceType = "FULL";
    }
    CFakePlugHole* Add(const char* label, bool topLevel, bool takesPart, int image = 0)
    {
        // The slot index is the plughole's position in the array, so the indexes that Link stores
        // can be looked up directly. The first plughole added is slot 0.
        auto* plugHole = new CFakePlugHole(label, topLevel, takesPart, image);
        plugHole->SetSlotIndex(static_cast<UINT>(m_plugHoles.GetSize()));
        m_plugHoles.CObArray::Add(plugHole);
        return plugHole;
    }
    static void Link(CFakePlugHole* parent, CFakePlugHole* child)
    {
        // Both directions are set: the parent lists the child's slot, and the child names the
        // parent's slot.
        parent->AddChild(child->m_nSlotIndex);
        child->m_nParentIndex = parent->m_nSlotIndex;
    }

    CModelList m_models;
    CRouterDoc m_document;
    CPlugHoleArray m_plugHoles;
};

class ProtocolTreePageTest : public testkit::GuiTest
{
protected:
    void SetUp() override
    {
        // Shared resources are created only when none exist yet, and TearDown destroys them only
        // in that case. A test therefore never removes resources that it did not create.
        m_ownResources = AmbrelResourceHandle() == NULL;
        if (m_ownResources)
            CreateAmbrelResources();
    }
    void TearDown() override
    {
        if (m_ownResources)
            DestroyAmbrelResources();
    }

    // The tree as text: "label(kind,image)[children]".
    static std::string Describe(CTestTreePage& page, HTREEITEM hItem = TVI_ROOT)
    {
        // Siblings are separated by spaces and children go in brackets, with each item's node kind
        // in parentheses. An item with no node shows -1. For example: "Interfaces(3)[eth0(1)
        // eth1(1)]".
        CTreeCtrl& tree = page.GetTree();
        std::string text;
        HTREEITEM child = hItem == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(hItem);
        for (; child != NULL; child = tree.GetNextSiblingItem(child))
        {
            if (!text.empty())
                text += " ";
            text += static_cast<LPCTSTR>(tree.GetItemText(child));
            CProtocolTreeNode* node = page.GetItemNode(child);
            text += "(" + std::to_string(node != nullptr ? node->GetKind() : -1) + ")";
            if (tree.GetChildItem(child) != NULL)
                text += "[" + Describe(page, child) + "]";
        }
        return text;
    }
    static HTREEITEM Find(CTreeCtrl& tree, const char* label, HTREEITEM hItem = TVI_ROOT)
    {
        // The search is depth first in tree order and returns the first item whose text matches
        // exactly. It returns NULL when nothing matches.
        HTREEITEM child = hItem == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(hItem);
        for (; child != NULL; child = tree.GetNextSiblingItem(child))
        {
            if (tree.GetItemText(child) == label)
                return child;
            if (HTREEITEM found = Find(tree, label, child))
                return found;
        }
        return NULL;
    }
    static void Choose(CTestTreePage& page, const char* label)
    {
        HTREEITEM item = Find(page.GetTree(), label);
        // ASSERT_NE returns only from this helper, so the calling test goes on after a missing
        // label; the failure is still recorded.
        ASSERT_NE(item, nullptr) << label;
        ui::driver::SelectTreeItem(page.GetTree(), item);
    }
    static std::string Selected(CTestTreePage& page)
    {
        HTREEITEM item = page.GetTree().GetSelectedItem();
        // "(none)" stands for no selection, which a right-click on empty space produces.
        return item != NULL ? static_cast<LPCTSTR>(page.GetTree().GetItemText(item)) : "(none)";
    }
    static std::vector<CString> Tabs(CTestTreePage& page) { return ui::driver::Items(page.GetTabs()); }
    static bool Enabled(CWnd& window, int nID) { return ui::driver::IsEnabled(Control(window, nID)); }

    // Runs a sheet with the tree page and a second page; script gets the
    // sheet window.
    INT_PTR RunTreePage(CTestTreePage& page, const std::function<void(CWnd&)>& script)
    {
        CCustomPropertySheet sheet("Test Routing");
        // PSH_HASHELP adds the sheet's Help button that the context-help test clicks.
        sheet.m_psh.dwFlags |= PSH_HASHELP;
        COtherPage other;
        sheet.AddPage(&page);
        sheet.AddPage(&other);
        // m_sheet is valid only while the sheet runs, so scripts may use it and code after
        // RunTreePage must not.
        m_sheet = &sheet;
        INT_PTR result = RunModal([&] { return sheet.DoModal(); }, script);
        m_sheet = nullptr;
        return result;
    }

    bool m_ownResources = false;
    CCustomPropertySheet* m_sheet = nullptr;
};

// A router with an Ethernet taking part (two channels and a child line that
// takes part), a serial line that does not, and a bundle.
struct StandardRouter : TestRouter
{
    // Slots follow the order of Add: eth0 is 0, ser0 is 1, line0 is 2 and mlb0 is 3. line0 sits
    // under eth0, and mlb0 is filed under the bundles heading because m_bundle is set.
    explicit StandardRouter(bool bundles = true) : TestRouter(bundles)
    {
        eth = Add("eth0", true, true, 1);
        eth->AddTestChannel("net 1", "one");
        eth->AddTestChannel("net 2", "two");
        serial = Add("ser0", true, false, 7);
        line = Add("line0", false, true, 13);
        line->AddTestChannel("line net");
        Link(eth, line);
        bundle = Add("mlb0", false, true, 26);
        bundle->m_bundle = true;
        bundle->AddTestChannel("bundle net");
    }
    CFakePlugHole* eth;
    CFakePlugHole* serial;
    CFakePlugHole* line;
    CFakePlugHole* bundle;
};

TEST_F(ProtocolTreePageTest, TreeShapes)
{
    struct Case
    {
        const char* what;
        bool bundles;
        std::function<void(TestRouter&)> build;
        const char* tree;
    };
    const Case cases[] = {
        {"no plughole takes part", false,
         [](TestRouter& r)
         {
             // When nothing takes part, the top-level plugholes are still listed, as inactive
             // nodes of kind 1.
             r.Add("eth0", true, false);
             r.Add("eth1", true, false);
         },
         "Interfaces(3)[eth0(1) eth1(1)]"},
        {"an inactive plughole with children that take part", false,
         [](TestRouter& r)
         {
             // isdn0 stays as an inactive node because its child b1 takes part. b2 takes no part
             // and has no children, so it is dropped.
             CFakePlugHole* isdn = r.Add("isdn0", true, false);
             CFakePlugHole* b1 = r.Add("b1", false, true);
             b1->AddTestChannel("b1 net");
             CFakePlugHole* b2 = r.Add("b2", false, false);
             TestRouter::Link(isdn, b1);
             TestRouter::Link(isdn, b2);
         },
         "Interfaces(3)[isdn0(1)[b1(0)[b1 net(2)]]]"},
        {"a non-top-level plughole whose children all do not take part disappears", false,
         [](TestRouter& r)
         {
             // pvc16 is not top level and its only child takes no part, so the branch vanishes.
             // pvc17 stays as an inactive node because ppp17 takes part.
             CFakePlugHole* top = r.Add("fr0", true, false);
             CFakePlugHole* middle = r.Add("pvc16", false, false);
             CFakePlugHole* leaf = r.Add("ppp16", false, false);
             CFakePlugHole* other = r.Add("pvc17", false, false);
             CFakePlugHole* otherLeaf = r.Add("ppp17", false, true);
             TestRouter::Link(top, middle);
             TestRouter::Link(middle, leaf);
             TestRouter::Link(top, other);
             TestRouter::Link(other, otherLeaf);
         },
         "Interfaces(3)[fr0(1)[pvc17(1)[ppp17(0)]]]"},
        {"bundles shown: the heading comes with the first bundle that takes part", true,
         [](TestRouter& r)
         {
             r.Add("eth0", true, true)->AddTestChannel("net");
             // mlb0 takes no part and is left out. The bundles heading follows the interfaces
             // heading and lists only mlb1 and mlb2.
             r.Add("mlb0", false, false)->m_bundle = true;
             CFakePlugHole* bundle = r.Add("mlb1", false, true);
             bundle->m_bundle = true;
             bundle->AddTestChannel("bundle net");
             r.Add("mlb2", false, true)->m_bundle = true;
         },
         "Interfaces(3)[eth0(0)[net(2)]] Multilink Bundles(3)[mlb1(0)[bundle net(2)] mlb2(0)]"},
        {"bundles not supported by the image", false,
         [](TestRouter& r)
         {
             r.Add("eth0", true, true);
             // With software "3.0" the bundle is missing entirely, not moved under the interfaces
             // heading.
             r.Add("mlb1", false, true)->m_bundle = true;
         },
         "Interfaces(3)[eth0(0)]"},
        {"child indexes outside the array and cycles are skipped", false,
         [](TestRouter& r)
         {
             CFakePlugHole* top = r.Add("fr0", true, false);
             CFakePlugHole* loop = r.Add("loop", false, true);
             TestRouter::Link(top, loop);
             // Child 0 points back to fr0 and child 1 to loop itself, and slot 4000 lies outside
             // the array. All three are skipped, so loop appears once, with no children.
             loop->AddChild(0);
             loop->AddChild(1);
             top->AddChild(4000);
         },
         "Interfaces(3)[fr0(1)[loop(0)]]"},
    };
    for (const Case& c : cases)
    {
        TestRouter router(c.bundles);
        c.build(router);
        // A fresh router and page for each case means no case sees nodes from another.
        CTestTreePage page(&router.m_document, &router.m_plugHoles);
        // Whether bundles are shown is decided when the page is constructed, before the sheet
        // runs.
        EXPECT_EQ(page.BundlesShown(), c.bundles) << c.what;
        RunTreePage(page,
                    [&](CWnd& window)
                    {
                        EXPECT_EQ(Describe(page), c.tree) << c.what;
                        EXPECT_EQ(Selected(page), "Interfaces") << c.what;
                        // Every build ends with the interfaces heading selected as the current
                        // item and only the heading's Value tab shown.
                        EXPECT_EQ(page.GetCurrentItem(), page.GetHeadingItem()) << c.what;
                        EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value"})) << c.what;
                        Click(window, IDCANCEL);
                    });
    }
}

TEST_F(ProtocolTreePageTest, ImagesComeFromTheSharedStripAndThePagesBitmaps)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    CTreeCtrl& tree = page.GetTree();
                    // The page's bitmaps are appended after the shared strip. Plughole items use
                    // the plughole's own GetImage index (eth0 1, line0 13, ser0 7), and channel
                    // items use the appended channel bitmap. Each item uses one image for both
                    // states.
                    EXPECT_EQ(page.GetImageList().GetImageCount(), InterfaceImageCount + 2);
                    EXPECT_EQ(page.GetChannelImage(), InterfaceImageCount + 1);
                    EXPECT_EQ(page.GetEnabledImage(), 0);
                    EXPECT_EQ(page.GetDisabledImage(), 0);
                    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &page.GetImageList());
                    const std::pair<const char*, int> images[] = {
                        {"Interfaces", 30}, {"Multilink Bundles", 32},
                        {"eth0", 1},        {"net 1", 55},
                        {"line0", 13},      {"ser0", 7}};
                    for (const auto& [label, expected] : images)
                    {
                        int image = -1, selected = -1;
                        EXPECT_TRUE(tree.GetItemImage(Find(tree, label), image, selected)) << label;
                        EXPECT_EQ(image, expected) << label;
                        EXPECT_EQ(selected, expected) << label;
                    }
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, EachItemGetsTheTabsOfItsApplicableDialogs)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    // Channels come before the child plughole under eth0. ser0 is inactive (kind
                    // 1), and mlb0 is filed under the bundles heading.
                    EXPECT_EQ(Describe(page),
                              "Interfaces(3)[eth0(0)[net 1(2) net 2(2) line0(0)[line net(2)]] "
                              "ser0(1)] Multilink Bundles(3)[mlb0(0)[bundle net(2)]]");
                    Choose(page, "net 2");
                    // A channel node gets both tabs, and the Value dialog loads the selected
                    // channel and shows "two".
                    EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value", "Channel"}));
                    EXPECT_EQ(page.m_pValue->m_loaded.back(), router.eth->m_channels[1].get());
                    EXPECT_TRUE(ui::driver::IsShown(*page.m_pValue));
                    EXPECT_EQ(Text(window, IDC_VALUE), "two");
                    EXPECT_TRUE(Enabled(window, IDC_DELETE));
                    // Delete is enabled for a channel node and Add is disabled, as
                    // UpdateAddDeleteButtons sets them.
                    EXPECT_FALSE(Enabled(window, IDC_ADD));
                    EXPECT_EQ(page.GetSelectedChannel(), router.eth->m_channels[1].get());
                    EXPECT_EQ(page.GetSelectedPlugHole(), router.eth);

                    // A plughole node has no channel: its children get NULL.
                    Choose(page, "eth0");
                    EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value"}));
                    EXPECT_EQ(page.m_pValue->m_loaded.back(), nullptr);
                    EXPECT_TRUE(Enabled(window, IDC_ADD));
                    EXPECT_FALSE(Enabled(window, IDC_DELETE));

                    Choose(page, "ser0");
                    EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value"}));
                    // ser0 is an inactive node, which is not a plughole node, so Add stays
                    // disabled as well.
                    EXPECT_FALSE(Enabled(window, IDC_ADD));

                    // Changing tabs saves the child being left, with NULL
                    // for a node without a channel.
                    Choose(page, "net 1");
                    Type(window, IDC_VALUE, "changed");
                    // The tab change saves the Value dialog first, which is why the channel now
                    // holds "changed".
                    Select(window, IDC_TABS, 1);
                    EXPECT_EQ(page.GetTabs().GetCurSel(), 1);
                    EXPECT_EQ(router.eth->m_channels[0]->m_strValue, "changed");
                    EXPECT_FALSE(ui::driver::IsShown(*page.m_pValue));
                    EXPECT_TRUE(ui::driver::IsShown(*page.m_pChannelOnly));
                    // Nodes without a channel: the children get NULL on a
                    // tab change, and leaving the node saves nothing.
                    page.m_pChannelOnly->m_forAll = true;
                    Choose(page, "eth0");
                    EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value", "Channel"}));
                    page.m_pValue->m_saved.clear();
                    Select(window, IDC_TABS, 1);
                    // Changing tabs on a channel-less node still calls SaveToChannel, and it
                    // passes NULL.
                    EXPECT_EQ(page.m_pValue->m_saved, (std::vector<CProtocolChannel*>{nullptr}));
                    Select(window, IDC_TABS, 0);
                    Type(window, IDC_VALUE, "bad");
                    Choose(page, "ser0");
                    EXPECT_EQ(Selected(page), "ser0");
                    // Leaving eth0 for ser0 did not call SaveToChannel, so the typed "bad" was
                    // never checked, no message appeared, and the selection moved.
                    EXPECT_EQ(page.m_pValue->m_saved.size(), 1u);
                    EXPECT_TRUE(Messages().empty());
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, ARefusedValueKeepsTheUserWhereTheyAre)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    INT_PTR result =
        RunTreePage(page,
                    [&](CWnd& window)
                    {
                        Choose(page, "net 1");
                        Type(window, IDC_VALUE, "bad");
                        page.m_pValue->m_events.clear();

                        // Another tree item.
                        Choose(page, "net 2");
                        EXPECT_EQ(Selected(page), "net 1");
                        ASSERT_EQ(Messages().size(), 1u);
                        EXPECT_EQ(Messages()[0], "The value \"bad\" is not allowed.");
                        EXPECT_TRUE(page.m_pValue->m_bSaveFailed);
                        // The before and after events bracket the save even when it is refused.
                        EXPECT_EQ(page.m_pValue->m_events, (std::vector<std::string>{"before", "after"}));
                        EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value", "Channel"}));
                        EXPECT_TRUE(ui::driver::IsShown(*page.m_pValue));

                        // Another tab.
                        Select(window, IDC_TABS, 1);
                        // The tab change is refused too, and a second message is shown.
                        EXPECT_EQ(page.GetTabs().GetCurSel(), 0);
                        EXPECT_EQ(Messages().size(), 2u);

                        // Another page, and OK.
                        Select(window, AFX_IDC_TAB_CONTROL, 1);
                        // The page switch is refused and shows a third message. OK then shows a
                        // fourth and leaves the sheet running, and the channel keeps its old value
                        // "one".
                        EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
                        Click(window, IDOK);
                        EXPECT_TRUE(m_sheet->ContinueModal());
                        EXPECT_EQ(Messages().size(), 4u);
                        EXPECT_EQ(router.eth->m_channels[0]->m_strValue, "one");

                        // The page's own check refuses too, silently for the base.
                        Type(window, IDC_VALUE, "unaccepted");
                        // The child accepts "unaccepted", but AcceptChannel refuses it. The
                        // selection stays and the message count is still 4.
                        Choose(page, "net 2");
                        EXPECT_EQ(Selected(page), "net 1");
                        EXPECT_EQ(Messages().size(), 4u);

                        Type(window, IDC_VALUE, "good");
                        // With an accepted value the move succeeds and the save reaches the
                        // channel.
                        Choose(page, "net 2");
                        EXPECT_EQ(Selected(page), "net 2");
                        EXPECT_EQ(router.eth->m_channels[0]->m_strValue, "good");
                        Click(window, IDOK);
                    });
    EXPECT_EQ(result, IDOK);
    // Only the final OK applied changes; the refused OK did not.
    EXPECT_EQ(page.m_applied, 1);
}

TEST_F(ProtocolTreePageTest, EnterAndEscapeInAChildLeaveTheSheetOpen)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    Choose(page, "net 1");
                    Type(window, IDC_VALUE, "typed");
                    // Enter and Escape inside a child must not act as the sheet's OK and Cancel,
                    // so the sheet stays open and the typed text stays.
                    Press(window, IDC_VALUE, VK_RETURN);
                    Press(window, IDC_VALUE, VK_ESCAPE);
                    EXPECT_TRUE(m_sheet->ContinueModal());
                    EXPECT_TRUE(ui::driver::IsShown(*page.m_pValue));
                    EXPECT_EQ(Text(window, IDC_VALUE), "typed");
                    // Enter in the tree leaves the sheet open too.
                    Press(window, IDC_TREE, VK_RETURN);
                    EXPECT_TRUE(m_sheet->ContinueModal());
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, AddPlacesTheChannelBeforeChildPlugHolesAndMovesTheFocusToDelete)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    Choose(page, "eth0");
                    Click(window, IDC_ADD);
                    EXPECT_EQ(Describe(page, Find(page.GetTree(), "eth0")),
                              "net 1(2) net 2(2) new(2) line0(0)[line net(2)]");
                    EXPECT_EQ(Selected(page), "new");
                    EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value", "Channel"}));
                    EXPECT_EQ(Text(window, IDC_VALUE), "fresh");
                    EXPECT_TRUE(HasFocus(window, IDC_DELETE));

                    Choose(page, "line0");
                    Click(window, IDC_ADD);
                    // line0 has no child plugholes, so the new channel simply goes last.
                    EXPECT_EQ(Describe(page, Find(page.GetTree(), "line0")), "line net(2) new(2)");

                    // No channel created: no item.
                    page.m_createChannels = false;
                    Choose(page, "eth0");
                    size_t nodes = page.GetNodes().size();
                    Click(window, IDC_ADD);
                    // When no channel is created, no node is added and the selection stays on
                    // eth0.
                    EXPECT_EQ(page.GetNodes().size(), nodes);
                    EXPECT_EQ(Selected(page), "eth0");
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, DeleteSelectsANeighbourWithoutSavingAndMovesTheFocusToAdd)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    Choose(page, "net 1");
                    Type(window, IDC_VALUE, "bad");
                    size_t nodes = page.GetNodes().size();
                    page.m_pValue->m_saved.clear();
                    Click(window, IDC_DELETE);
                    EXPECT_TRUE(Messages().empty());
                    // Deleting does not save the child first, so the "bad" value is neither
                    // checked nor reported.
                    EXPECT_TRUE(page.m_pValue->m_saved.empty());
                    EXPECT_EQ(page.m_channelsDeleted, 1);
                    EXPECT_EQ(Describe(page, Find(page.GetTree(), "eth0")), "net 2(2) line0(0)[line net(2)]");
                    // The next sibling, net 2, is selected and loaded.
                    EXPECT_EQ(Selected(page), "net 2");
                    EXPECT_EQ(Tabs(page), (std::vector<CString>{"Value", "Channel"}));
                    EXPECT_EQ(Text(window, IDC_VALUE), "two");
                    // Delete is still enabled: the focus stays.
                    EXPECT_TRUE(HasFocus(window, IDC_DELETE));
                    // The deleted item's node stays with the page.
                    EXPECT_EQ(page.GetNodes().size(), nodes);

                    // The next neighbour is a plughole: Delete greys out and
                    // the focus moves to Add.
                    Click(window, IDC_DELETE);
                    // The next neighbour is the plughole line0, so Delete becomes disabled and the
                    // focus moves to Add.
                    EXPECT_EQ(Selected(page), "line0");
                    EXPECT_FALSE(Enabled(window, IDC_DELETE));
                    EXPECT_TRUE(HasFocus(window, IDC_ADD));
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, InsertAndDeleteKeysFollowTheButtons)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    // Add disabled (a channel is selected): Insert does nothing.
                    Choose(page, "net 1");
                    // Insert follows the Add button: with Add disabled, CreateNewChannel is never
                    // called.
                    page.SendMessage(WM_KEYDOWN, VK_INSERT);
                    EXPECT_EQ(page.m_created, 0);
                    // Delete enabled: the Delete key deletes.
                    page.SendMessage(WM_KEYDOWN, VK_DELETE);
                    EXPECT_EQ(page.m_channelsDeleted, 1);
                    EXPECT_EQ(Find(page.GetTree(), "net 1"), nullptr);

                    Choose(page, "eth0");
                    page.SendMessage(WM_KEYDOWN, VK_DELETE);
                    // Delete follows the Delete button: with eth0 selected, DeleteSelectedChannel
                    // is not called.
                    EXPECT_EQ(page.m_channelsDeleted, 1);
                    page.SendMessage(WM_KEYDOWN, VK_INSERT);
                    EXPECT_EQ(page.m_created, 1);
                    EXPECT_EQ(Selected(page), "new");

                    page.m_addAllowed = false;
                    Choose(page, "eth0");
                    page.SendMessage(WM_KEYDOWN, VK_INSERT);
                    // With m_addAllowed false, Add is disabled for eth0 as well, so Insert creates
                    // nothing.
                    EXPECT_EQ(page.m_created, 1);
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, ContextMenuFollowsTheButtonsAndEmptySpaceClearsTheSelection)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    CTreeCtrl& tree = page.GetTree();
                    auto pointOn = [&](const char* label)
                    {
                        CRect rect;
                        tree.GetItemRect(Find(tree, label), &rect, TRUE);
                        CPoint point(rect.left + 2, rect.top + 2);
                        tree.ClientToScreen(&point);
                        return point;
                    };
                    auto menuIds = []
                    {
                        std::vector<UINT> ids;
                        for (const MenuItemSnapshot& item : ui::driver::LastPopupMenu())
                            ids.push_back(item.id);
                        return ids;
                    };
                    auto rightClick = [&](CPoint point)
                    {
                        // Choice 0 scripts a dismissal for the popup that this click opens, so no
                        // command runs.
                        ui::driver::ChoosePopupMenuItem(0);
                        page.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd),
                                         MAKELPARAM(point.x, point.y));
                    };

                    rightClick(pointOn("eth0"));
                    // A right-click selects the item under the point before the menu is built.
                    EXPECT_EQ(Selected(page), "eth0");
                    EXPECT_EQ(menuIds(), (std::vector<UINT>{ID_TREE_ADD, ID_TREE_DELETE}));

                    rightClick(pointOn("net 2"));
                    EXPECT_EQ(Selected(page), "net 2");
                    EXPECT_EQ(menuIds(), (std::vector<UINT>{ID_TREE_DELETE}));

                    // Neither button enabled: no menu, so the scripted
                    // choice stays unused.
                    auto expectNoMenu = [&](CPoint point)
                    {
                        // Delete is scripted before the click. Finding it still pending afterwards
                        // shows that no menu was opened to take it.
                        ui::driver::ChoosePopupMenuItem(ID_TREE_DELETE);
                        page.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd),
                                         MAKELPARAM(point.x, point.y));
                        UINT pending = 0;
                        ui::driver::TakePopupMenuChoice(nullptr, pending);
                        EXPECT_EQ(pending, static_cast<UINT>(ID_TREE_DELETE));
                    };
                    expectNoMenu(pointOn("ser0"));
                    EXPECT_EQ(Selected(page), "ser0");

                    // Empty space below the items.
                    CRect client;
                    tree.GetClientRect(&client);
                    CPoint empty(client.right - 4, client.bottom - 4);
                    tree.ClientToScreen(&empty);
                    expectNoMenu(empty);
                    // A click on empty space clears the selection and removes all tabs, and no
                    // delete happens.
                    EXPECT_EQ(Selected(page), "(none)");
                    EXPECT_TRUE(Tabs(page).empty());
                    EXPECT_EQ(page.m_channelsDeleted, 0);

                    // A command chosen from the menu reaches the page.
                    ui::driver::ChoosePopupMenuItem(ID_TREE_ADD);
                    page.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd),
                                     MAKELPARAM(pointOn("eth0").x, pointOn("eth0").y));
                    // The chosen command is handled only once pending events are processed. The
                    // new channel is then selected.
                    ui::driver::ProcessEvents();
                    EXPECT_EQ(Selected(page), "new");

                    // Without a menu id nothing happens, not even a selection.
                    page.m_menuID = 0;
                    rightClick(pointOn("eth0"));
                    EXPECT_EQ(Selected(page), "new");
                    UINT dismissed = 99;
                    // The dismissal scripted by rightClick was never taken, so it is drained here
                    // and cannot reach a later menu.
                    ui::driver::TakePopupMenuChoice(nullptr, dismissed);
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, ContextHelpNamesTheCurrentTabsDialog)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    Choose(page, "net 1");
                    Select(window, IDC_TABS, 1);
                    Focus(window, IDC_CHANNEL_ENABLED);
                    Click(window, IDHELP);
                    // Help on a focused control in a child asks for the current tab's dialog,
                    // HID_BASE_RESOURCE plus the child dialog id.
                    EXPECT_EQ(AfxGetLastHelpRequest().dwData, HID_BASE_RESOURCE + IDD_CHILD_CHANNEL);

                    Select(window, IDC_TABS, 0);
                    page.SendMessage(WM_COMMANDHELP, 0, 0);
                    EXPECT_EQ(AfxGetLastHelpRequest().dwData, HID_BASE_RESOURCE + IDD_CHILD_VALUE);
                    // MFC's HID_BASE_RESOURCE is 0x20000, so the child's own help id matches the
                    // id the page requested.
                    EXPECT_EQ(page.m_pValue->GetHelpID(nullptr), 0x20000u + IDD_CHILD_VALUE);

                    // A help id in the message is opened as it is.
                    page.SendMessage(WM_COMMANDHELP, 0, 0x12345);
                    // A nonzero help id in lParam is passed through unchanged.
                    EXPECT_EQ(AfxGetLastHelpRequest().dwData, 0x12345u);
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, ChildrenSitOverTheFrameAndTabIntoTheirControls)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    CRect frame, child, pageRect;
                    page.GetDlgItem(IDC_FRAME)->GetWindowRect(&frame);
                    page.m_pValue->GetWindowRect(&child);
                    page.GetWindowRect(&pageRect);
                    // The child is parented to the page and placed over the frame, not inside the
                    // frame control.
                    EXPECT_EQ(child, frame);
                    EXPECT_NE(page.m_pValue->GetExStyle() & WS_EX_CONTROLPARENT, 0u);
                    EXPECT_EQ(page.m_pValue->GetParent(), &page);
                    EXPECT_EQ(page.m_pValue->GetDialogID(), static_cast<int>(IDD_CHILD_VALUE));
                    Choose(page, "net 1");
                    EXPECT_TRUE(page.m_pValue->IsFocusOn(IDC_TREE));
                    Focus(window, IDC_DELETE);
                    EXPECT_TRUE(page.m_pValue->IsFocusOn(IDC_VALUE));
                    Focus(window, IDC_TREE);
                    EXPECT_FALSE(page.m_pValue->IsFocusOn(IDC_VALUE));
                    // The tab key moves from the tabs into the child's controls.
                    Focus(window, IDC_TABS);
                    Press(window, IDC_TABS, VK_TAB);
                    // The driver's focus id is printed on failure to show where Tab actually went.
                    EXPECT_TRUE(HasFocus(window, IDC_VALUE)) << ::GetDlgCtrlID(::GetFocus());
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, RebuildLeavesTheOldNodesWithThePage)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    size_t nodes = page.GetNodes().size();
                    // The 10 nodes are two headings, eth0, net 1, net 2, line0, line net, ser0,
                    // mlb0 and bundle net.
                    EXPECT_EQ(nodes, 10u);
                    Select(window, AFX_IDC_TAB_CONTROL, 1);
                    router.serial->m_takesPart = true;
                    page.SetRebuild(TRUE);
                    Select(window, AFX_IDC_TAB_CONTROL, 0);
                    // The rebuild adds a new set of 10 nodes and keeps the old ones, giving 20.
                    // ser0 now takes part but has no channels, so the count is unchanged, while
                    // its kind becomes 0.
                    EXPECT_EQ(page.GetNodes().size(), 2 * nodes);
                    EXPECT_EQ(Describe(page),
                              "Interfaces(3)[eth0(0)[net 1(2) net 2(2) line0(0)[line net(2)]] "
                              "ser0(0)] Multilink Bundles(3)[mlb0(0)[bundle net(2)]]");
                    // A rebuilt tree starts again at the interfaces heading.
                    EXPECT_EQ(Selected(page), "Interfaces");
                    Click(window, IDCANCEL);
                });
}

TEST_F(ProtocolTreePageTest, ASecondRunOfTheSheetBuildsTheTreeAfresh)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    std::string first;
    for (int run = 0; run < 2; ++run)
        RunTreePage(page,
                    [&](CWnd& window)
                    {
                        // The first run's text is compared with the second, so a tree left over
                        // from the first run would show up as duplicated items.
                        if (run == 0)
                            first = Describe(page);
                        else
                            EXPECT_EQ(Describe(page), first);
                        Choose(page, "net 2");
                        EXPECT_EQ(Text(window, IDC_VALUE), "two");
                        Click(window, IDOK);
                    });
    // Each of the two OKs applies once.
    EXPECT_EQ(page.m_applied, 2);
}

TEST_F(ProtocolTreePageTest, ATemplateWithoutAControlIsReportedNotCrashed)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles, IDD_TREE_PAGE_NO_FRAME);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    ASSERT_EQ(Messages().size(), 1u);
                    // The message names the missing control's id, IDC_FRAME, which is 7405.
                    EXPECT_EQ(Messages()[0],
                              "The protocol tree page's dialog template has no frame control (id 7405).");
                    // Without its frame the page builds no tree and no nodes. The keys, help, page
                    // switches and OK below must all run against that empty page.
                    EXPECT_EQ(page.GetTree().m_hWnd, nullptr);
                    EXPECT_TRUE(page.GetNodes().empty());
                    page.SendMessage(WM_KEYDOWN, VK_INSERT);
                    page.SendMessage(WM_COMMANDHELP, 0, 0);
                    Select(window, AFX_IDC_TAB_CONTROL, 1);
                    Select(window, AFX_IDC_TAB_CONTROL, 0);
                    Click(window, IDOK);
                });
}

TEST_F(ProtocolTreePageTest, NodesAnswerTheirKind)
{
    CTestChannel channel("chan");
    CFakePlugHole plugHole("port", true, true);
    CProtocolTreePlugHoleNode active(nullptr, &plugHole, nullptr, 0);
    CProtocolTreeInactivePlugHoleNode inactive(nullptr, &plugHole, nullptr, 0);
    CProtocolTreeChannelNode channelNode(nullptr, &plugHole, &channel, 0);
    CProtocolTreeHeadingNode heading(nullptr, nullptr, nullptr, 30);
    const struct
    {
        CProtocolTreeNode* node;
        int kind;
        BOOL plugHole, isChannel;
        const char* text;
    } cases[] = {{&active, 0, TRUE, FALSE, "port"},
                 {&inactive, 1, FALSE, FALSE, "port"},
                 {&channelNode, 2, FALSE, TRUE, "chan"},
                 {&heading, 3, FALSE, FALSE, "Interfaces"}};
    for (const auto& c : cases)
    {
        // Kinds are 0 for an active plughole, 1 for an inactive one, 2 for a channel and 3 for a
        // heading. Only the active plughole node reports IsPlugHole, and only the channel node
        // reports IsChannel.
        EXPECT_EQ(c.node->GetKind(), c.kind);
        EXPECT_EQ(c.node->IsPlugHole(), c.plugHole) << c.kind;
        EXPECT_EQ(c.node->IsChannel(), c.isChannel) << c.kind;
        EXPECT_EQ(c.node->GetText(), c.text) << c.kind;
    }
    CProtocolChannel plain;
    CProtocolTreeChannelNode plainNode(nullptr, nullptr, &plain, 0);
    // A plain channel has no item text of its own, so its node's text is empty.
    EXPECT_EQ(plainNode.GetText(), "");
}

TEST_F(ProtocolTreePageTest, Screenshot)
{
    StandardRouter router;
    CTestTreePage page(&router.m_document, &router.m_plugHoles);
    RunTreePage(page,
                [&](CWnd& window)
                {
                    // The screenshot shows a channel selected, so both tabs and the Value child
                    // are visible.
                    Choose(page, "net 1");
                    SaveScreenshot(window, "protocol_tree_page");
                    Click(window, IDCANCEL);
                });
}
} // namespace
