// MIB classes, their archive form and the loading of the compiled MIB file.
#include "netmgmt/mib.h"

#include "netmgmt/mibnames.h"
#include "netmgmt/mibparse.h"
#include "netmgmt/party.h"
#include "netmgmt/snmpexception.h"
#include "platform/win/files.h"
#include "platform/win/registry.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Allocates with new[], matching the delete[] in DeleteTree. text must be null-terminated, and the
// copy includes the terminator.
char* copy_text(const char* text)
{
    std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Load states of archive objects: an object may be taken into a list only once, after its own data was
// read completely, so a compiled file cannot make one object the child of two nodes or of itself.
constexpr int LOAD_READING = 1;
constexpr int LOAD_READ = 2;
constexpr int LOAD_TAKEN = 3;

// Accepts only an object whose Serialize has finished and which no list holds yet. NULL, an object
// still being read (a reference back to an ancestor) and one already taken all throw badIndex.
// Example: a child listed twice is LOAD_TAKEN the second time.
template <class T> T* take_loaded(T* object, CArchive& ar)
{
    if (object == NULL || object->m_nLoadState != LOAD_READ)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    object->m_nLoadState = LOAD_TAKEN;
    return object;
}

// Deletes each element, then empties the list; CTree's destructor frees whole subtrees this way.
void delete_objects(CObList& list)
{
    for (POSITION position = list.GetHeadPosition(); position != NULL;)
        delete list.GetNext(position);
    list.RemoveAll();
}

void store_list(CArchive& ar, const CObList& list)
{
    // The count goes before the objects, so the loader knows how many pointers to read back.
    ar.WriteCount(static_cast<DWORD>(list.GetCount()));
    for (POSITION position = list.GetHeadPosition(); position != NULL;)
        ar << list.GetNext(position);
}

void store_label(CArchive& ar, const CString& label)
{
    ar << label;
}

void load_label(CArchive& ar, CString& label)
{
    ar >> label;
    // Longer labels are refused at load, since CTree::Copy copies at most MIB_MAX_LABEL characters
    // into a node.
    if (label.GetLength() > MIB_MAX_LABEL)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

} // namespace

tree* new_tree_node()
{
    tree* node = new tree;
    // Zero-filled, so every pointer starts null and the label starts empty before the builders set
    // fields.
    std::memset(node, 0, sizeof *node);
    return node;
}

enum_list* new_enum_entry(int value, const char* label)
{
    enum_list* entry = new enum_list;
    entry->next = nullptr;
    entry->value = value;
    // The label is a heap copy that DeleteTree frees with delete[].
    entry->label = copy_text(label);
    return entry;
}

// ---------------------------------------------------------------------------
// CEnum

IMPLEMENT_SERIAL(CEnum, CObject, 1)

CEnum::CEnum() : m_nValue(0) {}

CEnum::CEnum(const enum_list* entry) : m_nValue(entry->value), m_strLabel(entry->label) {}

CEnum::~CEnum() = default;

void CEnum::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<LONG>(m_nValue);
        store_label(ar, m_strLabel);
        return;
    }
    // While LOAD_READING, take_loaded refuses this object if the archive hands it out before this
    // method returns.
    m_nLoadState = LOAD_READING;
    LONG value = 0;
    ar >> value;
    m_nValue = static_cast<int>(value);
    load_label(ar, m_strLabel);
    m_nLoadState = LOAD_READ;
}

// Allocates a fresh label copy and clears next, leaving the linking to the caller.
void CEnum::Copy(enum_list* entry) const
{
    entry->value = m_nValue;
    entry->label = copy_text(m_strLabel);
    entry->next = nullptr;
}

// ---------------------------------------------------------------------------
// CTree

IMPLEMENT_SERIAL(CTree, CObject, 1)

CTree::CTree() : m_pParent(NULL), m_nSubID(1), m_nType(0) {}

CTree::CTree(CTree* pParent, const tree* node)
    : m_pParent(pParent), m_strLabel(node->label), m_nSubID(node->subid), m_nType(node->type),
      m_strDescription(node->description != nullptr ? node->description : "")
{
}

CTree::~CTree()
{
    delete_objects(m_listEnums);
    delete_objects(m_listChildren);
}

void CTree::AddTree(CTree* pChild)
{
    m_listChildren.AddTail(pChild);
}

void CTree::AddEnum(CEnum* pEnum)
{
    // Reverses the order. Example: node enums a, b, c become the list c, b, a, and Copy's
    // prepending turns that back into a, b, c.
    m_listEnums.AddHead(pEnum);
}

