// Owner-drawn buttons: the widget turns each paint into a drawing request
// (WM_DRAWITEM) to the button's parent; a parent that does not draw the
// button itself has the request reflected to the button's DrawItem. Bitmap
// buttons draw one of their bitmaps by the button's state.
#include "platform/ui/bitmapbutton.h"
#include "platform/ui/controlsimpl.h"
#include "platform/ui/dc.h"
#include "platform/ui/uiresources.h"

#include <QPainter>
#include <QPushButton>

namespace ui_detail
{
namespace
{
// Push button that does no painting of its own: each paint becomes a WM_DRAWITEM request, and
// whoever answers that request draws the whole face.
class OwnerDrawButtonWidget : public QPushButton
{
public:
    // Auto-default is turned off so the Qt button does not take the default-button role by itself
    // when it gets focus inside a dialog.
    explicit OwnerDrawButtonWidget(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Paint events that arrive while the window record is missing or being torn down draw
        // nothing.
        WindowRecord* record = FindRecordOfWidget(this);
        if (record == nullptr || record->destroying)
            return;
        HWND hWnd = record->hWnd;
        HWND hWndParent = record->parent;
        // The painter's address travels as hDC, and CBitmapButton::DrawBitmap attaches it to a
        // CDC, so the handle is only usable until this paintEvent returns.
        QPainter painter(this);
        DRAWITEMSTRUCT request{};
        request.CtlType = ODT_BUTTON;
        request.CtlID = record->id;
        request.itemAction = ODA_DRAWENTIRE;
        // The state bits combine; for example, a pressed button that has focus gets ODS_SELECTED |
        // ODS_FOCUS, and DrawItem picks its bitmap from them.
        if (isDown())
            request.itemState |= ODS_SELECTED;
        if (hasFocus())
            request.itemState |= ODS_FOCUS;
        if (!isEnabled())
            request.itemState |= ODS_DISABLED;
        request.hwndItem = hWnd;
        request.hDC = &painter;
        // rcItem is in the button's own coordinates, so its origin is always 0,0.
        request.rcItem = CRect(0, 0, width(), height());
        LRESULT drawn = 0;
        // A nonzero result from the parent means it drew the button itself.
        if (hWndParent != nullptr)
            drawn = ::SendMessage(hWndParent, WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request));
        // The request is reflected to the button's own CWnd when there is no parent or the parent
        // returned 0. Only a CWnd permanently attached to this handle gets it, and pResult is
        // passed as nullptr.
        if (drawn == 0)
            if (CWnd* pButton = CWnd::FromHandlePermanent(hWnd))
                pButton->OnChildNotify(WM_DRAWITEM, request.CtlID, reinterpret_cast<LPARAM>(&request),
                                       nullptr);
    }
};
} // namespace

// Creates the Qt widget for an owner-drawn button; the window style decides whether it can take
// focus.
QWidget* CreateOwnerDrawButton(WindowRecord& record, QWidget* parent)
{
    auto* button = new OwnerDrawButtonWidget(parent);
    SetFocusPolicy(button, record.style);
    return button;
}
} // namespace ui_detail

// ---------------------------------------------------------------------------
// CButton

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Takes only WM_DRAWITEM and turns it into the virtual DrawItem, so a subclass draws by overriding
// DrawItem. The base DrawItem is empty, so a plain CButton draws nothing. Every other message goes
// to CWnd.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    auto* request = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    // A draw request without its structure is reported as not handled.
    if (request == nullptr)
        return FALSE;
    DrawItem(request);
    // pResult may be null; the reflection from paintEvent passes nullptr.
    if (pResult != nullptr)
        *pResult = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// CBitmapButton

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace
{
// Loads a bitmap that may be absent (NULL name: none wanted).
void LoadOptional(CBitmap& bitmap, LPCTSTR lpszName)
{
    // The old bitmap is deleted first, so reloading with a NULL name clears that slot instead of
    // keeping the earlier image.
    bitmap.DeleteObject();
    if (lpszName != NULL)
        bitmap.LoadBitmap(lpszName);
}

LPCTSTR NameOrNull(UINT nID)
{
    // ID 0 means no bitmap for that state; for example, LoadBitmaps(IDB_UP, 0, 0, 0) loads only
    // the normal bitmap.
    return nID != 0 ? MAKEINTRESOURCE(nID) : NULL;
}
} // namespace

