// What the basket confirmation shows: one row per piece of each order.
#include <algorithm>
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

BasketPlan::BasketPlan(const CPtrArray& arrOrders) {
  for (INT_PTR i = 0; i < arrOrders.GetSize(); ++i) {
    const auto* f = static_cast<const ORDER_COMMONFRAME*>(arrOrders.GetAt(i));
    if (f == nullptr || f->pCodeTable == nullptr || f->nQty <= 0) continue;
    Order order;
    const int maximum = MaxOrderQuantity(f->pCodeTable);
    order.qty = f->nQty;
    order.piece = maximum > 0 ? maximum : f->nQty;
    order.pieces = (static_cast<long long>(order.qty) + order.piece - 1) / order.piece;
    order.firstRow = m_nRows;
    const int side = SidePiece(f->nOrderKind);
    order.name = SymbolName(f->pCodeTable);
    order.side = side >= 0 ? ResPiece(IDS_SIDES, side) : CString();
    order.type = GetHogaTypeOrderConditionString(f->nPriceType, static_cast<char>('0' + f->nOrderCond));
    order.price = FramePriceText(*f);
    const CString account = FieldText(f->szAccountNo, sizeof f->szAccountNo, FieldTrim::TrailingSpaces);
    order.account = CreateDisplayKeja(account) + " " + AccountName(account);
    m_nRows += order.pieces;
    m_orders.push_back(order);
  }
}

const BasketPlan::Order* BasketPlan::OrderOfRow(long long row) const {
  if (row < 0 || row >= m_nRows) return nullptr;
  auto after = std::upper_bound(m_orders.begin(), m_orders.end(), row,
                                [](long long r, const Order& o) { return r < o.firstRow; });
  return &*(after - 1);
}

CString BasketPlan::Cell(long long row, int col) const {
  const Order* o = OrderOfRow(row);
  if (o == nullptr) return CString();
  CString text;
  switch (col) {
    case 0:
      text.Format("%lld", row + 1);
      return text;
    case 1: return o->name;
    case 2: return o->side;
    case 3: {
      const long long done = (row - o->firstRow) * o->piece;
      const long long left = o->qty - done;
      return ConvertDoubleToString(static_cast<double>(left < o->piece ? left : o->piece), 0, 1);
    }
    case 4: return o->type;
    case 5: return o->price;
    case 6: return o->account;
    default: return CString();
  }
}

BasketRow BasketPlan::Row(long long row) const {
  BasketRow out;
  for (int c = 0; c < 7; ++c) out.cells[c] = Cell(row, c);
  return out;
}

CString BasketNumberHeading(long long nRows) {
  CString text;
  text.Format("%s(%lld)", ResPiece(IDS_BASKET_HEADINGS, 0).GetString(), nRows);
  return text;
}

}  // namespace dealpad
