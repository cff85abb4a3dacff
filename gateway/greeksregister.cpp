// The greeks service's option table.
#include "regtable.h"

using namespace gateway;
using namespace gateway::detail;

namespace {

// What RegTable needs to know about the greeks table: its record type, the kinds a registration
// can ask for, and how a record is made and freed. The manager's methods below only hand their
// array and arguments to that table.
struct GreeksTraits {
  using Info = GREEKSCALC_CODEINFO;
  // Row order matters: Count picks the counter by row number, 0 greeks, 1 quote, 2 price levels.
  static constexpr KindRow kRows[] = {
      {GREEKSCALC_BIT_GREEKS, kTrGreeks, 0}, {GREEKSCALC_BIT_TICK, kTrRealTick, 0}, {GREEKSCALC_BIT_HOKA, kTrRealHoka, 0}};
  static constexpr int kRowCount = 3;
  // The field mask of a greeks frame stays in host order, unlike that of the real-time frame.
  static constexpr bool kBigEndianMask = false;

  static int& Count(Info& p, int row) { return row == 0 ? p.nGreeksCount : row == 1 ? p.nTickCount : p.nHokaCount; }

  // The code table record is looked up once, by code alone, when the record is made. The array
  // argument is not used here.
  static Info* Create(const AUTOUPDATE_SETINFO& e, const char* exchange, const char* code, const CPtrArray&) {
    auto* p = NewRecord<Info>(e, exchange, code);
    if (!p) return nullptr;
    p->pCodeTable = CCodeTableMan::GetCodeRecord(KeyText(p->szCode, sizeof(p->szCode)), 1);
    return p;
  }

  // Frees the window array together with the record; pCodeTable is not deleted, since it was only
  // looked up.
  static void Free(Info* p) {
    if (!p) return;
    delete[] p->pWndInfo;
    delete p;
  }
};

using Table = RegTable<GreeksTraits>;

}  // namespace

CGreeksCalcMan::CGreeksCalcMan() = default;

CGreeksCalcMan::~CGreeksCalcMan() { Table::FreeAll(m_arCodeInfo); }

HGLOBAL CGreeksCalcMan::SetGreeksCalcCode(CIFAutoCommRcv* pReceiver, const GREEKS_REQ* pRequest, int* pnSize) {
  if (pnSize) *pnSize = 0;
  if (!pRequest) return nullptr;
  return Table::Register(m_arCodeInfo, RcvToKey(pReceiver), pRequest->nMode, pRequest->nCount, pRequest->pSetInfo,
                         pnSize);
}

HGLOBAL CGreeksCalcMan::RemoveGreeksCalcReceiver(CIFAutoCommRcv* pReceiver, int* pnSize) {
  return Table::RemoveWindow(m_arCodeInfo, RcvToKey(pReceiver), pnSize);
}

GREEKSCALC_CODEINFO* CGreeksCalcMan::GetJongMokGreeksCalcCodeInfo(LPCSTR, LPCSTR lpszCode, int* pnIndex) {
  return Table::Lookup(m_arCodeInfo, lpszCode, pnIndex);
}

HGLOBAL CGreeksCalcMan::GetExchangeGreeksCalcSetList(LPCSTR lpszExchange, int* pnSize, int nMode) {
  return Table::ExchangeSetList(m_arCodeInfo, lpszExchange, pnSize, nMode);
}

HGLOBAL CGreeksCalcMan::GetWindowGreeksCalcSetList(CIFAutoCommRcv* pReceiver, int* pnCount) {
  return Table::WindowSetList(m_arCodeInfo, RcvToKey(pReceiver), pnCount);
}

// Both sides go through MakeKey before the byte comparison. The frame's own count is not read, so
// nCount must not exceed the entries present; entry 2, for example, starts at 8 + 2 * 48 = 104.
int CGreeksCalcMan::IsCurrentListExist(LPCSTR lpszExchange, LPCSTR lpszCode, const BYTE* pFrame, int nCount) {
  if (!pFrame || nCount <= 0 || !lpszCode) return 0;
  char exchange[9];
  char code[31];
  MakeKey(lpszExchange, sizeof(exchange), exchange, sizeof(exchange));
  MakeKey(lpszCode, sizeof(code), code, sizeof(code));
  for (int i = 0; i < nCount; ++i) {
    const auto* e = reinterpret_cast<const AUTOUPDATE_SENDITEM*>(pFrame + kRegFrameHeadSize + i * kSendItemSize);
    char entryExchange[9];
    char entryCode[31];
    MakeKey(e->szExchange, sizeof(e->szExchange), entryExchange, sizeof(entryExchange));
    MakeKey(e->szCode, sizeof(e->szCode), entryCode, sizeof(entryCode));
    if (std::memcmp(entryExchange, exchange, sizeof(exchange)) == 0 && std::memcmp(entryCode, code, sizeof(code)) == 0)
      return 1;
  }
  return 0;
}

// -1 when no row has the TR code; otherwise the bit of its row, so 50000 gives
// GREEKSCALC_BIT_TICK.
int CGreeksCalcMan::GetTrCodeToSetCode(int nTrCode) {
  const int r = Table::RowOfTr(nTrCode);
  return r < 0 ? -1 : GreeksTraits::kRows[r].nBit;
}

void CGreeksCalcMan::DisplayOneSetting(GREEKSCALC_CODEINFO*) {}

void CGreeksCalcMan::DisplayAllSetting() {}
