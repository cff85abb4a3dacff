// The emergency notice viewer and the web notice window.
#include "core/notices/web_notices.h"

#include <algorithm>

#include "basekit/clientfill.h"
#include "basekit/kitdata.h"
#include "basekit/wndclass.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "core/app/resource_texts.h"
#include "symboltable/symboltable.h"

namespace {

CString Field(const CString& text, int nField) {
  CString field;
  if (!AfxExtractSubString(field, text, nField, '|')) field.Empty();
  return field;
}

CString TodayText() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  CString text;
  text.Format("%04d/%02d/%02d", st.wYear, st.wMonth, st.wDay);
  return text;
}

CRect PrimaryWorkArea() {
  CRect rc(0, 0, 0, 0);
  if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0) || rc.IsRectEmpty())
    rc.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  return rc;
}

// The folder part of a page address, the prefix its own pages share.
CString PageFolder(const CString& address) {
  int n = std::max(address.ReverseFind('/'), address.ReverseFind('\\'));
  return n > 0 ? address.Left(n + 1) : CString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Emergency notice viewer

BEGIN_MESSAGE_MAP(CEmergencyContentsViewer, CDialog)
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CEmergencyContentsViewer::CEmergencyContentsViewer() = default;

CEmergencyContentsViewer::~CEmergencyContentsViewer() {
  if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
}

int CEmergencyContentsViewer::CreateViewer(CWnd** ppOwner, LPCSTR lpszTitle, int nTitleLen, LPCSTR lpszText,
                                           int nTextLen, int nTopMost, CWnd* pParent) {
  m_ppOwner = ppOwner;
  m_nTopMost = nTopMost;
  m_strTitle = lpszTitle != nullptr && nTitleLen > 0 ? CString(lpszTitle, nTitleLen) : CString();
  m_strTitle.TrimRight();
  m_strText = lpszText != nullptr && nTextLen > 0 ? CString(lpszText, nTextLen) : CString();
  if (!Create(kEmergencyViewerDlg, pParent != nullptr ? pParent : CWnd::GetDesktopWindow())) return 0;
  CRect rc;
  GetWindowRect(&rc);
  const CRect work = PrimaryWorkArea();
  SetWindowPos(nTopMost == 1 ? &CWnd::wndTopMost : &CWnd::wndTop, work.left, work.bottom - rc.Height(), 0, 0,
               SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return 1;
}

void CEmergencyContentsViewer::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, 10241, m_stTitle);
  DDX_Control(pDX, 10022, m_edText);
}

