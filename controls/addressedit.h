// The address and number edits of the editor's pages, built on CMultiEdit:
// CIpEdit for IPv4 addresses and masks ("nnn.nnn.nnn.nnn", checked when the
// focus leaves), CMacEdit for MAC addresses ("xx-xx-xx-xx-xx-xx"), CDecEdit
// and CHexEdit for a decimal or hexadecimal number with a range check. The
// address edits copy, cut and paste through a store of their own class,
// shared by all its edits and separate from the system clipboard.
#pragma once

#include "controls/multiedit.h"

#include <vector>

class AFX_EXT_CLASS CIpEdit : public CMultiEdit
{
    DECLARE_DYNAMIC(CIpEdit)
public:
    CIpEdit() = default;

    BOOL ConnectTo(UINT nID, CWnd* pDialog);
    BOOL Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent);
    // 0 for an empty address ("..."), 1 when loading or when every check
    // passed; a failed check shows its message and fails the exchange.
    int TransferAndValidate(CDataExchange* pDX, CString& address);

    void EditCopy() override;
    void EditCut() override;
    void EditPaste() override;
    // Checks the window text; shows the message of the first fault.
    virtual BOOL ValidateIpEdit();

    void SetIsMask(BOOL bMask) { m_bMask = bMask; }
    BOOL GetIsMask() const { return m_bMask; }
    void SetDontValidate(BOOL bDontValidate) { m_bDontValidate = bDontValidate; }
    BOOL GetDontValidate() const { return m_bDontValidate; }
    // The focus moving to one of these windows skips the check.
    void AddNoValidateWnd(CWnd* pWnd);
    // Empties the whole list when the window is in it.
    void RemoveNoValidateWnd(CWnd* pWnd);

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bMask = FALSE;
    std::vector<CWnd*> m_noValidateWnds;
    BOOL m_bDontValidate = TRUE;
};

class AFX_EXT_CLASS CMacEdit : public CMultiEdit
{
    DECLARE_DYNAMIC(CMacEdit)
public:
    CMacEdit() = default;

    BOOL ConnectTo(UINT nID, CWnd* pDialog);
    BOOL Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent);
    // 0 for an empty address ("-----"), 1 when loading or when all six
    // fields are filled; otherwise the message and a failed exchange.
    int TransferAndValidate(CDataExchange* pDX, CString& address);

    void EditCopy() override;
    void EditCut() override;
    void EditPaste() override;
};

// A number of nDigits decimal cells. The transfer checks minimum <= value <=
// maximum (a maximum of 0: no range); a number too large for the value's
// type fails as out of range and leaves the value unchanged.
class AFX_EXT_CLASS CDecEdit : public CMultiEdit
{
    DECLARE_DYNAMIC(CDecEdit)
public:
    CDecEdit() = default;

    BOOL ConnectTo(UINT nID, CWnd* pDialog, int nDigits);
    BOOL Create(CFont* pFont, unsigned long ulValue, const RECT& rect, CWnd* pParent, int nDigits);
    int TransferAndValidate(CDataExchange* pDX, unsigned long& value, unsigned long min, unsigned long max);
    int TransferAndValidate(CDataExchange* pDX, unsigned int& value, unsigned int min, unsigned int max);
    int TransferAndValidate(CDataExchange* pDX, unsigned char& value, unsigned char min, unsigned char max);
};

// As CDecEdit with hexadecimal cells.
class AFX_EXT_CLASS CHexEdit : public CMultiEdit
{
    DECLARE_DYNAMIC(CHexEdit)
public:
    CHexEdit() = default;

    BOOL ConnectTo(UINT nID, CWnd* pDialog, int nDigits);
    BOOL Create(CFont* pFont, unsigned long ulValue, const RECT& rect, CWnd* pParent, int nDigits);
    int TransferAndValidate(CDataExchange* pDX, unsigned long& value, unsigned long min, unsigned long max);
    int TransferAndValidate(CDataExchange* pDX, unsigned int& value, unsigned int min, unsigned int max);
    int TransferAndValidate(CDataExchange* pDX, unsigned char& value, unsigned char min, unsigned char max);
};
