// CCommonRouterDoc: the part of the router document that the host knows. The
// host stores its link to the plug-in here, with a callback that releases the
// link when the document goes.
#pragma once

#include "platform/ui/ui.h"

class CCommonRouterDoc : public CDocument
{
    DECLARE_DYNCREATE(CCommonRouterDoc)

public:
    // Releases the host's link; called once, from the destructor.
    using ReleaseCallback = void (*)(DWORD_PTR context);

    CCommonRouterDoc();
    // Calls the callback with the context when both are set.
    ~CCommonRouterDoc() override;

    // Stores and loads nothing.
    void Serialize(CArchive& ar) override;
    // Asks the host first (WM_HOST_QUERY_QUIET_ERRORS): reports the failure
    // only when the host answers 0. An application exception is shown with
    // its own text after the file name.
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                 UINT nIDPDefault) override;

    void SetCleanupCallback(DWORD_PTR context, ReleaseCallback callback);
    // 0 while the document has no host link.
    DWORD_PTR GetReleaseContext() const { return m_releaseContext; }

private:
    DWORD_PTR m_releaseContext = 0;
    ReleaseCallback m_pfnRelease = NULL;
};
