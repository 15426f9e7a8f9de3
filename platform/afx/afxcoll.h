// Collection classes: arrays, lists and maps of bytes, words, pointers, object
// pointers and strings, with the archive forms of the serialisable ones.
//
// Arrays grow by at least their grow-by size and by at least half of what they
// hold, so that adding elements one by one takes amortised constant time;
// lists hand out POSITIONs that stay valid until their node is removed; maps
// keep chained hash buckets and iterate bucket by bucket, the newest entry of
// a bucket first, so the order only depends on the keys and the order in which
// they were added.
//
// A collection of pointers never owns what it points to.
#pragma once

#include "platform/afx/afxcore.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))
#endif

namespace afx_detail
{

// A caller passed an index, count or POSITION that does not belong to the collection.
[[noreturn]] AFX_EXT_API void ThrowInvalidArgument();
// A size beyond what memory can hold.
[[noreturn]] AFX_EXT_API void ThrowMemory();
// The archive ended before the elements its count announced.
[[noreturn]] AFX_EXT_API void ThrowArchiveEnd();
// The archive holds an object of a class the collection cannot take.
[[noreturn]] AFX_EXT_API void ThrowArchiveBadClass();

// Hash of a string key: hash * 33 + byte over the bytes before the first NUL
// (where string comparison stops too), each byte taken as a signed char.
inline UINT HashString(const char* text)
{
    UINT hash = 0;
    for (; *text != '\0'; ++text)
        hash = (hash << 5) + hash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*text)));
    return hash;
}

// Hash of a numeric or pointer key: its value without the low four bits.
inline UINT HashValue(UINT_PTR value)
{
    return static_cast<UINT>(value >> 4);
}

// Capacity a load reserves next: double what it holds (at least 16), never
// more than the count the archive announced, so memory follows the elements
// actually read and a false count cannot make the reader allocate ahead.
inline std::size_t NextLoadCapacity(std::size_t current, DWORD_PTR announced)
{
    const std::size_t doubled = std::max<std::size_t>(16, current * 2);
    return static_cast<std::size_t>(std::min<DWORD_PTR>(announced, doubled));
}

