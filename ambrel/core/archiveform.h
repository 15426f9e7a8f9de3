// Helpers of the editor models' archive forms: the version stamp check, fields
// that store and load with one call, and lists of owned elements.
#pragma once

#include "common/classversion.h"
#include "platform/afx/afx.h"

#include <type_traits>

namespace archiveform
{
// Archives the stamp. When loading, a version outside first..last throws
// CAppException "<class name> Invalid Class Version"; returns the version read
// (the stamp's own when storing).
DWORD SerializeStamp(CArchive& ar, CClassVersion& stamp, DWORD currentVersion, const char* className,
                     DWORD firstAccepted, DWORD lastAccepted);

// Stores or loads one field: objects by their own Serialize, everything else
// in the archive's scalar or string form.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if constexpr (std::is_base_of_v<CObject, T>)
        value.Serialize(ar);
    else if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// A list written as a WORD count and its elements' own forms (no class
// records). Loading appends new elements to the list, which owns them as soon
// as they are read; lists longer than a WORD store their first 65535.
template <class Element> void ExchangeList(CArchive& ar, CObArray& list)
{
    if (ar.IsStoring())
    {
        const WORD count = static_cast<WORD>(list.GetSize() > 0xFFFF ? 0xFFFF : list.GetSize());
        ar << count;
        for (WORD i = 0; i < count; ++i)
            static_cast<Element*>(list.GetAt(i))->Serialize(ar);
        return;
    }
    WORD count = 0;
    ar >> count;
    for (WORD i = 0; i < count; ++i)
    {
        auto* element = new Element;
        list.Add(element);
        element->Serialize(ar);
    }
}

// A list written as the class library's object array (count, then each
// object with its class record). Loading accepts only objects of the element
// class, and neither a null entry nor a second reference to an object already
// read: the list owns each element once.
template <class Element> void ExchangeObjectArray(CArchive& ar, CObArray& list)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(list.GetSize()));
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            ar.WriteObject(list.GetAt(i));
        return;
    }
    for (DWORD count = ar.ReadCount(); count > 0; --count)
    {
        Element* element = nullptr;
        ar >> element;
        if (element == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
        {
            if (list.GetAt(i) == element)
                AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
        list.Add(element);
    }
}

// Deletes every element and empties the list.
void DeleteAll(CObArray& list);
// Deletes the target's elements and moves the source's into it.
void TakeElements(CObArray& target, CObArray& source);
} // namespace archiveform
