// The chart toolbar's symbol, period and query operations: what the chart host sets and
// reads, the count or date-range request and the switch between the two query modes.
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "platform/afxcmn.h"
#include "plotwindows/charthost.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/currentgrids.h"
#include "plotwindows/periodcombos.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"
#include "widgetbase/colorcombo.h"
#include "widgetplus/buttons.h"
#include "widgetplus/edits.h"
#include "widgetplus/statics.h"

namespace {

constexpr UINT kInvertedRangeString = 8419;
constexpr UINT kDayBackUnits = 60353;

// A yyyymmdd date that names a real calendar day from 1900 on.
bool IsValidDate(LONG nDate) {
  const int year = static_cast<int>(nDate / 10000), month = static_cast<int>(nDate / 100 % 100),
            day = static_cast<int>(nDate % 100);
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

CString FieldText(const char* p, int nMax) {
  CString text(p, static_cast<int>(strnlen(p, static_cast<size_t>(nMax))));
  text.TrimRight();
  return text;
}

int ComboNumber(CWnd* pCombo) {
  if (pCombo == nullptr || pCombo->GetSafeHwnd() == nullptr) return 0;
  CString text;
  pCombo->GetWindowText(text);
  text.Remove(',');
  return std::atoi(text);
}

}  // namespace

// ---- Symbol ----------------------------------------------------------------------------------------

int CTivChartControlToolBar::SetJongFullCode(CODE_TABLE* pRecord) {
  if (m_pSelector == nullptr) return 0;
  m_pSelector->SetJongMok(pRecord);
  return 1;
}

int CTivChartControlToolBar::SetJongMokInfo(CODE_TABLE* pRecord) {
  m_pCodeTable = pRecord;
  return m_pGrid != nullptr ? m_pGrid->SetCodeTable(pRecord) : 0;
}

int CTivChartControlToolBar::GetGlobalFullCode(CString& strCode, CString& strMarket) {
  return GetLastValidJongMokFullCode(1, strCode, strMarket);
}

int CTivChartControlToolBar::GetLastValidJongMokFullCode(int nKind, CString& strCode, CString& strMarket) {
  if (m_pSelector == nullptr) return 0;
  const CODE_TABLE* pRecord = m_pSelector->OnDefaultCodeLoading(nKind, 0, CString());
  if (pRecord == nullptr) return 0;
  strCode = FieldText(pRecord->szCode, 31);
  strMarket = FieldText(pRecord->szExchangeId, 9);
  return 1;
}

void CTivChartControlToolBar::SetJongCodeSelWndFocus() {
  if (m_pSelector != nullptr) m_pSelector->SetFocus();
}

void CTivChartControlToolBar::SetMinSelWndFocus() {
  if (m_pMinCombo == nullptr) return;
  m_pMinCombo->SetFocus();
  m_pMinCombo->SetSel(0, -1);
}

void CTivChartControlToolBar::SetTickSelWndFocus() {
  if (m_pTickCombo == nullptr) return;
  m_pTickCombo->SetFocus();
  m_pTickCombo->SetSel(0, -1);
}

// ---- Period ----------------------------------------------------------------------------------------

void CTivChartControlToolBar::SetMinPeriod(int nPeriod) {
  if (m_pMinCombo == nullptr) return;
  CString text;
  text.Format("%d", nPeriod);
  m_pMinCombo->SetWindowText(text);
}

void CTivChartControlToolBar::SetTickPeriod(int nPeriod) {
  if (m_pTickCombo == nullptr) return;
  CString text;
  text.Format("%d", nPeriod);
  m_pTickCombo->SetWindowText(text);
}

int CTivChartControlToolBar::GetMinPeriod() { return ComboNumber(m_pMinCombo); }

int CTivChartControlToolBar::GetTickPeriod() { return ComboNumber(m_pTickCombo); }

int CTivChartControlToolBar::SetPeriodInfo(int nKind, int nValue) {
  auto mark = [](CXTRollOverButton* pButton) {
    if (pButton == nullptr) return 0;
    pButton->SetNewCheck(TRUE);
    pButton->Redraw();
    return 1;
  };
  switch (nKind) {
    case 0:
      if (m_pTickBtn == nullptr || m_pTickCombo == nullptr) return 0;
      SetTickPeriod(nValue);
      return 1;
    case 1:
      if (m_pMinuteBtn == nullptr || m_pMinCombo == nullptr) return 0;
      SetMinPeriod(nValue);
      return 1;
    case 2: return mark(m_pMonthBtn);
    case 3: return mark(m_pWeekBtn);
    case 4: return mark(m_pDayBtn);
    default: return 0;
  }
}

int CTivChartControlToolBar::GetPeriodInfo(int& nKind, int& nValue) {
  nKind = -1;
  nValue = 0;
  auto marked = [](CXTRollOverButton* pButton) { return pButton != nullptr && pButton->GetNewCheck(); };
  if (marked(m_pTickBtn)) nKind = 0, nValue = GetTickPeriod();
  else if (marked(m_pMinuteBtn)) nKind = 1, nValue = GetMinPeriod();
  else if (marked(m_pDayBtn)) nKind = 4;
  else if (marked(m_pWeekBtn)) nKind = 3;
  else if (marked(m_pMonthBtn)) nKind = 2;
  else return 0;
  return 1;
}

void CTivChartControlToolBar::CheckPeriodButtonImage(CWnd* pButton, UINT nNormal, UINT nMarked, int nState) {
  auto* pRoll = dynamic_cast<CXTRollOverButton*>(pButton);
  if (pRoll == nullptr || nState == pRoll->GetNewCheck()) return;
  LoadButtonBitmap(pRoll, nState == 1 ? nMarked : nNormal, 24);
  // The check flag goes with the image: it is what GetPeriodInfo reads.
  pRoll->SetNewCheck(nState == 1);
  pRoll->Redraw();
}

// ---- Query -----------------------------------------------------------------------------------------

void CTivChartControlToolBar::SetPickerDate(CColorBaseDateTime* pPicker, LONG nDate) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(nDate / 10000);
  st.wMonth = static_cast<WORD>(nDate / 100 % 100);
  st.wDay = static_cast<WORD>(nDate % 100);
  pPicker->SetTime(&st);
}

