// Names and companions of document files: free names for new documents in the
// install directory, and the files deleted with a document.
#pragma once

#include "platform/afx/afx.h"

// Fills the name with a free name "<install path>/rf<6 hex digits>.wdl" when
// it is empty. A candidate is taken only when it does not exist; any other
// failure to look (an install path that is not a directory, no access) stops
// the search, leaves the name empty and is reported once. At most 2^24
// candidates are tried.
void GenerateDataFileName(CString& fileName);
// Restarts the step between candidates (17), as at the start of the process.
void ResetDataFileNameStep();

// Deletes the document file and its companions (the path, ".", and "SRM",
// "SRV", "SRX"): each that can be opened for reading; failures are ignored.
void DeleteDocumentFiles(const CString& pathName, const CStringArray& companionExtensions);
