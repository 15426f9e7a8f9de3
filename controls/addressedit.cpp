/*
 * Implements four masked edit controls on CMultiEdit: IP addresses, MAC addresses, and decimal and
 * hexadecimal numbers. Each passes a format string to CMultiEdit whose letters mark input cells
 * and whose '.' and '-' remain as separators. The data exchange works in two steps:
 * CMultiEdit::TransferAndValidate moves the text in either direction, and on saving the subclass
 * checks it, shows a message box and calls pDX->Fail(). CIpEdit also checks when it loses focus.
 * Copy, cut and paste go through one process-wide store per address class, shared by all controls
 * of that class.
 */
#include "controls/addressedit.h"

#include "controls/controlsmodule.h"
#include "controls/controlsresource.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace
{
const char kIpFormat[] = "nnn.nnn.nnn.nnn";
const char kMacFormat[] = "xx-xx-xx-xx-xx-xx";
// The text of a control whose fields are all blank: only the separators remain.
const char kEmptyIpAddress[] = "...";
const char kEmptyMacAddress[] = "-----";
const int kIpFields = 4;
const int kMacFields = 6;

// The copy stores of the two address classes, for the life of the process.
std::vector<CString>& IpStore()
{
    // One string per field; a function-local static is built on first use and kept.
    static std::vector<CString> store(kIpFields);
    return store;
}

std::vector<CString>& MacStore()
{
    static std::vector<CString> store(kMacFields);
    return store;
}

void ShowMessage(UINT nID)
{
    AfxMessageBox(ControlsString(nID), MB_OK);
}

CString NumberFormat(int nDigits, char cell)
{
    // nDigits 3 with 'n' gives "nnn"; zero or a negative count still gives one cell.
    return CString(cell, nDigits > 0 ? nDigits : 1);
}

// The transfer of CDecEdit and CHexEdit for every value type. Values have
// the Windows widths (32 bits at most).
template <class T> int TransferNumber(CMultiEdit& edit, CDataExchange* pDX, T& value, T min, T max, bool hex)
{
    // Without an exchange there is nothing to move or check, which counts as success.
    if (pDX == NULL)
        return 1;
    CString text;
    if (!pDX->m_bSaveAndValidate)
    {
        // On loading, "%-lX" gives upper-case hex without padding; for example, 255 gives "FF".
        if (hex)
            text.Format("%-lX", static_cast<unsigned long>(value));
        else
            text.Format("%-ld", static_cast<long>(value));
        edit.CMultiEdit::TransferAndValidate(pDX, text);
        return 1;
    }
    edit.CMultiEdit::TransferAndValidate(pDX, text);
    // Caps the accepted number at 32 bits even where unsigned long is wider; for unsigned char the
    // cap is 255.
    const unsigned long long typeMax =
        std::min<unsigned long long>(std::numeric_limits<T>::max(), std::numeric_limits<DWORD>::max());
    bool passes = false;
    unsigned long long shownMax = max;
    if (!text.IsEmpty())
    {
        // strtoull reports overflow only through errno, so errno is cleared first.
        errno = 0;
        unsigned long long number = std::strtoull(text, nullptr, hex ? 16 : 10);
        if (errno == 0 && number <= typeMax)
        {
            value = static_cast<T>(number);
            // max 0 means no range, so any number that fits the type passes; the value is stored
            // even when it then fails the range.
            passes = max == 0 || (min <= value && value <= max);
        }
        else if (max == 0)
            shownMax = typeMax; // too large for the value: its type is the range
    }
    if (passes)
        return 1;
    // Empty text with max 0 leaves shownMax at 0 and gives the empty-field message; any other
    // failure gives the range message.
    if (shownMax != 0)
    {
        CString message;
        message.Format(ControlsString(hex ? IDS_RANGE_HEXADECIMAL : IDS_RANGE_DECIMAL),
                       static_cast<long>(min), static_cast<long>(shownMax));
        AfxMessageBox(message, MB_OK);
    }
    else
        ShowMessage(IDS_FIELD_EMPTY);
    // Fail ends the exchange by throwing, so control never reaches the end of the function.
    pDX->Fail();
}
} // namespace

// ---------------------------------------------------------------------------
// CIpEdit

