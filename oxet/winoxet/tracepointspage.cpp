/*
 * Runs the Tracepoints page of the Configure Trace sheet for one router type at a time. The page
 * holds working copies of that type's available and included tracepoint lists, and shows them in
 * two list boxes whose item data point at the same CTracePoint objects; buttons move those
 * pointers between the boxes (at most four included) and move the selected tracepoint's filters
 * between assigned and unassigned (at most 23 assigned). OnInitDialog loads the lists and fills
 * the boxes once. OnSetActive chooses between the lists, a not-live notice and a no-tracepoints
 * notice. On save, DoDataExchange writes the instance, filters, row order and selections back into
 * the settings entry for the current type.
 */
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/winoxetdoc.h"
#include "platform/ui/dataexchange.h"

namespace
{
// Every control the page can show. HideEverything hides them all before one notice is shown on its
// own.
const int kAllControls[] = {IDC_ROUTER_TYPE_GROUP,  IDC_ROUTER_TYPE_0,
                            IDC_ROUTER_TYPE_1,      IDC_TRACEPOINT_FRAME,
                            IDC_INCLUDED_LABEL,     IDC_INCLUDED_LIST,
                            IDC_AVAILABLE_LABEL,    IDC_AVAILABLE_LIST,
                            IDC_ADD_TRACEPOINT,     IDC_REMOVE_TRACEPOINT,
                            IDC_INSTANCE_LABEL,     IDC_INSTANCE,
                            IDC_FILTER_FRAME,       IDC_INCLUDED_FILTERS_LABEL,
                            IDC_INCLUDED_FILTERS,   IDC_UNASSIGNED_FILTERS_LABEL,
                            IDC_UNASSIGNED_FILTERS, IDC_ADD_FILTER,
                            IDC_REMOVE_FILTER,      IDC_NOT_LIVE,
                            IDC_NO_TRACEPOINTS};

// At this count of included tracepoints the Add button is disabled and OnAddTracepoint returns
// without acting.
const int kMaxIncluded = 4;
// Assigned filters are stored with a leading '#'; at this count, adding one more is refused.
const int kMaxAssignedFilters = 23;

CString ListText(const CListBox& list, int nRow)
{
    CString text;
    list.GetText(nRow, text);
    return text;
}

// The row before a deleted one, 0 when it was the first.
int RowBefore(int nRow)
{
    // For example, deleting row 3 selects row 2, and deleting row 0 selects row 0, which is the
    // old row 1 if one is left.
    return nRow > 0 ? nRow - 1 : 0;
}
} // namespace

IMPLEMENT_DYNCREATE(CTracepointsPropertyPage, COxetPropertyPage)

BEGIN_MESSAGE_MAP(CTracepointsPropertyPage, COxetPropertyPage)
ON_BN_CLICKED(IDC_ROUTER_TYPE_0, OnRouterType0)
ON_BN_CLICKED(IDC_ROUTER_TYPE_1, OnRouterType1)
ON_BN_CLICKED(IDC_ADD_TRACEPOINT, OnAddTracepoint)
ON_BN_CLICKED(IDC_REMOVE_TRACEPOINT, OnRemoveTracepoint)
ON_BN_CLICKED(IDC_ADD_FILTER, OnAddFilter)
ON_BN_CLICKED(IDC_REMOVE_FILTER, OnRemoveFilter)
ON_LBN_SELCHANGE(IDC_INCLUDED_LIST, OnIncludedChange)
ON_LBN_SELCHANGE(IDC_AVAILABLE_LIST, OnAvailableChange)
ON_LBN_SELCHANGE(IDC_INCLUDED_FILTERS, OnIncludedFilterChange)
ON_LBN_SELCHANGE(IDC_UNASSIGNED_FILTERS, OnUnassignedFilterChange)
ON_EN_KILLFOCUS(IDC_INSTANCE, OnInstanceKillFocus)
END_MESSAGE_MAP()

CTracepointsPropertyPage::CTracepointsPropertyPage() : COxetPropertyPage(" Tracepoints  ") {}

// Casts the dialog item to a list box without checking; every caller passes one of the four list
// box IDs.
CListBox& CTracepointsPropertyPage::List(int nID) const
{
    return *static_cast<CListBox*>(GetDlgItem(nID));
}

