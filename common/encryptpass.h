// The scrambler that router user passwords pass through before they are
// stored in a configuration image.
#pragma once

#include "platform/afx/afx.h"

// The longest password the scrambler takes.
#define ENCRYPTPASS_MAX_LENGTH 255

// Scrambles the password in place. The result ends at the first scrambled
// byte that is 0, so it can be shorter than the password, even empty; an empty
// password stays empty. A password longer than ENCRYPTPASS_MAX_LENGTH is
// refused: it becomes empty.
AFX_EXT_API void encryptpass(CString& password);

// encryptpass that tells the outcome: the length of the scrambled text (0 for
// an empty password or a result cut at its first byte), or -1 when the
// password was refused for its length. Callers that store passwords refuse
// results of 0 and -1.
AFX_EXT_API int EncryptPasswordLength(CString& password);

// The scrambler's parts, for callers that check its structure.
namespace passwordscrambler
{
// 32 rounds: xor the table entry of the low 4 bits, rotate right by one.
AFX_EXT_API WORD MixingStep(WORD value);
// n passes over the n bytes; the running value starts at the start value and
// carries on from byte to byte and pass to pass.
AFX_EXT_API void ScrambleBytes(BYTE* bytes, int count);
AFX_EXT_API WORD StartValue();
} // namespace passwordscrambler