IMPLEMENT_DYNAMIC(CIpEdit, CMultiEdit)

BEGIN_MESSAGE_MAP(CIpEdit, CMultiEdit)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CIpEdit::ConnectTo(UINT nID, CWnd* pDialog)
{
    return CMultiEdit::ConnectTo(nID, pDialog, kIpFormat);
}

BOOL CIpEdit::Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent)
{
    return CMultiEdit::Create(pFont, lpszText, rect, pParent, kIpFormat);
}

int CIpEdit::TransferAndValidate(CDataExchange* pDX, CString& address)
{
    CMultiEdit::TransferAndValidate(pDX, address);
    // An all-blank address returns 0 in either direction, before any check.
    if (address == kEmptyIpAddress)
        return 0;
    if (pDX == NULL || !pDX->m_bSaveAndValidate)
        return 1;
    // The whole 32-bit mask is checked, as the focus-loss check does.
    UINT nMessage = multiedit::MessageOf(multiedit::CheckIpFields(m_fields, m_bMask != FALSE),
                                         {IDS_IP_ADDRESS_EMPTY, IDS_IP_FIELD_RANGE, IDS_MASK_NOT_CONTIGUOUS});
    // MessageOf turns the check result into one of the three IDs, or 0 when the fields pass.
    if (nMessage == 0)
        return 1;
    ShowMessage(nMessage);
    pDX->Fail();
}

BOOL CIpEdit::ValidateIpEdit()
{
    CString text;
    GetWindowText(text);
    if (text == kEmptyIpAddress)
        return TRUE;
    // Checks the window text as entered rather than the fields, and a missing field has its own
    // message here.
    UINT nMessage = multiedit::MessageOf(multiedit::CheckIpText(text, m_bMask != FALSE),
                                         {IDS_IP_FIELD_MISSING, IDS_IP_FIELD_RANGE, IDS_MASK_NOT_CONTIGUOUS});
    if (nMessage == 0)
        return TRUE;
    ShowMessage(nMessage);
    return FALSE;
}

void CIpEdit::AddNoValidateWnd(CWnd* pWnd)
{
    // When focus moves to a listed window, OnKillFocus skips the check.
    m_noValidateWnds.push_back(pWnd);
}

void CIpEdit::RemoveNoValidateWnd(CWnd* pWnd)
{
    for (CWnd* listed : m_noValidateWnds)
        if (listed == pWnd)
        {
            m_noValidateWnds.clear();
            return;
        }
}

void CIpEdit::OnKillFocus(CWnd* pNewWnd)
{
    // Reset on every focus loss, so it is TRUE only when this loss went to a listed window.
    m_bDontValidate = FALSE;
    // No check is made when there is no new focus window or no parent, or when focus goes to
    // Cancel or Help, so the user can always leave an invalid field that way.
    bool skip = pNewWnd == NULL || GetParent() == NULL || pNewWnd->GetDlgCtrlID() == IDCANCEL ||
                pNewWnd->GetDlgCtrlID() == IDHELP;
    if (!skip)
        for (CWnd* listed : m_noValidateWnds)
            if (listed != NULL && listed->GetSafeHwnd() == pNewWnd->GetSafeHwnd())
            {
                skip = true;
                m_bDontValidate = TRUE;
                break;
            }
    if (!skip && !ValidateIpEdit())
    {
        // Taking focus back and skipping the base handler keeps the control focused until it holds
        // a valid address.
        SetFocus();
        return;
    }
    CMultiEdit::OnKillFocus(pNewWnd);
}

void CIpEdit::EditCopy()
{
    // All CIpEdit controls share IpStore, so text copied in one can be pasted into another.
    CopyToStore(IpStore(), FALSE);
}

void CIpEdit::EditCut()
{
    // TRUE is what makes this a cut rather than a copy.
    CopyToStore(IpStore(), TRUE);
}

void CIpEdit::EditPaste()
{
    PasteFromStore(IpStore());
}

// ---------------------------------------------------------------------------
// CMacEdit

IMPLEMENT_DYNAMIC(CMacEdit, CMultiEdit)

BOOL CMacEdit::ConnectTo(UINT nID, CWnd* pDialog)
{
    return CMultiEdit::ConnectTo(nID, pDialog, kMacFormat);
}

