// The Configure Trace sheet and its five pages, driven as a user would: the
// required texts and ranges, the exempt controls and the Help button, the
// groups shown per source, the tracepoint and filter moves, the filtered hex
// field, and the sheet's memory of its last OK page.
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/tests/winoxet_test_support.h"

#include "platform/ui/clipboard.h"
#include "testing/gui_fixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Tab indexes of the sheet's pages, in the order of their captions.
enum Page
{
    kParameters,
    kBuffers,
    kOutputOptions,
    kOutput,
    kTracepoints
};

// Every tracepoint made here has instance *, which later shows in the instance field and in the
// arguments as "B *".
CTracePoint* MakeTracepoint(const char* name, std::initializer_list<const char*> filters)
{
    auto* tracepoint = new CTracePoint;
    tracepoint->SetName(name);
    tracepoint->m_strInstance = "*";
    for (const char* filter : filters)
        tracepoint->GetFilters().Add(filter);
    return tracepoint;
}

class ConfigureSheetTest : public testkit::GuiTest
{
protected:
    // A node name, so that the Parameters page can be left.
    ConfigureSheetTest() { doc.m_parameters.m_strNodeName = "rtr1"; }

    // Runs the sheet over the document's settings as the Configure command
    // does; the script starts on the given page. Returns the sheet's result.
    INT_PTR RunSheet(int page, const std::function<void(CConfigureTraceSheet&, CWnd&)>& script)
    {
        // The tracepoints record goes both to the constructor and to the assignment below.
        CConfigureTraceSheet sheet("Configure Trace", NULL, 0, doc.m_tracepoints);
        sheet.m_parameters = doc.m_parameters;
        sheet.m_buffers = doc.m_buffers;
        sheet.m_output = doc.m_output;
        sheet.m_outputto = doc.m_outputto;
        sheet.m_tracepoints = doc.m_tracepoints;
        // The second lambda selects the starting tab before it runs the script.
        INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                                  [&](CWnd& window)
                                  {
                                      Select(window, AFX_IDC_TAB_CONTROL, page);
                                      script(sheet, window);
                                  });
        // Only OK copies the edited records back, and m_bCanStart is recomputed from them; Cancel
        // leaves every record as it was.
        if (result == IDOK)
        {
            doc.m_parameters = sheet.m_parameters;
            doc.m_buffers = sheet.m_buffers;
            doc.m_output = sheet.m_output;
            doc.m_outputto = sheet.m_outputto;
            doc.m_tracepoints = sheet.m_tracepoints;
            doc.UpdateCanStart();
        }
        return result;
    }

    static bool Shown(const CWnd& window, int nID) { return ui::driver::IsShown(Control(window, nID)); }
    static bool Enabled(const CWnd& window, int nID) { return ui::driver::IsEnabled(Control(window, nID)); }
    static std::vector<std::string> Items(const CWnd& window, int nID)
    {
        std::vector<std::string> items;
        for (const CString& item : ui::driver::Items(Control(window, nID)))
            items.emplace_back(item);
        return items;
    }

    // Declared before doc, so it is constructed before the document and destroyed after it.
    winoxet_test::SourceTraceTables tables;
    CWinOxetDoc doc;
};

// ---- Parameters

TEST_F(ConfigureSheetTest, TheParametersPageRequiresTheTextsOfTheShownGroup)
{
    INT_PTR result = RunSheet(kParameters,
                              [&](CConfigureTraceSheet&, CWnd& window)
                              {
                                  EXPECT_TRUE(IsChecked(window, IDC_SOURCE_LIVE));
                                  EXPECT_TRUE(Shown(window, IDC_NODE_NAME));
                                  EXPECT_FALSE(Shown(window, IDC_ANALYSIS_FILE));
                                  EXPECT_FALSE(Shown(window, IDC_HEX_STRING));
                                  EXPECT_EQ("rtr1", Text(window, IDC_NODE_NAME));
                                  // Leaving the empty node name for the user name is refused.
                                  Type(window, IDC_NODE_NAME, "");
                                  Focus(window, IDC_USER_NAME);
                                  // Exactly one message, and the refused move leaves the focus on
                                  // the node name.
                                  ASSERT_EQ(1u, Messages().size());
                                  EXPECT_EQ("Please enter a live node name.", Messages().back());
                                  EXPECT_TRUE(HasFocus(window, IDC_NODE_NAME));
                                  // The source buttons are exempt: no message, and the
                                  // empty name stays in the record.
                                  Click(window, IDC_SOURCE_ANALYSIS);
                                  EXPECT_EQ(1u, Messages().size());
                                  // ChooseSource changed the working source at once, before OK.
                                  EXPECT_EQ(1, doc.m_nCurrentSource);
                                  EXPECT_TRUE(Shown(window, IDC_ANALYSIS_FILE));
                                  EXPECT_FALSE(Shown(window, IDC_NODE_NAME));
                                  EXPECT_EQ("oxet.dat", Text(window, IDC_ANALYSIS_FILE));
                                  Type(window, IDC_ANALYSIS_FILE, "");
                                  // OK validates the analysis field that is now shown, which is
                                  // empty.
                                  Click(window, IDOK);
                                  EXPECT_EQ("Please enter the analysis file name.", Messages().back());
                                  Type(window, IDC_ANALYSIS_FILE, "run 2.dat");
                                  Click(window, IDOK);
                              });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, doc.m_parameters.m_nSource);
    EXPECT_EQ(1, doc.m_nCurrentSource);
    EXPECT_EQ("run 2.dat", std::string(doc.m_parameters.m_strAnalysisFile));
    // The empty node name was stored by ChooseSource's unvalidated exchange, and OK keeps it.
    EXPECT_EQ("", std::string(doc.m_parameters.m_strNodeName));
    // An analysis source with a file name is enough to start.
    EXPECT_TRUE(doc.m_bCanStart);
}

