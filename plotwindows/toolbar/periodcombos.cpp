/*
 * Fills the toolbar's minute and tick combos with built-in periods merged with those the user has
 * typed, and keeps the typed ones in a profile file. The shared class does the loading, saving,
 * merging and selecting; the two derived classes supply the defaults, the profile section and the
 * limits through virtual calls. A confirmed value goes to the base handler first, and if it is new
 * and in range it is saved and the list is rebuilt from the profile. Because the list is also
 * rebuilt on focus, the profile is the one source that combos of the same section share.
 */
#include "plotwindows/periodcombos.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"

namespace {

constexpr UINT kRangeEditId = 1001;  // the input combo's edit; Enter there confirms a value
constexpr int kMaxUserPeriods = 10;
constexpr int kMaxReadLength = 260;
constexpr char kPeriodKey[] = "Period";

// A stored or typed period: digits only, nothing else.
bool ReadPeriod(const CString& text, int& nValue) {
  // Nine digits reach at most 999999999, which fits an int, so atoi below cannot overflow.
  if (text.IsEmpty() || text.GetLength() > 9) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  nValue = std::atoi(text);
  return true;
}

// The copy is allocated with new[] and passes to the caller; FillPeriodList releases it with
// delete[].
int* CopyList(const int* pValues, int nCount, int& nOut) {
  int* p = new int[nCount];
  std::copy(pValues, pValues + nCount, p);
  nOut = nCount;
  return p;
}

}  // namespace

// ---- CChartPeriodCombo ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CChartPeriodCombo, CPeriodInputCombo)

BEGIN_MESSAGE_MAP(CChartPeriodCombo, CPeriodInputCombo)
  ON_COMMAND(kRangeEditId, &CChartPeriodCombo::OnPeriodConfirmed)
  ON_CONTROL_REFLECT(CBN_SETFOCUS, &CChartPeriodCombo::OnSetFocusReflect)
END_MESSAGE_MAP()

CChartPeriodCombo::CChartPeriodCombo() = default;
CChartPeriodCombo::~CChartPeriodCombo() = default;

void CChartPeriodCombo::InitInputLimit() {}

int* CChartPeriodCombo::GetDefaultPeriodList(int&) { return nullptr; }

CString CChartPeriodCombo::GetPeriodSectionName() { return CString(); }

// Leaves the caller's -1 and -1 in place, so no stored or typed period passes the range test,
// since ReadPeriod yields no negative number.
void CChartPeriodCombo::GetPeriodRange(int&, int&) {}

// The range edit is taken over while the base handles WM_CREATE, so the list and the limits
// follow the whole base creation.
LRESULT CChartPeriodCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CPeriodInputCombo::WindowProc(message, wParam, lParam);
  // A result of -1 means the creation failed, and there is no list to fill.
  if (message == WM_CREATE && result != -1) {
    FillPeriodList();
    InitInputLimit();
  }
  return result;
}

// Appends to arPeriods in stored order, oldest first, and silently skips entries that are not
// numbers or lie outside the range.
void CChartPeriodCombo::LoadUserPeriods(CDWordArray& arPeriods) {
  int nMin = -1, nMax = -1;
  GetPeriodRange(nMin, nMax);
  CProfile profile(CHART_PERIOD_INFO_FILE, GetPeriodSectionName());
  const CString value = profile.GetProfileStringA(kPeriodKey, "").Left(kMaxReadLength);
  for (int i = 0;; ++i) {
    const CString item = ConvertStringTable(value, i);
    // The first empty item ends the reading, so anything stored behind an empty entry is not seen.
    if (item.IsEmpty()) break;
    int nPeriod = 0;
    if (ReadPeriod(item, nPeriod) && nPeriod >= nMin && nPeriod <= nMax) arPeriods.Add(static_cast<DWORD>(nPeriod));
  }
}

void CChartPeriodCombo::SaveUserPeriod(int nValue) {
  CDWordArray periods;
  LoadUserPeriods(periods);
  // The new value goes to the end and the surplus leaves from the front: with ten stored, the
  // eleventh pushes out the oldest.
  periods.Add(static_cast<DWORD>(nValue));
  while (periods.GetSize() > kMaxUserPeriods) periods.RemoveAt(0);
  CString value, one;
  for (INT_PTR i = 0; i < periods.GetSize(); ++i) {
    one.Format("%d|", static_cast<int>(periods[i]));
    value += one;
  }
  CProfile profile(CHART_PERIOD_INFO_FILE, GetPeriodSectionName());
  profile.WriteProfileStringA(kPeriodKey, value);
}

