// The Users page: the permitted users with their permission and password,
// and whether an administrator may log in on the console. Passwords appear
// only in the two password-style edits.
#include "ambrel/system/syslistpages.h"
#include "ambrel/system/systemresource.h"
#include "ambrel/system/users.h"

namespace
{
// Controls that describe the selected user; they are enabled or disabled together, so with nothing
// selected the user's fields cannot be edited. The list, the New button and the console-login
// check are not among them.
const int kUserControls[] = {
    IDC_USER_INFORMATION_GROUP, IDC_USER_NAME_LABEL, IDC_USER_NAME,         IDC_USER_DELETE,
    IDC_USER_PASSWORD_LABEL,    IDC_USER_PASSWORD,   IDC_USER_VERIFY_LABEL, IDC_USER_VERIFY,
    IDC_USER_PERMISSION_LABEL,  IDC_USER_MONITOR,    IDC_USER_OPERATOR,     IDC_USER_ADMINISTRATOR};
// Indexed by access level (Monitor 0, Operator 1, Administrator 2), so the button order must match
// the enum and DDX_Radio's group order, which starts at IDC_USER_MONITOR.
const int kAccessButtons[] = {IDC_USER_MONITOR, IDC_USER_OPERATOR, IDC_USER_ADMINISTRATOR};
} // namespace

IMPLEMENT_DYNAMIC(CUserTabpg, CTabPage)

BEGIN_MESSAGE_MAP(CUserTabpg, CTabPage)
ON_BN_CLICKED(IDC_USER_NEW, OnNewUser)
ON_BN_CLICKED(IDC_USER_DELETE, OnDelete)
ON_LBN_SELCHANGE(IDC_USER_LIST, OnSelectionChange)
ON_EN_SETFOCUS(IDC_USER_NAME, OnNameSetFocus)
ON_EN_KILLFOCUS(IDC_USER_PASSWORD, OnPasswordKillFocus)
ON_EN_KILLFOCUS(IDC_USER_VERIFY, OnPasswordKillFocus)
ON_EN_CHANGE(IDC_USER_NAME, OnNameChange)
ON_EN_CHANGE(IDC_USER_PASSWORD, OnPasswordChange)
ON_BN_CLICKED(IDC_USER_MONITOR, OnMonitor)
ON_BN_CLICKED(IDC_USER_OPERATOR, OnOperator)
ON_BN_CLICKED(IDC_USER_ADMINISTRATOR, OnAdministrator)
ON_BN_CLICKED(IDC_USER_CONSOLE_LOGIN, OnConsoleLogin)
END_MESSAGE_MAP()

CUserTabpg::CUserTabpg(CUsers* pModel)
    : CTabPage(IDD_SYSTEM_USERS), m_Users([](const CUserData& user) { return user.m_strName; },
                                          [](const CUserData& user)
                                          {
                                              // The second function gives m_Users a separate
                                              // CUserData carrying the source's fields through
                                              // Assign; the first gives the name that m_Users keys
                                              // users by.
                                              auto pCopy = std::make_unique<CUserData>();
                                              pCopy->Assign(user);
                                              return pCopy;
                                          }),
      m_pModel(pModel)
{
    // Normalized to TRUE or FALSE for the check box's DDX_Check.
    m_bConsoleLogin = m_pModel->m_bConsoleLogin ? TRUE : FALSE;
    // Users are fetched from the model by index, from 0 to GetUserCount()-1.
    m_Users.Load(m_pModel->GetUserCount(), [this](INT_PTR i) { return m_pModel->GetUser(i); });
}

CUserTabpg::~CUserTabpg() = default;

CUserData* CUserTabpg::GetUser(INT_PTR index) const
{
    // Callers pass -1 for no user, or a list-box selection, and test the result for NULL.
    return m_Users.GetAt(index);
}

CListBox* CUserTabpg::List()
{
    return static_cast<CListBox*>(GetDlgItem(IDC_USER_LIST));
}

