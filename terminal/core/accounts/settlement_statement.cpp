// The daily settlement statement: the confirmation record file, the statement page, the
// confirmation dialog run when a statement answer reaches the main frame, and the
// statement window of command 64043.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "basekit/kitdata.h"
#include "basekit/screenback.h"
#include "basekit/wndclass.h"
#include "basekit/screenmsg.h"
#include "core/accounts/account_dialogs.h"
#include "core/app/resource_texts.h"
#include "core/mainframe/mainframe.h"
#include "core/connection/trade_notices.h"
#include "gateway/commdef.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winfile.h"
#include "symboltable/symboltable.h"

namespace {

constexpr LONG kConfirmKey = 0x1B47;
constexpr UINT kStatementCommand = 64043;

CString WorkingFolder() {
  char folder[MAX_PATH + 1] = {};
  ::GetCurrentDirectory(MAX_PATH, folder);
  return CString(folder);
}

// The working folder comes with '/' separators; a leading '\' would mean the current
// folder to the path resolver, so absolute paths keep them.
CString InWorkingFolder(LPCSTR lpszRelative) {
  CString path = WorkingFolder() + lpszRelative;
  path.Replace('\\', '/');
  return path;
}

// Creates every missing folder on the way to the file.
void CreateFoldersFor(const CString& path) {
  for (int i = 1; i < path.GetLength(); ++i)
    if (path[i] == '\\' || path[i] == '/') ::CreateDirectory(path.Left(i), nullptr);
}

BOOL IsToday(const CTime& time) {
  const CTime now = CTime::GetCurrentTime();
  return time.GetYear() == now.GetYear() && time.GetMonth() == now.GetMonth() && time.GetDay() == now.GetDay();
}

// Line breaks as a multi-line edit shows them.
CString EditLines(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Files

CString SettlementText(const BYTE* pData) {
  CString text;
  if (pData == nullptr) return text;
  int nCount = 0;
  std::memcpy(&nCount, pData, sizeof nCount);
  if (nCount < 0 || nCount > 100000) return text;
  const BYTE* p = pData + sizeof nCount;
  for (int i = 0; i < nCount; ++i, p += kSettlementRecordSize) {
    const char* content = reinterpret_cast<const char*>(p + kSettlementContentOffset);
    text += CString(content, static_cast<int>(strnlen(content, kSettlementContentSize)));
  }
  return text;
}

CString SettlementUserKey(const char* pLoginInfo) {
  if (pLoginInfo == nullptr) return CString();
  return CString(pLoginInfo, static_cast<int>(strnlen(pLoginInfo, 15)));
}

CString SettlementCheckPath() { return InWorkingFolder("\\SysFiles\\user\\SettlementCheck.ini"); }

BOOL IsSettlementConfirmed(LPCSTR lpszUserKey) {
  const CString path = SettlementCheckPath();
  CFileStatus status;
  if (CFile::GetStatus(path, status) && !IsToday(status.m_mtime)) ::DeleteFile(path);
  HANDLE h = ::CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  CString content;
  char buffer[1024];
  DWORD nRead = 0;
  while (::ReadFile(h, buffer, sizeof buffer, &nRead, nullptr) && nRead > 0)
    content += CString(buffer, static_cast<int>(nRead));
  ::CloseHandle(h);
  int start = 0;
  while (start < content.GetLength()) {
    int end = content.Find('\n', start);
    if (end < 0) end = content.GetLength();
    CString line = content.Mid(start, end - start), key;
    line.Trim();
    start = end + 1;
    try {
      if (DecodeKeyedLine(line, kConfirmKey, key) && key == lpszUserKey) return TRUE;
    } catch (CException* e) {
      e->Delete();
      return FALSE;
    }
  }
  return FALSE;
}

void MarkSettlementConfirmed(LPCSTR lpszUserKey) {
  if (IsSettlementConfirmed(lpszUserKey)) return;
  CString line;
  try {
    line = EncodeKeyedLine(lpszUserKey, kConfirmKey) + "\n";
  } catch (CException* e) {
    e->Delete();
    return;
  }
  const CString path = SettlementCheckPath();
  CreateFoldersFor(path);
  HANDLE h = ::CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  ::SetFilePointer(h, 0, nullptr, FILE_END);
  DWORD nDone = 0;
  ::WriteFile(h, static_cast<LPCSTR>(line), static_cast<DWORD>(line.GetLength()), &nDone, nullptr);
  ::CloseHandle(h);
}

int WriteTextFile(LPCSTR lpszPath, const CString& text, int nMode) {
  const CString path(lpszPath);
  if (nMode == 1) {
    CreateFoldersFor(path);
    const std::string_view bytes(static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()));
    return platform::WriteFileAtomically(platform::ResolvePath(path), bytes) ? 0 : -1;
  }
  HANDLE h = ::CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE && nMode == 4) {
    CreateFoldersFor(path);
    h = ::CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return -1;
  ::SetFilePointer(h, 0, nullptr, FILE_END);
  DWORD nDone = 0;
  const BOOL bOk = text.IsEmpty() ||
                   (::WriteFile(h, static_cast<LPCSTR>(text), static_cast<DWORD>(text.GetLength()), &nDone, nullptr) &&
                    nDone == static_cast<DWORD>(text.GetLength()));
  ::CloseHandle(h);
  if (!bOk) return -1;
  return nMode == 3 || nMode == 4 ? 1 : 0;
}

CString BuildSettlementPage(const CString& text) {
  char path[600];
  std::snprintf(path, sizeof path, "%s/SysFiles/user/Settlement.html", static_cast<LPCSTR>(WorkingFolder().Left(260)));
  CString page =
      "<!DOCTYPE HTML><html><head><meta http-equiv=Content-Type content=text/html; charset=GB2312></head><body><pre>";
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (text[i]) {
      case '&': page += "&amp;"; break;
      case '<': page += "&lt;"; break;
      case '>': page += "&gt;"; break;
      default: page += text[i]; break;
    }
  }
  page += "</pre></body></html>";
  WriteTextFile(path, page, 1);
  return CString(path);
}

