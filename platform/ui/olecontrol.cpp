/*
 * Implements OLE-style controls: COleControl keeps stock colour and font properties, dispatches
 * property calls by id, and persists state as name=value text. Persistence goes through
 * CPropExchange: a saving exchange appends name/value pairs, a loading one looks them up, and the
 * PX_ helpers convert and validate values, substituting defaults. COleControlObject owns one
 * control and forwards outside calls to it. Property pages bind dialog controls to properties by
 * name and move values through the control's own GetIdOfName and Invoke, with stock pages for font
 * and colours.
 */
#include "platform/ui/olecontrol.h"

#include "platform/ui/controls.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi.h"
#include "platform/ui/uiresources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// System colours: the top byte 0x80 and the colour index.
constexpr OLE_COLOR kSystemColour = 0x80000000u;
constexpr OLE_COLOR kDefaultForeColor = kSystemColour | COLOR_WINDOWTEXT;
constexpr OLE_COLOR kDefaultBackColor = kSystemColour | COLOR_WINDOW;
// Upper bound on LoadState input; larger states are rejected before parsing.
constexpr size_t kMaxStateBytes = 64 * 1024;

struct StockMember
{
    const char* name;
    DISPID id;
};
// Resolved by GetIdOfName before the dispatch map is searched.
const StockMember kStockMembers[] = {
    {"Font", DISPID_FONT},
    {"ForeColor", DISPID_FORECOLOR},
    {"BackColor", DISPID_BACKCOLOR},
    {"AboutBox", DISPID_ABOUTBOX},
};

// The control's own entry of a positional dispatch id.
const AFX_DISPMAP_ENTRY* OwnEntry(CCmdTarget* target, DISPID id)
{
    // Ids 1 to 0xFFFF count the entries of this control's own map from 1, so id 3 is the third
    // entry. Ids outside that range, and positions past the end, give nullptr.
    const AFX_DISPMAP* map = target->GetDispatchMap();
    if (map == nullptr || id < 1 || id >= 0x10000)
        return nullptr;
    DISPID position = 1;
    for (const AFX_DISPMAP_ENTRY* entry = map->lpEntries; entry->lpszName != nullptr; ++entry, ++position)
        if (position == id)
            return entry;
    return nullptr;
}

BOOL ParseNumber(const std::string& text, long long low, long long high, long long& value)
{
    // Empty text and text over 20 characters are rejected.
    if (text.empty() || text.size() > 20)
        return FALSE;
    errno = 0;
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hexadecimal and leading-0 octal, so "010" parses as 8. The whole
    // string must be consumed and must fit in [low, high]: "12abc" fails, and so does "2" for
    // PX_Bool.
    long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (*end != '\0' || errno != 0 || parsed < low || parsed > high)
        return FALSE;
    value = parsed;
    return TRUE;
}

const DialogResource kStockDialogs[] = {
    {IDD_STOCK_FONT_PAGE,
     nullptr,
     "Font",
     WS_CHILD | WS_CAPTION,
     0,
     0,
     250,
     110,
     "MS Sans Serif",
     8,
     {rc::LText("&Font:", IDC_STATIC, 7, 9, 50, 8), rc::EditText(IDC_STOCK_FONT_FACE, 60, 7, 120, 12),
      rc::LText("&Size:", IDC_STATIC, 7, 27, 50, 8),
      rc::EditText(IDC_STOCK_FONT_SIZE, 60, 25, 40, 12, ES_NUMBER, 4),
      rc::AutoCheckBox("&Bold", IDC_STOCK_FONT_BOLD, 60, 43, 60, 10),
      rc::AutoCheckBox("&Italic", IDC_STOCK_FONT_ITALIC, 60, 57, 60, 10)}},
    {IDD_STOCK_COLOR_PAGE,
     nullptr,
     "Color",
     WS_CHILD | WS_CAPTION,
     0,
     0,
     250,
     110,
     "MS Sans Serif",
     8,
     {rc::LText("&ForeColor:", IDC_STATIC, 7, 9, 50, 8),
      rc::EditText(IDC_STOCK_FORECOLOR, 60, 7, 60, 12, 0, 10),
      rc::LText("&BackColor:", IDC_STATIC, 7, 27, 50, 8),
      rc::EditText(IDC_STOCK_BACKCOLOR, 60, 25, 60, 12, 0, 10)}},
};
const AFX_STRING_RESOURCE kStockStrings[] = {{IDS_STOCK_FONT_PAGE, "Font"}, {IDS_STOCK_COLOR_PAGE, "Color"}};
// Registers the stock pages' dialog templates and caption strings as a resource module during
// static initialization.
CResourceModule stockPageResources("OLE stock pages", {.strings = kStockStrings, .dialogs = kStockDialogs});
} // namespace

