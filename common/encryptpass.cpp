/*
 * Scrambles a password in place by repeated passes of a 16-bit mixing function over its bytes. A
 * running value is chained through the steps, so each output byte depends on the bytes before it
 * and on earlier passes.
 */
#include "common/encryptpass.h"

#include <cstring>

namespace
{
// Fixed constants of the scrambler: routers undo the scramble with the same
// values, so they never change.
constexpr WORD MixingTable[16] = {
    0x3A5C, 0xC1E7, 0x5B92, 0xE40D, 0x7F38, 0x0AD1, 0x96B4, 0x2D6F,
    0xB803, 0x44CA, 0xDF75, 0x6219, 0x13AE, 0xA8F0, 0x8D47, 0xF12B,
};
constexpr WORD ScramblerStartValue = 0x6C1D;
} // namespace

namespace passwordscrambler
{
WORD MixingStep(WORD value)
{
    for (int round = 0; round < 32; ++round)
    {
        value ^= MixingTable[value & 0x0f];
        value = static_cast<WORD>((value >> 1) | ((value & 1) << 15));
    }
    return value;
}

void ScrambleBytes(BYTE* bytes, int count)
{
    WORD running = ScramblerStartValue;
    for (int pass = 0; pass < count; ++pass)
    {
        for (int i = 0; i < count; ++i)
        {
            // The high byte comes from the previous running value and the low byte from the
            // current password byte; an 8-byte password takes 64 mixing steps.
            running = MixingStep(static_cast<WORD>(((running & 0xff) << 8) | bytes[i]));
            bytes[i] = static_cast<BYTE>(running & 0xff);
        }
    }
}

WORD StartValue()
{
    return ScramblerStartValue;
}
} // namespace passwordscrambler

int EncryptPasswordLength(CString& password)
{
    if (password.IsEmpty())
        return 0;
    if (password.GetLength() > ENCRYPTPASS_MAX_LENGTH)
    {
        password.Empty();
        return -1;
    }
    // Zero-filled one byte past the maximum, so the scrambled bytes are always followed by a
    // terminator.
    BYTE buffer[ENCRYPTPASS_MAX_LENGTH + 1] = {};
    int length = password.GetLength();
    std::memcpy(buffer, static_cast<const char*>(password), static_cast<std::size_t>(length));
    passwordscrambler::ScrambleBytes(buffer, length);
    password = reinterpret_cast<const char*>(buffer);
    return password.GetLength();
}

void encryptpass(CString& password)
{
    EncryptPasswordLength(password);
}
