// OrderResponse and NotifyFill: read-only views of the notice being delivered, with defaults
// while none is attached.
#include "objects/scriptnotifyfill.h"
#include "objects/scriptorderresponse.h"

namespace notice_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

const SPOT_ORDER_RESPONSE* Response(CScriptObject& object) {
  return static_cast<CScriptOrderResponse&>(object).m_pRecord;
}
const SPOT_FILL_NOTICE* Fill(CScriptObject& object) { return static_cast<CScriptNotifyFill&>(object).m_pRecord; }

// A getter of a record's field with its default while nothing is attached.
#define NOTICE_TEXT(Name, Record, field)                              \
  void Name(CScriptObject& object, ScriptCall& call) {              \
    const auto* r = Record(object);                                 \
    call.ReturnText(r != nullptr ? r->field.GetString() : "");      \
  }
#define NOTICE_INT(Name, Record, field, none)                         \
  void Name(CScriptObject& object, ScriptCall& call) {              \
    const auto* r = Record(object);                                 \
    call.ReturnInt(r != nullptr ? r->field : (none));               \
  }
#define NOTICE_NUMBER(Name, Record, field)                            \
  void Name(CScriptObject& object, ScriptCall& call) {              \
    const auto* r = Record(object);                                 \
    call.ReturnNumber(r != nullptr ? r->field : 0.0);               \
  }

NOTICE_TEXT(RspAccountNum, Response, strAccountNum)
NOTICE_TEXT(RspBrokerID, Response, strBrokerID)
NOTICE_TEXT(RspCode, Response, strCode)
void RspError(CScriptObject& object, ScriptCall& call) {
  const SPOT_ORDER_RESPONSE* r = Response(object);
  if (r == nullptr) return call.ReturnText("");
  call.ReturnText(r->nResult != 1 && r->strError.IsEmpty() ? "Unknown Error!" : r->strError.GetString());
}
void RspIsNormal(CScriptObject& object, ScriptCall& call) {
  const SPOT_ORDER_RESPONSE* r = Response(object);
  call.ReturnBool(r != nullptr && r->nResult == 1);
}
NOTICE_INT(RspLoanDate, Response, nLoanDate, 0)
NOTICE_INT(RspLoanKind, Response, nLoanKind, 0)
NOTICE_INT(RspOrderCondition, Response, nOrderCondition, -1)
NOTICE_INT(RspOrderCount, Response, nOrderCount, 0)
NOTICE_INT(RspOrderID, Response, nOrderID, -1)
NOTICE_INT(RspOrderKind, Response, nOrderKind, -1)
NOTICE_TEXT(RspOrderNum, Response, strOrderNum)
NOTICE_NUMBER(RspOrderPrice, Response, dOrderPrice)
NOTICE_TEXT(RspOrgOrderNum, Response, strOrgOrderNum)
NOTICE_INT(RspPriceKind, Response, nPriceKind, -1)
NOTICE_NUMBER(RspStopPrice, Response, dStopPrice)

const SCRIPT_MEMBER kResponseMembers[] = {
    {"accountNum", true, true, A::kAny, 0, E::kTypeError, RspAccountNum},
    {"brokerID", true, true, A::kAny, 0, E::kTypeError, RspBrokerID},
    {"code", true, true, A::kAny, 0, E::kTypeError, RspCode},
    {"error", true, true, A::kAny, 0, E::kTypeError, RspError},
    {"isNormal", true, true, A::kAny, 0, E::kTypeError, RspIsNormal},
    {"loanDate", true, true, A::kAny, 0, E::kTypeError, RspLoanDate},
    {"loanKind", true, true, A::kAny, 0, E::kTypeError, RspLoanKind},
    {"orderCondition", true, true, A::kAny, 0, E::kTypeError, RspOrderCondition},
    {"orderCount", true, true, A::kAny, 0, E::kTypeError, RspOrderCount},
    {"orderID", true, true, A::kAny, 0, E::kTypeError, RspOrderID},
    {"orderKind", true, true, A::kAny, 0, E::kTypeError, RspOrderKind},
    {"orderNum", true, true, A::kAny, 0, E::kTypeError, RspOrderNum},
    {"orderPrice", true, true, A::kAny, 0, E::kTypeError, RspOrderPrice},
    {"orgOrderNum", true, true, A::kAny, 0, E::kTypeError, RspOrgOrderNum},
    {"priceKind", true, true, A::kAny, 0, E::kTypeError, RspPriceKind},
    {"stopPrice", true, true, A::kAny, 0, E::kTypeError, RspStopPrice},
};
const SCRIPT_CLASS kResponseClass = {"OrderResponse", kResponseMembers, static_cast<int>(std::size(kResponseMembers))};

