/*
 * Implements dialog data exchange and validation: each DDX_ function moves a value between a
 * variable and a dialog control in the direction given by m_bSaveAndValidate, and the DDV_
 * functions check the value just read. A DDX_ call finds its control through PrepareCtrl or
 * PrepareEditCtrl, which record it as the last control; a DDV_ call uses that record, so it must
 * come right after the DDX_ of the same control. A refused value shows a prompt from the library's
 * string table and calls Fail, which puts the focus on the control and throws a user exception.
 * Numbers may have blanks around them, but nothing else.
 */
#include "platform/ui/dataexchange.h"
#include "platform/ui/controls.h"
#include "platform/ui/uiresources.h"
#include "platform/ui/uiinternal.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace
{
// The class library's own strings, found after every module's.
const AFX_STRING_RESOURCE kStrings[] = {
    {AFX_IDP_INTERNAL_FAILURE, "An unsupported operation was attempted."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
};
// Registers the library's prompts under the module name so that AfxMessageBox and the
// AfxFormatString functions can load them by the AFX_IDP_ IDs used below.
CResourceModule g_resources("platform_ui", {.strings = kStrings});

// Only space and tab count as blanks, so a number followed by a newline is refused.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A whole number with optional blanks around it. Text that is empty, holds
// anything else or does not fit the range is refused (nullopt).
std::optional<long long> ParseWhole(const CString& text, bool allowNegative, long long minValue,
                                    long long maxValue)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    // Refused at once when the range starts at zero; the range test below would also refuse "-5",
    // but "-0" parses as 0 and only this check refuses it.
    if (!allowNegative && *p == '-')
        return std::nullopt;
    // start keeps the sign so that strtoll reads it.
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    // A digit must follow directly: "", "+", "- 5" and "x1" are refused here.
    if (*p < '0' || *p > '9')
        return std::nullopt;
    // strtoll sets errno only on overflow, so an ERANGE left by an earlier call would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(start, &end, 10);
    if (errno == ERANGE)
        return std::nullopt;
    p = end;
    while (IsBlank(*p))
        ++p;
    // "12ab" stops at 'a' and is refused; "300" parses but falls outside a BYTE's 0 to 255.
    if (*p != '\0' || value < minValue || value > maxValue)
        return std::nullopt;
    return value;
}

std::optional<double> ParseReal(const CString& text)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    // Empty or blank text is refused rather than read as zero.
    if (*p == '\0')
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(p, &end);
    // end == p means nothing parsed, as for "abc"; isfinite refuses "inf", "nan" and overflows
    // such as "1e999", which strtod turns into infinity.
    if (end == p || !std::isfinite(value))
        return std::nullopt;
    p = end;
    while (IsBlank(*p))
        ++p;
    if (*p != '\0')
        return std::nullopt;
    return value;
}

// Empty text when the handle has no window object.
CString ControlText(HWND hWnd)
{
    CString text;
    if (CWnd* pWnd = CWnd::FromHandle(hWnd))
        pWnd->GetWindowText(text);
    return text;
}

// Sets the text only when it differs, so that an unchanged control sends no
// change notification.
void SetControlText(HWND hWnd, LPCTSTR text)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    if (pWnd == nullptr)
        return;
    CString current;
    pWnd->GetWindowText(current);
    if (current != text)
        pWnd->SetWindowText(text);
}

[[noreturn]] void FailWithMessage(CDataExchange* pDX, UINT nIDPrompt)
{
    // Fail throws, so this never returns and the callers never reach their assignments after a
    // refusal.
    AfxMessageBox(nIDPrompt);
    pDX->Fail();
}

template <class T>
void ExchangeWhole(CDataExchange* pDX, int nIDC, T& value, long long minValue, long long maxValue,
                   UINT nIDPrompt, const char* format)
{
    // Marked as an edit control, so that on failure Fail also selects the whole text.
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // Negatives are allowed only when the range goes below zero: for short, int and long, not
        // for BYTE, WORD, UINT or unsigned long.
        std::optional<long long> parsed = ParseWhole(ControlText(hWndCtrl), minValue < 0, minValue, maxValue);
        if (!parsed)
            FailWithMessage(pDX, nIDPrompt);
        // The cast cannot overflow because ParseWhole has already enforced the bounds of T.
        value = static_cast<T>(*parsed);
    }
    else
    {
        char text[32];
        // The cast follows the sign of the range and matches the format each caller passes: "%lld"
        // for signed, "%llu" for unsigned; 32 characters hold any 64-bit number with its sign.
        if (minValue < 0)
            std::snprintf(text, sizeof text, format, static_cast<long long>(value));
        else
            std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(value));
        SetControlText(hWndCtrl, text);
    }
}

