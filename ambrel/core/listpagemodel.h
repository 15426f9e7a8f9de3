// CListPageModel: the working list of a list page. The page loads copies of
// a model's elements, edits them (select, New, Delete, rename with the name
// check, enable), and only OK hands them to the model (Commit); Cancel, or a
// page that goes without OK, simply drops them. The copies are owned here,
// one std::unique_ptr each, so no page keeps ownership flags.
//
//     CListPageModel<CIPAddress> m_Addresses{[](const CIPAddress& a) { return a.GetIPAddress(); }};
//     m_Addresses.Load(model.m_ServerAddresses.GetSize(), [&](INT_PTR i) { return *model.Get(i); });
//     ...
//     m_Addresses.Commit([&](std::unique_ptr<CIPAddress> p) { model.AddServerAddress(p.release()); });
#pragma once

#include "platform/afx/afx.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The number of a new item: one more than the number after the prefix in
// the name of the last name that begins with the prefix (1 when none does).
int NextDefaultNumber(const CStringArray& names, const CString& prefix);

template <class Item> class CListPageModel
{
public:
    // The name an item shows in the list, which must be neither empty nor
    // another item's.
    using NameOf = std::function<CString(const Item& item)>;
    // How the page copies an element of the model.
    using CopyOf = std::function<std::unique_ptr<Item>(const Item& item)>;

    enum NameCheck
    {
        NameValid,
        NameBlank,
        NameTaken,
    };

    explicit CListPageModel(NameOf nameOf, CopyOf copyOf = DefaultCopy)
        : m_nameOf(std::move(nameOf)), m_copyOf(std::move(copyOf))
    {
    }
    CListPageModel(const CListPageModel&) = delete;
    CListPageModel& operator=(const CListPageModel&) = delete;

    // Replaces the working list by copies of the model's count elements.
    template <class ElementAt> void Load(INT_PTR count, ElementAt elementAt)
    {
        m_items.clear();
        Append(count, elementAt);
    }
    // Appends copies of the model's count elements.
    template <class ElementAt> void Append(INT_PTR count, ElementAt elementAt)
    {
        for (INT_PTR i = 0; i < count; ++i)
            m_items.push_back(m_copyOf(*elementAt(i)));
        m_nSelected = -1;
    }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_items.size()); }
    BOOL IsValidIndex(INT_PTR index) const { return index >= 0 && index < GetCount(); }
    Item* GetAt(INT_PTR index) const { return IsValidIndex(index) ? m_items[index].get() : NULL; }
    CString GetName(INT_PTR index) const
    {
        return IsValidIndex(index) ? m_nameOf(*m_items[index]) : CString();
    }
    CStringArray& GetNames(CStringArray& names) const
    {
        names.RemoveAll();
        for (const auto& item : m_items)
            names.Add(m_nameOf(*item));
        return names;
    }

    // The selected item's index, -1 for none.
    INT_PTR GetSelected() const { return m_nSelected; }
    void Select(INT_PTR index) { m_nSelected = IsValidIndex(index) ? index : -1; }

    // Appends the item and selects it; its index.
    INT_PTR Add(std::unique_ptr<Item> item)
    {
        m_items.push_back(std::move(item));
        m_nSelected = GetCount() - 1;
        return m_nSelected;
    }
    // Removes the item; nothing is selected afterwards.
    void RemoveAt(INT_PTR index)
    {
        if (IsValidIndex(index))
            m_items.erase(m_items.begin() + index);
        m_nSelected = -1;
    }

    // Whether the item's name may stay: not empty (nor the blank text of
    // the page's field) and no other item's; names differing only in case
    // are the same unless bMatchCase (as a list box finds its strings).
    NameCheck CheckName(INT_PTR index, const CString& blankText = CString(), BOOL bMatchCase = FALSE) const
    {
        if (!IsValidIndex(index))
            return NameValid;
        const CString name = GetName(index);
        if (name.IsEmpty() || (!blankText.IsEmpty() && name == blankText))
            return NameBlank;
        for (INT_PTR i = 0; i < GetCount(); ++i)
            if (i != index && (bMatchCase ? GetName(i) == name : GetName(i).CompareNoCase(name) == 0))
                return NameTaken;
        return NameValid;
    }

    // Whether an item has exactly that name.
    BOOL HasName(const CString& name) const
    {
        for (INT_PTR i = 0; i < GetCount(); ++i)
            if (GetName(i) == name)
                return TRUE;
        return FALSE;
    }

    // The number of a new item's default name after the prefix.
    int NextNumber(const CString& prefix) const
    {
        CStringArray names;
        return NextDefaultNumber(GetNames(names), prefix);
    }

    // Hands every copy, in list order, to the model; the list is empty after.
    template <class Sink> void Commit(Sink sink)
    {
        for (auto& item : m_items)
            sink(std::move(item));
        m_items.clear();
        m_nSelected = -1;
    }

private:
    static std::unique_ptr<Item> DefaultCopy(const Item& item) { return std::make_unique<Item>(item); }

    NameOf m_nameOf;
    CopyOf m_copyOf;
    std::vector<std::unique_ptr<Item>> m_items;
    INT_PTR m_nSelected = -1;
};
