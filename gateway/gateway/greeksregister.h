#pragma once
// CGreeksCalcMan: the greeks service's table of options (one per underlying): the
// receivers that want greeks, quotes or order books of each option, and the block of
// values the service computes. Built like the real-time table; its frames list the
// options whose registration changed, with the field masks in host order. No lock: the
// greeks service uses it on its own thread.
#include "gateway/rtregister.h"

// Field-mask bits of the greeks kinds.
#define GREEKSCALC_BIT_GREEKS 0x001  // TR 40000
#define GREEKSCALC_BIT_TICK 0x100    // TR 50000
#define GREEKSCALC_BIT_HOKA 0x200    // TR 50001

namespace gateway {
constexpr int kTrGreeks = 40000;
constexpr int kGreeksBlockSize = 921;  // the service's values of one option
}  // namespace gateway

#pragma pack(push, 1)

// The request of WM_TIV_REQUEST_GREEKS (the entries' flags: GREEKSCALC_BIT_*).
struct GREEKS_REQ {
  int nMode;              // 1 register, any other value unregisters
  int nCount;
  char szUnderlying[31];  // not read by the table
  char szSeries[31];
  AUTOUPDATE_SETINFO* pSetInfo;
};
static_assert(offsetof(GREEKS_REQ, szUnderlying) == 8);
static_assert(offsetof(GREEKS_REQ, szSeries) == 39);
static_assert(offsetof(GREEKS_REQ, pSetInfo) == 70);

#pragma pack(pop)

// One option of the table (owned by the table).
struct GREEKSCALC_CODEINFO {
  char szExchange[9];
  char szCode[31];        // the sort key, as in the real-time table
  char cCodeKind;
  alignas(8) BYTE byGreeksBlock[gateway::kGreeksBlockSize];  // zero at creation; the service's
  int nSetMask;
  int nGreeksCount;       // registrations of bit 0x001 (all receivers)
  int nTickCount;         // of bit 0x100
  int nHokaCount;         // of bit 0x200
  CODE_TABLE* pCodeTable; // may be NULL
  int nWndCount;
  SCREEN_INFO* pWndInfo;  // hWnd holds the receiver (gateway::RcvToKey)
};

class GATEWAY_API CGreeksCalcMan : public CObject {
 public:
  CGreeksCalcMan();
  ~CGreeksCalcMan() override;

  // As CAutoUpdateCodeMemInfoMan::SetAutoUpdateCode for a receiver; the frame's head
  // carries the request's mode.
  HGLOBAL SetGreeksCalcCode(CIFAutoCommRcv* pReceiver, const GREEKS_REQ* pRequest, int* pnSize);
  // Removes every registration of the receiver; the frame (mode 0) lists the options left
  // without a receiver, which are freed.
  HGLOBAL RemoveGreeksCalcReceiver(CIFAutoCommRcv* pReceiver, int* pnSize);

  GREEKSCALC_CODEINFO* GetJongMokGreeksCalcCodeInfo(LPCSTR lpszExchange, LPCSTR lpszCode, int* pnIndex = NULL);
  HGLOBAL GetExchangeGreeksCalcSetList(LPCSTR lpszExchange, int* pnSize, int nMode);
  HGLOBAL GetWindowGreeksCalcSetList(CIFAutoCommRcv* pReceiver, int* pnCount);
  // 1 when the first nCount entries of the frame (head included) hold the pair.
  static int IsCurrentListExist(LPCSTR lpszExchange, LPCSTR lpszCode, const BYTE* pFrame, int nCount);
  static int GetTrCodeToSetCode(int nTrCode);

  CPtrArray* GetCodeInfoArray() { return &m_arCodeInfo; }
  int GetCodeInfoCount() const { return static_cast<int>(m_arCodeInfo.GetSize()); }
  void DisplayOneSetting(GREEKSCALC_CODEINFO* pInfo);
  void DisplayAllSetting();

 protected:
  CPtrArray m_arCodeInfo;  // GREEKSCALC_CODEINFO*, in code order
};
