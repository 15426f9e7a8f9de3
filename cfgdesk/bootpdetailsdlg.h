// The "BOOTP Details" dialog: one client entry of the BOOTP table, new or
// the user's own, with a hardware address that no other entry has. An IP
// address that another entry has makes this entry another interface of that
// client, with the client's other values.
#pragma once

#include "cfgdesk/bootptabledoc.h"
#include "cfgdesk/hostedits.h"

class CBootpDetailsDlg : public CDialog
{
public:
    // pEntry NULL: a new entry. nExceptIndex: the entry's row (-1 for a new
    // one), left out of the uniqueness checks.
    CBootpDetailsDlg(CBOOTPTableDoc* pDoc, const CBootpClientEntry* pEntry, int nExceptIndex,
                     CWnd* pParent = NULL);

    // The dialog's fields into the entry.
    void SaveTo(CBootpClientEntry& entry) const;

    // Leading zeros leave the numbers of a dotted address; any other text
    // stays as it is.
    static CString NormalizeIPAddress(const CString& strText);

    CString m_strHardwareAddress;
    CString m_strIPAddress;
    CString m_strSubnetMask;
    CString m_strHostName;
    CString m_strRequestFile;
    CString m_strLoadFile;
    CString m_strConfigName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

    CBOOTPTableDoc* m_pDoc;
    int m_nExceptIndex;
    CString m_strNormalizedIP;
    cfgdesk::CMacEdit m_hardwareAddressEdit;
    cfgdesk::CIpEdit m_ipAddressEdit;
    cfgdesk::CIpEdit m_subnetMaskEdit;
    CEdit m_loadFileEdit;
};
