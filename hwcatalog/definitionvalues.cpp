/*
 * Turns the texts of the router definition file into numbers, flags and numbered keys. ParseNumber
 * reads decimal the way the C library's integer conversion does.
 */
#include "hwcatalog/definitionvalues.h"

#include <cstring>

namespace hwcatalog_detail
{

namespace
{

// Holds the six characters isspace accepts in the C locale, without passing a possibly negative
// char to isspace.
bool IsCWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

DWORD ParseNumber(LPCTSTR text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (IsCWhiteSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    DWORD value = 0;
    // DWORD arithmetic wraps modulo 2^32 instead of overflowing.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<DWORD>(*p - '0');
    // Unsigned negation, so "-5" gives 0xFFFFFFFB.
    return negative ? 0u - value : value;
}

BYTE IsTrueFlag(LPCTSTR text)
{
    // The match is exact and case-sensitive: "true" and "TRUE " give 0.
    return text != nullptr && std::strcmp(text, "TRUE") == 0 ? 1 : 0;
}

BYTE IsYesFlag(LPCTSTR text)
{
    return text != nullptr && std::strcmp(text, "Yes") == 0 ? 1 : 0;
}

CString NumberedKey(LPCTSTR prefix, DWORD number)
{
    CString key;
    // The cast fits %lu whatever width DWORD has; ("Port", 2) gives "Port2".
    key.Format("%s%lu", prefix, static_cast<unsigned long>(number));
    return key;
}

} // namespace hwcatalog_detail
