// imagelister: the command line, the conversion without a window, opening an
// image into the listing window, Save As SRAM and Save As Text, printing
// with the page header, and the main window's menus and bars.
#include "imagelister/imagelister.h"
#include "imagelister/imagelisterdoc.h"
#include "imagelister/imagelisterview.h"
#include "imagelister/mainfrm.h"
#include "imagelister/resource.h"
#include "testing/gui_fixture.h"
#include "testing/testing.h"

#include <QFontDatabase>
#include <QPrinter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace
{
// The sample image and the program under test, supplied as macros by the build.
const std::string kSample = IMAGELISTER_SAMPLE_IMAGE;
const std::string kProgram = IMAGELISTER_PROGRAM;

// Uses ROUTERCONFIG_SOURCE_DIR when set, else the current directory: with it unset,
// data/routers.ini becomes ./data/routers.ini.
std::string SourcePath(const std::string& relative)
{
    const char* source = std::getenv("ROUTERCONFIG_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/" + relative;
}

// The listing as the image library prints it, with CR LF line ends (a line
// that a record ends with CR LF itself keeps its one CR).
std::string ExpectedListing(const std::string& image)
{
    // The reference listing. The library prints the image into memory using the source tree's
    // catalogue, and a CR is put before each LF that lacks one, so "a\nb\r\n" becomes
    // "a\r\nb\r\n". A LF at offset 0 has no byte before it and also gets one.
    CModelList models{CString(SourcePath("data/routers.ini").c_str())};
    CMemFile output;
    CSRAMFile printer;
    // EXPECT rather than ASSERT: a failing status is recorded, but the function still returns the
    // printed text.
    EXPECT_EQ(SRAM_FILE_COMPLETE, printer.PrintSRAMFile(image.c_str(), &models, &output));
    std::string bytes(static_cast<size_t>(output.GetLength()), '\0');
    output.SeekToBegin();
    output.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    std::string listing;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            listing += '\r';
        listing += bytes[i];
    }
    return listing;
}

// Single quotes keep blanks and shell characters in a path as they are for the shell that
// std::system starts.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// exitCode is -1 when the program did not exit normally, as when it is killed by a signal; errors
// is its stderr.
struct RunResult
{
    int exitCode;
    std::string errors;
};

// Runs the program with the arguments (each passed as one argument).
RunResult RunProgram(const std::vector<std::string>& arguments, const testkit::TemporaryDirectory& directory)
{
    std::string command = Quoted(kProgram);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    // stderr goes to one file in the directory, overwritten by each run.
    std::string errors = directory / "stderr.txt";
    command += " 2>" + Quoted(errors);
    // std::system returns a wait status, which WIFEXITED and WEXITSTATUS decode.
    int status = std::system(command.c_str());
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ""};
    if (testkit::FileExists(errors))
        result.errors = testkit::ReadFileBytes(errors);
    return result;
}

// Runs pdftotext with its text going to stdout ("-") and collects it. Returns an empty string when
// the pipe cannot be opened.
std::string PdfText(const std::string& pdf, const std::string& options)
{
    std::string command = "pdftotext " + options + " " + Quoted(pdf) + " -";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// A menu as lines: "-" for a separator, "text=id" for an item, "text{" ...
// "}" around a submenu's items.
void DescribeMenu(const CMenu& menu, std::vector<std::string>& lines)
{
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
    {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        // A submenu is checked first; among the plain items, one with ID 0 is taken as a
        // separator.
        if (CMenu* pSub = menu.GetSubMenu(static_cast<int>(i)))
        {
            lines.push_back(std::string(text) + "{");
            DescribeMenu(*pSub, lines);
            lines.push_back("}");
        }
        else if (menu.GetMenuItemID(static_cast<int>(i)) == 0)
            lines.push_back("-");
        else
            lines.push_back(std::string(text) + "=" +
                            std::to_string(menu.GetMenuItemID(static_cast<int>(i))));
    }
}

// Loads the menu resource nID anew, apart from any window, and flattens it into lines.
std::vector<std::string> MenuLines(UINT nID)
{
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(nID));
    std::vector<std::string> lines;
    DescribeMenu(menu, lines);
    return lines;
}

// The "text=id" form that DescribeMenu writes for an item.
std::string Item(const char* text, UINT nID)
{
    return std::string(text) + "=" + std::to_string(nID);
}

