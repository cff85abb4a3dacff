// The expiry list window and its grid.
#include "core/notices/expiry_list.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "basekit/passwordstore.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "core/app/resource_texts.h"
#include "core/mainframe/frame_data.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "symboltable/symboltable.h"

namespace {

// Lists account positions whose contracts have expired or expire within a week. The window queues
// the frame's accounts that have a stored password and asks for the positions of the one at the
// head; a matching answer or a time-out normally removes it and asks for the next. Rows are kept
// in m_Rows and copied to the grid, because the first request leaves from OnCreate, before the
// grid exists. Restart repeats the whole check, and closing the window only hides it. Column
// widths and the topmost option are kept in an ini file.
constexpr int kTrPositionQuery = 52001;
constexpr int kPositionEntrySize = 328;
// Notice head fields.
constexpr int kHeadReqWnd = 24;
constexpr int kHeadFlag = 36;
constexpr int kHeadTr = 40;
constexpr int kHeadResult = 48;
// The text fields adjoin: 11 bytes of broker from 56 end at 67, and 16 bytes of investor end at
// 83, where the data length starts.
constexpr int kHeadBroker = 56;
constexpr int kHeadInvestor = 67;
constexpr int kHeadDataLen = 83;

// Copying the bytes avoids a misaligned read, since a field such as the data length lies at an odd
// offset.
int IntAt(const BYTE* p, int nOffset) {
  int n = 0;
  std::memcpy(&n, p + nOffset, sizeof n);
  return n;
}

CString SideText(int nField) { return ResStringField(60310, nField); }

// The text ends at the first NUL or at the full width, so a field without a terminator is not
// overrun. Trailing blanks go, which lets padded and unpadded values compare equal.
CString FixedText(const char* p, int nWidth) {
  CString text(p, static_cast<int>(strnlen(p, static_cast<size_t>(nWidth))));
  text.TrimRight();
  return text;
}

// Widths in column order: account, name, symbol, side, quantity, expiry, exchange. They apply
// where the ini file has no saved width.
const int kDefaultWidths[kExpNotifyCols] = {80, 80, 100, 40, 80, 90, 60};

// The local midnight of a date, -1 when the date is not valid.
time_t LocalMidnight(int nYear, int nMonth, int nDay) {
  std::tm tm{};
  tm.tm_year = nYear - 1900;
  tm.tm_mon = nMonth - 1;
  tm.tm_mday = nDay;
  // -1 lets mktime decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace

namespace notice {

BOOL IsExpiryListed(int nYyyymmdd, time_t tNow) {
  const int nYear = nYyyymmdd / 10000, nMonth = nYyyymmdd / 100 % 100, nDay = nYyyymmdd % 100;
  // 20250620 splits into 2025, 6 and 20. A value of 0, as atoi gives for an empty date, fails the
  // year test and is not listed.
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31) return FALSE;
  const time_t tExpiry = LocalMidnight(nYear, nMonth, nDay);
  std::tm now{};
  localtime_r(&tNow, &now);
  const time_t tToday = LocalMidnight(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
  if (tExpiry == static_cast<time_t>(-1) || tToday == static_cast<time_t>(-1)) return FALSE;
  // 604800 seconds are seven days. Both sides are midnights, so the time of day plays no part: an
  // expiry of 20250620 is listed from 13 June on, and stays listed after it has passed.
  return tToday >= tExpiry - 604800 ? TRUE : FALSE;
}

// The path follows the process's current directory at each call, so saved settings are found again
// only while that directory is the same.
CString ExpNotifyIniPath() {
  char szDir[MAX_PATH] = {};
  ::GetCurrentDirectory(MAX_PATH, szDir);
  // The folder keeps its own separators (an absolute path here); the layer resolves the
  // backslashes of the tail.
  return CString(szDir) + "\\.\\SysFiles\\User\\ExpNotify.ini";
}

}  // namespace notice

// ---------------------------------------------------------------------------------------
// Grid

BEGIN_MESSAGE_MAP(CExpNotifyGrid, CBasicGridCtrl)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CExpNotifyGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  UseHints(TRUE);
  SetMargin(2);
  SetSH_Width(0);
  SetPopMenu(1, 1);
  SetDefFont(&data.fontNormal);
  SetTH_NumberRows(1);
  SetTH_Height(22);
  SetDefRowHeight(22);
  SetVirtualFill(1);
  EnableCellOverLap(FALSE);
  SetNumberRows(0);
  SetNumberCols(kExpNotifyCols);
  SetMultiSelectMode(0);
  SetHighlightRow(1, 1);
  SetCurrentCellMode(2);
  SetUserSizingMode(1);
  LockColumns(3);
  CString titles;
  titles.LoadString(63065);
  for (int c = 0; c < kExpNotifyCols; ++c) {
    CString title;
    // One string resource holds all the titles, separated by '|', in column order. Row -1 is the
    // heading row.
    AfxExtractSubString(title, titles, c, '|');
    QuickSetText(c, -1, title);
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  CProfile ini(notice::ExpNotifyIniPath(), "ColumnInfo");
  for (int c = 0; c < kExpNotifyCols; ++c) {
    CString key;
    // OnDestroy writes the same keys, newWidth0 to newWidth6, so both places must change together.
    key.Format("newWidth%d", c);
    SetColWidth(c, ini.GetProfileIntA(key, kDefaultWidths[c]));
  }
}

int CExpNotifyGrid::OnHint(int, LONG, int, CString*) { return 1; }

int CExpNotifyGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  // The export covers the whole grid with its heading: 7 columns and 3 rows give columns 0 to 6
  // and rows -1 to 2.
  startCol = 0;
  endCol = GetNumberCols() - 1;
  startRow = -1;
  endRow = GetNumberRows() - 1;
  return 1;
}

// The column numbers here must agree with the order of the titles and of kDefaultWidths.
void CExpNotifyGrid::FillRow(LONG row, const EXP_NOTIFY_ROW& rec) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const COLORREF text = data.clrTextSteady;
  FillText(0, row, rec.strAccount, UG_ALIGNLEFT, text);
  FillText(1, row, rec.strName, UG_ALIGNLEFT, text);
  FillText(6, row, rec.strExchange, UG_ALIGNLEFT, text);
  FillText(2, row, rec.strSymbol, UG_ALIGNLEFT, text);
  CString side;
  // Direction '2' shows side text 0 at the left in the up colour, '3' shows side text 1 at the
  // right in the down colour, and other values leave the cell blank.
  if (rec.cDirection == '2') {
    side = SideText(0);
    FillText(3, row, side, UG_ALIGNLEFT | UG_ALIGNVCENTER, data.clrTextUp);
  } else if (rec.cDirection == '3') {
    side = SideText(1);
    FillText(3, row, side, UG_ALIGNRIGHT | UG_ALIGNVCENTER, data.clrTextDown);
  } else {
    FillText(3, row, "", UG_ALIGNLEFT | UG_ALIGNVCENTER, text);
  }
  FillNumber(4, row, rec.nQuantity, 0, QUOTE_NO_COMPARE_LONG);
  FillDateTime(5, row, rec.nExpiry, 0, 0);
}

