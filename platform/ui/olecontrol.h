// OLE controls: COleControl, a window that a container creates in its own
// process (platform/ipc inproc.h) and drives by dispatch id, with the stock
// properties Font, ForeColor and BackColor, events fired to the container's
// sink, persistent properties and property pages bound to properties by
// name.
//
// A control lists its properties and methods in a dispatch map (oledisp.h);
// their dispatch ids are their positions in the map. The stock properties and
// AboutBox answer at their fixed ids whatever the map holds.
//
// Persistent state: the text lines "name=value" of the properties that
// DoPropExchange exchanges, the property-set version ("_Version", major in
// the high word) first.
#pragma once

#include "platform/ipc/inproc.h"
#include "platform/ui/oledisp.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/wnd.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CFont;

#define DISPID_BACKCOLOR (-501)
#define DISPID_FONT (-512)
#define DISPID_FORECOLOR (-513)
#define DISPID_ABOUTBOX (-552)

#define VTS_PI2 "\x42"
#define VTS_PBSTR "\x48"

// Miscellaneous status bits of a control's registration.
#define OLEMISC_RECOMPOSEONRESIZE 0x00000001
#define OLEMISC_CANTLINKINSIDE 0x00000010
#define OLEMISC_INSIDEOUT 0x00000080
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000

#define MAKELONG_VERSION(major, minor) ((static_cast<DWORD>(major) << 16) | static_cast<DWORD>(minor))

// A property held in a member: a get returns the member; a put converts the
// value to the property's type, stores it and calls the notification.
#define DISP_PROPERTY_NOTIFY(theClass, szExternalName, memberName, pfnAfterSet, vtPropType)                  \
    {szExternalName,                                                                                         \
     DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT,                                                            \
     vtPropType,                                                                                             \
     nullptr,                                                                                                \
     [](CCmdTarget* t, const std::vector<ipc::Variant>& a, ipc::Variant& r, ipc::DispatchError&) -> HRESULT  \
     {                                                                                                       \
         if (!a.empty())                                                                                     \
             return DISP_E_BADPARAMCOUNT;                                                                    \
         r = afxctl::PropertyValue(static_cast<theClass*>(t)->memberName, vtPropType);                       \
         return S_OK;                                                                                        \
     },                                                                                                      \
     [](CCmdTarget* t, const std::vector<ipc::Variant>& a, ipc::Variant& r,                                  \
        ipc::DispatchError& e) -> HRESULT                                                                    \
     {                                                                                                       \
         ipc::Variant value;                                                                                 \
         if (a.size() != 1)                                                                                  \
             return DISP_E_BADPARAMCOUNT;                                                                    \
         if (!afxdisp::Coerce(a[0], vtPropType, value))                                                      \
             return afxdisp::BadArgument(DISP_E_TYPEMISMATCH, 0, e);                                         \
         afxctl::AssignProperty(static_cast<theClass*>(t)->memberName, value);                               \
         static_cast<theClass*>(t)->pfnAfterSet();                                                           \
         r = ipc::Variant();                                                                                 \
         return S_OK;                                                                                        \
     }},

namespace afxctl
{
AFX_EXT_API ipc::Variant PropertyValue(const CString& member, VARTYPE vt);
AFX_EXT_API ipc::Variant PropertyValue(long member, VARTYPE vt);
AFX_EXT_API void AssignProperty(CString& member, const ipc::Variant& value);
AFX_EXT_API void AssignProperty(short& member, const ipc::Variant& value);
AFX_EXT_API void AssignProperty(long& member, const ipc::Variant& value);
AFX_EXT_API void AssignProperty(int& member, const ipc::Variant& value); // BOOL
} // namespace afxctl

// The properties of a control being saved or loaded.
class AFX_EXT_CLASS CPropExchange
{
public:
    explicit CPropExchange(BOOL bLoading) : m_bLoading(bLoading) {}
    BOOL IsLoading() const { return m_bLoading; }
    // The version read (loading) or written.
    DWORD GetVersion() const { return m_dwVersion; }

