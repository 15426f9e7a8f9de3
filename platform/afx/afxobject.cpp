/*
 * Keeps one process-wide registry of the modules' runtime-class lists, and finds classes in it by
 * name. AFX_CLASSINIT constructors call AfxRegisterRuntimeClass, which appends the class to its
 * module's linked list and records the module the first time. Destructors undo this and drop a
 * module once its list is empty. AfxFindRuntimeClass builds a search order from these records and
 * walks the linked lists while holding the single registry mutex, which every registry access
 * takes.
 */
#include "platform/afx/afxobject.h"
#include "platform/afx/afxarchive.h"
#include "platform/afx/afxdump.h"

#include <algorithm>
#include <cstring>
#include <link.h>
#include <mutex>
#include <vector>

namespace
{

// The modules' class lists in load order (the order in which their first
// class registered, which is the order in which their static initialisers
// ran), with whether the module is the program.
struct ModuleRecord
{
    AFX_MODULE_CLASS_LIST* list;
    // Found from whether the list variable's own address lies in the main program, because each
    // module's list lives in that module's data.
    bool isProgram;
};

struct Registry
{
    std::mutex mutex;
    std::vector<ModuleRecord> modules;
};

Registry& GetRegistry()
{
    // Never destroyed: modules unregister from static destructors that may run
    // after this library's.
    static Registry* registry = new Registry;
    return *registry;
}

// Whether an address lies in the main program (the first object that
// dl_iterate_phdr reports).
bool IsInMainProgram(const void* address)
{
    struct Search
    {
        ElfW(Addr) address;
        bool found;
    } search{reinterpret_cast<ElfW(Addr)>(address), false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int
        {
            auto* s = static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type != PT_LOAD)
                    continue;
                // dlpi_addr is the load bias, so adding p_vaddr gives where this PT_LOAD segment
                // sits in memory, and p_memsz also covers its zero-filled tail.
                const ElfW(Addr) start = info->dlpi_addr + header.p_vaddr;
                if (s->address >= start && s->address < start + header.p_memsz)
                {
                    s->found = true;
                    break;
                }
            }
            return 1; // the main program comes first: stop after it
        },
        &search);
    return search.found;
}

// Returns the first class in list order that has exactly this name, and with preferredBase the
// first one that also derives from it. A class counts as derived from itself.
CRuntimeClass* FindInList(const AFX_MODULE_CLASS_LIST* list, LPCSTR name, const CRuntimeClass* preferredBase)
{
    for (CRuntimeClass* pClass = list->m_pFirstClass; pClass != NULL; pClass = pClass->m_pNextClass)
    {
        if (std::strcmp(pClass->m_lpszClassName, name) == 0 &&
            (preferredBase == NULL || pClass->IsDerivedFrom(preferredBase)))
            return pClass;
    }
    return NULL;
}

} // namespace

void AfxRegisterRuntimeClass(AFX_MODULE_CLASS_LIST* pModule, CRuntimeClass* pClass)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Registering a class twice does nothing. Without this check, the reset of its link below
    // would cut the list at that class.
    for (CRuntimeClass* p = pModule->m_pFirstClass; p != NULL; p = p->m_pNextClass)
    {
        if (p == pClass)
            return;
    }
    // Appended, so that the first definition of a name in a module wins.
    pClass->m_pNextClass = NULL;
    CRuntimeClass** ppLink = &pModule->m_pFirstClass;
    while (*ppLink != NULL)
        ppLink = &(*ppLink)->m_pNextClass;
    *ppLink = pClass;
    // Only the first class records the module, so the module's place in the load order is where
    // its static initialisers first ran.
    if (!pModule->m_bRecorded)
    {
        pModule->m_bRecorded = TRUE;
        registry.modules.push_back(ModuleRecord{pModule, IsInMainProgram(pModule)});
    }
}

