/*
 * Tests CClassVersion, the version stamp that archives a version word followed by a marker word,
 * both low byte first, together with the exception classes thrown around it and the runtime-class
 * registration of the value types. Each test either builds archive bytes with StoreToBytes or
 * feeds bytes to LoadFromBytes, so the expected byte vectors fix the archive layout. On load the
 * stamp keeps the version it read apart from the version it writes. It accepts markers 0, 0xAAA1
 * and 0xAAA2, throws CAppException on any other marker, and throws CArchiveException when the
 * bytes run out. The last tests create each value type by name and send two objects through an
 * archive and back.
 */
#include "common/common.h"
#include "testing/archivebytes.h"
#include "testing/scripted_prompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Builds the four archive bytes of a stamp, the version word and then the marker word, each low
// byte first; for example, version 7 with marker 0xAAA2 gives 07 00 A2 AA.
std::vector<BYTE> StampBytes(WORD version, WORD marker)
{
    return {static_cast<BYTE>(version & 0xff), static_cast<BYTE>(version >> 8),
            static_cast<BYTE>(marker & 0xff), static_cast<BYTE>(marker >> 8)};
}

TEST(ClassVersion, DefaultStampStoresVersionOneAndMarker)
{
    CClassVersion stamp;
    // A default stamp writes version 1, yet GetVersionNumber reports 0, because it returns the
    // version read by a load and nothing has been loaded yet.
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { stamp.Serialize(ar); }), StampBytes(1, 0xAAA2));
    EXPECT_EQ(stamp.GetVersionNumber(), 0u);
}

TEST(ClassVersion, LoadKeepsVersionReadApartFromVersionToWrite)
{
    CClassVersion stamp(5);
    // The constructor's 5 is what Serialize writes. Loading 7 changes only what GetVersionNumber
    // reports, so the store that follows still writes 5.
    LoadFromBytes(StampBytes(7, 0xAAA2), [&](CArchive& ar) { stamp.Serialize(ar); });
    EXPECT_EQ(stamp.GetVersionNumber(), 7u);
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { stamp.Serialize(ar); }), StampBytes(5, 0xAAA2));
}

TEST(ClassVersion, AcceptsBothStampFormats)
{
    // A load takes all three markers, while every store in these tests writes 0xAAA2.
    for (WORD marker : {WORD(0), WORD(0xAAA1), WORD(0xAAA2)})
    {
        CClassVersion stamp;
        LoadFromBytes(StampBytes(3, marker), [&](CArchive& ar) { stamp.Serialize(ar); });
        EXPECT_EQ(stamp.GetVersionNumber(), 3u) << marker;
    }
}

TEST(ClassVersion, BadMarkerThrowsWithFormatAndMarker)
{
    CString message;
    // The message carries the version read (2) and the marker read, in decimal and in hexadecimal:
    // 0x1234 is 4660.
    EXPECT_TRUE(ThrowsException<CAppException>(
        [&]
        {
            CClassVersion stamp;
            LoadFromBytes(StampBytes(2, 0x1234), [&](CArchive& ar) { stamp.Serialize(ar); });
        },
        &message));
    EXPECT_STREQ(message,
                 "CClassVersion Serialisation faiure detected\r\nRead client class version number 2, and "
                 "this class version number =26516.\r\n(Magic number read = 4660 [1234]. Look in "
                 "preceeding classes for error)");
    // 0xAAA3 would be a third format: refused as well.
    EXPECT_TRUE(ThrowsException<CAppException>(
        [&]
        {
            CClassVersion stamp;
            LoadFromBytes(StampBytes(1, 0xAAA3), [&](CArchive& ar) { stamp.Serialize(ar); });
        }));
}

TEST(ClassVersion, TruncatedStampThrowsArchiveException)
{
    EXPECT_TRUE(ThrowsException<CArchiveException>(
        [&]
        {
            CClassVersion stamp;
            // Three bytes hold the whole version word but only half of the marker, so reading the
            // marker runs past the end and the archive raises the error rather than the class.
            LoadFromBytes({0x01, 0x00, 0xA2}, [&](CArchive& ar) { stamp.Serialize(ar); });
        }));
}

TEST(ClassVersion, VersionNumberLimit)
{
    // The constructor accepts versions up to 32767; 32768 throws CAppException with the message
    // checked below.
    EXPECT_NO_THROW(CClassVersion stamp(32767));
    CString message;
    EXPECT_TRUE(ThrowsException<CAppException>([] { CClassVersion stamp(32768); }, &message));
    EXPECT_STREQ(message, "CClassVersion Invalid Class Version number");
}

TEST(ClassVersion, AssignmentCopiesVersionsButNotMarkers)
{
    // The source is built with 4 and then loads 9 with marker 0. After assignment the target
    // reports 9 and writes 4, and the marker it writes is 0xAAA2 rather than the 0 the source
    // read.
    CClassVersion loaded(4);
    LoadFromBytes(StampBytes(9, 0), [&](CArchive& ar) { loaded.Serialize(ar); });
    CClassVersion target(2);
    target = loaded;
    EXPECT_EQ(target.GetVersionNumber(), 9u);
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { target.Serialize(ar); }), StampBytes(4, 0xAAA2));

    CClassVersion copy(loaded);
    EXPECT_EQ(copy.GetVersionNumber(), 9u);
}

TEST(AppException, CarriesItsMessage)
{
    CString message;
    EXPECT_TRUE(ThrowsException<CAppException>(
        [] { throw new CAppException("CRouterDoc Invalid Class Version"); }, &message));
    EXPECT_STREQ(message, "CRouterDoc Invalid Class Version");
    // The exception derives from CException, so the test releases it with Delete.
    CAppException* e = new CAppException("x");
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    e->Delete();
}

