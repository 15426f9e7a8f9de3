// MD5 message digest (RFC 1321) used to authenticate party-based messages.
#pragma once

#include "platform/afx/afxtypes.h"

#include <cstddef>

constexpr std::size_t MD5_DIGEST_LENGTH = 16;

// Digest of `length` bytes into `digest` (16 bytes). Each call keeps its state on its own stack, so any
// number of threads may digest at once and messages of any length are accepted.
AFX_EXT_API void md5_digest(const BYTE* bytes, std::size_t length, BYTE* digest);
