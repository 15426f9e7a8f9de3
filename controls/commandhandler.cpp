/*
 * Passes host commands, with the context set by one of the two OnCmdMsg overloads, to the derived
 * handler's message map. It tries the received id first, then each id paired with it while the
 * menus and tool bars were merged. MergeMenus and MergeToolBars record these host/own pairs in two
 * parallel arrays through AddIDTranslation, and TranslateID walks them. The context stays in
 * members until the next command. A document that GetDocument opens from the data file is closed
 * at the start of the next routed command or in the destructor, unless ReleaseCreatedDocument
 * hands it over first. m_bBusy refuses any command that arrives while another is being routed.
 */
#include "controls/commandhandler.h"

#include "platform/win/files.h"

namespace
{
// GetMenuItemID returns this value for a popup item; items carrying it are never paired.
constexpr UINT kNoID = static_cast<UINT>(-1); // a popup's "id"

// The text of a command's string resource (prompt and tool tip), empty when
// it has none.
CString CommandText(UINT nID)
{
    CString text;
    if (!text.LoadString(nID))
        text.Empty();
    return text;
}

// A data file that may be opened: it exists and has no attribute but the
// archive bit (not read-only, hidden, system or a directory).
bool IsPlainWritableFile(const CString& strPath)
{
    if (strPath.IsEmpty())
        return false;
    DWORD attributes = GetFileAttributes(strPath);
    // FILE_ATTRIBUTE_NORMAL is also let through. A read-only file keeps FILE_ATTRIBUTE_READONLY
    // after the mask, so the result is false.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL)) == 0;
}
} // namespace

// The map is empty: entries come from the derived handler's map, which CCmdTarget::OnCmdMsg
// searches.
BEGIN_MESSAGE_MAP(CCommandHandler, CCmdTarget)
END_MESSAGE_MAP()

CCommandHandler::CCommandHandler(CRuntimeClass* pDocClass) : m_pDocClass(pDocClass) {}

CCommandHandler::~CCommandHandler()
{
    // A document opened for a command never outlives its handler.
    DeleteCreatedDocument();
}

// ---------------------------------------------------------------------------
// Commands

BOOL CCommandHandler::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo,
                               CDocument* pDocument, CMultiDocTemplate* pTemplate, CString& strDataFile,
                               CString& strExtraInfo)
{
    // A nested command is refused before it can overwrite the context of the command being routed.
    if (m_bBusy)
        return FALSE;
    m_pCurrentDocument = pDocument;
    m_pCurrentTemplate = pTemplate;
    m_strDataFile = strDataFile;
    m_strExtraInfo = strExtraInfo;
    return CommonOnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCommandHandler::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_bBusy)
        return FALSE;
    // With the context cleared, GetDocumentRuntimeClass gives NULL. A handler built with a
    // document class therefore routes no such command; only one built with NULL does.
    m_pCurrentDocument = NULL;
    m_pCurrentTemplate = NULL;
    m_strDataFile.Empty();
    m_strExtraInfo.Empty();
    return CommonOnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCommandHandler::CommonOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Set before the previous document is closed, so commands sent during that close or during a
    // handler are refused.
    m_bBusy = TRUE;
    // A document opened by GetDocument lives only until the next routed command, unless it has
    // been released.
    DeleteCreatedDocument();
    BOOL bResult = FALSE;
    // The class must be the same, not a derived one.
    if (m_pDocClass == NULL || GetDocumentRuntimeClass() == m_pDocClass)
    {
        // The id as received, then each recorded equivalent in turn.
        int nScan = 0;
        UINT nOffered = nID;
        for (;;)
        {
            if (CCmdTarget::OnCmdMsg(nOffered, nCode, pExtra, pHandlerInfo))
            {
                bResult = TRUE;
                break;
            }
            // Always translates the original nID, not the last offered id. Example with pairs
            // (100,200),(300,200) and nID 200: 200 is offered, then 100 (scan 1), then 300 (scan
            // 2), then 200 comes back and the loop ends.
            nOffered = TranslateID(nID, &nScan);
            if (nOffered == nID)
                break;
        }
    }
    m_bBusy = FALSE;
    return bResult;
}

void CCommandHandler::AddIDTranslation(UINT nHostID, UINT nOwnID)
{
    // A pair of equal ids would make TranslateID return nID itself and end CommonOnCmdMsg's scan
    // before later pairs.
    if (nHostID == nOwnID)
        return;
    for (INT_PTR i = 0; i < m_hostIDs.GetSize(); ++i)
    {
        DWORD host = m_hostIDs[i];
        DWORD own = m_ownIDs[i];
        // Duplicates are refused in either orientation. One id may still pair with several others.
        if ((host == nHostID && own == nOwnID) || (host == nOwnID && own == nHostID))
            return;
    }
    // The two arrays are parallel: index i of both is one pair, so they are always grown together.
    m_hostIDs.Add(nHostID);
    m_ownIDs.Add(nOwnID);
}