// Storage and operations shared by every array class.
template <class TYPE, class ARG_TYPE> class AFX_EXT_CLASS ArrayBase : public CObject
{
public:
    ArrayBase() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    // Sets the number of elements; new elements are zero (default) initialised.
    // A non-negative nGrowBy becomes the step by which the storage grows.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            ThrowInvalidArgument();
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize == 0)
        {
            std::vector<TYPE>().swap(m_data);
            return;
        }
        const std::size_t newSize = static_cast<std::size_t>(nNewSize);
        if (newSize > m_data.max_size())
            ThrowMemory();
        if (newSize > m_data.capacity())
            Reserve(GrownCapacity(newSize));
        Resize(newSize);
    }

    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[CheckedIndex(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[CheckedIndex(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[CheckedIndex(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[CheckedIndex(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[CheckedIndex(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    // Direct access to the elements; null while the array has no storage.
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Sets an element, growing the array when the index is past its end.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            ThrowInvalidArgument();
        TYPE value(newElement); // the argument may refer into this array
        if (nIndex >= GetSize())
            SetSize(nIndex + 1, -1);
        m_data[static_cast<std::size_t>(nIndex)] = std::move(value);
    }

    INT_PTR Add(ARG_TYPE newElement)
    {
        const INT_PTR index = GetSize();
        SetAtGrow(index, newElement);
        return index;
    }

    // Appends a copy of every element of src; returns the index of the first one.
    INT_PTR Append(const ArrayBase& src)
    {
        const INT_PTR oldSize = GetSize();
        if (&src == this)
        {
            SetSize(oldSize * 2);
            std::copy_n(m_data.begin(), oldSize, m_data.begin() + oldSize);
            return oldSize;
        }
        SetSize(oldSize + src.GetSize());
        std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin() + oldSize);
        return oldSize;
    }

    void Copy(const ArrayBase& src)
    {
        if (&src == this)
            return;
        SetSize(src.GetSize());
        std::copy(src.m_data.begin(), src.m_data.end(), m_data.begin());
    }

    // Inserts nCount copies of newElement at nIndex; an index past the end
    // grows the array first, leaving the elements in between zero.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0)
            ThrowInvalidArgument();
        TYPE value(newElement); // the argument may refer into this array
        const INT_PTR oldSize = GetSize();
        if (nIndex >= oldSize)
            SetSize(nIndex + nCount, -1);
        else
        {
            SetSize(oldSize + nCount, -1);
            std::move_backward(m_data.begin() + nIndex, m_data.begin() + oldSize, m_data.end());
        }
        std::fill_n(m_data.begin() + nIndex, nCount, value);
    }

    // Inserts a copy of every element of pNewArray at nStartIndex.
    void InsertAt(INT_PTR nStartIndex, const ArrayBase* pNewArray)
    {
        if (pNewArray == nullptr || nStartIndex < 0)
            ThrowInvalidArgument();
        if (pNewArray->IsEmpty())
            return;
        const std::vector<TYPE> source(pNewArray->m_data); // the source may be this array
        InsertAt(nStartIndex, source.front(), static_cast<INT_PTR>(source.size()));
        std::copy(source.begin(), source.end(), m_data.begin() + nStartIndex);
    }

    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nIndex > GetSize() - nCount)
            ThrowInvalidArgument();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    std::size_t CheckedIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            ThrowInvalidArgument();
        return static_cast<std::size_t>(nIndex);
    }

    // The storage for at least newSize elements: the first storage holds the
    // grow-by (when given); later storage grows by at least the grow-by and
    // by at least half of what it holds, so that appending one element at a
    // time costs amortised constant time whatever the grow-by.
    std::size_t GrownCapacity(std::size_t newSize) const
    {
        const std::size_t capacity = m_data.capacity();
        const std::size_t growBy = static_cast<std::size_t>(m_nGrowBy);
        if (capacity == 0)
            return std::max(newSize, growBy);
        const std::size_t step = std::max({growBy, capacity / 2, std::size_t{4}});
        const std::size_t limit = m_data.max_size();
        return std::max(newSize, step > limit - capacity ? limit : capacity + step);
    }

    void Reserve(std::size_t capacity)
    {
        try
        {
            m_data.reserve(capacity);
        }
        catch (const std::exception&)
        {
            ThrowMemory();
        }
    }

    void Resize(std::size_t size)
    {
        try
        {
            m_data.resize(size);
        }
        catch (const std::bad_alloc&)
        {
            ThrowMemory();
        }
    }

    // Replaces the contents with nCount elements read one by one. The storage
    // grows with what has been read, so an archive that announces more
    // elements than it holds fails on its missing bytes, not on memory.
    template <class ReadOne> void LoadElements(DWORD_PTR nCount, ReadOne readOne)
    {
        RemoveAll();
        for (DWORD_PTR i = 0; i < nCount; ++i)
        {
            if (m_data.size() == m_data.capacity())
                Reserve(NextLoadCapacity(m_data.capacity(), nCount));
            TYPE element{};
            readOne(element);
            m_data.push_back(std::move(element));
        }
    }

    // Replaces the contents with nCount elements read in blocks by
    // readBlock(TYPE* first, std::size_t count); the storage grows with what
    // has been read. On failure the array keeps the blocks read completely.
    template <class ReadBlock> void LoadBlocks(DWORD_PTR nCount, ReadBlock readBlock)
    {
        constexpr std::size_t blockElements = std::max<std::size_t>(1, 65536 / sizeof(TYPE));
        RemoveAll();
        std::size_t done = 0;
        while (done < nCount)
        {
            const std::size_t part =
                static_cast<std::size_t>(std::min<DWORD_PTR>(blockElements, nCount - done));
            if (done + part > m_data.capacity())
                Reserve(std::max(done + part, NextLoadCapacity(m_data.capacity(), nCount)));
            Resize(done + part);
            try
            {
                readBlock(m_data.data() + done, part);
            }
            catch (...)
            {
                m_data.resize(done);
                throw;
            }
            done += part;
        }
    }

    std::vector<TYPE> m_data;
    INT_PTR m_nGrowBy = 0;
};

// Doubly linked list shared by every list class. A POSITION is the address of
// a node; it stays valid until that node is removed.
template <class TYPE, class ARG_TYPE> class AFX_EXT_CLASS ListBase : public CObject
{
protected:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is kept for interface compatibility; nodes are allocated singly.
    explicit ListBase(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~ListBase() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead()
    {
        CNode* node = NonEmpty(m_pNodeHead);
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }

    TYPE RemoveTail()
    {
        CNode* node = NonEmpty(m_pNodeTail);
        TYPE value(std::move(node->data));
        Unlink(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return Link(newElement, nullptr, m_pNodeHead); }
    POSITION AddTail(ARG_TYPE newElement) { return Link(newElement, m_pNodeTail, nullptr); }

    // Adds copies of the elements of pNewList, keeping their order.
    void AddHead(const ListBase* pNewList)
    {
        if (pNewList == nullptr)
            ThrowInvalidArgument();
        const std::vector<TYPE> source = pNewList->Values(); // the source may be this list
        for (auto it = source.rbegin(); it != source.rend(); ++it)
            AddHead(*it);
    }

    void AddTail(const ListBase* pNewList)
    {
        if (pNewList == nullptr)
            ThrowInvalidArgument();
        const std::vector<TYPE> source = pNewList->Values();
        for (const TYPE& value : source)
            AddTail(value);
    }

    void RemoveAll()
    {
        CNode* node = m_pNodeHead;
        while (node != nullptr)
        {
            CNode* next = node->pNext;
            delete node;
            node = next;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

    // Returns the element at rPosition and moves rPosition to the next (previous)
    // node, or to NULL past the end.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* node = ToNode(rPosition);
        rPosition = ToPosition(node->pNext);
        return node->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* node = ToNode(rPosition);
        rPosition = ToPosition(node->pNext);
        return node->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* node = ToNode(rPosition);
        rPosition = ToPosition(node->pPrev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* node = ToNode(rPosition);
        rPosition = ToPosition(node->pPrev);
        return node->data;
    }

    TYPE& GetAt(POSITION position) { return ToNode(position)->data; }
    const TYPE& GetAt(POSITION position) const { return ToNode(position)->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { ToNode(position)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(ToNode(position)); }

    // A NULL position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddHead(newElement);
        CNode* node = ToNode(position);
        return Link(newElement, node->pPrev, node);
    }

    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddTail(newElement);
        CNode* node = ToNode(position);
        return Link(newElement, node, node->pNext);
    }

    // The first element equal to searchValue after startAfter (from the head
    // when NULL); NULL when there is none.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* node = startAfter == nullptr ? m_pNodeHead : ToNode(startAfter)->pNext;
        for (; node != nullptr; node = node->pNext)
            if (node->data == searchValue)
                return ToPosition(node);
        return nullptr;
    }

    // The position of the element with the zero-based index; NULL when out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* node = m_pNodeHead;
        while (nIndex-- > 0)
            node = node->pNext;
        return ToPosition(node);
    }

protected:
    static POSITION ToPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }

    static CNode* ToNode(POSITION position)
    {
        if (position == nullptr)
            ThrowInvalidArgument();
        return reinterpret_cast<CNode*>(position);
    }

    static CNode* NonEmpty(CNode* node)
    {
        if (node == nullptr)
            ThrowInvalidArgument();
        return node;
    }

    std::vector<TYPE> Values() const
    {
        std::vector<TYPE> values;
        values.reserve(static_cast<std::size_t>(m_nCount));
        for (CNode* node = m_pNodeHead; node != nullptr; node = node->pNext)
            values.push_back(node->data);
        return values;
    }

    POSITION Link(ARG_TYPE newElement, CNode* prev, CNode* next)
    {
        CNode* node = new CNode{next, prev, TYPE(newElement)};
        (prev != nullptr ? prev->pNext : m_pNodeHead) = node;
        (next != nullptr ? next->pPrev : m_pNodeTail) = node;
        ++m_nCount;
        return ToPosition(node);
    }

    void Unlink(CNode* node)
    {
        (node->pPrev != nullptr ? node->pPrev->pNext : m_pNodeHead) = node->pNext;
        (node->pNext != nullptr ? node->pNext->pPrev : m_pNodeTail) = node->pPrev;
        delete node;
        --m_nCount;
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
};

// Key hashing and comparison of the fixed map classes.
struct StringKeyTraits
{
    static UINT Hash(const CString& key) { return HashString(static_cast<LPCTSTR>(key)); }
    static bool Equal(const CString& stored, const CString& key) { return stored == key; }
};

struct WordKeyTraits
{
    static UINT Hash(WORD key) { return HashValue(key); }
    static bool Equal(WORD stored, WORD key) { return stored == key; }
};

struct PointerKeyTraits
{
    static UINT Hash(const void* key) { return HashValue(reinterpret_cast<UINT_PTR>(key)); }
    static bool Equal(const void* stored, const void* key) { return stored == key; }
};

// Chained hash table shared by every map class. The table is allocated with
// the first entry; a new entry goes to the front of its bucket.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE, class KeyTraits>
class AFX_EXT_CLASS MapBase : public CObject
{
protected:
    struct CAssoc
    {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    static constexpr UINT DefaultHashTableSize = 17;

    // The block size is kept for interface compatibility; entries are allocated singly.
    explicit MapBase(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~MapBase() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* assoc = Find(key, KeyTraits::Hash(key));
        if (assoc == nullptr)
            return FALSE;
        rValue = assoc->value;
        return TRUE;
    }

    // The value stored under key, added (zero or empty) when absent.
    VALUE& operator[](ARG_KEY key)
    {
        const UINT hash = KeyTraits::Hash(key);
        if (CAssoc* assoc = Find(key, hash))
            return assoc->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        CAssoc*& bucket = m_buckets[hash % m_nHashTableSize];
        bucket = new CAssoc{bucket, hash, KEY(key), VALUE()};
        ++m_nCount;
        return bucket->value;
    }

    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        const UINT hash = KeyTraits::Hash(key);
        for (CAssoc** link = &m_buckets[hash % m_nHashTableSize]; *link != nullptr; link = &(*link)->pNext)
        {
            CAssoc* assoc = *link;
            if (assoc->nHashValue == hash && KeyTraits::Equal(assoc->key, key))
            {
                *link = assoc->pNext;
                delete assoc;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }

    // Removes every entry; the hash table size stays.
    void RemoveAll()
    {
        for (CAssoc* head : m_buckets)
            while (head != nullptr)
            {
                CAssoc* next = head->pNext;
                delete head;
                head = next;
            }
        std::vector<CAssoc*>().swap(m_buckets);
        m_nCount = 0;
    }

    // BEFORE_START_POSITION when the map holds entries, else NULL.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

    // Returns the entry at rNextPosition and moves it to the next entry, or to
    // NULL after the last one. The returned entry may be removed before the
    // next call.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (rNextPosition == nullptr)
            ThrowInvalidArgument();
        const CAssoc* assoc =
            rNextPosition == BEFORE_START_POSITION ? FirstFrom(0) : reinterpret_cast<CAssoc*>(rNextPosition);
        if (assoc == nullptr)
            ThrowInvalidArgument();
        const CAssoc* next =
            assoc->pNext != nullptr ? assoc->pNext : FirstFrom(assoc->nHashValue % m_nHashTableSize + 1);
        rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
        rKey = assoc->key;
        rValue = assoc->value;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Sets the number of buckets (a prime suits the hashes best); entries
    // already stored are redistributed.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        if (hashSize == 0)
            ThrowInvalidArgument();
        std::vector<CAssoc*> old;
        old.swap(m_buckets);
        m_nHashTableSize = hashSize;
        if (bAllocNow || m_nCount != 0)
            m_buckets.assign(hashSize, nullptr);
        // Re-link old buckets back to front so each keeps its relative order.
        for (auto bucket = old.rbegin(); bucket != old.rend(); ++bucket)
        {
            std::vector<CAssoc*> chain;
            for (CAssoc* assoc = *bucket; assoc != nullptr; assoc = assoc->pNext)
                chain.push_back(assoc);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            {
                CAssoc*& head = m_buckets[(*it)->nHashValue % hashSize];
                (*it)->pNext = head;
                head = *it;
            }
        }
    }

protected:
    CAssoc* Find(ARG_KEY key, UINT hash) const
    {
        if (m_buckets.empty())
            return nullptr;
        for (CAssoc* assoc = m_buckets[hash % m_nHashTableSize]; assoc != nullptr; assoc = assoc->pNext)
            if (assoc->nHashValue == hash && KeyTraits::Equal(assoc->key, key))
                return assoc;
        return nullptr;
    }

    const CAssoc* FirstFrom(std::size_t bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket] != nullptr)
                return m_buckets[bucket];
        return nullptr;
    }

    // Visits every entry in iteration order.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const CAssoc* head : m_buckets)
            for (const CAssoc* assoc = head; assoc != nullptr; assoc = assoc->pNext)
                visit(assoc->key, assoc->value);
    }

    std::vector<CAssoc*> m_buckets;
    INT_PTR m_nCount = 0;
    UINT m_nHashTableSize = DefaultHashTableSize;
    INT_PTR m_nBlockSize;
};

} // namespace afx_detail

// ---- Arrays ----

class AFX_EXT_CLASS CByteArray : public afx_detail::ArrayBase<BYTE, BYTE>
{
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
    ~CByteArray() override;
    void Serialize(CArchive& ar) override;
};

class AFX_EXT_CLASS CWordArray : public afx_detail::ArrayBase<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
    ~CWordArray() override;
    void Serialize(CArchive& ar) override;
};

class AFX_EXT_CLASS CDWordArray : public afx_detail::ArrayBase<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
    ~CDWordArray() override;
    void Serialize(CArchive& ar) override;
};

