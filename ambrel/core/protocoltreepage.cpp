/*
 * Implements a property page that shows plugholes and their protocol channels as a tree, and edits
 * the selected item through child dialogs that appear as tabs over a frame control. OnInitDialog
 * checks the template's controls, creates the child dialogs and builds the tree. Each tree item's
 * lParam points at a node owned by m_Nodes, and each node lists the dialogs that may show for it.
 * Selecting an item fills the tab control with that node's applicable dialogs and loads the
 * current one from the node's channel; leaving an item, a tab or the page first saves that dialog
 * back and refuses the move when saving fails. Many members here return neutral defaults, such as
 * one channel per plughole that takes part, no channel object, and every plughole included.
 */
#include "ambrel/core/protocoltreepage.h"
#include "ambrel/system/protocolchannel.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/interfaces/plugholearray.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Tree nodes

CProtocolTreeNode::CProtocolTreeNode(CProtocolTreePropertyPage* pPage, CPlugHole* pPlugHole,
                                     CProtocolChannel* pChannel, int nImage)
    : m_pPage(pPage), m_pPlugHole(pPlugHole), m_pChannel(pChannel), m_nImage(nImage)
{
}

// Returns the first dialog after pAfter, or from the start when pAfter is NULL, whose IsApplicable
// accepts this node's plughole and channel. FillTabs calls it repeatedly to list the tabs. A
// pAfter that is not in the list ends the walk with NULL.
CProtocolTreeChildDlg* CProtocolTreeNode::GetNextApplicableDialog(CProtocolTreeChildDlg* pAfter)
{
    auto next = m_Dialogs.begin();
    if (pAfter != NULL)
    {
        next = std::find(m_Dialogs.begin(), m_Dialogs.end(), pAfter);
        if (next == m_Dialogs.end())
            return NULL;
        ++next;
    }
    for (; next != m_Dialogs.end(); ++next)
        if (*next != NULL && (*next)->IsApplicable(m_pPlugHole, m_pChannel))
            return *next;
    return NULL;
}

// Plughole nodes, whether active or not, show the plughole's label; a node without a plughole
// shows an empty text.
CString CProtocolTreePlugHoleNode::GetText()
{
    return m_pPlugHole != NULL ? m_pPlugHole->GetLabel() : CString();
}

CString CProtocolTreeInactivePlugHoleNode::GetText()
{
    return m_pPlugHole != NULL ? m_pPlugHole->GetLabel() : CString();
}

CString CProtocolTreeChannelNode::GetText()
{
    return m_pChannel != NULL ? m_pChannel->GetItemText() : CString();
}

// Always the Interfaces string. InsertHeading loads the item's text from its own nTextID instead
// of asking the node, so the bundle heading item still shows its own title.
CString CProtocolTreeHeadingNode::GetText()
{
    CString text;
    text.LoadString(IDS_INTERFACES);
    return text;
}

// ---------------------------------------------------------------------------
// CProtocolTreeChildDlg

IMPLEMENT_DYNAMIC(CProtocolTreeChildDlg, CDialog)

BEGIN_MESSAGE_MAP(CProtocolTreeChildDlg, CDialog)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CProtocolTreeChildDlg::CProtocolTreeChildDlg(UINT, CProtocolTreePropertyPage* pPage, UINT nIDTemplate)
    : CDialog(nIDTemplate, pPage), m_pPage(pPage), m_nDialogID(nIDTemplate)
{
}

void CProtocolTreeChildDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

// A new owner is taken only when it is a protocol tree page; otherwise the page given at
// construction stays. InitControls runs only once the window exists.
BOOL CProtocolTreeChildDlg::Create(UINT nIDTemplate, CWnd* pPage)
{
    if (auto* pTreePage = dynamic_cast<CProtocolTreePropertyPage*>(pPage))
        m_pPage = pTreePage;
    // A child of the page only: without an owner it has no place to go.
    if (m_pPage == NULL || m_pPage->m_hWnd == NULL || !CDialog::Create(nIDTemplate, m_pPage))
    {
        m_bSaveFailed = FALSE;
        return FALSE;
    }
    InitControls();
    return TRUE;
}

// Converts the frame's screen rectangle into an offset from the page window's top-left corner. For
// example, with the page at (100,50) and the frame at (300,80)-(500,280), the dialog goes to
// (200,30) with size 200×200, hidden.
void CProtocolTreeChildDlg::PlaceInFrame(int nFrameID)
{
    if (m_hWnd == NULL || m_pPage == NULL || m_pPage->m_hWnd == NULL)
        return;
    CWnd* pFrame = m_pPage->GetDlgItem(nFrameID);
    if (pFrame == NULL)
        return;
    CRect page, frame;
    m_pPage->GetWindowRect(&page);
    pFrame->GetWindowRect(&frame);
    frame.OffsetRect(-page.left, -page.top);
    SetWindowPos(NULL, frame.left, frame.top, frame.Width(), frame.Height(), SWP_NOZORDER | SWP_HIDEWINDOW);
    ShowWindow(SW_HIDE);
    // WS_EX_CONTROLPARENT lets Tab navigation from the page step into the child dialog's controls.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
}

