// The GUI prompter's message boxes and file dialogs, and the file dialog
// class going through whatever prompter is installed.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace
{
using PrompterTest = testkit::GuiTest;

// Answers the message box that opens next by clicking the button with the
// given text; records what the box offered.
struct BoxAnswer
{
    // buttonText is compared with each button's label after its '&' mnemonic markers are removed,
    // so "No" matches a button labelled "&No".
    explicit BoxAnswer(QString button) : buttonText(std::move(button)) {}
    QString buttonText;
    // These fields are filled only by Arm's callback, once a message box is the active modal
    // widget. They stay empty if no box ever opens.
    QString text;
    QString title;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // Arm must be called before the call that opens the box. The zero-delay timer fires only when
    // the box's own exec() loop processes events, and at that point activeModalWidget() is the
    // box. If that widget is not a QMessageBox, the ASSERT returns from the callback without
    // clicking anything.
    void Arm()
    {
        QTimer::singleShot(0,
                           [this]
                           {
                               auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                               ASSERT_NE(box, nullptr);
                               text = box->text();
                               title = box->windowTitle();
                               icon = box->icon();
                               if (box->defaultButton() != nullptr)
                                   defaultButton = box->defaultButton()->text();
                               // The loop keeps going after the matching button is clicked, so
                               // that buttons lists every label the box offered.
                               for (QAbstractButton* button : box->buttons())
                               {
                                   buttons << button->text().remove(QLatin1Char('&'));
                                   if (button->text().remove(QLatin1Char('&')) == buttonText)
                                       button->click();
                               }
                           });
    }
};

TEST_F(PrompterTest, MessageBoxesShowTheTypeButtonsIconAndDefault)
{
    ui::GuiPrompter gui;
    // SetPrompter returns the prompter it replaces. Putting that one back keeps this stack-local
    // prompter from staying installed after gui goes out of scope.
    win::Prompter* previous = win::SetPrompter(&gui);
    BoxAnswer answer{QStringLiteral("No")};
    answer.Arm();
    // MB_YESNO gives Yes and then No, and MB_DEFBUTTON2 makes the second one, No, the default. The
    // answer clicks No, so IDNO comes back.
    int result = AfxMessageBox("Delete area 0.0.0.1?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    // The previous prompter is restored before the checks run, so the global prompter never
    // outlives gui.
    win::SetPrompter(previous == &gui ? nullptr : previous);
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(answer.text, QStringLiteral("Delete area 0.0.0.1?"));
    EXPECT_EQ(answer.buttons.size(), 2);
    EXPECT_EQ(answer.defaultButton.remove(QLatin1Char('&')), QStringLiteral("No"));
    EXPECT_EQ(answer.icon, QMessageBox::Question);
}

TEST_F(PrompterTest, MessageBoxTextIsConvertedFromWindows1252)
{
    ui::GuiPrompter gui;
    win::Prompter* previous = win::SetPrompter(&gui);
    BoxAnswer answer{QStringLiteral("OK")};
    answer.Arm();
    // The request goes straight to ShowMessageBox instead of through AfxMessageBox, so text,
    // caption and type are all set explicitly.
    win::MessageBoxRequest request;
    // These bytes are read as Windows-1252; the expected text below is written as UTF-8 bytes of
    // the same characters.
    request.text = "Caf\xE9 \x80";
    request.caption = "Title";
    // MB_ICONSTOP must turn into QMessageBox::Critical.
    request.type = MB_OK | MB_ICONSTOP;
    EXPECT_EQ(gui.ShowMessageBox(request), IDOK);
    win::SetPrompter(previous == &gui ? nullptr : previous);
    EXPECT_EQ(answer.text, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(answer.title, QStringLiteral("Title"));
    EXPECT_EQ(answer.icon, QMessageBox::Critical);
}

// An owner window that closes while its message box is open takes the box
// with it neither out of exec() nor out of memory; the box stays to be read.
TEST_F(PrompterTest, MessageBoxOutlivesAnOwnerThatCloses)
{
    ui::GuiPrompter gui;
    win::Prompter* previous = win::SetPrompter(&gui);
    // The popup is made the active window, so the box opened below takes it as its owner.
    auto* owner = new QWidget(nullptr, Qt::Popup);
    owner->resize(200, 100);
    owner->show();
    QApplication::setActiveWindow(owner);
    // The QPointer becomes null once owner is deleted, which shows the delete really happened
    // while the box was up.
    QPointer<QWidget> watched(owner);
    bool stillOpen = false;
    QString title;
    int boxWidth = 0;
    int titleWidth = 0;
    // At zero delay the owner is deleted from inside the box's exec() loop; at 20 ms the box is
    // read and dismissed. Capturing by reference holds because ShowMessageBox does not return
    // until the second callback has clicked a button.
    QTimer::singleShot(0, [&] { delete owner; });
    QTimer::singleShot(20,
                       [&]
                       {
                           auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           ASSERT_NE(box, nullptr);
                           stillOpen = box->isVisible();
                           title = box->windowTitle();
                           boxWidth = box->width();
                           // The box must come out wider than its title text, so that the caption
                           // is not cut off.
                           titleWidth = box->fontMetrics().horizontalAdvance(title);
                           box->buttons().front()->click();
                       });
    win::MessageBoxRequest request;
    request.text = "ODBC Data source connect failed.";
    request.caption = "Orrindel Router Configurator";
    request.type = MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL;
    EXPECT_EQ(gui.ShowMessageBox(request), IDOK);
    win::SetPrompter(previous == &gui ? nullptr : previous);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(title, QStringLiteral("Orrindel Router Configurator"));
    EXPECT_GT(boxWidth, titleWidth);
}

TEST_F(PrompterTest, FileFiltersBecomeNameFilters)
{
    // Each "label|patterns" pair becomes one name filter. A label that already shows its patterns
    // in parentheses keeps them, with *.* turned into *. A bare label gets its ';'-separated
    // patterns added in parentheses, separated by spaces. Empty input, or a label with no pattern
    // after it, gives no filters.
    EXPECT_EQ(ui::FileDialogNameFilters("Text (*.txt)|*.txt|All Files (*.*)|*.*||"),
              (std::vector<std::string>{"Text (*.txt)", "All Files (*)"}));
    EXPECT_EQ(ui::FileDialogNameFilters("Scripts|*.SCP;*.scr|"),
              (std::vector<std::string>{"Scripts (*.SCP *.scr)"}));
    EXPECT_TRUE(ui::FileDialogNameFilters("").empty());
    EXPECT_TRUE(ui::FileDialogNameFilters("Unpaired").empty());
}

TEST_F(PrompterTest, FileDialogsGoThroughThePrompter)
{
    // The test prompter will answer the next file dialog with this path. It records each request
    // it receives, so the constructor arguments and m_ofn can be checked as they arrive.
    prompter.ChooseFile("/tmp/router1.wdl");
    CFileDialog open(TRUE, "wdl", "*.wdl", OFN_FILEMUSTEXIST, "Documents (*.wdl)|*.wdl||");
    // The title is set after construction and still reaches the request, so m_ofn is read when
    // DoModal runs.
    open.m_ofn.lpstrTitle = "Open Configuration";
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/tmp/router1.wdl");
    // The name, extension and title are all derived from the returned path: "router1.wdl" splits
    // at the dot into title "router1" and extension "wdl".
    EXPECT_EQ(open.GetFileName(), "router1.wdl");
    EXPECT_EQ(open.GetFileExt(), "wdl");
    EXPECT_EQ(open.GetFileTitle(), "router1");
    ASSERT_EQ(prompter.FileDialogs().size(), 1u);
    const win::FileDialogRequest request = prompter.FileDialogs()[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, "Open Configuration");
    EXPECT_EQ(request.defaultExtension, "wdl");
    EXPECT_EQ(request.fileName, "*.wdl");
    EXPECT_EQ(request.filter, "Documents (*.wdl)|*.wdl||");
    EXPECT_EQ(request.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));

    // The next dialog is answered with cancel. A save dialog built with only defaults is recorded
    // with open set to false.
    prompter.CancelFileDialog();
    CFileDialog save(FALSE);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_FALSE(prompter.FileDialogs().back().open);
}
} // namespace