// UINT arrays are not archived: the width of UINT is not part of the format.
class AFX_EXT_CLASS CUIntArray : public afx_detail::ArrayBase<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
    ~CUIntArray() override;
};

class AFX_EXT_CLASS CPtrArray : public afx_detail::ArrayBase<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
    ~CPtrArray() override;
};

// Archived as the count and then each element as an object reference, so an
// object held twice is stored once.
class AFX_EXT_CLASS CObArray : public afx_detail::ArrayBase<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
    ~CObArray() override;
    void Serialize(CArchive& ar) override;
};

class AFX_EXT_CLASS CStringArray : public afx_detail::ArrayBase<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
    ~CStringArray() override;
    void Serialize(CArchive& ar) override;
};

// ---- Lists ----

class AFX_EXT_CLASS CPtrList : public afx_detail::ListBase<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : ListBase(nBlockSize) {}
    ~CPtrList() override;
};

class AFX_EXT_CLASS CObList : public afx_detail::ListBase<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : ListBase(nBlockSize) {}
    ~CObList() override;
    // Loading appends the archived elements to the list.
    void Serialize(CArchive& ar) override;
};

class AFX_EXT_CLASS CStringList : public afx_detail::ListBase<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : ListBase(nBlockSize) {}
    ~CStringList() override;
    // Loading appends the archived elements to the list.
    void Serialize(CArchive& ar) override;
};