// ---------------------------------------------------------------------------------------
// Confirmation dialog

BEGIN_MESSAGE_MAP(CBalanceSheetDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CBalanceSheetDlg::CBalanceSheetDlg(const BYTE* pAnswer, const CString& userKey, CWnd* pParent)
    : CDialog(IDD_SETTLEMENT_CONFIRM, pParent), m_pAnswer(pAnswer), m_strUserKey(userKey) {}

CBalanceSheetDlg::~CBalanceSheetDlg() = default;

BOOL CBalanceSheetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString face;
  face.LoadString(63491);
  m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_SETTLE_TEXT))) {
    pEdit->SetFont(&m_font);
    pEdit->SetWindowText(EditLines(SettlementText(m_pAnswer)));
    pEdit->SetSel(0, 0);
  }
  m_pAnswer = nullptr;
  if (CWnd* pOk = GetDlgItem(IDOK)) {
    pOk->SetFont(&TIV_AFX_DATA::GetData().fontSmall);
    pOk->SetFocus();
    return FALSE;
  }
  return TRUE;
}

void CBalanceSheetDlg::OnOK() {
  MarkSettlementConfirmed(m_strUserKey);
  EndDialog(IDOK);
}

// Escape and the close box leave the statement up: only OK confirms it.
void CBalanceSheetDlg::OnCancel() {}

void CBalanceSheetDlg::OnDestroy() {
  CDialog::OnDestroy();
  m_font.DeleteObject();
}

// ---------------------------------------------------------------------------------------
// The main frame's part

INT_PTR CMainFrame::RunSettlementConfirm(const BYTE* pAnswer, const CString& userKey) {
  CBalanceSheetDlg dlg(pAnswer, userKey, this);
  return dlg.DoModal();
}

