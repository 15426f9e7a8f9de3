// A module with its own class "CSameName" (schema 11 in A, 22 in B) and a
// class only it has ("COnlyInA" / "COnlyInB").
#include "platform/afx/tests/test_module.h"

#define AFX_TEST_CONCAT2(a, b) a##b
#define AFX_TEST_CONCAT(a, b) AFX_TEST_CONCAT2(a, b)
#define AFX_TEST_FUNCTION(name) AFX_TEST_CONCAT(AFX_TEST_CONCAT(AfxTestModule, AFX_TEST_MODULE), name)

// A and B are defined only for the #if comparison and undefined right after, so AFX_TEST_MODULE
// still pastes as a plain letter in the exported names.
#define A 1
#define B 2
#if AFX_TEST_MODULE == A
#define AFX_TEST_IS_A 1
#define AFX_TEST_SCHEMA 11
#else
#define AFX_TEST_IS_A 0
#define AFX_TEST_SCHEMA 22
#endif
#undef A
#undef B

namespace
{
// Serialises one LONG. Both modules register a class under this name with a different schema, so
// the schema shows which module's class a lookup returned.
class CSameName : public CObject
{
    DECLARE_SERIAL(CSameName)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            ar >> value;
        else
            ar << value;
    }
    LONG value = 0;
};

#if AFX_TEST_IS_A
class COnlyInA : public CObject
{
    DECLARE_SERIAL(COnlyInA)
};
#else
class COnlyInB : public CObject
{
    DECLARE_SERIAL(COnlyInB)
};
#endif
} // namespace

IMPLEMENT_SERIAL(CSameName, CObject, AFX_TEST_SCHEMA)
#if AFX_TEST_IS_A
IMPLEMENT_SERIAL(COnlyInA, CObject, 1)
#else
IMPLEMENT_SERIAL(COnlyInB, CObject, 1)
#endif

extern "C"
{
    AFX_EXT_API CRuntimeClass* AFX_TEST_FUNCTION(_FromName)(const char* name)
    {
        return CRuntimeClass::FromName(name);
    }

    AFX_EXT_API CRuntimeClass* AFX_TEST_FUNCTION(_SameNameClass)()
    {
        return RUNTIME_CLASS(CSameName);
    }

    // Reads one object through an archive made in this module and hands it, possibly NULL, to the
    // caller; the const_cast only fits the memory-file constructor, since the archive only loads.
    AFX_EXT_API CObject* AFX_TEST_FUNCTION(_ReadObject)(const BYTE* bytes, UINT length)
    {
        CMemFile file(const_cast<BYTE*>(bytes), length);
        CArchive ar(&file, CArchive::load);
        CObject* pObject = NULL;
        ar >> pObject;
        return pObject;
    }
}
