// CObject and runtime classes.
//
// Every shared library and program keeps its own list of runtime classes: the
// list is a header-defined variable with hidden visibility, so each module that
// includes this header has its own copy, and the IMPLEMENT_ macros register a
// class in the list of the module that implements it when the module loads.
// The lists themselves are recorded by libplatform_afx in load order. A look-up
// by name (CRuntimeClass::FromName, CArchive::ReadObject) searches the calling
// module first, then the shared libraries in load order, then programs; where
// the caller asks for a class derived from a given base, a class of that name
// which derives from it is preferred.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/afxstr.h"

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef PASCAL
#define PASCAL
#endif

// Positions of the collections.
struct AFX_POSITION_TAG
{
};
using POSITION = AFX_POSITION_TAG*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<INT_PTR>(-1)))

class CObject;
class CArchive;
class CDumpContext;
struct CRuntimeClass;

// Or'ed into the schema of IMPLEMENT_SERIAL: older schemas are accepted and
// passed to Serialize through CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA (0x80000000u)

// One module's list of runtime classes.
struct AFX_MODULE_CLASS_LIST
{
    CRuntimeClass* m_pFirstClass;
    BOOL m_bRecorded; // known to the load-order registry
};

// This module's list (one per shared object: hidden visibility).
inline AFX_HIDDEN AFX_MODULE_CLASS_LIST afxModuleClassList{};
inline AFX_HIDDEN AFX_MODULE_CLASS_LIST* AfxGetModuleClassList()
{
    return &afxModuleClassList;
}

AFX_EXT_API void AfxRegisterRuntimeClass(AFX_MODULE_CLASS_LIST* pModule, CRuntimeClass* pClass);
AFX_EXT_API void AfxUnregisterRuntimeClass(AFX_MODULE_CLASS_LIST* pModule, CRuntimeClass* pClass);
// Finds a class by name: in pCallerModule, then pSecondModule, then the other
// shared libraries in load order, then programs. Either module may be NULL.
// With pPreferredBase, a class of that name derived from it is preferred.
AFX_EXT_API CRuntimeClass* AfxFindRuntimeClass(const AFX_MODULE_CLASS_LIST* pCallerModule,
                                               LPCSTR lpszClassName,
                                               const CRuntimeClass* pPreferredBase = NULL,
                                               const AFX_MODULE_CLASS_LIST* pSecondModule = NULL);
// The number of modules with registered classes (for diagnostics).
AFX_EXT_API int AfxGetModuleClassListCount();

struct AFX_EXT_CLASS CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)(); // NULL: not dynamically creatable
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // next class of the same module

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Look-up by name from the calling module.
    AFX_HIDDEN static CRuntimeClass* FromName(LPCSTR lpszClassName)
    {
        return AfxFindRuntimeClass(&afxModuleClassList, lpszClassName);
    }
    AFX_HIDDEN static CObject* CreateObject(LPCSTR lpszClassName)
    {
        CRuntimeClass* pClass = FromName(lpszClassName);
        return pClass != NULL ? pClass->CreateObject() : NULL;
    }

    // The archive's class record: schema WORD, name length WORD, the name.
    void Store(CArchive& ar) const;
    // Reads a class record and finds the class; NULL when unknown or malformed.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a class in this module's list while the module is loaded.
struct AFX_HIDDEN AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass)
    {
        AfxRegisterRuntimeClass(&afxModuleClassList, pNewClass);
    }
    ~AFX_CLASSINIT() { AfxUnregisterRuntimeClass(&afxModuleClassList, m_pClass); }
    AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
    AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;
    CRuntimeClass* m_pClass;
};

class AFX_EXT_CLASS CObject
{
public:
    // Virtual operations in the class library's slot order.
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

protected:
    CObject() = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    static CRuntimeClass classCObject;
};

AFX_EXT_API CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
AFX_EXT_API CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);
// The typed read of DECLARE_SERIAL's operator>> (defined with CArchive).
AFX_EXT_API CObject* AfxReadObjectFrom(CArchive& ar, const CRuntimeClass* pClassRefRequested,
                                       const AFX_MODULE_CLASS_LIST* pCallerModule);

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DYNAMIC_DOWNCAST(class_name, object)                                                                 \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object)                                                                  \
    (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* PASCAL CreateObject();

// Also gives `ar >> pObject` for pointers to the class, which reads an object
// of the class (or a class derived from it) and throws CArchiveException for
// any other class.
#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    AFX_HIDDEN friend CArchive& operator>>(CArchive& ar, class_name*& pOb)                                   \
    {                                                                                                        \
        pOb =                                                                                                \
            static_cast<class_name*>(AfxReadObjectFrom(ar, RUNTIME_CLASS(class_name), &afxModuleClassList)); \
        return ar;                                                                                           \
    }

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                             \
    CRuntimeClass class_name::class##class_name = {                                                          \
        #class_name, static_cast<int>(sizeof(class_name)), static_cast<UINT>(wSchema),                       \
        pfnNew,      RUNTIME_CLASS(base_class_name),       NULL};                                            \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                       \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    static const AFX_CLASSINIT afxClassInit_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* PASCAL class_name::CreateObject()                                                               \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* PASCAL class_name::CreateObject()                                                               \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)
