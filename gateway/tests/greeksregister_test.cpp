// The greeks service's option table: receivers per option, frames in host order, removal of
// a receiver, the list operations.
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "rttest.h"

namespace {

using rttest::Frame;
using rttest::SetInfo;

// Receivers are only keys here; the table never calls them.
struct FakeReceiver : CIFAutoCommRcv {
  int RcvAutoUpdateData(LONG, BYTE*) override {
    ADD_FAILURE() << "the table called a receiver";
    return 0;
  }
  unsigned int GetScreenID() override { return 0; }
};

class GreeksRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override { gwtest::EnsureApp(); }

  Frame Apply(CIFAutoCommRcv* receiver, int mode, std::vector<AUTOUPDATE_SETINFO> entries) {
    GREEKS_REQ r;
    std::memset(&r, 0, sizeof(r));
    r.nMode = mode;
    r.nCount = static_cast<int>(entries.size());
    std::strcpy(r.szUnderlying, "m2705");
    std::strcpy(r.szSeries, "m2705");
    r.pSetInfo = entries.data();
    int size = -1;
    HGLOBAL h = table_.SetGreeksCalcCode(receiver, &r, &size);
    return rttest::TakeFrame(h, size, false);
  }

  CGreeksCalcMan table_;
  FakeReceiver a_, b_;
};

TEST_F(GreeksRegisterTest, OneEntryForTheFirstReceiverWithTheMaskInHostOrder) {
  Frame first = Apply(&a_, 1, {SetInfo("m2705-C-2900", "DCE", GREEKSCALC_BIT_GREEKS | GREEKSCALC_BIT_TICK)});
  ASSERT_EQ(first.items.size(), 1u);
  EXPECT_EQ(first.mode, 1);
  EXPECT_EQ(first.items[0].code, "m2705-C-2900");
  EXPECT_EQ(first.items[0].mask, 257u);
  int host = 257;
  EXPECT_EQ(first.items[0].raw.substr(40, 4), std::string(reinterpret_cast<const char*>(&host), 4));

  Frame second = Apply(&b_, 1, {SetInfo("m2705-C-2900", "DCE", GREEKSCALC_BIT_GREEKS | GREEKSCALC_BIT_TICK)});
  EXPECT_FALSE(second.null);
  EXPECT_EQ(second.size, 0);
  GREEKSCALC_CODEINFO* info = table_.GetJongMokGreeksCalcCodeInfo("DCE", "m2705-C-2900");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nGreeksCount, 2);
  EXPECT_EQ(info->nTickCount, 2);
  EXPECT_EQ(info->nHokaCount, 0);
  EXPECT_EQ(info->nSetMask, 257);
  EXPECT_EQ(info->nWndCount, 2);
  EXPECT_EQ(gateway::KeyToRcv(info->pWndInfo[0].hWnd), &a_);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(info->byGreeksBlock) % 8, 0u);
  EXPECT_EQ(std::vector<BYTE>(info->byGreeksBlock, info->byGreeksBlock + gateway::kGreeksBlockSize),
            std::vector<BYTE>(gateway::kGreeksBlockSize, 0));
}

