/*
 * Implements the windowed prompter: message boxes, file dialogs and the beep, built from Qt
 * dialogs that run modally with exec(). Each public entry first makes sure the Qt application
 * exists. It then turns the Windows-style request (MB_ flags, answer IDs, OFN_ flags, a
 * bar-separated filter) into Qt settings. It places the dialog over the owner found from the
 * request's HWND and maps the Qt result back into Windows terms. InstallGuiPrompter registers one
 * shared instance with win::SetPrompter.
 */
#include "platform/ui/guiprompter.h"
#include "platform/ui/uiinternal.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace ui
{
namespace
{
// Maps a Windows answer ID to a Qt standard button, with NoButton for unknown IDs. IDTRYAGAIN and
// IDCONTINUE fall back to Retry and Ignore here, although ShowMessageBox gives those two answers
// labelled buttons of their own.
QMessageBox::StandardButton ButtonOf(int answer)
{
    switch (answer)
    {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    case IDTRYAGAIN:
        return QMessageBox::Retry;
    case IDCONTINUE:
        return QMessageBox::Ignore;
    default:
        return QMessageBox::NoButton;
    }
}

// Uses the top-level widget of the owner's window record when the HWND has a live widget.
// Otherwise it takes the active modal widget, then the active window; that may be null, in which
// case PlaceOverOwner does nothing.
QWidget* OwnerWidget(HWND owner)
{
    if (ui_detail::WindowRecord* record = ui_detail::FindRecord(owner); record != nullptr && record->widget)
        return record->widget->window();
    return QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget()
                                                        : QApplication::activeWindow();
}

// Prompts are top-level windows of their own, kept above their owner by the
// window manager and centred on it, but never the owner's Qt children: an
// owner that closes while the prompt is open (a splash window's timer, a
// window destroyed by a posted message) would otherwise delete the prompt in
// the middle of its exec().
void PlaceOverOwner(QWidget& prompt, QWidget* owner)
{
    if (owner == nullptr)
        return;
    // winId() creates the native window now, so windowHandle() is non-null and the transient
    // parent can be set before the prompt is shown.
    prompt.winId();
    if (QWindow* ownerWindow = owner->windowHandle();
        ownerWindow != nullptr && prompt.windowHandle() != nullptr)
        prompt.windowHandle()->setTransientParent(ownerWindow);
    // Only a visible owner has a frame worth centring on; a hidden owner still becomes the
    // transient parent.
    if (owner->isVisible())
    {
        prompt.adjustSize();
        QRect area = owner->frameGeometry();
        // For example, an owner frame centred at (500,400) and a 200×100 prompt give a top left of
        // (400,350).
        QPoint topLeft = area.center() - QPoint(prompt.width() / 2, prompt.height() / 2);
        if (QScreen* screen = owner->screen(); screen != nullptr)
        {
            QRect available = screen->availableGeometry();
            // Keeps the prompt inside the screen's available area. The max() keeps the upper bound
            // at or above the lower one, as std::clamp requires: with left 0, right 1919 and a
            // prompt 2000 wide, both bounds are 0 and x becomes 0.
            topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                    std::max(available.left(), available.right() - prompt.width())));
            topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                    std::max(available.top(), available.bottom() - prompt.height())));
        }
        prompt.move(topLeft);
    }
}

// A message box at least as wide as its title needs, so that the window
// manager does not cut the caption short.
void WidenForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // Estimates the frame as four title-bar buttons plus 48 pixels; 20-pixel buttons add 128
    // pixels to the width of the bold title.
    int frame = box.style()->pixelMetric(QStyle::PM_TitleBarButtonSize) * 4 + 48;
    int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + frame;
    // A zero-height spacer in a new bottom row spanning every column only raises the box's minimum
    // width.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}
} // namespace