TEST_F(ConfigureSheetTest, TheHexGroupFiltersItsFieldAndListsThePacketTypesSorted)
{
    RunSheet(kParameters,
             [&](CConfigureTraceSheet& sheet, CWnd& window)
             {
                 Click(window, IDC_SOURCE_HEX);
                 EXPECT_TRUE(Shown(window, IDC_HEX_GROUP));
                 EXPECT_FALSE(Shown(window, IDC_NO_PACKET_TYPES));
                 // The record's hex source is not 1, so file mode is active: the pipe file is
                 // enabled and the string disabled.
                 EXPECT_TRUE(Enabled(window, IDC_PIPE_FILE));
                 EXPECT_FALSE(Enabled(window, IDC_HEX_STRING));
                 std::vector<std::string> types = Items(window, IDC_PACKET_TYPE);
                 EXPECT_TRUE(std::is_sorted(types.begin(), types.end(),
                                            [](const std::string& a, const std::string& b)
                                            { return AfxCompareNoCase(a.c_str(), b.c_str()) < 0; }));
                 // IP is the packet type the default record selects.
                 EXPECT_EQ("IP", Text(window, IDC_PACKET_TYPE));
                 // The pipe file is required; the hex source buttons are exempt.
                 Type(window, IDC_PIPE_FILE, "");
                 // The string button is in the pipe file's exempt list, so no message appears.
                 Click(window, IDC_HEX_FROM_STRING);
                 EXPECT_TRUE(Messages().empty());
                 EXPECT_TRUE(Enabled(window, IDC_HEX_STRING));
                 EXPECT_FALSE(Enabled(window, IDC_PIPE_FILE));

                 // Typed: only hex digits (and control keys) get in.
                 CWnd& hex = Control(window, IDC_HEX_STRING);
                 int beeps = prompter.Beeps();
                 // g is refused with one beep, while lower and upper case hex digits both pass.
                 PlayKeys(hex, "12g4F");
                 EXPECT_EQ("124F", Text(window, IDC_HEX_STRING));
                 EXPECT_EQ(beeps + 1, prompter.Beeps());
                 // Backspace is a control key and gets through.
                 PlayKeys(hex, "{BS}");
                 EXPECT_EQ("124", Text(window, IDC_HEX_STRING));

                 // Pasted: the characters outside the set are dropped.
                 const char text[] = "12 ab-xz";
                 // Pasting 12 ab-xz drops the space, the dash, x and z, which leaves 12ab.
                 ASSERT_TRUE(OpenClipboard(nullptr));
                 EmptyClipboard();
                 // CF_TEXT data must be in a moveable global block; after SetClipboardData the
                 // clipboard owns it, so it is not freed here.
                 HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
                 std::memcpy(GlobalLock(block), text, sizeof text);
                 GlobalUnlock(block);
                 SetClipboardData(CF_TEXT, block);
                 CloseClipboard();
                 Type(window, IDC_HEX_STRING, "");
                 hex.SendMessage(WM_PASTE);
                 EXPECT_EQ("12ab", Text(window, IDC_HEX_STRING));
                 Click(window, IDOK);
                 // The sheet's own record already holds the values before DoModal returns.
                 EXPECT_EQ("12ab", std::string(sheet.m_parameters.m_strHexString));
                 EXPECT_EQ(1, sheet.m_parameters.m_nHexSource);
             });
    EXPECT_EQ(2, doc.m_parameters.m_nSource);
}

