// The host's own application exception: a message carrier, thrown as a
// pointer to a new object and deleted by the catcher with Delete().
#pragma once

#include "platform/afx/afx.h"

namespace cfgdesk
{
class CAppException : public CException
{
    DECLARE_DYNAMIC(CAppException)

public:
    explicit CAppException(const CString& text);
    ~CAppException() override = default;

    CString m_strMessage;
};
} // namespace cfgdesk
