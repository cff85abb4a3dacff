// The order-log inquiry window: the user and day to ask for, the query and next-page
// buttons, and the list of the uploaded lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/screenback.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "tradewatch/orderlog.h"
#include "tradewatch/orderloginquiry.h"
#include "widgetplus/textwidth.h"

namespace {

using namespace orderloginquiry;
constexpr int kColumns = 5;
constexpr int kWidths[kColumns] = {80, 50, 60, 100, 460};
// The widest time and IPv4 address a row can show.
constexpr const char* kWidestTexts[kColumns] = {"", "", "00:00:00", "000.000.000.000", ""};
constexpr int kRowHeight = 22;
constexpr int kTextMax = 300;

enum TextId : UINT {
  kTextUser = 60337,
  kTextKindNames = 63424,
  kTextDateLabel = 63176,
  kTextButtons = 63472,
  kTextHeadings = 63476,
};

// Field nField of a '|' text of the resources, else of the built-in text.
CString TextField(UINT nId, int nField, const char* pszBuiltIn) {
  CString text, field;
  if (text.LoadString(nId) && AfxExtractSubString(field, text, nField, '|') && !field.IsEmpty()) return field;
  AfxExtractSubString(field, pszBuiltIn, nField, '|');
  return field;
}

CString DateLabel() {
  CString text, field;
  if (text.LoadString(kTextDateLabel) && AfxExtractSubString(field, text, 13, '|') && !field.IsEmpty()) return field;
  return "查询日期";
}

CString ButtonText(int nField) {
  CString text, field;
  if (text.LoadString(kTextButtons) && AfxExtractSubString(field, text, nField, '|') && !field.IsEmpty()) return field;
  return nField == 2 ? "查询" : "上一步";
}

CString RowField(const char* p, int n) {
  CString text(p, n);
  const int nul = text.Find('\0');
  if (nul >= 0) text = text.Left(nul);
  text.Trim();
  return text;
}

// The decimal value of a digits field; -1 when it holds something else.
long DigitsValue(const char* p, int n) {
  long v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] == ' ') continue;
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Grid

void CJumunLogGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  SetDefFont(&data.fontNormal);
  SetSH_Width(0);
  SetTH_NumberRows(1);
  SetTH_Height(kRowHeight);
  SetDefRowHeight(kRowHeight);
  SetNumberRows(0);
  SetNumberCols(kColumns);
  SetUserSizingMode(1);
  m_GI->m_vScrollWidth = 16;
  m_GI->m_hScrollHeight = 16;
  for (int c = 0; c < kColumns; ++c) {
    QuickSetText(c, -1, TextField(kTextHeadings, c, "Log分类|界面号|时间|IP|内容"));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    // A column is at least as wide as its heading and the widest text it holds.
    const int need = std::max(wptext::TextWidth(this, &data.fontNormal, QuickGetText(c, -1)),
                              wptext::TextWidth(this, &data.fontNormal, kWidestTexts[c])) +
                     2 * m_GI->m_margin + 4;
    SetColWidth(c, std::max(kWidths[c], need));
  }
}