// ---- Maps ----

class AFX_EXT_CLASS CMapStringToOb
    : public afx_detail::MapBase<CString, const CString&, CObject*, CObject*, afx_detail::StringKeyTraits>
{
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : MapBase(nBlockSize) {}
    ~CMapStringToOb() override;
    // Archived as the count, then each key and its value as an object reference.
    void Serialize(CArchive& ar) override;
};

class AFX_EXT_CLASS CMapStringToPtr
    : public afx_detail::MapBase<CString, const CString&, void*, void*, afx_detail::StringKeyTraits>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : MapBase(nBlockSize) {}
    ~CMapStringToPtr() override;
};

class AFX_EXT_CLASS CMapStringToString
    : public afx_detail::MapBase<CString, const CString&, CString, const CString&,
                                 afx_detail::StringKeyTraits>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : MapBase(nBlockSize) {}
    ~CMapStringToString() override;
    // Archived as the count, then each key and its value.
    void Serialize(CArchive& ar) override;
};

class AFX_EXT_CLASS CMapWordToPtr
    : public afx_detail::MapBase<WORD, WORD, void*, void*, afx_detail::WordKeyTraits>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : MapBase(nBlockSize) {}
    ~CMapWordToPtr() override;
};

class AFX_EXT_CLASS CMapPtrToPtr
    : public afx_detail::MapBase<void*, void*, void*, void*, afx_detail::PointerKeyTraits>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : MapBase(nBlockSize) {}
    ~CMapPtrToPtr() override;
};
