// Building configuration images in tests (header only: the testing library
// itself does not link sram; the test programs that include this do).
//
// Records are made with their fields set by a function and added to an image;
// raw records (any key, any body, short or damaged) are written as bytes into
// an image file; images are written and read back through sram.
#pragma once

#include "sram/sram.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace testkit
{
// Bytes from numbers.
inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// A raw record: block, record, FF, FF, the body's length (high byte first), the body.
inline std::string RawRecord(BYTE block, BYTE record, const std::string& body)
{
    return Bytes({block, record, 0xFF, 0xFF, static_cast<int>((body.size() >> 8) & 0xFF),
                  static_cast<int>(body.size() & 0xFF)}) +
           body;
}

// An image file's bytes: the magic number (most significant byte first), the
// host name and its NUL, the raw records given, and the end marker unless
// left out (a truncated image).
inline std::string ImageBytes(DWORD magic, const std::string& hostName, const std::string& records,
                              bool endMarker = true)
{
    std::string bytes = Bytes({static_cast<int>(magic >> 24), static_cast<int>((magic >> 16) & 0xFF),
                               static_cast<int>((magic >> 8) & 0xFF), static_cast<int>(magic & 0xFF)});
    bytes += hostName;
    bytes += '\0';
    bytes += records;
    if (endMarker)
        bytes += Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0});
    return bytes;
}

// Makes a record, lets fill set its fields and adds it to the image.
template <class Record> Record& Add(CSRAMFile& image, const std::function<void(Record&)>& fill = nullptr)
{
    auto* record = new Record;
    if (fill)
        fill(*record);
    image.AddRecord(record);
    return *record;
}

inline CIPAddress IP(const char* text)
{
    return CIPAddress(CString(text));
}
inline CMACAddress MAC(const char* text)
{
    return CMACAddress(CString(text));
}
} // namespace testkit
