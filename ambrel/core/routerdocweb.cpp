// The router document's web pages: for routers whose software has the
// call-cost feature, one page per configuration made from the web
// directory's template, and one row per configuration in the shared index
// page. Names are HTML-escaped wherever they are written, so a name holding
// markup characters cannot change the pages' structure.
#include "ambrel/system/general.h"
#include "ambrel/core/routerdoc.h"
#include "common/ambrelpaths.h"
#include "common/htmlescape.h"
#include "hwcatalog/modellist.h"

namespace
{
const char kIndexPage[] = "Tollwise.html";
const char kTemplate[] = "router.template";
const char kTitleMarker[] = "<!-- Router Title-->";
const char kBodyMarker[] = "<!-- Router Body-->";
const char kIndexBodyMarker[] = "<!-- Tollwise Body-->";
const char kRowEndMarker[] = "<!-- End-->";

// Thrown when a row of the index page has no end line: the page is left as
// it was.
struct BrokenIndexRow
{
};

CString WebFile(const CString& directory, LPCTSTR name)
{
    CString path = directory;
    if (!path.IsEmpty() && path.Right(1) != "/" && path.Right(1) != "\\")
        path += "/";
    return path + name;
}

CString RowMarker(const CString& configurationName, const CString& pathName)
{
    CString marker;
    marker.Format("<!-- Router %s %s -->", HtmlEscape(configurationName).c_str(),
                  HtmlEscape(pathName).c_str());
    return marker;
}

// Rewrites the index page with the row of the marker left out, and with `row`
// (when not empty) written in its place or, when the page has no such row,
// above the body marker. The new page is written beside the old one, flushed
// and renamed over it: readers see the old page or the new one, never a mix,
// and a failure leaves the old page as it was.
void RewriteIndexPage(const CString& webDirectory, const CString& marker, const CString& row)
{
    const CString indexPath = WebFile(webDirectory, kIndexPage);
    CStdioFile input(indexPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
    CStdioFile output(indexPath,
                      CFile::modeCreate | CFile::modeWrite | CFile::modeAtomicReplace | CFile::typeText);
    try
    {
        BOOL bFound = FALSE;
        CString line;
        while (input.ReadString(line))
        {
            if (line == marker)
            {
                bFound = TRUE;
                BOOL bEnded = FALSE;
                while (!bEnded && input.ReadString(line))
                    bEnded = line == kRowEndMarker;
                if (!bEnded)
                    throw BrokenIndexRow{};
                output.WriteString(row);
            }
            else if (line == kIndexBodyMarker)
            {
                if (!bFound)
                    output.WriteString(row);
                output.WriteString(CString(kIndexBodyMarker) + "\n");
            }
            else
            {
                output.WriteString(line + "\n");
            }
        }
        input.Close();
        output.Close();
    }
    catch (...)
    {
        output.Abort(); // drops the new page
        throw;
    }
}
} // namespace

void CRouterDoc::GetWebNames(const CString& configurationName, const CString& pathName, CString& rowMarker,
                             CString& safeName)
{
    rowMarker = RowMarker(configurationName, pathName);
    safeName = configurationName;
    for (int i = 0; i < safeName.GetLength(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(safeName[i]);
        const bool bLetterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!bLetterOrDigit)
            safeName.SetAt(i, '_');
    }
}

CString CRouterDoc::GetRouterPageName(const CString& configurationName)
{
    CString marker;
    CString safeName;
    GetWebNames(configurationName, CString(), marker, safeName);
    return "Router" + safeName + ".html";
}

void CRouterDoc::UpdateWebPages(LPCTSTR lpszPathName)
{
    const CString webDirectory = GetAmbrelWebPath();
    const CString pathName = lpszPathName != NULL ? lpszPathName : "";
    if (!IsTollwiseSupported() || webDirectory.IsEmpty() || m_strConfigurationName.IsEmpty() ||
        pathName.IsEmpty())
        return;

    CString marker;
    CString safeName;
    GetWebNames(m_strConfigurationName, pathName, marker, safeName);
    const CString routerName = HtmlEscape(m_pGeneral->m_strRouterName).c_str();
    const CString configurationName = HtmlEscape(m_strConfigurationName).c_str();
    const CString address = HtmlEscape(m_pGeneral->m_InBandAddressMask.GetIPAddress().GetIPAddress()).c_str();
    const CString hardware =
        HtmlEscape(m_pRouterModel != NULL ? CString(m_pRouterModel->GetName()) : m_strHardwareType).c_str();

    try
    {
        // The router page.
        {
            CStdioFile pageTemplate(WebFile(webDirectory, kTemplate),
                                    CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
            CStdioFile page(WebFile(webDirectory, GetRouterPageName(m_strConfigurationName)),
                            CFile::modeCreate | CFile::modeWrite | CFile::typeText |
                                CFile::modeAtomicReplace);
            CString line;
            while (pageTemplate.ReadString(line))
            {
                CString text;
                if (line == kTitleMarker)
                    text.Format("<H1>Router: %s<BR>Config: %s</H1><H2>Hardware: %s<BR>Address: %s</H2>\n",
                                static_cast<LPCTSTR>(routerName), static_cast<LPCTSTR>(configurationName),
                                static_cast<LPCTSTR>(hardware), static_cast<LPCTSTR>(address));
                else if (line == kBodyMarker)
                    text.Format("<P>\n<APPLET CODE=\"Tollwatch.class\" WIDTH=590 HEIGHT=550>\n"
                                "<PARAM NAME=\"HOST\" VALUE=\"%s\">\n</APPLET>\n",
                                static_cast<LPCTSTR>(address));
                else
                    text = line + "\n";
                page.WriteString(text);
            }
            pageTemplate.Close();
            page.Close();
        }

        // The row of the index page.
        const char* image = !IsLoadable() ? "notload.gif" : (m_bCurrent ? "iscurr.gif" : "notcur.gif");
        CString row = marker + "\n<TR>\n";
        CString text;
        text.Format("<TD><img src=\"%s\"></TD>\n<TD>\n<a href=\"Router%s.html\">Router %s</a>\n</TD>\n",
                    image, static_cast<LPCTSTR>(safeName), static_cast<LPCTSTR>(routerName));
        row += text;
        text.Format("<TD>%s</TD>\n<TD>%s</TD>\n<TD>%s</TD>\n</TR>\n", static_cast<LPCTSTR>(configurationName),
                    static_cast<LPCTSTR>(hardware), static_cast<LPCTSTR>(address));
        row += text;
        row += CString(kRowEndMarker) + "\n";
        RewriteIndexPage(webDirectory, marker, row);
    }
    catch (CException* e)
    {
        e->Delete();
        AfxMessageBox("Error whilst trying to update HTML files", MB_ICONSTOP);
    }
    catch (const BrokenIndexRow&)
    {
        AfxMessageBox("Error whilst trying to update HTML files", MB_ICONSTOP);
    }
}

void CRouterDoc::RemoveWebPages(const CString& configurationName, const CString& pathName)
{
    const CString webDirectory = GetAmbrelWebPath();
    if (!IsTollwiseSupported() || webDirectory.IsEmpty())
        return;
    CString marker;
    CString safeName;
    GetWebNames(configurationName, pathName, marker, safeName);
    try
    {
        RewriteIndexPage(webDirectory, marker, CString());
        // A configuration that never had a page (a new or copied one) has
        // nothing to delete.
        try
        {
            CFile::Remove(WebFile(webDirectory, GetRouterPageName(configurationName)));
        }
        catch (CFileException* e)
        {
            if (e->m_cause != CFileException::fileNotFound)
                throw;
            e->Delete();
        }
    }
    catch (CException* e)
    {
        e->Delete();
        AfxMessageBox("Error deleting router from web pages", MB_ICONSTOP);
    }
    catch (const BrokenIndexRow&)
    {
        AfxMessageBox("Error deleting router from web pages", MB_ICONSTOP);
    }
}

void CRouterDoc::SetRouterName(const CString& name)
{
    m_pGeneral->m_strRouterName = name;
    if (IsTollwiseSupported() && !GetAmbrelWebPath().IsEmpty())
    {
        RemoveWebPages(m_strConfigurationName, GetPathName());
        UpdateWebPages(GetPathName());
    }
}

void CRouterDoc::SetConfigurationName(const CString& name)
{
    const CString oldName = m_strConfigurationName;
    m_strConfigurationName = name;
    if (oldName != name)
        OnConfigurationRenamed(oldName);
}

void CRouterDoc::OnConfigurationRenamed(const CString& oldName)
{
    if (IsTollwiseSupported() && !GetAmbrelWebPath().IsEmpty())
    {
        RemoveWebPages(oldName, GetPathName());
        UpdateWebPages(GetPathName());
    }
}