ipc::Variant afxctl::PropertyValue(const CString& member, VARTYPE)
{
    return ipc::Variant::Text(static_cast<LPCTSTR>(member));
}

ipc::Variant afxctl::PropertyValue(long member, VARTYPE vt)
{
    // The declared VARTYPE picks the variant: for VT_BOOL any nonzero value is true, VT_I2
    // truncates to short, and any other type gives a long.
    if (vt == VT_BOOL)
        return ipc::Variant::Bool(member != 0);
    if (vt == VT_I2)
        return ipc::ShortValue(static_cast<short>(member));
    return ipc::Variant::Long(static_cast<LONG>(member));
}

void afxctl::AssignProperty(CString& member, const ipc::Variant& value)
{
    member = value.bstrVal.c_str();
}

void afxctl::AssignProperty(short& member, const ipc::Variant& value)
{
    member = static_cast<short>(value.lVal);
}

void afxctl::AssignProperty(long& member, const ipc::Variant& value)
{
    member = value.lVal;
}

void afxctl::AssignProperty(int& member, const ipc::Variant& value)
{
    // BOOL members accept a bool variant or any long, normalized to TRUE or FALSE.
    member = value.vt == VT_BOOL ? (value.boolVal ? TRUE : FALSE) : (value.lVal != 0 ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------
// Property exchange

BOOL CPropExchange::Exchange(LPCTSTR name, std::string& value)
{
    // Saving appends each pair in call order, duplicates included. Loading returns the first pair
    // with that name, and FALSE when there is none.
    if (!m_bLoading)
    {
        m_values.emplace_back(name, value);
        return TRUE;
    }
    for (const auto& [key, stored] : m_values)
        if (key == name)
        {
            value = stored;
            return TRUE;
        }
    return FALSE;
}

namespace
{
template <class T>
BOOL ExchangeNumber(CPropExchange* pPX, LPCTSTR name, T& value, T defaultValue, long long low, long long high)
{
    // The current value is turned into text first, so a saving exchange records it as it is.
    std::string text = std::to_string(static_cast<long long>(value));
    if (!pPX->Exchange(name, text))
    {
        value = defaultValue;
        return TRUE;
    }
    if (!pPX->IsLoading())
        return TRUE;
    long long parsed = 0;
    // An unparsable or out-of-range value marks the whole exchange bad, which lets LoadState roll
    // back.
    if (!ParseNumber(text, low, high, parsed))
    {
        pPX->SetBadValue();
        value = defaultValue;
        return FALSE;
    }
    value = static_cast<T>(parsed);
    return TRUE;
}
} // namespace

BOOL PX_Short(CPropExchange* pPX, LPCTSTR name, short& value, short defaultValue)
{
    return ExchangeNumber(pPX, name, value, defaultValue, -32768, 32767);
}

BOOL PX_Long(CPropExchange* pPX, LPCTSTR name, long& value, long defaultValue)
{
    return ExchangeNumber(pPX, name, value, defaultValue, -2147483648LL, 2147483647LL);
}

BOOL PX_Bool(CPropExchange* pPX, LPCTSTR name, BOOL& value, BOOL defaultValue)
{
    return ExchangeNumber(pPX, name, value, defaultValue, 0, 1);
}

BOOL PX_Color(CPropExchange* pPX, LPCTSTR name, OLE_COLOR& value, OLE_COLOR defaultValue)
{
    // The full 32-bit range admits both RGB values and system colours with top byte 0x80.
    return ExchangeNumber(pPX, name, value, defaultValue, 0, 0xFFFFFFFFLL);
}

BOOL PX_String(CPropExchange* pPX, LPCTSTR name, CString& value, LPCTSTR defaultValue)
{
    // Strings are never bad: a missing name takes defaultValue, and any stored text is accepted.
    std::string text = static_cast<LPCTSTR>(value);
    if (!pPX->Exchange(name, text))
        value = defaultValue;
    else if (pPX->IsLoading())
        value = text.c_str();
    return TRUE;
}

// ---------------------------------------------------------------------------
// COleControl

IMPLEMENT_DYNAMIC(COleControl, CWnd)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

COleControl::COleControl() : m_clrForeColor(kDefaultForeColor), m_clrBackColor(kDefaultBackColor) {}

COleControl::~COleControl()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void COleControl::SetForeColor(OLE_COLOR color)
{
    m_clrForeColor = color;
    // Each stock setter marks the control modified and repaints it.
    SetModifiedFlag();
    InvalidateControl();
}

void COleControl::SetBackColor(OLE_COLOR color)
{
    m_clrBackColor = color;
    SetModifiedFlag();
    InvalidateControl();
}

void COleControl::SetFontValue(const ipc::FontValue& font)
{
    m_font = font;
    // Drops the cached CFont so SelectStockFont rebuilds it from the new value.
    m_pStockFont.reset();
    SetModifiedFlag();
    InvalidateControl();
}

COLORREF COleControl::TranslateColor(OLE_COLOR color) const
{
    // Example: kDefaultBackColor has top byte 0x80, so it becomes GetSysColor(COLOR_WINDOW). For
    // any other top byte, that byte is discarded and the low 24 bits are used as RGB.
    if ((color & 0xFF000000u) == kSystemColour)
        return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFFu;
}

CFont* COleControl::SelectStockFont(CDC* pDC)
{
    if (m_pStockFont == nullptr)
    {
        m_pStockFont = std::make_unique<CFont>();
        // CreatePointFont takes tenths of a point, hence points * 10. The font is built once per
        // font value and then cached.
        m_pStockFont->CreatePointFont(m_font.points * 10, m_font.face.c_str(), pDC);
        LOGFONT logFont{};
        // Recreated from its LOGFONT only when the weight or italic differs from normal upright
        // 400.
        if (m_pStockFont->GetLogFont(&logFont) != 0 && (m_font.weight != 400 || m_font.italic))
        {
            logFont.lfWeight = m_font.weight;
            logFont.lfItalic = m_font.italic ? 1 : 0;
            m_pStockFont->DeleteObject();
            m_pStockFont->CreateFontIndirect(&logFont);
        }
    }
    // Returns the font previously selected into pDC, for the caller to restore.
    return pDC->SelectObject(m_pStockFont.get());
}

void COleControl::SetInitialSize(int cx, int cy)
{
    m_initialSize = CSize(cx, cy);
}

void COleControl::InvalidateControl(LPCRECT lpRect)
{
    // Does nothing before the window exists; FALSE keeps the background from being erased.
    if (m_hWnd != nullptr)
        InvalidateRect(lpRect, FALSE);
}

void COleControl::FireEvent(DISPID dispid, const std::vector<ipc::Variant>& arguments)
{
    // Events fired before Advise sets a sink are dropped.
    if (m_pEventSink != nullptr)
        m_pEventSink->OnEvent(dispid, arguments);
}

HRESULT COleControl::GetIdOfName(const std::string& name, DISPID& id)
{
    // Matched case-insensitively and ahead of the map, so a map member with a stock name is never
    // found by name.
    for (const StockMember& member : kStockMembers)
        if (strcasecmp(member.name, name.c_str()) == 0)
        {
            id = member.id;
            return S_OK;
        }
    return AfxDispatchGetIdOfName(this, name.c_str(), id);
}

HRESULT COleControl::Invoke(DISPID id, WORD wFlags, const std::vector<ipc::Variant>& arguments,
                            ipc::Variant& result, ipc::DispatchError& error)
{
    result = ipc::Variant();
    // Shorts arrive as VT_I2 and are taken as VT_I4 by the map's conversions.
    std::vector<ipc::Variant> converted = arguments;
    for (ipc::Variant& argument : converted)
        if (argument.vt == VT_I2)
            argument.vt = VT_I4;
    BOOL bPut = (wFlags & DISPATCH_PROPERTYPUT) != 0;
    // Stock ids are served here and never reach the dispatch map.
    switch (id)
    {
    case DISPID_FORECOLOR:
    case DISPID_BACKCOLOR:
    {
        OLE_COLOR& colour = id == DISPID_FORECOLOR ? m_clrForeColor : m_clrBackColor;
        if (!bPut)
        {
            // A get with arguments still fills result but reports DISP_E_BADPARAMCOUNT.
            result = ipc::ColourValue(colour);
            return converted.empty() ? S_OK : DISP_E_BADPARAMCOUNT;
        }
        if (converted.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        // After the VT_I2 widening above, a put must carry a VT_I4; any other type fails on
        // argument 0.
        if (converted[0].vt != VT_I4)
            return afxdisp::BadArgument(DISP_E_TYPEMISMATCH, 0, error);
        if (id == DISPID_FORECOLOR)
            SetForeColor(static_cast<OLE_COLOR>(converted[0].lVal));
        else
            SetBackColor(static_cast<OLE_COLOR>(converted[0].lVal));
        return S_OK;
    }
    case DISPID_FONT:
    {
        if (!bPut)
        {
            result = m_font.ToVariant();
            return converted.empty() ? S_OK : DISP_E_BADPARAMCOUNT;
        }
        ipc::FontValue font;
        if (converted.size() != 1)
            return DISP_E_BADPARAMCOUNT;
        if (!ipc::FontValue::FromVariant(converted[0], font))
            return afxdisp::BadArgument(DISP_E_TYPEMISMATCH, 0, error);
        SetFontValue(font);
        return S_OK;
    }
    case DISPID_ABOUTBOX:
        if (!converted.empty())
            return DISP_E_BADPARAMCOUNT;
        AboutBox();
        return S_OK;
    default:
        break;
    }
    HRESULT hr = S_OK;
    // The by-reference hook goes first; when it returns TRUE, its HRESULT is final.
    if (OnInvokeByReference(id, converted, result, hr))
        return hr;
    hr = AfxDispatchInvoke(this, id, wFlags, converted, result, error);
    // A successful get of a property that the own map declares as VT_I2 is narrowed back to a
    // short, undoing the widening above.
    if (SUCCEEDED(hr) && !bPut)
        if (const AFX_DISPMAP_ENTRY* entry = OwnEntry(this, id); entry != nullptr && entry->vt == VT_I2)
            result = ipc::ShortValue(static_cast<short>(result.lVal));
    return hr;
}

BOOL COleControl::OnInvokeByReference(DISPID, std::vector<ipc::Variant>&, ipc::Variant&, HRESULT&)
{
    // Handles nothing, so every call goes to the dispatch map.
    return FALSE;
}

void COleControl::DoPropExchange(CPropExchange* pPX)
{
    // Version goes first, so pPX->m_dwVersion is set before the stock properties are exchanged.
    ExchangeVersion(pPX, MAKELONG_VERSION(1, 0));
    ExchangeStockProps(pPX);
}

DWORD COleControl::ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault)
{
    long version = static_cast<long>(dwVersionDefault);
    PX_Long(pPX, "_Version", version, static_cast<long>(dwVersionDefault));
    // Recorded on the exchange; LoadState reads it back through GetVersion.
    pPX->m_dwVersion = static_cast<DWORD>(version);
    return pPX->m_dwVersion;
}

void COleControl::ExchangeStockProps(CPropExchange* pPX)
{
    PX_Color(pPX, "ForeColor", m_clrForeColor, kDefaultForeColor);
    PX_Color(pPX, "BackColor", m_clrBackColor, kDefaultBackColor);
    // The font is stored as the text of its variant and parsed back through the same conversion.
    std::string font = m_font.ToVariant().bstrVal;
    if (pPX->Exchange("Font", font) && pPX->IsLoading())
    {
        ipc::FontValue loaded;
        if (ipc::FontValue::FromVariant(ipc::Variant::Text(font), loaded))
            m_font = loaded;
        else
            pPX->SetBadValue();
    }
    else if (pPX->IsLoading())
        m_font = ipc::FontValue();
    // Reset on save as well as load; the next SelectStockFont rebuilds it.
    m_pStockFont.reset();
}

BOOL COleControl::SaveState(std::string& bytes)
{
    // A saving exchange, whose m_values DoPropExchange fills in exchange order.
    CPropExchange exchange(FALSE);
    DoPropExchange(&exchange);
    bytes.clear();
    for (const auto& [name, value] : exchange.m_values)
        bytes += name + "=" + value + "\n";
    return TRUE;
}

BOOL COleControl::LoadState(const std::string& bytes)
{
    if (bytes.size() > kMaxStateBytes)
        return FALSE;
    CPropExchange exchange(TRUE);
    size_t start = 0;
    // Splits on newlines, and a last line without a newline still counts. A value may contain '=',
    // since only the first one splits.
    while (start < bytes.size())
    {
        size_t end = bytes.find('\n', start);
        std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? bytes.size() : end + 1;
        size_t equals = line.find('=');
        // Any malformed line rejects the whole state before the control is touched.
        if (equals == std::string::npos || equals == 0 || line.find('\0') != std::string::npos)
            return FALSE;
        exchange.m_values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    // A state of another major version, or a value that does not convert,
    // leaves the control as it was.
    std::string before;
    // Snapshot of the current properties, used for rollback.
    SaveState(before);
    // Names absent from the state take their defaults.
    DoPropExchange(&exchange);
    // On a bad value, or a major version other than 1, the snapshot is reapplied, because
    // properties exchanged before the failure have already changed.
    if (exchange.HasBadValue() || HIWORD(exchange.GetVersion()) != 1)
    {
        CPropExchange restore(TRUE);
        restore.m_values.clear();
        size_t from = 0;
        while (from < before.size())
        {
            size_t end = before.find('\n', from);
            // SaveState ends every line with a newline, so each find succeeds and the loop stops
            // exactly at the end.
            std::string line = before.substr(from, end - from);
            from = end + 1;
            size_t equals = line.find('=');
            restore.m_values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        DoPropExchange(&restore);
        return FALSE;
    }
    InvalidateControl();
    return TRUE;
}

void COleControl::OnResetState()
{
    // An empty loading exchange makes every PX_ call fall back to its default.
    CPropExchange defaults(TRUE);
    DoPropExchange(&defaults);
    InvalidateControl();
}

HWND COleControl::CreateControlWindow(HWND hWndParent, const RECT& rect)
{
    if (m_hWnd != nullptr)
        return m_hWnd;
    CWnd* pParent = hWndParent != nullptr ? CWnd::FromHandle(hWndParent) : nullptr;
    // With a parent the control is a visible child window, otherwise a visible popup.
    DWORD style = (pParent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    if (!CreateEx(0, NULL, "", style, rect, pParent, 1))
        return nullptr;
    return m_hWnd;
}

void COleControl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The client rectangle serves as both the bounds and the invalid area.
    OnDraw(&dc, client, client);
}

void COleControl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&)
{
    // The default drawing only fills the background colour.
    pDC->FillSolidRect(rcBounds, TranslateColor(m_clrBackColor));
}

void COleControl::CreatePropertyPages(std::vector<std::unique_ptr<CPropertyPage>>& pages)
{
    // The stock font and colour pages; overrides may add pages.
    pages.push_back(std::make_unique<CStockFontPage>());
    pages.push_back(std::make_unique<CStockColorPage>());
}

INT_PTR COleControl::OnProperties(CWnd* pParent)
{
    // The pages are owned here and outlive the modal sheet that borrows them.
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    CreatePropertyPages(pages);
    CPropertySheet sheet("Properties", pParent != nullptr ? pParent : this);
    for (auto& page : pages)
    {
        // Only COlePropertyPage-derived pages are bound to this control.
        if (auto* olePage = dynamic_cast<COlePropertyPage*>(page.get()))
            olePage->SetControl(this);
        sheet.AddPage(page.get());
    }
    // Points at a stack object, so it is valid only while DoModal runs.
    m_pPropertySheet = &sheet;
    INT_PTR result = sheet.DoModal();
    m_pPropertySheet = nullptr;
    return result;
}

// ---------------------------------------------------------------------------
// COleControlObject

COleControlObject::~COleControlObject()
{
    // The object owns its control.
    delete m_pControl;
}

HRESULT COleControlObject::GetIdOfName(const std::string& name, DISPID& id)
{
    return m_pControl->GetIdOfName(name, id);
}

HRESULT COleControlObject::Invoke(DISPID id, WORD flags, const std::vector<ipc::Variant>& arguments,
                                  ipc::Variant& result, ipc::DispatchError& error)
{
    return m_pControl->Invoke(id, flags, arguments, result, error);
}

void COleControlObject::Advise(ipc::EventSink* sink)
{
    m_pControl->SetEventSink(sink);
}

HWND COleControlObject::CreateControlWindow(HWND parent, int x, int y, int cx, int cy)
{
    return m_pControl->CreateControlWindow(parent, CRect(x, y, x + cx, y + cy));
}

HRESULT COleControlObject::DoVerb(LONG verb, HWND parent)
{
    // Only the properties verb is supported; every other verb returns E_NOTIMPL.
    if (verb != OLEIVERB_PROPERTIES)
        return E_NOTIMPL;
    m_pControl->OnProperties(parent != nullptr ? CWnd::FromHandle(parent) : nullptr);
    return S_OK;
}

BOOL COleControlObject::SaveState(std::string& bytes)
{
    return m_pControl->SaveState(bytes);
}

BOOL COleControlObject::LoadState(const std::string& bytes)
{
    return m_pControl->LoadState(bytes);
}

void COleControlObject::ResetState()
{
    m_pControl->OnResetState();
}

// ---------------------------------------------------------------------------
// Property pages

IMPLEMENT_DYNAMIC(COlePropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CStockFontPage, COlePropertyPage)
IMPLEMENT_DYNAMIC(CStockColorPage, COlePropertyPage)

COlePropertyPage::COlePropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption)
{
}

void COlePropertyPage::BindProperty(int nControlID, LPCTSTR lpszProperty, VARTYPE vt, BindKind kind)
{
    // The loaded baseline starts empty and is set each time values are shown.
    m_bindings.push_back({nControlID, lpszProperty, vt, kind, std::string()});
}

BOOL COlePropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Values are shown only after the base has initialized the dialog's controls.
    ExchangeBindings(FALSE);
    return TRUE;
}

BOOL COlePropertyPage::OnApply()
{
    // Changed bindings are written to the control before the base apply runs.
    ExchangeBindings(TRUE);
    return CPropertyPage::OnApply();
}

std::string COlePropertyPage::ControlValue(const Binding& binding)
{
    CWnd* control = GetDlgItem(binding.nControlID);
    if (control == nullptr)
        return std::string();
    // Reads the control in the same form that ExchangeBindings stores as its baseline: "1" or "0"
    // for a check box, the selected index in decimal for a list, and otherwise the text.
    switch (binding.kind)
    {
    case bindCheck:
        return control->SendMessage(BM_GETCHECK) == BST_CHECKED ? "1" : "0";
    case bindListIndex:
        return std::to_string(static_cast<CComboBox*>(control)->GetCurSel());
    case bindText:
    default:
    {
        CString text;
        control->GetWindowText(text);
        return static_cast<LPCTSTR>(text);
    }
    }
}

void COlePropertyPage::ExchangeBindings(BOOL bSave)
{
    if (m_pControl == nullptr)
        return;
    for (Binding& binding : m_bindings)
    {
        CWnd* control = GetDlgItem(binding.nControlID);
        DISPID id = 0;
        // Each binding resolves its property by name through the control's own GetIdOfName and
        // Invoke, the same path an outside caller takes. Unknown names and missing controls are
        // skipped.
        if (control == nullptr || FAILED(m_pControl->GetIdOfName(binding.property, id)))
            continue;
        ipc::DispatchError error;
        ipc::Variant value;
        if (bSave)
        {
            // Only what the user changed is set; read-only fields never are.
            std::string shown = ControlValue(binding);
            // Example: a check box loaded as "1" and still checked is not written.
            if (shown == binding.loaded ||
                (binding.kind == bindText && (control->GetStyle() & ES_READONLY) != 0))
                continue;
            if (binding.kind == bindCheck)
                value = ipc::Variant::Bool(shown == "1");
            else if (binding.kind == bindListIndex)
                value = ipc::ShortValue(static_cast<short>(std::atoi(shown.c_str())));
            else
                value = ipc::Variant::Text(shown);
            // The result of the put is not checked.
            m_pControl->Invoke(id, DISPATCH_PROPERTYPUT, {value}, value, error);
            continue;
        }
        // A failed get leaves the field and its baseline as they were.
        if (FAILED(m_pControl->Invoke(id, DISPATCH_PROPERTYGET, {}, value, error)))
            continue;
        switch (binding.kind)
        {
        case bindText:
            // Numbers are shown in decimal.
            control->SetWindowText(value.vt == VT_BSTR ? value.bstrVal.c_str()
                                                       : std::to_string(value.lVal).c_str());
            break;
        case bindCheck:
            control->SendMessage(BM_SETCHECK, (value.vt == VT_BOOL ? value.boolVal : value.lVal != 0)
                                                  ? BST_CHECKED
                                                  : BST_UNCHECKED);
            break;
        case bindListIndex:
            static_cast<CComboBox*>(control)->SetCurSel(value.lVal);
            break;
        }
        // The baseline is read back from the control, so it matches what ControlValue returns on
        // apply.
        binding.loaded = ControlValue(binding);
    }
    // After saving, every field and baseline is reloaded, so the page shows the values the control
    // actually kept.
    if (bSave)
        ExchangeBindings(FALSE);
}

CStockFontPage::CStockFontPage() : COlePropertyPage(IDD_STOCK_FONT_PAGE, IDS_STOCK_FONT_PAGE) {}

BOOL CStockFontPage::OnInitDialog()
{
    // Bound controls are filled first, then the stock fields.
    COlePropertyPage::OnInitDialog();
    if (m_pControl != nullptr)
    {
        const ipc::FontValue& font = m_pControl->GetFontValue();
        SetDlgItemText(IDC_STOCK_FONT_FACE, font.face.c_str());
        SetDlgItemInt(IDC_STOCK_FONT_SIZE, static_cast<UINT>(font.points));
        // Weights of 700 and above show as bold.
        CheckDlgButton(IDC_STOCK_FONT_BOLD, font.weight >= 700 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_STOCK_FONT_ITALIC, font.italic ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

BOOL CStockFontPage::OnApply()
{
    if (m_pControl != nullptr)
    {
        ipc::FontValue font = m_pControl->GetFontValue();
        CString face;
        GetDlgItemText(IDC_STOCK_FONT_FACE, face);
        BOOL bNumber = FALSE;
        UINT points = GetDlgItemInt(IDC_STOCK_FONT_SIZE, &bNumber, FALSE);
        // An empty face, or one containing ';', keeps the current face. A size that is not a
        // number or falls outside 1 to 1000 keeps the current size.
        if (!face.IsEmpty() && face.Find(';') < 0)
            font.face = static_cast<LPCTSTR>(face);
        if (bNumber && points >= 1 && points <= 1000)
            font.points = static_cast<int>(points);
        // Bold maps to 700 and unchecked to 400, so a weight such as 600 is rewritten to 400 on
        // apply.
        font.weight = IsDlgButtonChecked(IDC_STOCK_FONT_BOLD) == BST_CHECKED ? 700 : 400;
        font.italic = IsDlgButtonChecked(IDC_STOCK_FONT_ITALIC) == BST_CHECKED;
        // Set only on a real change, so an unchanged page does not mark the control modified.
        if (!(font == m_pControl->GetFontValue()))
            m_pControl->SetFontValue(font);
    }
    return COlePropertyPage::OnApply();
}

CStockColorPage::CStockColorPage() : COlePropertyPage(IDD_STOCK_COLOR_PAGE, IDS_STOCK_COLOR_PAGE) {}

BOOL CStockColorPage::OnInitDialog()
{
    COlePropertyPage::OnInitDialog();
    if (m_pControl != nullptr)
    {
        char text[16];
        // Shown as eight hex digits, which ParseNumber reads back as hexadecimal.
        std::snprintf(text, sizeof text, "0x%08X", m_pControl->GetForeColor());
        SetDlgItemText(IDC_STOCK_FORECOLOR, text);
        std::snprintf(text, sizeof text, "0x%08X", m_pControl->GetBackColor());
        SetDlgItemText(IDC_STOCK_BACKCOLOR, text);
    }
    return TRUE;
}

BOOL CStockColorPage::OnApply()
{
    if (m_pControl != nullptr)
    {
        auto read = [this](int id, OLE_COLOR current)
        {
            CString text;
            GetDlgItemText(id, text);
            long long value = 0;
            // Text that does not parse within 0 to 0xFFFFFFFF keeps the current colour; because
            // parsing uses base 0, "010" reads as octal 8.
            return ParseNumber(static_cast<LPCTSTR>(text), 0, 0xFFFFFFFFLL, value)
                       ? static_cast<OLE_COLOR>(value)
                       : current;
        };
        OLE_COLOR fore = read(IDC_STOCK_FORECOLOR, m_pControl->GetForeColor());
        OLE_COLOR back = read(IDC_STOCK_BACKCOLOR, m_pControl->GetBackColor());
        // Only changed colours are set, so an untouched page marks nothing modified.
        if (fore != m_pControl->GetForeColor())
            m_pControl->SetForeColor(fore);
        if (back != m_pControl->GetBackColor())
            m_pControl->SetBackColor(back);
    }
    return COlePropertyPage::OnApply();
}
