/* Declaring record classes.
 *
 * A regular record is ONE declaration: its field list, in the router's
 * structure order, and one SRAM_RECORD line. The class, its public members
 * (named as the fields, in field order, all starting zeroed), its inline
 * get_/set_ accessors, ProcessRecord (the body codec) and PrintRecord (the
 * listing) all follow from it.
 *
 * A field list is a macro taking X; each line is X(KIND, ...):
 *
 *   X(FIELD, name, codec, count, Type, Printer, "Description" [, default])
 *       One member. codec: byte swrd lwrd bitb bits bitl unsb unss unsl intb ints
 *       intl word bitw unsw intw fwrd bitf unsf intf twrd bitt unst intt, or char
 *       and string for texts. count: 1 for numbers and CIPAddress, the length of
 *       a text (char, string), 6 for CMACAddress, 17 for CIPV6Address, 16 for
 *       CIPV6AddressVal. Printer: UINT8 UINT16 UINT32 INT8 INT16 INT32 BOOL CString
 *       CIPAddress CMACAddress CIPV6Address CIPV6AddressVal, or Secret (a text
 *       printed "********" when non-empty). get_name() returns the member (a copy
 *       for texts and addresses), set_name(value) assigns it.
 *   X(ARRAY, name, codec, count, Type, Printer, "Description")
 *       Type name[count], each element through the codec in index order;
 *       get_name(WORD index), set_name(value, WORD index). Listed as
 *       "   Description (name) = ", then "\n   [i]  = " and the value per element.
 *   X(TEXTS, name, codec, count, length, Printer, "Description")
 *       CString name[count], each a text of length bytes; accessors and listing
 *       as ARRAY.
 *   X(FLAG, word, flag, bit, "Description")
 *       One bit of an earlier field: get_flag() gives 0 or 1, set_flag(int)
 *       clears the bit and sets it when the argument is non-zero. Listed after
 *       the word as "      Description (flag) = TRUE" or FALSE. No member, no bytes.
 *   X(PAD)
 *       Aligns the body to the model's structure alignment (zero bytes written,
 *       skipped when reading). No member, no accessor, no listing line.
 *
 * Examples:
 *
 *   // A regular record.
 *   #define CNB_FIELDS(X)                                                              \
 *       X(FIELD, nameCache, unsb, 1, BYTE, UINT8, "Name Cache")                        \
 *       X(FIELD, serverTimeout, unsl, 1, DWORD, UINT32, "Server Timeout")
 *   SRAM_RECORD(CNBRecord, "NB", SR_SYS, 2, SR_NB, 32, CNB_FIELDS);
 *
 *   // Flag bits of a word: the FLAG lines follow the word's line.
 *   #define CUSER_FIELDS(X)                                                            \
 *       X(FIELD, name, char, 9, CString, CString, "Name of the user")                  \
 *       X(FIELD, permission, bits, 1, WORD, UINT16, "Permission level")                \
 *       X(FLAG, permission, cfg_read, 0, "Configuration read")                         \
 *       X(FLAG, permission, cfg_write, 1, "Configuration write")
 *   SRAM_RECORD(CUSERRecord, "USER", SR_SYS, 2, SR_USER, 26, CUSER_FIELDS);
 *
 *   // A structure pad before a text.
 *   #define CV25BCIRMAP_FIELDS(X)                                                      \
 *       X(FIELD, v25b_assign, char, 24, CString, CString, "Address name")              \
 *       X(PAD)                                                                         \
 *       X(FIELD, v25b_dial, char, 32, CString, CString, "Dial address")
 *   SRAM_RECORD(CV25BCIRMAPRecord, "V25BCIRMAP", SR_SYS, 2, SR_V25BCIRMAP, 34, CV25BCIRMAP_FIELDS);
 *
 *   // A record without a body: its presence is its content.
 *   SRAM_EMPTY_RECORD(CMRINGRecord, "MRING", SR_SYS, 2, SR_MRING, 39);
 *
 *   // An element-list record, written by hand on the same building blocks:
 *   // the element's field list declares the element class and the record's
 *   // indexed accessors (index first: get_name(i), set_name(i, value); the
 *   // setter grows the list to i); ProcessElementList reads elements up to
 *   // the end of the body.
 *   #define SNMPVIEW_ELEMENT(X) X(FIELD, name, char, 32, CString, CString, "View Name")
 *   SRAM_ELEMENT(CSNMPViewElement, SNMPVIEW_ELEMENT);
 *   class AFX_EXT_CLASS CSNMPVIEWRecord : public CSRAMRecord
 *   {
 *   public:
 *       SRAM_RECORD_NUMBERS(CSNMPVIEWRecord, 14, 7)
 *       SRAM_ELEMENT_ACCESSORS(m_views, SNMPVIEW_ELEMENT)
 *       WORD getViewCount() const { return m_views.GetCount(); }
 *       void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override
 *       {
 *           ProcessElementList(m_views, array, offset, write, [&](CSNMPViewElement& view) {
 *               SRAM_PROCESS_FIELDS(SNMPVIEW_ELEMENT, view, array, offset, write);
 *           });
 *       }
 *       void PrintRecord(CFile* file) override
 *       {
 *           PrintHeaderLine(file, "\nSNMPVIEW Record: Block = SR_SNMP(%d), Type = SR_SNMPVIEW(%d)\n",
 *                           BlockNumber, RecordNumber);
 *           for (WORD i = 0; i < m_views.GetCount(); ++i)
 *               SRAM_PRINT_FIELDS(SNMPVIEW_ELEMENT, m_views.Get(i), file);
 *           WriteCString("\n", file);
 *       }
 *   protected:
 *       void GrowViews(WORD index) { m_views.Grow(index); }
 *       CSRAMElementList<CSNMPViewElement> m_views;
 *   };
 *
 *   // Variants: SRAM_ELEMENT_ACCESSORS_VALUE_FIRST(list, FIELDS) gives
 *   // set_name(value, i); ProcessElementCount(list, count, array, offset,
 *   // write, processOne) codes exactly count elements (zeroed ones where the
 *   // list holds fewer). Element FLAG lines give get_flag(i)/set_flag(i, v).
 *
 *   // Any other irregular record: a class derived from CSRAMRecord with
 *   // SRAM_RECORD_NUMBERS, its members and accessors (SRAM_FIELD_MEMBERS for a
 *   // declared part), and its own ProcessRecord and PrintRecord written with
 *   // the codecs (process_unss...), ProcessPad, SRAM_PROCESS_FIELDS,
 *   // SRAM_PRINT_FIELDS and the printers (PrintUINT16, PrintHeaderLine,
 *   // PrintArrayLabel, PrintFlagLine, WriteCString...).
 *
 * Every record class is listed once in the factory's table: one
 * SRAM_FACTORY_ENTRY(Class), line in its block's factory.inc
 * (sram/records/<block>/factory.inc), and its header is included by the
 * block's records.h.
 */
