// The private-profile (INI file) functions as the libraries call them. They
// behave as the system's functions for files of every size.
#pragma once

#include "platform/afx/afx.h"

// Writes key=value into the section (both created when missing); a NULL value
// removes the key, a NULL key the section; all NULL flush. Non-zero on success.
AFX_EXT_API int WritePrivateProfileStringEx(const char* section, const char* key, const char* value,
                                            const char* fileName);
// The value as a signed decimal number, or defaultValue when the key is
// missing (or its value empty).
AFX_EXT_API int GetPrivateProfileIntEx(const char* section, const char* key, int defaultValue,
                                       const char* fileName);
// Copies the value (or the default when the key is missing) into buffer, at
// most size - 1 characters and a NUL; returns the number copied.
AFX_EXT_API DWORD GetPrivateProfileStringEx(const char* section, const char* key, const char* defaultValue,
                                            char* buffer, DWORD size, const char* fileName);
