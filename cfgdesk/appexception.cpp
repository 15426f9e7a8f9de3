/*
 * Provides runtime class information for CAppException and stores its message text.
 */
#include "cfgdesk/appexception.h"

namespace cfgdesk
{
IMPLEMENT_DYNAMIC(CAppException, CException)

CAppException::CAppException(const CString& text) : m_strMessage(text) {}
} // namespace cfgdesk
