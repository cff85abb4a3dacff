// The futures page: filter buttons, the product list, the code grid and its search.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "common/fields.h"
#include "symbolpick/symboldialog.h"

using symbolpick::ResField;

namespace {

constexpr UINT kStrFilterCaptions = 60017;  // "全部品种|连续品种"
constexpr UINT kStrSearchKinds = 63099;     // "代码|商品名"
constexpr UINT kStrAll = 8230;              // "全部"
const char kSettingsFile[] = ".\\SysFiles\\User\\launcher.ini";
const char kSection[] = "JONGMOK_SELECT";
const char* const kExchangeNames[] = {"CFFEX", "SHFE", "CZCE", "DCE", "INE"};

// Whether a fixed field begins with the text (the text's characters against the start).
bool FieldBegins(const char* field, size_t n, const CString& text) {
  const size_t len = static_cast<size_t>(text.GetLength());
  return len > 0 && len <= n && std::strncmp(field, text.GetString(), len) == 0;
}

CString ExchangeCode(const EXCHANGE_RECORD* p) { return FieldText(p->szExchangeCode, sizeof p->szExchangeCode, FieldTrim::TrailingSpaces); }

// The China exchange record whose code, trimmed to at most 9 characters, equals the text.
EXCHANGE_RECORD* FindChinaExchange(const CString& text) {
  CString wanted = text.Left(9);
  wanted.Trim();
  CPtrArray* list = CCodeTableMan::GetChinaExchangeArray();
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    auto* p = static_cast<EXCHANGE_RECORD*>(list->GetAt(i));
    if (p && ExchangeCode(p) == wanted) return p;
  }
  return nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CJongMokSelectChinaFuturePage, CPropertyPage)
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(IDC_SYMSEL_FILTER_FIRST, IDC_SYMSEL_FILTER_FIRST + 63, &CJongMokSelectChinaFuturePage::OnFilterButton)
  ON_EN_UPDATE(IDC_SYMSEL_SEARCH, &CJongMokSelectChinaFuturePage::OnSearchUpdate)
  ON_CBN_SELENDOK(IDC_SYMSEL_SEARCH_KIND, &CJongMokSelectChinaFuturePage::OnSearchKind)
  ON_MESSAGE(WM_LIST_ITEM_CLICK, &CJongMokSelectChinaFuturePage::OnListItemClick)
  ON_MESSAGE(WM_GRID_SELECT_NOTIFY, &CJongMokSelectChinaFuturePage::OnGridSelect)
END_MESSAGE_MAP()

CJongMokSelectChinaFuturePage::CJongMokSelectChinaFuturePage(int bMultiSelect)
    : CPropertyPage(IDD_SYMSEL_FUTURES), m_bMultiSelect(bMultiSelect) {
  m_grid.SetMultiSelect(bMultiSelect);
}

CJongMokSelectChinaFuturePage::~CJongMokSelectChinaFuturePage() {
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) delete static_cast<CPublicToggleButton*>(m_buttons[i]);
}

void CJongMokSelectChinaFuturePage::SetSelectInfo(CODE_TABLE* pCode, int bLock, int bExact,
                                                  const CString& strUnderlying) {
  m_pStart = pCode;
  m_pSelected = pCode;
  m_bLock = bLock;
  m_bExact = bExact;
  m_strUnderlying = strUnderlying;
}

void CJongMokSelectChinaFuturePage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SYMSEL_SEARCH, m_edit);
  DDX_Control(pDX, IDC_SYMSEL_SEARCH_KIND, m_kind);
}

CPublicToggleButton* CJongMokSelectChinaFuturePage::FilterButton(int n) const {
  return n >= 0 && n < m_buttons.GetSize() ? static_cast<CPublicToggleButton*>(m_buttons[n]) : nullptr;
}

EXCHANGE_RECORD* CJongMokSelectChinaFuturePage::PresentExchangeRecord(int n) const {
  if (n < 0 || n >= m_arrPresent.GetSize()) return nullptr;
  CPtrArray* list = CCodeTableMan::GetChinaExchangeArray();
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    auto* p = static_cast<EXCHANGE_RECORD*>(list->GetAt(i));
    if (p && FieldBegins(p->szExchangeCode, sizeof p->szExchangeCode, m_arrPresent[n])) return p;
  }
  return nullptr;
}

BOOL CJongMokSelectChinaFuturePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  m_nExchangeCount = static_cast<int>(exchanges->GetSize());
  m_arrPresent.RemoveAll();
  for (const char* name : kExchangeNames)
    for (INT_PTR i = 0; i < exchanges->GetSize(); ++i) {
      auto* p = static_cast<EXCHANGE_RECORD*>(exchanges->GetAt(i));
      if (p && FieldBegins(p->szExchangeCode, sizeof p->szExchangeCode, name)) {
        m_arrPresent.Add(name);
        break;
      }
    }
  CreateFilterButtons();
  if (!m_products.AttachGrid(this, IDC_SYMSEL_PRODUCTS) || !m_grid.AttachGrid(this, IDC_SYMSEL_GRID)) return FALSE;
  LoadPageSettings();
  RelabelExchangeButtons();
  UpdateData(FALSE);
  return TRUE;
}

void CJongMokSelectChinaFuturePage::CreateFilterButtons() {
  const int count = m_nExchangeCount + 2;
  int left = 2;
  for (int i = 0; i < count; ++i) {
    const CString caption = i < 2 ? ResField(kStrFilterCaptions, i) : CString();
    auto* button = new CPublicToggleButton;
    m_buttons.Add(button);
    const int width = symbolpick::FilterButtonWidth(caption.GetLength());
    button->Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(left, 2, left + width, 26), this,
                   IDC_SYMSEL_FILTER_FIRST + i);
    button->SetFont(symbolpick::SharedFont(), FALSE);
    if (width > 0) left += width + 2;
  }
}

void CJongMokSelectChinaFuturePage::RelabelExchangeButtons() {
  int left = 2;
  for (int i = 0; i < 2; ++i)
    if (CPublicToggleButton* b = FilterButton(i)) {
      CString caption;
      b->GetWindowText(caption);
      if (const int w = symbolpick::FilterButtonWidth(caption.GetLength())) left += w + 2;
    }
  const int present = std::min(static_cast<int>(m_arrPresent.GetSize()), m_nExchangeCount);
  for (int n = 0; n < present; ++n) {
    CPublicToggleButton* button = FilterButton(2 + n);
    EXCHANGE_RECORD* record = PresentExchangeRecord(n);
    if (!button || !record) continue;
    const CString name = FieldText(record->szExchangeName, sizeof record->szExchangeName, FieldTrim::TrailingSpaces);
    const int width = symbolpick::FilterButtonWidth(name.GetLength());
    button->SetWindowText(name);
    button->ShowWindow(SW_SHOW);
    button->MoveWindow(left, 2, width, 24);
    if (width > 0) left += width + 2;
  }
}

void CJongMokSelectChinaFuturePage::LoadPageSettings() {
  CProfile profile(kSettingsFile, kSection);
  m_nSortStatus = profile.GetProfileIntA("Abroad_SortStatus", 1);
  m_kind.ResetContent();
  for (int i = 0; i < 2; ++i) m_kind.AddString(ResField(kStrSearchKinds, i));
  m_kind.SetCurSel(0);
  int filter = profile.GetProfileIntA("Select_Button", 0);
  CODE_TABLE* reference = m_pStart;
  if (!reference && !m_strUnderlying.IsEmpty()) reference = CCodeTableMan::GetCodeRecord(m_strUnderlying, 1);
  if (reference)
    for (INT_PTR n = 0; n < m_arrPresent.GetSize(); ++n)
      if (FieldBegins(reference->szExchangeId, sizeof reference->szExchangeId, m_arrPresent[n])) {
        filter = 2 + static_cast<int>(n);
        break;
      }
  if (filter < 0 || filter > m_nExchangeCount + 1) filter = 0;
  PressFilter(filter);
}

void CJongMokSelectChinaFuturePage::OnFilterButton(UINT nID) { PressFilter(static_cast<int>(nID - IDC_SYMSEL_FILTER_FIRST)); }

void CJongMokSelectChinaFuturePage::PressFilter(int nFilter) {
  if (nFilter < 0 || nFilter >= FilterButtonCount()) return;
  m_nFilter = nFilter;
  for (int i = 0; i < FilterButtonCount(); ++i) {
    CPublicToggleButton* b = FilterButton(i);
    b->SelectButton(i == nFilter);
    if (i != nFilter) b->EnableWindow(!m_bLock);
  }
  FillProductList();
  OnProductSelected(nullptr);
  if (m_products.GetNumberRows() > 0) m_products.GotoRow(0);
}

