/*
 * Buffers page of the trace configuration, covering the trace buffer size, the bytes captured and
 * the maximum buffer count. The three values are copied from the page's settings record when the
 * dialog starts. They are exchanged with their edits, each held to 1 to 9999, and written back to
 * the record only on OK. When the current document's source is not the live one, the buffer
 * controls are hidden and disabled and a not-live notice is shown instead.
 */
#include "oxet/winoxet/pages.h"
#include "oxet/winoxet/winoxetdoc.h"

#include "platform/ui/dataexchange.h"

namespace
{
// The controls hidden together when the source is not live; IDC_NOT_LIVE takes their place.
const int kBufferControls[] = {IDC_BUFFER_SIZE,      IDC_BYTES_CAPTURED,    IDC_MAX_BUFFERS,
                               IDC_BUFFERS_FRAME,    IDC_BUFFER_SIZE_LABEL, IDC_BYTES_CAPTURED_LABEL,
                               IDC_MAX_BUFFERS_LABEL};
}

IMPLEMENT_DYNCREATE(CBuffersPropertyPage, COxetPropertyPage)

BEGIN_MESSAGE_MAP(CBuffersPropertyPage, COxetPropertyPage)
ON_EN_KILLFOCUS(IDC_BUFFER_SIZE, OnBufferSizeLeft)
ON_EN_KILLFOCUS(IDC_BYTES_CAPTURED, OnBytesCapturedLeft)
ON_EN_KILLFOCUS(IDC_MAX_BUFFERS, OnMaxBuffersLeft)
END_MESSAGE_MAP()

CBuffersPropertyPage::CBuffersPropertyPage() : COxetPropertyPage("Buffers") {}

BOOL CBuffersPropertyPage::OnInitDialog()
{
    // Copied before the base OnInitDialog, whose first exchange fills the edits from these
    // members.
    m_nTraceBufferSize = m_pSettings->m_nTraceBufferSize;
    m_nBytesCaptured = m_pSettings->m_nBytesCaptured;
    m_nMaxBuffers = m_pSettings->m_nMaxBuffers;
    return COxetPropertyPage::OnInitDialog();
}

void CBuffersPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    COxetPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BUFFER_SIZE, m_nTraceBufferSize);
    // A value outside 1 to 9999, such as 0 or 10000, fails the exchange.
    DDV_MinMaxInt(pDX, m_nTraceBufferSize, 1, 9999);
    DDX_Text(pDX, IDC_MAX_BUFFERS, m_nMaxBuffers);
    DDV_MinMaxInt(pDX, m_nMaxBuffers, 1, 9999);
    DDX_Text(pDX, IDC_BYTES_CAPTURED, m_nBytesCaptured);
    DDV_MinMaxInt(pDX, m_nBytesCaptured, 1, 9999);
}

BOOL CBuffersPropertyPage::OnSetActive()
{
    CWinOxetDoc* doc = CWinOxetDoc::GetDoc();
    // With no document open the page counts as live, as does a current source of 0.
    const BOOL bLive = doc == NULL || doc->m_nCurrentSource == 0;
    for (int id : kBufferControls)
        ShowControl(id, bLive);
    ShowControl(IDC_NOT_LIVE, !bLive);
    return COxetPropertyPage::OnSetActive();
}

void CBuffersPropertyPage::OnOK()
{
    m_pSettings->m_nTraceBufferSize = m_nTraceBufferSize;
    m_pSettings->m_nBytesCaptured = m_nBytesCaptured;
    m_pSettings->m_nMaxBuffers = m_nMaxBuffers;
    COxetPropertyPage::OnOK();
}