#pragma once

#include "sram/sramrecord.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace sram_detail
{
// Value types whose codec takes a length (texts and addresses of bytes).
template <class T>
inline constexpr bool TakesLength = std::is_same_v<T, CString> || std::is_same_v<T, CMACAddress> ||
                                    std::is_same_v<T, CIPV6Address> || std::is_same_v<T, CIPV6AddressVal>;

// The count column of a FIELD, checked against its member type.
template <class T> constexpr bool IsValidCount(unsigned count)
{
    if constexpr (std::is_same_v<T, CString>)
        return count > 0;
    else if constexpr (std::is_same_v<T, CMACAddress>)
        return count == 6;
    else if constexpr (std::is_same_v<T, CIPV6Address>)
        return count == 17;
    else if constexpr (std::is_same_v<T, CIPV6AddressVal>)
        return count == 16;
    else
        return count == 1;
}

template <class Word> int GetFlagBit(const Word& word, unsigned bit)
{
    using Unsigned = std::make_unsigned_t<Word>;
    return static_cast<int>((static_cast<Unsigned>(word) >> bit) & 1u);
}

template <class Word> void SetFlagBit(Word& word, unsigned bit, int value)
{
    using Unsigned = std::make_unsigned_t<Word>;
    const Unsigned mask = static_cast<Unsigned>(Unsigned(1) << bit);
    Unsigned bits = static_cast<Unsigned>(static_cast<Unsigned>(word) & static_cast<Unsigned>(~mask));
    if (value != 0)
        bits = static_cast<Unsigned>(bits | mask);
    word = static_cast<Word>(bits);
}
} // namespace sram_detail

