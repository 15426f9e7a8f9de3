/*
 * Builds the trace configuration sheet from five pages. Each page is created here, pointed at its
 * own settings member of the sheet and added in order, so the page indices follow the AddPage
 * calls. The tracepoints settings start as a copy of the caller's. The sheet owns the pages and
 * deletes them when it is destroyed.
 */
#include "oxet/winoxet/pages.h"

CConfigureTraceSheet::CConfigureTraceSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage,
                                           const CTracepointsSettings& tracepoints)
    : COxetPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pParametersPage(new CParametersPropertyPage),
      m_pBuffersPage(new CBuffersPropertyPage), m_pOutputPage(new COutputPropertyPage),
      m_pOutputtoPage(new COutputtoPropertyPage), m_pTracepointsPage(new CTracepointsPropertyPage),
      m_tracepoints(tracepoints)
{
    m_pParametersPage->m_pSettings = &m_parameters;
    m_pBuffersPage->m_pSettings = &m_buffers;
    m_pOutputPage->m_pSettings = &m_output;
    m_pOutputtoPage->m_pSettings = &m_outputto;
    m_pTracepointsPage->m_pSettings = &m_tracepoints;
    AddPage(m_pParametersPage);
    AddPage(m_pBuffersPage);
    AddPage(m_pOutputPage);
    AddPage(m_pOutputtoPage);
    AddPage(m_pTracepointsPage);
    // No Apply button, and a Help button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
}

CConfigureTraceSheet::~CConfigureTraceSheet()
{
    delete m_pParametersPage;
    delete m_pBuffersPage;
    delete m_pOutputPage;
    delete m_pOutputtoPage;
    delete m_pTracepointsPage;
}
