// Inside platform/ui: the dialog window class and dialog creation from a
// template.
#pragma once

#include "platform/ui/uiinternal.h"
#include "platform/ui/uiresources.h"

namespace ui_detail
{
class DialogImpl : public ControlImpl
{
public:
    QWidget* CreateWidget(WindowRecord& record, QWidget* parent) override;
    LRESULT DefaultProc(WindowRecord& record, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Marks the default push button.
    void ShowDefaultButton(WindowRecord& record);
    QPoint DialogUnitsToPixels(int x, int y) const;
    void SetBaseUnits(const QFont& font);

    UINT defaultId = IDOK;
    int baseUnitX = 6;
    int baseUnitY = 13;
    QFont font;
    const DialogResource* resource = nullptr;
    HWND initialFocus = nullptr;
};

DialogImpl* DialogImplOf(HWND hWnd);
// Dialog base units of a font (average character width, height).
void DialogBaseUnits(const QFont& font, int& baseX, int& baseY);

struct DialogCreation
{
    bool modal = false;
    bool child = false; // a page or a child dialog: WS_CHILD of hWndParent
    bool page = false;  // a property page: enabled whatever its template says
    bool show = false;  // show even without WS_VISIBLE
    QPoint childOrigin;
    LPARAM initParam = 0;
};

// Creates the dialog window and its controls, sends WM_INITDIALOG and shows
// it as the template (or how) asks. pDialog becomes its object.
HWND CreateDialogFromTemplate(CWnd* pDialog, const DialogResource& dialog, HWND hWndParent,
                              const DialogCreation& how);

// Static texts with a mnemonic move the focus to the control after them.
void LinkLabelBuddies(const std::vector<HWND>& controls);
} // namespace ui_detail