BOOL CUserTabpg::OnInitDialog()
{
    {
        // The guard keeps m_bShowing set while the base class runs its data exchange, so
        // OnNameChange and OnPasswordChange ignore the text it puts in the edits.
        CPageTextChange showing(m_bShowing);
        CTabPage::OnInitDialog();
    }
    // Subclassed so that SetSel and SetFocus can be called through m_NameEdit.
    m_NameEdit.SubclassEdit(IDC_USER_NAME, this);
    // Filled in m_Users order, so a list index and an m_Users index name the same user; every
    // handler below relies on that.
    for (INT_PTR i = 0; i < m_Users.GetCount(); ++i)
        List()->AddString(GetUser(i)->m_strName);
    if (m_Users.GetCount() > 0)
    {
        List()->SetCurSel(0);
        ShowUser(0);
        EnableUserControls(TRUE);
    }
    else
        EnableUserControls(FALSE);
    return TRUE;
}

void CUserTabpg::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_USER_NAME, m_strName);
    // Name, password and verify each take at most 8 characters.
    DDV_MaxChars(pDX, m_strName, 8);
    DDX_Text(pDX, IDC_USER_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, 8);
    DDX_Text(pDX, IDC_USER_VERIFY, m_strVerify);
    DDV_MaxChars(pDX, m_strVerify, 8);
    DDX_Radio(pDX, IDC_USER_MONITOR, m_nAccess);
    DDX_Check(pDX, IDC_USER_CONSOLE_LOGIN, m_bConsoleLogin);
}

void CUserTabpg::EnableUserControls(BOOL bEnable)
{
    for (int nID : kUserControls)
        GetDlgItem(nID)->EnableWindow(bEnable);
    // Console login is recomputed from the users, not from bEnable, so it can stay enabled while
    // the user fields are disabled.
    UpdateConsoleLogin();
}

void CUserTabpg::UpdateConsoleLogin()
{
    // Recomputed from every user each time, so deleting or demoting the last administrator is seen
    // at once.
    m_bAdministratorPresent = FALSE;
    for (INT_PTR i = 0; i < m_Users.GetCount(); ++i)
        if (GetUser(i)->m_nAccessLevel == CUserData::Administrator)
            m_bAdministratorPresent = TRUE;
    GetDlgItem(IDC_USER_CONSOLE_LOGIN)->EnableWindow(m_bAdministratorPresent);
    if (m_bAdministratorPresent)
        return;
    // Without an administrator nobody may log in on the console: the model
    // forgets it at once, whatever becomes of the sheet.
    CheckDlgButton(IDC_USER_CONSOLE_LOGIN, BST_UNCHECKED);
    m_bConsoleLogin = FALSE;
    m_pModel->m_bConsoleLogin = FALSE;
}

void CUserTabpg::ShowUser(int nUser)
{
    CUserData* pUser = GetUser(nUser);
    CPageTextChange showing(m_bShowing);
    // With pUser NULL (index -1) the fields are blanked and Monitor is chosen.
    m_strName = pUser != NULL ? pUser->m_strName : CString();
    m_strPassword = pUser != NULL ? pUser->m_strPassword : CString();
    // Verify starts equal to the stored password, so leaving the password untouched passes
    // CheckPassword.
    m_strVerify = m_strPassword;
    m_nAccess = pUser != NULL ? pUser->m_nAccessLevel : CUserData::Monitor;
    SetDlgItemText(IDC_USER_NAME, m_strName);
    SetDlgItemText(IDC_USER_PASSWORD, m_strPassword);
    SetDlgItemText(IDC_USER_VERIFY, m_strVerify);
    // Example: level 1 checks IDC_USER_OPERATOR. A level outside 0..2, such as LevelNone, passes
    // 0, which lies outside the group, so every access button is cleared.
    CheckRadioButton(IDC_USER_MONITOR, IDC_USER_ADMINISTRATOR,
                     m_nAccess >= 0 && m_nAccess <= 2 ? kAccessButtons[m_nAccess] : 0);
}

