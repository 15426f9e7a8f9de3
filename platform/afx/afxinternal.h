// Helpers shared by the sources of platform/afx (not installed for others).
#pragma once

#include "platform/afx/afxstr.h"

#include <sys/types.h>

namespace afx_internal
{

// Creates a temporary file beside lpszTarget for an atomic replace, with the
// mode the replaced file will have (0600 when bOwnerOnly, else the target's
// mode or 0666 less the umask). Returns the descriptor, or -errno.
int CreateTemporaryBeside(LPCTSTR lpszTarget, BOOL bOwnerOnly, CString& strTempName);

// Renames the temporary file over the target after syncing it. Returns 0 or errno.
int CommitTemporary(int fd, LPCTSTR lpszTempName, LPCTSTR lpszTarget);

} // namespace afx_internal
