// The MIB: the in-memory node tree that names and printers walk, its archive form (`CTree` and `CEnum`
// objects held by a `CMIB`) and the compiled MIB file that `CMIB::Initialize` loads.
//
// The compiled file is the archive of `CMIB::Serialize` and is outside input: counts and lengths beyond
// the file, classes other than "CTree" and "CEnum", schemas other than 1, objects referred to twice and
// labels longer than a node holds are refused with a `CArchiveException` (turned into a `CSNMPException`
// by `Initialize`).
#pragma once

#include "netmgmt/pdu.h"
#include "platform/afx/afx.h"

// Longest label a node holds (its buffer keeps the terminating NUL as well).
constexpr int MIB_MAX_LABEL = 63;

// MIB type codes, stored in nodes and in the compiled file.
constexpr int MIB_TYPE_OTHER = 0;
constexpr int MIB_TYPE_OBJID = 1;
constexpr int MIB_TYPE_OCTETSTR = 2;
constexpr int MIB_TYPE_INTEGER = 3;
constexpr int MIB_TYPE_NETADDR = 4;
constexpr int MIB_TYPE_IPADDR = 5;
constexpr int MIB_TYPE_COUNTER = 6;
constexpr int MIB_TYPE_GAUGE = 7;
constexpr int MIB_TYPE_TIMETICKS = 8;
constexpr int MIB_TYPE_OPAQUE = 9;
constexpr int MIB_TYPE_NULL = 10;
constexpr int MIB_TYPE_COUNTER64 = 11;
constexpr int MIB_TYPE_BITSTRING = 12;
constexpr int MIB_TYPE_NSAPADDRESS = 13;
constexpr int MIB_TYPE_UINTEGER = 14;

// One enumeration entry of a node.
struct AFX_EXT_CLASS enum_list
{
    enum_list* next;
    int value;
    char* label; // heap copy (new[])
};

// Renders a value as text, with the node's enumeration.
using value_printer = void (*)(CString& out, const var_bind& variable, const enum_list* enums);

// One MIB node.
struct AFX_EXT_CLASS tree
{
    tree* first_child;
    tree* next_sibling;
    tree* parent;
    char label[MIB_MAX_LABEL + 1];
    DWORD subid;
    int type;
    enum_list* enums;
    value_printer printer; // chosen from the type when the tree becomes current
    char* description;     // never holds text
};

// A node and an enumeration entry with every field zero (NULL pointers, empty label).
AFX_EXT_API tree* new_tree_node();
AFX_EXT_API enum_list* new_enum_entry(int value, const char* label);

class AFX_EXT_CLASS CEnum : public CObject
{
    DECLARE_SERIAL(CEnum)
public:
    CEnum();
    explicit CEnum(const enum_list* entry);
    ~CEnum() override;

    void SetValue(int nValue) { m_nValue = nValue; }
    void SetLabel(LPCTSTR lpszLabel) { m_strLabel = lpszLabel; }
    int GetValue() const { return m_nValue; }
    CString GetLabel() const { return m_strLabel; }

    void Serialize(CArchive& ar) override;
    // Fills the entry with the value, a new heap copy of the label and a NULL next.
    void Copy(enum_list* entry) const;

    int m_nValue;
    CString m_strLabel;

    // Loading bookkeeping: an object is taken into a list once, after its own data was read.
    int m_nLoadState = 0;
};

class AFX_EXT_CLASS CTree : public CObject
{
    DECLARE_SERIAL(CTree)
public:
    CTree();
    CTree(CTree* pParent, const tree* node);
    ~CTree() override;

    void AddTree(CTree* pChild);
    void AddEnum(CEnum* pEnum); // at the head of the list

    unsigned long GetSubID() const { return m_nSubID; }
    int GetType() const { return m_nType; }
    CTree* GetParent() const { return m_pParent; }
    CString GetLabel() const { return m_strLabel; }
    CString GetDescription() const { return m_strDescription; }

    void Serialize(CArchive& ar) override;
    // Fills `out` from this object and its descendants, with `parent` as its parent.
    void Copy(tree* parent, tree* out) const;

    CTree* m_pParent;
    CString m_strLabel;
    unsigned long m_nSubID;
    int m_nType;
    CString m_strDescription;
    CObList m_listEnums;
    CObList m_listChildren;

    // Loading bookkeeping, as for CEnum.
    int m_nLoadState = 0;
};

class AFX_EXT_CLASS CMIB : public CObject
{
    DECLARE_SERIAL(CMIB)
public:
    CMIB();
    ~CMIB() override;

    // Loads the compiled MIB (registry value "MIB", else "qmk.mib" found by the file search), builds the
    // node tree and makes it current; returns the current tree root. A second call replaces the tree.
    tree* Initialize();

    // Parses a MIB text file; NULL when it cannot be opened, `CSNMPException` on every parse error.
    tree* Read(LPCTSTR lpszFileName);

    // Replaces the list by `CTree` copies of the node tree (the tree itself stays the caller's).
    void BuildFromMIB(tree* root);
    // Builds the node tree from the list and makes it the current tree.
    tree* BuildToMIB();

    void Serialize(CArchive& ar) override;

    // Frees a chain of nodes with their descendants, enumeration entries and texts.
    static void DeleteTree(tree* node);

    // Plain field reads.
    static tree* GetTree();
    static tree* GetChild(const tree* node) { return node->first_child; }
    static tree* GetNext(const tree* node) { return node->next_sibling; }
    static tree* GetParent(const tree* node) { return node->parent; }
    static const char* GetLabel(const tree* node) { return node->label; }
    static int GetSubID(const tree* node) { return static_cast<int>(node->subid); }
    static int GetType(const tree* node) { return node->type; }
    static const char* GetDescription(const tree* node) { return node->description; }
    static enum_list* GetEnums(const tree* node) { return node->enums; }
    static enum_list* GetNextEnum(const enum_list* entry) { return entry->next; }
    static int GetValue(const enum_list* entry) { return entry->value; }
    static const char* GetLabel(const enum_list* entry) { return entry->label; }

    tree* m_pTree;
    CObList m_listTrees;

private:
    void DeleteTrees();
    static void BuildEnums(CTree* pTree, const tree* node);
    static void BuildChildren(CTree* pTree, const tree* node);
};

// Default name of the compiled MIB file.
constexpr const char* MIB_DEFAULT_FILE = "qmk.mib";
// Where the SNMP settings live under HKEY_LOCAL_MACHINE.
constexpr const char* SNMP_SETTINGS_KEY =
    "Software\\Quellmark\\Orrindel Router Configurator\\CurrentVersion\\SNMP";
