// Windows integer and pointer types with their Windows widths on x86-64,
// the export marker of our shared libraries, and the debug helpers.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

// Public classes and functions of a shared library; everything else is hidden.
#define AFX_EXT_CLASS __attribute__((visibility("default")))
// Exported functions and data get the same default visibility as exported classes.
#define AFX_EXT_API __attribute__((visibility("default")))
#define AFX_EXT_DATA __attribute__((visibility("default")))

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using TCHAR = char;
using BOOL = int;
using BOOLEAN = BYTE;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;
using FLOAT = float;
using DOUBLE = double;

using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using PSTR = char*;
using PCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using PBYTE = BYTE*;
using LPWORD = WORD*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using LPINT = int*;
using LPUINT = UINT*;
using PUINT = UINT*;
using PLONG = LONG*;
using PWORD = WORD*;
using PBOOL = BOOL*;

using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = void*;
using HGLOBAL = void*;

using COLORREF = DWORD;

#ifndef TRUE
// BOOL is an int, so any nonzero value is true in a condition, but only 1 equals TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
// Each of these is defined only when no earlier header has defined it.
#define NULL nullptr
#endif

// An all-ones pointer value, distinct from null, as the Windows API uses for a failed handle.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#define MAX_PATH 260

// Example: LOWORD(0x12345678) is 0x5678 and HIWORD(0x12345678) is 0x1234.
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
// a is the low byte and b the high byte: MAKEWORD(0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b)                                                                                       \
    (static_cast<WORD>((static_cast<BYTE>(a)) | ((static_cast<WORD>(static_cast<BYTE>(b))) << 8)))
// a is the low word and b the high word: MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b)                                                                                       \
    (static_cast<LONG>((static_cast<WORD>(a)) | ((static_cast<DWORD>(static_cast<WORD>(b))) << 16)))

// TCHAR is char, so text macros leave their literals as they are.
#define _T(x) x
#define TEXT(x) x

#ifdef NDEBUG
// In release builds ASSERT drops its expression entirely, so it must have no side effects. VERIFY
// still evaluates its expression.
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#else
// In debug builds both go to assert, which evaluates the expression and aborts when it is false.
#define ASSERT(f) assert(f)
#define VERIFY(f) assert(f)
#endif
// ASSERT_VALID and TRACE expand to nothing in every build, so their arguments are never evaluated.
#define ASSERT_VALID(p) ((void)0)
#define TRACE(...) ((void)0)
// The cast to void marks a parameter as used, silencing the compiler warning.
#define UNUSED_ALWAYS(x) ((void)(x))
