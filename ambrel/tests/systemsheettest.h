// The test bed of the system settings sheet: a router document over fake
// plugholes and a fake IP model with scripted answers, a scripted prompter,
// and helpers that run the sheet or a page in a sheet of its own.
#pragma once

#include "ambrel/core/routerdoc.h"
#include "ambrel/system/systemeditor.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/core/tabdlg.h"
#include "ambrel/interfaces/plughole.h"
#include "ambrel/ip/ipgeneral.h"
#include "ambrel/protocols/protocolmodels.h"
#include "ambrel/tests/ambreltest.h"
#include "ambrel/tests/plugholetestbed.h"
#include "testing/gui_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace systemtest
{
// The IP model's answers, as scripted by a test; every call is recorded.
class CFakeIPGeneral : public CIPGeneral
{
public:
    int CheckInBandAddressChange(CRouterDoc*, const CString& address, const CString& mask,
                                 int interfaceNumber) override
    {
        m_calls.push_back("check " + std::string(address) + " " + std::string(mask) + " " +
                          std::to_string(interfaceNumber));
        return m_nCheckBits;
    }
    void SetInBandAddress(CRouterDoc*, const CString& address, const CString& mask,
                          int interfaceNumber) override
    {
        m_calls.push_back("set " + std::string(address) + " " + std::string(mask) + " " +
                          std::to_string(interfaceNumber));
    }
    int FindInterfaceByAddress(CRouterDoc*, const CString& address, BOOL) override
    {
        return address == m_strCarriedAddress ? m_nCarrier : -1;
    }
    LPCTSTR GetChannelMaskText(CRouterDoc*, const CString& address) override
    {
        return address == m_strCarriedAddress && !m_strChannelMask.IsEmpty()
                   ? static_cast<LPCTSTR>(m_strChannelMask)
                   : NULL;
    }
    int FindInBandInterface(CRouterDoc*, CIPAddress& address) override
    {
        address = m_strPreviousAddress;
        return 0;
    }

    int m_nCheckBits = 0;
    CString m_strCarriedAddress = "none";
    int m_nCarrier = -1;
    CString m_strChannelMask;
    CString m_strPreviousAddress = "10.9.9.9";
    std::vector<std::string> m_calls;
};

// A plughole whose answers the test sets, labelled "Ethernet".
class CFakePlugHole : public plugholetest::CTestPlugHole
{
public:
    CFakePlugHole() { m_nTypeNameID = IDS_TEST_ETHERNET; }

    static constexpr UINT IDS_TEST_ETHERNET = 7901;
};

class SystemSheetTest : public testkit::GuiTest
{
protected:
    SystemSheetTest()
    {
        EnsureSystemResources();
        delete doc.m_pIPGeneral;
        doc.m_pIPGeneral = ip = new CFakeIPGeneral;
        doc.m_strConfigurationName = "branch";
        UseModel("Wendle 4300");
    }

    void UseModel(const char* name)
    {
        doc.m_pRouterModel = ambreltest::ShippedModels().GetRouterDefinition(name);
    }

    CFakePlugHole* AddPlugHole()
    {
        auto* pPlugHole = new CFakePlugHole;
        pPlugHole->SetSlotIndex(static_cast<UINT>(doc.m_PlugHoleArray.GetSize()));
        pPlugHole->SetDocument(&doc);
        doc.m_PlugHoleArray.Add(pPlugHole);
        return pPlugHole;
    }

    // Runs the System editor; the script gets the sheet. Returns what the
    // sheet's buttons ended it with (IDOK or IDCANCEL), IDABORT when the
    // script left it open.
    INT_PTR RunEditor(const std::function<void(CPropertySheet&)>& script)
    {
        CSystemEditor editor;
        return RunModal(
            [&]
            {
                editor.Edit(&doc, NULL);
                return static_cast<INT_PTR>(IDOK);
            },
            [&](CWnd& window) { script(dynamic_cast<CPropertySheet&>(window)); });
    }

    // Runs a sheet of the pages; the script drives it.
    static INT_PTR RunPages(const std::vector<CPropertyPage*>& pages,
                            const std::function<void(CTabDlg&)>& script)
    {
        CTabDlg sheet("System - test");
        for (CPropertyPage* pPage : pages)
            sheet.AddPage(pPage);
        return RunModal([&] { return sheet.DoModal(); }, [&](CWnd&) { script(sheet); });
    }

    // Types an address into an address edit as a user would, then moves the
    // focus to another control so that the edit's leaving runs.
    static void TypeAddress(CWnd& edit, const char* text)
    {
        ui::driver::Focus(edit);
        edit.SetWindowText("");
        ui::driver::TypeKeys(edit, text);
    }

    // The items of a list, combo box or list control as shown.
    static std::vector<std::string> Items(const CWnd& page, int nID)
    {
        std::vector<CString> items = ui::driver::Items(Control(page, nID));
        return {items.begin(), items.end()};
    }
    static bool Enabled(const CWnd& page, int nID) { return ui::driver::IsEnabled(Control(page, nID)); }

    static std::vector<CString> Tabs(const CWnd& sheet)
    {
        return ui::driver::Items(Control(sheet, AFX_IDC_TAB_CONTROL));
    }

    // The screenshot of the sheet on its active page, under build/.
    static void Screenshot(const CWnd& sheet, const std::string& name)
    {
        SaveScreenshot(sheet, "system_" + name);
    }

    CRouterDoc doc;
    CFakeIPGeneral* ip;
};
} // namespace systemtest