// NULL for -1 or any row past the end, so callers can pass GetCurSel's LB_ERR straight in.
CTracePoint* CTracepointsPropertyPage::IncludedTracepoint(int nRow) const
{
    CListBox& included = List(IDC_INCLUDED_LIST);
    if (nRow < 0 || nRow >= included.GetCount())
        return NULL;
    return static_cast<CTracePoint*>(included.GetItemDataPtr(nRow));
}

BOOL CTracepointsPropertyPage::OnInitDialog()
{
    // LoadFromRecord must run first, so the working lists hold the entry's contents before
    // FillTracepointLists puts them into the boxes.
    COxetPropertyPage::OnInitDialog();
    LoadFromRecord();
    FillTracepointLists();
    return TRUE;
}

BOOL CTracepointsPropertyPage::LoadFromRecord()
{
    // When both types have tracepoints, the stored choice stands; when only one has, that type is
    // forced and written back into the settings. When neither has any, the method returns FALSE
    // and leaves the page's lists as they were.
    const int a = m_pSettings->m_aRouter[0].GetTracepointCount();
    const int b = m_pSettings->m_aRouter[1].GetTracepointCount();
    if (a > 0 && b > 0)
        m_nRouterType = m_pSettings->m_nRouterType;
    else if (a > 0)
        m_nRouterType = m_pSettings->m_nRouterType = 0;
    else if (b > 0)
        m_nRouterType = m_pSettings->m_nRouterType = 1;
    if (a == 0 && b == 0)
        return FALSE;
    // Any stored value other than 1 selects entry 0.
    const CRouterTracepoints& entry = m_pSettings->m_aRouter[m_nRouterType == 1 ? 1 : 0];
    m_aAvailable = entry.m_aAvailable;
    m_aIncluded = entry.m_aIncluded;
    m_nIncludedSel = entry.m_nIncludedSel;
    m_nAvailableSel = entry.m_nAvailableSel;
    m_nIncludedFilterSel = entry.m_nIncludedFilterSel;
    m_nUnassignedFilterSel = entry.m_nUnassignedFilterSel;
    // Pushes the loaded values into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CTracepointsPropertyPage::FillTracepointLists()
{
    // Rows are keyed by name within each list: a tracepoint whose name is already a row is removed
    // from the working list and deleted. i is not advanced, because RemoveAt shifts the next entry
    // into slot i. For example, names A, B, A give rows A and B and a working list of two.
    auto fill = [this](CTracePointsList& working, CListBox& list)
    {
        list.ResetContent();
        for (INT_PTR i = 0; i < working.GetSize();)
        {
            CTracePoint* tracepoint = working.GetTracePoint(i);
            if (list.FindStringExact(-1, tracepoint->GetName()) != LB_ERR)
            {
                working.RemoveAt(i);
                delete tracepoint;
                continue;
            }
            int row = list.AddString(tracepoint->GetName());
            list.SetItemDataPtr(row, tracepoint);
            ++i;
        }
    };
    fill(m_aAvailable, List(IDC_AVAILABLE_LIST));
    fill(m_aIncluded, List(IDC_INCLUDED_LIST));
}

// A filter beginning with '#' goes to the assigned list without its '#', and any other goes to
// unassigned; for example, "#x" and "y" give assigned "x" and unassigned "y". With no included
// tracepoint selected, both lists stay empty. Each selection is reset to the first row, or to -1
// when that list is empty.
void CTracepointsPropertyPage::FillFilterLists()
{
    CListBox& assigned = List(IDC_INCLUDED_FILTERS);
    CListBox& unassigned = List(IDC_UNASSIGNED_FILTERS);
    assigned.ResetContent();
    unassigned.ResetContent();
    if (CTracePoint* tracepoint = IncludedTracepoint(m_nIncludedSel))
    {
        const CStringArray& filters = tracepoint->GetFilters();
        for (INT_PTR i = 0; i < filters.GetSize(); ++i)
        {
            if (filters[i].GetLength() > 0 && filters[i][0] == '#')
                assigned.AddString(filters[i].Mid(1));
            else
                unassigned.AddString(filters[i]);
        }
    }
    m_nIncludedFilterSel = assigned.GetCount() > 0 ? 0 : -1;
    m_nUnassignedFilterSel = unassigned.GetCount() > 0 ? 0 : -1;
    ShowFilterArea();
}

// Each list and its label are enabled only when the list has rows. Add is allowed while fewer than
// four tracepoints are included, and Remove once at least one is.
void CTracepointsPropertyPage::ShowTracepointArea()
{
    for (int id :
         {IDC_TRACEPOINT_FRAME, IDC_INSTANCE_LABEL, IDC_INSTANCE, IDC_INCLUDED_LABEL, IDC_INCLUDED_LIST,
          IDC_AVAILABLE_LABEL, IDC_AVAILABLE_LIST, IDC_ADD_TRACEPOINT, IDC_REMOVE_TRACEPOINT})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_SHOW);
    CListBox& included = List(IDC_INCLUDED_LIST);
    CListBox& available = List(IDC_AVAILABLE_LIST);
    EnableControl(IDC_TRACEPOINT_FRAME, TRUE);
    EnableControl(IDC_INCLUDED_LIST, included.GetCount() > 0);
    EnableControl(IDC_INCLUDED_LABEL, included.GetCount() > 0);
    EnableControl(IDC_AVAILABLE_LIST, available.GetCount() > 0);
    EnableControl(IDC_AVAILABLE_LABEL, available.GetCount() > 0);
    // A stored selection of -1 leaves the list with no row selected.
    included.SetCurSel(m_nIncludedSel);
    available.SetCurSel(m_nAvailableSel);
    LoadInstanceField();
    EnableControl(IDC_ADD_TRACEPOINT, included.GetCount() < kMaxIncluded);
    EnableControl(IDC_REMOVE_TRACEPOINT, included.GetCount() >= 1);
}

