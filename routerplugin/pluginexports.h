// The functions that the plug-in exports by name, as the host binds them.
// Each is a C function; none lets an exception reach the host. Per-document
// functions do nothing (or answer 0) for a document that is not a router
// document of this plug-in.
#pragma once

#include "platform/ui/ui.h"

// extern "C" keeps the names unmangled, so the host can look each export up by its plain name.
// Default visibility keeps the names exported even when the library is built with hidden symbols.
#define AMBREL_EXPORT extern "C" __attribute__((visibility("default")))

// ---- Start-up and host integration
AMBREL_EXPORT BOOL InitNavigationDLL(BOOL* pbError);
AMBREL_EXPORT void SetFirstInDLLList();
AMBREL_EXPORT BOOL UseThisDLLsHelp(DWORD dwHelpContext, UINT nHelpCommand);
AMBREL_EXPORT int MergeMenus(CMenu* pHostMenu);
AMBREL_EXPORT int MergeTools(CToolBar* pHostToolBar, int nInsertPosition);
// strExtraInfo carries the "\n"-separated KEY=value lines described in commandcontext.h, such as
// VIEW=BROWSER with MAC_ADDR, IP_ADDR and LOADABLE from the catalogue. pDocument or pTemplate,
// with strDataFile, says what the command concerns.
AMBREL_EXPORT BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo, int nPass,
                            CDocument* pDocument, CMultiDocTemplate* pTemplate, CString& strDataFile,
                            CString& strExtraInfo);
AMBREL_EXPORT void GetDLLVersion(CString& version);
AMBREL_EXPORT BOOL MigrationSupported();
// These take and return BYTE rather than BOOL, so the host's declaration must use the same
// one-byte type.
AMBREL_EXPORT BYTE SetBootpServerEnabled(BYTE bEnabled);
AMBREL_EXPORT BYTE SetTftpServerEnabled(BYTE bEnabled);
AMBREL_EXPORT void SetNewRouterHW(const CString& hardwareType);

// ---- Templates and catalogue queries
AMBREL_EXPORT CMultiDocTemplate* GetRouterTemplate(const CString& hardwareType);
AMBREL_EXPORT void AddListOfRouterTypes(CStringArray& types);
AMBREL_EXPORT void GetListOfSWVersions(const CString& hardwareType, CStringArray& versions);
AMBREL_EXPORT void GetListOfSWLicences(const CString& hardwareType, const CString& version,
                                       CStringArray& licences);
AMBREL_EXPORT void GetRouterHWFromOID(const CString& oid, CString& hardwareType);
AMBREL_EXPORT void GetRouterSWVersionFromOID(const CString& oid, CString& version);
AMBREL_EXPORT void GetRouterSWLicenceFromOID(const CString& oid, CString& licence);

// ---- Per-document values
AMBREL_EXPORT void SetRouterNameInRouter(const CString& name, CDocument* pDocument);
AMBREL_EXPORT void GetRouterNameInRouter(CString& name, CDocument* pDocument);
AMBREL_EXPORT void SetRouterConfigurationName(const CString& name, CDocument* pDocument);
AMBREL_EXPORT void GetRouterConfigurationName(CString& name, CDocument* pDocument);
AMBREL_EXPORT void SetRouterHardwareType(const CString& hardwareType, CDocument* pDocument);
AMBREL_EXPORT void GetRouterHardwareType(CString& hardwareType, CDocument* pDocument);
AMBREL_EXPORT void SetRouterSoftwareVersion(const CString& version, CDocument* pDocument);
AMBREL_EXPORT void GetRouterSoftwareVersion(CString& version, CDocument* pDocument);
AMBREL_EXPORT void SetRouterSoftwareLicense(const CString& licence, CDocument* pDocument);
AMBREL_EXPORT void GetRouterSoftwareLicense(CString& licence, CDocument* pDocument);
AMBREL_EXPORT void SetRouterMacAddress(const CString& address, CDocument* pDocument);
AMBREL_EXPORT void GetRouterMacAddress(CString& address, CDocument* pDocument);
AMBREL_EXPORT void SetRouterIPAddress(const CString& address, CDocument* pDocument);
// The host binds this by its exact name, so it keeps the FromDoc suffix that its Set counterpart
// lacks.
AMBREL_EXPORT void GetRouterIPAddressFromDoc(CString& address, CDocument* pDocument);
// Results come back through the pointer arguments, which the caller must supply.
AMBREL_EXPORT void GetScriptRunningFlag(BOOL* pbRunning, CDocument* pDocument);
AMBREL_EXPORT void GetAutoScriptState(int* pnState, CDocument* pDocument);
AMBREL_EXPORT void GetPrimaryView(CView** ppView, CDocument* pDocument);
AMBREL_EXPORT BOOL CloseCurrentConfig(CDocument* pDocument);

// ---- Operations on a configuration
AMBREL_EXPORT BOOL LoadRouter(const CString& text, CDocument* pDocument);
AMBREL_EXPORT BOOL IsLoadable(const CString& text, CDocument* pDocument);
AMBREL_EXPORT BOOL OnSelectRouter(const CString& text, CDocument* pDocument, BOOL bUpdate);
AMBREL_EXPORT BOOL OnDeSelectRouter(const CString& text, CDocument* pDocument);
AMBREL_EXPORT void DeleteRouterFromBootp(CDocument* pDocument);
// The host binds by name and calls with this exact parameter list, so pUnused and the other
// arguments must stay even where the plug-in ignores them. A C function's signature is not checked
// across the binding.
AMBREL_EXPORT BOOL ScriptRouterEx(CDocument* pDocument, void* pUnused, CString* pScript, CString* pText1,
                                  CString* pText2, int n1, int n2, int n3);
AMBREL_EXPORT void StopScript(CDocument* pDocument, void* pUnused1, void* pUnused2);
// Both paths are taken by value, so the function works on its own copies of the host's strings.
AMBREL_EXPORT BOOL ConvertSRAMToTextFile(CString imagePath, CString textPath);
// The two unused arguments belong to the signature the host calls, and they must stay.
AMBREL_EXPORT void AutoGenDataFileName(CString& fileName, const CString& unused1, const CString& unused2);
AMBREL_EXPORT void DeleteFromDisk(CDocument* pDocument);
