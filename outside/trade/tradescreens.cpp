// The screens of the library: one or two account lists filling the screen; the first list
// carries the account bar and the others follow its account.
#include "trade_internal.h"

using namespace trade;

// A derived class names its lists in MakeWnds; OnCreate stores them in m_pWnds with m_nWnds as the
// count, and the size, account, link and archive calls are then passed on to them. The list at
// index 0 leads: it gives its account to the second one and answers for the screen's link info.
IMPLEMENT_DYNAMIC(CTradeScreenBase, CScreenBase)

BEGIN_MESSAGE_MAP(CTradeScreenBase, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CTradeScreenBase::OnInitScreen)
  ON_MESSAGE(WM_TIV_INTERLOCKING, &CTradeScreenBase::OnLinkNotice)
END_MESSAGE_MAP()

CTradeScreenBase::CTradeScreenBase(int nScreenID) : CScreenBase(nScreenID), m_pWnds{nullptr, nullptr}, m_nWnds(0) {}

// The screen owns the list objects. OnDestroy ends only their windows, so the objects last until
// here.
CTradeScreenBase::~CTradeScreenBase() {
  for (int i = 0; i < m_nWnds; ++i) delete m_pWnds[i];
}

// Returning -1 makes Windows abandon the screen; the lists already made stay counted in m_nWnds,
// so the destructor still frees them.
int CTradeScreenBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_nWnds = MakeWnds(m_pWnds);
  CRect rc;
  GetClientRect(&rc);
  for (int i = 0; i < m_nWnds; ++i) {
    if (!m_pWnds[i]->Create("", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc, this, 1000 + i))
      return -1;
  }
  // The lists below the first follow its account.
  for (int i = 1; i < m_nWnds; ++i)
    if (m_pWnds[i]->GetAccount() != m_pWnds[0]->GetAccount()) m_pWnds[i]->SetAccount(m_pWnds[0]->GetAccount());
  return 0;
}

// A size message can arrive before the lists have windows, hence the handle checks.
void CTradeScreenBase::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  if (m_nWnds == 1 && m_pWnds[0]->m_hWnd) {
    m_pWnds[0]->MoveWindow(0, 0, cx, cy);
  } else if (m_nWnds == 2 && m_pWnds[0]->m_hWnd && m_pWnds[1]->m_hWnd) {
    // Integer percent of the height. With a split of 60 and cy 500, top is 300, and the second
    // list starts at 302 with height 198, leaving a 2 pixel gap.
    int top = cy * GetSplitPercent() / 100;
    m_pWnds[0]->MoveWindow(0, 0, cx, top);
    m_pWnds[1]->MoveWindow(0, top + 2, cx, cy - top - 2);
  }
}

void CTradeScreenBase::OnDestroy() {
  for (int i = 0; i < m_nWnds; ++i)
    if (m_pWnds[i]->m_hWnd) m_pWnds[i]->DestroyWindow();
  CScreenBase::OnDestroy();
}

void CTradeScreenBase::SetAccount(LPCSTR lpszAccount) {
  for (int i = 0; i < m_nWnds; ++i) m_pWnds[i]->SetAccount(lpszAccount);
}

int CTradeScreenBase::GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) {
  return m_nWnds > 0 ? m_pWnds[0]->GetScreenLinkInfo(pLinkInfo, hWnd) : 0;
}

// Symbol links of other screens leave the account lists as they are.
LRESULT CTradeScreenBase::OnInterLocking(WPARAM, LPARAM) { return 1; }

// SendMessage returns only after a list has handled the message, so the flag is set for exactly as
// long as the lists initialize.
LRESULT CTradeScreenBase::OnInitScreen(WPARAM wParam, LPARAM lParam) {
  m_bOnInitScreenMsg = TRUE;
  for (int i = 0; i < m_nWnds; ++i) m_pWnds[i]->SendMessage(WM_TIV_INIT_SCREEN, wParam, lParam);
  m_bOnInitScreenMsg = FALSE;
  return 0;
}

// A link notice of a list (the user chose another account) reaches every list.
LRESULT CTradeScreenBase::OnLinkNotice(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const ScreenLinkNotice*>(wParam);
  if (!notice) return 1;
  if ((notice->bValid & 1) && (notice->bWhat & kLinkAccount) && notice->pData) {
    // The sender already shows the new account and is skipped. On a two-list screen, a notice from
    // the first list therefore goes to the second one only.
    for (int i = 0; i < m_nWnds; ++i)
      if (m_pWnds[i] != notice->pSender) m_pWnds[i]->SendMessage(WM_TIV_INTERLOCKING, wParam, lParam);
    return 0;
  }
  return OnInterLocking(wParam, lParam);
}