TEST_F(ConfigureSheetTest, NoPacketTypesShowOnlyTheirText)
{
    // With no packet types the hex source cannot be completed.
    doc.m_parameters.m_astrPipePacketTypes.RemoveAll();
    RunSheet(kParameters,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 Click(window, IDC_SOURCE_HEX);
                 EXPECT_TRUE(Shown(window, IDC_NO_PACKET_TYPES));
                 EXPECT_EQ("Hex packet types not found.", Text(window, IDC_NO_PACKET_TYPES));
                 EXPECT_FALSE(Shown(window, IDC_HEX_GROUP));
                 EXPECT_FALSE(Shown(window, IDC_PACKET_TYPE));
                 Click(window, IDOK);
             });
    // OK is still accepted, but the document cannot start.
    EXPECT_FALSE(doc.m_bCanStart);
}

TEST_F(ConfigureSheetTest, CancelRestoresTheWorkingCopies)
{
    RunSheet(kParameters,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 Click(window, IDC_SOURCE_HEX);
                 EXPECT_EQ(2, doc.m_nCurrentSource);
                 Select(window, AFX_IDC_TAB_CONTROL, kOutput);
                 Click(window, IDC_OUTPUT_FILE_CHOICE);
                 // The working copies change while the sheet is still open.
                 EXPECT_EQ(1, doc.m_nCurrentTextOutput);
                 Click(window, IDCANCEL);
             });
    // Cancel puts back the values of the document's records, which the sheet did not change.
    EXPECT_EQ(0, doc.m_nCurrentSource);
    EXPECT_EQ(0, doc.m_nCurrentTextOutput);
    EXPECT_EQ(0, doc.m_parameters.m_nSource);
    EXPECT_EQ(0, doc.m_outputto.m_nTextOutput);
}

TEST_F(ConfigureSheetTest, TheHelpButtonDoesNotValidateAndGivesTheFocusBack)
{
    RunSheet(kParameters,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 Type(window, IDC_NODE_NAME, "");
                 int requests = AfxGetHelpRequestCount();
                 Click(window, IDHELP);
                 EXPECT_TRUE(Messages().empty());
                 // The help request went out with no validation message, even though the node name
                 // is empty.
                 EXPECT_GT(AfxGetHelpRequestCount(), requests);
                 EXPECT_TRUE(HasFocus(window, IDC_NODE_NAME));
                 Click(window, IDCANCEL);
             });
}

TEST_F(ConfigureSheetTest, TheBrowseButtonsFillTheirFields)
{
    struct Case
    {
        int source;
        int browse;
        int field;
        const char* title;
        const char* extension;
        const char* filter;
        DWORD flags;
    };
    // The third case has no source button: it runs on the Output page, where the trace data Browse
    // button is enabled by default.
    const Case cases[] = {
        {IDC_SOURCE_ANALYSIS, IDC_ANALYSIS_BROWSE, IDC_ANALYSIS_FILE, "Data File To Analyse", "dat",
         "OXET Data Files (*.dat)|*.dat|All Files (*.*)|*.*||", OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST},
        {IDC_SOURCE_HEX, IDC_PIPE_BROWSE, IDC_PIPE_FILE, "Pipe Input File", "txt",
         "OXET Data Files (*.txt)|*.txt|All Files (*.*)|*.*||", OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST},
        {0, IDC_TRACE_DATA_BROWSE, IDC_TRACE_DATA_FILE, "Name Of Trace Data File", "dat",
         "OXET Data Files (*.dat)|*.dat|All Files (*.*)|*.*||", 0},
    };
    for (const Case& entry : cases)
    {
        prompter.Clear();
        // The file dialog in this run returns this path.
        prompter.ChooseFile("/data/chosen file");
        RunSheet(entry.source != 0 ? kParameters : kOutput,
                 [&](CConfigureTraceSheet&, CWnd& window)
                 {
                     if (entry.source != 0)
                         Click(window, entry.source);
                     Click(window, entry.browse);
                     EXPECT_EQ("/data/chosen file", Text(window, entry.field)) << entry.title;
                     Click(window, IDCANCEL);
                 });
        // Exactly one dialog opens per run.
        ASSERT_EQ(1u, prompter.FileDialogs().size()) << entry.title;
        const win::FileDialogRequest request = prompter.FileDialogs()[0];
        // All three, the trace data dialog included, are open dialogs.
        EXPECT_TRUE(request.open);
        EXPECT_EQ(entry.title, request.title);
        EXPECT_EQ(entry.extension, request.defaultExtension);
        EXPECT_EQ(entry.filter, request.filter);
        // Only the two existence flags are compared, so other flags the dialog may carry are
        // ignored.
        EXPECT_EQ(entry.flags, request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) << entry.title;
    }
}