void CMainFrame::AccountQueryDone(WPARAM wNotice, LPARAM lData) {
  const BYTE* pNotice = reinterpret_cast<const BYTE*>(wNotice);
  if (pNotice == nullptr || lData == 0) return;
  int nTr = 0;
  std::memcpy(&nTr, pNotice + tradenotice::kNoticeKind, sizeof nTr);
  if (nTr != kTrSettlementInfo) return;
  const CString key = SettlementUserKey(reinterpret_cast<const char*>(&m_LoginInfo));
  if (IsSettlementConfirmed(key)) return;
  RunSettlementConfirm(reinterpret_cast<const BYTE*>(lData), key);
}

HWND CMainFrame::GetSettlementWindowHandle() const {
  return m_pBalanceSheetWnd != nullptr ? m_pBalanceSheetWnd->GetSafeHwnd() : nullptr;
}

void CMainFrame::OpenSettlementWindow() {
  if (m_pBalanceSheetWnd != nullptr) {
    if (::IsWindow(m_pBalanceSheetWnd->GetSafeHwnd())) {
      m_pBalanceSheetWnd->ShowWindow(SW_SHOW);
      m_pBalanceSheetWnd->SetActiveWindow();
      m_pBalanceSheetWnd->SetFocus();
      return;
    }
    delete m_pBalanceSheetWnd;
    m_pBalanceSheetWnd = nullptr;
  }
  auto* pWnd = new CBalanceSheetWnd(&m_pBalanceSheetWnd);
  m_pBalanceSheetWnd = pWnd;
  if (!pWnd->CreateSheetWnd(this)) {
    m_pBalanceSheetWnd = nullptr;
    delete pWnd;
  }
}

// ---------------------------------------------------------------------------------------
// Statement window

namespace {
constexpr UINT IDC_SHEET_ACCOUNT = 10241;
constexpr UINT IDC_SHEET_DATE = 597;
constexpr UINT IDC_SHEET_QUERY = 10147;
constexpr UINT IDC_SHEET_SAVE = 421;
constexpr UINT IDC_SHEET_PRINT = 10146;
constexpr UINT IDC_SHEET_CLOSE = 454;
constexpr UINT IDC_SHEET_HTML = 6543;
constexpr char kSheetClass[] = "classBSPopupWnd";

CString ButtonCaption(int nField) { return ResStringField(63490, nField); }
}  // namespace

BEGIN_MESSAGE_MAP(CBalanceSheetWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_SHEET_QUERY, &CBalanceSheetWnd::OnQueryButton)
  ON_BN_CLICKED(IDC_SHEET_SAVE, &CBalanceSheetWnd::OnSaveButton)
  ON_BN_CLICKED(IDC_SHEET_PRINT, &CBalanceSheetWnd::OnPrintButton)
  ON_BN_CLICKED(IDC_SHEET_CLOSE, &CBalanceSheetWnd::OnCloseButton)
  ON_NOTIFY(DTN_CLOSEUP, IDC_SHEET_DATE, &CBalanceSheetWnd::OnDateCloseUp)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CBalanceSheetWnd::OnNotifyTrade)
END_MESSAGE_MAP()

CBalanceSheetWnd::CBalanceSheetWnd(CBalanceSheetWnd** ppSlot) : m_ppSlot(ppSlot) {}

CBalanceSheetWnd::~CBalanceSheetWnd() = default;

BOOL CBalanceSheetWnd::CreateSheetWnd(CWnd* pOwner) {
  WNDCLASS wc;
  std::memset(&wc, 0, sizeof wc);
  if (!::GetClassInfo(AfxGetInstanceHandle(), kSheetClass, &wc) && !RegisterPlainWndClass(kSheetClass, GRAY_BRUSH))
    return FALSE;
  CString caption;
  int cx = 849, cy = 490;
  const int nRealID = CMainMenuMan::GetDialogRealID(kStatementCommand);
  if (const MAINMENU* pMenu = nRealID != 0 ? CMainMenuMan::GetMenuRecordbyID(nRealID, 0) : nullptr) {
    char number[5] = {}, width[5] = {}, height[5] = {};
    std::memcpy(number, pMenu->screenNo, 4);
    std::memcpy(width, pMenu->width, 4);
    std::memcpy(height, pMenu->height, 4);
    m_nScreenNo = std::atoi(number);
    caption = CString(pMenu->title, static_cast<int>(strnlen(pMenu->title, sizeof pMenu->title)));
    caption.Trim();
    if (std::atoi(width) > 0) cx = std::atoi(width);
    if (std::atoi(height) > 0) cy = std::atoi(height);
  }
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kSheetClass, caption,
                WS_POPUP | WS_CAPTION | WS_DLGFRAME | WS_THICKFRAME | WS_SYSMENU, CRect(0, 0, cx, cy),
                pOwner, 0)) {
    m_bLive = FALSE;
    return FALSE;
  }
  m_bLive = TRUE;
  CenterWindow();
  ShowWindow(SW_SHOW);
  SetActiveWindow();
  SetFocus();
  return TRUE;
}

int CBalanceSheetWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CenterWindow();
  CFont* pFont = &TIV_AFX_DATA::GetData().fontSmall;
  m_account.SetMode(0x20000, 0, 1, 1);
  m_account.SetHiddenMode(1, 0, 1);
  if (!m_account.CreateAccWnd(WS_CHILD | WS_VISIBLE, CRect(2, 3, 252, 27), this, this, IDC_SHEET_ACCOUNT)) return -1;
  // The first account is chosen until the user picks another.
  if (CFlatAccCombo* pCombo = m_account.GetAccCombo())
    if (pCombo->GetCount() > 0 && pCombo->GetCurSel() < 0) pCombo->SetCurSel(0);
  if (!m_date.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(253, 3, 363, 27), this,
                     IDC_SHEET_DATE))
    return -1;
  m_date.SetFont(pFont);
  struct {
    CButton* pButton;
    UINT nID;
    int nField;
    CRect rect;
  } buttons[] = {
      {&m_btnQuery, IDC_SHEET_QUERY, 0, CRect(364, 3, 514, 27)},
      {&m_btnClose, IDC_SHEET_CLOSE, 3, CRect(0, 3, 38, 27)},
      {&m_btnPrint, IDC_SHEET_PRINT, 2, CRect(0, 3, 38, 27)},
      {&m_btnSave, IDC_SHEET_SAVE, 1, CRect(0, 3, 86, 27)},
  };
  for (auto& b : buttons) {
    if (!b.pButton->Create(ButtonCaption(b.nField), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, b.rect, this, b.nID))
      return -1;
    b.pButton->SetFont(pFont);
  }
  m_pHtml = new CHtmlCtrl;
  if (!m_pHtml->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(2, 28, 100, 100), this,
                       IDC_SHEET_HTML)) {
    m_pHtml = nullptr;  // a view that failed to be made deletes itself
    return -1;
  }
  CRect client;
  GetClientRect(&client);
  PlaceControls(client.Width(), client.Height());
  return 0;
}

void CBalanceSheetWnd::PlaceControls(int cx, int cy) {
  if (cx == 0 && cy == 0) return;
  if (cx < 700) cx = 700;
  if (::IsWindow(m_btnClose.m_hWnd)) m_btnClose.MoveWindow(cx - 40, 3, 38, 24);
  if (::IsWindow(m_btnPrint.m_hWnd)) m_btnPrint.MoveWindow(cx - 80, 3, 38, 24);
  if (::IsWindow(m_btnSave.m_hWnd)) m_btnSave.MoveWindow(cx - 168, 3, 86, 24);
  if (m_pHtml != nullptr && ::IsWindow(m_pHtml->m_hWnd)) m_pHtml->MoveWindow(2, 28, cx - 4, cy < 50 ? 21 : cy - 29);
}

void CBalanceSheetWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  PlaceControls(cx, cy);
}

BOOL CBalanceSheetWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

