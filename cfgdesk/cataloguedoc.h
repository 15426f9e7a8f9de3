// The catalogue document and list view and the BOOTP table document and view
// as the start-up knows them: the templates hold these classes, and the
// start-up, the command executor and the main frame's plug-in messages call
// the operations below. The catalogue's rows, its dialogs and the BOOTP
// table's editor build on these classes; until then the operations keep to
// what the start-up needs: an empty catalogue, nothing opened or imported.
#pragma once

#include "cfgdesk/listviewex.h"

class CUip_cfgdeskDoc : public CDocument
{
    DECLARE_DYNCREATE(CUip_cfgdeskDoc)
public:
    CUip_cfgdeskDoc();
    ~CUip_cfgdeskDoc() override;

    // A directory is imported, a catalogue database merged, a data file
    // opened (and entered when it is not listed).
    virtual void OpenOrImportPath(const CString& strPath, BOOL bShow);
    // Opens the configuration that best matches a valid IP address.
    virtual void OpenBestMatchForAddress(const CString& strIPAddress);
    // The New Router Configuration dialog; bAtStart: offered at most once.
    virtual void NewConfiguration(BOOL bAtStart);
    virtual BOOL LoadRouter(const CString& strRouterName, const CString& strConfigName);
    virtual void OnConfigSaving(CDocument* pRouterDoc);
    virtual void OnConfigDiscarded(CDocument* pRouterDoc);
    virtual void MarkConfigurationCurrent(const CString& strRouterName, const CString& strConfigName);

    // What the document was asked, in order (paths, addresses, "New" ...).
    CStringArray m_requests;
    BOOL m_bNewOffered = FALSE;

protected:
    afx_msg void OnRouterNew();
    DECLARE_MESSAGE_MAP()
};

class CUip_cfgdeskView : public cfgdesk::CListViewEx
{
    DECLARE_DYNCREATE(CUip_cfgdeskView)
public:
    CUip_cfgdeskView();
    ~CUip_cfgdeskView() override;

    CUip_cfgdeskDoc* GetDocument() const { return static_cast<CUip_cfgdeskDoc*>(m_pDocument); }
    int GetItemCount() const;
    // The row whose column holds the text, -1 when none.
    int FindRow(int nColumn, const CString& strText) const;
    // Calls the callback with each configuration's document and the argument.
    void ForEachConfiguration(WPARAM pfnCallback, LPARAM lParam);

    void OnInitialUpdate() override;

protected:
    void OnDraw(CDC* pDC) override;
};
