// The order dialog: it embeds the mini order window, follows its mode in colours and
// texts, and closes with the order sequence number once an order went out.
#include <cstring>

#include "basekit/kitdata.h"
#include "common/modecolour.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/orderwindow.h"

using namespace dealpad;

namespace {
constexpr UINT kStrSides = 62629;
constexpr UINT kStrWorkingCaption = 62978;  // 修改/取消  下单
constexpr UINT kStrCaptions = 60795;        // 交易所下单|KOSDAQ下单|ELW下单|下单|海外下单

void Wipe(void* p, size_t n) {
  volatile char* q = static_cast<volatile char*>(p);
  for (size_t i = 0; i < n; ++i) q[i] = 0;
}
}  // namespace

BEGIN_MESSAGE_MAP(COrderDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

COrderDlg::COrderDlg(CWnd* pParent, int nMode, ORDERDLG_INFO info)
    : CDialog(IDD_ORDER_DLG, pParent),
      m_nMode(nMode),
      m_nStartMode(nMode),
      m_lComm1(kNotGiven),
      m_lComm2(kNotGiven),
      m_info(info),
      m_clrBack(TIV_AFX_DATA::GetData().clrOrderPanelRed) {
  Wipe(info.szPassword, sizeof info.szPassword);
  m_pCodeTable = info.pCodeTable;
  m_result.Init();
  std::memset(static_cast<void*>(&m_result), 0, sizeof m_result);
}

COrderDlg::COrderDlg(CWnd* pParent)
    : CDialog(IDD_ORDER_DLG, pParent), m_lComm1(kNotGiven), m_lComm2(kNotGiven),
      m_clrBack(TIV_AFX_DATA::GetData().clrOrderPanelRed) {
  std::memset(&m_info, 0, sizeof m_info);
  m_result.Init();
  std::memset(static_cast<void*>(&m_result), 0, sizeof m_result);
}

COrderDlg::COrderDlg(CWnd* pParent, LPCSTR lpszCode, int nMode, LPCSTR lpszExchange) : COrderDlg(pParent) {
  m_nMode = m_nStartMode = nMode;
  m_pCodeTable = lpszCode ? CCodeTableMan::GetCodeRecord(lpszCode, CString(lpszExchange ? lpszExchange : "")) : nullptr;
}

COrderDlg::~COrderDlg() {
  Wipe(m_info.szPassword, sizeof m_info.szPassword);
  Wipe(m_result.szPassword, sizeof m_result.szPassword);
}

void COrderDlg::PreInitScreenInfo(int nScreenNo, int nScreenTrNo, CWnd* pScreen) {
  m_nScreenNo = nScreenNo;
  m_nScreenTrNo = nScreenTrNo;
  m_pScreen = pScreen;
  m_wndMini.SetScreenByParent(nScreenNo, nScreenTrNo, pScreen);
}

void COrderDlg::PreInitSetCommValue(long lValue1, long lValue2, char cFlag) {
  m_lComm1 = lValue1;
  m_lComm2 = lValue2;
  m_cComm = cFlag;
}

void COrderDlg::PreInitSetByTicker(int nPriceKind, int nStep) {
  m_nTickerPriceKind = nPriceKind;
  m_nTickerStep = nStep;
}

void COrderDlg::PreInitSetFrom(int nFrom, int bTicker) {
  m_nFrom = nFrom;
  m_bTicker = bTicker;
  m_wndMini.SetFromByParent(nFrom, bTicker);
}

void COrderDlg::PreInitSetNews(CString strText, int nReserved) {
  m_strNews = strText;
  m_wndMini.SetNews(strText, nReserved);
}

void COrderDlg::PreInitSetHogaType(int nHogaType) { m_nHogaType = nHogaType; }

ORDER_COMMONFRAME COrderDlg::GetResultOrderInfo() {
  ORDER_COMMONFRAME copy = m_result;
  std::memset(copy.szPassword, 0, sizeof copy.szPassword);  // the exchange bodies carry none
  return copy;
}

BOOL COrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOk.SubclassDlgItem(IDOK, this);
  CRect rc(0, 0, 0, 0);
  CWnd* pPlace = GetDlgItem(IDC_ORDER_DLG_PLACE);
  if (pPlace) {
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  if (m_wndMini.Create(this, rc, IDC_MINI_ORDER_WND)) {
    m_wndMini.BringWindowToTop();
    m_wndMini.SetValueByParent(m_info, m_nStartMode);
    Wipe(m_info.szPassword, sizeof m_info.szPassword);
    m_wndMini.SetControls();
    m_nHeightDiff = m_wndMini.MoveControls();
  }
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  SetWindowPos(nullptr, 0, 0, rcWindow.Width(), rcWindow.Height() - m_nHeightDiff,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The buttons move up by the height the rows leave free; the marker and the window shrink.
  for (int nID : {IDOK, IDCANCEL}) {
    if (CWnd* p = GetDlgItem(nID)) {
      CRect r;
      p->GetWindowRect(&r);
      ScreenToClient(&r);
      p->SetWindowPos(nullptr, r.left, r.top - m_nHeightDiff, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  CWnd* shrink[] = {pPlace, ::IsWindow(m_wndMini.GetSafeHwnd()) ? &m_wndMini : nullptr};
  for (CWnd* p : shrink) {
    if (p == nullptr) continue;
    CRect r;
    p->GetWindowRect(&r);
    p->SetWindowPos(nullptr, 0, 0, r.Width(), r.Height() - m_nHeightDiff, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CFont& font = TIV_AFX_DATA::GetData().fontSmallBoldAlt;
  if (font.GetSafeHandle()) m_btnOk.SetFont(&font);
  ChangeGubun(m_wndMini.GetMode());
  if (CWnd* pCancel = GetDlgItem(IDCANCEL)) pCancel->SetFocus();
  return FALSE;
}

void COrderDlg::OnSize(UINT nType, int cx, int cy) { CDialog::OnSize(nType, cx, cy); }

void COrderDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc, rcMini;
  GetClientRect(&rc);
  if (::IsWindow(m_wndMini.GetSafeHwnd())) {
    m_wndMini.GetWindowRect(&rcMini);
    ScreenToClient(&rcMini);
    dc.ExcludeClipRect(&rcMini);
  }
  dc.FillSolidRect(&rc, m_clrBack);
}

void COrderDlg::OnDestroy() {
  if (::IsWindow(m_wndMini.GetSafeHwnd())) m_wndMini.DestroyWindow();
  m_wndMini.WipeSecrets();
  CDialog::OnDestroy();
}

void COrderDlg::ChangeGubun(int nMode) {
  CFont& font = TIV_AFX_DATA::GetData().fontSmallBoldAlt;
  if (m_btnOk.GetSafeHwnd() && font.GetSafeHandle()) m_btnOk.SetFont(&font);
  m_nMode = nMode;
  if (nMode >= 0 && nMode <= 5) {
    const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
    static const int kColourKind[6] = {0, 1, 1, 0, 2, 3};
    const int nKind = kColourKind[nMode];
    const COLORREF faces[4] = {kit.clrOrderFaceRed, kit.clrOrderFaceBlue, kit.clrOrderFaceGreen, kit.clrOrderFaceOlive};
    m_clrBack = dealpad::OrderModeColour(nMode);
    m_btnOk.SetColorFace(faces[nKind]);
    m_btnOk.SetColor(nKind);
  }
  ChangeButtonTitle(nMode);
  if (GetSafeHwnd()) Invalidate();
}

void COrderDlg::ChangeButtonTitle(int nMode) {
  const CString strOk = ResPiece(kStrSides, nMode);
  if (m_btnOk.GetSafeHwnd()) m_btnOk.SetWindowText(strOk);
  if (GetSafeHwnd() == nullptr) return;
  if (nMode == 4 || nMode == 5) {
    SetWindowText(ResString(kStrWorkingCaption));
    return;
  }
  int nPiece = -1;
  switch (MarketKind(m_pCodeTable)) {
    case '1': case '8': nPiece = 0; break;
    case '2': case '9': nPiece = 1; break;
    case 'L': nPiece = 2; break;
    case '4': case '6': case 'E': case 'S': nPiece = 3; break;
    case 'G': nPiece = 4; break;
    default: break;
  }
  SetWindowText(nPiece >= 0 ? ResPiece(kStrCaptions, nPiece) : strOk);
}

void COrderDlg::OrderButtonState(BOOL bEnable) {
  if (m_btnOk.GetSafeHwnd()) m_btnOk.EnableWindow(bEnable);
}

void COrderDlg::SetFocus() {
  if (m_btnOk.GetSafeHwnd()) m_btnOk.SetFocus();
}

void COrderDlg::OnOK() {
  if (!::IsWindow(m_wndMini.GetSafeHwnd())) return;
  ORDER_COMMONFRAME sent;
  sent.Init();
  const int nSeqNo = m_wndMini.RequestJumun(sent);
  if (nSeqNo == -1) return;
  m_result = sent;
  Wipe(sent.szPassword, sizeof sent.szPassword);
  Wipe(m_result.szPassword, sizeof m_result.szPassword);
  m_nResultSeqNo = nSeqNo;
  EndDialog(IDOK);
}

void COrderDlg::OnCancel() { EndDialog(IDCANCEL); }

BOOL COrderDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
    const HWND hFocus = ::GetFocus();
    CWnd* pOk = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    if (pOk && hFocus == pOk->m_hWnd) {
      if (pCancel) pCancel->SetFocus();
    } else if (pCancel && hFocus == pCancel->m_hWnd) {
      m_wndMini.SetFocusByParent();
    } else if (::IsWindow(m_wndMini.GetSafeHwnd()) && ::IsChild(m_wndMini.m_hWnd, hFocus)) {
      return m_wndMini.PreTranslateMessage(pMsg);
    }
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && ::IsWindow(m_wndMini.GetSafeHwnd()) &&
      ::IsChild(m_wndMini.m_hWnd, ::GetFocus()))
    return m_wndMini.PreTranslateMessage(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}
