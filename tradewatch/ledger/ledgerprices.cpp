// The ledger's price table: symbols registered for real-time prices with the main frame,
// and the prices the receiver thread brings.
#include <cstring>
#include <string>

#include "basekit/convert.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "gateway/rtregister.h"
#include "ledger/fixedfields.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ledger.h"

namespace {

using fixedfields::Field;
using fixedfields::Put;

}  // namespace

CIFAutoCommRcv* CGawonManager::PriceReceiver() const { return m_pRcvThread; }

// Returns 0.0 when GetCurrentPrice has no price for the symbol, so a caller cannot tell that apart
// from a price of zero.
double CGawonManager::GetCurrentPriceByFullCode(const char* pszSymbol) const {
  double d = 0;
  return GetCurrentPrice(pszSymbol, d) ? d : 0.0;
}

// Asks the main window what this receiver already holds and registers the symbol for ticks only if
// it is not among them. Returns 1 when the symbol is registered or already was, and 0 for a null
// or unknown symbol, a missing receiver or a main window that is gone.
int CGawonManager::SiseHogaAutoUpdateON(const char* pszSymbol) {
  CODE_TABLE* pCode = pszSymbol != nullptr ? CCodeTableMan::GetCodeRecord(pszSymbol, 1) : nullptr;
  if (pCode == nullptr) return 0;
  const HWND hMain = MainWnd();
  if (m_pRcvThread == nullptr || hMain == nullptr || !::IsWindow(hMain)) return 0;
  CIFAutoCommRcv* pReceiver = m_pRcvThread;
  int n = 0;
  // SendMessage waits for the main window, so n is filled in before the loop reads it. The
  // returned array belongs to this method, which must free it with delete[].
  auto* pHeld = reinterpret_cast<AUTOUPDATE_SETINFO*>(
      ::SendMessage(hMain, WM_TIV_GET_REALTIME_SNAPSHOT, reinterpret_cast<WPARAM>(pReceiver), reinterpret_cast<LPARAM>(&n)));
  bool held = false;
  for (int i = 0; pHeld != nullptr && i < n && !held; ++i) held = Field(pHeld[i].szCode, 31) == Field(pCode->szCode, 31);
  // Freed before the early return, so both outcomes release it; delete[] accepts null.
  delete[] pHeld;
  if (held) return 1;
  AUTOUPDATE_SETINFO entry;
  Put(entry.szCode, sizeof entry.szCode, pCode->szCode, sizeof pCode->szCode, '\0');
  Put(entry.szExchange, sizeof entry.szExchange, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  entry.cCodeKind = ' ';
  entry.nFieldMask = AUTOUPDATE_BIT_TICK;
  // The request only points at entry, a local variable, so that pointer is good no longer than
  // this call.
  AUTOUPDATE_REQUEST request{1, 0, 'N', gateway::kRegisterMode, 1, &entry};
  m_pRcvThread->SendRegistration(hMain, WM_TIV_REGISTER_REALTIME, &request);
  // OnThreadReturn turns messages away while this flag is set.
  m_bBusy = 0;
  m_pRcvThread->SetSuspendMode(1);
  return 1;
}

// Withdraws everything the main window holds for this receiver by sending its own snapshot back in
// unregister mode. An empty, non-null snapshot sends no request but still reaches the suspend and
// clean-up calls.
void CGawonManager::SiseHogaAutoUpdateOFF() {
  const HWND hMain = MainWnd();
  if (m_pRcvThread == nullptr || hMain == nullptr || !::IsWindow(hMain)) return;
  CIFAutoCommRcv* pReceiver = m_pRcvThread;
  int n = 0;
  auto* pHeld = reinterpret_cast<AUTOUPDATE_SETINFO*>(
      ::SendMessage(hMain, WM_TIV_GET_REALTIME_SNAPSHOT, reinterpret_cast<WPARAM>(pReceiver), reinterpret_cast<LPARAM>(&n)));
  if (pHeld == nullptr) return;
  if (n > 0) {
    AUTOUPDATE_REQUEST request{1, 0, 'N', gateway::kUnregisterMode, n, pHeld};
    ::SendMessage(hMain, WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(pReceiver),
                  reinterpret_cast<LPARAM>(&request));
  }
  // The request points into this array, so it can be freed only after the SendMessage above has
  // returned.
  delete[] pHeld;
  m_pRcvThread->SetSuspendMode(0);
  m_pRcvThread->CleanUp();
}

LRESULT CGawonManager::OnThreadReturn(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  // A message that arrives during a pass is dropped here, so two passes never work on the prices
  // at once.
  if (m_bBusy || m_pRcvThread == nullptr) return 0;
  m_bBusy = 1;
  CPtrArray records;
  m_pRcvThread->GetAutoUpdateRcvBuffer(&records);
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* push = static_cast<const RT_PUSH*>(records[i]);
    // The first quote after a registration counts as a quote.
    auto* tick = basekit::PushRecord<RT_TICK>(push);
    // Skipped records use continue, not return: leaving the loop early would miss DeleteRcvBuffer
    // and leave m_bBusy set, which blocks later passes.
    if (tick == nullptr || (push->nKind != TIV_PUSH_TICK && push->nKind != TIV_PUSH_FIRST_TICK)) continue;
    std::string symbol = Field(tick->szCode, sizeof tick->szCode);
    // For "cu2405  " the last non-blank is at 5, so the erase starts at 6. An all-blank code gives
    // npos, which wraps to 0 and empties the string.
    symbol.erase(symbol.find_last_not_of(' ') + 1);  // the main frame pads the code with blanks
    const auto it = m_prices.find(symbol);
    // Prices are updated only for symbols already in m_prices; a tick never adds one.
    if (it == m_prices.end()) continue;
    double price = ConvertTrimStrToDouble(tick->szPrice, sizeof tick->szPrice);
    if (tick->pCodeTable != nullptr) {
      const int digits = atoin(&tick->pCodeTable->cTickDecimals, 1);
      // A negative digit count is raised to 0 first, since the cast would turn -1 into 4294967295.
      price = CalcDoubleValidNumberN(price, static_cast<UINT>(digits < 0 ? 0 : digits));
    }
    it->second = price;
  }
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&records);
  m_bBusy = 0;
  return 0;
}
