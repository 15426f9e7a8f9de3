// Dialog data exchange: parsing of every numeric type, the standard refusal
// messages, range and length checks, and the list, combo, check and radio
// exchanges, on a modeless dialog.
#include "platform/ui/tests/test_resources.h"
#include "testing/gui_fixture.h"

#include <cmath>
#include <functional>

namespace
{
// A dialog whose exchange is given by the test.
class CExchangeDialog : public CDialog
{
public:
    // The exchange that DoDataExchange runs; each test assigns its own lambda before calling
    // UpdateData, and an empty one makes an exchange that touches no control.
    std::function<void(CDataExchange*)> exchange;

protected:
    // Calls the hook only when one is set, because Create in SetUp runs before any test has
    // assigned it, and calling an empty std::function would throw.
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exchange)
            exchange(pDX);
    }
    // Fills the combo and the list without calling the base class, so creating the dialog
    // exchanges no data. The strings go in unsorted; the controls sort them, which is why index 0
    // of the list later reads back as "alpha".
    BOOL OnInitDialog() override
    {
        auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
        for (const char* text : {"gamma", "Alpha", "beta", "Beta two"})
            kind->AddString(text);
        auto* items = static_cast<CListBox*>(GetDlgItem(IDC_ITEMS));
        for (const char* text : {"zulu", "Echo", "alpha"})
            items->AddString(text);
        return TRUE; // no exchange yet
    }
};

// Each test gets one modeless, shown dialog from IDD_FORM; Read and Fill drive its count edit
// through a one-line exchange.
class DataExchangeTest : public testkit::GuiTest
{
public:
    CExchangeDialog dialog;

    void SetUp() override
    {
        // A fatal assertion here stops the test before any control is looked up in a dialog that
        // does not exist.
        ASSERT_TRUE(dialog.Create(IDD_FORM));
        dialog.ShowWindow(SW_SHOW);
    }

    // Reads the count edit holding text through an exchange of type T.
    template <class T> bool Read(const char* text, T& value)
    {
        // The text goes into the edit before the exchange is set. The lambda holds value by
        // reference, so UpdateData(TRUE) parses straight into the caller's variable; false means
        // the exchange refused the text.
        Control(dialog, IDC_COUNT).SetWindowText(text);
        dialog.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_COUNT, value); };
        return dialog.UpdateData(TRUE) != FALSE;
    }
    // The reverse of Read: UpdateData(FALSE) formats value into the count edit, and the edit's
    // text is returned so tests can compare the formatting.
    template <class T> std::string Fill(T value)
    {
        dialog.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_COUNT, value); };
        dialog.UpdateData(FALSE);
        return Text(dialog, IDC_COUNT);
    }
    // The text of the latest refusal, or an empty string when none was shown; tests clear the
    // prompter first, so it belongs to the current case.
    std::string LastMessage() const { return Messages().empty() ? std::string() : Messages().back(); }
};

// One int parse case. value is long long so the literal -2147483648 can be written without
// overflowing int in the table.
struct WholeCase
{
    const char* text;
    bool accepted;
    long long value;
};

TEST_F(DataExchangeTest, IntegersAcceptBlanksAroundTheNumberOnly)
{
    // Blanks and a sign around the digits pass; letters, inner blanks and empty text do not. The
    // int bounds are exact: 2147483647 is accepted and 2147483648, one past it, is refused.
    const WholeCase cases[] = {
        {"42", true, 42},
        {"  -7\t", true, -7},
        {"+8", true, 8},
        {"0", true, 0},
        {"", false, 0},
        {"12a", false, 0},
        {"a12", false, 0},
        {"1 2", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483648LL},
        {"99999999999999999999", false, 0},
    };
    for (const WholeCase& test : cases)
    {
        SCOPED_TRACE(test.text);
        prompter.Clear();
        // Starts at -1, so the accepted "0" case shows that the parse really wrote the variable.
        int value = -1;
        EXPECT_EQ(Read(test.text, value), test.accepted);
        if (test.accepted)
        {
            EXPECT_EQ(value, test.value);
        }
        else
        {
            // Refusals for an int use one message, whether the text is malformed or only out of
            // range.
            EXPECT_EQ(LastMessage(), "Please enter an integer.");
        }
    }
}