BOOL CEmergencyContentsViewer::OnInitDialog() {
  CDialog::OnInitDialog();
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CSize picture(360, 300);
  if (m_bmBack.LoadBitmap(kEmergencyViewerPicture)) {
    BITMAP bm{};
    m_bmBack.GetBitmap(&bm);
    picture = CSize(bm.bmWidth, bm.bmHeight);
    SetWindowPos(nullptr, 0, 0, picture.cx, picture.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_stTitle.SetFont(&data.fontBold);
  m_stTitle.SetBkMode(TRANSPARENT);
  m_stTitle.SetTextColor(RGB(255, 255, 255));
  m_stTitle.SetWindowText(m_strTitle);
  m_stTitle.SetWindowPos(nullptr, 11, 43, 335, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  m_edText.SetWindowText(m_strText);
  m_edText.SetWindowPos(nullptr, 12, 67, 337, 205, SWP_NOZORDER | SWP_NOACTIVATE);
  m_btnOK.SetWindowPos(nullptr, (picture.cx - 58) / 2, (picture.cy - 298) / 2 + 272, 58, 24,
                       SWP_NOZORDER | SWP_NOACTIVATE);
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  CString when;
  when.Format("%04d/%02d/%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  m_stTime.Create(when, WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, CRect(174, 20, 350, 50), this, 0xFFFF);
  m_stTime.SetFont(&data.fontNormal);
  m_stTime.SetBkMode(TRANSPARENT);
  m_stTime.SetTextColor(RGB(255, 255, 255));
  return TRUE;
}

BOOL CEmergencyContentsViewer::OnEraseBkgnd(CDC* pDC) {
  if (m_bmBack.GetSafeHandle() != nullptr) {
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* pOld = mem.SelectObject(&m_bmBack);
    BITMAP bm{};
    m_bmBack.GetBitmap(&bm);
    pDC->BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
  }
  return TRUE;
}

LRESULT CEmergencyContentsViewer::OnNcHitTest(CPoint) { return HTCAPTION; }

void CEmergencyContentsViewer::OnOK() {
  m_bmBack.DeleteObject();
  ShowWindow(SW_HIDE);
}

void CEmergencyContentsViewer::OnCancel() { ShowWindow(SW_HIDE); }

void CEmergencyContentsViewer::PostNcDestroy() {
  if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
  m_ppOwner = nullptr;
  delete this;
}

// ---------------------------------------------------------------------------------------
// Web notice window

BEGIN_MESSAGE_MAP(CNoticePopupWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kNoticeOkID, &CNoticePopupWnd::OnOkButton)
  ON_BN_CLICKED(kNoticeCheckID, &CNoticePopupWnd::OnCheckBox)
  ON_MESSAGE(WM_TIV_HTML_OPEN_SCREEN, &CNoticePopupWnd::OnOpenScreen)
END_MESSAGE_MAP()

CNoticePopupWnd::CNoticePopupWnd(LPCSTR lpszSection, int nScreenID, int nTitleStrID, BYTE bBottomBar)
    : m_strSection(lpszSection != nullptr ? lpszSection : ""),
      m_nTitleStrID(nTitleStrID),
      m_nScreenID(nScreenID),
      m_bBottomBar(bBottomBar) {}

CNoticePopupWnd::CNoticePopupWnd(LPCSTR lpszSection) : CNoticePopupWnd(lpszSection, 0, 0, 0) {}

CNoticePopupWnd::~CNoticePopupWnd() = default;

void CNoticePopupWnd::SetDailyMode(int nDaily, LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey) {
  m_nDaily = nDaily;
  m_strDailyFile = lpszFile != nullptr ? lpszFile : "";
  m_strDailySection = lpszSection != nullptr ? lpszSection : "";
  m_strDailyKey = lpszKey != nullptr ? lpszKey : "";
}

int CNoticePopupWnd::IsShownToday(LPCSTR lpszFile, LPCSTR lpszSection, LPCSTR lpszKey) {
  CProfile profile(lpszFile, lpszSection);
  const CString value = profile.GetProfileStringA(lpszKey, "0");
  return value.CompareNoCase(TodayText()) == 0 ? 1 : 0;
}

BOOL CNoticePopupWnd::IsScreenAllowed(int nScreenNo) {
  // Only screens of the menu table; numbers from 64000 name dialogs and frame commands.
  if (nScreenNo <= 0 || nScreenNo >= 64000) return FALSE;
  return CHtmlCtrl::IsOpenableScreen(nScreenNo);
}

BOOL CNoticePopupWnd::CreateNoticeWnd(CWnd* pParent, int nStrID) {
  const CString pageFile = basekit::ResourceString(nStrID != 0 ? static_cast<UINT>(nStrID) : 61158u);
  CProfile page(pageFile, m_strSection);
  CString title;
  if (nStrID != 0) {
    title.Format("[%s] %s", static_cast<LPCSTR>(page.GetProfileStringA("ID", "")),
                 static_cast<LPCSTR>(page.GetProfileStringA("Name", "")));
  } else if (!m_bBottomBar) {
    int nScreen = CMainMenuMan::GetDialogRealID(m_nScreenID);
    if (nScreen == 0) nScreen = m_nScreenID;
    MAINMENU* pRec = m_nScreenID != 0 ? CMainMenuMan::GetMenuRecordbyID(nScreen, 0) : nullptr;
    if (pRec != nullptr) {
      CString number(pRec->screenNo, 4), name(pRec->title, 40);
      number.TrimRight();
      name.TrimRight();
      title.Format("[%s] %s", static_cast<LPCSTR>(number), static_cast<LPCSTR>(name));
    } else {
      title = basekit::ResourceString(static_cast<UINT>(m_nTitleStrID));
    }
  } else {
    title = Field(basekit::ResourceString(static_cast<UINT>(m_nTitleStrID)), 0);
  }
  m_nFirstCx = page.GetProfileIntA("cx", 0);
  m_nFirstCy = page.GetProfileIntA("cy", 0);
  const int cy = m_nFirstCy + ((m_bBottomBar || m_nDaily) ? 26 : 0);
  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), "classNoticePopupWnd", &wc)) {
    if (!RegisterPlainWndClass("classNoticePopupWnd", GRAY_BRUSH)) {
      delete this;  // as after a failed creation: the caller does not keep the object
      return FALSE;
    }
  }
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "classNoticePopupWnd", title,
                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, m_nFirstCx, cy,
                pParent != nullptr ? pParent->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  if (nStrID == 0) CenterWindow(CWnd::GetDesktopWindow());
  return TRUE;
}

int CNoticePopupWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (m_bBottomBar || m_nDaily) {
    const CString texts = basekit::ResourceString(60738);
    m_btnOK.Create(Field(texts, 1), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), this, kNoticeOkID);
    m_btnOK.SetBackColor(::GetSysColor(COLOR_BTNFACE));
    m_btnOK.SetFont(&data.fontNormal);
    m_chkToday.Create(Field(texts, 2), WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, 200, 15), this,
                      kNoticeCheckID);
    m_chkToday.SetFont(&data.fontNormal);
  }
  // Until a page of the notice's own address is shown, no page may open screens.
  m_Html.SetNoticeSource("");
  if (!m_Html.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, m_nFirstCx, m_nFirstCy), this,
                     kNoticeHtmlID))
    return -1;
  return 0;
}

void CNoticePopupWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0) return;
  const BOOL bBar = ::IsWindow(m_chkToday.GetSafeHwnd());
  if (::IsWindow(m_Html.GetSafeHwnd())) m_Html.MoveWindow(0, 0, cx, bBar ? cy - 26 : cy);
  if (bBar) {
    m_chkToday.MoveWindow(20, cy - 21, 200, 15);
    m_btnOK.MoveWindow(cx / 2 - 25, cy - 23, 50, 20);
  }
}

BOOL CNoticePopupWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithColor(this, pDC, ::GetSysColor(COLOR_BTNFACE)); }

LRESULT CNoticePopupWnd::OnNcHitTest(CPoint point) {
  const LRESULT hit = CWnd::OnNcHitTest(point);
  if (!m_bResizable && hit >= HTLEFT && hit <= HTBOTTOMRIGHT) return HTBORDER;
  return hit;
}

void CNoticePopupWnd::NavigateNotice(LPCSTR lpszAddress, BOOL bResizable) {
  CString address = lpszAddress != nullptr ? lpszAddress : "";
  CString lower = address;
  lower.MakeLower();
  if (lower.Find("http://") != 0 && lower.Find("https://") != 0) {
    char szDir[MAX_PATH] = {};
    ::GetCurrentDirectory(MAX_PATH, szDir);
    address = CString(szDir) + address;
  }
  m_strAddress = address;
  // The pages of the notice's own folder may ask for screens; the menu check still holds.
  m_Html.SetNoticeSource(PageFolder(address));
  m_Html.Navigate2(address);
  if (m_bNavigated) return;
  m_bNavigated = 1;
  CRect client;
  GetClientRect(&client);
  CSize size = client.Size();
  m_bResizable = bResizable ? 1 : 0;
  if (m_bResizable)
    ModifyStyle(0, WS_THICKFRAME);
  else
    ModifyStyle(WS_THICKFRAME, 0);
  if (size.cx != 0 || size.cy != 0) {
    CRect rc(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    size = rc.Size();
  }
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy,
               SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
  CenterWindow(CWnd::GetDesktopWindow());
}

void CNoticePopupWnd::OnOkButton() { DestroyWindow(); }

void CNoticePopupWnd::OnCheckBox() {
  m_chkToday.SetCheck(m_chkToday.GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

LRESULT CNoticePopupWnd::OnOpenScreen(WPARAM wParam, LPARAM) {
  const int nScreen = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (::IsWindow(m_Html.GetSafeHwnd())) m_Html.GoBack();
  // Any window can post this message: the number is checked here as well.
  if (nScreen != 0 && IsScreenAllowed(nScreen)) OpenScreenWindow(static_cast<UINT>(nScreen), this);
  return 0;
}

void CNoticePopupWnd::OnDestroy() {
  if (::IsWindow(m_chkToday.GetSafeHwnd()) && m_chkToday.GetCheck() == BST_CHECKED) {
    if (m_nDaily) {
      CProfile daily(m_strDailyFile, m_strDailySection);
      daily.WriteProfileStringA(m_strDailyKey, TodayText());
    } else {
      char szPath[145] = {};
      ::GetModuleFileName(nullptr, szPath, 144);
      CString folder(szPath);
      const int n = folder.ReverseFind('\\') >= 0 ? folder.ReverseFind('\\') : folder.ReverseFind('/');
      folder = n >= 0 ? folder.Left(n) : CString(".");
      ::WritePrivateProfileString("ShowWnd", "ShowFlag", "1", folder + "\\SysFiles\\user\\notice.ini");
    }
  }
  CWnd::OnDestroy();
}

void CNoticePopupWnd::PostNcDestroy() { delete this; }
