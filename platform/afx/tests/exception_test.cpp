/*
 * Tests the afx exception classes and message boxes: the cause texts, the error messages built
 * from them, throwing exceptions as heap pointers that each catcher deletes, and the
 * CCaughtException guard that owns a caught pointer. The fixture tests swap in a hook that records
 * each message box instead of showing it. SetUp saves the previous hook and TearDown puts it back,
 * so later tests see the hook unchanged.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct Shown
{
    std::string text;
    UINT type;
};
// This is shared by RecordMessage and the fixture tests. SetUp clears it so each test counts only
// its own boxes.
std::vector<Shown> shown;

// It answers IDNO so a test can tell the hook's answer from the default button's. For MB_YESNO the
// default button would give IDYES.
int RecordMessage(LPCTSTR lpszText, UINT nType, UINT)
{
    shown.push_back(Shown{lpszText, nType});
    return IDNO;
}

class MessageBoxHookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shown.clear();
        m_previous = AfxSetMessageBoxHook(RecordMessage);
    }
    void TearDown() override { AfxSetMessageBoxHook(m_previous); }

private:
    AFX_MESSAGEBOX_HOOK m_previous = nullptr;
};

} // namespace

TEST(ExceptionTest, FileCauseTexts)
{
    const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred.",
        "The file could not be located.",
        "All or part of the path is invalid.",
        "The permitted number of open files was exceeded.",
        "The file could not be accessed.",
        "There was an attempt to use an invalid file handle.",
        "The current working directory cannot be removed.",
        "There are no more directory entries.",
        "There was an error trying to set the file pointer.",
        "There was a hardware error.",
        "SHARE.EXE was not loaded, or a shared region was locked.",
        "There was an attempt to lock a region that was already locked.",
        "The disk is full.",
        "The end of file was reached.",
    };
    // The 15 texts are indexed by cause, from 0 through endOfFile. So 15 and -1 fall outside the
    // table and give empty strings.
    for (int cause = 0; cause <= CFileException::endOfFile; ++cause)
        EXPECT_STREQ(texts[cause], CFileException::GetCauseText(cause)) << cause;
    EXPECT_STREQ("", CFileException::GetCauseText(15));
    EXPECT_STREQ("", CFileException::GetCauseText(-1));
}

TEST(ExceptionTest, ErrorMessages)
{
    char buffer[128];
    // It starts at 99 so the check below proves GetErrorMessage writes 0 through the pointer.
    UINT help = 99;
    CFileException fileError(CFileException::endOfFile, -1, "image.srm");
    // With a file name the text is "name: cause text". The -1 OS error does not appear in it.
    EXPECT_TRUE(fileError.GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_STREQ("image.srm: The end of file was reached.", buffer);
    EXPECT_EQ(0u, help);
    CFileException unnamed(CFileException::diskFull);
    EXPECT_TRUE(unnamed.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ("The disk is full.", buffer);
    // The message is cut to the buffer.
    EXPECT_TRUE(unnamed.GetErrorMessage(buffer, 5));
    // Five bytes hold four characters plus the terminator, so "The disk is full." becomes "The ".
    EXPECT_STREQ("The ", buffer);

    CArchiveException archiveError(CArchiveException::badClass);
    EXPECT_TRUE(archiveError.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ("The archive contained an unexpected object.", buffer);
    EXPECT_STREQ("The archive contains an incorrect schema.",
                 CArchiveException::GetCauseText(CArchiveException::badSchema));

    CUserException user;
    // A user exception has no message. It returns FALSE but still leaves an empty string in the
    // buffer.
    EXPECT_FALSE(user.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

TEST(ExceptionTest, ThrownAsPointersAndDeleted)
{
    struct Case
    {
        void (*thrower)();
        CRuntimeClass* kind;
    };
    // Every thrower throws a pointer. The last case uses a plain throw new, so the helpers and
    // direct throwing are checked the same way.
    const Case cases[] = {
        {[] { AfxThrowFileException(CFileException::badPath, 2, "x"); }, RUNTIME_CLASS(CFileException)},
        {[] { AfxThrowArchiveException(CArchiveException::badIndex); }, RUNTIME_CLASS(CArchiveException)},
        {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
        {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
        {[] { AfxThrowInvalidArgException(); }, RUNTIME_CLASS(CInvalidArgException)},
        {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
        {[] { throw new CFileException(CFileException::generic); }, RUNTIME_CLASS(CFileException)},
    };
    for (const Case& c : cases)
    {
        bool caught = false;
        try
        {
            c.thrower();
        }
        catch (CException* e)
        {
            caught = true;
            EXPECT_TRUE(e->IsKindOf(c.kind)) << c.kind->m_lpszClassName;
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
            // The exception is freed through Delete, which also covers the preallocated memory
            // exception below.
            e->Delete();
        }
        EXPECT_TRUE(caught);
    }
    // The memory exception is preallocated: deleting it does nothing.
    for (int i = 0; i < 2; ++i)
    {
        // Two rounds show that the first DELETE_EXCEPTION leaves the object usable, so it can be
        // thrown again.
        try
        {
            AfxThrowMemoryException();
        }
        catch (CMemoryException* e)
        {
            EXPECT_FALSE(e->m_bAutoDelete);
            DELETE_EXCEPTION(e);
        }
    }
}

TEST_F(MessageBoxHookTest, ReportErrorShowsTheMessage)
{
    CFileException error(CFileException::fileNotFound, ENOENT, "routers.ini");
    // ReportError returns the hook's IDNO rather than the MB_YESNO default of IDYES.
    EXPECT_EQ(IDNO, error.ReportError(MB_YESNO | MB_ICONSTOP));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("routers.ini: The file could not be located.", shown[0].text);
    EXPECT_EQ(MB_YESNO | MB_ICONSTOP, shown[0].type);

    CUserException user;
    // With no style argument the box type is MB_OK. With no message the fallback text is shown.
    user.ReportError();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ("No error message is available.", shown[1].text);
    EXPECT_EQ(MB_OK, shown[1].type);
}

TEST(MessageBoxTest, DefaultAnswersFollowTheDefaultButton)
{
    // The answer is the first button unless MB_DEFBUTTON2 or MB_DEFBUTTON3 picks a later one. Icon
    // flags do not change it; for example, MB_YESNOCANCEL with MB_DEFBUTTON3 gives Cancel.
    EXPECT_EQ(IDOK, AfxDefaultMessageBoxAnswer(MB_OK));
    EXPECT_EQ(IDOK, AfxDefaultMessageBoxAnswer(MB_OKCANCEL));
    EXPECT_EQ(IDCANCEL, AfxDefaultMessageBoxAnswer(MB_OKCANCEL | MB_DEFBUTTON2));
    EXPECT_EQ(IDYES, AfxDefaultMessageBoxAnswer(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(IDNO, AfxDefaultMessageBoxAnswer(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(IDCANCEL, AfxDefaultMessageBoxAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3));
    EXPECT_EQ(IDRETRY, AfxDefaultMessageBoxAnswer(MB_RETRYCANCEL));
    EXPECT_EQ(IDABORT, AfxDefaultMessageBoxAnswer(MB_ABORTRETRYIGNORE));
    // Without a hook the text goes to stderr and the default button answers.
    const AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook(nullptr);
    // MB_YESNO has Yes as its default button, so the call returns IDYES.
    testing::internal::CaptureStderr();
    EXPECT_EQ(IDYES, AfxShowMessageBox("Overwrite?", MB_YESNO));
    EXPECT_EQ("Overwrite?\n", testing::internal::GetCapturedStderr());
    // The previous hook is put back so the tests that follow are unaffected.
    AfxSetMessageBoxHook(previous);
}

// The guard of a catch block deletes the exception on every way out of it,
// and not once more after Release().
class CountedException : public CException
{
public:
    // It keeps a reference to the caller's counter, and the destructor adds one. Each deletion can
    // then be counted.
    explicit CountedException(int& deleted) : m_deleted(deleted) {}
    ~CountedException() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Each case below must raise the count by exactly one.
TEST(CaughtExceptionTest, DeletesOnEveryWayOutOfTheCatchBlock)
{
    int deleted = 0;
    // The end of the block.
    try
    {
        throw new CountedException(deleted);
    }
    catch (CountedException* e)
    {
        CCaughtException caught(e);
        EXPECT_EQ(e, caught.Get());
    }
    EXPECT_EQ(1, deleted);

    // A return from inside it.
    auto returnsEarly = [&deleted]() -> int
    {
        try
        {
            throw new CountedException(deleted);
        }
        catch (CException* e)
        {
            CCaughtException caught(e);
            // The guard's destructor runs on the return, so the count is already 2 when the lambda
            // returns.
            return 7;
        }
    };
    EXPECT_EQ(7, returnsEarly());
    EXPECT_EQ(2, deleted);

    // Another exception thrown from it.
    try
    {
        try
        {
            throw new CountedException(deleted);
        }
        catch (CException* e)
        {
            CCaughtException caught(e);
            // Unwinding destroys the inner guard, which deletes the counted exception. The outer
            // guard then deletes the uncounted not-supported exception.
            AfxThrowNotSupportedException();
        }
    }
    catch (CNotSupportedException* e)
    {
        CCaughtException caught(e);
    }
    EXPECT_EQ(3, deleted);

    // Released and rethrown: deleted once, by the outer catcher.
    try
    {
        try
        {
            throw new CountedException(deleted);
        }
        catch (CException* e)
        {
            CCaughtException caught(e);
            // Release gives up ownership, so the inner guard's destruction leaves the exception
            // alone. That is why the count is still 3 at the outer catch.
            throw caught.Release();
        }
    }
    catch (CException* e)
    {
        EXPECT_EQ(3, deleted);
        CCaughtException caught(e);
    }
    EXPECT_EQ(4, deleted);

    // An exception that was not allocated for throwing stays.
    CountedException onStack(deleted);
    // With auto-delete off, the guard must not delete this stack object. It is destroyed only when
    // the test function ends, after the final check.
    onStack.m_bAutoDelete = FALSE;
    {
        CCaughtException caught(&onStack);
    }
    EXPECT_EQ(4, deleted);
}