int CProtocolTreeChildDlg::GetDialogID()
{
    return static_cast<int>(m_nDialogID);
}

DWORD CProtocolTreeChildDlg::GetHelpID(CPlugHole*)
{
    // The help context is HID_BASE_RESOURCE plus the template ID; this default ignores the
    // plughole.
    return static_cast<DWORD>(HID_BASE_RESOURCE + m_nDialogID);
}

// These defaults load nothing, always report a successful save and react to nothing, unless a
// derived dialog overrides them.
void CProtocolTreeChildDlg::LoadFromChannel(CProtocolChannel*) {}

BOOL CProtocolTreeChildDlg::SaveToChannel(CProtocolChannel*)
{
    return TRUE;
}

void CProtocolTreeChildDlg::UpdateControls(int) {}

void CProtocolTreeChildDlg::OnBeforeSave() {}

void CProtocolTreeChildDlg::OnAfterSave() {}

// True when the focused control's ID is nID or the page's Delete button ID.
BOOL CProtocolTreeChildDlg::IsFocusOn(int nID)
{
    HWND hFocus = ::GetFocus();
    if (hFocus == NULL)
        return FALSE;
    int nFocusID = ::GetDlgCtrlID(hFocus);
    return nFocusID == nID || (m_pPage != NULL && nFocusID == m_pPage->GetDeleteButtonID());
}

// F1 help is forwarded to the page, which picks the help ID from the current tab; the dialog's own
// handling runs only when there is no page window.
LRESULT CProtocolTreeChildDlg::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    if (m_pPage != NULL && m_pPage->m_hWnd != NULL)
        return m_pPage->SendMessage(WM_COMMANDHELP, wParam, lParam);
    return CDialog::OnCommandHelp(wParam, lParam);
}

// ---------------------------------------------------------------------------
// CProtocolTreePropertyPage

IMPLEMENT_DYNAMIC(CProtocolTreePropertyPage, CCustomPropertyPage)

BEGIN_MESSAGE_MAP(CProtocolTreePropertyPage, CCustomPropertyPage)
ON_WM_KEYDOWN()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CProtocolTreePropertyPage::CProtocolTreePropertyPage(CRouterDoc* pDoc, CPlugHoleArray* pPlugHoles, WORD,
                                                     UINT nIDTemplate, UINT nIDCaption)
    : CCustomPropertyPage(nIDTemplate, nIDCaption), m_pDocument(pDoc), m_pPlugHoles(pPlugHoles)
{
    m_bBundlesShown = pDoc != NULL && pDoc->IsBundlePseudoDeviceSupported();
}

CProtocolTreePropertyPage::CProtocolTreePropertyPage(CRouterDoc* pDoc, CPlugHoleArray* pPlugHoles, WORD,
                                                     LPCTSTR lpszTemplateName, UINT nIDCaption)
    : CCustomPropertyPage(lpszTemplateName, nIDCaption), m_pDocument(pDoc), m_pPlugHoles(pPlugHoles)
{
    m_bBundlesShown = pDoc != NULL && pDoc->IsBundlePseudoDeviceSupported();
}

CProtocolTreePropertyPage::~CProtocolTreePropertyPage()
{
    // The tree's items point at the nodes: the window goes first.
    if (m_hWnd != NULL)
        DestroyWindow();
    m_Nodes.clear();
    m_OwnedObjects.clear();
}

void CProtocolTreePropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CCustomPropertyPage::DoDataExchange(pDX);
    // The tree and tab controls are subclassed only when CheckTemplateControls found every
    // required control.
    if (!m_bTemplateComplete)
        return;
    DDX_Control(pDX, GetTreeCtrlID(), m_Tree);
    DDX_Control(pDX, GetTabCtrlID(), m_Tabs);
}

// Shows the first of the five required controls missing from the template in a message box, naming
// its kind and ID, and returns false.
bool CProtocolTreePropertyPage::CheckTemplateControls()
{
    const struct
    {
        int nID;
        const char* what;
    } controls[] = {{GetTreeCtrlID(), "tree"},
                    {GetTabCtrlID(), "tab"},
                    {GetAddButtonID(), "Add button"},
                    {GetDeleteButtonID(), "Delete button"},
                    {GetChildFrameID(), "frame"}};
    for (const auto& control : controls)
    {
        if (GetDlgItem(control.nID) != NULL)
            continue;
        CString message;
        message.Format("The protocol tree page's dialog template has no %s control (id %d).", control.what,
                       control.nID);
        AfxMessageBox(message, MB_ICONSTOP);
        return false;
    }
    return true;
}