TEST_F(DataExchangeTest, EveryWholeTypeKeepsItsRangeAndMessage)
{
    // One case of any whole type: read performs the parse and reports acceptance, and message is
    // the refusal text expected.
    struct TypeCase
    {
        const char* text;
        std::function<bool(DataExchangeTest&)> read;
        const char* message; // nullptr: accepted
    };
    // Each factory returns a closure bound to one input that reads into a fresh variable of its
    // type, so one table can mix BYTE, short, WORD, UINT and long.
    auto readByte = [](const char* text)
    {
        return [text](DataExchangeTest& test)
        {
            BYTE value = 0;
            return test.Read(text, value);
        };
    };
    auto readShort = [](const char* text)
    {
        return [text](DataExchangeTest& test)
        {
            short value = 0;
            return test.Read(text, value);
        };
    };
    auto readWord = [](const char* text)
    {
        return [text](DataExchangeTest& test)
        {
            WORD value = 0;
            return test.Read(text, value);
        };
    };
    auto readUint = [](const char* text)
    {
        return [text](DataExchangeTest& test)
        {
            UINT value = 0;
            return test.Read(text, value);
        };
    };
    auto readLong = [](const char* text)
    {
        return [text](DataExchangeTest& test)
        {
            long value = 0;
            return test.Read(text, value);
        };
    };
    // Messages differ by type: BYTE refusals name 0 and 255, short and long refusals use the plain
    // integer message, WORD and UINT ask for a positive integer, even for -1. Labels such as "-1
    // byte" keep repeated inputs apart in the trace.
    const TypeCase cases[] = {
        {"255", readByte("255"), nullptr},
        {"256", readByte("256"), "Please enter an integer between 0 and 255."},
        {"-1 byte", readByte("-1"), "Please enter an integer between 0 and 255."},
        {"32767", readShort("32767"), nullptr},
        {"32768", readShort("32768"), "Please enter an integer."},
        {"65535", readWord("65535"), nullptr},
        {"65536", readWord("65536"), "Please enter a positive integer."},
        {"4294967295", readUint("4294967295"), nullptr},
        {"4294967296", readUint("4294967296"), "Please enter a positive integer."},
        {"-1 uint", readUint("-1"), "Please enter a positive integer."},
        {"2147483648 long", readLong("2147483648"), "Please enter an integer."},
    };
    for (const TypeCase& test : cases)
    {
        SCOPED_TRACE(test.text);
        prompter.Clear();
        // A case passes when the read is accepted exactly when no message is expected.
        EXPECT_EQ(test.read(*this), test.message == nullptr);
        if (test.message != nullptr)
        {
            EXPECT_EQ(LastMessage(), test.message);
        }
    }
}

// A double takes blanks around the number and an exponent; trailing letters and empty text are
// refused with the number message. 1e300 fits a double but not a float, so the float read fails.
// Filling writes the shortest text, "0.1" rather than a long expansion.
TEST_F(DataExchangeTest, RealNumbers)
{
    double value = 0;
    EXPECT_TRUE(Read(" 1.5 ", value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_TRUE(Read("1e3", value));
    EXPECT_DOUBLE_EQ(value, 1000);
    EXPECT_FALSE(Read("1.5x", value));
    EXPECT_EQ(LastMessage(), "Please enter a number.");
    EXPECT_FALSE(Read("", value));
    float single = 0;
    EXPECT_FALSE(Read("1e300", single));
    EXPECT_EQ(Fill(0.1), "0.1");
    EXPECT_EQ(Fill(2.5f), "2.5");
}

// Values are written as plain decimals: 4000000000, above the int maximum, stays unsigned, and a
// CString passes into the edit unchanged.
TEST_F(DataExchangeTest, FillingWritesTheNumbersInTheCLocale)
{
    EXPECT_EQ(Fill(-5), "-5");
    EXPECT_EQ(Fill(static_cast<UINT>(4000000000u)), "4000000000");
    EXPECT_EQ(Fill(static_cast<BYTE>(200)), "200");
    EXPECT_EQ(Fill(static_cast<short>(-300)), "-300");
    CString text = "free text";
    dialog.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, IDC_NAME, text); };
    dialog.UpdateData(FALSE);
    EXPECT_EQ(Text(dialog, IDC_NAME), "free text");
}

