// What the basket confirmation shows: one row per piece of each order.
#include <cstring>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/confirm.h"
#include "dealpad/ordertexts.h"

namespace dealpad {

namespace {

constexpr UINT IDS_BASKET_HEADINGS = 62628;
constexpr UINT IDS_SIDES = 62629;

// Piece of the side string by order kind; -1 for kinds above 9.
int SidePiece(int kind) {
  switch (kind) {
    case 1: case 6: return 1;
    case 5: return 2;
    case 7: return 3;
    case 2: case 8: return 4;
    case 3: case 9: return 5;
    default: return kind > 9 ? -1 : 0;
  }
}

// The holder's name as the main window answers it for the account number.
CString AccountName(const CString& account) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return CString();
  char name[81];
  std::memset(name, ' ', 80);
  name[80] = '\0';
  pMain->SendMessage(WM_TIV_GET_ACCOUNT_NAME, reinterpret_cast<WPARAM>(name),
                     reinterpret_cast<LPARAM>(account.GetString()));
  return FieldText(name, 80, FieldTrim::TrailingSpaces);
}

}  // namespace

std::vector<BasketRow> DescribeBasket(const CPtrArray& arrOrders) {
  std::vector<BasketRow> rows;
  for (INT_PTR i = 0; i < arrOrders.GetSize(); ++i) {
    const auto* f = static_cast<const ORDER_COMMONFRAME*>(arrOrders.GetAt(i));
    if (f == nullptr || f->pCodeTable == nullptr || f->nQty <= 0) continue;
    const int maximum = MaxOrderQuantity(f->pCodeTable);
    const int piece = maximum > 0 ? maximum : f->nQty;
    const int side = SidePiece(f->nOrderKind);
    const CString name = SymbolName(f->pCodeTable);
    const CString sideText = side >= 0 ? ResPiece(IDS_SIDES, side) : CString();
    const CString type = GetHogaTypeOrderConditionString(f->nPriceType, static_cast<char>('0' + f->nOrderCond));
    const CString price = FramePriceText(*f);
    const CString account = FieldText(f->szAccountNo, sizeof f->szAccountNo, FieldTrim::TrailingSpaces);
    const CString accountText = CreateDisplayKeja(account) + " " + AccountName(account);
    for (int left = f->nQty; left > 0; left -= piece) {
      BasketRow row;
      row.cells[0].Format("%d", static_cast<int>(rows.size()) + 1);
      row.cells[1] = name;
      row.cells[2] = sideText;
      row.cells[3] = ConvertDoubleToString(left < piece ? left : piece, 0, 1);
      row.cells[4] = type;
      row.cells[5] = price;
      row.cells[6] = accountText;
      rows.push_back(row);
    }
  }
  return rows;
}

CString BasketNumberHeading(int nRows) {
  CString text;
  text.Format("%s(%d)", ResPiece(IDS_BASKET_HEADINGS, 0).GetString(), nRows);
  return text;
}

}  // namespace dealpad
