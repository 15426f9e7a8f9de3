// An automation object's record of its current configuration: one catalogue
// row, or the open router document of that row, with the values the plug-in
// reports for it.
#pragma once

#include "platform/ui/ui.h"

class CCurrentConfigRecord : public CObject
{
public:
    CCurrentConfigRecord();
    ~CCurrentConfigRecord() override;

    CString GetConfigName() const { return m_strConfigName; }
    CString GetRouterName() const { return m_strRouterName; }
    CString GetIPAddress() const { return m_strIPAddress; }
    CString GetMacAddress() const { return m_strMacAddress; }
    CString GetHardwareType() const { return m_strHardwareType; }
    CString GetPathName() const { return m_strPathName; }

    // Each setter marks the record changed when the new text differs from the
    // old one (byte comparison); the last write decides.
    void SetConfigName(const CString& strText) { Set(m_strConfigName, strText); }
    void SetRouterName(const CString& strText) { Set(m_strRouterName, strText); }
    void SetIPAddress(const CString& strText) { Set(m_strIPAddress, strText); }
    void SetMacAddress(const CString& strText) { Set(m_strMacAddress, strText); }
    void SetHardwareType(const CString& strText) { Set(m_strHardwareType, strText); }
    void SetPathName(const CString& strText) { Set(m_strPathName, strText); }

    // Empties the six texts; document, script running and changed become 0
    // (primary view and automatic-script state keep their values).
    void Clear();

    int m_nReserved = 1;
    CDocument* m_pDocument = nullptr;
    BOOL m_bScriptRunning = FALSE;
    BOOL m_bChanged = FALSE;
    CView* m_pPrimaryView = nullptr;
    int m_nAutoScriptState = 0;

private:
    void Set(CString& rField, const CString& strText)
    {
        m_bChanged = rField.View() != strText.View();
        rField = strText;
    }

    CString m_strConfigName;
    CString m_strRouterName;
    CString m_strIPAddress;
    CString m_strMacAddress;
    CString m_strHardwareType;
    CString m_strPathName;
};
