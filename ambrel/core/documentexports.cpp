// The exports that concern one router document. Each first makes sure the
// document is a router document of this plug-in (a NULL document is none);
// otherwise it does nothing or answers 0. No exception reaches the host.
#include "routerplugin/pluginexports.h"
#include "ambrel/core/datafiles.h"
#include "ambrel/system/general.h"
#include "ambrel/core/pluginstate.h"
#include "ambrel/core/routerdoc.h"
#include "ambrel/core/routview.h"
#include "ambrel/sessions/sessionlinks.h"

namespace
{
// DYNAMIC_DOWNCAST gives NULL for a document of any other class, so every export treats a foreign
// document the same as a missing one.
CRouterDoc* AsRouterDoc(CDocument* pDocument)
{
    return pDocument != NULL ? DYNAMIC_DOWNCAST(CRouterDoc, pDocument) : NULL;
}

// Runs the body with the router document; failure when there is none or the
// body throws.
template <class Result, class Body> Result WithRouterDoc(CDocument* pDocument, Result failure, Body body)
{
    CRouterDoc* pDoc = AsRouterDoc(pDocument);
    if (pDoc == NULL)
        return failure;
    // MFC exceptions are deleted to free them, and any other exception is swallowed too, so the
    // host gets the failure value and not an unwinding stack. Anything the body changed before it
    // threw stays changed.
    try
    {
        return body(*pDoc);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    return failure;
}

// This form passes 0 as the failure value and wraps the body in a lambda that returns 0. Result is
// therefore int and the outcome is dropped, so the caller cannot tell whether the body ran.
template <class Body> void WithRouterDoc(CDocument* pDocument, Body body)
{
    WithRouterDoc(pDocument, 0,
                  [&](CRouterDoc& doc)
                  {
                      body(doc);
                      return 0;
                  });
}
} // namespace

// ---- Per-document values

void SetRouterNameInRouter(const CString& name, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { doc.SetRouterName(name); });
}

// On failure the name keeps whatever the caller passed in. In this file only the script flag,
// auto-script state and view getters reset their output first.
void GetRouterNameInRouter(CString& name, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { name = doc.m_pGeneral->m_strRouterName; });
}

void SetRouterConfigurationName(const CString& name, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { doc.SetConfigurationName(name); });
}

void GetRouterConfigurationName(CString& name, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { name = doc.m_strConfigurationName; });
}

void SetRouterHardwareType(const CString& hardwareType, CDocument* pDocument)
{
    // The hardware type and the licence are stored straight into the document's fields, while
    // name, configuration name and version go through the document's setters.
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { doc.m_strHardwareType = hardwareType; });
}

void GetRouterHardwareType(CString& hardwareType, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { hardwareType = doc.m_strHardwareType; });
}

void SetRouterSoftwareVersion(const CString& version, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { doc.SetRouterSoftwareVersion(version); });
}

void GetRouterSoftwareVersion(CString& version, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { version = doc.m_strSoftwareVersion; });
}

void SetRouterSoftwareLicense(const CString& licence, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { doc.m_strLicenceType = licence; });
}

void GetRouterSoftwareLicense(CString& licence, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { licence = doc.m_strLicenceType; });
}

void SetRouterMacAddress(const CString& address, CDocument* pDocument)
{
    WithRouterDoc(pDocument,
                  [&](CRouterDoc& doc) { doc.m_pGeneral->m_RouterHardwareAddress.SetMACAddress(address); });
}

void GetRouterMacAddress(CString& address, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc)
                  { doc.m_pGeneral->m_RouterHardwareAddress.GetMACAddressWithDashes(address); });
}

void SetRouterIPAddress(const CString& address, CDocument* pDocument)
{
    // The pair's validity follows the new address.
    WithRouterDoc(pDocument,
                  [&](CRouterDoc& doc)
                  {
                      // The current mask is read as text and passed back unchanged next to the new
                      // address, so only the address part of the pair changes.
                      CIPAddressMask& pair = doc.m_pGeneral->m_InBandAddressMask;
                      const CString mask = pair.GetIPMask().GetIPAddress();
                      pair.SetAddressMask(address, mask);
                  });
}

void GetRouterIPAddressFromDoc(CString& address, CDocument* pDocument)
{
    WithRouterDoc(pDocument, [&](CRouterDoc& doc)
                  { address = doc.m_pGeneral->m_InBandAddressMask.GetIPAddress().GetIPAddress(); });
}

