// ASCII text helpers: hexadecimal digits, case folding and case-blind
// comparison. Stored texts are Windows-1252 bytes whose case rules are ASCII,
// whatever the process locale is, so these never consult the locale.
#pragma once

#include <string>
#include <string_view>

// The value of a hexadecimal digit (either case), or -1 for any other byte.
constexpr int AfxHexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The hexadecimal digit of the low four bits of nValue.
constexpr char AfxHexDigit(unsigned nValue, bool bUpperCase = false)
{
    return (bUpperCase ? "0123456789ABCDEF" : "0123456789abcdef")[nValue & 15];
}

constexpr char AfxToLowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

constexpr char AfxToUpperAscii(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// The text with A-Z made a-z; every other byte as it is.
inline std::string AfxLowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& ch : lower)
        ch = AfxToLowerAscii(ch);
    return lower;
}

// Whether two texts are equal ignoring ASCII case.
constexpr bool AfxEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AfxToLowerAscii(a[i]) != AfxToLowerAscii(b[i]))
            return false;
    return true;
}