// Brings m_nIncludedSel into line with the included list's selection and shows that tracepoint's
// instance in the field. With no rows, the field is cleared and disabled and m_nIncludedSel is
// left unchanged.
void CTracepointsPropertyPage::LoadInstanceField()
{
    CListBox& included = List(IDC_INCLUDED_LIST);
    if (included.GetCount() == 0)
    {
        SetControlText(IDC_INSTANCE, "");
        EnableControl(IDC_INSTANCE, FALSE);
        EnableControl(IDC_INSTANCE_LABEL, FALSE);
        return;
    }
    // Rows without a selection (a record that remembers none) show the first.
    if (included.GetCurSel() == LB_ERR)
        included.SetCurSel(0);
    m_nIncludedSel = included.GetCurSel();
    CTracePoint* tracepoint = IncludedTracepoint(m_nIncludedSel);
    m_strInstance = tracepoint != NULL ? tracepoint->m_strInstance : CString();
    SetControlText(IDC_INSTANCE, m_strInstance);
    EnableControl(IDC_INSTANCE, TRUE);
    EnableControl(IDC_INSTANCE_LABEL, TRUE);
    if (CWnd* field = GetDlgItem(IDC_INSTANCE))
        field->SetFocus();
}

// Add needs a selectable unassigned row and fewer than 23 assigned; Remove needs at least one
// assigned row.
void CTracepointsPropertyPage::ShowFilterArea()
{
    for (int id : {IDC_FILTER_FRAME, IDC_INCLUDED_FILTERS_LABEL, IDC_INCLUDED_FILTERS,
                   IDC_UNASSIGNED_FILTERS_LABEL, IDC_UNASSIGNED_FILTERS, IDC_ADD_FILTER, IDC_REMOVE_FILTER})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(SW_SHOW);
    CListBox& assigned = List(IDC_INCLUDED_FILTERS);
    CListBox& unassigned = List(IDC_UNASSIGNED_FILTERS);
    assigned.SetCurSel(m_nIncludedFilterSel);
    unassigned.SetCurSel(m_nUnassignedFilterSel);
    EnableControl(IDC_FILTER_FRAME, TRUE);
    EnableControl(IDC_INCLUDED_FILTERS, assigned.GetCount() > 0);
    EnableControl(IDC_INCLUDED_FILTERS_LABEL, assigned.GetCount() > 0);
    EnableControl(IDC_UNASSIGNED_FILTERS, unassigned.GetCount() > 0);
    EnableControl(IDC_UNASSIGNED_FILTERS_LABEL, unassigned.GetCount() > 0);
    EnableControl(IDC_REMOVE_FILTER, assigned.GetCount() > 0);
    EnableControl(IDC_ADD_FILTER, assigned.GetCount() < kMaxAssignedFilters && unassigned.GetCount() > 0);
}

