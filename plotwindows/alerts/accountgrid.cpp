// CMultiAccountGrid: the shown request's accounts with in-place editing of quantity and price.
#include "plotwindows/alerts.h"

#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "plotwindows/systemorderman.h"
#include "tablekit/ugdefine.h"

namespace {

// Shows one row for each account of a caller's array and writes accepted quantity and price edits
// straight into it. SetAccounts keeps the pointer without copying, so the array must outlive its
// use here, until SetAccounts gets another one or null. A click goes through OnLClicked to
// OnEditStart, which sets up the one shared edit control for the cell; OnEditFinish checks the
// text, stores it, redraws the row and tells the parent with EN_CHANGE.
constexpr int kRowHeight = 22;
constexpr int kScrollBar = 10;
constexpr int kQuantityDigits = 8;
constexpr int kPriceLength = 9;
// One below the largest signed 32-bit value, so an accepted quantity survives the narrowing cast
// in OnEditFinish.
constexpr long long kMaxQuantity = 2147483646;
constexpr UINT kTitles = 60712;

// Null for a null array or a row outside it, such as the title row -1, so callers only test the
// result.
SIGNAL_ORDER_ACCOUNT* AccountAt(CPtrArray* pAccounts, int nRow) {
  if (pAccounts == nullptr || nRow < 0 || nRow >= pAccounts->GetSize()) return nullptr;
  return static_cast<SIGNAL_ORDER_ACCOUNT*>(pAccounts->GetAt(nRow));
}

// The field may fill its array without a terminator, so its size bounds the scan. Spaces alone
// count as no password.
bool HasPassword(const SIGNAL_ORDER_ACCOUNT& account) {
  for (size_t i = 0; i < sizeof account.Password && account.Password[i] != '\0'; ++i)
    if (account.Password[i] != ' ') return true;
  return false;
}

// A whole text that is a number: its value; false for empty text or trailing characters.
bool ParseWholeNumber(const CString& text, long long& value) {
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.GetString(), &end, 10);
  // "12" ends on the terminator and passes; "12x" stops at the x and fails. An overflowing number
  // passes with strtoll's limit value, which the range check in OnEditFinish rejects.
  return end != nullptr && *end == '\0';
}

bool ParsePrice(const CString& text, double& value) {
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  value = std::strtod(text.GetString(), &end);
  return end != nullptr && *end == '\0';
}

}  // namespace

CMultiAccountGrid::CMultiAccountGrid() = default;
CMultiAccountGrid::~CMultiAccountGrid() = default;