int CChartPeriodCombo::FindPeriodItem(const char* pszText) {
  CString item;
  for (int i = 0; i < GetCount(); ++i) {
    GetLBText(i, item);
    if (item == pszText) return i;
  }
  return -1;
}

int CChartPeriodCombo::SelectPeriodItem(const char* pszText) {
  if (GetCount() == 0) return -1;
  int nIndex = FindPeriodItem(pszText);
  // A text that is not in the list falls back to the first, smallest period.
  if (nIndex < 0) nIndex = 0;
  return SetCurSel(nIndex);
}

void CChartPeriodCombo::FillPeriodList() {
  int nCount = 0;
  int* pDefaults = GetDefaultPeriodList(nCount);
  std::vector<int> values;
  if (pDefaults != nullptr) values.assign(pDefaults, pDefaults + nCount);
  // Deleting a null pointer is harmless, so a class without defaults needs no branch here.
  delete[] pDefaults;
  int nMin = -1, nMax = -1;
  GetPeriodRange(nMin, nMax);
  CDWordArray user;
  LoadUserPeriods(user);
  for (INT_PTR i = 0; i < user.GetSize(); ++i) {
    const int v = static_cast<int>(user[i]);
    // Keeps a user period that equals a default, or is stored twice, from being listed twice.
    if (v >= nMin && v <= nMax && std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  }
  // Sorted as numbers before they become text; as strings "120" would come before "15".
  std::sort(values.begin(), values.end());
  CString text;
  for (int v : values) {
    text.Format("%d", v);
    AddString(text);
  }
}

void CChartPeriodCombo::RefreshPeriodList() {
  CString text;
  // ResetContent also clears the edit, so the text is taken first and put back after the refill.
  GetWindowText(text);
  ResetContent();
  FillPeriodList();
  if (text.IsEmpty()) return;
  const int nIndex = FindPeriodItem(text);
  if (nIndex >= 0) SetCurSel(nIndex);
  SetWindowText(text);
  SetSel(0, -1);
}

void CChartPeriodCombo::OnPeriodConfirmed() {
  OnNumRangeEditOK();  // the chart host switches the period, or the edit is taken back
  CString text;
  // Read only after the base handler has run, because that handler may have put another text into
  // the edit.
  GetWindowText(text);
  text = ReConvComma(text);
  if (text.IsEmpty() || FindPeriodItem(text) >= 0) return;
  int nValue = 0, nMin = -1, nMax = -1;
  GetPeriodRange(nMin, nMax);
  if (!ReadPeriod(text, nValue) || nValue < nMin || nValue > nMax) return;
  SaveUserPeriod(nValue);
  RefreshPeriodList();
}

// Reading the profile again on focus brings in periods saved meanwhile by another combo of the
// same section.
void CChartPeriodCombo::OnSetFocusReflect() { RefreshPeriodList(); }

// ---- The two kinds ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CChartMinPeriodCombo, CChartPeriodCombo)

void CChartMinPeriodCombo::InitInputLimit() {
  // Keep these limits equal to GetPeriodRange, which decides what is stored; three characters are
  // enough for 400.
  SetMinMaxValue(1, 400);
  if (IsEditTakenOver()) GetRangeEdit().SetLimitText(3);
}

int* CChartMinPeriodCombo::GetDefaultPeriodList(int& nCount) {
  static const int kMinutes[] = {1, 2, 3, 5, 10, 15, 20, 30, 60, 90, 120, 180, 240, 300, 360, 400};
  return CopyList(kMinutes, static_cast<int>(std::size(kMinutes)), nCount);
}

CString CChartMinPeriodCombo::GetPeriodSectionName() { return "MIN"; }

void CChartMinPeriodCombo::GetPeriodRange(int& nMin, int& nMax) {
  nMin = 1;
  nMax = 400;
}

IMPLEMENT_DYNCREATE(CChartTickPeriodCombo, CChartPeriodCombo)

void CChartTickPeriodCombo::InitInputLimit() {
  SetMinMaxValue(1, 300);
  if (IsEditTakenOver()) GetRangeEdit().SetLimitText(3);
}

int* CChartTickPeriodCombo::GetDefaultPeriodList(int& nCount) {
  static const int kTicks[] = {1, 3, 5, 10, 20, 30, 60, 90, 120, 300, 500, 1000};
  return CopyList(kTicks, static_cast<int>(std::size(kTicks)), nCount);
}

CString CChartTickPeriodCombo::GetPeriodSectionName() { return "TICK"; }

void CChartTickPeriodCombo::GetPeriodRange(int& nMin, int& nMax) {
  nMin = 1;
  nMax = 300;
}