// The elements of an element-list record, owned by the record. Positions are
// never empty: growing to an index makes zeroed elements up to it.
template <class Element> class CSRAMElementList
{
public:
    using ElementType = Element;
    static constexpr WORD MaxCount = 0xFFFF;

    WORD GetCount() const { return static_cast<WORD>(m_Elements.size()); }
    // The element at the index, made (with zeroed elements before it) when
    // the list is shorter.
    Element& Grow(WORD index)
    {
        if (index >= MaxCount)
            AfxThrowInvalidArgException();
        while (m_Elements.size() <= index)
            m_Elements.push_back(std::make_unique<Element>());
        return *m_Elements[index];
    }
    // The element at the index; a zeroed element beyond the list.
    const Element& Get(WORD index) const
    {
        static const Element zeroed;
        return index < m_Elements.size() ? *m_Elements[index] : zeroed;
    }
    // The element at the index, or NULL beyond the list.
    Element* GetAt(WORD index) const { return index < m_Elements.size() ? m_Elements[index].get() : NULL; }
    // Appends an element made by the caller (NULL is ignored).
    void Add(std::unique_ptr<Element> element)
    {
        if (element && m_Elements.size() < MaxCount)
            m_Elements.push_back(std::move(element));
    }
    void RemoveAll() { m_Elements.clear(); }

private:
    std::vector<std::unique_ptr<Element>> m_Elements;
};

// ---- The passes over a field list ----

#define SRAM_MEMBER(kind, ...) SRAM_MEMBER_##kind(__VA_ARGS__)
#define SRAM_MEMBER_FIELD(name, codec, count, Type, Printer, description, ...)                               \
    static_assert(sram_detail::IsValidCount<Type>(count), "field " #name ": count does not fit its type");   \
    Type name{__VA_ARGS__};
#define SRAM_MEMBER_ARRAY(name, codec, count, Type, Printer, description) Type name[count]{};
#define SRAM_MEMBER_TEXTS(name, codec, count, length, Printer, description) CString name[count];
#define SRAM_MEMBER_FLAG(word, flag, bit, description)
#define SRAM_MEMBER_PAD()

#define SRAM_ACCESSORS(kind, ...) SRAM_ACCESSORS_##kind(__VA_ARGS__)
#define SRAM_ACCESSORS_FIELD(name, codec, count, Type, Printer, description, ...)                            \
    Type get_##name() const                                                                                  \
    {                                                                                                        \
        return this->name;                                                                                   \
    }                                                                                                        \
    void set_##name(Type value)                                                                              \
    {                                                                                                        \
        this->name = value;                                                                                  \
    }
#define SRAM_ACCESSORS_ARRAY(name, codec, count, Type, Printer, description)                                 \
    Type get_##name(WORD index) const                                                                        \
    {                                                                                                        \
        return this->name[index];                                                                            \
    }                                                                                                        \
    void set_##name(Type value, WORD index)                                                                  \
    {                                                                                                        \
        this->name[index] = value;                                                                           \
    }
#define SRAM_ACCESSORS_TEXTS(name, codec, count, length, Printer, description)                               \
    CString get_##name(WORD index) const                                                                     \
    {                                                                                                        \
        return this->name[index];                                                                            \
    }                                                                                                        \
    void set_##name(CString value, WORD index)                                                               \
    {                                                                                                        \
        this->name[index] = value;                                                                           \
    }
#define SRAM_ACCESSORS_FLAG(word, flag, bit, description)                                                    \
    int get_##flag() const                                                                                   \
    {                                                                                                        \
        return sram_detail::GetFlagBit(this->word, bit);                                                     \
    }                                                                                                        \
    void set_##flag(int value)                                                                               \
    {                                                                                                        \
        sram_detail::SetFlagBit(this->word, bit, value);                                                     \
    }
#define SRAM_ACCESSORS_PAD()

// Context of SRAM_PROCESS: sram_self (the object holding the members),
// sram_array, sram_offset, sram_write.
#define SRAM_PROCESS(kind, ...) SRAM_PROCESS_##kind(__VA_ARGS__)
#define SRAM_PROCESS_FIELD(name, codec, count, Type, Printer, description, ...)                              \
    [&](auto& sram_member)                                                                                   \
    {                                                                                                        \
        if constexpr (sram_detail::TakesLength<std::remove_cvref_t<decltype(sram_member)>>)                  \
            this->process_##codec(sram_array, sram_write, sram_offset, sram_member,                          \
                                  static_cast<WORD>(count));                                                 \
        else                                                                                                 \
            this->process_##codec(sram_array, sram_write, sram_offset, sram_member);                         \
    }(sram_self.name);
