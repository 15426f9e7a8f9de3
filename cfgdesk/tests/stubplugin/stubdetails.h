// What the stub plug-in's documents hold beyond their configuration name,
// kept beside each document (stubplugin_dialogs.cpp), and the helpers that
// the document class (stubplugin.cpp) offers the other sources.
#pragma once

#include "platform/ui/ui.h"

#include <istream>
#include <string>

// Reads the "Key=Value" lines that follow the configuration name.
void StubReadDetails(CDocument* pDoc, std::istream& file);
// Writes the configuration name and the details; FALSE when it cannot.
BOOL StubWriteDocument(CDocument* pDoc, const CString& configName, LPCTSTR lpszPathName);
void StubForgetDetails(CDocument* pDoc);

void StubSetConfigurationName(CDocument* pDoc, const CString& name);
const char* StubHardwareType();
const char* StubName();
void StubRecord(const std::string& call);
