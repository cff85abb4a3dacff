// The trade manager's texts: the language resources, else the built-in wording.
#include "tradewatch/trademanager.h"

namespace tradewatch {

namespace {

// The %s and %d places are filled in by the caller, so a new wording must keep their number, order
// and types. The exercise texts take three strings, kTextSplitStopped one integer.
const char* BuiltIn(UINT nId) {
  switch (nId) {
    case kTextModifyPending: return "正在同时修改下单处理中.";
    case kTextWrongPassword: return "密码错误.";
    case kTextMisOrder: return "因触到防止错误下单的设置条件，所以下单被拒绝.请确认下单设置窗.";
    case kTextExercise: return "行权 <%s> 商品:%s 数量:%s";
    case kTextExerciseCancel: return "取消行权 <%s> 商品:%s 数量:%s";
    case kTextSplitNumberTaken: return "该下单序号的分批下单尚未完成, 下单被拒绝.";
    case kTextSplitStopped: return "分批下单已中止, 还有%d手未下单.";
    case kTextModifyEnded: return "修改下单未完成: 原订单未能撤销, 新订单未发送.";
    case kTextStateUnknown: return "订单状态未知: 未收到回报前与交易系统的连接已断开, 重新连接后将向交易所查询. %s";
    case kTextNotAtExchange: return "重新连接后查询: 交易所无此订单, 视为未下单. %s";
    case kTextFoundAtExchange: return "重新连接后查询: 已按交易所的订单状态更新. %s";
    case kTextSettleQueryFailed: return "重新连接后查询订单失败 (错误编码 : %d), 下次连接后再查询.";
    default: return "";
  }
}

}  // namespace

CString ManagerText(UINT nId) {
  CString text;
  // An empty resource counts as a missing one. An id unknown to both sources gives an empty text,
  // not a failure.
  if (!text.LoadString(nId) || text.IsEmpty()) text = BuiltIn(nId);
  return text;
}

}  // namespace tradewatch