BOOL CProtocolTreePropertyPage::OnInitDialog()
{
    CreateImageList();
    // The flag must be set before the base OnInitDialog, which runs the data exchange and so the
    // DDX_Control calls above.
    m_bTemplateComplete = CheckTemplateControls();
    BOOL bResult = CCustomPropertyPage::OnInitDialog();
    if (!m_bTemplateComplete)
        return bResult; // the page stays empty and inert
    // Every item built below holds a raw pointer into m_Nodes.
    m_Nodes.clear();
    CreateChildDialogs();
    BuildTree();
    // Set only after a full build, so OnSetActive rebuilds and refills only once the tree exists.
    m_bInitialised = TRUE;
    return bResult;
}

// Loads the interface strip and appends the page's own bitmaps, recording each one's index.
// m_FirstBitmap lands at index nCount, so the channel bitmap is nCount+1, and so on. For example,
// with a 54-image strip and one image per bitmap, the indices are first 54, channel 55, enabled 56
// and disabled 57.
void CProtocolTreePropertyPage::CreateImageList()
{
    COLORREF crMask = GetSysColor(COLOR_WINDOW);
    m_ImageList.DeleteImageList();
    // 60 is the list's grow size. Pixels of the window colour become transparent.
    m_ImageList.Create(IDB_INTERFACE_IMAGES, InterfaceImageSize, 60, crMask);
    int nCount = m_ImageList.GetImageCount();

    m_nChannelImage = nCount + 1;
    // A nonzero enabled bitmap ID switches the whole page to state images. Plughole and channel
    // items then show the enabled or disabled image instead of their own.
    bool bStateImages = GetEnabledBitmapID() != 0;
    if (bStateImages)
    {
        m_nEnabledImage = nCount + 2;
        m_nDisabledImage = nCount + 3;
        m_EnabledBitmap.LoadBitmap(static_cast<UINT>(GetEnabledBitmapID()));
        m_DisabledBitmap.LoadBitmap(static_cast<UINT>(GetDisabledBitmapID()));
    }
    else
    {
        m_nEnabledImage = 0;
        m_nDisabledImage = 0;
    }
    m_ChannelBitmap.LoadBitmap(static_cast<UINT>(GetChannelBitmapID()));
    m_FirstBitmap.LoadBitmap(static_cast<UINT>(GetFirstBitmapID()));

    m_ImageList.Add(&m_FirstBitmap, crMask);
    m_ImageList.Add(&m_ChannelBitmap, crMask);
    if (bStateImages)
    {
        m_ImageList.Add(&m_EnabledBitmap, crMask);
        m_ImageList.Add(&m_DisabledBitmap, crMask);
    }
}

// Ownership moves into m_Nodes before insertion, and the raw pointer becomes the item's lParam.
// The node stays in m_Nodes even if the insertion fails or the item is deleted later, so the
// pointer never dangles while the page lives.
HTREEITEM CProtocolTreePropertyPage::InsertNode(std::unique_ptr<CProtocolTreeNode> pNode, LPCTSTR lpszText,
                                                HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    CProtocolTreeNode* pRaw = pNode.get();
    m_Nodes.push_back(std::move(pNode));
    HTREEITEM hItem =
        m_Tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, lpszText,
                          pRaw->m_nImage, pRaw->m_nImage, TVIS_EXPANDED, TVIS_EXPANDED | TVIS_SELECTED,
                          reinterpret_cast<LPARAM>(pRaw), hParent, hInsertAfter);
    // Inserting a child expands its parent, so new children are visible at once.
    if (hItem != NULL && hParent != TVI_ROOT && hParent != NULL)
        m_Tree.Expand(hParent, TVE_EXPAND);
    return hItem;
}

HTREEITEM CProtocolTreePropertyPage::InsertHeading(int nTextID, int nImage)
{
    // Heading nodes carry neither a plughole nor a channel; their tabs come from
    // AddHeadingDialogs.
    auto pNode = std::make_unique<CProtocolTreeHeadingNode>(this, nullptr, nullptr, nImage);
    AddHeadingDialogs(pNode->m_Dialogs);
    CString text;
    text.LoadString(static_cast<UINT>(nTextID));
    return InsertNode(std::move(pNode), text, TVI_ROOT, TVI_LAST);
}

// IsChannelEnabled is TRUE by default, so without an override every item gets the enabled image.
int CProtocolTreePropertyPage::StateImage(CPlugHole* pPlugHole, CProtocolChannel* pChannel)
{
    return IsChannelEnabled(pPlugHole, pChannel) ? GetEnabledImage() : GetDisabledImage();
}

