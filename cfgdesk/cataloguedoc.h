// The catalogue: its document, which owns every change of table Browser that
// follows a user command, a plug-in notification or an automation request,
// and its list view, which owns the rows in memory, shows and sorts them,
// carries out the Router menu's commands on the selected row and hands the
// others to the plug-in that owns the row. The BOOTP table's document and
// view sit beside them as the start-up knows them.
//
// Source files: cataloguedoc.cpp (the document), catalogueview.cpp (the
// view), cataloguedocdialogs.cpp (the operations that run a dialog and the
// import), cataloguedocauto.cpp (what automation asks of the document).
#pragma once

#include "cfgdesk/browserrecord.h"
#include "cfgdesk/dbconnection.h"
#include "cfgdesk/listviewex.h"
#include "cfgdesk/viewsettings.h"

#include <vector>

class CCurrentConfigRecord;
class CNewRouterConfigDlg;
class CRouterDLL;
class CImageList;
class CUip_cfgdeskView;

// Update hints of the catalogue's views: 0 after a configuration was added
// or opened, 1 after a row's values or flags changed.
inline constexpr LPARAM kHintRowAdded = 0;
inline constexpr LPARAM kHintRowChanged = 1;

namespace cfgdesk
{
// Runs one statement on the application's catalogue connection (-1 without
// one); a failure has shown the database error box.
int RunCatalogueStatement(LPCTSTR lpszSQL, const std::vector<CDbValue>& values = {});
// Opens a data file through the plug-in that serves the hardware type; a
// file that throws while it is read (or created, bAsNew) is reported with
// its path (messages 545 and 546). NULL on failure.
CDocument* OpenRouterDocument(const CString& strHardwareType, const CString& strDataFile, BOOL bMakeVisible,
                              BOOL bAsNew);
} // namespace cfgdesk

class CUip_cfgdeskDoc : public CDocument
{
    DECLARE_DYNCREATE(CUip_cfgdeskDoc)
public:
    CUip_cfgdeskDoc();
    ~CUip_cfgdeskDoc() override;

    // The title is always "Browser"; the window cannot be closed on its own;
    // the document closes only while no automation object waits for notices.
    void SetTitle(LPCTSTR lpszTitle) override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    void OnCloseDocument() override;

    // The catalogue list view (the first view), NULL without one.
    CUip_cfgdeskView* GetCatalogueView() const;

    // ---- New configurations, opening and import (cataloguedocdialogs.cpp)
    // The New Router Configuration flow; with bOnlyOnce it runs only while
    // the dialog has not been offered yet.
    virtual void NewConfiguration(BOOL bOnlyOnce);
    // The New Router Configuration dialog filled with the catalogue's name
    // lists, or NULL when they cannot be read. The caller deletes it.
    CNewRouterConfigDlg* CreateNewConfigDialog();
    // A directory is imported, a catalogue database merged, a data file
    // opened (and entered when it is not listed).
    virtual void OpenOrImportPath(const CString& strPath, BOOL bShow);
    void CopyConfiguration(const CString& strConfigName);
    void RenameConfiguration(const CString& strConfigName);
    // rows: the view's array of rows.
    void RenameRouter(const CString& strRouterName, CObArray& rows);
    // TRUE when the dialog applied a change.
    BOOL ChangeRouterSoftware(const CString& strConfigName);
    // The hardware type of a readable document file (empty otherwise), with
    // its router and configuration names when asked for.
    CString IdentifyDataFile(const CString& strDataFile, CString* pstrRouterName, CString* pstrConfigName);
    BOOL CanImport(const CString& strRouterName, const CString& strConfigName, const CString& strHardwareType,
                   const CString& strDataFile);
    void ImportDirectory(const CString& strDirectory);
    void ImportDatabase(const CString& strDatabaseFile);