void CTree::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        store_label(ar, m_strLabel);
        ar << static_cast<DWORD>(m_nSubID);
        ar << static_cast<DWORD>(m_nType);
        // Enums, then children, which is the order the loader reads them.
        store_list(ar, m_listEnums);
        store_list(ar, m_listChildren);
        return;
    }
    // A child that refers back to this node while it is being read is refused by take_loaded.
    m_nLoadState = LOAD_READING;
    load_label(ar, m_strLabel);
    DWORD subid = 0;
    DWORD type = 0;
    ar >> subid >> type;
    m_nSubID = subid;
    m_nType = static_cast<int>(type);
    // Each pointer read passes take_loaded before it is listed. A throw leaves the children
    // already read owned by this node.
    for (DWORD count = ar.ReadCount(); count > 0; --count)
    {
        CEnum* pEnum = NULL;
        ar >> pEnum;
        m_listEnums.AddTail(take_loaded(pEnum, ar));
    }
    for (DWORD count = ar.ReadCount(); count > 0; --count)
    {
        CTree* pChild = NULL;
        ar >> pChild;
        m_listChildren.AddTail(take_loaded(pChild, ar));
    }
    m_nLoadState = LOAD_READ;
}

// Fills out and its whole subtree with an explicit stack. Each child node is allocated and chained
// in list order before its own step runs; the stack then fills the last child first, which leaves
// the links unchanged.
void CTree::Copy(tree* parent, tree* out) const
{
    // Iterative, so that the depth of the tree costs no stack.
    struct Step
    {
        const CTree* source;
        tree* parent;
        tree* out;
    };
    // Each node's sibling link is set by its parent's step (the caller chains the first node).
    out->next_sibling = nullptr;
    std::vector<Step> pending{{this, parent, out}};
    while (!pending.empty())
    {
        Step step = pending.back();
        pending.pop_back();
        tree* node = step.out;
        node->parent = step.parent;
        // Zeroing first leaves every byte after the copied label null.
        std::memset(node->label, 0, sizeof node->label);
        std::strncpy(node->label, step.source->m_strLabel, MIB_MAX_LABEL);
        node->subid = static_cast<DWORD>(step.source->m_nSubID);
        node->type = step.source->m_nType;
        node->first_child = nullptr;
        node->enums = nullptr;
        node->printer = nullptr;
        node->description = nullptr;
        tree* last = nullptr;
        for (POSITION position = step.source->m_listChildren.GetHeadPosition(); position != NULL;)
        {
            const CTree* child = static_cast<const CTree*>(step.source->m_listChildren.GetNext(position));
            tree* childNode = new_tree_node();
            if (last == nullptr)
                node->first_child = childNode;
            else
                last->next_sibling = childNode;
            last = childNode;
            pending.push_back({child, node, childNode});
        }
        // Entries go to the head: the list holds them in reverse order of the MIB text.
        for (POSITION position = step.source->m_listEnums.GetHeadPosition(); position != NULL;)
        {
            const CEnum* pEnum = static_cast<const CEnum*>(step.source->m_listEnums.GetNext(position));
            enum_list* entry = new enum_list;
            pEnum->Copy(entry);
            entry->next = node->enums;
            node->enums = entry;
        }
    }
}

// ---------------------------------------------------------------------------
// CMIB

IMPLEMENT_SERIAL(CMIB, CObject, 1)

CMIB::CMIB() : m_pTree(NULL) {}

// Frees the CTree lists, then releases and deletes the built tree; DeleteTree returns at once for
// NULL.
CMIB::~CMIB()
{
    DeleteTrees();
    mib_release_tree(m_pTree);
    DeleteTree(m_pTree);
}

void CMIB::DeleteTrees()
{
    delete_objects(m_listTrees);
}

tree* CMIB::GetTree()
{
    return mib_current_tree();
}

// Chooses a registry string naming an existing non-directory file, otherwise the path OpenFile
// finds for MIB_DEFAULT_FILE, otherwise the bare default name. It then loads the archive, builds
// the tree and reads the configuration files.
tree* CMIB::Initialize()
{
    CString fileName = MIB_DEFAULT_FILE;
    bool found = false;
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, SNMP_SETTINGS_KEY, 0, KEY_READ, &hKey) == ERROR_SUCCESS)
    {
        // Only a string value counts as a file name.
        BYTE value[MAX_PATH + 1] = {};
        // One byte under the buffer size, so a full value is still followed by a zero; strnlen
        // also stops at size.
        DWORD size = MAX_PATH;
        DWORD type = 0;
        if (RegQueryValueEx(hKey, "MIB", NULL, &type, value, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0)
        {
            CString named(reinterpret_cast<const char*>(value),
                          static_cast<int>(strnlen(reinterpret_cast<const char*>(value), size)));
            if (!named.IsEmpty() && GetFileAttributes(named) != INVALID_FILE_ATTRIBUTES &&
                (GetFileAttributes(named) & FILE_ATTRIBUTE_DIRECTORY) == 0)
            {
                fileName = named;
                found = true;
            }
        }
        RegCloseKey(hKey);
    }
    if (!found)
    {
        OFSTRUCT search{};
        if (OpenFile(MIB_DEFAULT_FILE, &search, OF_EXIST) != HFILE_ERROR)
            fileName = search.szPathName;
    }

    // A second call replaces what the first one loaded.
    DeleteTrees();
    mib_release_tree(m_pTree);
    DeleteTree(m_pTree);
    m_pTree = NULL;
    try
    {
        CFile file(fileName, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load, 4096);
        ar.m_strFileName = file.GetFilePath();
        Serialize(ar);
        ar.Close();
        file.Close();
    }
    catch (CSNMPException*)
    {
        // Partly loaded trees are freed before rethrowing; m_pTree is already NULL.
        DeleteTrees();
        throw;
    }
    catch (CException* e)
    {
        // Other MFC exceptions become a CSNMPException: the message is copied out first, because
        // the caught object must be Deleted.
        DeleteTrees();
        char message[1024] = {};
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        throw new CSNMPException(message, SNMP_EXCEPTION_CODE);
    }
    // Reached only after a complete load; turns the loaded CTree lists into tree nodes.
    BuildToMIB();
    // The party, context and access configuration from the current directory; missing files are skipped.
    read_party_file("party.conf");
    read_context_file("context.conf");
    read_acl_file("acl.conf");
    return mib_current_tree();
}

