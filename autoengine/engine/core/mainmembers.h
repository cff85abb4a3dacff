#pragma once
// The bodies of Main's members (called after their argument check, inside the runtime's guard).
#include "engine/core/scriptmain.h"

namespace autoengine::mainmembers {

using Info = v8::FunctionCallbackInfo<v8::Value>;

// One value as output text: a value or array by its text and a space; another object as
// "name[value]" items of its non-function properties, "," between them and " " after the last.
CString FormatScriptValue(v8::Isolate* isolate, v8::Local<v8::Value> value);
// A refused data request's message (number nMessage, 19 the request limit) thrown as a type error.
void ThrowRequestError(v8::Isolate* isolate, int nMessage, const CString& strArgument);

void ClearMessage(CScriptMain& main, const Info& info);
void ExtractSubstring(CScriptMain& main, const Info& info);
void GetLimitedTime(CScriptMain& main, const Info& info);
void GetMarketStatus(CScriptMain& main, const Info& info);
void GetUserValue(CScriptMain& main, const Info& info);
void ImportLibrary(CScriptMain& main, const Info& info);
void KillTimer(CScriptMain& main, const Info& info);
void ReqMarketData(CScriptMain& main, const Info& info);
void RemoveMarketData(CScriptMain& main, const Info& info);
void Print(CScriptMain& main, const Info& info);  // MessageBox, MessageLog, MessageList
void Pause(CScriptMain& main, const Info& info);
void Play(CScriptMain& main, const Info& info);
void PlaySound(CScriptMain& main, const Info& info);
void PrintOnFile(CScriptMain& main, const Info& info);
void PrintList(CScriptMain& main, const Info& info);
void SetTimer(CScriptMain& main, const Info& info);
void SetUserValue(CScriptMain& main, const Info& info);

// Orders, data requests and lookups.
void OrderBuy(CScriptMain& main, const Info& info);
void OrderSell(CScriptMain& main, const Info& info);
void OrderStopBuy(CScriptMain& main, const Info& info);
void OrderStopSell(CScriptMain& main, const Info& info);
void OrderCancel(CScriptMain& main, const Info& info);
void OrderReplace(CScriptMain& main, const Info& info);
void OrderReplacePrice(CScriptMain& main, const Info& info);
void OrderExit(CScriptMain& main, const Info& info);
void OrderExitLong(CScriptMain& main, const Info& info);
void OrderExitShort(CScriptMain& main, const Info& info);
void GetOrderCode(CScriptMain& main, const Info& info);
void ReqMarketDataFX(CScriptMain& main, const Info& info);
void ReqChartEx(CScriptMain& main, const Info& info);
void RemoveIncompleteSignal(CScriptMain& main, const Info& info);
void SendInterests(CScriptMain& main, const Info& info);
void GetLastError(CScriptMain& main, const Info& info);
void ReqPowerSearch(CScriptMain& main, const Info& info);
void RefreshAccount(CScriptMain& main, const Info& info);
void GetItemCountOfCategory(CScriptMain& main, const Info& info);
void GetItemCodeInCategory(CScriptMain& main, const Info& info);
void GetItemCountOfInterest(CScriptMain& main, const Info& info);
void GetItemCodeInInterest(CScriptMain& main, const Info& info);

}  // namespace autoengine::mainmembers
