// The text lines of order-log entries, as the order-log windows and screens show them.
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "dealpad/ordertexts.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderlog.h"
#include "tradewatch/trademanager.h"

namespace orderlog {

namespace {

constexpr char kPriceTypeNames[] = "限价|0\n市场价|3\n";
constexpr char kFillPrefix[] = "[成交通知] ";

// The name before the bar on the line of the list whose code is "|<type>".
CString PriceTypeName(int nType) {
  CString list(kPriceTypeNames), code;
  code.Format("|%d", nType);
  int start = 0;
  while (start < list.GetLength()) {
    int end = list.Find('\n', start);
    if (end < 0) end = list.GetLength();
    const CString line = list.Mid(start, end - start);
    const int bar = line.Find('|');
    if (bar >= 0 && line.Mid(bar) == code) return line.Left(bar);
    start = end + 1;
  }
  return CString();
}

CString ConditionName(int nCond) {
  switch (nCond) {
    case orders::kCondDay:
      return "没有条件";
    case orders::kCondFillAndKill:
      return "IOC";
    case orders::kCondFillOrKill:
      return "FOK";
    default:
      return CString();
  }
}

CString RequestFlagWord(char cFlag) {
  switch (cFlag) {
    case '1':
      return "(警报后下单)";
    case '2':
      return "(自动下单)";
    default:
      return "  ";
  }
}

CString OrderSentText(const LOG_ORDERSEND& b, int nDecimals) {
  const char* format = nullptr;
  switch (b.nOrderKind) {
    case 4: format = "买入 <%s> 商品:%s 数量:%s 价格:%s  %s"; break;
    case 5: format = "卖出平仓 <%s> 商品:%s 数量:%s 价格:%s  %s"; break;
    case 6: format = "卖出 <%s> 商品:%s 数量:%s 价格:%s  %s"; break;
    case 7: format = "买入平仓 <%s> 商品:%s 数量:%s 价格:%s  %s"; break;
    case 8: format = "修改 <%s> 商品:%s 数量:%s 价格:%s"; break;
    case 9: format = "取消 <%s> 商品:%s 数量:%s 价格:%s"; break;
    case 11:
    case 12: break;
    default: return CString();
  }
  const CString code = FieldText(b.szInstrumentID, sizeof b.szInstrumentID, FieldTrim::None);
  if (nDecimals < 0) {
    const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code);
    nDecimals = pCode != nullptr && pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9'
                    ? pCode->cTickDecimals - '0'
                    : 0;
  }
  CString qty, price, text;
  if (b.nTotalQty > 0 && b.nTotalQty != b.nQty)
    qty.Format("%d(%d)", b.nQty, b.nTotalQty);
  else
    qty.Format("%d", b.nQty);
  price.Format("%.*f", nDecimals, b.nPrice / std::pow(10.0, nDecimals));
  const CString account = CreateDisplayKeja(FieldText(b.szAccountNo, sizeof b.szAccountNo, FieldTrim::None));
  const CString shortCode = CCodeTableMan::GetDisplayShorCodeString(code);
  if (b.nOrderKind == 11 || b.nOrderKind == 12) {
    const CString exercise =
        tradewatch::ManagerText(b.nOrderKind == 11 ? tradewatch::kTextExercise : tradewatch::kTextExerciseCancel);
    text.Format(exercise, (LPCSTR)account, (LPCSTR)shortCode, (LPCSTR)qty);
    return text;
  }
  text.Format(format, (LPCSTR)account, (LPCSTR)shortCode, (LPCSTR)qty, (LPCSTR)price,
              (LPCSTR)RequestFlagWord(b.szFrameFlags[0]));
  if ((b.nOrderKind == 5 || b.nOrderKind == 7) && b.nCloseToday == 0) text = "*" + text;
  if (b.nOrderKind != 8 && b.nOrderKind != 9) {
    CString tail;
    tail.Format("下单类型 : %s 下单条件 : %s", (LPCSTR)PriceTypeName(b.nPriceType),
                (LPCSTR)ConditionName(b.nOrderCond));
    text += tail;
  }
  return text;
}

}  // namespace

CString RcvJumunLogString(RCV_CONTRACT* pContract) {
  if (pContract == nullptr) return CString();
  if (std::memcmp(pContract->szAnswerCode, orders::kAnswerRefused, 2) == 0) return GetRejectCodeMsg(pContract);
  CString code = FieldText(pContract->szInstrumentID, sizeof pContract->szInstrumentID, FieldTrim::None);
  code.TrimLeft('A');
  const CString orderNo = FieldText(pContract->szOrderSysID, sizeof pContract->szOrderSysID, FieldTrim::None);
  const CString investor = FieldText(pContract->szInvestorID, sizeof pContract->szInvestorID, FieldTrim::None);
  CString text;
  text.Format("订单号 : %21.21s 商品代码 : %s 账号 : %-15.15s 传送完成.请确认成交明细.", (LPCSTR)orderNo, (LPCSTR)code,
              (LPCSTR)investor);
  return text;
}

CString GetLogMessage(const LOG_ORDERINFO& e, int nDecimals) {
  if (e.pData == nullptr || e.nDataLen < 0) return CString();
  switch (e.cKind) {
    case orders::kLogOrderSent:
      if (e.nDataLen != orders::kOrderSendSize) return CString();
      return OrderSentText(*reinterpret_cast<const LOG_ORDERSEND*>(e.pData), nDecimals);
    case orders::kLogOrderAnswer:
    case orders::kLogFill: {
      if (e.nDataLen != orders::kContractSize) return CString();
      const CString text = RcvJumunLogString(reinterpret_cast<RCV_CONTRACT*>(e.pData));
      return e.cKind == orders::kLogFill ? CString(kFillPrefix) + text : text;
    }
    case orders::kLogError:
      return CString(reinterpret_cast<const char*>(e.pData), e.nDataLen);
    default:
      return CString();
  }
}

}  // namespace orderlog