void AfxUnregisterRuntimeClass(AFX_MODULE_CLASS_LIST* pModule, CRuntimeClass* pClass)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Walks the links rather than the nodes, so the head and inner entries are unlinked the same
    // way. A class that is not in the list leaves the list unchanged.
    for (CRuntimeClass** ppLink = &pModule->m_pFirstClass; *ppLink != NULL; ppLink = &(*ppLink)->m_pNextClass)
    {
        if (*ppLink == pClass)
        {
            *ppLink = pClass->m_pNextClass;
            pClass->m_pNextClass = NULL;
            break;
        }
    }
    // Once a module's last class is gone, the module leaves the load order and its flag is
    // cleared. If it is loaded again, it is recorded anew at the end.
    if (pModule->m_pFirstClass == NULL && pModule->m_bRecorded)
    {
        pModule->m_bRecorded = FALSE;
        auto& modules = registry.modules;
        modules.erase(std::remove_if(modules.begin(), modules.end(),
                                     [pModule](const ModuleRecord& record)
                                     { return record.list == pModule; }),
                      modules.end());
    }
}

CRuntimeClass* AfxFindRuntimeClass(const AFX_MODULE_CLASS_LIST* pCallerModule, LPCSTR lpszClassName,
                                   const CRuntimeClass* pPreferredBase,
                                   const AFX_MODULE_CLASS_LIST* pSecondModule)
{
    if (lpszClassName == NULL)
        return NULL;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);

    // Search order: the caller, the second module, the shared libraries in
    // load order, programs.
    std::vector<const AFX_MODULE_CLASS_LIST*> order;
    order.reserve(registry.modules.size() + 2);
    if (pCallerModule != NULL)
        order.push_back(pCallerModule);
    if (pSecondModule != NULL && pSecondModule != pCallerModule)
        order.push_back(pSecondModule);
    // Modules that are already placed first are skipped below, so no list is searched twice.
    const auto listed = [&](const AFX_MODULE_CLASS_LIST* list)
    { return list == pCallerModule || list == pSecondModule; };
    for (const ModuleRecord& record : registry.modules)
    {
        if (!record.isProgram && !listed(record.list))
            order.push_back(record.list);
    }
    for (const ModuleRecord& record : registry.modules)
    {
        if (record.isProgram && !listed(record.list))
            order.push_back(record.list);
    }

    // There are two passes. With a base, every module is first searched for a class of that name
    // derived from the base, and only then for any class of that name. For example, if the caller
    // has a CFoo that does not derive from the base and a library has a CFoo that does, the
    // library's class is returned.
    if (pPreferredBase != NULL)
    {
        for (const AFX_MODULE_CLASS_LIST* list : order)
        {
            if (CRuntimeClass* pClass = FindInList(list, lpszClassName, pPreferredBase))
                return pClass;
        }
    }
    for (const AFX_MODULE_CLASS_LIST* list : order)
    {
        if (CRuntimeClass* pClass = FindInList(list, lpszClassName, NULL))
            return pClass;
    }
    return NULL;
}

int AfxGetModuleClassListCount()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return static_cast<int>(registry.modules.size());
}

// ---------------------------------------------------------------------------
// CRuntimeClass

CObject* CRuntimeClass::CreateObject() const
{
    // Classes from IMPLEMENT_DYNAMIC have no factory, so they give NULL instead of an object.
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Follows m_pBaseClass up to CObject, whose base is NULL, and the starting class itself also
    // matches.
    for (const CRuntimeClass* pClass = this; pClass != NULL; pClass = pClass->m_pBaseClass)
    {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// CObject

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, NULL, NULL,
                                       NULL};
static const AFX_CLASSINIT afxClassInit_CObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

CObject::~CObject() = default;

BOOL CObject::IsSerializable() const
{
    // IMPLEMENT_DYNAMIC, IMPLEMENT_DYNCREATE and CObject use 0xFFFF, and any other schema counts
    // as serialisable.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext& dc) const
{
    // Uses the dynamic class, so it writes "a CFoo at" followed by the address without CFoo
    // overriding Dump.
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    // A NULL pointer and an object of another class both give NULL, so callers test only one
    // result.
    if (pObject != NULL && pObject->IsKindOf(pClass))
        return pObject;
    return NULL;
}

CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    // Checks the class only through ASSERT and returns the pointer as given.
    ASSERT(pObject == NULL || pObject->IsKindOf(pClass));
    (void)pClass;
    return pObject;
}