int GuiPrompter::ShowMessageBox(const win::MessageBoxRequest& request)
{
    ui_detail::EnsureApplication();
    // An empty caption falls back to the default message-box caption.
    std::string caption = request.caption.empty() ? win::MessageBoxCaption() : request.caption;
    QMessageBox box;
    box.setWindowTitle(ui_detail::ToQt(caption.c_str()));
    box.setText(ui_detail::ToQt(request.text.c_str()));
    // Only the icon bits of the type choose the icon; any other value shows none.
    switch (request.type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    std::vector<int> answers = win::MessageBoxButtons(request.type);
    // Maps each Qt button back to its Windows answer, because clickedButton() reports the Qt
    // object.
    std::map<QAbstractButton*, int> buttons;
    for (int answer : answers)
    {
        QAbstractButton* button = nullptr;
        // Try Again and Continue have no matching Qt standard text, so they get custom accept-role
        // buttons.
        if (answer == IDTRYAGAIN)
            button = box.addButton(QStringLiteral("&Try Again"), QMessageBox::AcceptRole);
        else if (answer == IDCONTINUE)
            button = box.addButton(QStringLiteral("&Continue"), QMessageBox::AcceptRole);
        else
            button = box.addButton(ButtonOf(answer));
        buttons[button] = answer;
        // The default button is whichever answer the type names as default.
        if (answer == win::DefaultMessageBoxAnswer(request.type))
            box.setDefaultButton(qobject_cast<QPushButton*>(button));
        // Escape answers Cancel where there is one, and OK in a box with OK alone.
        if (answer == IDCANCEL || (answers.size() == 1 && answer == IDOK))
            box.setEscapeButton(button);
    }
    if (request.type & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    WidenForTitle(box);
    PlaceOverOwner(box, OwnerWidget(request.owner));
    box.exec();
    // A clicked button that is not in the map (such as none) falls through to the fallback below.
    auto chosen = buttons.find(box.clickedButton());
    if (chosen != buttons.end())
        return chosen->second;
    // Closed without a button (only possible where Escape answers).
    auto cancel = std::find(answers.begin(), answers.end(), IDCANCEL);
    // The fallback is IDCANCEL when the box offered it, otherwise the first answer in the list.
    return cancel != answers.end() ? IDCANCEL : answers.front();
}

// Splits at every '|', then reads the parts as description/pattern pairs; an empty description
// ends the list, and an unpaired last part is dropped. The header's example splits into five parts
// ending with an empty one, so only the pairs at 0 and 2 are read.
std::vector<std::string> FileDialogNameFilters(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size())
    {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::string> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        if (parts[i].empty())
            break;
        std::string patterns = parts[i + 1];
        // Windows separates patterns with ';' where Qt expects spaces: "*.h;*.cpp" becomes "*.h
        // *.cpp".
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        size_t all;
        // Turns every "*.*" into "*", so "All Files (*.*)" comes out as "All Files (*)".
        while ((all = patterns.find("*.*")) != std::string::npos)
            patterns.replace(all, 3, "*");
        std::string description = parts[i];
        // A description ending in a parenthesised part has that part, from the last '(' on,
        // replaced by the converted patterns. Any other description gets them appended.
        if (!description.empty() && description.back() == ')')
        {
            size_t open = description.rfind('(');
            description = description.substr(0, open) + "(" + patterns + ")";
        }
        else
            description += " (" + patterns + ")";
        filters.push_back(description);
    }
    return filters;
}

// The beep type is ignored; every call gives the one application beep.
void GuiPrompter::Beep(UINT)
{
    ui_detail::EnsureApplication();
    QApplication::beep();
}

bool GuiPrompter::ShowFileDialog(const win::FileDialogRequest& request, std::string& path)
{
    ui_detail::EnsureApplication();
    // Uses Qt's own widget dialog rather than the desktop's native one.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // An open dialog without OFN_FILEMUSTEXIST accepts names that do not exist; save dialogs keep
    // Qt's default mode.
    if (request.open)
        dialog.setFileMode((request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    if (!request.title.empty())
        dialog.setWindowTitle(ui_detail::ToQt(request.title.c_str()));
    // Qt asks before overwriting by default, so that prompt is turned off unless
    // OFN_OVERWRITEPROMPT requests it.
    if (!(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExtension.c_str()));
    QStringList filters;
    for (const std::string& filter : FileDialogNameFilters(request.filter))
        filters << ui_detail::ToQt(filter.c_str());
    std::string name = request.fileName;
    // Backslashes become slashes, so Windows-style names reach Qt as paths.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // A name with wildcards, such as "*.log", is treated as a pattern: it goes first among the
    // filters and no file is preselected.
    if (name.find_first_of("*?") != std::string::npos)
    {
        filters.prepend(QString::fromLocal8Bit(name.c_str()));
        name.clear();
    }
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.initialDirectory.empty())
        dialog.setDirectory(QString::fromLocal8Bit(request.initialDirectory.c_str()));
    if (!name.empty())
        dialog.selectFile(QString::fromLocal8Bit(name.c_str()));
    PlaceOverOwner(dialog, OwnerWidget(request.owner));
    // On cancel or an empty selection, false is returned and path is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // File names are the file system's bytes.
    QByteArray chosen = QFile::encodeName(dialog.selectedFiles().front());
    path.assign(chosen.constData(), static_cast<size_t>(chosen.size()));
    return true;
}

void InstallGuiPrompter()
{
    // One prompter lives for the whole program; later calls reuse it and register it again.
    static GuiPrompter* prompter = nullptr;
    if (prompter == nullptr)
        prompter = new GuiPrompter;
    win::SetPrompter(prompter);
}
} // namespace ui