void CExpNotifyGrid::OnDestroy() {
  // The widths are read before the base class handles the destruction, while the columns are still
  // there.
  CProfile ini(notice::ExpNotifyIniPath(), "ColumnInfo");
  for (int c = 0; c < kExpNotifyCols && c < GetNumberCols(); ++c) {
    CString key;
    key.Format("newWidth%d", c);
    ini.WriteProfileInt(key, GetColWidth(c));
  }
  CBasicGridCtrl::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Window

CExpNotifyWnd* CExpNotifyWnd::s_pWnd = nullptr;

BEGIN_MESSAGE_MAP(CExpNotifyWnd, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(kExpNotifyRefreshID, &CExpNotifyWnd::OnRefresh)
  ON_COMMAND(8152, &CExpNotifyWnd::OnSendExcel)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CExpNotifyWnd::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CExpNotifyWnd::OnSkinChanged)
END_MESSAGE_MAP()

CExpNotifyWnd::CExpNotifyWnd(CWnd* pFrame) : m_pFrame(pFrame) {}

CExpNotifyWnd::~CExpNotifyWnd() {
  // The outside pointer is cleared only while it still names this object, so a window that has
  // taken its place is not lost. The destructor covers an object deleted without ever having had a
  // window.
  if (m_ppSelf != nullptr && *m_ppSelf == this) *m_ppSelf = nullptr;
}

BOOL CExpNotifyWnd::CreateWnd() { return Create(kExpNotifyDlg, m_pFrame); }

void CExpNotifyWnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 10218, m_chkTopMost);
  DDX_Control(pDX, IDCANCEL, m_btnClose);
  DDX_Control(pDX, kExpNotifyRefreshID, m_btnRefresh);
}