TEST(XFileException, DefaultShowsNoCauseText)
{
    // Messages shown while the prompter exists are read back from it, so DisplayMsg puts up no
    // real message box.
    testkit::ScriptedPrompter prompter;
    CXFileException e;
    EXPECT_EQ(e.m_cause, CFileException::none);
    EXPECT_EQ(e.m_lOsError, -1);
    EXPECT_TRUE(e.m_strFileName.IsEmpty());
    // DisplayMsg shows the name passed to it after "File", followed by " Error : " and the cause
    // text, which is empty for cause none; the box type is MB_OK.
    e.DisplayMsg("routers.ini");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "File routers.ini Error : ");
    EXPECT_EQ(prompter.Messages()[0].type & MB_TYPEMASK, MB_OK);
}

TEST(XFileException, CauseTexts)
{
    struct Case
    {
        int cause;
        const char* text;
    };
    // Each named CFileException cause maps to a fixed sentence placed after the prefix. Cause none
    // and the values 15 and -1, which fall outside the named causes, add nothing.
    const Case cases[] = {
        {CFileException::generic, "An unspecified error occurred."},
        {CFileException::fileNotFound, "The file could not be located."},
        {CFileException::badPath, "All or part of the path is invalid."},
        {CFileException::tooManyOpenFiles, "The permitted number of open files was exceeded."},
        {CFileException::accessDenied, "The file could not be accessed."},
        {CFileException::invalidFile, "There was an attempt to use an invalid file handle."},
        {CFileException::removeCurrentDir, "The current working directory cannot be removed."},
        {CFileException::directoryFull, "There are no more directory entries."},
        {CFileException::badSeek, "There was an error trying to set the file pointer."},
        {CFileException::hardIO, "There was a hardware error."},
        {CFileException::sharingViolation, "SHARE.EXE was not loaded, or a shared region was locked."},
        {CFileException::lockViolation, "There was an attempt to lock a region that was already locked."},
        {CFileException::diskFull, "The disk is full."},
        {CFileException::endOfFile, "The end of file was reached."},
        {CFileException::none, ""},
        {15, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
    {
        testkit::ScriptedPrompter prompter;
        CXFileException e;
        e.m_cause = c.cause;
        e.m_strFileName = "stored.ini"; // the name shown is the argument
        e.DisplayMsg("shown.ini");
        ASSERT_EQ(prompter.Texts().size(), 1u);
        EXPECT_EQ(prompter.Texts()[0], std::string("File shown.ini Error : ") + c.text) << c.cause;
    }
}
} // namespace

namespace
{
TEST(RuntimeClasses, ValueTypesAreCreatableByName)
{
    struct Case
    {
        const char* name;
        UINT schema;
    };
    // Each value type is registered for creation by name under its own class name. CClassVersion
    // has schema 2 and every other type listed has schema 1.
    const Case cases[] = {
        {"CClassVersion", 2},   {"CIPAddress", 1},      {"CIPAddressMask", 1},   {"CMACAddress", 1},
        {"CHexNumber", 1},      {"CHex4Number", 1},     {"CHex8Number", 1},      {"CHex12Number", 1},
        {"CCorvaneAddress", 1}, {"CIPV6AddressVal", 1}, {"CIPV6AddressType", 1}, {"CIPV6Address", 1},
        {"CNSAP", 1},           {"CNSAPPREDSP", 1},     {"CNSAPAREA", 1},        {"CNSAPNET", 1},
    };
    for (const Case& c : cases)
    {
        CRuntimeClass* runtimeClass = CRuntimeClass::FromName(c.name);
        ASSERT_NE(runtimeClass, nullptr) << c.name;
        EXPECT_EQ(runtimeClass->m_wSchema, c.schema) << c.name;
        // unique_ptr frees each created object at the end of its loop pass, even when a later
        // assert fails.
        std::unique_ptr<CObject> object(runtimeClass->CreateObject());
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.name);
    }
}

TEST(RuntimeClasses, ObjectsRoundTripThroughArchive)
{
    CNSAPNET net(CString("49::00-01:020000123456"));
    // The NSAP text is checked before the store; after loading, the copy compares equal to it and
    // reports 5 fields.
    net.CheckNsap();
    CHex4Number number(WORD(0xbeef));
    // Storing through pointers writes class information with each object, so the reads below
    // create new objects on the heap.
    std::vector<BYTE> bytes = StoreToBytes([&](CArchive& ar) { ar << &net << &number; });

    CNSAPNET* loadedNet = nullptr;
    CHex4Number* loadedNumber = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) { ar >> loadedNet >> loadedNumber; });
    // Ownership is taken before the null asserts, so a failing assert still frees whatever was
    // loaded.
    std::unique_ptr<CNSAPNET> ownedNet(loadedNet);
    std::unique_ptr<CHex4Number> ownedNumber(loadedNumber);
    ASSERT_NE(loadedNet, nullptr);
    ASSERT_NE(loadedNumber, nullptr);
    EXPECT_TRUE(*loadedNet == net);
    EXPECT_EQ(loadedNet->GetNsapFields(), 5);
    EXPECT_EQ(loadedNumber->HexNumberToInt(), 0xbeef);

    // An object of another class where a CNSAPNET is expected is refused.
    EXPECT_TRUE(ThrowsException<CArchiveException>(
        [&]
        {
            std::vector<BYTE> numberFirst = StoreToBytes([&](CArchive& ar) { ar << &number; });
            CNSAPNET* wrong = nullptr;
            // The archive holds a CHex4Number but is read into a CNSAPNET pointer; the class check
            // of the typed read throws CArchiveException.
            LoadFromBytes(numberFirst, [&](CArchive& ar) { ar >> wrong; });
            delete wrong;
        }));
}
} // namespace
