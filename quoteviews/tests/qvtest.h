#pragma once
// Shared fixture of the quote library's tests: the application with the terminal's language
// resources, a temporary program folder with code tables of a small instrument set, the
// stand-in main frame recording data requests, real-time and greeks registrations too, and
// a visible host window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gateway/greeksregister.h"
#include "instruments.h"
#include "quoteviews/quoteviews.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"

namespace qvtest {

struct DataRequest {
  HWND requester;
  int trCode;
  std::string key;  // exchange (9), full code (31)
  std::string body;  // the whole 55-byte body of a tick-list request; the keys of a TR 1110
};

struct Registration {
  CIFAutoCommRcv* receiver;
  bool removeAll;  // lParam NULL: every registration of the receiver goes
  int lead1, lead2;
  char leadChar;
  int mode, count;
  std::vector<AUTOUPDATE_SETINFO> entries;
};

struct GreeksRequest {
  CIFAutoCommRcv* receiver;
  bool removeAll;
  int mode, count;
  std::string underlying, series;  // the 31-byte fields
  AUTOUPDATE_SETINFO entry;
};

// Records what a screen writes on its status line (message 1538).
class CTestScreen : public CWnd {
 public:
  std::vector<std::pair<HWND, std::string>> texts;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// What the stand-in main frame records of data requests, real-time and greeks
// registrations; each is answered 1.
struct MainFrameRecords {
  std::vector<DataRequest> requests;
  std::vector<Registration> registrations;
  std::vector<GreeksRequest> greeks;

  std::vector<DataRequest> RequestsOf(int tr) const;
  // The live registrations of a code: registered minus unregistered, per receiver.
  int RegisteredCount(const std::string& code) const;

  void AnswerOn(testframe::CStandInMainFrame& frame);
};

using CTestMainFrame = testframe::CStandInMainFrameWith<MainFrameRecords>;

class QuoteviewsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Futures cu2702, cu2703 (SHFE) with options on both, and one CFFEX future.
  static instruments::InstrumentSet StandardSet();
  void LoadStandard();

  CTestMainFrame& Frame() { return *frame_; }
  CWnd& Host() { return *host_; }
  static CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }

  static void Pump();
  // Pumps until done() holds or two seconds pass; the last answer of done().
  static bool PumpUntil(const std::function<bool()>& done);
  static void Shot(const RECT& rc, const char* name);

  // A quote body of a symbol with date, time (HHMMSSffff) and a few fields.
  static RT_TICK Tick(const char* code, int date, unsigned time);
  // Pushes one record through a receiver as the main frame's drain does.
  static void PushQuote(CIFAutoCommRcv* receiver, int kind, const void* body, int length, int flag = 0);
  static void PushGreeks(CIFAutoCommRcv* receiver, const GREEKS_DATA& body);

  // Pushes quotes (or greeks) through a receiver from a thread of its own, as the main
  // frame's drain or the greeks service does, a millisecond apart, while the caller's
  // thread serves the receiver's notices and reads the screen.
  class Pusher {
   public:
    Pusher(CIFAutoCommRcv* receiver, std::vector<RT_TICK> ticks);
    Pusher(CIFAutoCommRcv* receiver, std::vector<GREEKS_DATA> greeks);
    ~Pusher();  // waits for the thread's end
    bool Ended();
    int Refused() const { return refused_; }  // records the receiver did not queue

   private:
    static DWORD WINAPI Run(LPVOID self);
    void Start();
    CIFAutoCommRcv* receiver_;
    std::vector<RT_TICK> ticks_;
    std::vector<GREEKS_DATA> greeks_;
    int refused_ = 0;
    HANDLE thread_ = nullptr;
  };
  // Serves notices while reading with read() until the pusher has ended and done() holds.
  static bool ReadWhilePushing(Pusher& pusher, const std::function<void()>& read, const std::function<bool()>& done);

  std::string temp_;
  std::string dist_;
  CTestMainFrame* frame_ = nullptr;
  CWnd* host_ = nullptr;
};

}  // namespace qvtest
