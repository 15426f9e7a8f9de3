// The protocol tree page: the common page of the per-interface protocol
// editors. On the left a tree of the router's interfaces (plugholes) under
// the "Interfaces" heading, each interface that runs the protocol with its
// protocol channels below it, and multilink bundles under "Multilink
// Bundles"; on the right a tab control whose tabs are modeless child dialogs
// that edit the selected item; below the tree Add and Delete.
//
// CProtocolTreePropertyPage does everything that is common; a concrete page
// derives from it and from CProtocolTreeChildDlg for its children and
// supplies the protocol through the virtual operations. The derived page's
// message map routes the tree's TVN_SELCHANGING and TVN_SELCHANGED and the
// tab control's TCN_SELCHANGING and TCN_SELCHANGE to OnTreeSelChanging,
// OnTreeSelChanged, OnTabSelChanging and OnTabSelChange; its Add button
// calls CreateNewChannel and AddChannelItem, its Delete button
// DeleteSelectedChannel and DeleteSelectedItem.
//
// The page works on the editor's copies: the plughole array it is given is
// the editor's copy, and the channels belong to those copied plugholes.
#pragma once

#include "ambrel/core/custompropertysheet.h"
#include "ambrel/core/interfaceimages.h"

#include <memory>
#include <vector>

class CPlugHole;
class CPlugHoleArray;
class CProtocolChannel;
class CProtocolTreeChildDlg;
class CProtocolTreePropertyPage;
class CRouterDoc;

#define IDS_MULTILINK_BUNDLES 5416
#define IDS_INTERFACES 5417

// The child dialogs that get a tab for a node, in tab order; the page owns
// the dialogs.
using CProtocolTreeDialogList = std::vector<CProtocolTreeChildDlg*>;

// Kinds of tree nodes (CProtocolTreeNode::GetKind).
enum ProtocolTreeNodeKind : int
{
    NodePlugHole = 0,
    NodeInactivePlugHole = 1,
    NodeChannel = 2,
    NodeHeading = 3,
};

// The item data of every tree item; owned by the page, which keeps every
// node it ever inserted until it is destroyed.
class CProtocolTreeNode
{
public:
    CProtocolTreeNode(CProtocolTreePropertyPage* pPage, CPlugHole* pPlugHole, CProtocolChannel* pChannel,
                      int nImage);
    virtual ~CProtocolTreeNode() = default;
    CProtocolTreeNode(const CProtocolTreeNode&) = delete;
    CProtocolTreeNode& operator=(const CProtocolTreeNode&) = delete;

    // The item's label.
    virtual CString GetText() = 0;
    virtual int GetKind() { return -1; }
    virtual BOOL IsPlugHole() { return FALSE; }
    virtual BOOL IsChannel() { return FALSE; }

    void AddDialog(CProtocolTreeChildDlg* pDialog) { m_Dialogs.push_back(pDialog); }
    // The first dialog after pAfter (from the start when it is NULL) that is
    // applicable to this node's plughole and channel; NULL when none is left.
    CProtocolTreeChildDlg* GetNextApplicableDialog(CProtocolTreeChildDlg* pAfter);

    CProtocolTreePropertyPage* m_pPage;
    CPlugHole* m_pPlugHole;       // NULL for headings
    CProtocolChannel* m_pChannel; // NULL for headings and plugholes that do not take part
    int m_nImage;
    CProtocolTreeDialogList m_Dialogs;
};

// A plughole that takes part in the page's protocol.
class CProtocolTreePlugHoleNode : public CProtocolTreeNode
{
public:
    using CProtocolTreeNode::CProtocolTreeNode;
    CString GetText() override;
    int GetKind() override { return NodePlugHole; }
    BOOL IsPlugHole() override { return TRUE; }
};

// A plughole that does not take part.
class CProtocolTreeInactivePlugHoleNode : public CProtocolTreeNode
{
public:
    using CProtocolTreeNode::CProtocolTreeNode;
    CString GetText() override;
    int GetKind() override { return NodeInactivePlugHole; }
};

class CProtocolTreeChannelNode : public CProtocolTreeNode
{
public:
    using CProtocolTreeNode::CProtocolTreeNode;
    CString GetText() override;
    int GetKind() override { return NodeChannel; }
    BOOL IsChannel() override { return TRUE; }
};

// The "Interfaces" and "Multilink Bundles" headings (the tree shows the
// heading text the page loads).
class CProtocolTreeHeadingNode : public CProtocolTreeNode
{
public:
    using CProtocolTreeNode::CProtocolTreeNode;
    CString GetText() override;
    int GetKind() override { return NodeHeading; }
};

// The base of the child dialogs: a modeless child of the page, placed over
// the page's frame control and shown in a tab.
class CProtocolTreeChildDlg : public CDialog
{
    DECLARE_DYNAMIC(CProtocolTreeChildDlg)

public:
    // The first argument is not used.
    CProtocolTreeChildDlg(UINT nUnused, CProtocolTreePropertyPage* pPage, UINT nIDTemplate);
    ~CProtocolTreeChildDlg() override = default;