void CMultiAccountGrid::OnSetup() {
  SetNumberCols(kCols, FALSE);
  SetTH_NumberRows(1);
  SetTH_Height(kRowHeight);
  SetDefRowHeight(kRowHeight);
  SetMargin(2);
  SetSH_Width(0);
  SetHighlightRow(TRUE);
  SetUserSizingMode(1);
  SetVS_Width(kScrollBar);
  SetHS_Height(kScrollBar);
  SetSelectionColor(RGB(221, 248, 177));
  for (int c = 0; c < kCols; ++c) {
    QuickSetText(c, -1, GetExtractSubString(kTitles, c, '|'));
    QuickSetAlignment(c, -1, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  }
  if (m_edit.m_hWnd == nullptr) m_edit.Create(WS_CHILD | ES_RIGHT | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kEditID);
}

void CMultiAccountGrid::SetAccounts(CPtrArray* pAccounts, int nMarketKind, int nSubKind, int nDecimals,
                                    int nPriceKind) {
  // An open edit belongs to a row of the old array, so it is ended before m_pAccounts changes.
  if (IsEditing()) EditCancel();
  m_pAccounts = pAccounts;
  m_nMarketKind = nMarketKind;
  m_nSubKind = nSubKind;
  m_nDecimals = nDecimals;
  m_nPriceKind = nPriceKind;
  SetNumberRows(0, FALSE);
  const int nRows = pAccounts != nullptr ? static_cast<int>(pAccounts->GetSize()) : 0;
  SetNumberRows(nRows, FALSE);
  for (int r = 0; r < nRows; ++r) FillRow(r);
  ResizeColumns();
  RedrawAll();
}

// Rebuilds the cells from the stored account, so a call after a refused edit brings the old value
// back.
void CMultiAccountGrid::FillRow(int row) {
  const SIGNAL_ORDER_ACCOUNT* pAccount = AccountAt(m_pAccounts, row);
  if (pAccount == nullptr) return;
  CString number;
  number.Format("%d", row + 1);
  QuickSetText(kColNumber, row, number);
  QuickSetAlignment(kColNumber, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  CString account(pAccount->Account, static_cast<int>(strnlen(pAccount->Account, sizeof pAccount->Account)));
  InsertDash(account);
  CString name(pAccount->Name, static_cast<int>(strnlen(pAccount->Name, sizeof pAccount->Name)));
  name.TrimRight();
  QuickSetText(kColAccount, row, account + " " + name);
  QuickSetAlignment(kColAccount, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
  CString quantity;
  quantity.Format("%d", pAccount->Quantity);
  QuickSetText(kColQuantity, row, quantity);
  QuickSetAlignment(kColQuantity, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
  QuickSetText(kColPrice, row, IsMarketPrice() ? CString() : ConvertDoubleToString(pAccount->Price, m_nDecimals, 1));
  QuickSetAlignment(kColPrice, row, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
}

void CMultiAccountGrid::ResizeColumns() {
  AdjustComponentSizes();
  ResizeColumn(kCols, m_nWeights, kCols - 1, -1);
}

BOOL CMultiAccountGrid::IsOrderReady() const {
  if (m_pAccounts == nullptr || m_pAccounts->GetSize() == 0) return FALSE;
  for (int r = 0; r < m_pAccounts->GetSize(); ++r) {
    const SIGNAL_ORDER_ACCOUNT* pAccount = AccountAt(m_pAccounts, r);
    if (pAccount == nullptr || pAccount->Quantity <= 0 || !HasPassword(*pAccount)) return FALSE;
  }
  return TRUE;
}

// Unlike IsOrderReady, a missing or empty list gives TRUE: there is no account to warn about.
BOOL CMultiAccountGrid::HasAllPasswords() const {
  if (m_pAccounts == nullptr) return TRUE;
  for (int r = 0; r < m_pAccounts->GetSize(); ++r) {
    const SIGNAL_ORDER_ACCOUNT* pAccount = AccountAt(m_pAccounts, r);
    if (pAccount != nullptr && !HasPassword(*pAccount)) return FALSE;
  }
  return TRUE;
}

void CMultiAccountGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CTablekitCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (updn != 1 || AccountAt(m_pAccounts, static_cast<int>(row)) == nullptr) return;
  if (col == kColQuantity || (col == kColPrice && !IsMarketPrice())) StartEdit(col, row, 0);
}

// Applies the same cell rules as OnLClicked, so an edit started another way is refused for the
// number and account columns and for a market price.
int CMultiAccountGrid::OnEditStart(int col, LONG row, CWnd** edit) {
  if (AccountAt(m_pAccounts, static_cast<int>(row)) == nullptr) return FALSE;
  if (col == kColQuantity) {
    m_edit.SetInitNumEdit(kQuantityDigits, 0, 0, 0, 0);
  } else if (col == kColPrice && !IsMarketPrice()) {
    // Only the spread kinds of the futures market trade at a negative price.
    const int bNegative = m_nMarketKind == 4 && (m_nSubKind == 25 || m_nSubKind == 26);
    m_edit.SetInitNumEdit(kPriceLength, m_nDecimals, bNegative, 0, 0);
  } else {
    return FALSE;
  }
  *edit = &m_edit;
  return TRUE;
}

// A cancelled edit or a text that fails its check leaves the account unchanged, and the edit still
// closes.
int CMultiAccountGrid::OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL cancelled) {
  SIGNAL_ORDER_ACCOUNT* pAccount = AccountAt(m_pAccounts, static_cast<int>(row));
  if (pAccount == nullptr) return TRUE;
  if (!cancelled) {
    // A comma would stop the parsers early: "1,200" has to become "1200" to count as a whole
    // number.
    const CString typed = CUGNumEdit::DeleteComma(text != nullptr ? text : "");
    long long quantity = 0;
    double price = 0;
    if (col == kColQuantity && ParseWholeNumber(typed, quantity) && quantity >= 1 && quantity <= kMaxQuantity)
      pAccount->Quantity = static_cast<int32_t>(quantity);
    else if (col == kColPrice && !IsMarketPrice() && ParsePrice(typed, price))
      pAccount->Price = price;
  }
  FillRow(static_cast<int>(row));
  RedrawRow(row);
  // SendMessage returns only after the parent has handled it, so this comes after the store: the
  // parent's handler reads the new values. It is sent after a cancelled edit too.
  if (CWnd* pParent = GetParent())
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE), reinterpret_cast<LPARAM>(m_hWnd));
  return TRUE;
}

// FALSE ends the editing here instead of carrying it on to a neighbouring cell.
int CMultiAccountGrid::OnEditContinue(int, LONG, int*, LONG*) { return FALSE; }

BOOL CMultiAccountGrid::PreTranslateMessage(MSG* pMsg) {
  // The wheel is swallowed while it is aimed at the open edit control, so the base class does not
  // act on it.
  if (pMsg->message == WM_MOUSEWHEEL && pMsg->hwnd == m_edit.m_hWnd) return TRUE;
  return CTablekitCtrl::PreTranslateMessage(pMsg);
}
