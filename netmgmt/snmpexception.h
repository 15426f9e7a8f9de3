// The one error type of the SNMP library. Every failure is created on the heap and thrown as a pointer; the
// catcher reads `m_strMessage` and calls `Delete`.
#pragma once

#include "platform/afx/afx.h"

// Code of errors raised by the library's own layers (the session layer uses its negative error numbers).
constexpr int SNMP_EXCEPTION_CODE = 5;

class AFX_EXT_CLASS CSNMPException : public CException
{
public:
    CSNMPException();
    CSNMPException(LPCTSTR lpszMessage, int nCode);
    virtual ~CSNMPException();

    int m_nCode;
    CString m_strMessage;
};

// Throws a new CSNMPException with the printf-formatted text and the code.
[[noreturn]] AFX_EXT_API void throw_snmp_exception(int nCode, LPCTSTR lpszFormat, ...)
    __attribute__((format(printf, 2, 3)));

// Throws a new CSNMPException with the text "<prefix>: <text of the current C runtime error>\n".
[[noreturn]] AFX_EXT_API void throw_snmp_errno(int nCode, LPCTSTR lpszPrefix);