bool CJongMokSelectChinaFuturePage::IsSameUnderlying(CODE_TABLE* pCode) const {
  if (!m_bLock) return true;
  CODE_TABLE* reference = m_pStart;
  if (!reference) reference = CCodeTableMan::GetCodeRecord(m_strUnderlying, 1);
  if (!reference || !pCode) return true;
  return std::memcmp(pCode->szOptUnderlying, reference->szOptUnderlying, sizeof pCode->szOptUnderlying) == 0;
}

void CJongMokSelectChinaFuturePage::FillProductList() {
  m_products.EnableUpdate(FALSE);
  m_products.ClearRows();
  CPtrArray* products = CCodeTableMan::GetfuKindArray();
  auto name = [](CODE_TABLE* p) { return p ? FieldText(p->szSubName, sizeof p->szSubName, FieldTrim::TrailingSpaces) : CString(); };
  if (m_nFilter == 0) {
    for (INT_PTR i = 0; products && i < products->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(products->GetAt(i));
      m_products.AddRow(name(p), p);
    }
  } else if (m_nFilter == 1) {
    const int present = std::min(static_cast<int>(m_arrPresent.GetSize()), m_nExchangeCount);
    for (int n = 0; n < present; ++n) {
      EXCHANGE_RECORD* record = PresentExchangeRecord(n);
      CODE_TABLE* first = nullptr;
      for (INT_PTR i = 0; products && i < products->GetSize() && !first; ++i) {
        auto* p = static_cast<CODE_TABLE*>(products->GetAt(i));
        if (p && FieldBegins(p->szExchangeId, sizeof p->szExchangeId, m_arrPresent[n])) first = p;
      }
      m_products.AddRow(record ? FieldText(record->szExchangeName, sizeof record->szExchangeName, FieldTrim::TrailingSpaces) : CString(), first);
    }
  } else {
    const CString exchange = m_arrPresent[m_nFilter - 2];
    for (INT_PTR i = 0; products && i < products->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(products->GetAt(i));
      if (p && FieldBegins(p->szExchangeId, sizeof p->szExchangeId, exchange) && IsSameUnderlying(p))
        m_products.AddRow(name(p), p);
    }
  }
  if (m_products.GetNumberRows() > 1) m_products.InsertTopRow(symbolpick::ResString(kStrAll));
  m_products.EnableUpdate(TRUE);
  m_products.RedrawAll();
}

LRESULT CJongMokSelectChinaFuturePage::OnListItemClick(WPARAM wParam, LPARAM) {
  OnProductSelected(reinterpret_cast<CODE_TABLE*>(wParam));
  return 0;
}

void CJongMokSelectChinaFuturePage::OnProductSelected(CODE_TABLE* pProduct) {
  if (m_nFilter == 0) {
    FillCodeList(nullptr, pProduct, FALSE);
  } else if (m_nFilter == 1) {
    EXCHANGE_RECORD* exchange = pProduct ? FindChinaExchange(FieldText(pProduct->szExchangeId, 9, FieldTrim::TrailingSpaces)) : nullptr;
    FillCodeList(exchange, pProduct, TRUE);
  } else {
    FillCodeList(PresentExchangeRecord(m_nFilter - 2), pProduct, FALSE);
  }
}

