/*
 * Runs a child window that shows either two date pickers or a count edit, chosen by m_nMode and
 * the mode box. A mode change goes through SetMode to Layout, which resizes the window and then
 * tells the parent. Input travels the other way: the children send commands and notifications
 * here, and the values go on to the chart given to SetChart, or nowhere while there is none.
 * SetChartProperty fills the children from a record without calling the chart.
 */
#include "stratlab/shell/toolbars/periodcontrol.h"

#include <cstdlib>

#include "stratlab/canvas/chart_property.h"
#include "legacykit.h"
#include "stratlab/shell/chartview.h"

namespace {

constexpr UINT kModeTexts = 62695;  // "日期|件数"

SYSTEMTIME DateOf(int nYear, int nMonth, int nDay) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(nYear);
  st.wMonth = static_cast<WORD>(nMonth);
  st.wDay = static_cast<WORD>(nDay);
  return st;
}

}  // namespace

LRESULT CXTRetNotifyDateCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Enter becomes a command with the picker's id and notification code 0, the pair that
  // CChartPeriodControl::OnCommand looks for. The key itself is not passed on.
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    if (CWnd* pParent = GetParent())
      pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
  }
  // A key-up whose code is a lead byte in the system's double-byte code page is dropped before the
  // picker sees it; on a single-byte code page the test is false and the message passes.
  if (message == WM_KEYUP && ::IsDBCSLeadByte(static_cast<BYTE>(wParam))) return 0;
  return CXTDateTimeCtrl::WindowProc(message, wParam, lParam);
}

// Mode -1 equals neither real mode, so the first SetMode is seen as a change and runs Layout.
CChartPeriodControl::CChartPeriodControl()
    : m_nMode(-1), m_nChartMode(0), m_pChart(nullptr) {}

CChartPeriodControl::~CChartPeriodControl() = default;

BOOL CChartPeriodControl::Create(CWnd* pParent, UINT nID, CFont* pFont, int nChartMode) {
  if (!CWnd::Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "",
                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 120, kRowHeight), pParent,
                    nID))
    return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // The start picker and the count edit share the place at x = 50; Layout later hides one of the
  // two. The mode box's height of 100 includes its dropped list.
  if (!m_ModeBox.Create(child | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 50, 100), this, ID_MODE) ||
      !m_StartPicker.Create(child | DTS_SHORTDATECENTURYFORMAT, CRect(50, 0, 140, kRowHeight), this, ID_START) ||
      !m_Tilde.Create("~", WS_CHILD | SS_CENTER, CRect(140, 0, 150, kRowHeight), this, ID_TILDE) ||
      !m_EndPicker.Create(child | DTS_SHORTDATECENTURYFORMAT, CRect(150, 0, 240, kRowHeight), this, ID_END) ||
      !m_CountEdit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", child | ES_AUTOHSCROLL, CRect(50, 0, 120, kRowHeight), this,
                            ID_COUNT))
    return FALSE;
  if (pFont) {
    m_ModeBox.SetFont(pFont, FALSE);
    m_CountEdit.SetFont(pFont, FALSE);
    m_Tilde.SetFont(pFont, FALSE);
  }
  // The order of the texts matters: entry 0 is dates and entry 1 is count, as Layout and OnCommand
  // assume.
  for (int i = 0; i < 2; ++i) m_ModeBox.AddString(legacykit::ExtractSubString(kModeTexts, i));
  for (CXTRetNotifyDateCtrl* picker : {&m_StartPicker, &m_EndPicker}) {
    picker->SetFormat("yyyy/MM/dd");
    // DTM_SETRANGE takes the minimum first and the maximum second.
    SYSTEMTIME range[2] = {DateOf(1971, 1, 1), DateOf(2037, 12, 31)};
    picker->SendMessage(DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
  }
  SetChartMode(nChartMode);
  SetMode(nChartMode == CHARTMODE_SIMULATION ? MODE_DATES : MODE_COUNT);
  return TRUE;
}

void CChartPeriodControl::SetChartMode(int nChartMode) {
  // Kept even before the window exists, since EnableControl reads it later.
  m_nChartMode = nChartMode;
  if (!m_hWnd) return;
  if (nChartMode == CHARTMODE_SIMULATION)
    m_CountEdit.SetMinMaxRange(1, 999999999);
  else
    m_CountEdit.SetMinMaxRange(1, 5000);
  m_ModeBox.EnableWindow(nChartMode == CHARTMODE_SIMULATION);
}

void CChartPeriodControl::SetMode(int nMode) {
  // Any value other than MODE_DATES is taken as the count mode, so m_nMode holds one of the two
  // from here on.
  if (nMode != MODE_DATES) nMode = MODE_COUNT;
  // The same mode again causes neither a new layout nor a resize message to the parent.
  if (nMode == m_nMode) return;
  m_nMode = nMode;
  Layout();
}

