// What the confirmation of one order shows, by order kind.
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/confirm.h"
#include "dealpad/ordertexts.h"

namespace dealpad {

namespace {

constexpr UINT IDS_HEAD_SELL = 60936;
constexpr UINT IDS_HEAD_BUY = 60937;
constexpr UINT IDS_HEAD_MODIFY = 60938;
constexpr UINT IDS_HEAD_CANCEL = 60939;
constexpr UINT IDS_HEAD_BUY_CLOSE = 60941;
constexpr UINT IDS_HEAD_SELL_CLOSE = 60942;
constexpr UINT IDS_HEAD_EXERCISE = 60956;
constexpr UINT IDS_HEAD_EXERCISE_CANCEL = 60957;
constexpr UINT IDS_EXERCISE_ACTION = 61001;
constexpr UINT IDS_EXERCISE_CLOSE = 61002;
constexpr UINT IDS_PART_ALL = 60782;
constexpr UINT IDS_CANCEL_ALL = 62627;
constexpr UINT IDS_CAPTIONS = 62632;
constexpr UINT IDS_QUESTIONS = 62634;
constexpr UINT IDS_UNITS = 62636;

enum Unit { kUnitYuan = 1, kUnitShare = 2, kUnitContract = 4, kUnitPoint = 5 };
CString UnitText(Unit unit) { return ResPiece(IDS_UNITS, unit); }

enum class Side { Buy, Sell, Modify, Cancel, Exercise, None };

Side SideOf(int kind) {
  switch (kind) {
    case 0: case 4: case 7: return Side::Buy;
    case 1: case 5: case 6: return Side::Sell;
    case 2: case 8: return Side::Modify;
    case 3: case 9: case 12: return Side::Cancel;
    case 11: return Side::Exercise;
    default: return Side::None;
  }
}

UINT HeadingString(int kind) {
  switch (kind) {
    case 4: return IDS_HEAD_BUY;
    case 7: return IDS_HEAD_BUY_CLOSE;
    case 6: return IDS_HEAD_SELL;
    case 5: return IDS_HEAD_SELL_CLOSE;
    case 8: return IDS_HEAD_MODIFY;
    case 9: return IDS_HEAD_CANCEL;
    case 12: return IDS_HEAD_EXERCISE_CANCEL;
    case 11: return IDS_HEAD_EXERCISE;
    default: return 0;
  }
}

// Piece of the caption string by kind; -1 for none.
int CaptionPiece(int kind) {
  switch (kind) {
    case 6: return 0;
    case 4: return 1;
    case 2: case 8: return 2;
    case 3: case 9: return 3;
    case 5: return 4;
    case 7: return 5;
    case 11: return 6;
    case 12: return 7;
    default: return -1;
  }
}

// Market-like price types show no price in the confirmation of kinds 0 and 1.
bool HidesPrice(int priceType) {
  switch (priceType) {
    case 3: case 4: case 6: case 7: case 61: case 81: case 103: case 106: case 203: case 206: return true;
    default: return false;
  }
}

// The new-order price types that carry a price.
bool CarriesPrice(int priceType) { return priceType == 0 || priceType == 5 || priceType == 10 || priceType == 20; }

CString Grouped(int value) { return ConvertDoubleToString(value, 0, 1); }

// The order number a modify or cancel names: the target order, or for an exercise cancel
// the target exercise.
CString ParentNumber(const ORDER_COMMONFRAME& f) {
  if (f.nOrderKind == ORDERKIND_EXERCISE_CANCEL) return FieldText(f.szTargetExecRef, sizeof f.szTargetExecRef, FieldTrim::Spaces);
  return FieldText(f.szTargetOrderRef, sizeof f.szTargetOrderRef, FieldTrim::Spaces);
}

ConfirmRow Plain(CString value) {
  ConfirmRow row;
  row.value = value;
  return row;
}

ConfirmRow Figure(CString value, CString unit) {
  ConfirmRow row;
  row.value = value;
  row.unit = unit;
  row.joined = false;
  row.rightAligned = true;
  return row;
}

ConfirmRow RightJoined(CString value) {
  ConfirmRow row = Plain(value);
  row.rightAligned = true;
  return row;
}

}  // namespace

CString FramePriceText(const ORDER_COMMONFRAME& frame) {
  const int d = PriceDecimals(frame.pCodeTable);
  if (d <= 0) return Grouped(frame.nPrice);
  return ConvertDoubleToString(frame.nPrice / std::pow(10.0, d), d, 1);
}

OrderConfirmView DescribeOrderConfirm(const ORDER_COMMONFRAME& f) {
  OrderConfirmView v;
  const int kind = f.nOrderKind;
  const Side side = SideOf(kind);
  switch (side) {
    case Side::Buy: v.titleFill = RGB(161, 25, 87); v.headingFill = RGB(254, 234, 235); break;
    case Side::Sell: v.titleFill = RGB(33, 85, 189); v.headingFill = RGB(233, 238, 244); break;
    case Side::Modify: v.titleFill = RGB(68, 118, 14); v.headingFill = RGB(232, 239, 226); break;
    case Side::Cancel: v.titleFill = RGB(174, 88, 179); v.headingFill = RGB(232, 239, 226); break;
    case Side::Exercise: v.titleFill = RGB(36, 182, 250); v.headingFill = RGB(233, 238, 244); break;
    case Side::None: break;
  }
  if (side == Side::Buy) v.priceText = RGB(161, 25, 87);
  if (side == Side::Sell) v.priceText = RGB(33, 85, 189);
  if (side == Side::Modify) v.priceText = RGB(68, 118, 14);

  switch (side) {
    case Side::Buy: case Side::Sell: case Side::Modify: v.rowCount = 7; v.quantityRow = 4; v.priceRow = 5; break;
    case Side::Cancel: v.rowCount = 6; v.quantityRow = 4; break;
    case Side::Exercise: v.rowCount = 7; v.quantityRow = 3; break;
    case Side::None: break;
  }
  if ((kind >= 4 && kind <= 9) || kind == 11 || kind == 12) {
    v.columnShares[1] = 4500;
    v.columnShares[2] = 1500;
  }

  const CString heading = HeadingString(kind) ? ResString(HeadingString(kind)) : CString();
  v.title = ConvertStringTable(heading, 0);
  const int captionPiece = CaptionPiece(kind);
  if (captionPiece >= 0) v.caption = ResPiece(IDS_CAPTIONS, captionPiece);
  if (f.nRepeatCount < 2) {
    v.question = ResPiece(IDS_QUESTIONS, kind == 11 ? 2 : kind == 12 ? 3 : 0);
  } else {
    v.question.Format(ResPiece(IDS_QUESTIONS, 1), f.nRepeatCount);
  }
  if (v.rowCount <= 1) return v;

  // Rows every kind shows: account, holder, instrument.
  v.rows.resize(v.rowCount - 1);
  const CString account = FieldText(f.szAccountNo, sizeof f.szAccountNo, FieldTrim::TrailingSpaces);
  char number[sizeof f.szAccountNo + 1] = {};
  std::memcpy(number, f.szAccountNo, sizeof f.szAccountNo);
  v.rows[0] = Plain(CreateDisplayKeja(account));
  v.rows[1] = Plain(GetUserNameFromKeja(number).Trim());
  v.rows[2] = Plain(f.pCodeTable ? SymbolName(f.pCodeTable) : CString());
  const char market = MarketKind(f.pCodeTable);
  const CString price = FramePriceText(f);
  const bool whole = f.cAllOrPart == '1';

  if (kind == 0 || kind == 1) {
    v.rows[3] = Plain(GetHogaTypeStrByHogaType(static_cast<ORDERFRAME_KIND>(kind),
                                               static_cast<HOKATYPE_KIND>(f.nPriceType)));
    v.rows[4] = Figure(Grouped(f.nQty), UnitText(kUnitShare));
    v.rows[5] = HidesPrice(f.nPriceType) ? Figure(CString(), CString()) : Figure(price, UnitText(kUnitYuan));
  } else if (kind == 2 || kind == 8) {
    v.rows[3] = Plain(ParentNumber(f));
    CString quantity;
    if (whole)
      quantity = ResPiece(IDS_PART_ALL, 1);
    else
      quantity.Format("%s ( %s )", ResPiece(IDS_PART_ALL, 0).GetString(), Grouped(f.nQty).GetString());
    v.rows[4] = Figure(quantity, UnitText(kind == 8 ? kUnitContract : kUnitShare));
    v.rows[5] = Figure(price, UnitText(kind == 2 || market == 'S' ? kUnitYuan : kUnitPoint));
  } else if (kind == 3 || kind == 9 || kind == 12) {
    v.rows[3] = Plain(ParentNumber(f));
    const CString quantity = whole ? ResPiece(IDS_CANCEL_ALL, 0) : Grouped(f.nQty);
    if (market == 'G' && whole)
      v.rows[4] = RightJoined(quantity);
    else
      v.rows[4] = Figure(quantity, UnitText(kind == 9 ? kUnitContract : kUnitShare));
  } else if (kind >= 4 && kind <= 7) {
    v.rows[3] = Plain(GetHogaTypeOrderConditionString(f.nPriceType, static_cast<char>('0' + f.nOrderCond)));
    v.rows[4] = Figure(Grouped(f.nQty), UnitText(kUnitContract));
    v.rows[5] = CarriesPrice(f.nPriceType) ? Figure(price, UnitText(market == 'S' ? kUnitYuan : kUnitPoint))
                                           : Figure(CString(), CString());
  } else if (kind == 11) {
    v.rows[3] = Figure(Grouped(f.nQty), UnitText(kUnitContract));
    const int action = f.cExecAction == '1' ? 0 : f.cExecAction == '2' ? 1 : -1;
    const int close = f.cExecCloseFlag == '0' ? 0 : f.cExecCloseFlag == '1' ? 1 : -1;
    v.rows[4] = RightJoined(action >= 0 ? ResPiece(IDS_EXERCISE_ACTION, action) : CString());
    v.rows[5] = RightJoined(close >= 0 ? ResPiece(IDS_EXERCISE_CLOSE, close) : CString());
  }
  for (int i = 0; i < static_cast<int>(v.rows.size()); ++i) v.rows[i].heading = ConvertStringTable(heading, i + 1);
  return v;
}

}  // namespace dealpad