TEST_F(GreeksRegisterTest, TheLastReceiverLeavingUnregistersAndFreesTheOption) {
  Apply(&a_, 1, {SetInfo("m2705-P-2900", "DCE", GREEKSCALC_BIT_GREEKS | GREEKSCALC_BIT_HOKA)});
  Apply(&b_, 1, {SetInfo("m2705-P-2900", "DCE", GREEKSCALC_BIT_GREEKS)});
  EXPECT_EQ(Apply(&a_, 0, {SetInfo("m2705-P-2900", "DCE", GREEKSCALC_BIT_GREEKS | GREEKSCALC_BIT_HOKA)}).size, 0);
  GREEKSCALC_CODEINFO* info = table_.GetJongMokGreeksCalcCodeInfo("DCE", "m2705-P-2900");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nSetMask, GREEKSCALC_BIT_GREEKS);  // the order book went with its receiver
  Frame last = Apply(&b_, 0, {SetInfo("m2705-P-2900", "DCE", GREEKSCALC_BIT_GREEKS)});
  ASSERT_EQ(last.items.size(), 1u);
  EXPECT_EQ(last.mode, 0);
  EXPECT_EQ(last.items[0].mask, 0u);
  int index = 3;
  EXPECT_EQ(table_.GetJongMokGreeksCalcCodeInfo("DCE", "m2705-P-2900", &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(table_.GetCodeInfoCount(), 0);
}

TEST_F(GreeksRegisterTest, RequestsWithoutEntries) {
  GREEKS_REQ r;
  std::memset(&r, 0, sizeof(r));
  r.nMode = 1;
  int size = -1;
  EXPECT_EQ(table_.SetGreeksCalcCode(&a_, &r, &size), nullptr);
  EXPECT_EQ(size, 0);
  std::vector<AUTOUPDATE_SETINFO> one{SetInfo("m2705-C-2900", "DCE", 1)};
  r.nCount = 1;
  EXPECT_EQ(table_.SetGreeksCalcCode(&a_, &r, &size), nullptr);  // no entry pointer
  r.pSetInfo = one.data();
  r.nCount = -1;
  EXPECT_EQ(table_.SetGreeksCalcCode(&a_, &r, &size), nullptr);
  EXPECT_EQ(table_.SetGreeksCalcCode(&a_, nullptr, &size), nullptr);
  EXPECT_EQ(table_.GetCodeInfoCount(), 0);
}

TEST_F(GreeksRegisterTest, RemovingAReceiverLeavesTheOthersRegistrations) {
  Apply(&a_, 1,
        {SetInfo("m2705-C-2900", "DCE", GREEKSCALC_BIT_GREEKS | GREEKSCALC_BIT_TICK | GREEKSCALC_BIT_HOKA),
         SetInfo("m2705-C-3000", "DCE", GREEKSCALC_BIT_GREEKS)});
  Apply(&b_, 1, {SetInfo("m2705-C-3000", "DCE", GREEKSCALC_BIT_GREEKS)});

  int count = 0;
  HGLOBAL h = table_.GetWindowGreeksCalcSetList(&a_, &count);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(count, 4);
  auto* list = static_cast<AUTOUPDATE_SETINFO*>(::GlobalLock(h));
  std::vector<int> masks;
  for (int i = 0; i < count; ++i) {
    const int mask = list[i].nFieldMask;  // a packed field: copied, never referenced
    masks.push_back(mask);
  }
  EXPECT_EQ(masks, (std::vector<int>{1, 256, 512, 1}));
  ::GlobalUnlock(h);
  ::GlobalFree(h);

  int size = -1;
  HGLOBAL hGone = table_.RemoveGreeksCalcReceiver(&a_, &size);
  Frame gone = rttest::TakeFrame(hGone, size, false);
  ASSERT_EQ(gone.items.size(), 1u);
  EXPECT_EQ(gone.items[0].code, "m2705-C-2900");
  GREEKSCALC_CODEINFO* kept = table_.GetJongMokGreeksCalcCodeInfo("DCE", "m2705-C-3000");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->nGreeksCount, 1);
  EXPECT_EQ(kept->nWndCount, 1);
  EXPECT_EQ(gateway::KeyToRcv(kept->pWndInfo[0].hWnd), &b_);
  h = table_.GetWindowGreeksCalcSetList(&a_, &count);
  EXPECT_EQ(count, 0);
  ::GlobalFree(h);
}

TEST_F(GreeksRegisterTest, ListsAndTheFrameLookup) {
  Apply(&a_, 1,
        {SetInfo("m2705-C-3000", "DCE", GREEKSCALC_BIT_GREEKS), SetInfo("SR705C6000", "CZCE", GREEKSCALC_BIT_TICK)});
  int size = -1;
  HGLOBAL h = table_.GetExchangeGreeksCalcSetList(nullptr, &size, 1);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(size, 8 + 2 * 48);
  const BYTE* frame = static_cast<const BYTE*>(::GlobalLock(h));
  EXPECT_EQ(CGreeksCalcMan::IsCurrentListExist("DCE", "m2705-C-3000", frame, 2), 1);
  EXPECT_EQ(CGreeksCalcMan::IsCurrentListExist("CZCE", "SR705C6000", frame, 2), 1);
  EXPECT_EQ(CGreeksCalcMan::IsCurrentListExist("DCE", "m2705-C-3000", frame, 1), 0);  // in code order: SR first
  EXPECT_EQ(CGreeksCalcMan::IsCurrentListExist("DCE", "m2705-C-3100", frame, 2), 0);
  EXPECT_EQ(CGreeksCalcMan::IsCurrentListExist("DCE", "m2705-C-3000", nullptr, 2), 0);
  ::GlobalUnlock(h);
  ::GlobalFree(h);
  HGLOBAL hDce = table_.GetExchangeGreeksCalcSetList("DCE", &size, 1);
  Frame dce = rttest::TakeFrame(hDce, size, false);
  ASSERT_EQ(dce.items.size(), 1u);
  EXPECT_EQ(dce.items[0].mask, 1u);

  EXPECT_EQ(CGreeksCalcMan::GetTrCodeToSetCode(40000), 1);
  EXPECT_EQ(CGreeksCalcMan::GetTrCodeToSetCode(50000), 256);
  EXPECT_EQ(CGreeksCalcMan::GetTrCodeToSetCode(50001), 512);
  EXPECT_EQ(CGreeksCalcMan::GetTrCodeToSetCode(50002), -1);
  ASSERT_EQ(table_.GetCodeInfoArray()->GetSize(), 2);
  table_.DisplayAllSetting();
}

// ---- A greeks receiver registered through WM_TIV_REQUEST_GREEKS -----------------------------