BOOL CUserTabpg::CheckPassword()
{
    CString password, verify;
    GetDlgItemText(IDC_USER_PASSWORD, password);
    GetDlgItemText(IDC_USER_VERIFY, verify);
    // m_nEditing is the list index taken when the name gained focus or a password edit lost it; -1
    // means no user is being edited.
    CUserData* pEditing = GetUser(m_nEditing);
    if (password != verify)
    {
        // The list goes back to the edited user, so the message and the restored password refer to
        // that user.
        if (pEditing != NULL)
            List()->SetCurSel(m_nEditing);
        AfxMessageBox(SystemString(IDS_PASSWORDS_DIFFER), MB_OK);
        // With no user being edited, the stored password of the current selection is restored
        // instead.
        CUserData* pShown = pEditing != NULL ? pEditing : GetUser(List()->GetCurSel());
        {
            CPageTextChange showing(m_bShowing);
            const CString stored = pShown != NULL ? pShown->m_strPassword : CString();
            SetDlgItemText(IDC_USER_PASSWORD, stored);
            SetDlgItemText(IDC_USER_VERIFY, stored);
        }
        GetDlgItem(IDC_USER_PASSWORD)->SetFocus();
        return FALSE;
    }
    // Only a matching pair reaches the user's copy.
    if (pEditing != NULL)
        pEditing->m_strPassword = password;
    return TRUE;
}

BOOL CUserTabpg::CheckName()
{
    CUserData* pEditing = GetUser(m_nEditing);
    // When no user is being edited there is nothing to check.
    if (pEditing == NULL)
        return TRUE;
    UINT nMessage = 0;
    switch (m_Users.CheckName(m_nEditing))
    {
    case CListPageModel<CUserData>::NameValid:
        return TRUE;
    case CListPageModel<CUserData>::NameBlank:
        nMessage = IDS_USER_BLANK;
        break;
    case CListPageModel<CUserData>::NameTaken:
        nMessage = IDS_USER_EXISTS;
        break;
    }
    AfxMessageBox(SystemString(nMessage), MB_OK);
    List()->SetCurSel(m_nEditing);
    m_NameEdit.SetFocus();
    // Only a duplicate has text worth selecting for retyping; a blank name just gets the focus.
    if (nMessage == IDS_USER_EXISTS)
        m_NameEdit.SetSel(0, -1);
    return FALSE;
}

void CUserTabpg::OnNewUser()
{
    // Enabled first because the fields are disabled after a delete; the pending edit is then
    // checked, and on failure the page stays on the edited user.
    EnableUserControls(TRUE);
    if (m_nEditing >= 0 && (!CheckName() || !CheckPassword()))
        return;
    // The new user inherits the selected user's access level, or Monitor when nothing is selected;
    // inheriting Administrator checks the console-login box.
    CUserData* pSelected = GetUser(List()->GetCurSel());
    const int nAccess = pSelected != NULL ? pSelected->m_nAccessLevel : CUserData::Monitor;
    if (nAccess == CUserData::Administrator)
        CheckDlgButton(IDC_USER_CONSOLE_LOGIN, BST_CHECKED);
    // The cap is checked after the pending edit is accepted, so a refused edit shows its own
    // message first.
    if (m_Users.GetCount() >= MaximumUsers)
    {
        AfxMessageBox(SystemString(IDS_USER_MAXIMUM), MB_OK);
        return;
    }
    const CString prefix = SystemString(IDS_USER_PREFIX);
    auto pUser = std::make_unique<CUserData>();
    // Example: with prefix P and NextNumber(P) returning 3, the new user is named P3.
    pUser->m_strName.Format("%s%d", static_cast<LPCTSTR>(prefix), m_Users.NextNumber(prefix));
    pUser->m_nAccessLevel = nAccess;
    // Copied before the move, after which pUser is empty.
    const CString name = pUser->m_strName;
    const int nIndex = static_cast<int>(m_Users.Add(std::move(pUser)));
    List()->AddString(name);
    // Selecting nIndex assumes that AddString appended the name at the same position Add gave it
    // in m_Users.
    List()->SetCurSel(nIndex);
    // Cleared here, then set again by OnNameSetFocus when the focus moves to the name below, so
    // the new user becomes the one being edited.
    m_nEditing = -1;
    ShowUser(nIndex);
    m_NameEdit.SetSel(0, -1);
    m_NameEdit.SetFocus();
    GetDlgItem(IDC_USER_DELETE)->EnableWindow(TRUE);
}