BOOL CBalanceSheetWnd::Query() {
  SYSTEMTIME day;
  std::memset(&day, 0, sizeof day);
  m_date.GetTime(&day);
  CString broker, user;
  m_account.GetBrokerIDUserID(broker, user);
  REQ_TRADE req;
  InitTradeRequest(req);
  req.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd));
  req.nValue1 = m_nScreenNo;
  req.nValue2 = 0;
  req.nValue3 = -1;
  req.cFlag1 = ' ';
  std::strncpy(req.szBrokerID, broker, sizeof req.szBrokerID);
  std::strncpy(req.szUserID, user, 13);
  req.nTrCode = kTrSettlementInfo;
  std::memset(m_body, 0, sizeof m_body);
  std::strncpy(reinterpret_cast<char*>(m_body), broker, 11);
  std::strncpy(reinterpret_cast<char*>(m_body) + 11, user, 13);
  std::snprintf(reinterpret_cast<char*>(m_body) + 24, 9, "%04d%02d%02d", day.wYear % 10000, day.wMonth % 100,
                day.wDay % 100);
  req.nBodyLen = sizeof m_body;
  req.pBody = m_body;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr) return FALSE;
  const LRESULT taken = pMain->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req));
  SetTimer(kSettlementQueryTimer, 10000, nullptr);
  return taken != 0;
}

void CBalanceSheetWnd::ShowPage(const CString& text) {
  m_strPage = BuildSettlementPage(text);
  if (m_pHtml != nullptr) m_pHtml->Navigate2(m_strPage);
}

LRESULT CBalanceSheetWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const BYTE* pNotice = reinterpret_cast<const BYTE*>(wParam);
  if (pNotice == nullptr) return 0;
  KillTimer(kSettlementQueryTimer);
  int nTr = 0, nResult = 0, nLength = 0;
  std::memcpy(&nTr, pNotice + tradenotice::kNoticeKind, 4);
  std::memcpy(&nResult, pNotice + tradenotice::kNoticeResult, 4);
  std::memcpy(&nLength, pNotice + tradenotice::kNoticeDataLen, 4);
  const BYTE* pData = reinterpret_cast<const BYTE*>(lParam);
  if (nResult != 0) {
    CString error;
    if (pData != nullptr && nLength > 0) error = CString(reinterpret_cast<const char*>(pData), nLength);
    ShowPage(error);
    m_strSaved.Empty();
  } else if (nTr == kTrSettlementInfo && pData != nullptr) {
    m_strSaved.Empty();
    const CString text = SettlementText(pData);
    ShowPage(text);
    m_strSaved = text;
  }
  return 0;
}

BOOL CBalanceSheetWnd::SaveText() {
  if (m_strSaved.IsEmpty()) return FALSE;
  SYSTEMTIME day;
  std::memset(&day, 0, sizeof day);
  m_date.GetTime(&day);
  char name[40];
  std::snprintf(name, sizeof name, "\\Settlement_%04d%02d%02d.txt", day.wYear % 10000, day.wMonth % 100,
                day.wDay % 100);
  const BOOL bOk = WriteTextFile(InWorkingFolder(name), m_strSaved, 1) == 0;
  if (bOk) ScreenMsgBox(0, 60151, this, MB_ICONINFORMATION);
  return bOk;
}

void CBalanceSheetWnd::OnQueryButton() { Query(); }
void CBalanceSheetWnd::OnSaveButton() { SaveText(); }
void CBalanceSheetWnd::OnPrintButton() {
  if (m_pHtml != nullptr) m_pHtml->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER, nullptr, nullptr);
}
void CBalanceSheetWnd::OnCloseButton() { DestroyWindow(); }
void CBalanceSheetWnd::OnDateCloseUp(NMHDR*, LRESULT* pResult) {
  Query();
  if (pResult != nullptr) *pResult = 0;
}

int CBalanceSheetWnd::RequestAccountInfo(CString, CString, int) { return Query(); }
int CBalanceSheetWnd::SelChangeAccCombo(CString) { return Query(); }

void CBalanceSheetWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kSettlementQueryTimer) {
    KillTimer(kSettlementQueryTimer);
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CBalanceSheetWnd::OnDestroy() {
  if (::IsWindow(m_date.m_hWnd)) m_date.DestroyWindow();
  CWnd::OnDestroy();
  if (m_ppSlot != nullptr && *m_ppSlot == this) *m_ppSlot = nullptr;
}

// The window object goes with its window once the main frame's slot knew it.
void CBalanceSheetWnd::PostNcDestroy() {
  if (m_bLive) delete this;
}
