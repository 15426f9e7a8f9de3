// Validation messages: each model object checks itself into a CErrorList,
// one CErrorOb per message, and an editor shows the list in a CErrorDlg
// (common/ui).
#pragma once

#include "platform/afx/afx.h"

class AFX_EXT_CLASS CErrorOb
{
public:
    // Any other value is kept and shown without a prefix.
    enum Level : int
    {
        Error = 1,
        Warning = 2,
        Information = 3,
    };

    // nCtrlID and nTabPg: the control and property page the message
    // concerns, -1 for none.
    CErrorOb(const char* lpszText, Level level, int nCtrlID = -1, int nTabPg = -1);
    CErrorOb(const CErrorOb& other) = default;
    CErrorOb& operator=(const CErrorOb& other) = default;

    CString& GetMsg() { return m_strMsg; }
    const CString& GetMsg() const { return m_strMsg; }
    Level GetErrLev() const { return m_level; }
    int GetCtrlID() const { return m_nCtrlID; }
    int GetTabPg() const { return m_nTabPg; }

private:
    CString m_strMsg;
    Level m_level;
    int m_nCtrlID;
    int m_nTabPg;
};

// Owns its messages (pointers to CErrorOb in the array); the title is shown
// as the error window's caption when it is not empty.
class AFX_EXT_CLASS CErrorList : public CPtrArray
{
public:
    CErrorList() = default;
    ~CErrorList() override;
    CErrorList(const CErrorList&) = delete;
    CErrorList& operator=(const CErrorList&) = delete;

    // Appends a message concerning no particular control or page.
    void Add(const char* lpszText, CErrorOb::Level level);
    // Deletes every message; the title stays.
    void ClearAll();
    void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }
    CString& GetTitle() { return m_strTitle; }
    const CString& GetTitle() const { return m_strTitle; }
    CErrorOb* GetErrorAt(INT_PTR nIndex) const { return static_cast<CErrorOb*>(GetAt(nIndex)); }

private:
    CString m_strTitle;
};