// ---- Buffers

TEST_F(ConfigureSheetTest, BufferValuesOutsideOneTo9999AreRefused)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Both edges of the range and one step past each.
    const Case cases[] = {{"0", false}, {"1", true}, {"9999", true}, {"10000", false}};
    for (int field : {IDC_BUFFER_SIZE, IDC_BYTES_CAPTURED, IDC_MAX_BUFFERS})
        for (const Case& entry : cases)
        {
            prompter.Clear();
            INT_PTR result = RunSheet(kBuffers,
                                      [&](CConfigureTraceSheet&, CWnd& window)
                                      {
                                          Type(window, field, entry.text);
                                          // OK validates the typed field even though the focus is
                                          // still in it.
                                          Click(window, IDOK);
                                          if (!entry.accepted)
                                          {
                                              EXPECT_EQ(1u, Messages().size()) << field << " " << entry.text;
                                              EXPECT_TRUE(HasFocus(window, field));
                                              Click(window, IDCANCEL);
                                          }
                                      });
            EXPECT_EQ(entry.accepted ? IDOK : IDCANCEL, result) << field << " " << entry.text;
        }
    // Each field ends at 9999: its last accepted run stored that value, and the 10000 run was
    // cancelled.
    EXPECT_EQ(9999, doc.m_buffers.m_nTraceBufferSize);
    EXPECT_EQ(9999, doc.m_buffers.m_nBytesCaptured);
    EXPECT_EQ(9999, doc.m_buffers.m_nMaxBuffers);
}

TEST_F(ConfigureSheetTest, BuffersAreIrrelevantForASourceThatIsNotLive)
{
    RunSheet(kBuffers,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 // The default record's buffer values.
                 EXPECT_EQ("1569", Text(window, IDC_BUFFER_SIZE));
                 EXPECT_EQ("1500", Text(window, IDC_BYTES_CAPTURED));
                 EXPECT_EQ("5", Text(window, IDC_MAX_BUFFERS));
                 // The source is live, so the explanation is hidden.
                 EXPECT_FALSE(Shown(window, IDC_NOT_LIVE));
                 Select(window, AFX_IDC_TAB_CONTROL, kParameters);
                 Click(window, IDC_SOURCE_ANALYSIS);
                 // Back on Buffers, the page follows the working source, which is now 1.
                 Select(window, AFX_IDC_TAB_CONTROL, kBuffers);
                 EXPECT_TRUE(Shown(window, IDC_NOT_LIVE));
                 EXPECT_EQ("The buffer settings are irrelevant since the source of trace data is not live.",
                           Text(window, IDC_NOT_LIVE));
                 for (int id : {IDC_BUFFER_SIZE, IDC_BYTES_CAPTURED, IDC_MAX_BUFFERS, IDC_BUFFERS_FRAME})
                     EXPECT_FALSE(Shown(window, id)) << id;
                 Click(window, IDCANCEL);
             });
}

// ---- Output Options

TEST_F(ConfigureSheetTest, TheLineLimitRunsFrom1000To99999)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (const Case& entry :
         {Case{"999", false}, Case{"1000", true}, Case{"99999", true}, Case{"100000", false}})
    {
        prompter.Clear();
        INT_PTR result = RunSheet(kOutputOptions,
                                  [&](CConfigureTraceSheet&, CWnd& window)
                                  {
                                      Type(window, IDC_MAX_LINES, entry.text);
                                      // Leaving the field runs its range check without pressing
                                      // OK.
                                      Focus(window, IDC_TRANSLATE_NAMES);
                                      EXPECT_EQ(entry.accepted ? 0u : 1u, Messages().size()) << entry.text;
                                      if (!entry.accepted)
                                      {
                                          EXPECT_TRUE(HasFocus(window, IDC_MAX_LINES));
                                          Click(window, IDCANCEL);
                                          return;
                                      }
                                      Click(window, IDOK);
                                  });
        EXPECT_EQ(entry.accepted ? IDOK : IDCANCEL, result) << entry.text;
    }
    // 99999 comes from the last accepted run, because the refused 100000 was cancelled.
    EXPECT_EQ(99999, doc.m_output.m_nMaxTextLines);
}

