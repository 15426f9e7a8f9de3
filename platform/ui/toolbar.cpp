// Tool bars from tool-bar resources, and the button descriptions and image
// strip that code merging buttons into a bar works with.
#include "platform/ui/toolbarimpl.h"

#include "platform/ui/gdi.h"
#include "platform/ui/uiinternal.h"

#include <QPainter>
#include <QToolBar>

using namespace ui_detail;

namespace
{
// Maps a stored TBBS_ style to TBSTATE_ bits. "Enabled" is the absence of TBBS_DISABLED, so a
// style of 0 yields TBSTATE_ENABLED alone.
BYTE StateOfStyle(UINT nStyle)
{
    BYTE state = 0;
    if (!(nStyle & TBBS_DISABLED))
        state |= TBSTATE_ENABLED;
    if (nStyle & TBBS_CHECKED)
        state |= TBSTATE_CHECKED;
    if (nStyle & TBBS_PRESSED)
        state |= TBSTATE_PRESSED;
    if (nStyle & TBBS_INDETERMINATE)
        state |= TBSTATE_INDETERMINATE;
    return state;
}

// Does the reverse of GetButton's mapping for a TBBUTTON. A separator returns at once, so its
// state bits are ignored.
UINT StyleOfDescription(const TBBUTTON& button)
{
    if (button.fsStyle & TBSTYLE_SEP)
        return TBBS_SEPARATOR;
    UINT style = TBBS_BUTTON;
    if (button.fsStyle & TBSTYLE_CHECK)
        style |= TBBS_CHECKBOX;
    if (button.fsStyle & TBSTYLE_GROUP)
        style |= TBBS_GROUP;
    if (!(button.fsState & TBSTATE_ENABLED))
        style |= TBBS_DISABLED;
    if (button.fsState & TBSTATE_CHECKED)
        style |= TBBS_CHECKED;
    if (button.fsState & TBSTATE_INDETERMINATE)
        style |= TBBS_INDETERMINATE;
    return style;
}
} // namespace

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    return LoadToolBar(MAKEINTRESOURCE(nIDResource));
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    const ToolBarResource* resource = AfxFindToolBarResource(lpszResourceName);
    // A zero or negative image size is rejected because GetImageCount and AddBitmap divide the
    // strip by the image width.
    if (resource == nullptr || resource->width <= 0 || resource->height <= 0)
        return FALSE;
    QPixmap images = PixmapFromResource(lpszResourceName);
    if (images.isNull())
        return FALSE;
    m_data->sizeImage = CSize(resource->width, resource->height);
    // A button is the image plus 7 pixels each way. For example, 16 x 15 images give 23 x 22
    // buttons, which are the Data defaults.
    m_data->sizeButton = CSize(resource->width + 7, resource->height + 7);
    if (auto* bar = qobject_cast<QToolBar*>(GetWidget()))
        bar->setIconSize(QSize(resource->width, resource->height));
    m_data->images = images;
    // The buttons are replaced with the resource's items, and the result of SetButtons is
    // returned.
    return SetButtons(resource->items.data(), static_cast<int>(resource->items.size()));
}

BOOL CToolBar::GetButton(int nIndex, LPTBBUTTON lpButton) const
{
    if (lpButton == NULL || nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    const Button& button = m_data->buttons[static_cast<size_t>(nIndex)];
    *lpButton = TBBUTTON{};
    lpButton->idCommand = static_cast<int>(button.nID);
    // Separators are stored with nImage -1 but report image 0.
    lpButton->iBitmap = (button.nStyle & TBBS_SEPARATOR) ? 0 : button.nImage;
    lpButton->fsState = StateOfStyle(button.nStyle);
    lpButton->fsStyle = static_cast<BYTE>((button.nStyle & TBBS_SEPARATOR)  ? TBSTYLE_SEP
                                          : (button.nStyle & TBBS_CHECKBOX) ? TBSTYLE_CHECK
                                                                            : TBSTYLE_BUTTON);
    if (button.nStyle & TBBS_GROUP)
        lpButton->fsStyle |= TBSTYLE_GROUP;
    return TRUE;
}

int CToolBar::GetImageCount() const
{
    int width = m_data->sizeImage.cx;
    // The count is the strip width divided by the image width; a partial image at the end is
    // dropped. For example, a 50-pixel strip of 16-pixel images gives 3.
    return width > 0 && !m_data->images.isNull() ? m_data->images.width() / width : 0;
}

int CToolBar::AddBitmap(int nNumButtons, UINT nBitmapID)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return -1;
    return AddBitmap(nNumButtons, &bitmap);
}

int CToolBar::AddBitmap(int nNumButtons, CBitmap* pBitmap)
{
    if (pBitmap == NULL || pBitmap->GetSafeHandle() == NULL || nNumButtons < 0)
        return -1;
    QPixmap added = PixmapOf(static_cast<HBITMAP>(pBitmap->GetSafeHandle()));
    if (added.isNull())
        return -1;
    // The new images are appended after the existing ones, and the index of the first new image is
    // returned.
    int first = GetImageCount();
    int width = m_data->sizeImage.cx;
    // The height is at least 1 so the strip is never zero-high when sizeImage.cy is 0.
    int height = std::max(m_data->sizeImage.cy, 1);
    // The strip is sized for exactly first + nNumButtons images. Columns of the added bitmap
    // beyond nNumButtons images are cut off. A narrower bitmap leaves the rest of the strip
    // transparent.
    QPixmap strip((first + nNumButtons) * width, height);
    strip.fill(Qt::transparent);
    {
        // The painter lives in its own scope so it finishes drawing before the strip replaces
        // m_data->images.
        QPainter painter(&strip);
        if (!m_data->images.isNull())
            painter.drawPixmap(0, 0, m_data->images, 0, 0, first * width, height);
        painter.drawPixmap(first * width, 0, added, 0, 0, std::min(added.width(), nNumButtons * width),
                           height);
    }
    m_data->images = strip;
    Rebuild();
    return first;
}

BOOL CToolBar::InsertButton(int nIndex, LPCTBBUTTON lpButton)
{
    if (lpButton == NULL || nIndex < 0)
        return FALSE;
    Button button;
    button.nStyle = StyleOfDescription(*lpButton);
    button.nID = (button.nStyle & TBBS_SEPARATOR) ? ID_SEPARATOR : static_cast<UINT>(lpButton->idCommand);
    button.nImage = (button.nStyle & TBBS_SEPARATOR) ? -1 : lpButton->iBitmap;
    // An index past the end is clamped, so the button is appended.
    size_t position = std::min(static_cast<size_t>(nIndex), m_data->buttons.size());
    m_data->buttons.insert(m_data->buttons.begin() + static_cast<std::ptrdiff_t>(position), button);
    Rebuild();
    AfxScheduleIdleUpdate();
    return TRUE;
}

BOOL CToolBar::DeleteButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_data->buttons.erase(m_data->buttons.begin() + nIndex);
    Rebuild();
    return TRUE;
}
