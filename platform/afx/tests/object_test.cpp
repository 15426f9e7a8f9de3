#include "platform/afx/afx.h"
#include "platform/afx/tests/test_module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{

class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};

class CCircle : public CShape
{
    DECLARE_DYNCREATE(CCircle)
};

class CSquare : public CShape
{
    DECLARE_SERIAL(CSquare)
};

class CVersioned : public CObject
{
    DECLARE_SERIAL(CVersioned)
};

// The program's own class of the name that both test modules define.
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

} // namespace

IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CCircle, CShape)
IMPLEMENT_SERIAL(CSquare, CShape, 3)
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 4)
IMPLEMENT_SERIAL(CSameName, CObject, 33)

TEST(RuntimeClassTest, RecordsNameSizeSchemaAndBase)
{
    const CRuntimeClass* square = RUNTIME_CLASS(CSquare);
    EXPECT_STREQ("CSquare", square->m_lpszClassName);
    EXPECT_EQ(static_cast<int>(sizeof(CSquare)), square->m_nObjectSize);
    EXPECT_EQ(3u, square->m_wSchema);
    EXPECT_EQ(RUNTIME_CLASS(CShape), square->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CObject), RUNTIME_CLASS(CShape)->m_pBaseClass);
    EXPECT_EQ(0xFFFFu, RUNTIME_CLASS(CShape)->m_wSchema);
    EXPECT_EQ(VERSIONABLE_SCHEMA | 4u, RUNTIME_CLASS(CVersioned)->m_wSchema);
}

TEST(RuntimeClassTest, KindOfFollowsTheBaseChain)
{
    CSquare square;
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(square.IsSerializable());
    CCircle circle;
    EXPECT_FALSE(circle.IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CCircle), circle.GetRuntimeClass());

    CObject* object = &square;
    EXPECT_EQ(&square, DYNAMIC_DOWNCAST(CShape, object));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CCircle, object));
    EXPECT_EQ(&square, STATIC_DOWNCAST(CSquare, object));
}

TEST(RuntimeClassTest, CreatesObjectsByName)
{
    EXPECT_EQ(RUNTIME_CLASS(CSquare), CRuntimeClass::FromName("CSquare"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("CNoSuchClass"));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName(nullptr));

    std::unique_ptr<CObject> circle(CRuntimeClass::CreateObject("CCircle"));
    ASSERT_NE(nullptr, circle);
    EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CCircle)));
    // A class without a creator cannot be created.
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("CShape"));
    // afx's own classes are found from here too.
    EXPECT_EQ(RUNTIME_CLASS(CFileException), CRuntimeClass::FromName("CFileException"));
}

TEST(ModuleClassListTest, EachModuleFindsItsOwnClassFirst)
{
    EXPECT_EQ(RUNTIME_CLASS(CSameName), CRuntimeClass::FromName("CSameName"));
    CRuntimeClass* inA = AfxTestModuleA_FromName("CSameName");
    ASSERT_NE(nullptr, inA);
    EXPECT_EQ(AfxTestModuleA_SameNameClass(), inA);
    EXPECT_EQ(11u, inA->m_wSchema);
    EXPECT_NE(RUNTIME_CLASS(CSameName), inA);

    // A class that only module A has is found from the program too.
    ASSERT_NE(nullptr, CRuntimeClass::FromName("COnlyInA"));
    EXPECT_EQ(AfxTestModuleA_FromName("COnlyInA"), CRuntimeClass::FromName("COnlyInA"));
    // ... and the program's classes from module A, after the libraries.
    EXPECT_EQ(RUNTIME_CLASS(CSquare), AfxTestModuleA_FromName("CSquare"));
}

TEST(ModuleClassListTest, LibrariesComeInLoadOrderBeforePrograms)
{
    // Without a calling module: the libraries in load order, then programs.
    EXPECT_EQ(AfxTestModuleA_SameNameClass(), AfxFindRuntimeClass(nullptr, "CSameName"));

    void* moduleB = dlopen(AFX_TEST_MODULE_B_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, moduleB) << dlerror();
    auto fromNameB = reinterpret_cast<AfxTestFromName>(dlsym(moduleB, "AfxTestModuleB_FromName"));
    auto sameNameB = reinterpret_cast<AfxTestSameNameClass>(dlsym(moduleB, "AfxTestModuleB_SameNameClass"));
    ASSERT_NE(nullptr, fromNameB);
    ASSERT_NE(nullptr, sameNameB);

    EXPECT_EQ(22u, fromNameB("CSameName")->m_wSchema);
    EXPECT_EQ(sameNameB(), fromNameB("CSameName"));
    // B was loaded after A, so A's class comes first for everyone else.
    EXPECT_EQ(AfxTestModuleA_SameNameClass(), AfxFindRuntimeClass(nullptr, "CSameName"));
    EXPECT_EQ(AfxTestModuleA_SameNameClass(), AfxTestModuleA_FromName("CSameName"));
    EXPECT_EQ(RUNTIME_CLASS(CSameName), CRuntimeClass::FromName("CSameName"));
    // A class that asks for a base picks the derived one of that name.
    EXPECT_EQ(sameNameB(), AfxFindRuntimeClass(nullptr, "CSameName", sameNameB()));
    EXPECT_NE(nullptr, CRuntimeClass::FromName("COnlyInB"));

    // An archive read in each module creates that module's class.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CSameName object;
        object.value = 7;
        ar << &object;
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    BYTE* bytes = file.Detach();
    auto readB = reinterpret_cast<AfxTestReadObject>(dlsym(moduleB, "AfxTestModuleB_ReadObject"));
    ASSERT_NE(nullptr, readB);
    // The stored schema is the program's (33): modules A and B refuse it.
    EXPECT_THROW(
        {
            try
            {
                delete readB(bytes, length);
            }
            catch (CArchiveException* e)
            {
                EXPECT_EQ(CArchiveException::badSchema, e->m_cause);
                e->Delete();
                throw 1;
            }
        },
        int);
    {
        CMemFile in(bytes, length);
        CArchive ar(&in, CArchive::load);
        CObject* object = nullptr;
        ar >> object;
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(RUNTIME_CLASS(CSameName), object->GetRuntimeClass());
        EXPECT_EQ(7, static_cast<CSameName*>(object)->value);
        delete object;
    }
    free(bytes);

    // Unloading a module takes its classes out of the look-up.
    const int modules = AfxGetModuleClassListCount();
    ASSERT_EQ(0, dlclose(moduleB));
    EXPECT_EQ(nullptr, CRuntimeClass::FromName("COnlyInB"));
    EXPECT_EQ(modules - 1, AfxGetModuleClassListCount());
}

TEST(ModuleClassListTest, ArchiveReadInAModuleUsesThatModulesClass)
{
    // Stored by module A's class (schema 11), read through an archive made in A.
    const BYTE bytes[] = {0xFF, 0xFF, 11, 0, 9, 0, 'C', 'S', 'a', 'm', 'e', 'N', 'a', 'm', 'e', 5, 0, 0, 0};
    std::unique_ptr<CObject> object(AfxTestModuleA_ReadObject(bytes, sizeof bytes));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(AfxTestModuleA_SameNameClass(), object->GetRuntimeClass());
}