TEST_F(ConfigureSheetTest, OutputOptionsFollowTheSourceAndTheTextOutput)
{
    // The reverse order is stored, though a live source shows neither choice.
    doc.m_output.m_nPipeOrder = 1;
    RunSheet(kOutputOptions,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 EXPECT_TRUE(IsChecked(window, IDC_MODE_BRIEF));
                 EXPECT_TRUE(IsChecked(window, IDC_FORM_NARROW));
                 EXPECT_TRUE(IsChecked(window, IDC_TIME_ABSOLUTE));
                 EXPECT_TRUE(IsChecked(window, IDC_UNDECODED_HEX));
                 EXPECT_EQ("1000", Text(window, IDC_MAX_LINES));
                 // Live: the pipe order shows neither choice.
                 EXPECT_FALSE(Enabled(window, IDC_PIPE_ORDER_RECEIVED));
                 EXPECT_FALSE(IsChecked(window, IDC_PIPE_ORDER_RECEIVED));
                 EXPECT_FALSE(IsChecked(window, IDC_PIPE_ORDER_REVERSE));
                 Select(window, AFX_IDC_TAB_CONTROL, kParameters);
                 Click(window, IDC_SOURCE_HEX);
                 Select(window, AFX_IDC_TAB_CONTROL, kOutput);
                 Click(window, IDC_OUTPUT_FILE_CHOICE);
                 Select(window, AFX_IDC_TAB_CONTROL, kOutputOptions);
                 // Source 2 enables the pipe order, and the stored reverse choice appears.
                 EXPECT_TRUE(Enabled(window, IDC_PIPE_ORDER_REVERSE));
                 EXPECT_TRUE(IsChecked(window, IDC_PIPE_ORDER_REVERSE));
                 // Text output to a file disables the display group and blanks the limit.
                 EXPECT_FALSE(Enabled(window, IDC_MAX_LINES));
                 EXPECT_EQ("", Text(window, IDC_MAX_LINES));
                 EXPECT_FALSE(Enabled(window, IDC_CLEAR_ON_START));
                 Click(window, IDC_MODE_VERBOSE);
                 Click(window, IDOK);
             });
    // Verbose is the first button of its group in DoDataExchange, so 0 is stored; the disabled
    // limit field keeps 1000.
    EXPECT_EQ(0, doc.m_output.m_nMode);
    EXPECT_EQ(1000, doc.m_output.m_nMaxTextLines);
    // The text output chosen on the Output page reached the document's record.
    EXPECT_EQ(1, doc.m_outputto.m_nTextOutput);
}

// ---- Output

TEST_F(ConfigureSheetTest, TheExpressionsMustDiffer)
{
    struct Case
    {
        const char* match;
        const char* notMatch;
        bool accepted;
    };
    // Only an identical non-empty pair is refused, because the comparison is case-sensitive.
    const Case cases[] = {
        {"", "", true}, {"IP", "", true}, {"", "IP", true}, {"IP", "ip", true}, {"IP", "IP", false}};
    for (const Case& entry : cases)
    {
        prompter.Clear();
        INT_PTR result =
            RunSheet(kOutput,
                     [&](CConfigureTraceSheet&, CWnd& window)
                     {
                         Type(window, IDC_MATCH_EXPRESSION, entry.match);
                         Type(window, IDC_NOT_MATCH_EXPRESSION, entry.notMatch);
                         Click(window, IDOK);
                         if (!entry.accepted)
                         {
                             ASSERT_EQ(1u, Messages().size());
                             EXPECT_EQ("The regular expressions must differ.", Messages().back());
                             Click(window, IDCANCEL);
                         }
                     });
        EXPECT_EQ(entry.accepted ? IDOK : IDCANCEL, result) << entry.match << "/" << entry.notMatch;
    }
}