void CTracepointsPropertyPage::HideEverything()
{
    for (int id : kAllControls)
        ShowControl(id, FALSE);
}

BOOL CTracepointsPropertyPage::OnSetActive()
{
    // The base OnSetActive is called on every path, so the page still activates when it shows only
    // a notice; a current source other than 0 gets the not-live notice ahead of any tracepoint
    // check.
    CWinOxetDoc* doc = CWinOxetDoc::GetDoc();
    if (doc != NULL && doc->m_nCurrentSource != 0)
    {
        HideEverything();
        ShowControl(IDC_NOT_LIVE, TRUE);
        return COxetPropertyPage::OnSetActive();
    }
    ShowControl(IDC_NOT_LIVE, FALSE);
    const int a = m_pSettings->m_aRouter[0].GetTracepointCount();
    const int b = m_pSettings->m_aRouter[1].GetTracepointCount();
    if (a == 0 && b == 0)
    {
        HideEverything();
        ShowControl(IDC_NO_TRACEPOINTS, TRUE);
        return COxetPropertyPage::OnSetActive();
    }
    ShowControl(IDC_NO_TRACEPOINTS, FALSE);
    // The router type buttons are shown but can only be used when both types have tracepoints,
    // because otherwise LoadFromRecord forces the only type available.
    for (int id : {IDC_ROUTER_TYPE_GROUP, IDC_ROUTER_TYPE_0, IDC_ROUTER_TYPE_1})
    {
        ShowControl(id, TRUE);
        EnableControl(id, a > 0 && b > 0);
    }
    CheckRadioButton(IDC_ROUTER_TYPE_0, IDC_ROUTER_TYPE_1,
                     m_nRouterType == 1 ? IDC_ROUTER_TYPE_1 : IDC_ROUTER_TYPE_0);
    FillFilterLists();
    ShowTracepointArea();
    ShowFilterArea();
    return COxetPropertyPage::OnSetActive();
}

void CTracepointsPropertyPage::ChooseRouterType(int nType)
{
    // The editing controls are disabled and the instance is blanked while the lists are rebuilt;
    // the Show methods below enable again whatever the new lists allow.
    for (int id :
         {IDC_INCLUDED_LIST, IDC_AVAILABLE_LIST, IDC_ADD_TRACEPOINT, IDC_REMOVE_TRACEPOINT,
          IDC_INCLUDED_FILTERS, IDC_UNASSIGNED_FILTERS, IDC_ADD_FILTER, IDC_REMOVE_FILTER, IDC_INSTANCE})
        EnableControl(id, FALSE);
    SetControlText(IDC_INSTANCE, "");
    // The type is stored in the settings first, because LoadFromRecord reads it from there. If
    // that type has no tracepoints, LoadFromRecord switches to the other one, and the radio button
    // then follows m_nRouterType, not nType.
    m_pSettings->m_nRouterType = nType;
    LoadFromRecord();
    CheckRadioButton(IDC_ROUTER_TYPE_0, IDC_ROUTER_TYPE_1,
                     m_nRouterType == 1 ? IDC_ROUTER_TYPE_1 : IDC_ROUTER_TYPE_0);
    FillTracepointLists();
    FillFilterLists();
    ShowTracepointArea();
    ShowFilterArea();
}

void CTracepointsPropertyPage::OnAddTracepoint()
{
    CListBox& available = List(IDC_AVAILABLE_LIST);
    CListBox& included = List(IDC_INCLUDED_LIST);
    // Does nothing when no available row is selected or four tracepoints are already included.
    const int row = available.GetCurSel();
    if (row == LB_ERR || included.GetCount() >= kMaxIncluded)
        return;
    auto* tracepoint = static_cast<CTracePoint*>(available.GetItemDataPtr(row));
    // The text and pointer are read before DeleteString removes the row, so the same CTracePoint
    // object moves to the included list and becomes its selection.
    const int newRow = included.AddString(ListText(available, row));
    included.SetItemDataPtr(newRow, tracepoint);
    m_nIncludedSel = newRow;
    included.SetCurSel(newRow);
    available.DeleteString(static_cast<UINT>(row));
    FillFilterLists();
    ShowTracepointArea();
    ShowFilterArea();
    // Takes the page's data back from the controls right away.
    UpdateDataNoValidate(TRUE);
}