    // ---- Automation (cataloguedocauto.cpp)
    BOOL FillCurrentConfigRecord(const CString& strConfigName, CCurrentConfigRecord* pRecord);

    // ---- Notifications of the plug-ins
    // A router document is about to be saved: its values go to its row.
    virtual void OnConfigSaving(CDocument* pRouterDoc);
    // The user declined to save a router document: its row's addresses go back.
    virtual void OnConfigDiscarded(CDocument* pRouterDoc);
    // The configuration was loaded into its router.
    virtual void MarkConfigurationCurrent(const CString& strRouterName, const CString& strConfigName);

    // ---- Rows
    // Writes the row's Loadable, Selected and Current and refreshes its item.
    void WriteRowFlags(cfgdesk::CBrowserRecord* pRow);
    // Adds a configuration whose document is open; FALSE when the insert fails.
    BOOL AddConfiguration(CDocument* pRouterDoc, const CString& strRouterName, const CString& strConfigName,
                          const CString& strHardwareType, const CString& strSoftwareVersion,
                          const CString& strSoftwareLicence, const CString& strDataFile);
    // Deletes the row, and with bWithFiles the data file and its companions.
    void DeleteConfiguration(const CString& strConfigName, BOOL bWithFiles);
    // FALSE while a document of that router is open.
    BOOL CanRenameRouter(const CString& strRouterName);
    // Empties the arrays given and fills them: router names with the hardware
    // type of each router's first row, configuration names, data files.
    BOOL ReadNameLists(CStringArray* pRouterNames, CStringArray* pHardwareTypes, CStringArray* pConfigNames,
                       CStringArray* pDataFiles);

    // ---- Documents
    // The open document of the data file among the hardware type's documents.
    CDocument* FindOpenDocument(const CString& strDataFile, const CString& strHardwareType);
    // Opens the configuration (a second window when it is open already).
    CDocument* OpenConfiguration(const CString& strConfigName, BOOL bMakeVisible);
    // Stores the hardware type and passes it to every plug-in.
    void SetNewRouterHW(const CString& strHardwareType);
    const CString& GetCurrentHardwareType() const { return m_strCurrentHardwareType; }

    // ---- Finding by address
    // The configuration that best matches the addresses given (an empty one is
    // not compared): current before selected before loadable before any.
    BOOL FindBestMatch(CString& rstrConfigName, const CString& strIPAddress,
                       const CString& strHardwareAddress);
    // Opens the best match of a valid IP address.
    virtual void OpenBestMatchForAddress(const CString& strIPAddress);

    // ---- Load, script and stop, carried out by the view
    virtual BOOL LoadRouter(const CString& strRouterName, const CString& strConfigName);
    BOOL ScriptRouter(const CString& strConfigName, CString* pstrScriptFile, CString* pstrLogFile,
                      CString* pstrImageFile, BOOL bOption1, BOOL bOption2, BOOL bOption3);
    void StopScript(const CString& strConfigName, BOOL bFlag);

    // The paths and addresses handed over by the command-line executor, in
    // order ("Path ...", "Address ..."): the host's own trace of them.
    CStringArray m_requests;

protected:
    afx_msg void OnRouterNew();
    afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // Clears Selected on the other selected rows with the row's IP address
    // (unless it is 0.0.0.0) and with its hardware address, writing them.
    void DeselectOthers(cfgdesk::CBrowserRecord* pRow);
    // A row of the same router (case ignored) with another configuration
    // name (case counted).
    BOOL HasOtherConfiguration(const cfgdesk::CBrowserRecord& row) const;
    // Brings the frame of the document's first view to the top.
    static void ActivateFirstFrame(CDocument* pRouterDoc);

    // The hardware type last passed to every plug-in.
    CString m_strCurrentHardwareType;
    // Raised once the New Router Configuration dialog has been prepared.
    BOOL m_bNewOffered = FALSE;
};