void CUserTabpg::OnDelete()
{
    const int nSelected = List()->GetCurSel();
    CUserData* pUser = GetUser(nSelected);
    if (pUser == NULL)
        return;
    // MB_DEFBUTTON2 makes No the default, so Enter does not delete.
    if (AfxMessageBox(SystemString(IDS_USER_DELETE) + pUser->m_strName, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    // Removed from m_Users and from the list at the same index to keep them aligned; nothing is
    // selected afterwards, so the fields are blanked and disabled.
    m_Users.RemoveAt(nSelected);
    List()->DeleteString(nSelected);
    List()->SetCurSel(-1);
    m_nEditing = -1;
    ShowUser(-1);
    EnableUserControls(FALSE);
}

void CUserTabpg::OnSelectionChange()
{
    // Read before CheckName or CheckPassword, which may move the selection back to the user being
    // edited.
    const int nSelected = List()->GetCurSel();
    EnableUserControls(TRUE);
    // A refused edit leaves the list on the edited user, which undoes the click.
    if (m_nEditing >= 0 && (!CheckName() || !CheckPassword()))
        return;
    m_nEditing = -1;
    ShowUser(nSelected);
    GetDlgItem(IDC_USER_DELETE)->EnableWindow(TRUE);
}

void CUserTabpg::OnNameSetFocus()
{
    m_nEditing = List()->GetCurSel();
}

void CUserTabpg::OnPasswordKillFocus()
{
    m_nEditing = List()->GetCurSel();
}

void CUserTabpg::OnNameChange()
{
    // Text set by code while m_bShowing is set is not a rename.
    if (m_bShowing)
        return;
    CUserData* pEditing = GetUser(m_nEditing);
    if (pEditing == NULL)
        return;
    // Each keystroke renames the user's copy and its list entry; the entry is deleted and
    // reinserted at the same index, then reselected.
    GetDlgItemText(IDC_USER_NAME, pEditing->m_strName);
    List()->DeleteString(m_nEditing);
    List()->InsertString(m_nEditing, pEditing->m_strName);
    List()->SetCurSel(m_nEditing);
}

void CUserTabpg::OnPasswordChange()
{
    if (m_bShowing)
        return;
    CPageTextChange showing(m_bShowing);
    // A new password voids the old verification, so it must be typed again before CheckPassword
    // passes.
    SetDlgItemText(IDC_USER_VERIFY, "");
}

void CUserTabpg::OnAccess(int nAccess)
{
    CUserData* pSelected = GetUser(List()->GetCurSel());
    if (pSelected == NULL)
        return;
    // Writes the level into the selected user's copy at once, then recomputes the console-login
    // box; choosing Administrator also checks that box.
    pSelected->m_nAccessLevel = nAccess;
    m_nAccess = nAccess;
    UpdateConsoleLogin();
    if (nAccess == CUserData::Administrator)
        CheckDlgButton(IDC_USER_CONSOLE_LOGIN, BST_CHECKED);
}

void CUserTabpg::OnMonitor()
{
    OnAccess(CUserData::Monitor);
}

void CUserTabpg::OnOperator()
{
    OnAccess(CUserData::Operator);
}

void CUserTabpg::OnAdministrator()
{
    OnAccess(CUserData::Administrator);
}

void CUserTabpg::OnConsoleLogin()
{
    // Copies the box's state into m_bConsoleLogin, which ApplyChanges writes to the model.
    m_bConsoleLogin = IsDlgButtonChecked(IDC_USER_CONSOLE_LOGIN) != 0;
}

BOOL CUserTabpg::OnKillActive()
{
    // After the base check passes, the page can be left only when the passwords match and the name
    // is valid.
    if (!CTabPage::OnKillActive())
        return FALSE;
    return CheckPassword() && CheckName();
}

void CUserTabpg::ApplyChanges()
{
    // The model's users are deleted and replaced by m_Users' users; release() hands each one to
    // the model's owning array.
    m_pModel->RemoveAllUsers();
    m_pModel->m_bConsoleLogin = m_bConsoleLogin ? TRUE : FALSE;
    m_Users.Commit([this](std::unique_ptr<CUserData> user) { m_pModel->AddUser(user.release()); });
}