TEST_F(ConfigureSheetTest, TheOutputFilesAreRequiredWhereTheyApply)
{
    RunSheet(kOutput,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 // Text goes to the display by default, so the file field is disabled and blank.
                 EXPECT_FALSE(Enabled(window, IDC_OUTPUT_FILE));
                 EXPECT_EQ("", Text(window, IDC_OUTPUT_FILE));
                 // The default record records trace data to oxet.dat.
                 EXPECT_TRUE(IsChecked(window, IDC_RECORD_TRACE_DATA));
                 EXPECT_EQ("oxet.dat", Text(window, IDC_TRACE_DATA_FILE));
                 Click(window, IDC_OUTPUT_FILE_CHOICE);
                 // Choosing a file brings the stored name back.
                 EXPECT_EQ("oxet.lis", Text(window, IDC_OUTPUT_FILE));
                 Type(window, IDC_OUTPUT_FILE, "");
                 // The display choice and the Browse button are exempt.
                 Click(window, IDC_OUTPUT_DISPLAY);
                 // The display choice is exempt, so no message appears.
                 EXPECT_TRUE(Messages().empty());
                 EXPECT_FALSE(Enabled(window, IDC_OUTPUT_FILE));
                 Click(window, IDC_OUTPUT_FILE_CHOICE);
                 Type(window, IDC_OUTPUT_FILE, "");
                 // Leaving for a control that is not exempt raises the message and keeps the
                 // focus.
                 Focus(window, IDC_MATCH_EXPRESSION);
                 EXPECT_EQ("Please enter the text output file name.", Messages().back());
                 EXPECT_TRUE(HasFocus(window, IDC_OUTPUT_FILE));
                 Type(window, IDC_OUTPUT_FILE, "trace.lis");
                 Type(window, IDC_TRACE_DATA_FILE, "");
                 // OK checks the trace data field while recording is ticked.
                 Click(window, IDOK);
                 EXPECT_EQ("Please enter the binary trace output file name.", Messages().back());
                 // Unticking the box switches the field off without a message.
                 size_t shown = Messages().size();
                 // Unticking is exempt from the empty field's check.
                 Click(window, IDC_RECORD_TRACE_DATA);
                 EXPECT_EQ(shown, Messages().size());
                 EXPECT_FALSE(Enabled(window, IDC_TRACE_DATA_FILE));
                 Click(window, IDOK);
             });
    // The file choice, its name and the unticked box all reached the document.
    EXPECT_EQ(1, doc.m_outputto.m_nTextOutput);
    EXPECT_EQ("trace.lis", std::string(doc.m_outputto.m_strOutputFile));
    EXPECT_FALSE(doc.m_outputto.m_bRecordTraceData);
    // Leaving the page stores its values before it checks them.
    EXPECT_EQ("", std::string(doc.m_outputto.m_strTraceDataFile));
}

TEST_F(ConfigureSheetTest, TraceDataIsOnlyOfferedForALiveSource)
{
    RunSheet(kParameters,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 Click(window, IDC_SOURCE_ANALYSIS);
                 // Two visits show that the disabling is redone each time the page is entered.
                 for (int visit = 0; visit < 2; ++visit)
                 {
                     Select(window, AFX_IDC_TAB_CONTROL, kOutput);
                     EXPECT_FALSE(Enabled(window, IDC_RECORD_TRACE_DATA));
                     EXPECT_FALSE(Enabled(window, IDC_TRACE_DATA_FILE));
                     EXPECT_EQ("", Text(window, IDC_TRACE_DATA_FILE));
                     Select(window, AFX_IDC_TAB_CONTROL, kParameters);
                 }
                 Click(window, IDOK);
             });
    // With the box disabled, DoDataExchange keeps the recorded choice and file.
    EXPECT_TRUE(doc.m_outputto.m_bRecordTraceData);
    EXPECT_EQ("oxet.dat", std::string(doc.m_outputto.m_strTraceDataFile));
}

// ---- Tracepoints

class TracepointsPageTest : public ConfigureSheetTest
{
protected:
    // Empties both lists of one router type and offers the given tracepoints as available.
    void Offer(int type, std::initializer_list<CTracePoint*> tracepoints)
    {
        CRouterTracepoints& entry = doc.m_tracepoints.m_aRouter[type];
        entry.m_aIncluded.DeleteAll();
        entry.m_aAvailable.DeleteAll();
        for (CTracePoint* tracepoint : tracepoints)
            entry.m_aAvailable.Add(tracepoint);
    }

    // Includes the available tracepoint of that name.
    void Include(CWnd& window, const char* name)
    {
        // Finds the row by name in the list as shown, which is sorted and has no duplicates.
        std::vector<std::string> available = Items(window, IDC_AVAILABLE_LIST);
        auto found = std::find(available.begin(), available.end(), name);
        ASSERT_NE(found, available.end()) << name;
        Select(window, IDC_AVAILABLE_LIST, static_cast<int>(found - available.begin()));
        Click(window, IDC_ADD_TRACEPOINT);
    }

    static std::vector<std::string> Names(const CTracePointsList& list)
    {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            names.emplace_back(list.GetTracePoint(i)->GetName());
        return names;
    }
};

