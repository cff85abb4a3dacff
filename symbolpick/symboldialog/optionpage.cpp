// The options page: the option selection strip over the chain of one underlying and
// month, the strike list, and the at-the-money mark from the underlying's price (TR 1100).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "common/fields.h"
#include "gateway/commdef.h"
#include "symbolpick/symboldialog.h"


namespace {

constexpr int kTrCurrentPrice = 1100;
constexpr size_t kPriceOffset = 92;  // in the TR 1100 reply body
constexpr size_t kPriceLength = 16;
constexpr size_t kReplyCodeOffset = 9;
constexpr COLORREF kStrikeText = 0x434343;
constexpr COLORREF kAtmText = 0x0202DF;
constexpr COLORREF kAtmBack = 0xD0E9FF;

CString WithoutCommas(CString text) {
  text.Remove(',');
  return text;
}

}  // namespace

namespace symbolpick {

int InsertStrikeText(CStringArray& strikes, const CString& text, int nOrder) {
  const CString plain = WithoutCommas(text);
  const double value = std::atof(plain);
  for (INT_PTR i = 0; i < strikes.GetSize(); ++i) {
    const CString listed = WithoutCommas(strikes[i]);
    if (listed == plain) return static_cast<int>(i);
    // Strikes differ in their number of digits (950, 1000): they are ordered by value.
    const double other = std::atof(listed);
    if (nOrder == 0 ? other > value : other < value) {
      strikes.InsertAt(i, plain);
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(strikes.Add(plain));
}

LONG AtTheMoneyRow(const double* strikes, const bool* hasCall, LONG rows, double price) {
  if (rows <= 0) return -1;
  double best = 2147483647.0;
  for (LONG r = 0; r < rows; ++r) {
    if (!hasCall[r]) continue;
    const double distance = std::fabs(strikes[r] - price);
    if (distance > best) return r - 1;
    best = distance;
  }
  return rows - 1;
}

}  // namespace symbolpick

BEGIN_MESSAGE_MAP(CJongMokSelectChinaOptPage, CPropertyPage)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_GRID_SELECT_NOTIFY, &CJongMokSelectChinaOptPage::OnGridSelect)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CJongMokSelectChinaOptPage::OnRcvData)
END_MESSAGE_MAP()

CJongMokSelectChinaOptPage::CJongMokSelectChinaOptPage(int bMultiSelect)
    : CPropertyPage(IDD_SYMSEL_OPTIONS), m_bMultiSelect(bMultiSelect) {
  if (CWnd* main = AfxGetMainWnd())
    m_nStrikeOrder = static_cast<int>(main->SendMessage(WM_TIV_GET_FRAME_VALUE_F, 0, 0));
}

CJongMokSelectChinaOptPage::~CJongMokSelectChinaOptPage() = default;

void CJongMokSelectChinaOptPage::SetSelectInfo(CODE_TABLE* pCode, int bLock, const CString& strMonth) {
  m_pStart = pCode;
  m_bLock = bLock;
  m_strMonth = strMonth;
}

BOOL CJongMokSelectChinaOptPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (!m_grid.AttachGrid(this, IDC_SYMSEL_GRID)) return FALSE;
  if (m_bMultiSelect) m_grid.SetMultiSelectMode(UG_MULTISELECT_ROW);
  CRect place(2, 2, 300, 26);
  if (CWnd* marker = GetDlgItem(IDC_SYMSEL_STRIP_PLACE)) {
    marker->GetWindowRect(&place);
    ScreenToClient(&place);
    marker->ShowWindow(SW_HIDE);
  }
  m_strip.SetViewMode(0, 1, 1, 1);
  m_strip.SetViewTitle(1, 1);
  if (!m_strip.CreateWnd(place, this, this, static_cast<UINT>(-1))) return FALSE;
  m_strip.EnableCombo(!m_bLock);
  if (m_bLock && m_pStart)
    m_strip.SetSelectedInfo(FieldText(m_pStart->szExchangeId, 9, FieldTrim::TrailingSpaces), FieldText(m_pStart->szCode, sizeof m_pStart->szCode, FieldTrim::TrailingSpaces),
                            m_strMonth);
  else
    m_strip.SetCodeTable(m_pStart);
  return TRUE;
}

int CJongMokSelectChinaOptPage::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strIgnored,
                                                    CString strMonth) {
  FillOptionChain(strExchange, strUnderlying, strIgnored, strMonth);
  return 1;
}