UINT CCommandHandler::TranslateID(UINT nID, int* pScanPosition)
{
    int nCount = static_cast<int>(m_hostIDs.GetSize());
    for (int i = pScanPosition != NULL ? *pScanPosition : 0; i < nCount; ++i)
    {
        // Matches on either side and returns the other side.
        if (m_hostIDs[i] == nID || m_ownIDs[i] == nID)
        {
            // The position moves past the match, so the next call continues from there.
            if (pScanPosition != NULL)
                *pScanPosition = i + 1;
            return m_hostIDs[i] == nID ? m_ownIDs[i] : m_hostIDs[i];
        }
    }
    if (pScanPosition != NULL)
        *pScanPosition = nCount;
    return nID;
}

// ---------------------------------------------------------------------------
// Context of the command

CDocument* CCommandHandler::GetDocument(BOOL bCreate)
{
    if (m_pCurrentDocument != NULL)
        return m_pCurrentDocument;
    if (m_pCreatedDocument != NULL)
        return m_pCreatedDocument;
    if (!bCreate || m_pCurrentTemplate == NULL || !IsPlainWritableFile(m_strDataFile))
        return NULL;
    // The document is opened without making it visible. A NULL result leaves nothing stored, so a
    // later call tries again.
    m_pCreatedDocument = m_pCurrentTemplate->OpenDocumentFile(m_strDataFile, FALSE);
    return m_pCreatedDocument;
}

CRuntimeClass* CCommandHandler::GetDocumentRuntimeClass()
{
    if (m_pCurrentDocument != NULL)
        return m_pCurrentDocument->GetRuntimeClass();
    if (m_pCurrentTemplate != NULL)
        return m_pCurrentTemplate->m_pDocClass;
    return NULL;
}

void CCommandHandler::DeleteCreatedDocument()
{
    CDocument* pDocument = m_pCreatedDocument;
    // Cleared before the close, so any call made during it finds no created document.
    m_pCreatedDocument = NULL;
    if (pDocument == NULL)
        return;
    // Opened invisibly, it still has its (hidden) frame: closing removes the
    // frame with the document.
    if (pDocument->GetFirstViewPosition() != NULL)
    {
        // With auto-delete on, OnCloseDocument deletes the document after destroying its frames.
        pDocument->m_bAutoDelete = TRUE;
        pDocument->OnCloseDocument();
    }
    else
        delete pDocument;
}

void CCommandHandler::ReleaseCreatedDocument()
{
    // The document is not closed; the destructor and the next command leave it alone.
    m_pCreatedDocument = NULL;
}

CString CCommandHandler::GetExtraInfo(const CString& strKey)
{
    CString strFind = strKey + "=";
    // Takes the first occurrence anywhere in the text, not only at a line start.
    int nStart = m_strExtraInfo.Find(strFind);
    if (nStart < 0)
        return CString();
    nStart += strFind.GetLength();
    int nEnd = m_strExtraInfo.Find('\n', nStart);
    if (nEnd < 0)
        nEnd = m_strExtraInfo.GetLength();
    // Example: text "NAME=r1\nPORT=23", key "PORT": "PORT=" is found at 8, so start is 13. With no
    // '\n' after it, end is 15 and the result is "23".
    return m_strExtraInfo.Mid(nStart, nEnd - nStart);
}

// ---------------------------------------------------------------------------
// Merging

BOOL CCommandHandler::MergeMenus(CMenu* pHostMenu, int nIDMenuResource)
{
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(nIDMenuResource)))
        return FALSE;
    BOOL bResult = MergeMenus(pHostMenu, &menu);
    // The host receives newly created items and popups, so the loaded menu can be destroyed.
    menu.DestroyMenu();
    return bResult;
}