    // Creates the dialog with the page (when given) as owner and parent, then
    // InitControls. FALSE (and the save-failed flag cleared) on failure.
    BOOL Create(UINT nIDTemplate, CWnd* pPage = NULL) override;
    // Sets up the child's controls and sets the initialised flag.
    virtual BOOL InitControls() = 0;
    // Moves the child, hidden, over the page's control nFrameID and lets the
    // tab key move into its controls.
    virtual void PlaceInFrame(int nFrameID);
    // Whether the child gets a tab for a node of the plughole and channel
    // (either may be NULL).
    virtual BOOL IsApplicable(CPlugHole* pPlugHole, CProtocolChannel* pChannel) = 0;
    virtual int GetDialogID();
    // The template id + 0x20000.
    virtual DWORD GetHelpID(CPlugHole* pPlugHole);
    // Fills the controls from the channel (NULL for nodes without one).
    virtual void LoadFromChannel(CProtocolChannel* pChannel);
    // Validates the controls and writes them into the channel (NULL for
    // nodes without one); FALSE keeps the user on this child.
    virtual BOOL SaveToChannel(CProtocolChannel* pChannel);
    // Enables or disables dependent controls (0: all).
    virtual void UpdateControls(int nWhich);
    // Loads the tab title into m_strTitle.
    virtual void LoadTitle() = 0;
    virtual CString& GetTitle() { return m_strTitle; }
    virtual void OnBeforeSave();
    virtual void OnAfterSave();

    // TRUE when the focus is on the control nID or on the page's Delete
    // button: kill-focus handlers skip validation on the way to Delete.
    BOOL IsFocusOn(int nID);