// Top-level plugholes go under the Interfaces heading together with their descendants. Multilink
// bundles that take part go under a second heading, created when the first such bundle is met. A
// bundle that is also top-level appears under both headings.
void CProtocolTreePropertyPage::BuildTree()
{
    m_Tree.SetImageList(&m_ImageList, TVSIL_NORMAL);
    m_hHeadingItem = InsertHeading(GetHeadingTextID(), GetHeadingImage());
    m_hBundleHeadingItem = NULL;

    INT_PTR nCount = m_pPlugHoles != NULL ? m_pPlugHoles->GetSize() : 0;
    for (INT_PTR i = 0; i < nCount; ++i)
    {
        CPlugHole* pPlugHole = m_pPlugHoles->GetPlugHole(i);
        if (pPlugHole == NULL)
            continue;
        if (pPlugHole->IsTopLevel() && IncludePlugHole(pPlugHole, 0))
        {
            HTREEITEM hItem = InsertPlugHole(m_hHeadingItem, pPlugHole);
            if (pPlugHole->GetChildCount() > 0)
            {
                // The path starts with the top-level index, so a child that names this plughole is
                // caught as a cycle.
                std::vector<UINT> path{static_cast<UINT>(i)};
                InsertChildren(hItem, pPlugHole, path);
            }
            // RemovePlugHoleItem is FALSE by default. When it is TRUE, the item is dropped after
            // its children were built, and deleting it removes its whole subtree.
            if (RemovePlugHoleItem(pPlugHole) && hItem != NULL)
                m_Tree.DeleteItem(hItem);
        }
        if (pPlugHole->IsMultilinkBundle() && m_bBundlesShown && IncludePlugHole(pPlugHole, 0) &&
            PlugHoleTakesPart(pPlugHole))
        {
            if (m_hBundleHeadingItem == NULL)
                m_hBundleHeadingItem = InsertHeading(GetBundleHeadingTextID(), GetBundleHeadingImage());
            InsertPlugHole(m_hBundleHeadingItem, pPlugHole);
        }
    }

    m_Tree.SelectItem(m_hHeadingItem);
    // m_hCurrentItem starts at the heading, and UpdateData(FALSE) then pushes member data to the
    // controls.
    m_hCurrentItem = m_hHeadingItem;
    m_Tree.Invalidate();
    UpdateData(FALSE);
}

// A plughole that does not take part gets an inactive node with its own image and no channel
// items. One that takes part gets a plughole node with GetChannelCount channel children. With
// state images both kinds of item use IsChannelEnabled's image; otherwise they use the plughole's
// image and the common channel image.
HTREEITEM CProtocolTreePropertyPage::InsertPlugHole(HTREEITEM hParent, CPlugHole* pPlugHole)
{
    bool bStateImages = GetEnabledBitmapID() != 0;
    if (!PlugHoleTakesPart(pPlugHole))
    {
        auto pNode = std::make_unique<CProtocolTreeInactivePlugHoleNode>(this, pPlugHole, nullptr,
                                                                         pPlugHole->GetImage());
        AddInactivePlugHoleDialogs(pNode->m_Dialogs);
        CString text = pNode->GetText();
        return InsertNode(std::move(pNode), text, hParent, TVI_LAST);
    }

    int nImage = bStateImages ? StateImage(pPlugHole, NULL) : pPlugHole->GetImage();
    auto pNode =
        std::make_unique<CProtocolTreePlugHoleNode>(this, pPlugHole, GetPlugHoleChannel(pPlugHole), nImage);
    AddPlugHoleDialogs(pNode->m_Dialogs);
    CString text = pNode->GetText();
    HTREEITEM hItem = InsertNode(std::move(pNode), text, hParent, TVI_LAST);
    if (hItem == NULL)
        return NULL;
    int nChannels = GetChannelCount(pPlugHole);
    for (int i = 0; i < nChannels; ++i)
    {
        CProtocolChannel* pChannel = GetChannel(pPlugHole, i);
        int nChannelImage = bStateImages ? StateImage(pPlugHole, pChannel) : GetChannelImage();
        auto pChannelNode =
            std::make_unique<CProtocolTreeChannelNode>(this, pPlugHole, pChannel, nChannelImage);
        AddChannelDialogs(pChannelNode->m_Dialogs);
        CString channelText = pChannelNode->GetText();
        InsertNode(std::move(pChannelNode), channelText, hItem, TVI_LAST);
    }
    return hItem;
}

// Walks the plughole's children in their list order and inserts those that take part or have
// children of their own. It recurses with path holding the array indices from the top-level
// plughole down.
void CProtocolTreePropertyPage::InsertChildren(HTREEITEM hParent, CPlugHole* pPlugHole,
                                               std::vector<UINT>& path)
{
    if (hParent == NULL)
        return;
    POSITION position = NULL;
    int nChildren = pPlugHole->GetChildCount();
    for (int n = 0; n < nChildren; ++n)
    {
        UINT nIndex = pPlugHole->GetNextChild(position);
        // A child index outside the array, or one that names a plughole
        // already on the way down (a cycle), is skipped.
        if (m_pPlugHoles == NULL || nIndex >= static_cast<UINT>(m_pPlugHoles->GetSize()) ||
            std::find(path.begin(), path.end(), nIndex) != path.end())
            continue;
        CPlugHole* pChild = m_pPlugHoles->GetPlugHole(static_cast<INT_PTR>(nIndex));
        if (pChild == NULL)
            continue;
        // A leaf that does not take part is skipped, but a child with children is inserted
        // whatever its state, because a descendant may take part.
        bool bHasChildren = pChild->GetChildCount() > 0;
        if (!bHasChildren && !PlugHoleTakesPart(pChild))
            continue;
        HTREEITEM hChild = InsertPlugHole(hParent, pChild);
        if (bHasChildren)
        {
            path.push_back(nIndex);
            InsertChildren(hChild, pChild, path);
            path.pop_back();
        }
    }
    // A nested plughole that does not take part and gained no child items is removed again. For
    // example, with A top-level, B inactive under A and C an inactive leaf under B, C is skipped,
    // B's item stays empty and is deleted, and A stays.
    if (!m_Tree.ItemHasChildren(hParent) && !pPlugHole->IsTopLevel() && !PlugHoleTakesPart(pPlugHole))
        m_Tree.DeleteItem(hParent);
}

