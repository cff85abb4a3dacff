// Fuzz target: the pages of a bar reply as the strategy engine receives them for its main
// series. The engine first sends its request to a stand-in host; the input is then a run of
// pages, each the reply head's fields after the request echo (95 bytes: prices, the
// more-pages mark, the count, exponents and markers) and its records (116 bytes each). The
// echo is the request sent, and the records handed over are those the input holds, as the
// host's decoder hands them; the count is the input's, so a count beyond them is cut to
// them and a negative one reaches the engine. Pages go in until the engine takes no more.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "charthost.h"
#include "platform/afxwin.h"

namespace {

using charttest::TestChartHost;
using charttest::TestEngine;

constexpr size_t kHeadFields = offsetof(BAR_REPLY_HEADER, records) - offsetof(BAR_REPLY_HEADER, p1);

// The terminal's main frame: message boxes are answered without being shown.
class QuietFrame : public CFrameWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE) return IDOK;
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

void Start() {
  static const bool started = [] {
    CWinApp* app = AfxGetApp();
    if (!app) app = new CWinApp("bar_reply_fuzz");
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    auto* frame = new QuietFrame;
    if (!frame->Create(nullptr, "Terminal")) std::abort();
    app->m_pMainWnd = frame;
    return true;
  }();
  (void)started;
}

}  // namespace

// About 1,800 inputs a second in the test build, three quarters of it waiting: each input
// makes an engine whose request starts a thread of its own, and waits on it as the pages
// are handed over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Start();
  TestChartHost host;
  TestEngine engine;
  engine.SetMasterIF(&host);
  engine.main.Set("cu2701", 4, 0, 5);
  if (engine.SendRequestData() != 1) return 0;
  engine.Pump();
  if (host.pending.empty()) return 0;
  const BAR_REQUEST request = host.pending.front().bars;
  host.pending.clear();
  for (size_t at = 0; at + kHeadFields <= size;) {
    BAR_REPLY_HEADER header{};
    header.request = request;
    std::memcpy(&header.p1, data + at, kHeadFields);
    at += kHeadFields;
    const size_t held = (size - at) / sizeof(BAR_RECORD);
    std::vector<BAR_RECORD> records;
    if (header.count > 0) {
      if (static_cast<size_t>(header.count) > held) header.count = static_cast<int32_t>(held);
      records.resize(static_cast<size_t>(header.count));
      if (!records.empty()) std::memcpy(records.data(), data + at, records.size() * sizeof(BAR_RECORD));
      at += records.size() * sizeof(BAR_RECORD);
    }
    header.records = records.empty() ? nullptr : records.data();
    REQUEST_RECORD rec{engine.GetSafeHwnd(), REQKIND_BARS, &header};
    const int taken = engine.SetChartData(&rec, static_cast<int>(sizeof header + records.size() * sizeof(BAR_RECORD)));
    engine.Pump();
    if (taken == 0 || header.morePages == '0') break;
  }
  return 0;
}