template <class T> void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        std::optional<double> parsed = ParseReal(ControlText(hWndCtrl));
        // Text such as "1e39" fits a double but is above FLT_MAX, so a float refuses it instead of
        // becoming infinity.
        if (!parsed || (sizeof(T) == sizeof(float) && std::fabs(*parsed) > FLT_MAX))
            FailWithMessage(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<T>(*parsed);
    }
    else
    {
        char text[64];
        // FLT_DIG or DBL_DIG significant digits: 0.1f prints as "0.1", not as its full double
        // value.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        SetControlText(hWndCtrl, text);
    }
}

[[noreturn]] void FailRange(CDataExchange* pDX, const CString& minText, const CString& maxText,
                            UINT nIDPrompt)
{
    CString prompt;
    // minText and maxText take the places of %1 and %2 in the prompt.
    AfxFormatString2(prompt, nIDPrompt, minText, maxText);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

void CheckSignedRange(CDataExchange* pDX, long long value, long long minVal, long long maxVal)
{
    // Nothing is checked when loading; the bounds are inclusive.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%lld", minVal);
    maxText.Format("%lld", maxVal);
    // DDV_MinMaxInt with 150 and 0..100 shows "Please enter an integer between 0 and 100."
    FailRange(pDX, minText, maxText, AFX_IDP_PARSE_INT_RANGE);
}

void CheckUnsignedRange(CDataExchange* pDX, unsigned long long value, unsigned long long minVal,
                        unsigned long long maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%llu", minVal);
    maxText.Format("%llu", maxVal);
    FailRange(pDX, minText, maxText, AFX_IDP_PARSE_INT_RANGE);
}

void CheckRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%.*g", digits, minVal);
    maxText.Format("%.*g", digits, maxVal);
    FailRange(pDX, minText, maxText, AFX_IDP_PARSE_REAL_RANGE);
}
} // namespace

// ---------------------------------------------------------------------------
// CDataExchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// A missing dialog or control throws the not-supported exception; otherwise the control becomes
// the last control, the one Fail and the DDV_ functions act on.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = nullptr;
    if (m_pDlgWnd != nullptr)
        m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
    if (hWndCtrl == nullptr)
    {
        // A template without the control: a programming error, reported.
        AfxThrowNotSupportedException();
    }
    m_hWndLastControl = hWndCtrl;
    // Cleared here so that a non-edit control after an edit control is not sent EM_SETSEL on
    // failure.
    m_bEditLastControl = FALSE;
    m_idLastControl = static_cast<UINT>(nIDC);
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Only when saving and only if the window still exists; EM_SETSEL 0, -1 selects all of the
    // edit's text so that the user can retype it.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr && IsWindow(m_hWndLastControl))
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    // Thrown in both directions.
    AfxThrowUserException();
}