// Returns the node pointer that InsertNode stored as the item's lParam, or NULL when there is no
// tree window.
CProtocolTreeNode* CProtocolTreePropertyPage::GetItemNode(HTREEITEM hItem) const
{
    if (hItem == NULL || m_Tree.m_hWnd == NULL)
        return NULL;
    return reinterpret_cast<CProtocolTreeNode*>(m_Tree.GetItemData(hItem));
}

CProtocolTreeNode* CProtocolTreePropertyPage::SelectedNode()
{
    return m_Tree.m_hWnd != NULL ? GetItemNode(m_Tree.GetSelectedItem()) : NULL;
}

// Each tab's lParam holds its child dialog, set in FillTabs. A bad index gives NULL.
CProtocolTreeChildDlg* CProtocolTreePropertyPage::TabDialog(int nTab)
{
    if (m_Tabs.m_hWnd == NULL || nTab < 0)
        return NULL;
    TCITEM item{};
    item.mask = TCIF_PARAM;
    if (!m_Tabs.GetItem(nTab, &item))
        return NULL;
    return reinterpret_cast<CProtocolTreeChildDlg*>(item.lParam);
}

CProtocolTreeChildDlg* CProtocolTreePropertyPage::CurrentTabDialog()
{
    return m_Tabs.m_hWnd != NULL ? TabDialog(m_Tabs.GetCurSel()) : NULL;
}

// Hides the old tabs' dialogs, removes the tabs, then adds one tab per applicable dialog in the
// node's order, titled by GetTitle. A NULL node leaves no tabs.
void CProtocolTreePropertyPage::FillTabs(CProtocolTreeNode* pNode)
{
    if (m_Tabs.m_hWnd == NULL)
        return;
    // The dialogs of the tabs that go are hidden with them.
    for (int i = 0; i < m_Tabs.GetItemCount(); ++i)
        if (CProtocolTreeChildDlg* pDialog = TabDialog(i); pDialog != NULL && pDialog->m_hWnd != NULL)
            pDialog->ShowWindow(SW_HIDE);
    m_Tabs.DeleteAllItems();
    if (pNode == NULL)
        return;
    int nTab = 0;
    for (CProtocolTreeChildDlg* pDialog = pNode->GetNextApplicableDialog(NULL); pDialog != NULL;
         pDialog = pNode->GetNextApplicableDialog(pDialog))
    {
        m_Tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, nTab++, pDialog->GetTitle(), 0,
                          reinterpret_cast<LPARAM>(pDialog));
        // The qualified call runs CDialog's own OnInitDialog directly, not any override, for a
        // dialog not yet marked initialised.
        if (!pDialog->m_bInitialised && pDialog->m_hWnd != NULL)
            pDialog->CDialog::OnInitDialog();
    }
}

// Saves the dialog of the item being left; a result of 1 keeps the old selection when saving
// fails. The save is skipped while deleting, when the item stays the same, or when the old item
// has no node.
void CProtocolTreePropertyPage::OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNMTreeView = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    HTREEITEM hOld = pNMTreeView->itemOld.hItem;
    if (hOld != pNMTreeView->itemNew.hItem && pNMTreeView->itemOld.lParam != 0 &&
        (pNMTreeView->itemOld.state & TVIS_SELECTED) && !m_bDeleting)
    {
        if (!SaveCurrentChildDlg())
            *pResult = 1;
    }
}

// Only a real move to a selected item that has a node refills the tabs, updates Add and Delete,
// records the current item and shows the current tab's dialog.
void CProtocolTreePropertyPage::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pNMTreeView = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    HTREEITEM hNew = pNMTreeView->itemNew.hItem;
    auto* pNode = reinterpret_cast<CProtocolTreeNode*>(pNMTreeView->itemNew.lParam);
    if (hNew == pNMTreeView->itemOld.hItem || pNode == NULL || !(pNMTreeView->itemNew.state & TVIS_SELECTED))
        return;
    FillTabs(pNode);
    UpdateAddDeleteButtons(pNode->IsPlugHole(), pNode->IsChannel(), pNode->m_pPlugHole, pNode->m_pChannel);
    m_hCurrentItem = hNew;
    ShowCurrentChildDlg();
}

