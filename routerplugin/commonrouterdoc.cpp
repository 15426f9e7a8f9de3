/*
 * Implements the router document's link to the host and how it reports file errors. The host
 * stores a release context and callback through SetCleanupCallback, and the destructor passes the
 * context back through that callback. ReportSaveLoadException first asks the host's main window
 * whether errors are to be quiet. Otherwise it shows an application exception with its own message
 * and hands any other exception to the base class.
 */
#include "routerplugin/commonrouterdoc.h"

#include "routerplugin/hostmessages.h"
#include "common/appexception.h"

IMPLEMENT_DYNCREATE(CCommonRouterDoc, CDocument)

LRESULT SendToHostWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no main window, or one without a window handle, the result is 0, which callers take as
    // "no".
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd == NULL || pMainWnd->GetSafeHwnd() == NULL)
        return 0;
    return pMainWnd->SendMessage(message, wParam, lParam);
}

CCommonRouterDoc::CCommonRouterDoc() = default;

CCommonRouterDoc::~CCommonRouterDoc()
{
    // A context of 0 means no link, so the callback is not called.
    if (m_releaseContext != 0 && m_pfnRelease != NULL)
        m_pfnRelease(m_releaseContext);
    m_releaseContext = 0;
    m_pfnRelease = NULL;
}

void CCommonRouterDoc::Serialize(CArchive&) {}

void CCommonRouterDoc::SetCleanupCallback(DWORD_PTR context, ReleaseCallback callback)
{
    m_releaseContext = context;
    m_pfnRelease = callback;
}

void CCommonRouterDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                               UINT nIDPDefault)
{
    // A non-zero answer means the host is working through a batch, and the failure is dropped
    // without a message.
    if (SendToHostWindow(WM_HOST_QUERY_QUIET_ERRORS, 0, 0) != 0)
        return;
    auto* pAppException = dynamic_cast<CAppException*>(e);
    if (pAppException == NULL)
    {
        CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
        return;
    }
    // A string resource for nIDPDefault replaces this text. For example, path a.cfg gives "a.cfg",
    // a newline, the prompt, another newline and then the exception's text.
    CString prompt = bSaving ? "Failed to save document." : "Failed to open document.";
    if (LPCTSTR format = AfxFindStringResource(nIDPDefault))
        prompt = format;
    if (lpszPathName != NULL && *lpszPathName != '\0')
        prompt = CString(lpszPathName) + "\n" + prompt;
    prompt += "\n" + pAppException->m_strMessage;
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}