#define SRAM_PROCESS_ARRAY(name, codec, count, Type, Printer, description)                                   \
    for (WORD sram_index = 0; sram_index < (count); ++sram_index)                                            \
        this->process_##codec(sram_array, sram_write, sram_offset, sram_self.name[sram_index]);
#define SRAM_PROCESS_TEXTS(name, codec, count, length, Printer, description)                                 \
    for (WORD sram_index = 0; sram_index < (count); ++sram_index)                                            \
        this->process_##codec(sram_array, sram_write, sram_offset, sram_self.name[sram_index],               \
                              static_cast<WORD>(length));
#define SRAM_PROCESS_FLAG(word, flag, bit, description)
#define SRAM_PROCESS_PAD()                                                                                   \
    this->ProcessPad(sram_array, sram_write, sram_offset, this->GetAlignment(SRAM_STRUCT));

// Context of SRAM_PRINT: sram_self and sram_file.
#define SRAM_PRINT(kind, ...) SRAM_PRINT_##kind(__VA_ARGS__)
#define SRAM_PRINT_FIELD(name, codec, count, Type, Printer, description, ...)                                \
    this->Print##Printer(sram_file, description, #name, sram_self.name, 1);
#define SRAM_PRINT_ARRAY(name, codec, count, Type, Printer, description)                                     \
    this->PrintArrayLabel(sram_file, description, #name);                                                    \
    for (WORD sram_index = 0; sram_index < (count); ++sram_index)                                            \
    {                                                                                                        \
        this->PrintArrayIndex(sram_file, sram_index);                                                        \
        this->Print##Printer(sram_self.name[sram_index], sram_file);                                         \
    }                                                                                                        \
    this->WriteCString("\n", sram_file);
#define SRAM_PRINT_TEXTS(name, codec, count, length, Printer, description)                                   \
    SRAM_PRINT_ARRAY(name, codec, count, CString, Printer, description)
#define SRAM_PRINT_FLAG(word, flag, bit, description)                                                        \
    this->PrintFlagLine(sram_file, description, #flag, sram_detail::GetFlagBit(sram_self.word, bit));
#define SRAM_PRINT_PAD()

// Element accessors on the record holding the list (index first; the setters
// grow the list to the index; the getters give a zeroed element's value
// beyond the list). Context: SRAMElements() returns the list.
#define SRAM_ELEMENT_ACCESSOR(kind, ...) SRAM_ELEMENT_ACCESSOR_##kind(__VA_ARGS__)
#define SRAM_ELEMENT_ACCESSOR_FIELD(name, codec, count, Type, Printer, description, ...)                     \
    Type get_##name(WORD index) const                                                                        \
    {                                                                                                        \
        return SRAMElements().Get(index).name;                                                               \
    }                                                                                                        \
    void set_##name(WORD index, Type value)                                                                  \
    {                                                                                                        \
        SRAMElements().Grow(index).name = value;                                                             \
    }
#define SRAM_ELEMENT_ACCESSOR_ARRAY(name, codec, count, Type, Printer, description)
#define SRAM_ELEMENT_ACCESSOR_TEXTS(name, codec, count, length, Printer, description)
#define SRAM_ELEMENT_ACCESSOR_FLAG(word, flag, bit, description)                                             \
    int get_##flag(WORD index) const                                                                         \
    {                                                                                                        \
        return sram_detail::GetFlagBit(SRAMElements().Get(index).word, bit);                                 \
    }                                                                                                        \
    void set_##flag(WORD index, int value)                                                                   \
    {                                                                                                        \
        sram_detail::SetFlagBit(SRAMElements().Grow(index).word, bit, value);                                \
    }
#define SRAM_ELEMENT_ACCESSOR_PAD()

// The same with the value first and the index last.
#define SRAM_ELEMENT_ACCESSOR_VF(kind, ...) SRAM_ELEMENT_ACCESSOR_VF_##kind(__VA_ARGS__)
#define SRAM_ELEMENT_ACCESSOR_VF_FIELD(name, codec, count, Type, Printer, description, ...)                  \
    Type get_##name(WORD index) const                                                                        \
    {                                                                                                        \
        return SRAMElements().Get(index).name;                                                               \
    }                                                                                                        \
    void set_##name(Type value, WORD index)                                                                  \
    {                                                                                                        \
        SRAMElements().Grow(index).name = value;                                                             \
    }
#define SRAM_ELEMENT_ACCESSOR_VF_ARRAY(name, codec, count, Type, Printer, description)
#define SRAM_ELEMENT_ACCESSOR_VF_TEXTS(name, codec, count, length, Printer, description)
#define SRAM_ELEMENT_ACCESSOR_VF_FLAG(word, flag, bit, description)                                          \
    int get_##flag(WORD index) const                                                                         \
    {                                                                                                        \
        return sram_detail::GetFlagBit(SRAMElements().Get(index).word, bit);                                 \
    }                                                                                                        \
    void set_##flag(int value, WORD index)                                                                   \
    {                                                                                                        \
        sram_detail::SetFlagBit(SRAMElements().Grow(index).word, bit, value);                                \
    }
#define SRAM_ELEMENT_ACCESSOR_VF_PAD()

// ---- Building blocks ----

// The block and record numbers of a record class (the factory's key) and a
// constructor that sets them.
#define SRAM_RECORD_NUMBERS(Class, Block, Record)                                                            \
    static constexpr BYTE BlockNumber = Block;                                                               \
    static constexpr BYTE RecordNumber = Record;                                                             \
    Class()                                                                                                  \
    {                                                                                                        \
        SetBlockNum(BlockNumber);                                                                            \
        SetRecordNum(RecordNumber);                                                                          \
    }

// The members and accessors of a field list, in a class body.
#define SRAM_FIELD_MEMBERS(FIELDS)                                                                           \
    FIELDS(SRAM_MEMBER)                                                                                      \
    FIELDS(SRAM_ACCESSORS)

// Statements coding the fields of a list held by object (a record or an
// element), inside a member function of the record.
#define SRAM_PROCESS_FIELDS(FIELDS, object, array, offset, write)                                            \
    do                                                                                                       \
    {                                                                                                        \
        auto& sram_self = (object);                                                                          \
        CByteArray& sram_array = (array);                                                                    \
        UINT& sram_offset = (offset);                                                                        \
        const BOOL sram_write = (write);                                                                     \
        (void)sram_self;                                                                                     \
        (void)sram_array;                                                                                    \
        (void)sram_offset;                                                                                   \
        (void)sram_write;                                                                                    \
        FIELDS(SRAM_PROCESS)                                                                                 \
    } while (0)

// Statements writing the listing lines of the fields of a list held by object.
#define SRAM_PRINT_FIELDS(FIELDS, object, file)                                                              \
    do                                                                                                       \
    {                                                                                                        \
        const auto& sram_self = (object);                                                                    \
        CFile* sram_file = (file);                                                                           \
        (void)sram_self;                                                                                     \
        (void)sram_file;                                                                                     \
        FIELDS(SRAM_PRINT)                                                                                   \
    } while (0)

// An element class of an element-list record: the members of the list.
#define SRAM_ELEMENT(Class, FIELDS)                                                                          \
    class AFX_EXT_CLASS Class : public CObject                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        Class() = default;                                                                                   \
        FIELDS(SRAM_MEMBER)                                                                                  \
    }

// The indexed accessors of the element fields of list, a
// CSRAMElementList (one list per record): SRAM_ELEMENT_ACCESSORS(list, FIELDS)
// or, naming the element class, SRAM_ELEMENT_ACCESSORS(Element, list, FIELDS).
#define SRAM_ELEMENT_ACCESSORS(...)                                                                          \
    SRAM_SELECT_BY_COUNT(__VA_ARGS__, SRAM_ELEMENT_ACCESSORS_TYPED, SRAM_ELEMENT_ACCESSORS_LIST, )           \
    (__VA_ARGS__)
#define SRAM_ELEMENT_ACCESSORS_VALUE_FIRST(...)                                                              \
    SRAM_SELECT_BY_COUNT(__VA_ARGS__, SRAM_ELEMENT_ACCESSORS_VALUE_FIRST_TYPED,                              \
                         SRAM_ELEMENT_ACCESSORS_VALUE_FIRST_LIST, )                                          \
    (__VA_ARGS__)
#define SRAM_SELECT_BY_COUNT(_1, _2, _3, NAME, ...) NAME

// The list's getter comes first: the accessors' bodies deduce its type.
#define SRAM_ELEMENT_LIST_GETTER(list)                                                                       \
private:                                                                                                     \
    auto& SRAMElements()                                                                                     \
    {                                                                                                        \
        return list;                                                                                         \
    }                                                                                                        \
    const auto& SRAMElements() const                                                                         \
    {                                                                                                        \
        return list;                                                                                         \
    }                                                                                                        \
                                                                                                             \
public:
#define SRAM_ELEMENT_ACCESSORS_LIST(list, FIELDS)                                                            \
    SRAM_ELEMENT_LIST_GETTER(list)                                                                           \
    FIELDS(SRAM_ELEMENT_ACCESSOR)
#define SRAM_ELEMENT_ACCESSORS_TYPED(Element, list, FIELDS) SRAM_ELEMENT_ACCESSORS_LIST(list, FIELDS)
#define SRAM_ELEMENT_ACCESSORS_VALUE_FIRST_LIST(list, FIELDS)                                                \
    SRAM_ELEMENT_LIST_GETTER(list)                                                                           \
    FIELDS(SRAM_ELEMENT_ACCESSOR_VF)
#define SRAM_ELEMENT_ACCESSORS_VALUE_FIRST_TYPED(Element, list, FIELDS)                                      \
    SRAM_ELEMENT_ACCESSORS_VALUE_FIRST_LIST(list, FIELDS)

// ---- Whole record classes ----

// A regular record: block and record numbers with their SR_ symbols (the
// listing's header line names the symbols), the field list.
#define SRAM_RECORD(Class, PrintName, BlockSymbol, Block, RecordSymbol, Record, FIELDS)                      \
    class AFX_EXT_CLASS Class : public CSRAMRecord                                                           \
    {                                                                                                        \
    public:                                                                                                  \
        SRAM_RECORD_NUMBERS(Class, Block, Record)                                                            \
        SRAM_FIELD_MEMBERS(FIELDS)                                                                           \
        void ProcessRecord(CByteArray& array, UINT& offset, BOOL write) override                             \
        {                                                                                                    \
            SRAM_PROCESS_FIELDS(FIELDS, *this, array, offset, write);                                        \
        }                                                                                                    \
        void PrintRecord(CFile* file) override                                                               \
        {                                                                                                    \
            PrintHeaderLine(file,                                                                            \
                            "\n" PrintName " Record: Block = " #BlockSymbol "(%d), Type = " #RecordSymbol    \
                            "(%d)\n",                                                                        \
                            BlockNumber, RecordNumber);                                                      \
            SRAM_PRINT_FIELDS(FIELDS, *this, file);                                                          \
            WriteCString("\n", file);                                                                        \
        }                                                                                                    \
    }

// A record without a body: its presence is its whole content.
#define SRAM_NO_FIELDS(X)
#define SRAM_EMPTY_RECORD(Class, PrintName, BlockSymbol, Block, RecordSymbol, Record)                        \
    SRAM_RECORD(Class, PrintName, BlockSymbol, Block, RecordSymbol, Record, SRAM_NO_FIELDS)

// One line of the factory's table.
struct SRAMFactoryEntry
{
    WORD key; // block number * 256 + record number
    CSRAMRecord* (*create)();
};
#define SRAM_FACTORY_ENTRY(Class)                                                                            \
    SRAMFactoryEntry                                                                                         \
    {                                                                                                        \
        static_cast<WORD>(Class::BlockNumber * 256 + Class::RecordNumber),                                   \
            []() -> CSRAMRecord* { return new Class; }                                                       \
    }

// Every key of the factory's table, in ascending order.
AFX_EXT_API std::vector<WORD> SRAMFactoryKeys();