BOOL CBitmapButton::LoadBitmaps(LPCTSTR lpszBitmapResource, LPCTSTR lpszBitmapResourceSel,
                                LPCTSTR lpszBitmapResourceFocus, LPCTSTR lpszBitmapResourceDisabled)
{
    LoadOptional(m_bitmap, lpszBitmapResource);
    LoadOptional(m_bitmapSel, lpszBitmapResourceSel);
    LoadOptional(m_bitmapFocus, lpszBitmapResourceFocus);
    LoadOptional(m_bitmapDisabled, lpszBitmapResourceDisabled);
    // Success depends only on the normal bitmap; the selected, focus and disabled bitmaps are
    // optional.
    return m_bitmap.GetSafeHandle() != NULL;
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled)
{
    return LoadBitmaps(NameOrNull(nIDBitmapResource), NameOrNull(nIDBitmapResourceSel),
                       NameOrNull(nIDBitmapResourceFocus), NameOrNull(nIDBitmapResourceDisabled));
}

// Subclasses the dialog item and takes its window text as the base of the bitmap names. For
// example, the text "OK" loads "OKU", "OKD", "OKF" and "OKX" for the normal, selected, focus and
// disabled states. The call fails on empty text or when "OKU" does not load.
BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    CString name;
    GetWindowText(name);
    if (name.IsEmpty())
        return FALSE;
    if (!LoadBitmaps(name + "U", name + "D", name + "F", name + "X"))
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent()
{
    // Without a normal bitmap the button keeps its size.
    if (m_bitmap.GetSafeHandle() == NULL)
        return;
    CSize size = m_bitmap.GetSize();
    // The -1, -1 position is ignored because of SWP_NOMOVE; only the size changes.
    SetWindowPos(NULL, -1, -1, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == NULL)
        return;
    UINT state = lpDrawItemStruct->itemState;
    // Priority is selected, then focus, then disabled, and a state without its bitmap falls
    // through to the next check. For example, a pressed, focused button with no selected bitmap
    // shows the focus bitmap, and a disabled, focused button shows the focus bitmap if one is
    // loaded.
    CBitmap* pBitmap = &m_bitmap;
    if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle() != NULL)
        pBitmap = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle() != NULL)
        pBitmap = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle() != NULL)
        pBitmap = &m_bitmapDisabled;
    DrawBitmap(lpDrawItemStruct, pBitmap);
}

// Copies the bitmap at its own size to the top-left of rcItem; it is not stretched to fit the
// rectangle.
void CBitmapButton::DrawBitmap(LPDRAWITEMSTRUCT lpDrawItemStruct, CBitmap* pBitmap)
{
    if (lpDrawItemStruct == NULL || pBitmap == NULL || pBitmap->GetSafeHandle() == NULL)
        return;
    CDC dc;
    // If the painter handle cannot be attached, nothing is drawn.
    if (!dc.Attach(lpDrawItemStruct->hDC))
        return;
    CDC memoryDC;
    memoryDC.CreateCompatibleDC(&dc);
    CBitmap* pOld = memoryDC.SelectObject(pBitmap);
    CSize size = pBitmap->GetSize();
    const RECT& rect = lpDrawItemStruct->rcItem;
    dc.BitBlt(rect.left, rect.top, size.cx, size.cy, &memoryDC, 0, 0, SRCCOPY);
    // The previous bitmap goes back into the memory DC so pBitmap is not left selected in it.
    memoryDC.SelectObject(pOld);
    // Detach hands the painter handle back, so dc does not keep it past this call.
    dc.Detach();
}
