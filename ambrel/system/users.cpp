/*
 * CUserData holds one user's name, plain password, access level and in-use flag, and CUsers owns
 * an array of them together with the console-login and valid flags. Each Serialize exchanges a
 * version stamp and then its fields; loading reads the fields into a fresh object and copies them
 * over only after all of them were read. Validate flags users whose password cannot be scrambled.
 * WriteToSRAM writes a CLOG record when console login is on, then a USER record with its level's
 * permission word for each user in use whose password scrambles.
 */
#include "ambrel/system/users.h"

#include "ambrel/core/archiveform.h"
#include "common/encryptpass.h"
#include "sram/sram.h"

IMPLEMENT_SERIAL(CUserData, CObject, 1)
IMPLEMENT_SERIAL(CUsers, CObject, 1)

using archiveform::Exchange;

// ---- CUserData ----

CUserData::CUserData()
{
    SetDefaults();
}

void CUserData::SetDefaults()
{
    m_bInUse = TRUE;
    m_strName.Empty();
    m_strPassword.Empty();
    m_nAccessLevel = LevelNone;
}

void CUserData::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

void CUserData::Assign(const CUserData& source)
{
    m_Version = source.m_Version;
    m_bInUse = source.m_bInUse;
    m_strName = source.m_strName;
    m_strPassword = source.m_strPassword;
    m_nAccessLevel = source.m_nAccessLevel;
}

void CUserData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CUserData", 1, 1);
    // Loaded fields land in a temporary, so a read that throws leaves this user's fields as they
    // were.
    CUserData loaded;
    CUserData& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bInUse);
    Exchange(ar, fields.m_strName);
    Exchange(ar, fields.m_strPassword);
    Exchange(ar, fields.m_nAccessLevel);
    if (ar.IsStoring())
        return;
    m_bInUse = loaded.m_bInUse;
    m_strName = loaded.m_strName;
    m_strPassword = loaded.m_strPassword;
    m_nAccessLevel = loaded.m_nAccessLevel;
}

WORD CUserData::Permission(int accessLevel)
{
    switch (accessLevel)
    {
    case Monitor:
        return 5; // configuration and operation read
    case Operator:
        return 13; // and operation write
    case Administrator:
        return 63; // everything, users included
    default:
        // LevelNone and any unlisted level get the read-only word.
        return 1; // configuration read
    }
}

BOOL CUserData::GetScrambledPassword(CString& scrambled) const
{
    scrambled = m_strPassword;
    const int length = EncryptPasswordLength(scrambled);
    // An empty password is storable whatever the length; a non-empty one is storable only when the
    // scrambler gives a positive length.
    return m_strPassword.IsEmpty() || length > 0;
}

int CUserData::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc*) const
{
    if (!m_bInUse)
        return 0;
    CString scrambled;
    // A user whose password cannot be stored is left out without a message; Validate reports it.
    if (!GetScrambledPassword(scrambled))
        return 0;
    auto* record = new CUSERRecord;
    record->set_name(m_strName);
    record->set_password(scrambled);
    record->set_permission(Permission(m_nAccessLevel));
    pSRAMFile->AddRecord(record);
    return 0;
}

// ---- CUsers ----

CUsers::CUsers()
{
    SetDefaults();
}

CUsers::~CUsers()
{
    RemoveAllUsers();
}

void CUsers::SetDefaults()
{
    m_bValid = FALSE;
    m_bInUse = TRUE;
    // Deletes the owned users, so SetDefaults also empties the list.
    RemoveAllUsers();
    m_bConsoleLogin = FALSE;
}

void CUsers::Reset(CSystemSettingsDoc*)
{
    SetDefaults();
}

void CUsers::RemoveAllUsers()
{
    archiveform::DeleteAll(m_Users);
}

void CUsers::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    archiveform::SerializeStamp(ar, m_Version, CurrentVersion, "CUsers", 1, 1);
    CUsers loaded;
    CUsers& fields = ar.IsStoring() ? *this : loaded;
    Exchange(ar, fields.m_bValid);
    Exchange(ar, fields.m_bInUse);
    Exchange(ar, fields.m_bConsoleLogin);
    archiveform::ExchangeList<CUserData>(ar, fields.m_Users);
    if (ar.IsStoring())
        return;
    m_bValid = loaded.m_bValid;
    m_bInUse = loaded.m_bInUse;
    m_bConsoleLogin = loaded.m_bConsoleLogin;
    archiveform::TakeElements(m_Users, loaded.m_Users);
}

BOOL CUsers::Validate(CSystemSettingsDoc*, CErrorList& errors)
{
    BOOL reported = FALSE;
    for (INT_PTR i = 0; i < GetUserCount(); ++i)
    {
        const CUserData* user = GetUser(i);
        CString scrambled;
        // Users not in use are skipped, as WriteToSRAM skips them.
        if (!user->m_bInUse || user->GetScrambledPassword(scrambled))
            continue;
        CString text;
        text.Format("Users Tab Page - The password of user %s cannot be stored; the user is left out of the "
                    "configuration",
                    static_cast<LPCTSTR>(user->m_strName));
        errors.Add(text, CErrorOb::Error);
        reported = TRUE;
    }
    // m_bValid is the opposite of the return value: TRUE only when nothing was reported.
    m_bValid = !reported;
    return reported;
}

int CUsers::WriteToSRAM(CSRAMFile* pSRAMFile, CSystemSettingsDoc* pDoc) const
{
    if (!m_bInUse)
        return 0;
    // The console-login record comes before the user records.
    if (m_bConsoleLogin)
    {
        auto* consoleLogin = new CCLOGRecord;
        consoleLogin->set_enabled(TRUE);
        pSRAMFile->AddRecord(consoleLogin);
    }
    for (INT_PTR i = 0; i < GetUserCount(); ++i)
        GetUser(i)->WriteToSRAM(pSRAMFile, pDoc);
    return 0;
}
