// The command-bars site of the frame templates.
#include "toolkitpro/xtpframe.h"

IMPLEMENT_DYNAMIC(CXTPCommandBars, CCmdTarget)

CXTPCommandBars::CXTPCommandBars(CFrameWnd* pSite) : m_pSite(pSite), m_nSaved(0) {}

CXTPCommandBars::~CXTPCommandBars() = default;

BOOL CXTPCommandBars::LoadLayout(LPCSTR lpszProfileName) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return FALSE;
  CString section = CString(lpszProfileName) + "-Summary";
  int count = static_cast<int>(app->GetProfileInt(section, "Bars", -1));
  if (count < 0) return FALSE;
  m_nSaved = count;
  return TRUE;
}

void CXTPCommandBars::SaveLayout(LPCSTR lpszProfileName) {
  CWinApp* app = AfxGetApp();
  if (!app || !lpszProfileName) return;
  CString section = CString(lpszProfileName) + "-Summary";
  app->WriteProfileInt(section, "Bars", m_nSaved);
}

CXTPCommandBarsSiteBase::CXTPCommandBarsSiteBase() : m_pCommandBars(nullptr) {}

CXTPCommandBarsSiteBase::~CXTPCommandBarsSiteBase() { DeleteCommandBars(); }

BOOL CXTPCommandBarsSiteBase::InitCommandBars(CFrameWnd* pSite) {
  if (m_pCommandBars) return TRUE;
  if (!pSite) return FALSE;
  m_pCommandBars = new CXTPCommandBars(pSite);
  return TRUE;
}

void CXTPCommandBarsSiteBase::LoadCommandBars(LPCSTR lpszProfileName, BOOL) {
  if (m_pCommandBars) m_pCommandBars->LoadLayout(lpszProfileName);
}

void CXTPCommandBarsSiteBase::SaveCommandBars(LPCSTR lpszProfileName) {
  if (m_pCommandBars) m_pCommandBars->SaveLayout(lpszProfileName);
}

void CXTPCommandBarsSiteBase::DeleteCommandBars() {
  delete m_pCommandBars;
  m_pCommandBars = nullptr;
}

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)
CXTPFrameWnd::CXTPFrameWnd() = default;
CXTPFrameWnd::~CXTPFrameWnd() = default;

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)
CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;
CXTPMDIFrameWnd::~CXTPMDIFrameWnd() = default;
