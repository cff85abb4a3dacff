// The bar search pop-up: a date, a time and a search that moves the canvas to that bar.
#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "stratlab/shell/popups/popups.h"
#include "widgetlegacy/common.h"

namespace {

constexpr char kFrameClass[] = "TempEdit";
constexpr UINT kSearchText = 11294;  // "搜索"

BOOL RegisterFrameClass() {
  WNDCLASS existing{};
  if (::GetClassInfo(AfxGetInstanceHandle(), kFrameClass, &existing)) return TRUE;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = AfxGetAfxWndProc();
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kFrameClass;
  return AfxRegisterClass(&wc);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBarSearch, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_MOUSELEAVE()
  ON_COMMAND(ID_BARSEARCH_SEARCH, &CBarSearch::OnSearch)
  ON_NOTIFY(DTN_DROPDOWN, ID_BARSEARCH_PICKER, &CBarSearch::OnDropDown)
  ON_NOTIFY(DTN_CLOSEUP, ID_BARSEARCH_PICKER, &CBarSearch::OnCloseUp)
END_MESSAGE_MAP()

CBarSearch::CBarSearch() : m_pCanvas(nullptr), m_bDropDown(0), m_bOwnsItself(FALSE) {}

CBarSearch::~CBarSearch() {
  m_bOwnsItself = FALSE;
  if (GetSafeHwnd()) DestroyWindow();
  ::UnregisterClass(kFrameClass, AfxGetInstanceHandle());  // refused while another uses it
}

BOOL CBarSearch::Create(CWnd* pParent) {
  if (pParent == nullptr || !RegisterFrameClass()) return FALSE;
  if (!CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE,
                    CRect(0, 0, 0, 0), pParent, ID_POPUP_WINDOW))
    return FALSE;
  CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont();
  const bool made =
      m_Picker.Create(WS_CHILD | WS_VISIBLE, CRect(2, 2, 90, 20), this, ID_BARSEARCH_PICKER) &&
      m_Frame.CreateEx(WS_EX_CLIENTEDGE, kFrameClass, "", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(92, 2, 150, 20),
                       this, ID_BARSEARCH_FRAME) &&
      m_TimeEdit.Create(WS_CHILD | WS_VISIBLE | ES_CENTER, CRect(95, 6, 147, 16), this, ID_BARSEARCH_TIME) &&
      m_SearchButton.Create(widgetlegacy::LoadKitString(kSearchText), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                            CRect(152, 2, 200, 20), this, ID_BARSEARCH_SEARCH);
  if (!made) {
    DestroyWindow();
    return FALSE;
  }
  m_Picker.SetFormat("yyyy/MM/dd");
  m_Picker.SetFont(font);
  m_TimeEdit.SetFont(font);
  m_TimeEdit.SetWindowText("00:00:00");
  m_SearchButton.SetFont(font);
  m_SearchButton.SetColorFace(legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
  m_SearchButton.SetXButtonStyle(BS_XT_FLAT, FALSE);
  m_Picker.SetFocus();
  SetTimer(CPopupCloser::kTimer, 200, nullptr);
  m_bOwnsItself = TRUE;
  return TRUE;
}

void CBarSearch::SetDateTime(UINT nDate, UINT nTime) {
  const int year = static_cast<int>(nDate / 10000);
  const int month = static_cast<int>(nDate / 100 % 100);
  const int day = static_cast<int>(nDate % 100);
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) AfxThrowOleException(E_FAIL);
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_isdst = -1;
  const time_t midnight = std::mktime(&local);
  if (midnight == static_cast<time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1)
    AfxThrowOleException(E_INVALIDARG);  // 31 April and the like
  const CTime date(midnight);
  if (m_Picker.GetSafeHwnd()) m_Picker.SetTime(&date);
  if (m_TimeEdit.GetSafeHwnd()) m_TimeEdit.SetWindowText(legacykit::__strhhmmss(static_cast<ULONG>(nTime) * 10000u));
}

LONGLONG CBarSearch::GetSearchDateTime() {
  LONG date = 0;
  SYSTEMTIME picked{};
  if (m_Picker.GetSafeHwnd() && m_Picker.GetTime(&picked) == GDT_VALID) {
    CString text;
    text.Format("%04d%02d%02d", picked.wYear, picked.wMonth, picked.wDay);
    date = std::atol(text);
  }
  CString time;
  m_TimeEdit.GetWindowText(time);
  time.Remove(':');
  const ULONG hhmmss = static_cast<ULONG>(std::strtoul(time, nullptr, 10));
  // The base shift time is in seconds: the bar's time moves by it.
  const LONGLONG merged = legacykit::MergeDateTime(date, hhmmss * 10000u);
  const LONG shift = legacykit::GetShiftTime();
  return shift != 0 ? legacykit::GetNextDtimeBySec(merged, shift) : merged;
}

void CBarSearch::OnSearch() {
  KillTimer(CPopupCloser::kTimer);
  if (m_pCanvas) m_pCanvas->MoveViewToDateTime(GetSearchDateTime());
  Close();
}

void CBarSearch::Close() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CBarSearch::PostNcDestroy() {
  if (m_bOwnsItself) delete this;
}

void CBarSearch::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
}

BOOL CBarSearch::OnEraseBkgnd(CDC*) { return TRUE; }

void CBarSearch::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == CPopupCloser::kTimer) CPopupCloser::TrackLeave(this);
  else CWnd::OnTimer(nIDEvent);
}

void CBarSearch::OnMouseLeave() {
  if (CPopupCloser::HasFocusInside(this) || m_bDropDown) return;
  KillTimer(CPopupCloser::kTimer);
  Close();
}

void CBarSearch::OnDropDown(NMHDR*, LRESULT* pResult) {
  m_bDropDown = 1;
  *pResult = 0;
}

void CBarSearch::OnCloseUp(NMHDR*, LRESULT* pResult) {
  m_bDropDown = 0;
  m_Picker.SetFocus();
  *pResult = 0;
}