TEST_F(TracepointsPageTest, IncludedTracepointsAreStoredInListOrderAtMostFour)
{
    // Eight tracepoints in mixed order, with IP given twice.
    Offer(0, {MakeTracepoint("D", {}), MakeTracepoint("B", {}), MakeTracepoint("C", {}),
              MakeTracepoint("E", {}), MakeTracepoint("A", {}), MakeTracepoint("IP", {}),
              MakeTracepoint("IPX", {}), MakeTracepoint("IP", {})});
    Offer(1, {MakeTracepoint("W", {})});
    RunSheet(kTracepoints,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 EXPECT_TRUE(Enabled(window, IDC_ROUTER_TYPE_0));
                 EXPECT_TRUE(IsChecked(window, IDC_ROUTER_TYPE_0));
                 // The duplicate IP is listed once; IP and IPX are distinct rows.
                 EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E", "IP", "IPX"}),
                           Items(window, IDC_AVAILABLE_LIST));
                 // Nothing is included yet, so there is no instance to edit.
                 EXPECT_FALSE(Enabled(window, IDC_INSTANCE));
                 Include(window, "D");
                 // The newly included tracepoint is selected, and its * instance appears.
                 EXPECT_EQ("*", Text(window, IDC_INSTANCE));
                 Include(window, "B");
                 Include(window, "C");
                 // Added as D, B, C but shown sorted.
                 EXPECT_EQ((std::vector<std::string>{"B", "C", "D"}), Items(window, IDC_INCLUDED_LIST));
                 Include(window, "IPX");
                 // With four included the add button is disabled, and clicking it anyway adds
                 // nothing.
                 EXPECT_FALSE(Enabled(window, IDC_ADD_TRACEPOINT));
                 Select(window, IDC_AVAILABLE_LIST, 0);
                 Click(window, IDC_ADD_TRACEPOINT);
                 EXPECT_EQ(4u, Items(window, IDC_INCLUDED_LIST).size());
                 // An empty instance is refused when the field is left.
                 Type(window, IDC_INSTANCE, "");
                 // Leaving the empty instance field is refused.
                 Focus(window, IDC_INCLUDED_LIST);
                 EXPECT_EQ("Please enter an instance for the selected tracepoint.", Messages().back());
                 EXPECT_TRUE(HasFocus(window, IDC_INSTANCE));
                 // The instance goes to IPX, the selected tracepoint.
                 Type(window, IDC_INSTANCE, "7");
                 Click(window, IDOK);
             });
    // The record keeps the shown order, and the remaining available list holds IP only once.
    EXPECT_EQ((std::vector<std::string>{"B", "C", "D", "IPX"}),
              Names(doc.m_tracepoints.m_aRouter[0].m_aIncluded));
    EXPECT_EQ((std::vector<std::string>{"A", "E", "IP"}), Names(doc.m_tracepoints.m_aRouter[0].m_aAvailable));
    EXPECT_TRUE(doc.m_bCanStart);
    doc.m_parameters.m_strNodeName = "n";
    std::vector<std::string> args;
    doc.BuildArguments(args);
    // args[6] holds the node name, a colon, then each included tracepoint with its instance,
    // separated by commas.
    EXPECT_EQ("n:B *, C *, D *, IPX 7", args[6]);
}

TEST_F(TracepointsPageTest, FiltersAreAssignedWithTheirMark)
{
    // A leading # marks an assigned filter, so #IP is included while TCP and ARP are not.
    Offer(0, {MakeTracepoint("T", {"#IP", "TCP", "ARP"})});
    Offer(1, {});
    RunSheet(kTracepoints,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 // Only one router type has tracepoints: its button is chosen and disabled.
                 EXPECT_FALSE(Enabled(window, IDC_ROUTER_TYPE_0));
                 // The only router type with tracepoints is chosen.
                 EXPECT_TRUE(IsChecked(window, IDC_ROUTER_TYPE_0));
                 Include(window, "T");
                 EXPECT_EQ((std::vector<std::string>{"IP"}), Items(window, IDC_INCLUDED_FILTERS));
                 // Unassigned filters are listed sorted and without their mark.
                 EXPECT_EQ((std::vector<std::string>{"ARP", "TCP"}), Items(window, IDC_UNASSIGNED_FILTERS));
                 // Row 1 of ARP, TCP is TCP.
                 Select(window, IDC_UNASSIGNED_FILTERS, 1);
                 Click(window, IDC_ADD_FILTER);
                 EXPECT_EQ((std::vector<std::string>{"IP", "TCP"}), Items(window, IDC_INCLUDED_FILTERS));
                 Click(window, IDOK);
             });
    ASSERT_EQ(1, doc.m_tracepoints.m_aRouter[0].m_aIncluded.GetSize());
    const CStringArray& filters = doc.m_tracepoints.m_aRouter[0].m_aIncluded.GetTracePoint(0)->GetFilters();
    ASSERT_EQ(3, filters.GetSize());
    // Assigned filters are stored first with their mark, then the unassigned ones.
    EXPECT_EQ("#IP", std::string(filters[0]));
    EXPECT_EQ("#TCP", std::string(filters[1]));
    EXPECT_EQ("ARP", std::string(filters[2]));
}