BOOL CMacEdit::Create(CFont* pFont, LPCTSTR lpszText, const RECT& rect, CWnd* pParent)
{
    return CMultiEdit::Create(pFont, lpszText, rect, pParent, kMacFormat);
}

int CMacEdit::TransferAndValidate(CDataExchange* pDX, CString& address)
{
    CMultiEdit::TransferAndValidate(pDX, address);
    if (address == kEmptyMacAddress)
        return 0;
    if (pDX == NULL || !pDX->m_bSaveAndValidate)
        return 1;
    // Any single empty field fails; only the all-blank address handled above is allowed.
    for (int i = 0; i < kMacFields; ++i)
        if (GetFieldText(i).IsEmpty())
        {
            ShowMessage(IDS_MAC_ADDRESS_EMPTY);
            pDX->Fail();
        }
    return 1;
}

void CMacEdit::EditCopy()
{
    // MAC controls have their own store, so IP and MAC texts never mix on paste.
    CopyToStore(MacStore(), FALSE);
}

void CMacEdit::EditCut()
{
    CopyToStore(MacStore(), TRUE);
}

void CMacEdit::EditPaste()
{
    PasteFromStore(MacStore());
}

// ---------------------------------------------------------------------------
// CDecEdit

IMPLEMENT_DYNAMIC(CDecEdit, CMultiEdit)

BOOL CDecEdit::ConnectTo(UINT nID, CWnd* pDialog, int nDigits)
{
    return CMultiEdit::ConnectTo(nID, pDialog, NumberFormat(nDigits, 'n'));
}

BOOL CDecEdit::Create(CFont* pFont, unsigned long ulValue, const RECT& rect, CWnd* pParent, int nDigits)
{
    CString text;
    // The initial value is formatted as decimal text before the control is created.
    text.Format("%-ld", static_cast<long>(ulValue));
    return CMultiEdit::Create(pFont, text, rect, pParent, NumberFormat(nDigits, 'n'));
}

int CDecEdit::TransferAndValidate(CDataExchange* pDX, unsigned long& value, unsigned long min,
                                  unsigned long max)
{
    return TransferNumber(*this, pDX, value, min, max, false);
}

int CDecEdit::TransferAndValidate(CDataExchange* pDX, unsigned int& value, unsigned int min, unsigned int max)
{
    return TransferNumber(*this, pDX, value, min, max, false);
}

int CDecEdit::TransferAndValidate(CDataExchange* pDX, unsigned char& value, unsigned char min,
                                  unsigned char max)
{
    return TransferNumber(*this, pDX, value, min, max, false);
}

// ---------------------------------------------------------------------------
// CHexEdit

IMPLEMENT_DYNAMIC(CHexEdit, CMultiEdit)

BOOL CHexEdit::ConnectTo(UINT nID, CWnd* pDialog, int nDigits)
{
    return CMultiEdit::ConnectTo(nID, pDialog, NumberFormat(nDigits, 'x'));
}

BOOL CHexEdit::Create(CFont* pFont, unsigned long ulValue, const RECT& rect, CWnd* pParent, int nDigits)
{
    // "%04lX" for four digits: zero-filled, upper case.
    CString format;
    // nDigits 4 gives "%04lX", so 0x1F is shown as "001F".
    format.Format("%%0%-dlX", nDigits);
    CString text;
    text.Format(format, ulValue);
    return CMultiEdit::Create(pFont, text, rect, pParent, NumberFormat(nDigits, 'x'));
}

int CHexEdit::TransferAndValidate(CDataExchange* pDX, unsigned long& value, unsigned long min,
                                  unsigned long max)
{
    // true selects hexadecimal for showing, for parsing and for the range message.
    return TransferNumber(*this, pDX, value, min, max, true);
}

int CHexEdit::TransferAndValidate(CDataExchange* pDX, unsigned int& value, unsigned int min, unsigned int max)
{
    return TransferNumber(*this, pDX, value, min, max, true);
}

int CHexEdit::TransferAndValidate(CDataExchange* pDX, unsigned char& value, unsigned char min,
                                  unsigned char max)
{
    return TransferNumber(*this, pDX, value, min, max, true);
}
