// The basket dialog: the account and password row in password mode, the grid of its kind,
// the one quote request of TR 1110, and OK, which sends the frames still to send and keeps
// the rows of those that did not go out.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "common/resstrings.h"
#include "dealpad/basket.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "tablekit/layer.h"

using namespace dealpad;

namespace {
constexpr UINT kStrTitles = 60492;      // 修改下单|取消下单|批量下单
constexpr UINT kStrNoAnswer = 60881;    // 服务器没有响应
constexpr UINT kStrNotSent = 60494;     // the rows left after OK
constexpr UINT kMsgThreadReturn = 300;

void Wipe(void* p, size_t n) {
  volatile char* q = static_cast<volatile char*>(p);
  for (size_t i = 0; i < n; ++i) q[i] = 0;
}

ORDER_COMMONFRAME* At(const CPtrArray& a, INT_PTR i) { return static_cast<ORDER_COMMONFRAME*>(a.GetAt(i)); }
}  // namespace

BEGIN_MESSAGE_MAP(CPackageJumunsDlg, CDialog)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CPackageJumunsDlg::OnNotifyDataLoad)
  ON_MESSAGE(kMsgThreadReturn, &CPackageJumunsDlg::OnThreadReturn)
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &CPackageJumunsDlg::OnSendExcel)
END_MESSAGE_MAP()

CPackageJumunsDlg::CPackageJumunsDlg(CWnd* pParent, int bFixed, int bPasswordMode, CPtrArray* pFrames,
                                     PACKAGEJUMUN_KIND nKind, int bEditable, CString strBrokerID, CString strUserID,
                                     UINT nTitleID)
    : CDialog(IDD_PACKAGE_JUMUNS, pParent),
      m_pParent(pParent),
      m_bFixed(bFixed),
      m_bPasswordMode(bPasswordMode),
      m_pFrames(pFrames),
      m_nKind(nKind),
      m_bEditable(bEditable),
      m_strBrokerID(strBrokerID),
      m_strUserID(strUserID),
      m_nTitleID(nTitleID) {
  if (m_pFrames != nullptr) m_arPending.Copy(*m_pFrames);
}

CPackageJumunsDlg::~CPackageJumunsDlg() {
  delete m_pGrid;
  m_pGrid = nullptr;
  if (::IsWindow(m_account.GetSafeHwnd())) m_account.DestroyWindow();
}

BOOL CPackageJumunsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_bPasswordMode) {
    m_account.SetMode(0x20000, 0, 1, 1);
    m_account.SetHiddenMode(1, 0, 1);
    if (!m_account.CreateAccWnd(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(7, 5, 247, 29), this,
                                this, IDC_PACKAGE_ACCOUNT_WND))
      return -1;
    m_account.SetBackColor(::GetSysColor(COLOR_BTNFACE));
    if (CWnd* pPlace = GetDlgItem(IDC_PACKAGE_GRID_AREA)) {
      CRect rc;
      pPlace->GetWindowRect(&rc);
      ScreenToClient(&rc);
      pPlace->MoveWindow(7, 32, rc.Width(), rc.Height() - 20);
    }
    if (!m_account.IsConfirmPassword())
      if (CWnd* pOk = GetDlgItem(IDOK)) pOk->EnableWindow(FALSE);
    if (!m_strBrokerID.IsEmpty() && !m_strUserID.IsEmpty()) m_account.ChangeBrokerIDUserID(m_strBrokerID, m_strUserID, 1);
  }

  delete m_pGrid;
  m_pGrid = nullptr;
  switch (m_nKind) {
    case PACKAGEJUMUN_MODIFY: m_pGrid = new CPackageModifyJumunGrid; break;
    case PACKAGEJUMUN_CANCEL: m_pGrid = new CPackageCancelJumunGrid; break;
    default: {
      auto* grid = new CPackageJumunGrid;
      grid->SetFixed(m_bFixed);
      grid->SetHideAccount(m_bPasswordMode);
      m_pGrid = grid;
      break;
    }
  }
  m_pGrid->SetEditable(m_bEditable);
  CString title = ResPiece(kStrTitles, m_nKind == PACKAGEJUMUN_MODIFY ? 0 : m_nKind == PACKAGEJUMUN_CANCEL ? 1 : 2);
  m_pGrid->SetFrames(&m_arPending);
  m_pGrid->AttachGrid(this, IDC_PACKAGE_GRID_AREA);

  if (m_bEditable && (m_nKind == PACKAGEJUMUN_MODIFY || m_nKind == PACKAGEJUMUN_NEW)) RequestSise();

  if (m_nTitleID != 0) title.LoadString(m_nTitleID);
  SetWindowText(title);
  if (CWnd* pOk = GetDlgItem(IDOK)) pOk->SetWindowText(title);
  LoadJongmok();
  return TRUE;
}