// The stored layout is a version, the list count, each list's own data, then the base class data.
// Loading must consume exactly what storing wrote, or the base class reads from the wrong place.
void CTradeScreenBase::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 1 << m_nWnds;
    for (int i = 0; i < m_nWnds; ++i) m_pWnds[i]->Serialize(ar);
  } else {
    int version = 0, count = 0;
    ar >> version;
    if (version >= 1) {
      ar >> count;
      // m_pWnds has two entries, so any other count marks a damaged archive.
      if (count < 0 || count > 2) AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
      for (int i = 0; i < count; ++i) {
        if (i < m_nWnds) {
          m_pWnds[i]->Serialize(ar);
        } else {
          // The archive holds more lists than this screen has. The surplus entry is read as a
          // version and a text and dropped, which keeps the archive position right for what
          // follows.
          int v = 0;
          CString skipped;
          ar >> v;
          if (v >= 1) ar >> skipped;
        }
      }
    }
  }
  CScreenBase::Serialize(ar);
}

// IMPLEMENT_DYNCREATE needs a default constructor, which the macro also defines. A new screen
// takes one line below and its own MakeWnds.
#define IMPLEMENT_TRADE_SCREEN(name, identifier)                         \
  IMPLEMENT_DYNCREATE(name, CTradeScreenBase)                            \
  name::name() : CTradeScreenBase(CScreenBase::GetScreenID(identifier)) {}

IMPLEMENT_TRADE_SCREEN(CChegScreen, "ID_SCREEN_KEJAINFO1")
IMPLEMENT_TRADE_SCREEN(CMiChegScreen, "ID_SCREEN_KEJAINFO2")
IMPLEMENT_TRADE_SCREEN(CJangoScreen, "ID_SCREEN_KEJAINFO3")
IMPLEMENT_TRADE_SCREEN(CTodayTradeScreen, "ID_SCREEN_KEJAINFO4")
IMPLEMENT_TRADE_SCREEN(CJumunListScreen, "ID_SCREEN_KEJAINFO5")
IMPLEMENT_TRADE_SCREEN(CExecOrderScreen, "ID_SCREEN_KEJAINFO6")
IMPLEMENT_TRADE_SCREEN(CSettlementScreen, "ID_SCREEN_SETTLEMENT")
IMPLEMENT_TRADE_SCREEN(CChartClickOrder, "ID_SCREEN_CHARTCLICKORDER")
IMPLEMENT_TRADE_SCREEN(CMultiOrderScreen, "ID_SCREEN_MULTIKEJAORDER")
IMPLEMENT_TRADE_SCREEN(CStopOrderScreen, "ID_SCREEN_STOPORDER")
IMPLEMENT_TRADE_SCREEN(COptionSameTimeOrderScreen, "ID_SCREEN_OPTION_SAMETIMEORDER")

int CChegScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubChegWnd(1, 1);
  return 1;
}
int CMiChegScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubMiChegWnd(1, 1);
  return 1;
}
// The order matters: index 0 is the upper list and sets the account. The returned count must match
// the entries filled.
int CJangoScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubBalanceWnd(1, 1);
  p[1] = new CKejaInfoSubJangoWnd(0, 1);
  return 2;
}
int CTodayTradeScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubTodayWnd(1, 1);
  return 1;
}
int CJumunListScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubOrderWnd(1, 1);
  return 1;
}
int CExecOrderScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubExecWnd(1, 1);
  return 1;
}
int CSettlementScreen::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubSettlementWnd(1, 1);
  return 1;
}

namespace {
// The list pair shared by the four order screens below; a change here alters all of them.
int OrderBoard(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubMiChegWnd(1, 1);
  p[1] = new CKejaInfoSubJangoWnd(0, 1);
  return 2;
}
}  // namespace

int CChartClickOrder::MakeWnds(CKejaInfoBaseWnd** p) { return OrderBoard(p); }
int CMultiOrderScreen::MakeWnds(CKejaInfoBaseWnd** p) { return OrderBoard(p); }
int CStopOrderScreen::MakeWnds(CKejaInfoBaseWnd** p) { return OrderBoard(p); }
int COptionSameTimeOrderScreen::MakeWnds(CKejaInfoBaseWnd** p) { return OrderBoard(p); }
