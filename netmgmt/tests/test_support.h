// Helpers shared by the SNMP library's tests.
#pragma once

#include "netmgmt/netmgmt.h"
#include "platform/afx/afxtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

// Any character that AfxHexDigitValue rejects is skipped, so blanks and separators are allowed.
// Digits are paired high then low, and an odd final digit is dropped: "4E 6" gives {0x4E}.
inline Bytes hex_bytes(const std::string& text)
{
    Bytes bytes;
    int pending = -1;
    for (char c : text)
    {
        const int digit = AfxHexDigitValue(c);
        if (digit < 0)
            continue;
        if (pending < 0)
        {
            pending = digit;
        }
        else
        {
            bytes.push_back(static_cast<BYTE>(pending * 16 + digit));
            pending = -1;
        }
    }
    return bytes;
}

// The result is uppercase digit pairs separated by single spaces, with none at the end. For
// example, {0x4E, 0x65} gives "4E 65", and an empty input gives "".
inline std::string to_hex(const BYTE* bytes, std::size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

inline std::string to_hex(const Bytes& bytes)
{
    return to_hex(bytes.data(), bytes.size());
}

// Runs `action` and returns the message of the CSNMPException it throws ("" when it throws none), with its
// code in `code`.
inline std::string snmp_error(const std::function<void()>& action, int* code = nullptr)
{
    try
    {
        action();
    }
    catch (CSNMPException* e)
    {
        // The message is copied before Delete releases the exception object.
        std::string message = static_cast<LPCTSTR>(e->m_strMessage);
        if (code != nullptr)
            *code = e->m_nCode;
        e->Delete();
        return message;
    }
    return "";
}

inline std::vector<oid> oid_of(std::initializer_list<oid> subids)
{
    return std::vector<oid>(subids);
}

// sysDescr.0: the system group's first scalar, instance 0.
inline const std::vector<oid> kSysDescr = {1, 3, 6, 1, 2, 1, 1, 1, 0};
