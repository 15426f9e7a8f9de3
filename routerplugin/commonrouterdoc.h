// CCommonRouterDoc: the part of the router document that the host knows. The
// host stores its link to the plug-in here, with a callback that releases the
// link when the document goes.
//
// The document class lives in the plug-in, so the host does not know its
// type. It reaches the link through CHostLinkedDocument, an interface without
// data whose type information each side compiles for itself: the host asks
// a document for it with CHostLinkedDocument::Of and calls it virtually.
#pragma once

#include "platform/ui/ui.h"

class AFX_EXT_CLASS CHostLinkedDocument
{
public:
    // Releases the host's link; called once, when the document goes.
    using ReleaseCallback = void (*)(DWORD_PTR context);

    // The interface of a document of a router plug-in; NULL for any other
    // document (and for NULL).
    static CHostLinkedDocument* Of(CDocument* pDocument)
    {
        return dynamic_cast<CHostLinkedDocument*>(pDocument);
    }

    virtual void SetCleanupCallback(DWORD_PTR context, ReleaseCallback callback) = 0;
    // 0 while the document has no host link.
    virtual DWORD_PTR GetReleaseContext() const = 0;

protected:
    virtual ~CHostLinkedDocument() = default;
};

class CCommonRouterDoc : public CDocument, public CHostLinkedDocument
{
    DECLARE_DYNCREATE(CCommonRouterDoc)

public:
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

    void SetCleanupCallback(DWORD_PTR context, ReleaseCallback callback) override;
    DWORD_PTR GetReleaseContext() const override { return m_releaseContext; }

private:
    DWORD_PTR m_releaseContext = 0;
    ReleaseCallback m_pfnRelease = NULL;
};