// Identifiers are given as numbers, so a changed value in resource.h also fails the test. 128 is
// IDR_MAINFRAME, 129 IDR_IMAGELTYPE, and 61446 IDS_TEMPFILE_ERROR, whose text is
// kTempFileErrorText.
TEST(ImagelisterResources, TheStringsNameTheProgramAndItsDocuments)
{
    struct Case
    {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {128, "imagelister"},
        {57344, "imagelister"},
        {129, "\nImagelister\nImagelister\n\n\nImagelister.Document\nImagelister Document"},
        {61446, "Error: Unable to open temporrary output file"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, AfxFindStringResource(c.id)) << c.id;
}

// MenuLines(128) is the menu with no document and MenuLines(129) the one with a document. View and
// Help are built once and appended to both, in the order resources.cpp uses.
TEST(ImagelisterResources, TheMenusWithoutAndWithADocument)
{
    const std::vector<std::string> view = {"&View{", Item("&Toolbar", ID_VIEW_TOOLBAR),
                                           Item("&Status Bar", ID_VIEW_STATUS_BAR), "}"};
    const std::vector<std::string> help = {"&Help{", Item("&About imagelister...", ID_APP_ABOUT), "}"};

    std::vector<std::string> noDocument = {"&File{",
                                           Item("&New\tCtrl+N", ID_FILE_NEW),
                                           Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                                           "-",
                                           Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                                           "-",
                                           Item("Recent File", ID_FILE_MRU_FILE1),
                                           "-",
                                           Item("E&xit", ID_APP_EXIT),
                                           "}"};
    noDocument.insert(noDocument.end(), view.begin(), view.end());
    noDocument.insert(noDocument.end(), help.begin(), help.end());
    EXPECT_EQ(noDocument, MenuLines(128));

    std::vector<std::string> document = {"&File{",
                                         Item("&New\tCtrl+N", ID_FILE_NEW),
                                         Item("&Open...\tCtrl+O", ID_FILE_OPEN),
                                         Item("&Close", ID_FILE_CLOSE),
                                         "Save &As{",
                                         Item("Text", 32771),
                                         Item("SRAM", 32772),
                                         "}",
                                         "-",
                                         Item("&Print...\tCtrl+P", ID_FILE_PRINT),
                                         Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                                         Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                                         "-",
                                         Item("Recent File", ID_FILE_MRU_FILE1),
                                         "-",
                                         Item("E&xit", ID_APP_EXIT),
                                         "}",
                                         "&Edit{",
                                         Item("&Undo\tCtrl+Z", ID_EDIT_UNDO),
                                         "-",
                                         Item("Cu&t\tCtrl+X", ID_EDIT_CUT),
                                         Item("&Copy\tCtrl+C", ID_EDIT_COPY),
                                         Item("&Paste\tCtrl+V", ID_EDIT_PASTE),
                                         Item("&Find\tCtrl+F", ID_EDIT_FIND),
                                         "}"};
    document.insert(document.end(), view.begin(), view.end());
    const std::vector<std::string> window = {"&Window{",
                                             Item("&New Window", ID_WINDOW_NEW),
                                             Item("&Cascade", ID_WINDOW_CASCADE),
                                             Item("&Tile", ID_WINDOW_TILE_HORZ),
                                             Item("&Arrange Icons", ID_WINDOW_ARRANGE),
                                             "}"};
    document.insert(document.end(), window.begin(), window.end());
    document.insert(document.end(), help.begin(), help.end());
    EXPECT_EQ(document, MenuLines(129));
}

// Checks every entry of IDR_MAINFRAME's table as flags, key and command, in order.
TEST(ImagelisterResources, TheAcceleratorsOfTheMainWindow)
{
    const AcceleratorResource* pTable = AfxFindAcceleratorResource(MAKEINTRESOURCE(128));
    ASSERT_NE(nullptr, pTable);
    std::vector<std::tuple<int, int, int>> entries;
    for (const ACCEL& accel : pTable->entries)
        entries.emplace_back(accel.fVirt, accel.key, accel.cmd);
    const std::vector<std::tuple<int, int, int>> expected = {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},   {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},  {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
        {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},  {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
        {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},   {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE}, {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},  {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {FVIRTKEY | FCONTROL, 'F', ID_EDIT_FIND},  {FVIRTKEY, VK_F6, ID_NEXT_PANE},
        {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
    };
    EXPECT_EQ(expected, entries);
}

// The class names that the runtime class macros record for each class.
TEST(ImagelisterResources, TheRuntimeClassesKeepTheirNames)
{
    EXPECT_STREQ("CMainFrame", RUNTIME_CLASS(CMainFrame)->m_lpszClassName);
    EXPECT_STREQ("CImagelisterDoc", RUNTIME_CLASS(CImagelisterDoc)->m_lpszClassName);
    EXPECT_STREQ("CImagelisterView", RUNTIME_CLASS(CImagelisterView)->m_lpszClassName);
}

TEST(ImagelisterCommandLine, SplitsOneArgumentAtBlanksAndTakesSeparateArgumentsWhole)
{
    struct Case
    {
        std::vector<CString> arguments;
        const char* image;
        const char* textFile;
    };
    // Worked cases: three blanks give two empty names and no conversion, and a third separate
    // argument is dropped just like extra words inside one argument.
    const Case cases[] = {
        {{}, "", ""},
        {{"r1.cfg"}, "r1.cfg", ""},
        {{"  r1.cfg  "}, "r1.cfg", ""},
        {{"   "}, "", ""},
        {{"r1.cfg out.txt"}, "r1.cfg", "out.txt"},
        {{" r1.cfg    out.txt  extra words "}, "r1.cfg", "out.txt"},
        // Quotes mean nothing: a name with a blank is split at the blank.
        {{"\"my image.cfg\" out.txt"}, "\"my", "image.cfg\""},
        {{"my image.cfg", "my listing.txt"}, "my image.cfg", "my listing.txt"},
        {{"a.cfg", "b.txt", "c.txt"}, "a.cfg", "b.txt"},
    };
    for (const Case& c : cases)
    {
        ImagelisterCommandLine command = ParseImagelisterCommandLine(c.arguments);
        EXPECT_STREQ(c.image, command.strImage);
        EXPECT_STREQ(c.textFile, command.strTextFile);
        // A conversion exactly when the text file name is not empty.
        EXPECT_EQ(*c.textFile != '\0', command.IsConversion() != FALSE);
    }
}

TEST(ImagelisterHeader, ReplacesThePageNumberThenTheFileName)
{
    struct Case
    {
        const char* header;
        const char* file;
        UINT page;
        const char* expected;
    };
    // The page number is replaced before the file name, and each field only at its first place.
    // "&p &p &f &f" with page 1 and file x gives "1 &p x &f", and a file named "&p" stays "&p"
    // because the page was already put in.
    const Case cases[] = {
        {"SRAM Listing   File &f  Page &p", "C:\\cfg\\r1.cfg", 3,
         "SRAM Listing   File C:\\cfg\\r1.cfg  Page 3"},
        {"SRAM Listing   File &f  Page &p", "odd&pname.cfg", 12,
         "SRAM Listing   File odd&pname.cfg  Page 12"},
        {"SRAM Listing   File &f  Page &p", "Imagelister1", 1, "SRAM Listing   File Imagelister1  Page 1"},
        {"&p &p &f &f", "x", 1, "1 &p x &f"},
        {"&f &p", "&p", 7, "&p 7"},
        {"no fields", "x", 1, "no fields"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, CImagelisterView::FormatHeader(c.header, c.file, c.page));
}

// Reads the whole memory file from its start. The writes left the position at the end, so the seek
// must come first.
std::string WrittenBytes(CMemFile& file)
{
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The conversion passes the printout on in the pieces the library writes: a
// line end split between two pieces is still one line end.
TEST(ImagelisterListingWriter, TextInPiecesIsWrittenAsTheWholeText)
{
    // Long plain runs are passed over several bytes at a time: every byte
    // value at every place within such a run.
    std::string runs;
    // Each word is ten bytes: place p's, the byte, then 9 - place q's. So 255 values times 9
    // places make 2295 words, or 22950 bytes.
    for (int byte = 1; byte < 256; ++byte)
        for (int place = 0; place < 9; ++place)
            runs += std::string(place, 'p') + static_cast<char>(byte) + std::string(9 - place, 'q');
    // Line ends in every mix, the no-break space, the five undefined bytes \x81 \x8D \x8F \x90
    // \x9D beside defined ones, and trailing lone CRs that only Finish can close.
    const std::string cases[] = {
        "a\r\nb\nc\rd\r\r\ne\n\rf\r\n\r\n",
        "\r\r\r\n\r\r\r\r\n\n\r\n\r\r",
        "x\r\ry\r\r",
        "\xA0 no-break \xA0\r\n\x81\x8D\x8F\x90\x9D\x80\x9F\xFF",
        "a line of its own\nand one more, long enough for words\r\n\x0D\x0E\x0C\x7F\x80\r",
        runs,
    };
    for (const std::string& text : cases)
    {
        CMemFile whole;
        // The reference comes from the one-pass writer; every piecewise write must give the same
        // bytes.
        WriteListingAsShown(whole, text.c_str());
        const std::string expected = WrittenBytes(whole);
        // Every split of the short texts; of the long one, enough to meet
        // every place within a word.
        const size_t step = text.size() > 256 ? 61 : 1;
        // 61 leaves 1 over 10, so successive splits move one place along the ten-byte words and
        // meet every place in turn.
        for (size_t split = 0; split <= text.size(); split += step)
        {
            CMemFile pieces;
            CListingAsShownWriter writer(pieces);
            writer.Write(text.data(), split);
            writer.Write(text.data() + split, text.size() - split);
            writer.Finish();
            EXPECT_EQ(expected, WrittenBytes(pieces))
                << testing::PrintToString(text) << " split at " << split;
        }
        CMemFile bytes;
        CListingAsShownWriter writer(bytes);
        // Writing one byte at a time splits every CR LF and CR CR LF at each of its points.
        for (const char byte : text)
            writer.Write(&byte, 1);
        writer.Finish();
        EXPECT_EQ(expected, WrittenBytes(bytes)) << testing::PrintToString(text) << " byte by byte";
    }
}

TEST(ImagelisterListingWriter, TheTextEndsAtItsFirstNulAndNothingIsWrittenWithoutFinish)
{
    CMemFile file;
    {
        CListingAsShownWriter writer(file);
        // first ends in a CR that is left pending. second starts with a NUL, which ends the text,
        // so Finish closes that CR as CR LF and "two" and "three" are dropped.
        const std::string first("one\r", 4);
        const std::string second("\0two\r\n", 7);
        writer.Write(first.data(), first.size());
        writer.Write(second.data(), second.size());
        writer.Write("three", 5);
        writer.Finish();
    }
    EXPECT_EQ("one\r\n", WrittenBytes(file));

    // Without Finish the buffer is discarded at destruction and the file stays empty.
    CMemFile unfinished;
    {
        CListingAsShownWriter writer(unfinished);
        writer.Write("kept back", 9);
    }
    EXPECT_EQ("", WrittenBytes(unfinished));
}

// ---- The program run as from a shell

class ImagelisterProgramTest : public ::testing::Test
{
protected:
    // Each test gets a new install whose data directory holds the source tree's catalogue.
    void SetUp() override
    {
        install.WriteDataFile("routers.ini", testkit::ReadFileBytes(SourcePath("data/routers.ini")));
    }
    testkit::TemporaryInstall install;
    testkit::TemporaryDirectory directory{"imagelister-run"};
};

// The listing is compared byte for byte with the library's own printout; the size check makes sure
// both are not trivially empty.
TEST_F(ImagelisterProgramTest, ConvertsAnImageToTheLibrarysListingWithoutAWindow)
{
    std::string listing = directory / "listing.txt";
    RunResult result = RunProgram({kSample, listing}, directory);
    EXPECT_EQ(0, result.exitCode) << result.errors;
    ASSERT_TRUE(testkit::FileExists(listing));
    std::string expected = ExpectedListing(kSample);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(expected, testkit::ReadFileBytes(listing));
}

// Blanks around and between the names, plus a third word, all inside one argument: parsing splits
// it and drops the extra word.
TEST_F(ImagelisterProgramTest, OneArgumentHoldingBothNamesConverts)
{
    std::string listing = directory / "listing.txt";
    RunResult result = RunProgram({" " + kSample + "  " + listing + " ignored "}, directory);
    EXPECT_EQ(0, result.exitCode) << result.errors;
    EXPECT_EQ(ExpectedListing(kSample), testkit::ReadFileBytes(listing));
}

// One missing image and one file that is not an image. Each fails with exit 1 and its own message,
// and no listing file is left behind.
TEST_F(ImagelisterProgramTest, AConversionThatCannotReadItsImageFailsOnStderr)
{
    std::string notAnImage = directory / "notes.cfg";
    testkit::WriteFileBytes(notAnImage, "these are not the bytes of an image");
    struct Case
    {
        std::string image;
        std::string message;
    };
    const Case cases[] = {
        {directory / "missing.cfg",
         "imagelister: cannot open the configuration image " + (directory / "missing.cfg")},
        {notAnImage, "imagelister: " + notAnImage + " is not a configuration image of a known router model"},
    };
    for (const Case& c : cases)
    {
        std::string listing = directory / "listing.txt";
        RunResult result = RunProgram({c.image, listing}, directory);
        EXPECT_EQ(1, result.exitCode);
        EXPECT_NE(std::string::npos, result.errors.find(c.message)) << result.errors;
        EXPECT_FALSE(testkit::FileExists(listing));
    }
}

// timeout exits 124 only when it had to stop the program, so 124 means the window opened and
// stayed up for three seconds. The offscreen platform lets it run with no screen.
TEST_F(ImagelisterProgramTest, OneNameOpensTheImageAndKeepsTheProgramRunning)
{
    // No conversion: the program shows its window and waits for the user
    // until it is stopped.
    std::string command = "QT_QPA_PLATFORM=offscreen timeout 3 " + Quoted(kProgram) + " " + Quoted(kSample) +
                          " 2>" + Quoted(directory / "stderr.txt");
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(124, WEXITSTATUS(status)) << testkit::ReadFileBytes(directory / "stderr.txt");
}

TEST_F(ImagelisterProgramTest, AnImageThatEndsEarlyIsConvertedAsFarAsItGoesAndFails)
{
    std::string image = directory / "short.cfg";
    std::string bytes = testkit::ReadFileBytes(kSample);
    // Half the sample's bytes: reading stops early, the exit status is 1, and what was written
    // must be a leading part of the full listing.
    testkit::WriteFileBytes(image, bytes.substr(0, bytes.size() / 2));
    std::string listing = directory / "listing.txt";
    RunResult result = RunProgram({image, listing}, directory);
    EXPECT_EQ(1, result.exitCode);
    EXPECT_NE(std::string::npos, result.errors.find("imagelister: the configuration image " + image +
                                                    " could not be read completely"))
        << result.errors;
    ASSERT_TRUE(testkit::FileExists(listing));
    std::string written = testkit::ReadFileBytes(listing);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(0, ExpectedListing(kSample).compare(0, written.size(), written));
}

// A damaged image: an end marker where the first record should start (after
// the magic number and "wendle-sample"), the rest of the records behind it.
std::string EarlyEndMarker(const std::string& bytes)
{
    // The four-byte magic, the 13 bytes of the name and one more byte give offset 18. There, eight
    // marker bytes replace the eight already present, leaving size - 18 - 8 bytes after the
    // marker: the count the messages report.
    const std::size_t first = 4 + std::string("wendle-sample").size() + 1;
    return bytes.substr(0, first) + std::string("\0\0\xFF\xFF\0\0\0\0", 8) + bytes.substr(first + 8);
}

TEST_F(ImagelisterProgramTest, BytesAfterTheEndMarkerAreListedAsFarAsTheMarkerAndFail)
{
    std::string image = directory / "damaged.cfg";
    const std::string bytes = EarlyEndMarker(testkit::ReadFileBytes(kSample));
    testkit::WriteFileBytes(image, bytes);
    std::string listing = directory / "listing.txt";
    RunResult result = RunProgram({image, listing}, directory);
    EXPECT_EQ(1, result.exitCode);
    EXPECT_NE(std::string::npos,
              result.errors.find("imagelister: the configuration image " + image +
                                 " may be damaged: " + std::to_string(bytes.size() - 18 - 8) +
                                 " bytes follow its end marker and are not listed\n"))
        << result.errors;
    // The listing still matches the library's printout of the damaged image itself.
    EXPECT_EQ(ExpectedListing(image), testkit::ReadFileBytes(listing));
}

TEST_F(ImagelisterProgramTest, ALongListingIsWrittenWholeAndAsTheLibraryPrintsIt)
{
    // The sample's records forty times over: a listing of many buffers.
    const std::string bytes = testkit::ReadFileBytes(kSample);
    // The records lie between offset 18 and the last eight bytes; they are copied 40 times between
    // the same header and ending.
    const std::size_t first = 4 + std::string("wendle-sample").size() + 1;
    const std::size_t marker = bytes.size() - 8;
    std::string image = bytes.substr(0, first);
    for (int copy = 0; copy < 40; ++copy)
        image += bytes.substr(first, marker - first);
    image += bytes.substr(marker);
    const std::string path = directory / "long.cfg";
    testkit::WriteFileBytes(path, image);
    const std::string listing = directory / "listing.txt";
    RunResult result = RunProgram({path, listing}, directory);
    EXPECT_EQ(0, result.exitCode) << result.errors;
    const std::string expected = ExpectedListing(path);
    // More than 40 × 65536 / 10 = 262144 bytes, so the listing crosses the writer's 65536-byte
    // buffer several times.
    EXPECT_GT(expected.size(), 40u * 65536u / 10u);
    EXPECT_EQ(expected, testkit::ReadFileBytes(listing));
}

TEST_F(ImagelisterProgramTest, AnImageThatCannotBeReadLeavesAnEarlierListingAsItWas)
{
    const std::string listing = directory / "listing.txt";
    // A listing already exists there. The failed conversion must leave it alone, since the file is
    // replaced only after everything was written.
    testkit::WriteFileBytes(listing, "the earlier listing");
    RunResult result = RunProgram({directory / "missing.cfg", listing}, directory);
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ("the earlier listing", testkit::ReadFileBytes(listing));
}

TEST_F(ImagelisterProgramTest, AListingThatCannotBeWrittenFailsOnStderr)
{
    // One that cannot be made, and one whose writes fail (a full disk).
    for (const std::string& listing : {directory / "no/such/directory/listing.txt", std::string("/dev/full")})
    {
        // A path under a directory that does not exist fails when the file is made; /dev/full
        // accepts the open but fails each write.
        RunResult result = RunProgram({kSample, listing}, directory);
        EXPECT_EQ(1, result.exitCode) << listing;
        EXPECT_NE(std::string::npos,
                  result.errors.find("imagelister: cannot write the listing to " + listing))
            << result.errors;
    }
}

// ---- The command line as a Linux user meets it

struct ShellResult
{
    int exitCode;
    std::string out;
    std::string errors;
};

// Runs a shell command line with no display (DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM unset); its stdout and stderr are kept.
ShellResult RunWithoutDisplay(const std::string& commandLine, const testkit::TemporaryDirectory& directory)
{
    std::string out = directory / "stdout.txt";
    std::string errors = directory / "stderr.txt";
    // env -u removes the display variables for this run only. sh -c lets a test use pipes and
    // quoting the way a user would type them.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM sh -c " +
                          Quoted(commandLine) + " >" + Quoted(out) + " 2>" + Quoted(errors);
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testkit::ReadFileBytes(out),
            testkit::ReadFileBytes(errors)};
}

TEST_F(ImagelisterProgramTest, OptionsAreAnsweredWithoutADisplay)
{
    // Double quotes, since the whole line is put inside sh -c's single quotes.
    const std::string program = "\"" + kProgram + "\"";
    struct Case
    {
        std::string arguments;
        int exitCode;
        std::string out;    // the start of stdout
        std::string errors; // stderr exactly
    };
    // The last case gives one name with no display: no window can be shown, so the exit status is
    // 1.
    const Case cases[] = {
        {"--help", 0, "Usage: imagelister [IMAGE [LISTING]]\n", ""},
        {"--version", 0, "imagelister 1.0\n", ""},
        {"--frobnicate", 2, "", "imagelister: unknown option '--frobnicate' (try 'imagelister --help')\n"},
        {"\"" + kSample + "\"", 1, "",
         "imagelister: no display to show the window on (DISPLAY is not set); to write a listing without a "
         "window give two names: imagelister IMAGE LISTING\n"},
    };
    for (const Case& c : cases)
    {
        ShellResult result = RunWithoutDisplay(program + " " + c.arguments, directory);
        EXPECT_EQ(c.exitCode, result.exitCode) << c.arguments;
        // rfind(prefix, 0) is 0 only when stdout starts with the prefix. An empty prefix always
        // matches, so that case also checks that stdout is empty.
        EXPECT_EQ(0u, result.out.rfind(c.out, 0)) << c.arguments << ": " << result.out;
        if (c.out.empty())
        {
            EXPECT_EQ("", result.out) << c.arguments;
        }
        EXPECT_EQ(c.errors, result.errors) << c.arguments;
    }
}

TEST_F(ImagelisterProgramTest, ListsToStandardOutputThroughItsLink)
{
    // /dev/stdout stays a link and the listing arrives through the pipe.
    ShellResult result =
        RunWithoutDisplay("\"" + kProgram + "\" \"" + kSample + "\" /dev/stdout | cat", directory);
    EXPECT_EQ(0, result.exitCode) << result.errors;
    EXPECT_EQ(ExpectedListing(kSample), result.out);
    struct stat info
    {
    };
    // The conversion writes through the link. lstat afterwards shows that /dev/stdout was not
    // replaced by a regular file.
    ASSERT_EQ(0, lstat("/dev/stdout", &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(ImagelisterProgramTest, FindsTheCatalogueWithAnEmptyRegistry)
{
    // Nothing registered: the data directory setting leads to routers.ini.
    testkit::TemporaryInstall bare(false);
    bare.WriteDataFile("routers.ini", testkit::ReadFileBytes(SourcePath("data/routers.ini")));
    std::string listing = directory / "listing.txt";
    ShellResult result =
        RunWithoutDisplay("\"" + kProgram + "\" \"" + kSample + "\" \"" + listing + "\"", directory);
    EXPECT_EQ(0, result.exitCode) << result.errors;
    EXPECT_EQ(ExpectedListing(kSample), testkit::ReadFileBytes(listing));

    // Without it the message says where the catalogue was looked for.
    testkit::ScopedEnvironment elsewhere("ROUTERCONFIG_DATA_DIR", (directory / "empty").c_str());
    // ROUTERCONFIG_DATA_DIR now names a directory with no catalogue, and the child inherits it
    // through std::system. The error must give the full path and the system's reason.
    result = RunWithoutDisplay("\"" + kProgram + "\" \"" + kSample + "\" \"" + listing + "\"", directory);
    EXPECT_NE(0, result.exitCode);
    EXPECT_NE(std::string::npos,
              result.errors.find("imagelister: cannot read the router catalogue " + (directory / "empty") +
                                 "/routers.ini: No such file or directory"))
        << result.errors;
}

// ---- The program's windows, in this process

class ImagelisterTest : public testkit::GuiTest
{
protected:
    // One application and one install serve every window test. argv's strings are static so they
    // outlive this function, and InitInstance must succeed before any test runs.
    static void SetUpTestSuite()
    {
        s_install = new testkit::TemporaryInstall;
        s_install->WriteDataFile("routers.ini", testkit::ReadFileBytes(SourcePath("data/routers.ini")));
        static char name[] = "imagelister";
        static char* argv[] = {name, nullptr};
        ui::driver::EnsureApplication();
        AfxWinInit(1, argv);
        ASSERT_TRUE(theApp.InitInstance());
    }

    // Destroys the main window first, then calls ExitInstance, then processes pending events, and
    // only then removes the install.
    static void TearDownTestSuite()
    {
        if (theApp.m_pMainWnd != NULL)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.ExitInstance();
        ui::driver::ProcessEvents();
        delete s_install;
        s_install = nullptr;
    }

    void TearDown() override
    {
        // Closing every document between tests lets each test start with no child window, which
        // the child-count checks rely on.
        theApp.CloseAllDocuments(FALSE);
        ui::driver::ProcessEvents();
    }

    static CMainFrame* MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

    // NULL when the framework does not open the document.
    CImagelisterDoc* Open(const std::string& path)
    {
        return static_cast<CImagelisterDoc*>(theApp.OpenDocumentFile(path.c_str()));
    }

    // The view of the active MDI child, or NULL when no child is open.
    static CImagelisterView* ActiveView()
    {
        CMDIChildWnd* pChild = MainFrame()->MDIGetActive();
        return pChild != NULL ? static_cast<CImagelisterView*>(pChild->GetActiveView()) : NULL;
    }

    // The top-level titles of the menu bar the main window shows now, which change with whether a
    // document is open.
    static std::vector<CString> MenuTitles()
    {
        std::vector<CString> titles;
        CMenu* pMenu = CMenu::FromHandle(MainFrame()->GetMenuBar());
        for (UINT i = 0; pMenu != NULL && i < pMenu->GetMenuItemCount(); ++i)
        {
            CString text;
            pMenu->GetMenuString(i, text, MF_BYPOSITION);
            titles.push_back(text);
        }
        return titles;
    }

    testkit::TemporaryDirectory directory{"imagelister-gui"};
    static inline testkit::TemporaryInstall* s_install = nullptr;
};

TEST_F(ImagelisterTest, OpensAnImageAsItsListingInAReadOnlyWindow)
{
    CImagelisterDoc* pDoc = Open(kSample);
    ASSERT_NE(nullptr, pDoc);
    CImagelisterView* pView = ActiveView();
    ASSERT_NE(nullptr, pView);
    std::string expected = ExpectedListing(kSample);
    EXPECT_EQ(expected, std::string(pDoc->m_pszText));
    EXPECT_EQ(expected, std::string(pView->GetText()));
    // Read-only, with a limit of 0xFFFFFF. 200 twips is a 10-point font, not bold, in the
    // automatic colour.
    EXPECT_NE(0u, pView->GetStyle() & ES_READONLY);
    EXPECT_EQ(0xFFFFFF, pView->GetRichEditCtrl().GetLimitText());
    CHARFORMAT format{};
    format.cbSize = sizeof(format);
    pView->GetRichEditCtrl().GetDefaultCharFormat(format);
    EXPECT_EQ(200, format.yHeight);
    EXPECT_EQ(0u, format.dwEffects & CFE_BOLD);
    EXPECT_NE(0u, format.dwEffects & CFE_AUTOCOLOR);
    // "Courier New" is shown in the system's fixed-pitch font.
    EXPECT_EQ(QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toStdString(),
              std::string(format.szFaceName));
    // The image is also read into records, and opening leaves the document unmodified and shows no
    // message.
    EXPECT_GT(pDoc->m_sramFile.GetRecordCount(), 0u);
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_TRUE(prompter.Messages().empty());

    // The main window names the image and shows the document's menus.
    CString title;
    MainFrame()->GetWindowText(title);
    // The title is "imagelister - " followed by the image's file name without its directory.
    EXPECT_EQ("imagelister - " + std::filesystem::path(kSample).filename().string(), std::string(title));
    EXPECT_EQ((std::vector<CString>{"&File", "&Edit", "&View", "&Window", "&Help"}), MenuTitles());
}

// A conversion writes the listing without a window, as the window would give
// it back: every byte value and every kind of line end through both paths.
TEST_F(ImagelisterTest, TheTextWrittenWithoutAWindowIsWhatTheWindowGivesBack)
{
    std::string everyByte;
    // Bytes 1 to 255; 0 is left out since c_str would end the text there anyway.
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const std::string cases[] = {
        everyByte,
        "a\r\nb\nc\rd\r\r\ne\n\rf\r\n\r\n",
        "\r\r\r\n\r\r\r\r\n\n\r\n\r\r",
        "\r",
        "\n",
        "ends with a line\r\n",
        "no line end",
        "\xA0 no-break \xA0\r\n\x81\x8D\x8F\x90\x9D\x80\x9F\xFF",
        "\t\f\v\x1B\x7F",
        "",
    };
    ASSERT_NE(nullptr, Open(kSample));
    CImagelisterView* pView = ActiveView();
    ASSERT_NE(nullptr, pView);
    for (const std::string& text : cases)
    {
        // The window's round trip and the writer's output are compared for each text, the empty
        // one included.
        pView->GetRichEditCtrl().SetWindowText(text.c_str());
        CMemFile written;
        WriteListingAsShown(written, text.c_str());
        const auto length = static_cast<size_t>(written.GetLength());
        std::string direct(length, '\0');
        written.SeekToBegin();
        written.Read(direct.data(), static_cast<UINT>(length));
        EXPECT_EQ(std::string(pView->GetText()), direct) << testing::PrintToString(text);
    }
}

TEST_F(ImagelisterTest, TheListingGoesThroughAPrivateTemporaryFileThatDoesNotRemain)
{
    testkit::TemporaryDirectory temporary("imagelister-tmp");
    // TMPDIR points at a fresh directory; if it is empty after the open, the temporary file was
    // removed.
    testkit::ScopedEnvironment tmpdir("TMPDIR", temporary.Path().c_str());
    ASSERT_NE(nullptr, Open(kSample));
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
}

TEST_F(ImagelisterTest, AnImageIsNotOpenedWhenTheTemporaryFileCannotBeMade)
{
    // TMPDIR names a directory that does not exist, so the temporary file cannot be made.
    // Expected: no document, kTempFileErrorText shown once, and no child window.
    testkit::ScopedEnvironment tmpdir("TMPDIR", (directory / "missing").c_str());
    EXPECT_EQ(nullptr, Open(kSample));
    EXPECT_EQ((std::vector<std::string>{"Error: Unable to open temporrary output file"}), Messages());
    EXPECT_EQ(0, MainFrame()->GetMDIChildCount());
}

TEST_F(ImagelisterTest, AnImageThatCannotBeOpenedShowsAnEmptyListingWithoutAMessage)
{
    // Unlike the command line, which exits 1, the window opens an empty document and says nothing.
    CImagelisterDoc* pDoc = Open(directory / "missing.cfg");
    ASSERT_NE(nullptr, pDoc);
    EXPECT_STREQ("", pDoc->m_pszText);
    EXPECT_EQ(0u, pDoc->m_sramFile.GetRecordCount());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(1, MainFrame()->GetMDIChildCount());
}

TEST_F(ImagelisterTest, SaveAsSramWritesTheImageAsItWasRead)
{
    ASSERT_NE(nullptr, Open(kSample));
    // The window's text plays no part in the image written.
    ActiveView()->GetRichEditCtrl().SetWindowText("not the listing");
    std::string saved = directory / "copy.cfg";
    // ChooseFile sets the answer the next file dialog returns.
    prompter.ChooseFile(saved);
    MainFrame()->SendMessage(WM_COMMAND, ID_SAVEAS_SRAM);
    ASSERT_EQ(1u, prompter.FileDialogs().size());
    const win::FileDialogRequest dialog = prompter.FileDialogs()[0];
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ("cfg", dialog.defaultExtension);
    EXPECT_EQ("SRAM Files (*.cfg) | *.cfg | All Files (*.* | *.*", dialog.filter);
    // Only these two flags are checked; others may also be set.
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              dialog.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    ASSERT_TRUE(testkit::FileExists(saved));
    // The saved file is byte for byte the image that was opened, even though the window's text was
    // replaced.
    EXPECT_EQ(testkit::ReadFileBytes(kSample), testkit::ReadFileBytes(saved));
}

TEST_F(ImagelisterTest, SaveAsSramIsRefusedWithoutAnImage)
{
    // A new document has no image of a known model, so the result is a message and no file dialog
    // at all.
    theApp.OnFileNew();
    MainFrame()->SendMessage(WM_COMMAND, ID_SAVEAS_SRAM);
    EXPECT_TRUE(prompter.FileDialogs().empty());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_NE(std::string::npos, Messages()[0].find("cannot be saved as SRAM"));
}

TEST_F(ImagelisterTest, SaveAsTextAndSaveWriteTheWindowsText)
{
    ASSERT_NE(nullptr, Open(kSample));
    std::string original = testkit::ReadFileBytes(kSample);
    struct Case
    {
        UINT command;
        const char* name;
    };
    // Save also goes through a file dialog, so it writes a chosen text file and never the image.
    const Case cases[] = {{ID_SAVEAS_TEXT, "listing.txt"}, {ID_FILE_SAVE, "saved.txt"}};
    for (const Case& c : cases)
    {
        std::string saved = directory / c.name;
        prompter.ChooseFile(saved);
        MainFrame()->SendMessage(WM_COMMAND, c.command);
        ASSERT_TRUE(testkit::FileExists(saved)) << c.name;
        EXPECT_EQ(std::string(ActiveView()->GetText()), testkit::ReadFileBytes(saved));
    }
    ASSERT_EQ(2u, prompter.FileDialogs().size());
    // The first dialog, from Save As Text, asks for a .txt file to save.
    EXPECT_EQ("txt", prompter.FileDialogs()[0].defaultExtension);
    EXPECT_EQ("Text Files (*.txt) | *.txt | All Files (*.* | *.*", prompter.FileDialogs()[0].filter);
    EXPECT_FALSE(prompter.FileDialogs()[0].open);
    EXPECT_EQ(static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              prompter.FileDialogs()[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    // Save never writes over the opened image.
    EXPECT_EQ(original, testkit::ReadFileBytes(kSample));
}

TEST_F(ImagelisterTest, SaveAsTextReportsAFileThatCannotBeWritten)
{
    ASSERT_NE(nullptr, Open(kSample));
    std::string saved = directory / "no/such/directory/listing.txt";
    prompter.ChooseFile(saved);
    MainFrame()->SendMessage(WM_COMMAND, ID_SAVEAS_TEXT);
    ASSERT_EQ(1u, Messages().size());
    // The message starts with IDS_SAVE_FAILED's first part, with the path filled in for %1.
    EXPECT_EQ(0u, Messages()[0].find("Cannot save " + saved + "."));
}

TEST_F(ImagelisterTest, PrintsAPageWithTheListingHeader)
{
    ASSERT_NE(nullptr, Open(kSample));
    std::string pdf = directory / "listing.pdf";
    // The handler replaces the print dialog: it sends the output to the PDF and asks for page 1
    // only.
    AFX_PRINT_DIALOG_HANDLER previous = AfxSetPrintDialogHandler(
        [&](QPrinter& printer, BOOL, PRINTDLG& pd)
        {
            printer.setOutputFileName(QString::fromStdString(pdf));
            pd.Flags |= PD_PAGENUMS;
            pd.nFromPage = 1;
            pd.nToPage = 1;
            return TRUE;
        });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    AfxSetPrintDialogHandler(previous);
    ASSERT_TRUE(testkit::FileExists(pdf));
    // Kept beside the screenshots in the build tree for a look.
    std::filesystem::create_directories("screenshots");
    std::filesystem::copy_file(pdf, "screenshots/imagelister-print.pdf",
                               std::filesystem::copy_options::overwrite_existing);

    std::string text = PdfText(pdf, "-layout");
    // pdftotext ends each page with a form feed, so one form feed means one page.
    EXPECT_EQ(0, std::count(text.begin(), text.end(), '\f') - 1) << "one page";
    // The header shows the absolute, normalised path of the image.
    std::string path = std::filesystem::absolute(kSample).lexically_normal().string();
    // "SRAM Listing", then File, the path and Page with its number (the PDF
    // text keeps the words, not the exact blanks between them).
    size_t at = text.find("SRAM Listing");
    ASSERT_NE(std::string::npos, at) << text;
    // 12 is the length of "SRAM Listing"; the rest of that line is read as four words.
    std::istringstream header(text.substr(at + 12, text.find('\n', at) - at - 12));
    std::string fileWord, file, pageWord, page;
    header >> fileWord >> file >> pageWord >> page;
    EXPECT_EQ("File", fileWord);
    EXPECT_EQ(path, file);
    EXPECT_EQ("Page", pageWord);
    EXPECT_EQ("1", page);
    // The header starts at the left margin, 250 twips below the page's top
    // (1134 and 250 twips are 56.7 and 12.5 points).
    std::string boxes = PdfText(pdf, "-bbox");
    size_t word = boxes.find(">SRAM</word>");
    ASSERT_NE(std::string::npos, word) << boxes;
    // Steps back from the word's text to the start of its <word> tag, whose first two attributes
    // are xMin and yMin.
    size_t box = boxes.rfind("<word ", word);
    double xMin = 0, yMin = 0;
    ASSERT_EQ(2, std::sscanf(boxes.c_str() + box, "<word xMin=\"%lf\" yMin=\"%lf\"", &xMin, &yMin));
    EXPECT_NEAR(56.7, xMin, 0.5);
    EXPECT_NEAR(12.5, yMin, 0.5);
    // The listing's first record follows the header.
    std::string listing = ExpectedListing(kSample);
    // Takes the first line that is not a line end. Only its first 20 characters are looked for,
    // since the page may break a longer line.
    std::string firstLine = listing.substr(listing.find_first_not_of("\r\n"));
    firstLine = firstLine.substr(0, firstLine.find('\r'));
    EXPECT_NE(std::string::npos, text.find(firstLine.substr(0, 20))) << firstLine;
}

TEST_F(ImagelisterTest, TheMenusAndBarsFollowWhetherADocumentIsOpen)
{
    EXPECT_EQ((std::vector<CString>{"&File", "&View", "&Help"}), MenuTitles());
    CToolBar& toolBar = MainFrame()->m_wndToolBar;
    std::vector<UINT> buttons;
    for (int i = 0; i < toolBar.GetCount(); ++i)
        buttons.push_back(toolBar.GetItemID(i));
    EXPECT_EQ((std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT,
                                 ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT}),
              buttons);
    // Refreshes the bars' enabled states, as the idle loop would. Without a document, Save and
    // Print are greyed and Open is not.
    MainFrame()->OnIdleUpdateCmdUI();
    int save = toolBar.CommandToIndex(ID_FILE_SAVE);
    int print = toolBar.CommandToIndex(ID_FILE_PRINT);
    EXPECT_NE(0u, toolBar.GetButtonStyle(save) & TBBS_DISABLED);
    EXPECT_NE(0u, toolBar.GetButtonStyle(print) & TBBS_DISABLED);
    EXPECT_EQ(0u, toolBar.GetButtonStyle(toolBar.CommandToIndex(ID_FILE_OPEN)) & TBBS_DISABLED);

    ASSERT_NE(nullptr, Open(kSample));
    MainFrame()->OnIdleUpdateCmdUI();
    EXPECT_EQ(0u, toolBar.GetButtonStyle(save) & TBBS_DISABLED);
    EXPECT_EQ(0u, toolBar.GetButtonStyle(print) & TBBS_DISABLED);
    // Nothing can be pasted into or cut from a read-only listing.
    EXPECT_NE(0u, toolBar.GetButtonStyle(toolBar.CommandToIndex(ID_EDIT_PASTE)) & TBBS_DISABLED);
    EXPECT_NE(0u, toolBar.GetButtonStyle(toolBar.CommandToIndex(ID_EDIT_CUT)) & TBBS_DISABLED);

    CStatusBar& statusBar = MainFrame()->m_wndStatusBar;
    // Four panes, the first being the message pane showing Ready.
    ASSERT_EQ(4, statusBar.GetCount());
    EXPECT_STREQ("Ready", statusBar.GetPaneText(0));
    EXPECT_EQ((std::vector<UINT>{ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}),
              (std::vector<UINT>{statusBar.GetItemID(0), statusBar.GetItemID(1), statusBar.GetItemID(2),
                                 statusBar.GetItemID(3)}));
}

TEST_F(ImagelisterTest, NewWindowShowsTheSameListingAndClosingAsksNothing)
{
    CImagelisterDoc* pDoc = Open(kSample);
    ASSERT_NE(nullptr, pDoc);
    // A second window on the same document shows the same text. Closing the document closes both
    // windows without a question, since nothing was modified.
    MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2, MainFrame()->GetMDIChildCount());
    EXPECT_EQ(std::string(pDoc->m_pszText), std::string(ActiveView()->GetText()));
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(0, MainFrame()->GetMDIChildCount());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ImagelisterTest, TheAboutBoxIsModal)
{
    // The first lambda opens the box, and the comma makes it return IDOK whatever SendMessage
    // gave. The second lambda reads the box's texts and presses OK.
    INT_PTR result = RunModal([] { return MainFrame()->SendMessage(WM_COMMAND, ID_APP_ABOUT), IDOK; },
                              [](CWnd& dialog)
                              {
                                  CString caption;
                                  dialog.GetWindowText(caption);
                                  EXPECT_STREQ("About imagelister", caption);
                                  CString version, purpose;
                                  dialog.GetDlgItemText(IDC_ABOUT_VERSION, version);
                                  dialog.GetDlgItemText(IDC_ABOUT_PURPOSE, purpose);
                                  EXPECT_STREQ("imagelister Version 1.0", version);
                                  EXPECT_STREQ("Shows configuration images as record listings.", purpose);
                                  Click(dialog, IDOK);
                              });
    EXPECT_EQ(IDOK, result);
}

TEST_F(ImagelisterTest, StartUpRegistersTheDocumentTemplateAndARecentFileListOfFour)
{
    ASSERT_NE(nullptr, theApp.m_pModelList);
    ASSERT_NE(nullptr, theApp.m_pRecentFileList);
    // A recent-file list of four and exactly one template, whose strings come from the
    // IDR_IMAGELTYPE text split at '\n'.
    EXPECT_EQ(4, theApp.m_pRecentFileList->GetSize());
    POSITION pos = theApp.GetFirstDocTemplatePosition();
    ASSERT_NE(nullptr, pos);
    CDocTemplate* pTemplate = theApp.GetNextDocTemplate(pos);
    EXPECT_EQ(nullptr, pos) << "one template";
    const std::pair<CDocTemplate::DocStringIndex, const char*> strings[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "Imagelister"},
        {CDocTemplate::fileNewName, "Imagelister"},
        {CDocTemplate::filterName, ""},
        {CDocTemplate::filterExt, ""},
        {CDocTemplate::regFileTypeId, "Imagelister.Document"},
        {CDocTemplate::regFileTypeName, "Imagelister Document"},
    };
    for (const auto& [index, text] : strings)
    {
        CString value;
        pTemplate->GetDocString(value, index);
        EXPECT_STREQ(text, value) << index;
    }
}

TEST_F(ImagelisterTest, ANewDocumentHasAnEmptyListingAndNoRecords)
{
    // File New gives an empty text and no records, and shows no message.
    theApp.OnFileNew();
    CImagelisterView* pView = ActiveView();
    ASSERT_NE(nullptr, pView);
    CImagelisterDoc* pDoc = pView->GetDocument();
    EXPECT_STREQ("", pDoc->m_pszText);
    EXPECT_EQ(0u, pDoc->m_sramFile.GetRecordCount());
    EXPECT_EQ(std::string(), std::string(pView->GetText()));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ImagelisterTest, TheViewPrintsWithinMarginsOfAnInchAndAHigherPaper)
{
    ASSERT_NE(nullptr, Open(kSample));
    CImagelisterView* pView = ActiveView();
    ASSERT_NE(nullptr, pView);
    // 1134 twips on every side, both in the field and as GetMargins reports. The paper is as wide
    // as a plain rich-edit view's and 1000 twips higher.
    EXPECT_EQ(CRect(1134, 1134, 1134, 1134), pView->m_rectPageMargins);
    EXPECT_EQ(CRect(1134, 1134, 1134, 1134), pView->GetMargins());
    CRichEditView plain;
    EXPECT_EQ(plain.GetPaperSize().cx, pView->GetPaperSize().cx);
    EXPECT_EQ(plain.GetPaperSize().cy + 1000, pView->GetPaperSize().cy);
}

TEST_F(ImagelisterTest, AnImageThatEndsEarlyIsReportedForBothReadingsAndListedAsFarAsItGoes)
{
    std::string image = directory / "short.cfg";
    std::string bytes = testkit::ReadFileBytes(kSample);
    testkit::WriteFileBytes(image, bytes.substr(0, bytes.size() / 2));
    CImagelisterDoc* pDoc = Open(image);
    ASSERT_NE(nullptr, pDoc);
    // The printout and the reading into records each report the early end, so the same message
    // comes twice. The listing is a leading part of the full one, and some records were read.
    EXPECT_EQ((std::vector<std::string>{"Cannot Open File. The end of file was reached.",
                                        "Cannot Open File. The end of file was reached."}),
              Messages());
    std::string text = pDoc->m_pszText;
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(0, ExpectedListing(kSample).compare(0, text.size(), text));
    EXPECT_GT(pDoc->m_sramFile.GetRecordCount(), 0u);
}

TEST_F(ImagelisterTest, BytesAfterTheEndMarkerAreReportedOnceAsAWarning)
{
    std::string image = directory / "damaged.cfg";
    const std::string bytes = EarlyEndMarker(testkit::ReadFileBytes(kSample));
    testkit::WriteFileBytes(image, bytes);
    CImagelisterDoc* pDoc = Open(image);
    ASSERT_NE(nullptr, pDoc);
    // One message for the bytes after the marker, with 18 + 8 taken off the size as in
    // EarlyEndMarker. There are no records, since the marker sits where the first record would be.
    EXPECT_EQ((std::vector<std::string>{"The configuration image " + image +
                                        " may be damaged: " + std::to_string(bytes.size() - 18 - 8) +
                                        " bytes follow its end marker and are not listed."}),
              Messages());
    EXPECT_EQ(0u, pDoc->m_sramFile.GetRecordCount());
}

TEST_F(ImagelisterTest, ANewDocumentIsPrintedWithItsTitleInTheHeader)
{
    // A new document has no path, so its title fills the header's file field.
    theApp.OnFileNew();
    ActiveView()->GetRichEditCtrl().SetWindowText("line");
    CString title = ActiveView()->GetDocument()->GetTitle();
    std::string pdf = directory / "new.pdf";
    AFX_PRINT_DIALOG_HANDLER previous = AfxSetPrintDialogHandler(
        [&](QPrinter& printer, BOOL, PRINTDLG&)
        {
            printer.setOutputFileName(QString::fromStdString(pdf));
            return TRUE;
        });
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    AfxSetPrintDialogHandler(previous);
    ASSERT_TRUE(testkit::FileExists(pdf));
    std::string text = PdfText(pdf, "-layout");
    size_t at = text.find("SRAM Listing");
    ASSERT_NE(std::string::npos, at) << text;
    std::istringstream header(text.substr(at + 12, text.find('\n', at) - at - 12));
    std::string fileWord, file, pageWord, page;
    header >> fileWord >> file >> pageWord >> page;
    EXPECT_EQ("File", fileWord);
    EXPECT_EQ(std::string(title), file);
    EXPECT_EQ("Page", pageWord);
    EXPECT_EQ("1", page);
}

TEST_F(ImagelisterTest, ScreenshotOfTheMainWindowWithAListing)
{
    ASSERT_NE(nullptr, Open(kSample));
    MainFrame()->MoveWindow(0, 0, 900, 640);
    // A fixed window size and a maximised child, with events processed, so the screenshot shows
    // the listing laid out.
    MainFrame()->MDIGetActive()->MDIMaximize();
    ui::driver::ProcessEvents(50);
    std::string path = SaveScreenshot(*MainFrame(), "imagelister-main-window");
    // The size bound only checks that the saved image has some content.
    EXPECT_GT(std::filesystem::file_size(path), 5000u);
}
} // namespace