// WM_CREATE arrives before the dialog's controls are made, so nothing called from here may rely on
// the grid or the buttons; AddRow and EnableRefresh test for their windows.
int CExpNotifyWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  Register(1);
  CProfile ini(notice::ExpNotifyIniPath(), "Option");
  m_bTopMost = ini.GetProfileIntA("ViewWndTopMost", 1);
  SetWindowPos(m_bTopMost == 1 ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  BuildQueue();
  AskHead();
  ShowWindow(SW_HIDE);
  return 0;
}

BOOL CExpNotifyWnd::OnInitDialog() {
  CDialog::OnInitDialog();
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  m_Caption.Install(this, CAPTION_TYPE_DIALOG);
  m_chkTopMost.SetCheck(m_bTopMost == 1 ? BST_CHECKED : BST_UNCHECKED);
  CRect client;
  GetClientRect(&client);
  CRect rcGrid(3, 3, client.Width() - 3, 158);
  // The template's control only holds the place; it is destroyed so that the grid can take over
  // its id.
  if (CWnd* pHolder = GetDlgItem(kExpNotifyGridID)) pHolder->DestroyWindow();
  m_Grid.CreateGrid(WS_CHILD | WS_VISIBLE | WS_BORDER, rcGrid, this, kExpNotifyGridID);
  m_Grid.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_btnRefresh.SetBitmaps(1312, 24, 24, RGB(51, 255, 0), 3);
  m_btnRefresh.SetFont(&data.fontNormal);
  m_btnRefresh.SetImageOffset(0);
  m_btnRefresh.SetWindowPos(nullptr, 3, 161, 24, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_btnClose.SetWindowPos(nullptr, client.Width() - 41, 161, 38, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_chkTopMost.SetWindowPos(nullptr, 34, 164, 80, 18, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(nullptr, 0, 0, client.Width() + 2, 211, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  // Rows an early answer brought before the grid existed.
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    const LONG row = static_cast<LONG>(i);
    if (row == 0)
      m_Grid.InitialGrid(1, -10);
    else
      m_Grid.GridRowAppend(row + 1, 1);
    m_Grid.FillRow(row, m_Rows[i]);
  }
  // A check started in OnCreate could not disable the button, which had no window then, so its
  // state is set here from the queue.
  EnableRefresh(m_Queue.GetSize() == 0);
  PlaceWindow(3);
  return TRUE;
}

void CExpNotifyWnd::PlaceWindow(int nMode) {
  // A repeated mode returns at once, so a window the user has moved is not pulled back.
  if (nMode == m_nLastPlace) return;
  m_nLastPlace = nMode;
  CRect rc;
  GetWindowRect(&rc);
  CRect area(0, 0, 0, 0);
  if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd())) {
    // The frame's client area is converted to screen coordinates. With its lower right corner at
    // (1000, 700), a 532 by 211 window in mode 3 goes to (468, 489).
    m_pFrame->GetClientRect(&area);
    m_pFrame->ClientToScreen(&area);
  }
  CPoint at;
  switch (nMode) {
    case 0: at = CPoint(area.left, area.top); break;
    case 1: at = CPoint(area.left, area.bottom - rc.Height()); break;
    case 2: at = CPoint(area.right - rc.Width(), area.top); break;
    case 3: at = CPoint(area.right - rc.Width(), area.bottom - rc.Height()); break;
    default:
      at = CPoint(area.CenterPoint().x - rc.Width() / 2, area.CenterPoint().y - rc.Height() / 2);
      break;
  }
  SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The queue holds pointers into the frame's account table, not copies, so the records must stay in
// place while a check runs. Without a frame or table the queue stays empty.
void CExpNotifyWnd::BuildQueue() {
  m_Queue.RemoveAll();
  if (m_pFrame == nullptr || !::IsWindow(m_pFrame->GetSafeHwnd())) return;
  auto* pTable = reinterpret_cast<ACCOUNT_TABLE*>(m_pFrame->SendMessage(WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
  if (pTable == nullptr || pTable->pRecords == nullptr) return;
  for (int i = 0; i < pTable->nCount; ++i) {
    ACCOUNT_RECORD* pRec = &pTable->pRecords[i];
    if (passwordstore::Has(passwordstore::AccountName(pRec->szAccNo))) m_Queue.Add(pRec);
  }
}

// The head stays queued while its answer is awaited; OnNotifyTrade and OnTimer are the ones that
// remove it.
void CExpNotifyWnd::AskHead() {
  if (m_Queue.GetSize() == 0 || m_pFrame == nullptr) return;
  const auto* pRec = static_cast<const ACCOUNT_RECORD*>(m_Queue[0]);
  const CString broker = FixedText(pRec->szBrokerID, sizeof pRec->szBrokerID);
  const CString account = FixedText(pRec->szAccNo, sizeof pRec->szAccNo);
  std::memset(m_body, 0, sizeof m_body);
  // The zeroed body holds the broker in bytes 0 to 10 and the account in the 13 bytes from 11;
  // longer texts are cut.
  std::memcpy(m_body, broker, std::min(broker.GetLength(), 11));
  std::memcpy(m_body + 11, account, std::min(account.GetLength(), 13));
  REQ_TRADE req;
  std::memset(&req, 0, sizeof req);
  const int nFirst = 2, nSecond = 1;
  std::memcpy(req.szHead0, &nFirst, 4);
  std::memcpy(req.szHead0 + 4, &nSecond, 4);
  // The answer carries this value back in its head, and OnNotifyTrade uses it to pick out its own
  // notices.
  req.nReqWnd = gateway::HandleToInt(m_hWnd);
  req.nTrCode = kTrPositionQuery;
  std::memcpy(req.szBrokerID, broker, std::min<int>(broker.GetLength(), sizeof req.szBrokerID));
  std::memcpy(req.szUserID, account, std::min<int>(account.GetLength(), sizeof req.szUserID));
  req.nBodyLen = sizeof m_body;
  req.pBody = m_body;
  // Only a result of 3 goes on to start the time-out and disable Refresh.
  if (m_pFrame->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req)) != 3 || !::IsWindow(m_hWnd)) return;
  // An answer given inside the request has already moved the queue on (and asked the
  // next account itself).
  if (m_Queue.GetSize() == 0 || m_Queue[0] != pRec) return;
  StopTimer();
  m_nTimer = SetTimer(kExpNotifyTimer, kExpNotifyTimeoutMs, nullptr);
  EnableRefresh(FALSE);
}

void CExpNotifyWnd::StopTimer() {
  if (m_nTimer != 0 && ::IsWindow(m_hWnd)) KillTimer(m_nTimer);
  m_nTimer = 0;
}

void CExpNotifyWnd::EnableRefresh(BOOL bEnable) {
  if (::IsWindow(m_btnRefresh.GetSafeHwnd())) m_btnRefresh.EnableWindow(bEnable);
}

// This runs after each step, but the button and the window change only once the queue is empty. A
// check that finds nothing leaves the window as it was unless the user asked for it.
void CExpNotifyWnd::EndCheck() {
  if (m_Queue.GetSize() == 0) {
    EnableRefresh(TRUE);
    if (m_bShownOnDemand == 1 || !m_Rows.empty()) ShowWindow(SW_SHOW);
  }
  if (::IsWindow(m_Grid.GetSafeHwnd())) m_Grid.RedrawAll();
}

void CExpNotifyWnd::AddRow(const EXP_NOTIFY_ROW& rec) {
  // The row is stored first, so one that arrives before the grid exists is kept and filled in by
  // OnInitDialog.
  m_Rows.push_back(rec);
  if (!::IsWindow(m_Grid.GetSafeHwnd())) return;
  const LONG row = static_cast<LONG>(m_Rows.size()) - 1;
  if (row == 0)
    m_Grid.InitialGrid(1, -10);
  else
    m_Grid.GridRowAppend(m_Grid.GetNumberRows() + 1, 1);
  m_Grid.FillRow(row, rec);
}

void CExpNotifyWnd::Restart() {
  // The old timer must stop first, or it could remove the head of the new queue.
  StopTimer();
  m_Rows.clear();
  if (::IsWindow(m_Grid.GetSafeHwnd())) m_Grid.InitialGrid(0, -10);
  BuildQueue();
  AskHead();
  EndCheck();
}

void CExpNotifyWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kExpNotifyTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // Stopping the timer makes it fire once per request. With A, B and C queued and A silent, A is
  // dropped without rows and B is asked.
  StopTimer();
  if (m_Queue.GetSize() > 0) m_Queue.RemoveAt(0);
  AskHead();
  EndCheck();
}

LRESULT CExpNotifyWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  StopTimer();
  const BYTE* pHead = reinterpret_cast<const BYTE*>(wParam);
  if (pHead == nullptr || IntAt(pHead, kHeadReqWnd) != gateway::HandleToInt(m_hWnd)) return 0;
  if (m_Queue.GetSize() == 0) {
    EnableRefresh(TRUE);
    return 0;
  }
  if (IntAt(pHead, kHeadTr) != kTrPositionQuery) {
    EndCheck();
    return 0;
  }
  // Broker and investor must both match the head, since the same account number could exist at two
  // brokers.
  const auto* pRec = static_cast<const ACCOUNT_RECORD*>(m_Queue[0]);
  const CString investor = FixedText(reinterpret_cast<const char*>(pHead + kHeadInvestor), 16);
  const CString broker = FixedText(reinterpret_cast<const char*>(pHead + kHeadBroker), 11);
  if (investor != FixedText(pRec->szAccNo, sizeof pRec->szAccNo) ||
      broker != FixedText(pRec->szBrokerID, sizeof pRec->szBrokerID))
    return 0;  // not the head's answer: keep waiting, without the time-out
  if (IntAt(pHead, kHeadResult) == 0) {
    // pRec stays usable after the removal, because only the pointer leaves the queue, not the
    // record.
    m_Queue.RemoveAt(0);
    const BYTE* pData = reinterpret_cast<const BYTE*>(lParam);
    const int nLen = IntAt(pHead, kHeadDataLen);
    // The data starts with a 4-byte count, followed by the entries. With 660 bytes announced, (660
    // - 4) / 328 allows 2 entries, so a count of 5 is cut to 2.
    int nCount = pData != nullptr && nLen >= 4 ? IntAt(pData, 0) : 0;
    // Never past the data the head announces.
    nCount = std::max(0, std::min(nCount, (nLen - 4) / kPositionEntrySize));
    // The time is taken once, so all entries of an answer are judged against the same day.
    const time_t tNow = Now();
    for (int i = 0; i < nCount; ++i) {
      const BYTE* pEntry = pData + 4 + i * kPositionEntrySize;
      const int nQty = IntAt(pEntry, 64);
      if (nQty == 0) continue;
      const CString symbol = FixedText(reinterpret_cast<const char*>(pEntry), 31);
      CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(symbol);
      if (pCode == nullptr) continue;
      const int nExpiry = std::atoi(FixedText(pCode->szExpireDate, 9));
      if (!notice::IsExpiryListed(nExpiry, tNow)) continue;
      EXP_NOTIFY_ROW row;
      row.strAccount = FixedText(pRec->szAccNo, sizeof pRec->szAccNo);
      InsertDash(row.strAccount);
      row.strName = FixedText(pRec->szAccName, sizeof pRec->szAccName);
      row.strSymbol = FixedText(pCode->szName, sizeof pCode->szName);
      row.strExchange = FixedText(pCode->szExchangeId, sizeof pCode->szExchangeId);
      row.cDirection = static_cast<char>(pEntry[55]);
      row.nQuantity = nQty;
      row.nExpiry = nExpiry;
      AddRow(row);
    }
  } else {
    if (IntAt(pHead, kHeadFlag) == 1) return 1;  // the head stays and waits
    m_Queue.RemoveAt(0);
  }
  AskHead();
  EndCheck();
  return 0;
}