void CTracepointsPropertyPage::OnRemoveTracepoint()
{
    CListBox& available = List(IDC_AVAILABLE_LIST);
    CListBox& included = List(IDC_INCLUDED_LIST);
    const int row = included.GetCurSel();
    if (row == LB_ERR)
        return;
    // The filter and instance controls are disabled first; ShowTracepointArea, ShowFilterArea and
    // LoadInstanceField turn back on only what the remaining rows support.
    for (int id :
         {IDC_INCLUDED_FILTERS, IDC_INCLUDED_FILTERS_LABEL, IDC_UNASSIGNED_FILTERS,
          IDC_UNASSIGNED_FILTERS_LABEL, IDC_ADD_FILTER, IDC_REMOVE_FILTER, IDC_INSTANCE, IDC_INSTANCE_LABEL})
        EnableControl(id, FALSE);
    SetControlText(IDC_INSTANCE, "");
    auto* tracepoint = static_cast<CTracePoint*>(included.GetItemDataPtr(row));
    const CString name = ListText(included, row);
    included.DeleteString(static_cast<UINT>(row));
    // For example, removing row 2 selects row 1, and the removed tracepoint becomes the selected
    // row of the available list.
    m_nIncludedSel = RowBefore(row);
    const int newRow = available.AddString(name);
    available.SetItemDataPtr(newRow, tracepoint);
    m_nAvailableSel = newRow;
    FillFilterLists();
    ShowTracepointArea();
    ShowFilterArea();
    UpdateDataNoValidate(TRUE);
}

void CTracepointsPropertyPage::OnAddFilter()
{
    CListBox& assigned = List(IDC_INCLUDED_FILTERS);
    CListBox& unassigned = List(IDC_UNASSIGNED_FILTERS);
    // For example, with unassigned rows a, b and c and b selected, b moves to the assigned list
    // and a becomes selected; moving the last unassigned row leaves a selection of -1.
    const int row = unassigned.GetCurSel();
    if (row == LB_ERR || assigned.GetCount() >= kMaxAssignedFilters)
        return;
    const CString text = ListText(unassigned, row);
    unassigned.DeleteString(static_cast<UINT>(row));
    m_nUnassignedFilterSel = unassigned.GetCount() > 0 ? RowBefore(row) : -1;
    m_nIncludedFilterSel = assigned.AddString(text);
    // The filters reach the tracepoint only through DoDataExchange when data are saved; this list
    // box move alone does not change the tracepoint.
    UpdateDataNoValidate(TRUE);
    ShowFilterArea();
}

void CTracepointsPropertyPage::OnRemoveFilter()
{
    CListBox& assigned = List(IDC_INCLUDED_FILTERS);
    CListBox& unassigned = List(IDC_UNASSIGNED_FILTERS);
    const int row = assigned.GetCurSel();
    if (row == LB_ERR)
        return;
    const CString text = ListText(assigned, row);
    assigned.DeleteString(static_cast<UINT>(row));
    m_nIncludedFilterSel = assigned.GetCount() > 0 ? RowBefore(row) : -1;
    m_nUnassignedFilterSel = unassigned.AddString(text);
    UpdateDataNoValidate(TRUE);
    ShowFilterArea();
}

// A new included selection reloads that tracepoint's filters and instance.
void CTracepointsPropertyPage::OnIncludedChange()
{
    m_nIncludedSel = List(IDC_INCLUDED_LIST).GetCurSel();
    FillFilterLists();
    ShowFilterArea();
    LoadInstanceField();
}

// Only the selection is recorded; nothing else depends on it until the next save or redraw.
void CTracepointsPropertyPage::OnAvailableChange()
{
    m_nAvailableSel = List(IDC_AVAILABLE_LIST).GetCurSel();
}

