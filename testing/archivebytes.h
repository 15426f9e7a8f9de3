// Archive round trips in memory for the value-type tests.
#pragma once

#include "platform/afx/afx.h"

#include <functional>
#include <vector>

// The bytes that storing writes.
inline std::vector<BYTE> StoreToBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads from the given bytes.
inline void LoadFromBytes(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& load)
{
    BYTE empty = 0;
    CMemFile file(bytes.empty() ? &empty : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}

// The bytes of a text in the archive's short string form (length below 255).
inline std::vector<BYTE> ArchiveString(const char* text)
{
    std::size_t length = std::char_traits<char>::length(text);
    std::vector<BYTE> bytes(length + 1);
    bytes[0] = static_cast<BYTE>(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i + 1] = static_cast<BYTE>(text[i]);
    return bytes;
}

// Concatenates byte pieces.
inline std::vector<BYTE> Bytes(std::initializer_list<std::vector<BYTE>> pieces)
{
    std::vector<BYTE> all;
    for (const std::vector<BYTE>& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// Runs code that must throw a CException of the given class; returns its
// message for CAppException (empty otherwise) and deletes it.
template <class Exception, class Code> bool ThrowsException(Code&& code, CString* message = nullptr)
{
    try
    {
        code();
    }
    catch (Exception* e)
    {
        if constexpr (requires { e->m_strMessage; })
        {
            if (message != nullptr)
                *message = e->m_strMessage;
        }
        e->Delete();
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
    return false;
}
