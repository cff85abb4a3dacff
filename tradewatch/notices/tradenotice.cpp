// A trade result as a notice record: kind, kind text, colour and the order's texts.
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "dealpad/ordertexts.h"
#include "gateway/orderrecords.h"
#include "notices/noticestrings.h"
#include "symboltable/symboltable.h"
#include "tradewatch/notices.h"

namespace tradenotices {

namespace {

// The fields between the '|' signs are picked by position: KindText counts kinds from 100, 200 and
// 300, and the pop-ups use the row number as the field. Adding or moving a field shifts the text
// of those after it, and a resource string with the same id has to keep the same order. An unknown
// id gives an empty text.
const char* BuiltIn(UINT nId) {
  switch (nId) {
    case kTextFillLabels: return "下单号|账号|商品名|处理区分|成交量|成交价";
    case kTextAcceptKinds: return "买入接收|卖出接收|修改确认|取消确认|卖出平仓接收|买入平仓接受|行权接收|行权取消确认";
    case kTextRefusedKinds: return "接收错误|修改错误|取消错误|行权错误|行权取消错误";
    case kTextAcceptLabels: return "下单号 |账号|商品名|传送完毕.|请确认订单成交明细.";
    case kTextRefusedHeadings: return "[订单接收错误]|[修改订单接收错误]|[取消订单接收错误]|[行权接收错误]|[行权取消接收错误]";
    case kTextExerciseLabels: return "行权号|账号|商品名|行权申请已送达.";
    case kTextFillKinds: return "买入成交|卖出成交|取消下单|取消下单|卖出平仓成交|买入平仓成交";
    default: return "";
  }
}

// COLORREF keeps red in its lowest byte (0x00BBGGRR), so 0x0000FF is red and 0xFF0000 is blue, the
// reverse of web notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x62C26D;
constexpr COLORREF kSky = 0xFAB624;

// Buys are red and sells blue whether they open or close a position, unlike ClassOf, which pairs
// an opening buy with a closing sell. Kinds not listed, refusals among them, get 0, which is
// black.
COLORREF ColourOf(int nKind) {
  switch (nKind) {
    case kKindAcceptBuy: case kKindAcceptBuyClose: case kKindFillBuy: case kKindFillBuyClose: return kRed;
    case kKindAcceptSell: case kKindAcceptSellClose: case kKindFillSell: case kKindFillSellClose: return kBlue;
    case kKindCancelConfirmed: case kKindExerciseCancelled: return kGreen;
    case kKindExerciseAccepted: return kSky;
    default: return 0;
  }
}

// Kind 203 becomes field 3 of the refused list, 行权错误 in the built-in text. The end of each range
// matches the number of fields in its built-in list, so a longer list needs a wider range as well.
// A kind outside the ranges gets an empty text.
CString KindText(int nKind) {
  if (nKind >= 100 && nKind <= 107) return NoticeText(kTextAcceptKinds, nKind - 100);
  if (nKind >= 200 && nKind <= 204) return NoticeText(kTextRefusedKinds, nKind - 200);
  if (nKind >= 300 && nKind <= 305) return NoticeText(kTextFillKinds, nKind - 300);
  return CString();
}

// strnlen stops at the terminator or at n, so a field filled to its last byte without a terminator
// is still read within its bounds.
CString Fixed(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }

// Order number, symbol, quantity, price and account of an accepted answer or a fill.
void CommonFields(RCV_CONTRACT& r, bool bFill, TRADE_NOTIFY_ITEM& item) {
  item.strOrderNo = Fixed(r.szOrderSysID, sizeof r.szOrderSysID);
  CODE_TABLE* pCode = r.pCodeTable;
  if (pCode == nullptr) {
    // One byte longer than the field and zeroed, so a code that fills szInstrumentID is still
    // terminated for the lookup.
    char code[sizeof r.szInstrumentID + 1] = {};
    std::memcpy(code, r.szInstrumentID, sizeof r.szInstrumentID);
    pCode = CCodeTableMan::GetCodeRecord(code, 1);
  }
  int nDecimals = 0;
  // Cleared first because an accepted answer without a symbol record writes nothing here and has
  // to end up with an empty name.
  std::memset(item.szSymbolName, 0, sizeof item.szSymbolName);
  if (pCode != nullptr) {
    std::memcpy(item.szSymbolName, pCode->szName, sizeof item.szSymbolName);
    // The record holds the number of decimals as a digit character: '2' gives 2. Another character
    // leaves nDecimals at 0.
    if (pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9') nDecimals = pCode->cTickDecimals - '0';
  } else if (bFill) {
    std::memcpy(item.szSymbolName, r.szInstrumentID, sizeof item.szSymbolName);
  }
  item.strQty = ConvertDoubleToString(bFill ? r.nTradedVolume : r.nOrderVolume, 0, 1);
  item.strPrice = ConvertDoubleToString(bFill ? r.dTradePrice : r.dOrderPrice, nDecimals, 1);
  item.strAccount = Fixed(r.szInvestorID, sizeof r.szInvestorID).Left(15);
  char name[81] = {};
  CWnd* pMain = AfxGetMainWnd();
  // SendMessage returns only after the window has handled the message, so the handler can fill the
  // local buffer through WPARAM. With no main window or no account the message is skipped, and the
  // zeroed buffer gives an empty account name.
  if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr && !item.strAccount.IsEmpty())
    pMain->SendMessage(WM_TIV_GET_ACCOUNT_NAME, reinterpret_cast<WPARAM>(name),
                       reinterpret_cast<LPARAM>(static_cast<LPCSTR>(item.strAccount)));
  name[80] = 0;
  item.strAccountName = name;
}

bool State(const RCV_CONTRACT& r, char a, char b) { return r.szAnswerCode[0] == a && r.szAnswerCode[1] == b; }

int AnswerKind(const RCV_CONTRACT& r, int nTr) {
  switch (nTr) {
    case orders::kTrNewOrder:
      // The answer code is tested before direction and offset: a record with direction '0' and
      // code 13 is a cancel confirmation, not an accepted buy.
      if (State(r, '1', '4')) return kKindRefusedOrder;
      if (State(r, '1', '3')) return kKindCancelConfirmed;
      if (r.cOffsetFlag == '0') {
        if (r.cDirection == '0') return kKindAcceptBuy;
        if (r.cDirection == '1') return kKindAcceptSell;
      } else if (r.cOffsetFlag == '1' || r.cOffsetFlag == '3' || r.cOffsetFlag == '4') {
        if (r.cDirection == '0') return kKindAcceptBuyClose;
        if (r.cDirection == '1') return kKindAcceptSellClose;
      }
      // Reached with an offset flag other than '0', '1', '3' and '4', or with a direction other
      // than '0' and '1'.
      return kKindNone;
    case orders::kTrOrderAction:
      return kKindRefusedCancel;
    case orders::kTrExercise:
      if (r.szAnswerCode[0] != '1') return kKindNone;
      if (r.szAnswerCode[1] == '4') return kKindRefusedExercise;
      if (r.szAnswerCode[1] == '1') return kKindExerciseAccepted;
      if (r.szAnswerCode[1] == '3') return kKindExerciseCancelled;
      return kKindNone;
    default:
      return kKindNone;
  }
}

int RefusedKind(int nTr, const char* pData, int nLen) {
  switch (nTr) {
    case orders::kTrNewOrder:
      // The two bytes are read only when the data is at least as long as a contract record.
      // Shorter or null data, or another pair of characters, counts as a refused new order.
      if (nLen >= orders::kContractSize && pData != nullptr) {
        if (pData[201] == '1' && pData[202] == '2') return kKindRefusedModify;
        if (pData[201] == '1' && pData[202] == '3') return kKindRefusedCancel;
      }
      return kKindRefusedOrder;
    case orders::kTrOrderAction: return kKindRefusedCancel;
    case orders::kTrExercise: return kKindRefusedExercise;
    case orders::kTrExerciseCancel: return kKindRefusedExerciseCancel;
    default: return kKindNone;
  }
}

}  // namespace

// The resource handle is part of the key, so after a switch of the resource bundle the same id is
// loaded again from the new one. A failed load is kept as an empty text and not tried again. Each
// thread has its own map, so no lock is needed.
CString BundleString(UINT nId) {
  thread_local std::map<std::pair<HINSTANCE, UINT>, CString> loaded;
  const auto key = std::make_pair(AfxGetResourceHandle(), nId);
  auto it = loaded.find(key);
  if (it == loaded.end()) {
    CString text;
    if (!text.LoadString(nId)) text.Empty();
    it = loaded.emplace(key, text).first;
  }
  return it->second;
}

CString NoticeText(UINT nId, int nField) {
  // Each field once a resource bundle: a pop-up asks for several fields of a text.
  thread_local std::map<std::tuple<HINSTANCE, UINT, int>, CString> fields;
  const auto key = std::make_tuple(AfxGetResourceHandle(), nId, nField);
  auto it = fields.find(key);
  if (it == fields.end()) {
    CString text = BundleString(nId);
    // An id the bundle lacks, or holds as an empty string, falls back to the built-in text. The
    // chosen field is then cached under this bundle's handle.
    if (text.IsEmpty()) text = BuiltIn(nId);
    it = fields.emplace(key, ConvertStringTable(text, nField)).first;
  }
  return it->second;
}

// A buy that opens and a sell that closes share a class, and so do a sell that opens and a buy
// that closes. Accepted and refused kinds form one class together; the remaining kinds give
// kClassNone.
NoticeClass ClassOf(int nKind) {
  if ((nKind >= 100 && nKind <= 107) || (nKind >= 200 && nKind <= 204)) return kClassAccept;
  if (nKind == kKindFillBuy || nKind == kKindFillSellClose) return kClassBuyFill;
  if (nKind == kKindFillSell || nKind == kKindFillBuyClose) return kClassSellFill;
  return kClassNone;
}

}  // namespace tradenotices