TEST_F(TracepointsPageTest, EachRouterTypeKeepsItsOwnLists)
{
    Offer(0, {MakeTracepoint("A", {}), MakeTracepoint("B", {})});
    Offer(1, {MakeTracepoint("W", {})});
    RunSheet(kTracepoints,
             [&](CConfigureTraceSheet&, CWnd& window)
             {
                 Include(window, "B");
                 Click(window, IDC_ROUTER_TYPE_1);
                 // Switching type swaps in that type's lists, and B stays included for type 0.
                 EXPECT_EQ((std::vector<std::string>{"W"}), Items(window, IDC_AVAILABLE_LIST));
                 EXPECT_TRUE(Items(window, IDC_INCLUDED_LIST).empty());
                 Click(window, IDC_ROUTER_TYPE_0);
                 EXPECT_EQ((std::vector<std::string>{"B"}), Items(window, IDC_INCLUDED_LIST));
                 Click(window, IDC_ROUTER_TYPE_1);
                 Include(window, "W");
                 Click(window, IDOK);
             });
    // The last chosen type is stored.
    EXPECT_EQ(1, doc.m_tracepoints.m_nRouterType);
    EXPECT_EQ((std::vector<std::string>{"B"}), Names(doc.m_tracepoints.m_aRouter[0].m_aIncluded));
    EXPECT_EQ((std::vector<std::string>{"W"}), Names(doc.m_tracepoints.m_aRouter[1].m_aIncluded));
}

TEST_F(TracepointsPageTest, TheGroupsShownDependOnTheSource)
{
    struct Case
    {
        bool hasTracepoints;
        int source;
        int textShown;
    };
    // Analysis and hex sources show the not-live text; a live source with no tracepoints shows the
    // no-tracepoints text.
    const Case cases[] = {{true, 1, IDC_NOT_LIVE}, {true, 2, IDC_NOT_LIVE}, {false, 0, IDC_NO_TRACEPOINTS}};
    for (const Case& entry : cases)
    {
        // The document persists across cases, so the lists are cleared only for the third.
        if (!entry.hasTracepoints)
        {
            Offer(0, {});
            Offer(1, {});
        }
        doc.m_parameters.m_nSource = entry.source;
        // The record and the working copy both get the source, so the page sees it whichever it
        // reads.
        doc.m_nCurrentSource = entry.source;
        RunSheet(
            kTracepoints,
            [&](CConfigureTraceSheet&, CWnd& window)
            {
                EXPECT_TRUE(Shown(window, entry.textShown)) << entry.source;
                EXPECT_EQ(
                    entry.textShown == IDC_NOT_LIVE
                        ? "The tracepoint settings are irrelevant since the trace data source is not live."
                        : "No tracepoints were found.",
                    Text(window, entry.textShown));
                // No editing control shows in any case.
                for (int id : {IDC_ROUTER_TYPE_0, IDC_AVAILABLE_LIST, IDC_INCLUDED_LIST, IDC_INSTANCE,
                               IDC_INCLUDED_FILTERS, IDC_ADD_TRACEPOINT})
                    EXPECT_FALSE(Shown(window, id)) << id;
                Click(window, IDCANCEL);
            });
    }
}

// ---- The sheet

TEST_F(ConfigureSheetTest, TheSheetReopensAtThePageOfItsLastOk)
{
    // OK is pressed on the Output page.
    RunSheet(kOutput, [&](CConfigureTraceSheet&, CWnd& window) { Click(window, IDOK); });
    // Constructed with page 0, yet it opens at the Output page.
    CConfigureTraceSheet sheet("Configure Trace", NULL, 0, doc.m_tracepoints);
    RunModal([&] { return sheet.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_EQ(kOutput, sheet.GetActiveIndex());
                 EXPECT_FALSE(ui::driver::Items(Control(window, AFX_IDC_TAB_CONTROL)).empty());
                 // The sheet has no Apply button.
                 EXPECT_EQ(nullptr, ui::driver::FindControl(window, ID_APPLY_NOW));
                 Select(window, AFX_IDC_TAB_CONTROL, kBuffers);
                 // Cancel from Buffers does not change the remembered page.
                 Click(window, IDCANCEL);
             });
    CConfigureTraceSheet again("Configure Trace", NULL, 0, doc.m_tracepoints);
    RunModal([&] { return again.DoModal(); },
             [&](CWnd& window)
             {
                 EXPECT_EQ(kOutput, again.GetActiveIndex());
                 std::vector<std::string> captions;
                 for (const CString& caption : ui::driver::Items(Control(window, AFX_IDC_TAB_CONTROL)))
                     captions.emplace_back(caption);
                 // The Tracepoints caption is padded with spaces.
                 EXPECT_EQ((std::vector<std::string>{"Parameters", "Buffers", "Output Options", "Output",
                                                     " Tracepoints  "}),
                           captions);
                 Click(window, IDCANCEL);
             });
}
} // namespace