BOOL CCommandHandler::MergeMenus(CMenu* pHostMenu, CMenu* pOwnMenu)
{
    if (pHostMenu == NULL || pOwnMenu == NULL || !IsMenu(pHostMenu->m_hMenu) || !IsMenu(pOwnMenu->m_hMenu))
        return FALSE;
    UINT nOwnCount = pOwnMenu->GetMenuItemCount();
    for (UINT nOwn = 0; nOwn < nOwnCount; ++nOwn)
    {
        // Texts compare whole, ampersands and accelerator text included.
        CString strOwn;
        pOwnMenu->GetMenuString(nOwn, strOwn, MF_BYPOSITION);
        UINT nOwnID = pOwnMenu->GetMenuItemID(static_cast<int>(nOwn));
        // Re-read for each own item because appends grow the host menu.
        UINT nHostCount = pHostMenu->GetMenuItemCount();
        UINT nMatch = nHostCount;
        for (UINT nHost = 0; nHost < nHostCount; ++nHost)
        {
            CString strHost;
            pHostMenu->GetMenuString(nHost, strHost, MF_BYPOSITION);
            // Empty texts match too. An own separator therefore meets the host's first separator,
            // gets no pair (both ids are 0) and is not added.
            if (strHost == strOwn)
            {
                nMatch = nHost;
                break;
            }
        }
        CMenu* pOwnSubMenu = pOwnMenu->GetSubMenu(static_cast<int>(nOwn));
        if (nMatch < nHostCount)
        {
            UINT nHostID = pHostMenu->GetMenuItemID(static_cast<int>(nMatch));
            if (nHostID != kNoID && nOwnID != kNoID && nHostID != nOwnID)
                AddIDTranslation(nHostID, nOwnID);
        }
        else
        {
            UINT nState = pOwnMenu->GetMenuState(nOwn, MF_BYPOSITION);
            // A popup's item count sits in the high byte of its state.
            if (nState & MF_POPUP)
                nState &= 0xFF;
            // MF_BYPOSITION at nHostCount appends at the end.
            UINT nFlags = MF_BYPOSITION | (nState & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_MENUBREAK |
                                                     MF_MENUBARBREAK | MF_SEPARATOR));
            if (pOwnSubMenu != NULL)
            {
                CMenu popup;
                popup.CreatePopupMenu();
                // Detach hands the new popup's handle to the host menu, so the temporary CMenu
                // does not destroy it.
                pHostMenu->InsertMenu(nHostCount, nFlags | MF_POPUP,
                                      reinterpret_cast<UINT_PTR>(popup.Detach()), strOwn);
            }
            else
                pHostMenu->InsertMenu(nHostCount, nFlags, nOwnID, strOwn);
        }
        // For an unmatched item nMatch equals the position it was just appended at. The new empty
        // popup is filled here by the recursion.
        CMenu* pHostSubMenu = pHostMenu->GetSubMenu(static_cast<int>(nMatch));
        if (pHostSubMenu != NULL && pOwnSubMenu != NULL)
            MergeMenus(pHostSubMenu, pOwnSubMenu);
    }
    return TRUE;
}

BOOL CCommandHandler::MergeToolBars(CToolBar* pHostToolBar, int nIDToolBarResource, int nInsertPos)
{
    if (pHostToolBar == NULL || pHostToolBar->m_hWnd == NULL || pHostToolBar->GetParent() == NULL)
        return FALSE;
    // The resource is read through a tool bar of its own, kept hidden while
    // it lives.
    CToolBar ownBar;
    // Created without WS_VISIBLE, so the bar is never shown.
    if (!ownBar.Create(pHostToolBar->GetParent(), WS_CHILD | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !ownBar.LoadToolBar(static_cast<UINT>(nIDToolBarResource)))
        return FALSE;

    int nButtons = ownBar.GetCount();
    int nFirstImage = -1;
    BOOL bInserted = FALSE;
    for (int i = 0; i < nButtons; ++i)
    {
        UINT nOwnID = ownBar.GetItemID(i);
        CString strOwn = CommandText(nOwnID);
        BOOL bMatched = FALSE;
        // The host count is re-read, so buttons inserted earlier in this loop are also candidates.
        for (int j = 0; j < pHostToolBar->GetCount() && !bMatched; ++j)
        {
            UINT nHostID = pHostToolBar->GetItemID(j);
            // Commands without a string both give empty text and match each other.
            if (CommandText(nHostID) != strOwn)
                continue;
            if (nHostID != kNoID && nOwnID != kNoID && nHostID != nOwnID)
                AddIDTranslation(nHostID, nOwnID);
            bMatched = TRUE;
        }
        if (bMatched)
            continue;
        TBBUTTON button;
        ownBar.GetButton(i, &button);
        if (!bInserted)
            nFirstImage = pHostToolBar->AddBitmap(nButtons, static_cast<UINT>(nIDToolBarResource));
        // The button keeps its own image of the resource's strip, wherever
        // separators stand before it.
        if (!(button.fsStyle & TBSTYLE_SEP))
            button.iBitmap = nFirstImage >= 0 ? button.iBitmap + nFirstImage : -1;
        // The post-increment keeps the inserted buttons in resource order.
        pHostToolBar->InsertButton(nInsertPos++, &button);
        bInserted = TRUE;
    }
    // The trailing separator is added only when at least one button went in.
    if (bInserted)
    {
        TBBUTTON separator{};
        separator.fsState = TBSTATE_ENABLED;
        separator.fsStyle = TBSTYLE_SEP;
        pHostToolBar->InsertButton(nInsertPos, &separator);
    }
    ownBar.DestroyWindow();
    return TRUE;
}