// The catalogue list: eleven logical columns over the rows of table Browser.
class CUip_cfgdeskView : public cfgdesk::CListViewEx
{
    DECLARE_DYNCREATE(CUip_cfgdeskView)
public:
    using CBrowserRecord = cfgdesk::CBrowserRecord;

    // Logical columns.
    enum
    {
        kColumnCurrent = 0,
        kColumnSelected,
        kColumnRouter,
        kColumnConfig,
        kColumnHardwareType,
        kColumnLicence,
        kColumnVersion,
        kColumnIPAddress,
        kColumnHardwareAddress,
        kColumnDate,
        kColumnFileName,
        kColumnCount
    };
    // The item images.
    enum
    {
        kImageCurrent = 0,
        kImageLoadable,
        kImageNotLoadable,
        kImageSelected,
        kImageNotSelected
    };

    CUip_cfgdeskView();
    ~CUip_cfgdeskView() override;

    CUip_cfgdeskDoc* GetDocument() const { return static_cast<CUip_cfgdeskDoc*>(m_pDocument); }

    // ---- Class library overrides
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    LPCTSTR GetCellText(DWORD_PTR dwItemData, int nColumn, int& isImage) override;

    // ---- Rows and items
    // The first row after pAfterRow (from the first when NULL) whose text in
    // the logical column (router, configuration, IP address, hardware address
    // or data file) equals strText, case ignored.
    CBrowserRecord* FindRow(const CString& strText, int nColumn, CBrowserRecord* pAfterRow = NULL) const;
    // The list index of the row's item, -1 when it has none.
    int FindItem(const CBrowserRecord* pRow) const;
    // The first selected item, -1 when none.
    int GetSelectedIndex() const;
    // The row of the first selected item, NULL when none.
    CBrowserRecord* GetSelectedRow() const;
    CBrowserRecord* GetItemRow(int nItem) const;
    // TRUE while the row is one of the view's rows (opening a row can end in
    // its deletion).
    BOOL HasRow(const CBrowserRecord* pRow) const;
    int GetItemCount() const;
    // Appends the row to the rows (bAddToRows) and its item to the list,
    // selects it when nothing is selected, and sorts when bSortNow.
    void AddRow(CBrowserRecord* pRow, BOOL bAddToRows, BOOL bSortNow);
    // Deletes the row's item; with bDeleteRecord also the row itself.
    void RemoveRow(CBrowserRecord* pRow, BOOL bDeleteRecord);
    CObArray& GetRows() { return m_rows; }
    INT_PTR GetRowCount() const { return m_rows.GetSize(); }
    CBrowserRecord* GetRow(INT_PTR nIndex) const
    {
        return static_cast<CBrowserRecord*>(m_rows.GetAt(nIndex));
    }

    // ---- Sorting, columns and filter
    // Makes the column the sort column (flipping its direction when it is
    // already and bToggle is set) and sorts.
    void SetSortColumn(int nColumn, BOOL bToggle);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL IsAscending(int nColumn) const { return m_bAscending[nColumn]; }
    BOOL IsCurrentOnly() const { return m_bCurrentOnly; }
    BOOL IsColumnShown(int nColumn) const { return m_bShown[nColumn]; }
    int GetColumnWidth(int nColumn) const { return m_nWidths[nColumn]; }
    // The list position of a shown logical column, and the logical column of
    // a list position (-1 when none).
    int ColumnPosition(int nColumn) const;
    int LogicalColumn(int nPosition) const;
    // The order of two rows by the sort column and its direction.
    int CompareRows(const CBrowserRecord* pRow1, const CBrowserRecord* pRow2) const;
    void SortItems();

