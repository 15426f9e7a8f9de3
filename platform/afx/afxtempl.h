// Collection templates: CArray, CList and CMap over any element type, with the
// element helpers they use (SerializeElements, HashKey, CompareElements), which
// a program may specialise for its own types.
#pragma once

#include "platform/afx/afxcoll.h"

#include <type_traits>

namespace afx_detail
{

template <class> inline constexpr bool AlwaysFalse = false;

// A pointer that is not an object pointer cannot be archived meaningfully.
[[noreturn]] AFX_EXT_API void ThrowNotSerialisable();

// Reads one object reference and checks that it is of class T (or derived).
template <class T> T* ReadTypedObject(CArchive& ar)
{
    if constexpr (requires(CArchive & archive, T * &object) { archive >> object; })
    {
        // Serialisable classes read through their own operator, which checks
        // the class before it creates the object.
        T* object = nullptr;
        ar >> object;
        return object;
    }
    else
    {
        CObject* object = ar.ReadObject(nullptr);
        if (object != nullptr && dynamic_cast<T*>(object) == nullptr)
            ThrowArchiveBadClass();
        return static_cast<T*>(object);
    }
}

} // namespace afx_detail

// Stores or loads nCount elements. Object pointers travel as object references
// (loading checks their class), strings and types with their own archive
// operators through those, other plain types as their raw bytes.
template <class TYPE> inline void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    using Element = std::remove_cv_t<TYPE>;
    if constexpr (std::is_pointer_v<Element>)
    {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<Element>>;
        if constexpr (std::is_base_of_v<CObject, Pointee>)
        {
            for (INT_PTR i = 0; i < nCount; ++i)
            {
                if (ar.IsStoring())
                    ar << static_cast<const CObject*>(pElements[i]);
                else
                    pElements[i] = afx_detail::ReadTypedObject<Pointee>(ar);
            }
        }
        else if (nCount > 0)
            afx_detail::ThrowNotSerialisable();
    }
    else if constexpr (std::is_same_v<Element, CString> || !std::is_trivially_copyable_v<Element>)
    {
        for (INT_PTR i = 0; i < nCount; ++i)
        {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    }
    else
    {
        const std::size_t bytes = static_cast<std::size_t>(nCount) * sizeof(TYPE);
        if (ar.IsStoring())
            ar.Write(pElements, static_cast<UINT>(bytes));
        else if (ar.Read(pElements, static_cast<UINT>(bytes)) != bytes)
            afx_detail::ThrowArchiveEnd();
    }
}

// Equality used by CList::Find and the map look-up.
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// Hash of a map key: strings hash their bytes, numbers and pointers their
// value without the low four bits.
template <class ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    using Key = std::remove_cvref_t<ARG_KEY>;
    if constexpr (std::is_same_v<Key, CString>)
        return afx_detail::HashString(static_cast<LPCTSTR>(key));
    else if constexpr (std::is_same_v<Key, const char*> || std::is_same_v<Key, char*>)
        return afx_detail::HashString(key);
    else if constexpr (std::is_pointer_v<Key>)
        return afx_detail::HashValue(reinterpret_cast<UINT_PTR>(key));
    else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>)
        return afx_detail::HashValue(static_cast<DWORD>(key));
    else
        static_assert(afx_detail::AlwaysFalse<Key>, "HashKey needs a specialisation for this key type");
}

namespace afx_detail
{

template <class KEY, class ARG_KEY> struct TemplateKeyTraits
{
    static UINT Hash(ARG_KEY key) { return HashKey<ARG_KEY>(key); }
    static bool Equal(const KEY& stored, ARG_KEY key)
    {
        const std::remove_reference_t<ARG_KEY>& argument = key;
        return CompareElements(&stored, &argument) != FALSE;
    }
};

} // namespace afx_detail

// Array of TYPE; archived as the count and then the elements.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public afx_detail::ArrayBase<TYPE, ARG_TYPE>
{
public:
    CArray() = default;

    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring())
        {
            ar.WriteCount(static_cast<DWORD>(this->GetSize()));
            SerializeElements<TYPE>(ar, this->GetData(), this->GetSize());
        }
        else
        {
            const DWORD_PTR count = ar.ReadCount();
            if constexpr (std::is_pointer_v<TYPE>)
            {
                // One by one, so that a failure keeps every object already read.
                this->LoadElements(count, [&ar](TYPE& element) { SerializeElements<TYPE>(ar, &element, 1); });
            }
            else
            {
                this->LoadBlocks(count, [&ar](TYPE* first, std::size_t n)
                                 { SerializeElements<TYPE>(ar, first, static_cast<INT_PTR>(n)); });
            }
        }
    }
};

// Doubly linked list of TYPE; archived as the count and then the elements.
template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public afx_detail::ListBase<TYPE, ARG_TYPE>
{
    using Base = afx_detail::ListBase<TYPE, ARG_TYPE>;

public:
    explicit CList(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}

    // The first element that CompareElements finds equal, after startAfter.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        const std::remove_reference_t<ARG_TYPE>& argument = searchValue;
        POSITION position = startAfter == nullptr ? this->GetHeadPosition() : startAfter;
        if (startAfter != nullptr)
            this->GetNext(position);
        while (position != nullptr)
        {
            const POSITION current = position;
            if (CompareElements(&this->GetNext(position), &argument))
                return current;
        }
        return nullptr;
    }

    // Loading appends the archived elements to the list.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring())
        {
            ar.WriteCount(static_cast<DWORD>(this->GetCount()));
            for (POSITION position = this->GetHeadPosition(); position != nullptr;)
                SerializeElements<TYPE>(ar, &this->GetNext(position), 1);
        }
        else
        {
            for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
            {
                TYPE element{};
                SerializeElements<TYPE>(ar, &element, 1);
                this->AddTail(element);
            }
        }
    }
};

// Hash map from KEY to VALUE; archived as the count and then each key and value.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap
    : public afx_detail::MapBase<KEY, ARG_KEY, VALUE, ARG_VALUE, afx_detail::TemplateKeyTraits<KEY, ARG_KEY>>
{
    using Base =
        afx_detail::MapBase<KEY, ARG_KEY, VALUE, ARG_VALUE, afx_detail::TemplateKeyTraits<KEY, ARG_KEY>>;

public:
    explicit CMap(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}

    // Loading adds the archived entries to the map.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring())
        {
            ar.WriteCount(static_cast<DWORD>(this->GetCount()));
            this->ForEach(
                [&ar](const KEY& key, const VALUE& value)
                {
                    SerializeElements<KEY>(ar, const_cast<KEY*>(&key), 1);
                    SerializeElements<VALUE>(ar, const_cast<VALUE*>(&value), 1);
                });
        }
        else
        {
            for (DWORD_PTR count = ar.ReadCount(); count > 0; --count)
            {
                KEY key{};
                VALUE value{};
                SerializeElements<KEY>(ar, &key, 1);
                SerializeElements<VALUE>(ar, &value, 1);
                this->SetAt(key, value);
            }
        }
    }
};