void CTracepointsPropertyPage::OnIncludedFilterChange()
{
    m_nIncludedFilterSel = List(IDC_INCLUDED_FILTERS).GetCurSel();
}

void CTracepointsPropertyPage::OnUnassignedFilterChange()
{
    m_nUnassignedFilterSel = List(IDC_UNASSIGNED_FILTERS).GetCurSel();
}

// The page's data are taken back only when OnFieldKillFocus returns nonzero.
void CTracepointsPropertyPage::OnInstanceKillFocus()
{
    if (OnFieldKillFocus(GetDlgItem(IDC_INSTANCE)))
        UpdateDataNoValidate(TRUE);
}

// The router type is exchanged only while its button is enabled, that is, when both types have
// tracepoints.
void CTracepointsPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    COxetPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INSTANCE, m_strInstance);
    if (IsControlEnabled(IDC_ROUTER_TYPE_0))
    {
        DDX_Radio(pDX, IDC_ROUTER_TYPE_0, m_nRouterType);
        if (pDX->m_bSaveAndValidate)
            m_pSettings->m_nRouterType = m_nRouterType;
    }
    CListBox* included = static_cast<CListBox*>(GetDlgItem(IDC_INCLUDED_LIST));
    CListBox* available = static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE_LIST));
    if (included == NULL || available == NULL)
        return;
    if (IsControlEnabled(IDC_INCLUDED_LIST) && IsControlEnabled(IDC_INSTANCE))
    {
        DDX_Text(pDX, IDC_INSTANCE, m_strInstance);
        if (pDX->m_bSaveAndValidate)
        {
            // When saving with validation on, an empty instance for the selected tracepoint shows
            // a message, and Fail stops the exchange before anything below is stored.
            if (m_bValidate && m_strInstance.IsEmpty())
            {
                AfxMessageBox("Please enter an instance for the selected tracepoint.", MB_OK);
                pDX->Fail();
            }
            if (CTracePoint* tracepoint = IncludedTracepoint(included->GetCurSel()))
                tracepoint->m_strInstance = m_strInstance;
        }
    }
    // When both tracepoint lists are disabled (both empty), or when loading into the controls,
    // nothing more is exchanged.
    if (!IsControlEnabled(IDC_INCLUDED_LIST) && !IsControlEnabled(IDC_AVAILABLE_LIST))
        return;
    if (!pDX->m_bSaveAndValidate)
        return;
    // The filters are stored again with the assigned ones first, each given its '#', and the
    // unassigned ones after, so the tracepoint's filter order becomes assigned first.
    if (CTracePoint* tracepoint = IncludedTracepoint(included->GetCurSel()))
    {
        CListBox& assigned = List(IDC_INCLUDED_FILTERS);
        CListBox& unassigned = List(IDC_UNASSIGNED_FILTERS);
        CStringArray filters;
        for (int i = 0; i < assigned.GetCount(); ++i)
            filters.Add("#" + ListText(assigned, i));
        for (int i = 0; i < unassigned.GetCount(); ++i)
            filters.Add(ListText(unassigned, i));
        tracepoint->SetFilters(filters);
    }
    // The working lists take the rows' order; the objects stay the same.
    auto reorder = [](CTracePointsList& working, CListBox& list)
    {
        working.RemoveAll();
        for (int i = 0; i < list.GetCount(); ++i)
            working.Add(static_cast<CTracePoint*>(list.GetItemDataPtr(i)));
    };
    reorder(m_aAvailable, *available);
    reorder(m_aIncluded, *included);
    // The working lists and selections go into the entry of the current type, so reopening the
    // sheet or switching back to this type restores them.
    CRouterTracepoints& entry = m_pSettings->m_aRouter[m_nRouterType == 1 ? 1 : 0];
    entry.m_aAvailable = m_aAvailable;
    entry.m_aIncluded = m_aIncluded;
    entry.m_nIncludedSel = m_nIncludedSel;
    entry.m_nAvailableSel = m_nAvailableSel;
    entry.m_nIncludedFilterSel = m_nIncludedFilterSel;
    entry.m_nUnassignedFilterSel = m_nUnassignedFilterSel;
}