void CJumunLogGrid::AppendRows(const char* pRows, int nCount) {
  if (pRows == nullptr || nCount <= 0) return;
  const LONG first = GetNumberRows();
  if (first == 0)
    InitialGrid(nCount, -10);
  else
    GridRowAppend(first + nCount, 1);
  for (int i = 0; i < nCount; ++i) {
    const char* row = pRows + static_cast<size_t>(i) * kRowSize;
    const LONG r = first + i;
    const char kind = row[0];
    const CString kindName = kind >= '0' && kind <= '9'
                                 ? TextField(kTextKindNames, kind - '0', "下单|接受应答|成交应答|错误消息")
                                 : CString();
    const CString stamp = RowField(row + 7, 14);
    CString time;
    if (stamp.GetLength() >= 6) {
      const CString hms = stamp.Right(6);
      time.Format("%s:%s:%s", (LPCSTR)hms.Left(2), (LPCSTR)hms.Mid(2, 2), (LPCSTR)hms.Right(2));
    }
    long len = DigitsValue(row + 36, 5);
    if (len < 0 || len > kTextMax) len = kTextMax;
    QuickSetText(0, r, kindName);
    QuickSetText(1, r, RowField(row + 1, 6));
    QuickSetText(2, r, time);
    QuickSetText(3, r, RowField(row + 21, 15));
    QuickSetText(4, r, orderlog::ServerTextMessage(kind, row + 41, static_cast<int>(len)));
    QuickSetAlignment(0, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetAlignment(1, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetAlignment(2, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetAlignment(3, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    QuickSetAlignment(4, r, UG_ALIGNLEFT | UG_ALIGNVCENTER);
  }
  RedrawAll();
}

// ---------------------------------------------------------------------------------------
// Window

BEGIN_MESSAGE_MAP(CJumunLogWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(orderloginquiry::kQueryID, &CJumunLogWnd::OnQuery)
  ON_BN_CLICKED(orderloginquiry::kNextID, &CJumunLogWnd::OnNextPage)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CJumunLogWnd::OnRcvData)
END_MESSAGE_MAP()

CJumunLogWnd::CJumunLogWnd() { std::memset(m_szKey, '0', sizeof m_szKey); }

CJumunLogWnd::~CJumunLogWnd() = default;

BOOL CJumunLogWnd::Create(CWnd* pParent, const CRect& rect, UINT nID) {
  return CWnd::Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

HWND CJumunLogWnd::MainWindow() const {
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

int CJumunLogWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal;
  const int h = kRowHeight;
  int x = 2;
  auto next = [&x, h](int w) {
    const CRect rc(x, 2, x + w, 2 + h);
    x += w + 4;
    return rc;
  };
  m_lblUser.Create(TextField(kTextUser, 0, "用户名"), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, next(44), this);
  m_UserEdit.Create(this, next(110), orderloginquiry::kUserEditID, 0, ES_AUTOHSCROLL);
  m_lblDate.Create(DateLabel(), WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, next(56), this);
  m_Date.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, next(100), this, orderloginquiry::kDateID);
  m_btnQuery.Create(ButtonText(2), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, next(50), this, orderloginquiry::kQueryID);
  m_btnNext.Create(ButtonText(3), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, next(56), this, orderloginquiry::kNextID);
  CRect client;
  GetClientRect(&client);
  m_Grid.CreateGrid(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, h + 4, client.right, client.bottom), this,
                    orderloginquiry::kGridID);
  for (CWnd* pCtrl : {static_cast<CWnd*>(&m_lblUser), static_cast<CWnd*>(&m_lblDate), static_cast<CWnd*>(&m_Date),
                      static_cast<CWnd*>(&m_btnQuery), static_cast<CWnd*>(&m_btnNext)})
    pCtrl->SetFont(pFont);
  m_UserEdit.SetFont(pFont);
  m_UserEdit.SetLimitText(15);
  m_btnNext.EnableWindow(FALSE);

  // The logged-in user and today, the day the uploaded lines carry (in a night session the
  // trading day is already the next one).
  if (HWND hMain = MainWindow()) {
    if (const char* info = reinterpret_cast<const char*>(::SendMessage(hMain, WM_TIV_GET_SESSION_INFO, 1, 0)))
      m_UserEdit.SetWindowTextA(RowField(info, 15));
    const long nDay = static_cast<long>(::SendMessage(hMain, WM_TIV_GET_TODAY, 0, 0));
    if (nDay > 19000101 && nDay < 99991231) {
      SYSTEMTIME st{};
      st.wYear = static_cast<WORD>(nDay / 10000);
      st.wMonth = static_cast<WORD>(nDay / 100 % 100);
      st.wDay = static_cast<WORD>(nDay % 100);
      m_Date.SetTime(&st);
    }
  }
  PlaceControls();
  return 0;
}

void CJumunLogWnd::PlaceControls() {
  CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal;
  // The date control draws its text left of its drop button; buttons and labels keep a margin.
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  struct Place {
    CWnd* pCtrl;
    int nWidth, nExtra;
  };
  const Place places[] = {{&m_lblUser, 44, 4},  {&m_UserEdit, 110, 0}, {&m_lblDate, 56, 4},
                          {&m_Date, 100, button + 10}, {&m_btnQuery, 50, 12}, {&m_btnNext, 56, 12}};
  int x = 2;
  for (const Place& p : places) {
    if (p.pCtrl->GetSafeHwnd() == nullptr) continue;
    int w = p.nWidth;
    if (p.nExtra > 0) {
      CString text;
      p.pCtrl->GetWindowText(text);
      w = std::max(w, wptext::TextWidth(p.pCtrl, pFont, text) + p.nExtra);
    }
    p.pCtrl->MoveWindow(x, 2, w, kRowHeight);
    x += w + 4;
  }
}

void CJumunLogWnd::OnDestroy() { CWnd::OnDestroy(); }

void CJumunLogWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (::IsWindow(m_Grid.GetSafeHwnd())) m_Grid.MoveWindow(0, kRowHeight + 4, cx, cy - kRowHeight - 4 > 0 ? cy - kRowHeight - 4 : 0);
}

BOOL CJumunLogWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

BOOL CJumunLogWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    CEdit* pEdit = m_UserEdit.GetEditWnd();
    if (pMsg->hwnd == m_UserEdit.GetSafeHwnd() || (pEdit != nullptr && pMsg->hwnd == pEdit->GetSafeHwnd())) {
      Query();
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CJumunLogWnd::OnQuery() { Query(); }
void CJumunLogWnd::OnNextPage() { NextPage(); }

void CJumunLogWnd::Query() {
  m_btnNext.EnableWindow(FALSE);
  m_Grid.InitialGrid(0, -10);
  m_cNext = 'N';
  std::memset(m_szKey, '0', sizeof m_szKey);
  SendQuery();
}

void CJumunLogWnd::NextPage() { SendQuery(); }

void CJumunLogWnd::SetStatusText(const char* lpszText) {
  HWND hMain = MainWindow();
  if (hMain == nullptr) return;
  auto* pScreen = reinterpret_cast<CWnd*>(::SendMessage(hMain, WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
  if (pScreen != nullptr && ::IsWindow(pScreen->GetSafeHwnd()))
    pScreen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(lpszText));
}

void CJumunLogWnd::SendQuery() {
  std::memset(&m_request, ' ', sizeof m_request);
  CString user;
  m_UserEdit.GetWindowTextA(user);
  user.Trim();
  std::memcpy(m_request.szUser, (LPCSTR)user, std::min<size_t>(sizeof m_request.szUser, static_cast<size_t>(user.GetLength())));
  SYSTEMTIME st{};
  m_Date.GetTime(&st);
  char day[9];
  std::snprintf(day, sizeof day, "%04d%02d%02d", st.wYear % 10000, st.wMonth % 100, st.wDay % 100);
  std::memcpy(m_request.szDate, day, sizeof m_request.szDate);
  m_request.cNext = m_cNext;
  std::memcpy(m_request.szKey, m_szKey, sizeof m_request.szKey);
  std::memcpy(m_request.szCount, "00020", sizeof m_request.szCount);
  SetStatusText("");
  HWND hMain = MainWindow();
  if (hMain == nullptr) return;
  gateway::SendDataRequest(hMain, GetSafeHwnd(), kTrQuery, &m_request);
}

LRESULT CJumunLogWnd::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0) {
    const CString text(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage)));
    SetStatusText(text);
    return 0;
  }
  if (head->nTrCode != kTrQuery) return 0;
  const int length = static_cast<int>(wParam);
  if (length < kReplyHeadSize) return 0;
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  m_cNext = body[23];
  std::memcpy(m_szKey, body + 24, sizeof m_szKey);
  m_btnNext.EnableWindow(m_cNext == 'Y');
  // Only the rows the reply's length holds are read, whatever its count says.
  const long claimed = DigitsValue(body + 42, 5);
  const long held = (length - kReplyHeadSize) / kRowSize;
  const long count = claimed < 0 ? 0 : (claimed < held ? claimed : held);
  m_Grid.AppendRows(body + kReplyHeadSize, static_cast<int>(count));
  return 1;
}