time_t CExpNotifyWnd::Now() const { return std::time(nullptr); }

void CExpNotifyWnd::OnRefresh() { Restart(); }

void CExpNotifyWnd::OnSendExcel() {
  if (::IsWindow(m_Grid.GetSafeHwnd())) m_Grid.OnSendExcel();
}

// Hiding instead of ending the dialog keeps the rows and lets a running check go on. WM_CLOSE also
// arrives here through the dialog's default handling.
void CExpNotifyWnd::OnCancel() { ShowWindow(SW_HIDE); }

LRESULT CExpNotifyWnd::OnSkinChanged(WPARAM wParam, LPARAM lParam) {
  SendMessageToDescendants(WM_TIV_SKIN_CHANGED, wParam, lParam);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  return 0;
}

HBRUSH CExpNotifyWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (nCtlColor == CTLCOLOR_LISTBOX || data.hbrScreenBack == nullptr) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
  // The text background gets the brush's colour, so that labels blend in. The brush belongs to the
  // shared data and must not be deleted here.
  pDC->SetBkColor(data.clrScreenBack);
  return data.hbrScreenBack;
}

void CExpNotifyWnd::Register(int nAdd) {
  // The frame's registered windows get the skin changes, and WM_CLOSE (which hides this
  // window) when every connection is lost.
  if (m_pFrame == nullptr || !::IsWindow(m_pFrame->GetSafeHwnd())) return;
  // The request carries the address of this local, which is valid because SendMessage returns only
  // after the frame has handled it. 1 registers, 0 removes.
  int nValue = nAdd;
  MAINFRAME_REQUEST request{6, m_hWnd, &nValue};
  m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

void CExpNotifyWnd::OnDestroy() {
  // The timer and the registration are undone while the window handle is still valid, as both need
  // it.
  StopTimer();
  Register(0);
  CProfile ini(notice::ExpNotifyIniPath(), "Option");
  ini.WriteProfileInt("ViewWndTopMost", m_bTopMost);
  m_Caption.UnInstall();
  CDialog::OnDestroy();
}

void CExpNotifyWnd::PostNcDestroy() {
  if (m_ppSelf != nullptr && *m_ppSelf == this) *m_ppSelf = nullptr;
  m_ppSelf = nullptr;
  // The object must come from new, and nothing may use it after this last message.
  delete this;
}
