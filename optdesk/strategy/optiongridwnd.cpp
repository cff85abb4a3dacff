// The leg grid window: the button bar over the leg grid.
#include "basekit/kitdata.h"
#include "optdesk/analysis.h"

namespace {

constexpr UINT kFirstButton = 4003;
constexpr UINT kConditionButton = 4004;
constexpr UINT kButtonTitles = 60742;
constexpr int kButtonTop = 2;
constexpr int kButtonHeight = 24;
constexpr int kBarHeight = 28;

// Left and width of button i (4003 + i); the wide button follows the language.
CRect ButtonRect(int i) {
  const int wide = IsKoreanVersion() == 'C' ? 150 : 134;
  int left = 1 + 71 * i;
  int width = 70;
  if (i == 4) width = wide;
  if (i == 5) left = 285 + wide + 1;
  return CRect(left, kButtonTop, left + width, kButtonTop + kButtonHeight);
}

}  // namespace

IMPLEMENT_DYNCREATE(COptionGridWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(kConditionButton, &COptionGridWnd::OnCondition)
END_MESSAGE_MAP()

COptionGridWnd::COptionGridWnd() = default;

COptionGridWnd::~COptionGridWnd() { delete m_pUnderlying; }

void COptionGridWnd::PostNcDestroy() { delete this; }

int COptionGridWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CString titles;
  titles.LoadString(kButtonTitles);
  for (int i = 0; i < 6; ++i) {
    if (!m_buttons[i].Create(ConvertStringTable(titles, i), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, ButtonRect(i), this,
                             kFirstButton + i))
      return -1;
    m_buttons[i].SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  }
  return 0;
}

void COptionGridWnd::OnDestroy() {
  delete m_pUnderlying;
  m_pUnderlying = nullptr;
  CWnd::OnDestroy();
}

void COptionGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  (void)kBarHeight;
}

BOOL COptionGridWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

CButton* COptionGridWnd::GetButton(UINT nID) {
  return nID >= kFirstButton && nID < kFirstButton + 6 ? &m_buttons[nID - kFirstButton] : nullptr;
}

void COptionGridWnd::OnCondition() {
  if (m_pMain != nullptr) m_pMain->SetCondition();
}

void COptionGridWnd::SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition) {
  m_pMain = pMain;
  m_pCondition = pCondition;
}

CODE_TABLE* COptionGridWnd::GetUnderlyingCode() const {
  return m_pUnderlying != nullptr ? m_pUnderlying->pUnderlying : nullptr;
}

OPT_UNDERLYING_INFO* COptionGridWnd::SetUnderlying(CODE_TABLE*, CODE_TABLE*) { return nullptr; }

void COptionGridWnd::Refresh() {}

void COptionGridWnd::DeleteAllLegs() {
  if (m_pMain != nullptr) m_pMain->RemoveOPBItems();
  delete m_pUnderlying;
  m_pUnderlying = nullptr;
}

void COptionGridWnd::RecalcHistoricalVolatility() {}

void COptionGridWnd::InitialLoad(int) { m_bRestored = 0; }

void COptionGridWnd::AddLegsFromStrategy(CPtrArray* pLegs, int) {
  if (pLegs == nullptr) return;
  for (INT_PTR i = 0; i < pLegs->GetSize(); ++i) delete static_cast<OPT_JONGINFO*>(pLegs->GetAt(i));
  pLegs->RemoveAll();
}

void COptionGridWnd::InitScreenMsg(void*) {}

void COptionGridWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 1 << 0;
    return;
  }
  int version = 0, count = 0;
  ar >> version;
  if (version >= 1) ar >> count;
}