// Turns one received notice into the list item: the header selects how pData is read, the kind is
// worked out from that, and kind text and colour follow from the kind. pItem must not be null.
// Both exits return 1, so the result doesn't tell whether the notice was recognised.
int CTradeNotifyListViewWnd::ConvTradeRcvData(void* pHead, void* pData, void* pItem) {
  using namespace tradenotices;
  auto& item = *static_cast<TRADE_NOTIFY_ITEM*>(pItem);
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  // Packs the local time as decimal HHMMSS: 14:05:09 is stored as 140509 and 09:05:07 as 90507.
  item.nTime = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
  // Without a header, nTime is the one field written; the others keep what the caller put there.
  if (pHead == nullptr) return 1;
  const auto& head = *static_cast<const TRADE_NOTIFY_HEADER*>(pHead);
  // A negative length becomes 0 here, because it is later cast to size_t, where it would turn into
  // a huge count.
  const int nLen = head.nDataLen > 0 ? head.nDataLen : 0;

  if (head.nNoticeKind == orders::kNoticeOrderAnswer && head.nResult == 0 && pData != nullptr &&
      nLen >= orders::kContractSize) {
    auto& r = *static_cast<RCV_CONTRACT*>(pData);
    CommonFields(r, false, item);
    item.nNoticeKind = AnswerKind(r, head.nTrCode);
    if (head.nTrCode == orders::kTrNewOrder && item.nNoticeKind == kKindRefusedOrder)
      item.strMessage = GetRejectCodeMsg(&r);
    else
      item.strMessage = Fixed(r.szStatusMsg, sizeof r.szStatusMsg);
  } else if (head.nNoticeKind == orders::kNoticeOrderAnswer && head.nResult != 0) {
    const char* text = static_cast<const char*>(pData);
    // With a non-zero result the data is taken as text for the message, while RefusedKind looks at
    // the same bytes to tell a refused modify or cancel from a refused order.
    item.nNoticeKind = RefusedKind(head.nTrCode, text, nLen);
    if (text != nullptr) item.strMessage = Fixed(text, static_cast<size_t>(nLen));
  } else if (head.nNoticeKind == orders::kNoticeFill && head.nResult == 0 && pData != nullptr &&
             nLen >= orders::kContractSize) {
    auto& r = *static_cast<RCV_CONTRACT*>(pData);
    CommonFields(r, true, item);
    // For a fill, an offset flag other than '0' counts as closing, whereas AnswerKind accepts only
    // '1', '3' and '4' as closing.
    if (r.cDirection == '0')
      item.nNoticeKind = r.cOffsetFlag == '0' ? kKindFillBuy : kKindFillBuyClose;
    else if (r.cDirection == '1')
      item.nNoticeKind = r.cOffsetFlag == '0' ? kKindFillSell : kKindFillSellClose;
  }
  // These steps run for every notice with a header. If no branch above set a kind, text and colour
  // follow from the kind the item came in with.
  item.strKindText = KindText(item.nNoticeKind);
  item.clrKind = ColourOf(item.nNoticeKind);
  item.strMessage.Trim();
  return 1;
}
