// CCommandHandler: the command target through which a router plug-in lives in
// the host's frame. The plug-in derives its handler from it, merges its menu
// and tool bar into the host's (recording which host command stands for which
// of its own), and receives the host's commands with their context: the open
// document or the owning template, the data-file path and "KEY=value" lines.
#pragma once

#include "platform/ui/ui.h"

class AFX_EXT_CLASS CCommandHandler : public CCmdTarget
{
public:
    // pDocClass: the only document class this handler serves (NULL: any).
    explicit CCommandHandler(CRuntimeClass* pDocClass = NULL);
    ~CCommandHandler() override;
    CCommandHandler(const CCommandHandler&) = delete;
    CCommandHandler& operator=(const CCommandHandler&) = delete;

    // Merges the own menu into the host's, item by item (matched by their
    // whole text); FALSE when either menu is missing.
    virtual BOOL MergeMenus(CMenu* pHostMenu, CMenu* pOwnMenu);
    // The same with the own menu loaded from a menu resource of the chain;
    // FALSE when there is no such resource.
    virtual BOOL MergeMenus(CMenu* pHostMenu, int nIDMenuResource);
    // Inserts the tool-bar resource's buttons that the host bar lacks
    // (matched by their commands' strings) at nInsertPos, followed by a
    // separator; FALSE when the resource cannot be loaded.
    virtual BOOL MergeToolBars(CToolBar* pHostToolBar, int nIDToolBarResource, int nInsertPos);
    // A host command with its context; FALSE at once while another command
    // is being routed.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo,
                          CDocument* pDocument, CMultiDocTemplate* pTemplate, CString& strDataFile,
                          CString& strExtraInfo);
    // A command routed without context (the context of the last one is
    // cleared).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The command's document; else the one opened earlier by this handler;
    // else, with bCreate, the data file opened through the template
    // (invisibly) when it is a plain, writable file. NULL otherwise.
    CDocument* GetDocument(BOOL bCreate);
    // The class of the command's document, else of its template's
    // documents, else NULL.
    CRuntimeClass* GetDocumentRuntimeClass();
    // Closes the document opened by GetDocument (if any) and forgets it.
    void DeleteCreatedDocument();
    // Forgets the document opened by GetDocument: the caller owns it now.
    void ReleaseCreatedDocument();
    // The value of "KEY=" in the command's extra information, up to the
    // next "\n"; empty when the key does not occur.
    CString GetExtraInfo(const CString& strKey);

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL CommonOnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
    void AddIDTranslation(UINT nHostID, UINT nOwnID);
    // The next equivalent of nID from *pScanPosition on (0 when NULL); nID
    // itself when no further pair holds it.
    UINT TranslateID(UINT nID, int* pScanPosition);

    BOOL m_bBusy = FALSE;
    CRuntimeClass* m_pDocClass;
    CDocument* m_pCurrentDocument = NULL;
    CDocument* m_pCreatedDocument = NULL;
    CMultiDocTemplate* m_pCurrentTemplate = NULL;
    CString m_strDataFile;
    CString m_strExtraInfo;
    CDWordArray m_hostIDs;
    CDWordArray m_ownIDs;
};