void CJongMokSelectChinaOptPage::FillOptionChain(const CString& strExchange, const CString& strUnderlying,
                                                 const CString&, const CString& strMonth) {
  CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(strUnderlying, strExchange);
  if (!options || !m_grid.GetSafeHwnd()) return;
  if (m_pPricedUnderlying && FieldText(m_pPricedUnderlying->szCode, sizeof m_pPricedUnderlying->szCode, FieldTrim::TrailingSpaces) != strUnderlying)
    m_pPricedUnderlying = nullptr;

  CStringArray strikes;
  std::vector<std::pair<CString, CODE_TABLE*>> calls, puts;
  for (INT_PTR i = 0; i < options->GetSize(); ++i) {
    auto* option = static_cast<CODE_TABLE*>(options->GetAt(i));
    if (!option) continue;
    CString month = FieldText(option->szMonth, sizeof option->szMonth, FieldTrim::TrailingSpaces);
    month.Trim();
    if (month.Right(4) != strMonth) continue;
    const int decimals = option->cTickDecimals >= '0' && option->cTickDecimals <= '9' ? option->cTickDecimals - '0' : 0;
    const CString strike = WithoutCommas(ConvertDoubleToString(option->dStrikePrice, decimals, 0));
    symbolpick::InsertStrikeText(strikes, strike, m_nStrikeOrder);
    (option->cOptionType == '1' ? calls : puts).emplace_back(strike, option);
  }

  m_grid.EnableUpdate(FALSE);
  m_grid.ClearRows();
  m_nAtmRow = -1;
  const LONG rows = static_cast<LONG>(strikes.GetSize());
  if (rows > 0) {
    m_grid.SetNumberRows(rows, 0);
    CUGCell cell;
    for (LONG r = 0; r < rows; ++r) {
      m_grid.QuickSetText(1, r, strikes[r]);
      m_grid.QuickSetAlignment(1, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      m_grid.QuickSetCellType(1, r, m_grid.GetNoneSelectIndex());
      m_grid.QuickSetBackColor(1, r, symbolpick::GridCellBack());
      m_grid.QuickSetTextColor(1, r, kStrikeText);
    }
    auto place = [&](const std::vector<std::pair<CString, CODE_TABLE*>>& side, int col) {
      for (const auto& [strike, option] : side)
        for (LONG r = 0; r < rows; ++r)
          if (strikes[r] == strike) {
            m_grid.GetCell(col, r, &cell);
            cell.SetParam(reinterpret_cast<LONG_PTR>(option));
            m_grid.SetCell(col, r, &cell);
            break;
          }
    };
    place(calls, 0);
    place(puts, 2);
  }
  m_grid.ClearSelections();
  if (rows > 0) m_grid.GotoCell(1, 0);
  m_grid.ResizeColumns();
  m_grid.EnableUpdate(TRUE);
  m_grid.RedrawAll();

  if (m_pPricedUnderlying) {
    MarkAtTheMoneyRow();
  } else {
    m_pAskedUnderlying = CCodeTableMan::GetCodeRecord(strUnderlying, 1);
    RequestUnderlyingPrice();
  }
}

void CJongMokSelectChinaOptPage::RequestUnderlyingPrice() {
  CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
  if (!m_pAskedUnderlying || !main || !main->GetSafeHwnd()) return;
  char body[40];
  std::memcpy(body, m_pAskedUnderlying->szExchangeId, 9);
  std::memcpy(body + 9, m_pAskedUnderlying->szCode, 31);
  DATA_REQRECORD request;
  request.hdr.Init();
  request.hdr.nTrCode = kTrCurrentPrice;
  request.pInData = body;
  // The reply goes to the window whose handle the request names.
  main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&request));
}

LRESULT CJongMokSelectChinaOptPage::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (!head || head->nResult != 0 || head->nTrCode != kTrCurrentPrice || !m_pAskedUnderlying) return 0;
  // Only what the reply's length covers is read: the body must hold the price text.
  const size_t bodyLength = static_cast<size_t>(static_cast<int>(wParam) > 0 ? static_cast<int>(wParam) : 0);
  if (bodyLength < kPriceOffset + kPriceLength) return 0;
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  // A late answer for an underlying the page has left marks nothing.
  if (FieldText(body + kReplyCodeOffset, 31, FieldTrim::TrailingSpaces) != FieldText(m_pAskedUnderlying->szCode, sizeof m_pAskedUnderlying->szCode, FieldTrim::TrailingSpaces))
    return 0;
  const CString price(body + kPriceOffset, static_cast<int>(kPriceLength));
  m_dUnderlyingPrice = std::atof(price);
  m_pPricedUnderlying = m_pAskedUnderlying;
  MarkAtTheMoneyRow();
  return 0;
}

void CJongMokSelectChinaOptPage::PaintStrikeCell(LONG row, COLORREF text, COLORREF back) {
  if (row < 0 || row >= m_grid.GetNumberRows()) return;
  m_grid.QuickSetTextColor(1, row, text);
  m_grid.QuickSetBackColor(1, row, back);
  m_grid.RedrawRow(row);
}

void CJongMokSelectChinaOptPage::MarkAtTheMoneyRow() {
  const LONG rows = m_grid.GetNumberRows();
  std::vector<double> strikes(static_cast<size_t>(rows));
  std::unique_ptr<bool[]> hasCall(new bool[static_cast<size_t>(rows) + 1]);
  CString scratch;
  for (LONG r = 0; r < rows; ++r) {
    strikes[static_cast<size_t>(r)] = std::atof(WithoutCommas(m_grid.QuickGetText(1, r)));
    hasCall[r] = m_grid.GetFullCode(0, r, scratch) != nullptr;
  }
  const LONG row = symbolpick::AtTheMoneyRow(strikes.data(), hasCall.get(), rows, m_dUnderlyingPrice);
  if (row == m_nAtmRow) return;
  PaintStrikeCell(m_nAtmRow, kStrikeText, symbolpick::GridCellBack());
  m_nAtmRow = row;
  PaintStrikeCell(row, kAtmText, kAtmBack);
}

LRESULT CJongMokSelectChinaOptPage::OnGridSelect(WPARAM wParam, LPARAM) {
  CWnd* sheet = GetParent();
  CWnd* holder = sheet ? sheet->GetParent() : nullptr;
  if (m_bMultiSelect) {
    if (wParam == 1 && holder) holder->SendMessage(WM_GRID_MULTI_ADD, 0, 0);
    return 0;
  }
  CODE_TABLE* chosen = m_grid.GetSelectCodeTable();
  if (!chosen) return 0;
  m_pSelected = chosen;
  if (holder) holder->SendMessage(WM_GRID_SELECT_NOTIFY, wParam, 0);
  return 0;
}

void CJongMokSelectChinaOptPage::OnDestroy() {
  if (m_strip.GetSafeHwnd()) m_strip.DestroyWindow();
  if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  CPropertyPage::OnDestroy();
}