// Each range check follows its read in the same exchange. A refusal names both bounds, uses the
// exclamation icon and puts the focus back on the edit.
TEST_F(DataExchangeTest, RangeChecksUseTheStandardMessages)
{
    int count = 0;
    UINT big = 0;
    double ratio = 0;
    dialog.exchange = [&](CDataExchange* pDX)
    {
        DDX_Text(pDX, IDC_COUNT, count);
        DDV_MinMaxInt(pDX, count, -5, 5);
    };
    Control(dialog, IDC_COUNT).SetWindowText("6");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(LastMessage(), "Please enter an integer between -5 and 5.");
    // Only the icon bits are compared, so other box style bits do not matter.
    EXPECT_EQ(prompter.Messages().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_TRUE(HasFocus(dialog, IDC_COUNT));

    dialog.exchange = [&](CDataExchange* pDX)
    {
        DDX_Text(pDX, IDC_COUNT, big);
        // With the upper bound at the UINT maximum only 0 is refused, and the message prints that
        // bound in full.
        DDV_MinMaxUInt(pDX, big, 1, 4294967295u);
    };
    Control(dialog, IDC_COUNT).SetWindowText("0");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(LastMessage(), "Please enter an integer between 1 and 4294967295.");

    dialog.exchange = [&](CDataExchange* pDX)
    {
        DDX_Text(pDX, IDC_COUNT, ratio);
        DDV_MinMaxDouble(pDX, ratio, 0.5, 2.5);
    };
    Control(dialog, IDC_COUNT).SetWindowText("3");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(LastMessage(), "Please enter a number between 0.5 and 2.5.");
    // Filling does not check.
    ratio = 99;
    EXPECT_TRUE(dialog.UpdateData(FALSE));
}

// Filling sets the edit's limit to the check's 5. Text set by the program passes the limit, and
// reading then refuses it and selects all 7 characters, MAKELONG(0, 7).
TEST_F(DataExchangeTest, LengthCheckRefusesLongTextAndLimitsTheEditWhenFilling)
{
    CString name = "abc";
    dialog.exchange = [&](CDataExchange* pDX)
    {
        DDX_Text(pDX, IDC_NAME, name);
        DDV_MaxChars(pDX, name, 5);
    };
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(static_cast<CEdit&>(Control(dialog, IDC_NAME)).GetLimitText(), 5u);
    Control(dialog, IDC_NAME).SetWindowText("toolong");
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_EQ(LastMessage(), "Please enter no more than 5 characters.");
    EXPECT_EQ(static_cast<CEdit&>(Control(dialog, IDC_NAME)).GetSel(), static_cast<DWORD>(MAKELONG(0, 7)));
}

TEST_F(DataExchangeTest, ChecksRadiosListsAndCombos)
{
    int enabled = 7; // not a check state: shown unchecked
    int mode = -1;
    // "be" is not an item: filling picks the first item that begins with it, and in sorted order
    // "beta" comes before "Beta two".
    CString kind = "be";
    int items = 2;
    dialog.exchange = [&](CDataExchange* pDX)
    {
        DDX_Check(pDX, IDC_ENABLED, enabled);
        DDX_Radio(pDX, IDC_MODE_FIRST, mode);
        DDX_CBString(pDX, IDC_KIND, kind);
        DDX_LBIndex(pDX, IDC_ITEMS, items);
    };
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_FALSE(IsChecked(dialog, IDC_ENABLED));
    EXPECT_FALSE(IsChecked(dialog, IDC_MODE_FIRST));
    EXPECT_FALSE(IsChecked(dialog, IDC_MODE_SECOND));
    EXPECT_EQ(Text(dialog, IDC_KIND), "beta"); // the first item that begins with the text
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    // The 7 does not survive the round trip: the box was shown unchecked, so it reads back as 0.
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(mode, -1);
    EXPECT_EQ(kind, "beta");
    EXPECT_EQ(items, 2);

    // The second radio of the group reads as 1, an offset from IDC_MODE_FIRST; the check box reads
    // 1 and the list its new index 0.
    Click(dialog, IDC_MODE_SECOND);
    Click(dialog, IDC_ENABLED);
    Select(dialog, IDC_ITEMS, 0);
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(items, 0);

    // Reading ignores these starting values: exact takes the combo's shown text, still "beta" from
    // the earlier fill.
    CString exact = "bet";
    int index = -2;
    CString listText;
    dialog.exchange = [&](CDataExchange* pDX)
    {
        DDX_CBStringExact(pDX, IDC_KIND, exact);
        DDX_CBIndex(pDX, IDC_KIND, index);
        DDX_LBString(pDX, IDC_ITEMS, listText);
    };
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(exact, "beta"); // reading takes the shown text
    // Index 0 was selected above, and in sorted order that is "alpha".
    EXPECT_EQ(listText, "alpha");
    // When filling, both exchanges set the same combo; the index exchange runs second, so its
    // selection 3 is what remains, not the one "BETA TWO" matches.
    exact = "BETA TWO";
    index = 3;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(static_cast<CComboBox&>(Control(dialog, IDC_KIND)).GetCurSel(), 3);
}

// Id 4242 matches no control: the read reports exactly one message and UpdateData returns false.
TEST_F(DataExchangeTest, AMissingControlIsReportedAndTheExchangeFails)
{
    int value = 0;
    dialog.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 4242, value); };
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    ASSERT_EQ(Messages().size(), 1u);
}
} // namespace