NOTICE_TEXT(FillAccountNum, Fill, strAccountNum)
NOTICE_INT(FillAccountKind, Fill, nAccountKind, -1)
NOTICE_TEXT(FillBrokerID, Fill, strBrokerID)
NOTICE_TEXT(FillCode, Fill, strCode)
NOTICE_INT(FillFillCount, Fill, nFillCount, 0)
NOTICE_NUMBER(FillFillPrice, Fill, dFillPrice)
NOTICE_TEXT(FillError, Fill, strError)
NOTICE_INT(FillLoanDate, Fill, nLoanDate, 0)
NOTICE_INT(FillLoanKind, Fill, nLoanKind, 0)
NOTICE_INT(FillOrderCondition, Fill, nOrderCondition, -1)
NOTICE_INT(FillOrderCount, Fill, nOrderCount, 0)
NOTICE_INT(FillOrderKind, Fill, nOrderKind, -1)
NOTICE_TEXT(FillOrderNum, Fill, strOrderNum)
NOTICE_NUMBER(FillOrderPrice, Fill, dOrderPrice)
NOTICE_TEXT(FillOrgOrderNum, Fill, strOrgOrderNum)
NOTICE_TEXT(FillPositionNum, Fill, strPositionNum)
NOTICE_INT(FillPriceKind, Fill, nPriceKind, -1)
NOTICE_NUMBER(FillStopPrice, Fill, dStopPrice)

const SCRIPT_MEMBER kFillMembers[] = {
    {"accountNum", true, true, A::kAny, 0, E::kTypeError, FillAccountNum},
    {"accountKind", true, true, A::kAny, 0, E::kTypeError, FillAccountKind},
    {"brokerID", true, true, A::kAny, 0, E::kTypeError, FillBrokerID},
    {"code", true, true, A::kAny, 0, E::kTypeError, FillCode},
    {"fillCount", true, true, A::kAny, 0, E::kTypeError, FillFillCount},
    {"fillPrice", true, true, A::kAny, 0, E::kTypeError, FillFillPrice},
    {"error", true, true, A::kAny, 0, E::kTypeError, FillError},
    {"loanDate", true, true, A::kAny, 0, E::kTypeError, FillLoanDate},
    {"loanKind", true, true, A::kAny, 0, E::kTypeError, FillLoanKind},
    {"orderCondition", true, true, A::kAny, 0, E::kTypeError, FillOrderCondition},
    {"orderCount", true, false, A::kAny, 0, E::kTypeError, FillOrderCount},  // always offered
    {"orderKind", true, true, A::kAny, 0, E::kTypeError, FillOrderKind},
    {"orderNum", true, true, A::kAny, 0, E::kTypeError, FillOrderNum},
    {"orderPrice", true, false, A::kAny, 0, E::kTypeError, FillOrderPrice},  // always offered
    {"orgOrderNum", true, true, A::kAny, 0, E::kTypeError, FillOrgOrderNum},
    {"positionNum", true, true, A::kAny, 0, E::kTypeError, FillPositionNum},
    {"priceKind", true, true, A::kAny, 0, E::kTypeError, FillPriceKind},
    {"stopPrice", true, true, A::kAny, 0, E::kTypeError, FillStopPrice},
};
const SCRIPT_CLASS kFillClass = {"NotifyFill", kFillMembers, static_cast<int>(std::size(kFillMembers))};

}  // namespace notice_members

const SCRIPT_CLASS* CScriptOrderResponse::GetScriptClass() const { return &notice_members::kResponseClass; }

const SCRIPT_CLASS* CScriptNotifyFill::GetScriptClass() const { return &notice_members::kFillClass; }
