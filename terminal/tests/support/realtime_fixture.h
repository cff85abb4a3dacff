#pragma once
// Helpers of the real-time and recent-list tests: a small symbol master written into the
// test's program folder, a connection thread that records its subscription packets, depth
// updates and a receiver that keeps copies of what it is handed.
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "core/mainframe/mainframe.h"
#include "gateway/commthread.h"
#include "gateway/rtregister.h"

namespace rttest {

// SHFE cu2701 (tick 10, x5), cu2702 and its continuous code cu00, au2702 (tick 0.02);
// DCE m2705 (tick 1, x10); CZCE SR705 (tick 1, x5); CFFEX IF2703 (tick 0.2, x300); and
// SHFE al2701..al2720 for bulk registrations. Loaded into the symbol master.
void LoadDemoSymbols(const std::string& programDir);
void UnloadSymbols();

// A connection thread that is never started: subscription packets are recorded and
// answered with nSendResult; depth updates are queued as the exchange API would queue them.
class FakeExchangeThread : public CCommThread {
 public:
  FakeExchangeThread();
  int SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int nPark) override;
  void QueueDepth(const CThostFtdcDepthMarketDataField& quote);

  struct Packet {
    int nMode = 0;
    std::vector<std::string> codes;  // code text of each entry
  };
  std::vector<Packet> packets;
  int nSendResult = 1;
};

// A depth update with no book (prices absent) except what the caller sets.
CThostFtdcDepthMarketDataField Depth(const char* code, const char* exchange, const char* time, double last,
                                     int volume);

struct Delivered {
  int nKind = 0;
  int nDeviceID = 0;
  int nDeviceNo = 0;
  LONG nLen = 0;
  std::vector<BYTE> body;
  template <class T>
  const T& As() const {
    return *reinterpret_cast<const T*>(body.data());
  }
};

class RecordingReceiver : public CIFAutoCommRcv {
 public:
  std::vector<Delivered> got;
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  unsigned int GetScreenID() override { return 7; }
  std::vector<int> Kinds() const;
};

// A registration record of one receiver.
struct Registration {
  std::vector<AUTOUPDATE_SETINFO> entries;
  AUTOUPDATE_REQUEST request{};
  Registration& Add(const char* code, const char* exchange, int mask);
  AUTOUPDATE_REQUEST* Make(int mode);
};

// Field text of a fixed-width record field (not terminated).
inline std::string Text(const char* p, size_t n) { return std::string(p, n); }
// The same with trailing blanks removed.
std::string Trim(const char* p, size_t n);

}  // namespace rttest
