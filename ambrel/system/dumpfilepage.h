// The Dump/Boot Files page of the system settings sheet: whether the router
// dumps its memory, the dump address of each LAN interface, and the dump and
// boot files. It works on copies of the entries and writes them back only
// after the sheet's OK.
#pragma once

#include "ambrel/core/listpagemodel.h"
#include "ambrel/core/tabdlg.h"
#include "ambrel/system/dumpfiledoc.h"
#include "controls/addressedit.h"
#include "controls/editfiltered.h"

#include <memory>
#include <vector>

class CRouterDoc;

class DumpFile : public CTabPage
{
    DECLARE_DYNAMIC(DumpFile)

public:
    static constexpr int MaximumDumpFiles = 8;
    static constexpr int MaximumBootFiles = 16;
    // Default names end in 1 to this number.
    static constexpr int MaximumDefaultName = 17;

    explicit DumpFile(CRouterDoc* pDoc);
    ~DumpFile() override;

    BOOL OnInitDialog() override;
    void ApplyChanges() override;

    // The characters the Name and Filename edits accept.
    static CString NameCharacters();

    CRouterDoc* m_pDocument;
    CDumpFileDoc* m_pDumpFiles;
    // One entry per top-level LAN interface.
    std::vector<std::unique_ptr<CBootInterfaceAddress>> m_Interfaces;
    CListPageModel<CBootFileInfo> m_Files{[](const CBootFileInfo& file) { return file.m_strName; }};
    int m_nShownInterface = -1;
    BOOL m_bAddressChanged = FALSE;
    CEditFiltered m_NameEdit;
    CEditFiltered m_FileNameEdit;
    CIpEdit m_HostEdit;
    CIpEdit m_GatewayEdit;
    CIpEdit m_AddressEdit;
    CIpEdit m_MaskEdit;
    int m_bDumpingEnabled = FALSE;
    int m_bMakeFileNameUnique = FALSE;
    CString m_strName;
    UINT m_nTftpTimeout = 10;
    CString m_strFileName;
    int m_bInterfaceDumping = FALSE;
    CString m_strHost;
    CString m_strGateway;
    CString m_strAddress;
    CString m_strMask;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnAddDump();
    afx_msg void OnAddBoot();
    afx_msg void OnDelete();
    afx_msg void OnFileSelection();
    afx_msg void OnHostKillFocus();
    afx_msg void OnGatewayKillFocus();
    afx_msg void OnFileNameKillFocus();
    afx_msg void OnTimeoutKillFocus();
    afx_msg void OnNameChange();
    afx_msg void OnNameKillFocus();
    afx_msg void OnInterfaceSelection();
    afx_msg void OnAddressChange();
    afx_msg void OnAddressKillFocus();
    afx_msg void OnMaskKillFocus();
    afx_msg void OnInterfaceDumping();
    afx_msg void OnDumpingEnabled();
    afx_msg void OnMakeFileNameUnique();

    DECLARE_MESSAGE_MAP()

private:
    CBootInterfaceAddress* GetInterface(INT_PTR index) const;
    CBootFileInfo* GetFile(INT_PTR index) const;
    CBootFileInfo* SelectedFile();
    CListBox* List();
    // The working entries from the model: one interface entry per top-level
    // LAN interface (with the model's settings where it has some) and a copy
    // of every file entry.
    void CopyFromModel();
    void EnableControls(BOOL bEnable);
    void AddEntry(BOOL bDump);
    void ShowFile();
    void ShowFileFields(CBootFileInfo* pFile);

    BOOL m_bShowing = FALSE;
};