    CProtocolTreePropertyPage* m_pPage;
    CString m_strTitle;
    BOOL m_bInitialised = FALSE;
    // Set by the page when SaveToChannel refused; derived children read and
    // clear it in their own kill-focus handling.
    BOOL m_bSaveFailed = FALSE;
    CString m_strText;
    UINT m_nDialogID;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Help asked in the child is the page's context help.
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

class CProtocolTreePropertyPage : public CCustomPropertyPage
{
    DECLARE_DYNAMIC(CProtocolTreePropertyPage)

public:
    // The word is not used.
    CProtocolTreePropertyPage(CRouterDoc* pDoc, CPlugHoleArray* pPlugHoles, WORD wUnused, UINT nIDTemplate,
                              UINT nIDCaption = 0);
    CProtocolTreePropertyPage(CRouterDoc* pDoc, CPlugHoleArray* pPlugHoles, WORD wUnused,
                              LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CProtocolTreePropertyPage() override;

    // ---- What a derived page supplies
    // The child dialogs of each kind of node, in tab order.
    virtual void AddHeadingDialogs(CProtocolTreeDialogList& dialogs) = 0;
    virtual void AddChannelDialogs(CProtocolTreeDialogList& dialogs) = 0;
    virtual void AddInactivePlugHoleDialogs(CProtocolTreeDialogList& dialogs) = 0;
    virtual void AddPlugHoleDialogs(CProtocolTreeDialogList& dialogs) = 0;
    // Constructs each child, Create(template, this), PlaceInFrame(GetChildFrameID()).
    virtual void CreateChildDialogs() = 0;
    virtual void InitChildDialogPointers() = 0;
    // The derived page calls it itself when it is destroyed.
    virtual void DestroyChildDialogs() = 0;
    // A new channel for the selected plughole, attached to its channel
    // bundle; the caller sets pChannel to NULL first.
    virtual void CreateNewChannel(CProtocolChannel*& pChannel);
    // Inserts the item of a new channel under the selected item and selects it.
    virtual void AddChannelItem(CProtocolChannel* pChannel);
    // Removes the selected item; its node stays until the page goes.
    virtual void DeleteSelectedItem();
    // Removes the selected channel from the model before its item goes.
    virtual void DeleteSelectedChannel();

    // ---- Notifications (routed by the derived page's message map)
    virtual void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void OnTabSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    virtual void ShowCurrentChildDlg();
    // Saves the child of the current tab into the selected node's channel;
    // FALSE keeps the user where they are.
    virtual BOOL SaveCurrentChildDlg();
    // The final check of a channel after its child saved it.
    virtual BOOL AcceptChannel(CProtocolChannel* pChannel, CProtocolTreeNode* pNode);

    // ---- The protocol's view of the plugholes
    virtual BOOL PlugHoleTakesPart(CPlugHole* pPlugHole) = 0;
    virtual int GetChannelCount(CPlugHole* pPlugHole);
    virtual BOOL IsChannelEnabled(CPlugHole* pPlugHole, CProtocolChannel* pChannel);
    virtual CProtocolChannel* GetChannel(CPlugHole* pPlugHole, int nIndex) = 0;
    virtual CProtocolChannel* GetPlugHoleChannel(CPlugHole* pPlugHole);
    virtual void SetPlugHoleArray(CPlugHoleArray* pPlugHoles);
    virtual void UpdateAddDeleteButtons(BOOL bIsPlugHole, BOOL bIsChannel, CPlugHole* pPlugHole,
                                        CProtocolChannel* pChannel) = 0;

    // ---- Controls and resources of the derived page
    virtual int GetChildFrameID() = 0;
    virtual int GetTabCtrlID() = 0;
    virtual int GetTreeCtrlID() = 0;
    virtual int GetAddButtonID() = 0;
    virtual int GetDeleteButtonID() = 0;
    virtual int GetContextMenuID();
    virtual int GetHeadingTextID();
    virtual int GetHeadingImage();
    virtual int GetBundleHeadingTextID();
    virtual int GetBundleHeadingImage();
    virtual int GetEnabledImage();
    virtual int GetDisabledImage();
    virtual int GetChannelImage();
    virtual int GetChannelBitmapID() = 0;
    virtual int GetSpareBitmapID() = 0;
    virtual int GetFirstBitmapID() = 0;
    virtual int GetDisabledBitmapID();
    virtual int GetEnabledBitmapID();

    virtual CPlugHole* GetSelectedPlugHole();
    virtual CProtocolChannel* GetSelectedChannel();
    virtual void CreateImageList();
    // Sets the label of the current item (the selected one when there is no
    // current item); children call it when a name in the label changed.
    virtual void SetCurrentItemText(LPCTSTR lpszText);
    virtual void SetCurrentItemState(BOOL bEnabled);
    // Whether the plughole is shown at all (the second argument is 0).
    virtual BOOL IncludePlugHole(CPlugHole* pPlugHole, int nUnused);
    // TRUE removes a top-level plughole's item again right after it and its
    // children were inserted.
    virtual BOOL RemovePlugHoleItem(CPlugHole* pPlugHole);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The node of an item (NULL for none).
    CProtocolTreeNode* GetItemNode(HTREEITEM hItem) const;
    CTreeCtrl& GetTree() { return m_Tree; }
    CTabCtrl& GetTabs() { return m_Tabs; }
    CImageList& GetImageList() { return m_ImageList; }
    // Every node ever inserted, in order.
    const std::vector<std::unique_ptr<CProtocolTreeNode>>& GetNodes() const { return m_Nodes; }
    HTREEITEM GetHeadingItem() const { return m_hHeadingItem; }
    HTREEITEM GetBundleHeadingItem() const { return m_hBundleHeadingItem; }
    HTREEITEM GetCurrentItem() const { return m_hCurrentItem; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    CRouterDoc* m_pDocument;
    CPlugHoleArray* m_pPlugHoles;
    HTREEITEM m_hHeadingItem = NULL;
    HTREEITEM m_hBundleHeadingItem = NULL;
    HTREEITEM m_hCurrentItem = NULL;
    BOOL m_bInitialised = FALSE;
    BOOL m_bDeleting = FALSE;
    // While set, changing tabs does not save the child being left.
    BOOL m_bSkipTabSave = FALSE;
    // While set, every activation empties and rebuilds the tree.
    BOOL m_bRebuild = FALSE;
    // Multilink bundles get their own heading.
    BOOL m_bBundlesShown = FALSE;
    std::vector<std::unique_ptr<CProtocolTreeNode>> m_Nodes;
    // Whatever a derived page puts here is deleted with the page.
    std::vector<std::unique_ptr<CObject>> m_OwnedObjects;
    CTreeCtrl m_Tree;
    CTabCtrl m_Tabs;
    CImageList m_ImageList;
    CBitmap m_FirstBitmap;
    CBitmap m_ChannelBitmap;
    CBitmap m_EnabledBitmap;
    CBitmap m_DisabledBitmap;
    int m_nChannelImage = 0;
    int m_nEnabledImage = 0;
    int m_nDisabledImage = 0;

    DECLARE_MESSAGE_MAP()

private:
    // The template has the five controls the page needs; false also reports
    // which one is missing.
    bool CheckTemplateControls();
    void BuildTree();
    HTREEITEM InsertHeading(int nTextID, int nImage);
    HTREEITEM InsertPlugHole(HTREEITEM hParent, CPlugHole* pPlugHole);
    void InsertChildren(HTREEITEM hParent, CPlugHole* pPlugHole, std::vector<UINT>& path);
    HTREEITEM InsertNode(std::unique_ptr<CProtocolTreeNode> pNode, LPCTSTR lpszText, HTREEITEM hParent,
                         HTREEITEM hInsertAfter);
    int StateImage(CPlugHole* pPlugHole, CProtocolChannel* pChannel);
    void FillTabs(CProtocolTreeNode* pNode);
    CProtocolTreeChildDlg* TabDialog(int nTab);
    CProtocolTreeChildDlg* CurrentTabDialog();
    CProtocolTreeNode* SelectedNode();
    bool FocusIsOn(int nID);
    bool ButtonEnabled(int nID);

    bool m_bTemplateComplete = false;
};