// Saves the leaving tab's dialog into the selected node's channel. A failed save returns 1, so the
// tab control keeps the current tab and its dialog stays visible. m_bSkipTabSave skips both the
// save and the hiding.
void CProtocolTreePropertyPage::OnTabSelChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bSkipTabSave)
        return;
    CProtocolTreeChildDlg* pDialog = CurrentTabDialog();
    if (pDialog == NULL)
        return;
    if (CProtocolTreeNode* pNode = SelectedNode())
    {
        pDialog->OnBeforeSave();
        // Heading and inactive nodes are built with a NULL channel, and plughole nodes get NULL
        // from the default GetPlugHoleChannel, so SaveToChannel can receive NULL here.
        if (!pDialog->SaveToChannel(pNode->m_pChannel))
        {
            *pResult = 1;
            return;
        }
    }
    pDialog->ShowWindow(SW_HIDE);
}

void CProtocolTreePropertyPage::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    // Runs after the tab control has switched, so CurrentTabDialog is already the new tab's
    // dialog.
    ShowCurrentChildDlg();
    *pResult = 0;
}

void CProtocolTreePropertyPage::ShowCurrentChildDlg()
{
    CProtocolTreeChildDlg* pDialog = CurrentTabDialog();
    CProtocolTreeNode* pNode = SelectedNode();
    if (pDialog == NULL || pNode == NULL || pDialog->m_hWnd == NULL)
        return;
    pDialog->ShowWindow(SW_SHOW);
    // The channel passed here can be NULL, as in the save path.
    pDialog->LoadFromChannel(pNode->m_pChannel);
}

// Saves only when the current dialog's node has a channel. The order is OnBeforeSave,
// SaveToChannel, then the page's AcceptChannel, then OnAfterSave whatever the outcome.
// m_bSaveFailed is set only when SaveToChannel itself failed, not when AcceptChannel refused. With
// nothing to save, or after a successful save, every tab's dialog is hidden and the tabs are
// cleared.
BOOL CProtocolTreePropertyPage::SaveCurrentChildDlg()
{
    if (m_Tabs.m_hWnd == NULL)
        return TRUE;
    // While m_bDeleting is set no dialog is picked, so nothing is saved but the tabs are still
    // cleared.
    CProtocolTreeChildDlg* pDialog = m_Tabs.GetItemCount() > 0 && !m_bDeleting ? CurrentTabDialog() : NULL;
    CProtocolTreeNode* pNode = pDialog != NULL ? SelectedNode() : NULL;
    if (pNode != NULL && pNode->m_pChannel != NULL)
    {
        pDialog->OnBeforeSave();
        BOOL bSaved = pDialog->SaveToChannel(pNode->m_pChannel);
        if (!bSaved)
            pDialog->m_bSaveFailed = TRUE;
        else
            bSaved = AcceptChannel(pNode->m_pChannel, pNode);
        pDialog->OnAfterSave();
        if (!bSaved)
            return FALSE; // the child and the tabs stay
    }
    for (int i = 0; i < m_Tabs.GetItemCount(); ++i)
        if (CProtocolTreeChildDlg* pTabDialog = TabDialog(i);
            pTabDialog != NULL && pTabDialog->m_hWnd != NULL)
            pTabDialog->ShowWindow(SW_HIDE);
    m_Tabs.DeleteAllItems();
    return TRUE;
}

BOOL CProtocolTreePropertyPage::AcceptChannel(CProtocolChannel*, CProtocolTreeNode*)
{
    return TRUE;
}

BOOL CProtocolTreePropertyPage::OnSetActive()
{
    // Before OnInitDialog has built the tree, only the base runs. While m_bRebuild is set, each
    // activation discards the items and rebuilds the tree from the plughole array; either way the
    // selected node's tabs, buttons and dialog are refreshed.
    if (m_bInitialised)
    {
        if (m_bRebuild)
        {
            m_Tree.DeleteAllItems();
            m_hCurrentItem = NULL;
            BuildTree();
        }
        if (CProtocolTreeNode* pNode = SelectedNode())
        {
            FillTabs(pNode);
            UpdateAddDeleteButtons(pNode->IsPlugHole(), pNode->IsChannel(), pNode->m_pPlugHole,
                                   pNode->m_pChannel);
            ShowCurrentChildDlg();
        }
    }
    return CCustomPropertyPage::OnSetActive();
}

BOOL CProtocolTreePropertyPage::OnKillActive()
{
    // Returning FALSE keeps the page active, so a failed save stops the sheet from switching pages
    // or closing with OK.
    if (!SaveCurrentChildDlg())
        return FALSE;
    return CCustomPropertyPage::OnKillActive();
}

bool CProtocolTreePropertyPage::FocusIsOn(int nID)
{
    HWND hFocus = ::GetFocus();
    // Compares against the page's actual control window, not only an ID.
    return hFocus != NULL && hFocus == ::GetDlgItem(m_hWnd, nID);
}

