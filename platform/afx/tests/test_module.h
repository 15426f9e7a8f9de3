// The functions of the test modules (one set per module, named after it).
#pragma once

#include "platform/afx/afx.h"

extern "C"
{
    AFX_EXT_API CRuntimeClass* AfxTestModuleA_FromName(const char* name);
    AFX_EXT_API CRuntimeClass* AfxTestModuleA_SameNameClass();
    // Reads one object from bytes through an archive created in module A.
    AFX_EXT_API CObject* AfxTestModuleA_ReadObject(const BYTE* bytes, UINT length);
}

// Module B is loaded with dlopen; these are the names of its functions.
using AfxTestFromName = CRuntimeClass* (*)(const char*);
using AfxTestSameNameClass = CRuntimeClass* (*)();
using AfxTestReadObject = CObject* (*)(const BYTE*, UINT);
