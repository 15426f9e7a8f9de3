#include "common/profileex.h"

#include "platform/win/profile.h"

// The system functions handle files of any size here, so there is no large
// file path of our own.

int WritePrivateProfileStringEx(const char* section, const char* key, const char* value, const char* fileName)
{
    return WritePrivateProfileString(section, key, value, fileName);
}

int GetPrivateProfileIntEx(const char* section, const char* key, int defaultValue, const char* fileName)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, fileName));
}

DWORD GetPrivateProfileStringEx(const char* section, const char* key, const char* defaultValue, char* buffer,
                                DWORD size, const char* fileName)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, fileName);
}
