// CRouterCommandHandler: the plug-in's command handler, bound to the router
// document class. It merges the tools menu and tool bar into the host and
// carries out Start Telnet, Load Router and Ping Router, both for the open
// router document and for a catalogue row (whose document it opens without
// a window when it needs one).
#pragma once

#include "controls/commandhandler.h"

class CRouterDoc;

// TRUE for a dotted address of four numbers 0..255 other than 0.0.0.0.
BOOL IsValidRouterAddressText(const CString& text);

class CRouterCommandHandler : public CCommandHandler
{
public:
    CRouterCommandHandler();
    // A handler for documents of a class derived from CRouterDoc.
    explicit CRouterCommandHandler(CRuntimeClass* pDocClass) : CCommandHandler(pDocClass) {}

    // The router address of the document's general settings is valid.
    static BOOL IsRouterAddressValid(CRouterDoc* pDoc);

protected:
    // The command comes from the host's catalogue ("VIEW=BROWSER").
    BOOL IsFromCatalogue();
    // The catalogue row says its configuration is loadable ("LOADABLE=TRUE").
    BOOL IsCatalogueRowLoadable();
    // The command's router document, opened from the catalogue's data file
    // when bCreate allows; NULL when there is none.
    CRouterDoc* GetRouterDocument(BOOL bCreate);
    // Sends the host WM_HOST_ATTACH_DLL_LINK for a document without a host
    // link.
    void AttachHostLink(CRouterDoc* pDoc);

    afx_msg void OnStartTelnet();
    afx_msg void OnLoadRouter();
    afx_msg void OnPingRouter();
    afx_msg void OnUpdateStartTelnet(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLoadRouter(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePingRouter(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

// The plug-in's one handler (a static object of the library).
CRouterCommandHandler& GetRouterCommandHandler();