void CJongMokSelectChinaFuturePage::FillCodeList(EXCHANGE_RECORD* pExchange, CODE_TABLE* pProduct, int bContinuous) {
  m_grid.EnableUpdate(FALSE);
  m_grid.ClearRows();
  CPtrArray* source = nullptr;
  if (bContinuous)
    source = CCodeTableMan::GetContinuousArray("");
  else if (pExchange)
    source = CCodeTableMan::GetFuCodeArrayByExchangeCode(ExchangeCode(pExchange));
  else
    source = CCodeTableMan::GetCodeArrayByFuture();
  if (!source || source->GetSize() == 0) {
    m_grid.EnableUpdate(TRUE);
    m_grid.RedrawAll();
    return;
  }
  m_grid.SetExchangeColumnMode(pExchange ? 0 : 1);
  LONG row = 0;
  for (INT_PTR i = 0; i < source->GetSize(); ++i) {
    auto* code = static_cast<CODE_TABLE*>(source->GetAt(i));
    if (!code) continue;
    bool keep;
    if (!bContinuous)
      keep = !pProduct || std::memcmp(code->szFuKind, pProduct->szFuKind, sizeof code->szFuKind) == 0;
    else
      keep = !pProduct || std::memcmp(code->szExchangeId, pProduct->szExchangeId, sizeof code->szExchangeId) == 0;
    if (keep && m_bExact) keep = code == m_pStart;
    if (!keep || !IsSameUnderlying(code)) continue;
    m_grid.AppendRow();
    m_grid.SetCodeRow(row++, code);
  }
  if (row > 1) m_grid.SortByColumn(-1, 0);
  m_grid.ResizeColumns();
  m_grid.EnableUpdate(TRUE);
  m_grid.RedrawAll();
  m_edit.SetWindowText("");
  if (IsWindowVisible()) m_edit.SetFocus();
}

void CJongMokSelectChinaFuturePage::OnSearchKind() {
  const int kind = m_kind.GetCurSel();
  m_grid.SortByColumn(m_grid.GridColumnOf(kind == 1 ? 2 : 1), 1);
  FocusSearch();
}

void CJongMokSelectChinaFuturePage::OnSearchUpdate() { FindCode(); }

void CJongMokSelectChinaFuturePage::FindCode() {
  if (m_grid.GetNumberRows() <= 0) return;
  CString text;
  m_edit.GetWindowText(text);
  TrimKoreanSpaceAll(text);
  TrimAll(text, ' ');
  text.MakeUpper();
  if (text.IsEmpty()) {
    m_grid.GotoCell(0, -1);
    return;
  }
  const int logical = m_kind.GetCurSel() == 1 ? 2 : 1;
  if (m_grid.GetSortedLogical() != logical) m_grid.SortByColumn(m_grid.GridColumnOf(logical), 1);
  // Codes are kept as the exchanges write them (cu2702, SR705) while the text is
  // upper-cased: the search ignores letter case.
  const bool upward = m_grid.GetSortDirection(logical) == 2;
  int col = m_grid.GridColumnOf(logical);
  LONG row = upward ? m_grid.GetNumberRows() - 1 : 0;
  if (m_grid.FindFirst(&text, &col, &row, UG_FIND_PARTIAL | UG_FIND_CASEINSENSITIVE | (upward ? UG_FIND_UP : 0)) ==
      UG_SUCCESS)
    m_grid.GotoCell(col, row);
}

void CJongMokSelectChinaFuturePage::FocusSearch() {
  m_edit.SetWindowText("");
  const int end = m_edit.GetWindowTextLength();
  m_edit.SetSel(end, end);
  m_edit.SetFocus();
}

BOOL CJongMokSelectChinaFuturePage::OnSetActive() {
  const BOOL result = CPropertyPage::OnSetActive();
  if (m_edit.GetSafeHwnd()) FocusSearch();
  return result;
}

LRESULT CJongMokSelectChinaFuturePage::OnGridSelect(WPARAM wParam, LPARAM) {
  CWnd* sheet = GetParent();
  CWnd* holder = sheet ? sheet->GetParent() : nullptr;
  if (!holder) return 0;
  if (m_bMultiSelect)
    holder->SendMessage(WM_GRID_MULTI_ADD, 0, 0);
  else
    holder->SendMessage(WM_GRID_SELECT_NOTIFY, wParam, 0);
  return 0;
}

void CJongMokSelectChinaFuturePage::OnDestroy() {
  CProfile profile(kSettingsFile, kSection);
  profile.WriteProfileInt("Abroad_SortStatus", m_nSortStatus);
  profile.WriteProfileInt("Select_Button", m_nFilter);
  if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  if (m_products.GetSafeHwnd()) m_products.DestroyWindow();
  for (INT_PTR i = 0; i < m_buttons.GetSize(); ++i) {
    auto* button = static_cast<CPublicToggleButton*>(m_buttons[i]);
    if (button->GetSafeHwnd()) button->DestroyWindow();
    delete button;
  }
  m_buttons.RemoveAll();
  CPropertyPage::OnDestroy();
}
