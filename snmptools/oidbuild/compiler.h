// The MIB compilation: "template.txt" and a MIB text parsed as one text and stored as a compiled MIB file.
#pragma once

#include "platform/afx/afx.h"

// The result text of a successful compilation.
constexpr const char* COMPILATION_OK = "Compilation ok";

// Compiles the source behind "template.txt" (looked for in the current directory, then in the mibs folder
// of the installed data directory) into the output file; returns "Compilation ok" or "Compilation failed: "
// and the reason. The output is replaced only by a complete file.
CString CompileMib(const CString& source, const CString& output);

// The compiled file's name for a chosen text: its extension (after the last dot of the file name)
// replaced by ".mib", or ".mib" appended when it has none.
CString CompiledFileName(const CString& source);