tree* CMIB::Read(LPCTSTR lpszFileName)
{
    // Reads the whole file as bytes. A file that cannot be opened gives NULL without throwing.
    std::ifstream stream(win::NativePath(lpszFileName), std::ios::binary);
    if (!stream)
        return NULL;
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return read_mib_text(text);
}

void CMIB::BuildEnums(CTree* pTree, const tree* node)
{
    for (const enum_list* entry = node->enums; entry != nullptr; entry = entry->next)
        pTree->AddEnum(new CEnum(entry));
}

// Each node's children are created and linked in order, then pushed reversed, so the first child
// is expanded next without recursion.
void CMIB::BuildChildren(CTree* pTree, const tree* node)
{
    struct Step
    {
        CTree* target;
        const tree* node;
    };
    std::vector<Step> pending{{pTree, node}};
    while (!pending.empty())
    {
        Step step = pending.back();
        pending.pop_back();
        std::vector<Step> children;
        for (const tree* child = step.node->first_child; child != nullptr; child = child->next_sibling)
        {
            CTree* pChild = new CTree(step.target, child);
            BuildEnums(pChild, child);
            step.target->AddTree(pChild);
            children.push_back({pChild, child});
        }
        // Example: children A, B, C are pushed as C, B, A, so A pops first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void CMIB::BuildFromMIB(tree* root)
{
    // Replaces any earlier lists. root and its siblings become top-level CTrees with no parent.
    DeleteTrees();
    for (const tree* node = root; node != nullptr; node = node->next_sibling)
    {
        CTree* pTree = new CTree(NULL, node);
        BuildEnums(pTree, node);
        m_listTrees.AddTail(pTree);
        BuildChildren(pTree, node);
    }
}

tree* CMIB::BuildToMIB()
{
    // A tree built before from this list is replaced.
    mib_release_tree(m_pTree);
    DeleteTree(m_pTree);
    m_pTree = NULL;
    tree* last = NULL;
    for (POSITION position = m_listTrees.GetHeadPosition(); position != NULL;)
    {
        const CTree* pTree = static_cast<const CTree*>(m_listTrees.GetNext(position));
        tree* node = new_tree_node();
        pTree->Copy(NULL, node);
        if (last == NULL)
            m_pTree = node;
        else
            last->next_sibling = node;
        last = node;
    }
    // Also called for an empty list, with a NULL tree.
    mib_finish_setup(m_pTree);
    return m_pTree;
}

void CMIB::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        store_list(ar, m_listTrees);
        return;
    }
    // Each top-level tree must pass take_loaded, so no tree can also appear as another's child.
    for (DWORD count = ar.ReadCount(); count > 0; --count)
    {
        CTree* pTree = NULL;
        ar >> pTree;
        m_listTrees.AddTail(take_loaded(pTree, ar));
    }
}

// Frees the node, its siblings and all descendants with an explicit stack. next and child are read
// before the node is deleted.
void CMIB::DeleteTree(tree* node)
{
    std::vector<tree*> pending;
    if (node != nullptr)
        pending.push_back(node);
    while (!pending.empty())
    {
        tree* current = pending.back();
        pending.pop_back();
        tree* next = current->next_sibling;
        tree* child = current->first_child;
        for (enum_list* entry = current->enums; entry != nullptr;)
        {
            enum_list* following = entry->next;
            delete[] entry->label;
            delete entry;
            entry = following;
        }
        delete[] current->description;
        delete current;
        if (next != nullptr)
            pending.push_back(next);
        if (child != nullptr)
            pending.push_back(child);
    }
}