void CPackageJumunsDlg::LoadJongmok() {
  if (m_pFrames != nullptr && m_pGrid != nullptr && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->SetGridData();
}

BOOL CPackageJumunsDlg::ExistJongMok(const char* pCode) {
  const int n = m_strRequested.GetLength();
  for (int at = 0; at + 31 <= n; at += 31)
    if (std::memcmp(static_cast<LPCSTR>(m_strRequested) + at, pCode, 31) == 0) return TRUE;
  return FALSE;
}

void CPackageJumunsDlg::RequestSise() {
  // One item per distinct instrument, in the order of first appearance.
  m_strRequested.Empty();
  const std::vector<char> items = BasketQuoteItems(m_arPending);
  const int count = static_cast<int>(items.size() / 40);
  m_nQuoteRequestCount = count;
  if (count == 0) return;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr) return;
  TR1110_INPUT input{};
  char text[8];
  std::snprintf(text, sizeof text, "%04d", count);
  std::memcpy(input.szCount, text, 4);
  input.szCount[4] = '\0';
  input.pRows = items.data();
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nTrCode = kBasketQuoteTr;
  request.pInData = &input;
  pMain->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&request));
}

LRESULT CPackageJumunsDlg::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    const CString message(head->szMessage, static_cast<int>(strnlen(head->szMessage, sizeof head->szMessage)));
    ScreenMsgBox(1, kStrNoAnswer, this, MB_ICONSTOP, message);
    return 0;
  }
  if (head->nTrCode != kBasketQuoteTr) return 0;
  if (m_pGrid != nullptr)
    m_pGrid->SetPriceData(reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER), static_cast<int>(wParam));
  return 1;
}

void CPackageJumunsDlg::OnSendExcel() {
  if (m_pGrid != nullptr && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->SendExcelData();
}

void CPackageJumunsDlg::OnOK() {
  if (m_arPending.GetSize() == 0) return;
  if (m_bPasswordMode && !m_account.IsConfirmPassword()) return;
  if (m_bPasswordMode) {
    CString account, password;
    m_account.GetAccNoPass(account, password);
    for (INT_PTR i = 0; i < m_arPending.GetSize(); ++i) {
      ORDER_COMMONFRAME* f = At(m_arPending, i);
      if (f == nullptr) continue;
      std::memset(f->szAccountNo, 0, sizeof f->szAccountNo + sizeof f->szPassword);
      std::memcpy(f->szAccountNo, account, std::min<size_t>(account.GetLength(), sizeof f->szAccountNo));
      std::memcpy(f->szPassword, password, std::min<size_t>(password.GetLength(), sizeof f->szPassword));
    }
    Wipe(password.GetBuffer(), static_cast<size_t>(password.GetLength()));
    password.ReleaseBuffer(0);
  }
  // A frame that goes out gets its number from the trade manager; one still at -1
  // afterwards was not sent.
  for (INT_PTR i = 0; i < m_arPending.GetSize(); ++i)
    if (ORDER_COMMONFRAME* f = At(m_arPending, i)) f->nOrderSeqNo = -1;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain != nullptr) {
    if (m_arPending.GetSize() == 1)
      pMain->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(m_arPending.GetAt(0)));
    else
      pMain->SendMessage(WM_TIV_SEND_ORDER_LIST, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                         reinterpret_cast<LPARAM>(&m_arPending));
  }
  CPtrArray left;
  for (INT_PTR i = 0; i < m_arPending.GetSize(); ++i) {
    ORDER_COMMONFRAME* f = At(m_arPending, i);
    if (f == nullptr || f->nOrderSeqNo > 0) continue;
    if (m_bPasswordMode) Wipe(f->szPassword, sizeof f->szPassword);
    left.Add(f);
  }
  if (left.GetSize() == 0) {
    EndDialog(IDOK);
    return;
  }
  const bool partial = left.GetSize() < m_arPending.GetSize();
  m_arPending.Copy(left);
  if (m_pGrid != nullptr && ::IsWindow(m_pGrid->GetSafeHwnd())) {
    if (partial) m_pGrid->SetGridData();
    for (LONG row = 0; row < static_cast<LONG>(m_arPending.GetSize()); ++row) m_pGrid->MarkRow(row, TRUE);
  }
  ScreenMsgBox(0, kStrNotSent, this, MB_ICONWARNING);
}
