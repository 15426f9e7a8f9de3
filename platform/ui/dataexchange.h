// Dialog data exchange: DoDataExchange moves values between member variables
// and controls with the DDX_ routines and checks them with the DDV_ routines.
//
// Reading (m_bSaveAndValidate TRUE) parses each control; text that is not a
// number of the member's type, a number out of range or a text too long is
// refused with the class library's standard message, the focus goes back to
// the control (an edit gets its text selected) and UpdateData returns FALSE.
// Filling (FALSE) writes the members into the controls; a DDV_MaxChars then
// limits the edit to that many characters.
#pragma once

#include "platform/ui/wnd.h"

// String resources of the standard refusal messages.
#define AFX_IDP_INTERNAL_FAILURE 0xF108
#define AFX_IDP_COMMAND_FAILURE 0xF109
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

class AFX_EXT_CLASS CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control nIDC of the dialog; it becomes the control to return to
    // when a check fails.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus back on the last control (selecting an edit's text) and
    // ends the exchange (throws CUserException).
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    UINT m_idLastControl = 0;
};

// Text of an edit (or any window) as a number or string.
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, WORD& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // also DWORD
// long and unsigned long keep the 32-bit ranges of the Windows types.
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
AFX_EXT_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

// Check box state: 0 unchecked, 1 checked, 2 indeterminate.
AFX_EXT_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button of the group that starts at nIDC
// (WS_GROUP up to the next WS_GROUP); -1 for none.
AFX_EXT_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
AFX_EXT_API void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Filling selects the first item that begins with the text (ignoring case).
AFX_EXT_API void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
AFX_EXT_API void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
AFX_EXT_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Filling selects the first item that begins with the text, else sets the
// edit text; reading takes the edit text (the selection of a drop-down list).
AFX_EXT_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
AFX_EXT_API void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
AFX_EXT_API void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
// Attaches the control object to the control (once).
AFX_EXT_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

AFX_EXT_API void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
AFX_EXT_API void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
AFX_EXT_API void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
AFX_EXT_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
AFX_EXT_API void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
AFX_EXT_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
AFX_EXT_API void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
AFX_EXT_API void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
AFX_EXT_API void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
// Filling sets the slider's range.
AFX_EXT_API void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