    // Loading: the value stored under the name (FALSE when there is none);
    // saving: stores it.
    BOOL Exchange(LPCTSTR name, std::string& value);
    // A value that a load found but could not take.
    void SetBadValue() { m_bBadValue = TRUE; }
    BOOL HasBadValue() const { return m_bBadValue; }

    std::vector<std::pair<std::string, std::string>> m_values; // in the order written or read
    DWORD m_dwVersion = 0;

private:
    BOOL m_bLoading;
    BOOL m_bBadValue = FALSE;
};

AFX_EXT_API BOOL PX_Short(CPropExchange* pPX, LPCTSTR name, short& value, short defaultValue);
AFX_EXT_API BOOL PX_Long(CPropExchange* pPX, LPCTSTR name, long& value, long defaultValue);
AFX_EXT_API BOOL PX_Bool(CPropExchange* pPX, LPCTSTR name, BOOL& value, BOOL defaultValue);
AFX_EXT_API BOOL PX_String(CPropExchange* pPX, LPCTSTR name, CString& value, LPCTSTR defaultValue);
AFX_EXT_API BOOL PX_Color(CPropExchange* pPX, LPCTSTR name, OLE_COLOR& value, OLE_COLOR defaultValue);

class AFX_EXT_CLASS COleControl : public CWnd
{
    DECLARE_DYNAMIC(COleControl)
public:
    COleControl();
    ~COleControl() override;

    // ---- Stock properties
    OLE_COLOR GetForeColor() const { return m_clrForeColor; }
    void SetForeColor(OLE_COLOR color);
    OLE_COLOR GetBackColor() const { return m_clrBackColor; }
    void SetBackColor(OLE_COLOR color);
    const ipc::FontValue& GetFontValue() const { return m_font; }
    void SetFontValue(const ipc::FontValue& font);
    // A colour value as RGB (system colours resolved).
    COLORREF TranslateColor(OLE_COLOR color) const;
    // Selects the stock font into the DC; returns the font selected before.
    CFont* SelectStockFont(CDC* pDC);

    // ---- State
    void SetInitialSize(int cx, int cy);
    CSize GetInitialSize() const { return m_initialSize; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }
    // Redraws the control when it has a window.
    void InvalidateControl(LPCRECT lpRect = NULL);

    // ---- Events
    void FireEvent(DISPID dispid, const std::vector<ipc::Variant>& arguments);
    void SetEventSink(ipc::EventSink* pSink) { m_pEventSink = pSink; }

    // ---- Dispatch (stock ids first, then the dispatch map)
    HRESULT GetIdOfName(const std::string& name, DISPID& id);
    HRESULT Invoke(DISPID id, WORD wFlags, const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error);

    // ---- Persistence
    virtual void DoPropExchange(CPropExchange* pPX);
    // The version read, or the control's version when saving.
    DWORD ExchangeVersion(CPropExchange* pPX, DWORD dwVersionDefault);
    void ExchangeStockProps(CPropExchange* pPX);
    BOOL SaveState(std::string& bytes);
    // FALSE, the control unchanged, for bytes that are not a state of it.
    BOOL LoadState(const std::string& bytes);
    // The container's reset: the stock properties and DoPropExchange's
    // defaults.
    virtual void OnResetState();

    // ---- Window and verbs
    HWND CreateControlWindow(HWND hWndParent, const RECT& rect);
    virtual void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid);
    virtual void AboutBox() {}
    // The pages of the control's properties, in order; the sheet they are
    // shown in is the Properties verb's.
    virtual void CreatePropertyPages(std::vector<std::unique_ptr<CPropertyPage>>& pages);
    // Shows the property pages; IDOK or IDCANCEL.
    virtual INT_PTR OnProperties(CWnd* pParent);
    // The sheet while the Properties verb runs (tests), else NULL.
    CPropertySheet* GetPropertySheet() const { return m_pPropertySheet; }