void CChartPeriodControl::Layout() {
  if (!m_hWnd) return;
  const BOOL bDates = m_nMode == MODE_DATES;
  m_ModeBox.MoveWindow(0, 0, 50, 100);
  // SetCurSel sends no CBN_SELCHANGE, so choosing the entry here does not lead back into SetMode
  // through OnCommand.
  m_ModeBox.SetCurSel(bDates ? 0 : 1);
  if (bDates) {
    m_StartPicker.MoveWindow(50, 0, 90, kRowHeight);
    m_Tilde.MoveWindow(140, 0, 10, kRowHeight);
    m_EndPicker.MoveWindow(150, 0, 90, kRowHeight);
  } else {
    m_CountEdit.MoveWindow(50, 0, 70, kRowHeight);
  }
  m_StartPicker.ShowWindow(bDates ? SW_SHOWNA : SW_HIDE);
  m_Tilde.ShowWindow(bDates ? SW_SHOWNA : SW_HIDE);
  m_EndPicker.ShowWindow(bDates ? SW_SHOWNA : SW_HIDE);
  m_CountEdit.ShowWindow(bDates ? SW_HIDE : SW_SHOWNA);
  // The new width is set before the parent is told, so a parent that measures the control in its
  // handler finds the final size: 240 for dates, 120 for a count.
  SetWindowPos(nullptr, 0, 0, GetControlWidth(), kRowHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_PERIOD_CONTROL_RESIZED);
}

BOOL CChartPeriodControl::IsShowableDate(int nDate) {
  // 20240315 splits into 2024, 3 and 15. A date of 0 fails at the year, so an unset date leaves
  // the picker as it was.
  const int year = nDate / 10000, month = nDate / 100 % 100, day = nDate % 100;
  return year >= 1900 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void CChartPeriodControl::SetChartProperty(const CHART_PROPERTY& property) {
  const CHART_REQUEST_INFO& request = property.request;
  // The mode is taken over even without a window; the children are filled only when there is one.
  SetMode(request.startdaykind == 1 ? MODE_COUNT : MODE_DATES);
  if (!m_hWnd) return;
  CString count;
  count.Format("%d", request.bongcount);
  m_CountEdit.SetWindowText(count);
  m_CountEdit.SetDefaultText(count);
  if (!IsShowableDate(request.StartDate)) return;
  SYSTEMTIME start = DateOf(request.StartDate / 10000, request.StartDate / 100 % 100, request.StartDate % 100);
  m_StartPicker.SetTime(&start);
  if (!IsShowableDate(request.EndDate)) return;
  SYSTEMTIME end = DateOf(request.EndDate / 10000, request.EndDate / 100 % 100, request.EndDate % 100);
  m_EndPicker.SetTime(&end);
}

void CChartPeriodControl::EnableControl(BOOL bEnable) {
  if (!m_hWnd) return;
  m_CountEdit.EnableWindow(bEnable);
  m_StartPicker.EnableWindow(bEnable);
  m_EndPicker.EnableWindow(bEnable);
  EnableWindow(bEnable);
  // The mode box follows the chart mode and not bEnable. While the control itself is disabled,
  // mouse input does not reach the box anyway.
  m_ModeBox.EnableWindow(m_nChartMode == CHARTMODE_SIMULATION);
}

int CChartPeriodControl::PickerDate(const CDateTimeCtrl& picker) {
  SYSTEMTIME st{};
  // A picker without a valid time gives 0. Otherwise 2024, 3 and 5 become 20240305.
  if (picker.GetTime(&st) != GDT_VALID) return 0;
  return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

int CChartPeriodControl::GetStartDate() const { return PickerDate(m_StartPicker); }
int CChartPeriodControl::GetEndDate() const { return PickerDate(m_EndPicker); }

void CChartPeriodControl::SendDateRange() {
  // Both dates go out together, even when just one picker changed.
  if (m_pChart) m_pChart->SetRequestDateRange(GetStartDate(), GetEndDate());
}

BOOL CChartPeriodControl::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  if (nID == ID_MODE && nCode == CBN_SELCHANGE) {
    SetMode(m_ModeBox.GetCurSel() == 0 ? MODE_DATES : MODE_COUNT);
    return TRUE;
  }
  // Code 0 marks a finished entry; the edit's ordinary change notifications carry other codes and
  // go to the base class.
  if (nID == ID_COUNT && nCode == 0) {
    CString text;
    m_CountEdit.GetWindowText(text);
    if (m_pChart) m_pChart->SetRequestCount(std::atoi(text));
    return TRUE;
  }
  if ((nID == ID_START || nID == ID_END) && nCode == 0) {
    SendDateRange();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CChartPeriodControl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
  // Closing the drop-down calendar commits the range just as Enter does. Other picker
  // notifications are left to the base class, so typing in a date field does not reach the chart
  // at each step.
  if (pNMHDR && pNMHDR->code == DTN_CLOSEUP && (pNMHDR->idFrom == ID_START || pNMHDR->idFrom == ID_END)) {
    SendDateRange();
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}