// ---------------------------------------------------------------------------
// DDX

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    // BYTE has its own prompt, which names the 0 to 255 range.
    ExchangeWhole(pDX, nIDC, value, 0, 255, AFX_IDP_PARSE_BYTE, "%llu");
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeWhole(pDX, nIDC, value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max(),
                  AFX_IDP_PARSE_INT, "%lld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, WORD& value)
{
    ExchangeWhole(pDX, nIDC, value, 0, 0xFFFF, AFX_IDP_PARSE_UINT, "%llu");
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeWhole(pDX, nIDC, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                  AFX_IDP_PARSE_INT, "%lld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeWhole(pDX, nIDC, value, 0, 0xFFFFFFFFLL, AFX_IDP_PARSE_UINT, "%llu");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // The bounds are LONG's, even where long is wider.
    ExchangeWhole(pDX, nIDC, value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(),
                  AFX_IDP_PARSE_INT, "%lld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value)
{
    ExchangeWhole(pDX, nIDC, value, 0, 0xFFFFFFFFLL, AFX_IDP_PARSE_UINT, "%llu");
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeReal(pDX, nIDC, value, FLT_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    // The text is taken as it is, with no trimming and no length check; DDV_MaxChars does the
    // check.
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWndCtrl);
    else
        SetControlText(hWndCtrl, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Reading gives the BM_GETCHECK state, 0, 1 or 2.
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0));
    else
    {
        // The variable itself is rewritten to 0, so the caller sees the correction.
        if (value < 0 || value > 2)
            value = 0; // not a check state
        ::SendMessage(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // nIDC names the first button of the group.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    CWnd* pButton = CWnd::FromHandle(hWndCtrl);
    int index = 0;
    // A do-while, so the first button is handled even though it carries WS_GROUP itself.
    do
    {
        // Only buttons whose dialog code marks them as radio buttons take an index: with a label
        // between the first and second of three radios, value 2 still means the third radio.
        if (::SendMessage(pButton->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (pDX->m_bSaveAndValidate)
            {
                // If several are checked, the last one wins.
                if (::SendMessage(pButton->m_hWnd, BM_GETCHECK, 0, 0) != 0)
                    value = index;
            }
            else
                ::SendMessage(pButton->m_hWnd, BM_SETCHECK, index == value, 0);
            ++index;
        }
        // The walk ends at the last sibling or at the next control with WS_GROUP.
        pButton = pButton->GetWindow(GW_HWNDNEXT);
    } while (pButton != nullptr && !(pButton->GetStyle() & WS_GROUP));
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Reading gives LB_ERR (-1) when nothing is selected; loading -1 clears the selection.
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    // Loading selects the first item beginning with the text, ignoring case, so "ap" selects
    // "Apple"; with no match the selection stays as it was.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        int index = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
        // No selection reads as an empty string.
        if (index == LB_ERR)
        {
            value.Empty();
            return;
        }
        int length = static_cast<int>(::SendMessage(hWndCtrl, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
        // std::max guards against LB_ERR; ReleaseBuffer takes the length from the terminated text.
        LPTSTR buffer = value.GetBuffer(std::max(length, 0));
        ::SendMessage(hWndCtrl, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
        value.ReleaseBuffer();
    }
    else
        ::SendMessage(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // Reading is the same as DDX_LBString, which prepares the same control again.
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    LRESULT index = ::SendMessage(hWndCtrl, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
    // With no exact match the selection is left as it was.
    if (index >= 0)
        ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    // Reading gives CB_ERR (-1) when nothing is selected; loading -1 clears the selection.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Reading takes the window text: for a combo box with an edit part that is what was typed,
    // even if it matches no item.
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWndCtrl);
    else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == CB_ERR)
        SetControlText(hWndCtrl, value); // no effect on a drop-down list
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = ControlText(hWndCtrl);
        return;
    }
    LRESULT index = ::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
    // With no exact match the text itself is set.
    if (index < 0)
        SetControlText(hWndCtrl, value);
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    // Loading moves the thumb and redraws it (wParam TRUE).
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(hWndCtrl, TBM_GETPOS, 0, 0));
    else
        ::SendMessage(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Attaches only once: later exchanges return here without PrepareCtrl, so the control does not
    // become the last control for a DDV_ that follows.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException(); // the control has another object already
}

// ---------------------------------------------------------------------------
// DDV

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate)
    {
        // Length is in chars of the CString. A text within the limit returns here, so the limit
        // below is set only when loading.
        if (value.GetLength() <= nChars)
            return;
        CString count;
        count.Format("%d", nChars);
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        // For example, nChars 10 refuses "hello world", which has 11 characters.
        pDX->Fail();
    }
    if (pDX->m_hWndLastControl == nullptr)
        return;
    // The limit reaches only edit and combo controls; any other kind of control is left unchanged.
    if (pDX->m_bEditLastControl)
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    else if (ui_detail::WindowRecord* record = ui_detail::FindRecord(pDX->m_hWndLastControl);
             record != nullptr && record->kind == ui_detail::WindowKind::ComboBox)
        ::SendMessage(pDX->m_hWndLastControl, CB_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    // Values are widened to unsigned long long and the range is checked only when saving.
    CheckUnsignedRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckSignedRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckSignedRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckSignedRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckUnsignedRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckUnsignedRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    CheckRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    CheckRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}

void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    (void)value;
    // Acts only when loading and ignores value: the minimum is set without a redraw and the
    // maximum with one, so the control repaints once.
    if (pDX->m_bSaveAndValidate || pDX->m_hWndLastControl == nullptr)
        return;
    ::SendMessage(pDX->m_hWndLastControl, TBM_SETRANGEMIN, FALSE, static_cast<LPARAM>(minVal));
    ::SendMessage(pDX->m_hWndLastControl, TBM_SETRANGEMAX, TRUE, static_cast<LPARAM>(maxVal));
}