protected:
    // A member that takes by-reference parameters, which the dispatch map
    // cannot call: TRUE when the control handled the id (hr its status).
    virtual BOOL OnInvokeByReference(DISPID id, std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                                     HRESULT& hr);

    afx_msg void OnPaint();

    OLE_COLOR m_clrForeColor;
    OLE_COLOR m_clrBackColor;
    ipc::FontValue m_font;
    std::unique_ptr<CFont> m_pStockFont;
    CSize m_initialSize{100, 50};
    BOOL m_bModified = FALSE;
    ipc::EventSink* m_pEventSink = nullptr;
    CPropertySheet* m_pPropertySheet = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The in-process object that offers a control to its container (the object
// owns the control).
class AFX_EXT_CLASS COleControlObject : public ipc::InprocObject
{
public:
    explicit COleControlObject(COleControl* pControl) : m_pControl(pControl) {}
    ~COleControlObject() override;

    HRESULT GetIdOfName(const std::string& name, DISPID& id) override;
    HRESULT Invoke(DISPID id, WORD flags, const std::vector<ipc::Variant>& arguments, ipc::Variant& result,
                   ipc::DispatchError& error) override;
    void Advise(ipc::EventSink* sink) override;
    HWND CreateControlWindow(HWND parent, int x, int y, int cx, int cy) override;
    HRESULT DoVerb(LONG verb, HWND parent) override;
    BOOL SaveState(std::string& bytes) override;
    BOOL LoadState(const std::string& bytes) override;
    void ResetState() override;

    COleControl* GetControl() const { return m_pControl; }

private:
    COleControl* m_pControl;
};

// A property page bound to a control's properties by name: the bound
// controls are filled from the control's properties when the page opens and
// set on them when the page is applied.
class AFX_EXT_CLASS COlePropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    enum BindKind
    {
        bindText,      // an edit with the property's text or number
        bindCheck,     // a check box, BOOL
        bindListIndex, // a drop-down list, its selected index
    };

    COlePropertyPage(UINT nIDTemplate, UINT nIDCaption);

    void SetControl(COleControl* pControl) { m_pControl = pControl; }
    void BindProperty(int nControlID, LPCTSTR lpszProperty, VARTYPE vt, BindKind kind);

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    struct Binding
    {
        int nControlID;
        std::string property;
        VARTYPE vt;
        BindKind kind;
        // The value shown when the page was last filled from the control.
        std::string loaded;
    };
    // Loads (bSave FALSE) the bound controls, or stores those the user
    // changed and then loads them all again (setting one property may change
    // others, as Profile does).
    void ExchangeBindings(BOOL bSave);
    // The value a bound control shows, as text.
    std::string ControlValue(const Binding& binding);

    COleControl* m_pControl = nullptr;
    std::vector<Binding> m_bindings;
};

// The stock pages: the font (face, size in points, bold, italic) and the
// colours (ForeColor and BackColor as hexadecimal OLE_COLOR values).
class AFX_EXT_CLASS CStockFontPage : public COlePropertyPage
{
    DECLARE_DYNAMIC(CStockFontPage)
public:
    CStockFontPage();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
};

class AFX_EXT_CLASS CStockColorPage : public COlePropertyPage
{
    DECLARE_DYNAMIC(CStockColorPage)
public:
    CStockColorPage();
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
};

// Dialog and string ids of the stock pages.
#define IDD_STOCK_FONT_PAGE 0x7F80
#define IDD_STOCK_COLOR_PAGE 0x7F81
#define IDS_STOCK_FONT_PAGE 0x7F80
#define IDS_STOCK_COLOR_PAGE 0x7F81
#define IDC_STOCK_FONT_FACE 0x7F90
#define IDC_STOCK_FONT_SIZE 0x7F91
#define IDC_STOCK_FONT_BOLD 0x7F92
#define IDC_STOCK_FONT_ITALIC 0x7F93
#define IDC_STOCK_FORECOLOR 0x7F94
#define IDC_STOCK_BACKCOLOR 0x7F95