// The main frame's relay of WM_TIV_REQUEST_GREEKS to a greeks service whose table is guarded
// by the lock its pushing thread holds.
class CGreeksServiceWnd : public CWnd {
 public:
  CGreeksServiceWnd() {
    ::InitializeCriticalSection(&cs);
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "greeks", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  ~CGreeksServiceWnd() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
    ::DeleteCriticalSection(&cs);
  }
  CGreeksCalcMan table;
  CRITICAL_SECTION cs;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_REQUEST_GREEKS) return CWnd::WindowProc(message, wParam, lParam);
    auto* receiver = reinterpret_cast<CIFAutoCommRcv*>(wParam);
    int size = 0;
    ::EnterCriticalSection(&cs);
    HGLOBAL h = lParam ? table.SetGreeksCalcCode(receiver, reinterpret_cast<const GREEKS_REQ*>(lParam), &size)
                       : table.RemoveGreeksCalcReceiver(receiver, &size);
    ::LeaveCriticalSection(&cs);
    if (h) ::GlobalFree(h);
    return h ? 1 : 0;
  }
};

struct GreeksPusher {
  CGreeksServiceWnd* service;
  std::atomic<bool> stop{false};
  std::atomic<long long> pushed{0};
};

DWORD WINAPI PushGreeks(LPVOID pv) {
  auto* p = static_cast<GreeksPusher*>(pv);
  std::vector<BYTE> body(933, 0);
  int seq = 0;
  while (!p->stop.load()) {
    for (int option = 0; option < 4; ++option) {
      const std::string code = "m2705-C-" + std::to_string(2900 + option * 50);
      ++seq;
      std::memcpy(body.data(), &seq, sizeof(seq));
      GREEKS_PUSH head{TIV_PUSH_GREEKS, body.data()};
      ::EnterCriticalSection(&p->service->cs);
      if (GREEKSCALC_CODEINFO* info = p->service->table.GetJongMokGreeksCalcCodeInfo("DCE", code.c_str()))
        for (int w = 0; w < info->nWndCount; ++w)
          if (gateway::KeyToRcv(info->pWndInfo[w].hWnd)->RcvAutoUpdateData(937, reinterpret_cast<BYTE*>(&head)))
            ++p->pushed;
      ::LeaveCriticalSection(&p->service->cs);
    }
    ::Sleep(1);
  }
  return 0;
}

class CGreeksScreen : public CWnd {
 public:
  CGreeksScreen() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CGreeksScreen() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  CGreeksUpdateRcvThread* rcv = nullptr;
  long long received = 0;
  int lastSeq = 0;
  int disorder = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_GREEKS_UPDATE_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
    ::ReplyMessage(1);
    if (!rcv) return 1;
    CPtrArray nodes;
    rcv->GetAutoUpdateRcvBuffer(&nodes);
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
      int seq;
      std::memcpy(&seq, static_cast<GREEKS_PUSH*>(nodes[i])->pData, sizeof(seq));
      if (seq <= lastSeq) ++disorder;
      lastSeq = seq;
      ++received;
    }
    CGreeksUpdateRcvThread::DeleteRcvBuffer(&nodes);
    return 1;
  }
};

TEST_F(GreeksRegisterTest, AStoppingGreeksReceiverIsRemovedBeforeItGoes) {
  CGreeksServiceWnd service;
  GreeksPusher pusher;
  pusher.service = &service;
  HANDLE thread = ::CreateThread(nullptr, 0, PushGreeks, &pusher, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (int option = 0; option < 4; ++option)
    entries.push_back(SetInfo("m2705-C-" + std::to_string(2900 + option * 50), "DCE", GREEKSCALC_BIT_GREEKS));
  GREEKS_REQ request;
  std::memset(&request, 0, sizeof(request));
  request.nMode = 1;
  request.nCount = static_cast<int>(entries.size());
  request.pSetInfo = entries.data();

  for (int round = 0; round < 20; ++round) {
    CGreeksScreen screen;
    screen.rcv = new CGreeksUpdateRcvThread;
    screen.rcv->SetThreadProc(&CGreeksUpdateRcvThread::ThreadFunc);
    screen.rcv->SetThreadParams(new GreeksUpdateRcvThreadParam{nullptr, &screen, 0});
    ASSERT_TRUE(screen.rcv->CreateThread(CREATE_SUSPENDED));
    screen.rcv->SetSuspendMode(1);
    screen.rcv->ResumeThread();
    EXPECT_EQ(screen.rcv->SendRegistration(service.m_hWnd, WM_TIV_REQUEST_GREEKS, &request), 1);
    EXPECT_TRUE(gwtest::PumpUntil([&] { return screen.received >= 20; }));
    CGreeksUpdateRcvThread* t = screen.rcv;
    screen.rcv = nullptr;
    HANDLE ended = nullptr;
    t->StopThread(&ended);  // the pusher keeps running: it must not find the receiver any more
    EXPECT_EQ(service.table.GetCodeInfoCount(), 0);
    ASSERT_NE(ended, nullptr);
    EXPECT_TRUE(gwtest::PumpUntil([&] { return ::WaitForSingleObject(ended, 0) == WAIT_OBJECT_0; }));
    ::CloseHandle(ended);
    EXPECT_EQ(screen.disorder, 0);
  }
  pusher.stop = true;
  EXPECT_EQ(::WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  ::CloseHandle(thread);
  EXPECT_GT(pusher.pushed.load(), 0);
}

}  // namespace