void GetScriptRunningFlag(BOOL* pbRunning, CDocument* pDocument)
{
    // A NULL output pointer is ignored. Otherwise the flag is set to 0 first, so a missing
    // document or a read that throws still leaves a defined answer.
    if (pbRunning == NULL)
        return;
    *pbRunning = 0;
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { *pbRunning = doc.m_pExtraCmdData->m_bScriptRunning; });
}

void GetAutoScriptState(int* pnState, CDocument* pDocument)
{
    if (pnState == NULL)
        return;
    *pnState = 0;
    WithRouterDoc(pDocument, [&](CRouterDoc& doc) { *pnState = doc.m_pExtraCmdData->m_nAutoScriptState; });
}

void GetPrimaryView(CView** ppView, CDocument* pDocument)
{
    if (ppView == NULL)
        return;
    *ppView = NULL;
    // The loop does not stop at a match. With several CRoutView views, the last one in the
    // document's view order is returned; with none, the output stays NULL.
    WithRouterDoc(pDocument,
                  [&](CRouterDoc& doc)
                  {
                      for (POSITION position = doc.GetFirstViewPosition(); position != NULL;)
                      {
                          CView* pView = doc.GetNextView(position);
                          if (pView != NULL && pView->IsKindOf(RUNTIME_CLASS(CRoutView)))
                              *ppView = pView;
                      }
                  });
}

BOOL CloseCurrentConfig(CDocument* pDocument)
{
    // Answers only whether the document is a router document of this plug-in. Nothing on the
    // document is called.
    return AsRouterDoc(pDocument) != NULL;
}

// ---- Operations on a configuration

BOOL LoadRouter(const CString&, CDocument* pDocument)
{
    // The name argument is unnamed and unused; every operation below works from the document
    // alone. FALSE stands both for the document's own refusal and for a failure.
    return WithRouterDoc(pDocument, FALSE, [](CRouterDoc& doc) { return doc.StartLoad(); });
}

BOOL IsLoadable(const CString&, CDocument* pDocument)
{
    return WithRouterDoc(pDocument, FALSE, [](CRouterDoc& doc) { return doc.IsLoadable(); });
}

BOOL OnSelectRouter(const CString&, CDocument* pDocument, BOOL bUpdate)
{
    // Selecting and deselecting a router map to registering and unregistering the document for
    // BOOTP. bUpdate goes through unchanged.
    return WithRouterDoc(pDocument, FALSE, [&](CRouterDoc& doc) { return doc.RegisterForBootp(bUpdate); });
}

BOOL OnDeSelectRouter(const CString&, CDocument* pDocument)
{
    return WithRouterDoc(pDocument, FALSE, [](CRouterDoc& doc) { return doc.UnregisterFromBootp(); });
}

void DeleteRouterFromBootp(CDocument* pDocument)
{
    WithRouterDoc(pDocument, [](CRouterDoc& doc) { doc.RemoveFromBootpAndWeb(); });
}

BOOL ScriptRouterEx(CDocument* pDocument, void*, CString* pScript, CString* pText1, CString* pText2, int n1,
                    int n2, int n3)
{
    return WithRouterDoc(pDocument, FALSE,
                         [&](CRouterDoc& doc) -> BOOL
                         {
                             // NULL text pointers become empty strings before ScriptRouter sees
                             // them. The untyped pointer argument is never used.
                             auto text = [](CString* pText) -> LPCTSTR
                             { return pText != NULL ? static_cast<LPCTSTR>(*pText) : ""; };
                             return doc.m_pExtraCmdData->ScriptRouter(text(pScript), text(pText1),
                                                                      text(pText2), n1, n2, n3);
                         });
}

void StopScript(CDocument* pDocument, void*, void*)
{
    WithRouterDoc(pDocument, [](CRouterDoc& doc) { doc.m_pExtraCmdData->StopScript(); });
}

void DeleteFromDisk(CDocument* pDocument)
{
    // The companion extensions come from the plug-in's shared state, so every document uses the
    // same list. DeleteDocumentFiles uses at most three of them.
    WithRouterDoc(pDocument, [](CRouterDoc& doc)
                  { DeleteDocumentFiles(doc.GetPathName(), GetPluginState().companionExtensions); });
}