LONG CTivChartControlToolBar::GetPickerDate(CColorBaseDateTime* pPicker) const {
  SYSTEMTIME st{};
  if (pPicker == nullptr || pPicker->GetTime(&st) != GDT_VALID) return 0;
  return st.wYear * 10000L + st.wMonth * 100L + st.wDay;
}

void CTivChartControlToolBar::SetReqChartData() {
  auto* pHost = dynamic_cast<CTivChartBase*>(GetParent());
  if (m_nQueryMode == 1) {
    if (m_pCountEdit == nullptr) return;
    CString text;
    m_pCountEdit->GetWindowText(text);
    const LONG count = std::atol(text);
    if (count > 0 && pHost != nullptr) pHost->SetChartRequestPeriod(1, count, 0, 0);
    return;
  }
  const LONG start = GetPickerDate(m_pStartDate), end = GetPickerDate(m_pEndDate);
  if (start == 0 || end == 0) return;
  if (end >= start) {
    if (pHost != nullptr) pHost->SetChartRequestPeriod(0, 0, start, end);
    return;
  }
  ScreenMsgBox(0, kInvertedRangeString, GetParent(), MB_ICONSTOP);
}

void CTivChartControlToolBar::OnChangeRefKind() {
  if (m_pQueryKind == nullptr) return;
  const int sel = m_pQueryKind->GetCurSel();
  if (sel < 0) return;
  const int mode = static_cast<int>(m_pQueryKind->GetItemData(sel));
  if (mode == m_nQueryMode) return;
  MoveModeChangeControl(mode, m_nModeWidthDiff);
  m_nQueryMode = mode;
}

void CTivChartControlToolBar::SetReferenceMode(LONG nMode) {
  if (nMode == m_nQueryMode || (m_nInitialQueryMode == 1 && nMode == 0) || m_pQueryKind == nullptr) return;
  for (int i = 0; i < m_pQueryKind->GetCount(); ++i) {
    if (static_cast<LONG>(m_pQueryKind->GetItemData(i)) != nMode) continue;
    m_pQueryKind->SetCurSel(i);
    MoveModeChangeControl(nMode, m_nModeWidthDiff);
    m_nQueryMode = static_cast<int>(nMode);
    return;
  }
}

void CTivChartControlToolBar::SetChartPeriod(LONG nMode, LONG nCount, LONG nStartDate, LONG nEndDate) {
  if (m_pQueryKind == nullptr || (nMode != 0 && nMode != 1)) return;
  // A date that names no calendar day changes nothing, the mode included.
  if (nMode == 0 && (!IsValidDate(nStartDate) || !IsValidDate(nEndDate))) return;
  if (nMode != m_nQueryMode) {
    MoveModeChangeControl(nMode, m_nModeWidthDiff);
    m_nQueryMode = static_cast<int>(nMode);
  }
  if (nMode == 0) {
    if (m_pStartDate != nullptr) SetPickerDate(m_pStartDate, nStartDate);
    if (m_pEndDate != nullptr) SetPickerDate(m_pEndDate, nEndDate);
  } else if (m_pCountEdit != nullptr) {
    CString text;
    text.Format("%d", static_cast<int>(nCount));
    m_pCountEdit->SetWindowTextA(text);
  }
}

void CTivChartControlToolBar::SetRefenceCount(LONG nCount) {
  if (m_nQueryMode != 1 || nCount <= 0 || m_pCountEdit == nullptr) return;
  CString text, now;
  text.Format("%d", static_cast<int>(nCount));
  m_pCountEdit->GetWindowText(now);
  if (now != text) m_pCountEdit->SetWindowTextA(text);
}

void CTivChartControlToolBar::SetDayBackKind(LONG nKind) {
  if (m_nQueryMode != 1 || m_pCountUnit == nullptr || nKind < 0 || nKind > 4) return;
  m_pCountUnit->SetWindowText(GetExtractSubString(kDayBackUnits, static_cast<int>(nKind), '|'));
}

void CTivChartControlToolBar::SetRefenceDate(LONG nDate, int bStart) {
  if (m_nQueryMode != 0 || nDate <= 0 || !IsValidDate(nDate)) return;
  CColorBaseDateTime* pPicker = bStart ? m_pStartDate : m_pEndDate;
  if (pPicker == nullptr || GetPickerDate(pPicker) == nDate) return;
  SetPickerDate(pPicker, nDate);
}

void CTivChartControlToolBar::OnStartDateDropDown(NMHDR*, LRESULT* pResult) {
  m_llDropDownTime = GetPickerDate(m_pStartDate);
  *pResult = 0;
}

void CTivChartControlToolBar::OnEndDateDropDown(NMHDR*, LRESULT* pResult) {
  m_llDropDownTime = GetPickerDate(m_pEndDate);
  *pResult = 0;
}

void CTivChartControlToolBar::OnCloseUpStartDateTime(NMHDR*, LRESULT* pResult) {
  if (GetPickerDate(m_pStartDate) != m_llDropDownTime) SetReqChartData();
  *pResult = 0;
}

void CTivChartControlToolBar::OnCloseUpEndDateTime(NMHDR*, LRESULT* pResult) {
  if (GetPickerDate(m_pEndDate) != m_llDropDownTime) SetReqChartData();
  *pResult = 0;
}