bool CProtocolTreePropertyPage::ButtonEnabled(int nID)
{
    CWnd* pButton = GetDlgItem(nID);
    return pButton != NULL && pButton->IsWindowEnabled();
}

// Inserts the new channel item under the selected item, after its existing channel children and
// before any child plughole items. For example, with children chan1, chan2 and plugB, it goes
// after chan2. The new item is then selected, and if focus was on Add it moves to Delete.
void CProtocolTreePropertyPage::AddChannelItem(CProtocolChannel* pChannel)
{
    if (m_Tree.m_hWnd == NULL)
        return;
    bool bFocusOnAdd = FocusIsOn(GetAddButtonID());
    HTREEITEM hParent = m_Tree.GetSelectedItem();
    if (hParent == NULL)
        return;
    CPlugHole* pPlugHole = GetSelectedPlugHole();

    // Channel items come before the items of child plugholes.
    HTREEITEM hInsertAfter = TVI_FIRST;
    for (HTREEITEM hChild = m_Tree.GetChildItem(hParent); hChild != NULL;
         hChild = m_Tree.GetNextSiblingItem(hChild))
    {
        CProtocolTreeNode* pNode = GetItemNode(hChild);
        if (pNode == NULL || !pNode->IsChannel())
            break;
        hInsertAfter = hChild;
    }

    // A new channel starts with the disabled image when the page has a disabled bitmap, otherwise
    // with the common channel image.
    int nImage = GetDisabledBitmapID() != 0 ? GetDisabledImage() : GetChannelImage();
    auto pNode = std::make_unique<CProtocolTreeChannelNode>(this, pPlugHole, pChannel, nImage);
    AddChannelDialogs(pNode->m_Dialogs);
    CString text = pNode->GetText();
    HTREEITEM hItem = InsertNode(std::move(pNode), text, hParent, hInsertAfter);
    m_Tree.Expand(hParent, TVE_EXPAND);
    if (hItem != NULL)
        m_Tree.SelectItem(hItem);

    if (bFocusOnAdd)
        if (CWnd* pDelete = GetDlgItem(GetDeleteButtonID()))
            pDelete->SetFocus();
}

// Removes the selected item and its subtree from the tree only. Model objects are left to
// DeleteSelectedChannel, which OnKeyDown calls first. The node stays in m_Nodes.
void CProtocolTreePropertyPage::DeleteSelectedItem()
{
    if (m_Tree.m_hWnd == NULL)
        return;
    bool bFocusOnDelete = FocusIsOn(GetDeleteButtonID());
    HTREEITEM hItem = m_Tree.GetSelectedItem();
    if (hItem == NULL)
        return;

    // The flag makes the selection handlers and SaveCurrentChildDlg skip saving while the tree
    // moves the selection.
    m_bDeleting = TRUE;
    if (CProtocolTreeChildDlg* pDialog = CurrentTabDialog(); pDialog != NULL && pDialog->m_hWnd != NULL)
        pDialog->ShowWindow(SW_HIDE);
    m_Tabs.DeleteAllItems();
    if (m_hCurrentItem == hItem)
        m_hCurrentItem = NULL;
    // The tree selects a neighbour; the deleted item's child is not saved.
    m_Tree.DeleteItem(hItem);
    m_bDeleting = FALSE;

    // If Delete had focus and is now disabled, focus moves to Add.
    if (bFocusOnDelete && !ButtonEnabled(GetDeleteButtonID()))
        if (CWnd* pAdd = GetDlgItem(GetAddButtonID()))
            pAdd->SetFocus();
}

// By default no channel is created and none deleted, so Insert adds no item and Delete only
// removes the tree item.
void CProtocolTreePropertyPage::CreateNewChannel(CProtocolChannel*&) {}

void CProtocolTreePropertyPage::DeleteSelectedChannel() {}

// Delete and Insert act only while the matching page button is enabled. Insert adds a tree item
// only when CreateNewChannel produced a channel.
void CProtocolTreePropertyPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE && ButtonEnabled(GetDeleteButtonID()))
    {
        DeleteSelectedChannel();
        DeleteSelectedItem();
        return;
    }
    if (nChar == VK_INSERT && ButtonEnabled(GetAddButtonID()))
    {
        CProtocolChannel* pChannel = NULL;
        CreateNewChannel(pChannel);
        if (pChannel != NULL)
            AddChannelItem(pChannel);
        return;
    }
    CCustomPropertyPage::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The item under the cursor is selected first. The menu appears only when a menu ID exists, the
// point is on an item and Add or Delete is enabled. Submenu 1 is used when Add is enabled,
// otherwise submenu 2, and its commands go to the page.
void CProtocolTreePropertyPage::OnContextMenu(CWnd*, CPoint point)
{
    int nMenuID = GetContextMenuID();
    if (nMenuID == 0 || m_Tree.m_hWnd == NULL)
        return;
    CPoint client = point;
    m_Tree.ScreenToClient(&client);
    HTREEITEM hItem = m_Tree.HitTest(client);
    // Also clears the selection when the point is on no item.
    m_Tree.SelectItem(hItem);
    bool bAdd = ButtonEnabled(GetAddButtonID());
    bool bDelete = ButtonEnabled(GetDeleteButtonID());
    if ((!bAdd && !bDelete) || hItem == NULL)
        return;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(nMenuID)))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(bAdd ? 1 : 2))
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

