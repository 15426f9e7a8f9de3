#include "netmgmt/snmpexception.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

// The default constructor is used by throwers that format the message afterwards; they get the library's
// general code rather than an unset one.
CSNMPException::CSNMPException() : m_nCode(SNMP_EXCEPTION_CODE) {}

CSNMPException::CSNMPException(LPCTSTR lpszMessage, int nCode) : m_nCode(nCode), m_strMessage(lpszMessage) {}

CSNMPException::~CSNMPException() = default;

void throw_snmp_exception(int nCode, LPCTSTR lpszFormat, ...)
{
    va_list arguments;
    va_start(arguments, lpszFormat);
    va_list copy;
    va_copy(copy, arguments);
    int size = std::vsnprintf(nullptr, 0, lpszFormat, copy);
    va_end(copy);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, lpszFormat, arguments);
    va_end(arguments);
    throw new CSNMPException(text.c_str(), nCode);
}

void throw_snmp_errno(int nCode, LPCTSTR lpszPrefix)
{
    int error = errno;
    char buffer[256] = {};
    const char* text = strerror_r(error, buffer, sizeof buffer);
    throw_snmp_exception(nCode, "%s: %s\n", lpszPrefix, text);
}