    // ---- Row operations
    // Opens the row's document (offering to delete a row whose file or
    // plug-in is missing); NULL on failure.
    CDocument* OpenRow(CBrowserRecord* pRow, BOOL bMakeVisible);
    // Registers the row for (or takes it from) the next BOOTP load of its router.
    void SelectForLoad(CBrowserRecord* pRow, BOOL bSelect);
    BOOL LoadRouter(const CString& strRouterName, const CString& strConfigName);
    BOOL ScriptRouter(const CString& strConfigName, CString* pstrScriptFile, CString* pstrLogFile,
                      CString* pstrImageFile, BOOL bOption1, BOOL bOption2, BOOL bOption3);
    void StopScript(const CString& strConfigName, BOOL bFlag);
    // Calls the callback (void (*)(CDocument*, LPARAM)) with the document of
    // every configuration that can be read, and the argument.
    void ForEachConfiguration(WPARAM pfnCallback, LPARAM lParam);
    // The text of a logical column of a row, as the control asks for it
    // (column 1: "Yes" or "No"; column 0: empty).
    static CString CellText(const CBrowserRecord& row, int nColumn);
    // The text a plug-in receives with a command for the row.
    static CString MakeCommandText(const CBrowserRecord& row);

    // ---- The table
    BOOL LoadRows();
    void RefreshLoadability();
    void WriteAllRows();
    void RefillList();

    // ---- BrowseVw.ini
    void SetDefaults();
    BOOL ReadSettings();
    void WriteSettings();
    // The settings as the view holds them, and the file's path (empty when the
    // install directory is not known).
    cfgdesk::CViewSettings GetSettings() const;
    static CString GetSettingsPath();

protected:
    void InsertColumn(int nColumn);
    void DeleteColumn(int nColumn);
    // Inserts the row's item at the end of the list; its index.
    int InsertItem(CBrowserRecord* pRow);
    void EnsureSelectedVisible();
    static int ItemImage(const CBrowserRecord& row);
    // The owning plug-in and its template for the row's hardware type.
    CMultiDocTemplate* RowTemplate(const CBrowserRecord& row, CRouterDLL** ppOwner) const;
    // The document of the row when it is open.
    CDocument* OpenDocumentOf(const CBrowserRecord& row) const;
    void ModifySelected();
    void DeleteSelected();
    void ToggleColumn(int nColumn);
    void CheckMainMenuItem(UINT nID, BOOL bCheck);
    // The selected row's item under the mouse position, -1 when none.
    int ItemAt(CPoint point) const;

    afx_msg void OnDestroy();
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowColumn(UINT nID);
    afx_msg void OnUpdateShowColumn(CCmdUI* pCmdUI);
    afx_msg void OnCurrentOnly();
    afx_msg void OnUpdateCurrentOnly(CCmdUI* pCmdUI);
    afx_msg void OnSortColumn(UINT nID);
    afx_msg void OnUpdateSortColumn(CCmdUI* pCmdUI);
    afx_msg void OnRouterModify();
    afx_msg void OnUpdateRouterModify(CCmdUI* pCmdUI);
    afx_msg void OnRouterModifySoftware();
    afx_msg void OnUpdateRouterModifySoftware(CCmdUI* pCmdUI);
    afx_msg void OnRouterDelete();
    afx_msg void OnRouterCopy();
    afx_msg void OnRouterRenameConfiguration();
    afx_msg void OnUpdateRowClosed(CCmdUI* pCmdUI);
    afx_msg void OnRouterRenameRouter();
    afx_msg void OnUpdateRouterRenameRouter(CCmdUI* pCmdUI);
    afx_msg void OnRouterUseBootp();
    afx_msg void OnUpdateRouterUseBootp(CCmdUI* pCmdUI);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    int m_nWidths[kColumnCount];
    BOOL m_bShown[kColumnCount];
    BOOL m_bAscending[kColumnCount];
    BOOL m_bCurrentOnly = FALSE;
    int m_nSortColumn = kColumnRouter;
    // The rows in load order; the items' data point at them.
    CObArray m_rows;
    CImageList* m_pImageList = nullptr;
    // The text handed to the control for a cell.
    CString m_strCellText;
};