// A help ID given in lParam is used first; otherwise the current tab's dialog names the topic for
// the selected plughole.
LRESULT CProtocolTreePropertyPage::OnCommandHelp(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0)
    {
        WinHelp(static_cast<DWORD_PTR>(lParam));
        return TRUE;
    }
    if (CProtocolTreeChildDlg* pDialog = CurrentTabDialog())
    {
        WinHelp(pDialog->GetHelpID(GetSelectedPlugHole()));
        return TRUE;
    }
    // No tab: the page's own help.
    return CCustomPropertyPage::OnCommandHelp(wParam, lParam);
}

// By default a plughole that takes part has exactly one channel, and one that does not has none.
int CProtocolTreePropertyPage::GetChannelCount(CPlugHole* pPlugHole)
{
    return PlugHoleTakesPart(pPlugHole) ? 1 : 0;
}

// By default every channel counts as enabled, and a plughole node carries no channel object.
BOOL CProtocolTreePropertyPage::IsChannelEnabled(CPlugHole*, CProtocolChannel*)
{
    return TRUE;
}

CProtocolChannel* CProtocolTreePropertyPage::GetPlugHoleChannel(CPlugHole*)
{
    return NULL;
}

// Replaces the array without rebuilding; the tree shows it at the next BuildTree.
void CProtocolTreePropertyPage::SetPlugHoleArray(CPlugHoleArray* pPlugHoles)
{
    m_pPlugHoles = pPlugHoles;
}

// 0 means no context menu, and OnContextMenu then shows nothing.
int CProtocolTreePropertyPage::GetContextMenuID()
{
    return 0;
}

int CProtocolTreePropertyPage::GetHeadingTextID()
{
    return IDS_INTERFACES;
}

int CProtocolTreePropertyPage::GetHeadingImage()
{
    return InterfacesHeadingImage;
}

int CProtocolTreePropertyPage::GetBundleHeadingTextID()
{
    return IDS_MULTILINK_BUNDLES;
}

int CProtocolTreePropertyPage::GetBundleHeadingImage()
{
    return MultilinkBundlesHeadingImage;
}

int CProtocolTreePropertyPage::GetEnabledImage()
{
    return m_nEnabledImage;
}

int CProtocolTreePropertyPage::GetDisabledImage()
{
    return m_nDisabledImage;
}

int CProtocolTreePropertyPage::GetChannelImage()
{
    return m_nChannelImage;
}

// Both IDs are 0 by default, so the page shows no state images; a nonzero enabled ID turns them on
// in CreateImageList.
int CProtocolTreePropertyPage::GetDisabledBitmapID()
{
    return 0;
}

int CProtocolTreePropertyPage::GetEnabledBitmapID()
{
    return 0;
}

// Channel nodes carry their plughole too. The result is NULL for headings or when nothing is
// selected.
CPlugHole* CProtocolTreePropertyPage::GetSelectedPlugHole()
{
    CProtocolTreeNode* pNode = SelectedNode();
    return pNode != NULL ? pNode->m_pPlugHole : NULL;
}

CProtocolChannel* CProtocolTreePropertyPage::GetSelectedChannel()
{
    CProtocolTreeNode* pNode = SelectedNode();
    return pNode != NULL ? pNode->m_pChannel : NULL;
}

// Renames m_hCurrentItem, or the selection when m_hCurrentItem is NULL, but does nothing while no
// item is selected.
void CProtocolTreePropertyPage::SetCurrentItemText(LPCTSTR lpszText)
{
    if (m_Tree.m_hWnd == NULL || m_Tree.GetSelectedItem() == NULL)
        return;
    HTREEITEM hItem = m_hCurrentItem != NULL ? m_hCurrentItem : m_Tree.GetSelectedItem();
    m_Tree.SetItemText(hItem, lpszText);
}

// Works only with state images, switching the current item between the enabled and disabled image.
void CProtocolTreePropertyPage::SetCurrentItemState(BOOL bEnabled)
{
    if (m_Tree.m_hWnd == NULL || GetEnabledBitmapID() == 0)
        return;
    HTREEITEM hItem = m_hCurrentItem != NULL ? m_hCurrentItem : m_Tree.GetSelectedItem();
    if (hItem == NULL)
        return;
    int nImage = bEnabled ? GetEnabledImage() : GetDisabledImage();
    m_Tree.SetItemImage(hItem, nImage, nImage);
}

// By default every plughole is included and no top-level item is removed after building.
BOOL CProtocolTreePropertyPage::IncludePlugHole(CPlugHole*, int)
{
    return TRUE;
}

BOOL CProtocolTreePropertyPage::RemovePlugHoleItem(CPlugHole*)
{
    return FALSE;
}
