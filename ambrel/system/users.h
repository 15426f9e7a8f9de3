// The router's permitted users. Passwords stay plain in the model and the
// document file; only the image holds them scrambled.
#pragma once

#include "common/classversion.h"
#include "common/errorlist.h"
#include "platform/afx/afx.h"

class CSRAMFile;
class CSystemSettingsDoc;

class CUserData : public CObject
{
    DECLARE_SERIAL(CUserData)

public:
    static constexpr DWORD CurrentVersion = 1;

    enum AccessLevel : int
    {
        LevelNone = -1,
        Monitor = 0,
        Operator,
        Administrator,
    };

    CUserData();
    ~CUserData() override = default;

    void Serialize(CArchive& ar) override;
    // Copies the version stamp, in-use flag, name, password and access level.
    virtual void Assign(const CUserData& source);

    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);

    // The image's permission word of an access level.
    static WORD Permission(int accessLevel);
    // The password as the image stores it, through the scrambler. FALSE when
    // the scrambler refuses a non-empty password or turns it empty: such a
    // password cannot be stored.
    BOOL GetScrambledPassword(CString& scrambled) const;
    // One USER record while the user is in use and the password can be stored.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    CClassVersion m_Version{CurrentVersion};
    BYTE m_bInUse = TRUE;
    CString m_strName;
    CString m_strPassword;
    int m_nAccessLevel = LevelNone;
};

class CUsers : public CObject
{
    DECLARE_SERIAL(CUsers)

public:
    static constexpr DWORD CurrentVersion = 1;

    CUsers();
    ~CUsers() override;

    void SetDefaults();
    void Reset(CSystemSettingsDoc* pDoc);
    void Serialize(CArchive& ar) override;
    // Reports each user whose password cannot be stored in the image; TRUE
    // when it reported anything.
    BOOL Validate(CSystemSettingsDoc* pDoc, CErrorList& errors);
    // CLOG when console login is on, then each user.
    int WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const;

    INT_PTR AddUser(CUserData* user) { return m_Users.Add(user); }
    void RemoveAllUsers();
    INT_PTR GetUserCount() const { return m_Users.GetSize(); }
    CUserData* GetUser(INT_PTR index) const { return static_cast<CUserData*>(m_Users.GetAt(index)); }

    BYTE m_bValid = FALSE;
    CClassVersion m_Version{CurrentVersion};
    BYTE m_bInUse = TRUE;
    CObArray m_Users; // of CUserData, owned
    BYTE m_bConsoleLogin = FALSE;
};
