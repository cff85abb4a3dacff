// The proxies' link to a host program, with the test as the host: requests answered from the
// container, refusals of bad input, the lost host, and the choice of a link with room.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "stratlab/shell/pipes/chart_pipe.h"
#include "stratlab/shell/sidebartrees/interestgroups.h"
#include "platform/testing/display.h"
#include "platform/winkernel.h"
#include "platform/winpipe.h"
#include "stratlab/shell/exsystemchart.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/sidebar.h"

namespace {

// A reply's 32-bit field at p, wherever it lies in the bytes.
int32_t Int32At(const char* p) {
  int32_t value;
  // Copied byte by byte because reply fields may be unaligned: the folder reply, for instance, has
  // one at offset 63. Reading through a cast pointer would be undefined there.
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Atomic because a box may be raised off the test's thread when a link breaks. The hook answers
// IDOK at once, so no box blocks the run.
std::atomic<int> g_boxes{0};
int CountBox(HWND, LPCSTR, LPCSTR, UINT) {
  ++g_boxes;
  return IDOK;
}

// A container that records what the host asked of it.
class RecordingHost : public charttest::TestChartHost {
 public:
  std::vector<std::string> codeQueries;
  std::vector<int> requestInfo;
  std::vector<std::string> notices;
  int TivGetCodeInfo(const char* pszCode, CODE_INFO* pOut) override {
    // Noted before the base answers, so a query counts even for an unknown code. An empty list
    // therefore shows that a bad request never got this far.
    codeQueries.emplace_back(pszCode);
    return TestChartHost::TivGetCodeInfo(pszCode, pOut);
  }
  int TivSetRequestInfo(int a, int b, int c, int d, int e, int f, int g, int h) override {
    requestInfo = {a, b, c, d, e, f, g, h};
    return 0;
  }
  void TivNotifyChart(const char* pszText) override { notices.emplace_back(pszText); }
  int groupCount = 0;  // watch-list groups "G0", "G1" ... handed out
  std::vector<std::string> askedGroups;
  // Group and name are allocated here and not deleted here; they pass to the caller with the list.
  // nameLength leaves out the terminator, which is present in the buffer all the same.
  void TivGetInterestGroupList(void* pList) override {
    for (int i = 0; i < groupCount; ++i) {
      auto* group = new INTEREST_GROUP;
      const std::string name = "G" + std::to_string(i);
      group->nameLength = static_cast<int>(name.size());
      group->name = new char[name.size() + 1];
      std::memcpy(group->name, name.c_str(), name.size() + 1);
      static_cast<CPtrArray*>(pList)->Add(group);
    }
  }
  void TivGetItemListByInterestGroup(void* pGroup) override {
    askedGroups.emplace_back(interestgroups::GroupName(*static_cast<INTEREST_GROUP*>(pGroup)).GetString());
  }
  // A made-up number, not a real window. It is good only for comparing with the value in the
  // reply.
  HWND TivGetMainWindow() override { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)); }
  // 22 folders, the first named "Mine"; 22 reference groups, the first of 60 items.
  int folderOption = -1;
  void TivGetKindList(void* pRecord, int nOption) override {
    folderOption = nOption;
    auto* list = static_cast<ShortCutFolderList*>(pRecord);
    list->nFlag = 1;
    // 22 entries exceed the 20 the reply carries, so the cut is exercised. Only the first gets a
    // text; the kinds run 1, 2, 4 and so on, and start over after ten.
    for (int i = 0; i < 22; ++i) {
      auto* entry = new ShortCutFolderEntry;
      entry->nKind = 1 << (i % 10);
      if (i == 0) {
        entry->pszText = new char[5];
        std::memcpy(entry->pszText, "Mine", 5);
        entry->nLength = 4;
      }
      list->entries.Add(entry);
    }
  }
  // Two time zones, the second named longer than its field, and a null entry between.
  long TivSetEXTAction(int nAction, void* pData) override {
    // Other actions, and a null list, go to the base class; only 102 with a list is answered here.
    if (nAction != 102 || !pData) return TestChartHost::TivSetEXTAction(nAction, pData);
    auto* list = static_cast<CPtrArray*>(pData);
    auto* beijing = new HostListEntry;
    beijing->strText = "北京时间";
    beijing->nValue = 28800;
    auto* wide = new HostListEntry;
    wide->strText = CString('z', 120);
    wide->nValue = -18000;
    list->Add(beijing);
    list->Add(nullptr);
    list->Add(wide);
    return 1;
  }
  void TivGetInterestGroupItems(void* pList) override {
    for (int g = 0; g < 22; ++g) {
      auto* group = new ReferItemGroup;
      group->strName.Format("R%d", g);
      // The first group holds 60 items and the others one each, so the limit of items in a group
      // and the limit of groups are both exceeded in one reply.
      for (int k = 0; k < (g == 0 ? 60 : 1); ++k) {
        auto* item = new ReferItem;
        item->strCode.Format("c%d", k);
        item->strText = CString('t', 60);  // longer than its field
        group->items.Add(item);
      }
      static_cast<CPtrArray*>(pList)->Add(group);
    }
  }
};

std::string Header(int command, int length, int target) {
  // The length is the caller's claim and is not checked against any payload. The bad-request cases
  // use this to announce more bytes than they send.
  PipeRequestHeader h{command, length, 0, target};
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

// A text zero-padded to a field of n bytes.
std::string Field(const std::string& text, size_t n) {
  // Cuts before padding, so a text of n bytes or more fills the field and has no terminator.
  std::string out = text.substr(0, n);
  out.resize(n, '\0');
  return out;
}

// Sends the object's memory as it is, so T must be a plain structure without pointers, laid out
// exactly as the receiver reads it.
template <class T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class ChartPipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    oldHook_ = AfxSetMessageBoxHook(CountBox);
    g_boxes = 0;
    ASSERT_TRUE(window_.CreateManWnd());
    // The process id keeps the pipe names of two test runs on one machine apart.
    name_ = "chartpipetest_" + std::to_string(::GetCurrentProcessId());
    pipe_ = new CChartPipe;
    // The test plays both ends, so the peer is this very process. It is named before the pipe is
    // created, and the pipe exists before the client opens it.
    pipe_->SetPeerProcess(::GetCurrentProcessId());
    ASSERT_TRUE(pipe_->CreateServerPipe(name_.c_str(), &window_));
    CEXSystemChart::m_pipeArray.Add(pipe_);
    // The token is the target that requests must name to reach host_; a different number is
    // refused in the bad-request test.
    token_ = pipe_->Attach(&proxy_, &host_);
    const std::string full = "\\\\.\\PIPE\\" + name_;
    client_ = ::CreateFile(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, client_);
    // A client handle starts in byte mode. With message mode each read stops at the end of one
    // message, which RawReplyLength relies on.
    DWORD mode = PIPE_READMODE_MESSAGE;
    ::SetNamedPipeHandleState(client_, &mode, nullptr, nullptr);
  }
  void TearDown() override {
    // The client closes first, then the link is removed, and posted messages run while window_
    // still exists. The box hook is restored last, so a box raised during clean-up cannot stop the
    // run. One test closes the client itself and leaves null here.
    if (client_ && client_ != INVALID_HANDLE_VALUE) ::CloseHandle(client_);
    CEXSystemChart::RemovePipe(pipe_);
    platform::test::PumpMessages();
    window_.DestroyWindow();
    AfxSetMessageBoxHook(oldHook_);
  }
  // The reply bytes of a request; "" for an empty reply.
  std::string Ask(int command, const std::string& payload, int target = -1) {
    int length = 0;
    // A missing reply and an empty one both come back as "", so a test that expects "" also has to
    // check what the container saw. The reply buffer belongs to the caller and is freed with
    // delete[].
    char* reply = SendPipeRequest(client_, command, target < 0 ? token_ : target, static_cast<int>(payload.size()),
                                  payload.data(), &length, 5000, nullptr);
    std::string out = reply ? std::string(reply, static_cast<size_t>(length)) : std::string();
    delete[] reply;
    return out;
  }
  // Writes the bytes directly, since SendPipeRequest would build a correct header. 0 means the
  // link answered with an empty reply; -1 means the write or read failed or four bytes did not
  // arrive.
  int RawReplyLength(const std::string& message) {
    DWORD n = 0;
    if (!::WriteFile(client_, message.data(), static_cast<DWORD>(message.size()), &n, nullptr)) return -1;
    int32_t length = -1;
    if (!::ReadFile(client_, &length, sizeof length, &n, nullptr) || n != 4) return -1;
    return length;
  }

  CPipeManWnd window_;
  RecordingHost host_;
  CEXSystemChart proxy_;
  CChartPipe* pipe_ = nullptr;
  HANDLE client_ = nullptr;
  std::string name_;
  int token_ = 0;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

TEST_F(ChartPipeTest, HostRequestsAreAnsweredFromTheContainer) {
  const char* code = "cu2701";  // a demo code the host knows
  std::string reply = Ask(PIPEREQ_GET_CODE_INFO, std::string(code) + std::string(3, '\0'));
  // 565 bytes are a 4-byte result followed by the code record, which is why the comparison below
  // starts at offset 4.
  ASSERT_EQ(565u, reply.size());
  int32_t result = 0;
  std::memcpy(&result, reply.data(), 4);
  EXPECT_EQ(1, result);
  CODE_INFO expected{};
  ASSERT_TRUE(charttest::MakeCodeInfo(code, expected));
  EXPECT_EQ(0, std::memcmp(&expected, reply.data() + 4, sizeof expected));
  ASSERT_EQ(1u, host_.codeQueries.size());
  EXPECT_EQ(code, host_.codeQueries[0]);

  // The eight request values reach the container in its own order.
  PIPE_REQUEST_INFO info{{1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ("", Ask(PIPEREQ_SET_REQUEST_INFO, Bytes(info)));
  // The fifth value on the wire becomes the container's last argument, and the sixth to eighth
  // move up one place. Passing them straight through would give 5, 6, 7, 8 at the end.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 6, 7, 8, 5}), host_.requestInfo);

  host_.user.serverDate = 20261216;
  reply = Ask(PIPEREQ_QUERY, Bytes(int32_t{PIPEHQ_USER_INFO}));
  ASSERT_EQ(29u, reply.size());
  int32_t date = 0;
  std::memcpy(&date, reply.data() + 20, 4);
  EXPECT_EQ(20261216, date);
  reply = Ask(PIPEREQ_QUERY, Bytes(int32_t{PIPEHQ_MAIN_WINDOW}));
  ASSERT_EQ(4u, reply.size());
  EXPECT_EQ(0x1234, Int32At(reply.data()));
  EXPECT_EQ("", Ask(PIPEREQ_QUERY, Bytes(int32_t{99})));
  EXPECT_EQ(1028u, Ask(PIPEREQ_GET_BASIC_CHART_FORM, Bytes(int32_t{0})).size());
  EXPECT_EQ("", Ask(PIPEREQ_NOTIFY, std::string("notice\0", 7)));
  EXPECT_EQ((std::vector<std::string>{"notice"}), host_.notices);

  // A data request runs on the GUI thread: an empty reply first, the container later.
  BAR_REQUEST bars{};
  std::memcpy(bars.code, code, std::strlen(code));
  bars.periodKind = 4;
  bars.count = 10;
  EXPECT_EQ("", Ask(PIPEREQ_SEND_REQUEST, Bytes(PIPE_SEND_REQUEST{77, REQKIND_BARS}) + Bytes(bars)));
  // Still empty although the reply has arrived: the request waits in the message queue until
  // PumpMessages runs it.
  EXPECT_TRUE(host_.requests.empty());
  platform::test::PumpMessages();
  ASSERT_EQ(1u, host_.requests.size());
  EXPECT_EQ(REQKIND_BARS, host_.requests[0].kind);
  // The window travels as the plain number 77 and must come back as the same handle value.
  EXPECT_EQ(reinterpret_cast<HWND>(static_cast<INT_PTR>(77)), host_.requests[0].hWnd);
  EXPECT_STREQ(code, std::string(host_.requests[0].bars.code, 40).c_str());
}

TEST_F(ChartPipeTest, WatchListGroupsTravelByName) {
  // At most 50 group names go, each in its 100-byte field.
  host_.groupCount = 60;
  std::string reply = Ask(PIPEREQ_QUERY, Bytes(int32_t{PIPEHQ_GROUP_LIST}));
  // A 4-byte count and 50 fields of 100 bytes make 5004 bytes; the last ten of the 60 groups are
  // dropped, and the count says 50, not 60.
  ASSERT_EQ(4u + 50 * 100, reply.size());
  EXPECT_EQ(50, Int32At(reply.data()));
  EXPECT_STREQ("G0", reply.data() + 4);
  EXPECT_STREQ("G49", reply.data() + 4 + 49 * 100);
  host_.groupCount = 0;
  reply = Ask(PIPEREQ_QUERY, Bytes(int32_t{PIPEHQ_GROUP_LIST}));
  // An empty list still sends its count of 0, so the reply is four zero bytes, unlike the empty
  // reply of a refused request.
  EXPECT_EQ(std::string(4, '\0'), reply);

  // A group's items are asked for on the GUI thread, by its name without trailing blanks.
  PIPE_GROUP_NAME name;
  std::memset(&name, 0, sizeof name);
  std::memcpy(name.name, "Metals   ", 9);
  EXPECT_EQ("", Ask(PIPEREQ_ITEMS_BY_GROUP, Bytes(name)));
  // All 100 bytes are used and no terminator remains, so the reader has to stop at the field's
  // end. The expected name has exactly 100 characters.
  std::memset(name.name, 'x', sizeof name.name);  // a name that fills its field
  EXPECT_EQ("", Ask(PIPEREQ_ITEMS_BY_GROUP, Bytes(name)));
  platform::test::PumpMessages();
  EXPECT_EQ((std::vector<std::string>{"Metals", std::string(100, 'x')}), host_.askedGroups);
}

TEST_F(ChartPipeTest, FolderListsAndReferenceGroupsTravelWithinTheirLimits) {
  std::string reply = Ask(PIPEREQ_GET_LIST55, Bytes(int32_t{7}));
  EXPECT_EQ(7, host_.folderOption);
  // Two 4-byte numbers, the flag and the count, come before entries of 55 bytes: 4 for the kind
  // and 51 for a blank-padded text. That makes 8 + 20 * 55 = 1108 bytes.
  ASSERT_EQ(8u + 20 * 55, reply.size()) << "at most 20 folders";
  EXPECT_EQ(1, Int32At(reply.data()));
  EXPECT_EQ(20, Int32At(reply.data() + 4));
  EXPECT_EQ(1, Int32At(reply.data() + 8));
  // The text starts with '1' for the entry that has a name and with '0' for the one without. The
  // name follows, and blanks fill up the 51 bytes.
  EXPECT_EQ("1Mine" + std::string(46, ' '), reply.substr(12, 51));
  int32_t kindAt55 = 0;  // an unaligned field of the reply
  std::memcpy(&kindAt55, reply.data() + 8 + 55, sizeof kindAt55);
  EXPECT_EQ(2, kindAt55);
  EXPECT_EQ("0" + std::string(50, ' '), reply.substr(12 + 55, 51));

  reply = Ask(PIPEREQ_QUERY, Bytes(int32_t{PIPEHQ_GROUP_ITEMS}));
  // Each group takes 54 bytes, a 50-byte name and a count, and is followed by its items of 94
  // bytes. The first group sends 50 items and the other 19 send one each, 7570 bytes in all.
  ASSERT_EQ(4u + 20 * 54 + (50 + 19) * 94, reply.size()) << "20 groups, the first cut to 50 items";
  EXPECT_EQ(20, Int32At(reply.data()));
  EXPECT_STREQ("R0", reply.data() + 4);
  EXPECT_EQ(50, Int32At(reply.data() + 54));
  const char* item = reply.data() + 58;
  EXPECT_STREQ("c0", item);
  // An item is a 41-byte code and a 53-byte text, each with its terminator. The 60 characters are
  // therefore cut to 52, and byte 93 stays zero.
  EXPECT_EQ(std::string(52, 't'), std::string(item + 41, 52));
  EXPECT_EQ('\0', item[40]);
  EXPECT_EQ('\0', item[93]);
  EXPECT_STREQ("R1", reply.data() + 58 + 50 * 94);
}

TEST_F(ChartPipeTest, TimeZonesTravelWithTheirTextsCutToTheirField) {
  const std::string reply = Ask(PIPEREQ_GET_EXT_LIST, "");
  ASSERT_EQ(4u + 2 * 104, reply.size()) << "the null entry is skipped";
  EXPECT_EQ(2, Int32At(reply.data()));
  EXPECT_EQ(Field("北京时间", 100), reply.substr(4, 100));
  EXPECT_EQ(28800, Int32At(reply.data() + 104));
  // A text longer than its 100 bytes fills the field without a terminator, so the value right
  // behind it must be found by offset: 4 + 104 + 100 = 208.
  EXPECT_EQ(std::string(100, 'z'), reply.substr(108, 100));
  EXPECT_EQ(-18000, Int32At(reply.data() + 208));
}

TEST_F(ChartPipeTest, OnlyWindowsOfThisProcessAreMoved) {
  CWnd own;
  ASSERT_TRUE(own.CreateEx(0, AfxRegisterWndClass(0), "own", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  // The request carries window handles as 32-bit numbers, so the handle is narrowed in the same
  // way before it is sent.
  const int32_t ownHandle = static_cast<int32_t>(reinterpret_cast<INT_PTR>(own.GetSafeHwnd()));
  // This number is not the test window's handle. The request gets the same empty reply as a good
  // one, so only the window's final position tells the two apart.
  EXPECT_EQ("", Ask(PIPEREQ_SET_WINDOW_POS, Bytes(PIPE_WINDOW_POS{ownHandle + 7919, 10, 20, 110, 220})));
  EXPECT_EQ("", Ask(PIPEREQ_SET_WINDOW_POS, Bytes(PIPE_WINDOW_POS{ownHandle, 10, 20, 110, 220})));
  platform::test::PumpMessages();
  CRect r;
  own.GetWindowRect(&r);
  // The four numbers are edges, not a position and a size: the window ends up 100 wide and 200
  // high.
  EXPECT_EQ(CRect(10, 20, 110, 220), r);
  own.DestroyWindow();
}

TEST_F(ChartPipeTest, BadRequestsGetAnEmptyReplyAndChangeNothing) {
  const char* code = "cu2701";
  struct Case {
    const char* what;
    std::string message;
  };
  // Each case breaks one rule. The sizes sit close to the limit where they can: 31 bytes for eight
  // 4-byte values, 99 for a 100-byte name, 4 for an 8-byte request head. The lying length claims
  // 20 bytes and brings 6.
  const Case cases[] = {
      {"short header", Header(PIPEREQ_GET_CODE_INFO, 4, token_).substr(0, 12)},
      {"lying length", Header(PIPEREQ_GET_CODE_INFO, 20, token_) + code},
      {"huge length", Header(PIPEREQ_GET_CODE_INFO, 0x40000000, token_) + code},
      {"unknown command", Header(3999, 4, token_) + Bytes(int32_t{0})},
      {"unknown target", Header(PIPEREQ_GET_CODE_INFO, static_cast<int>(std::strlen(code)), token_ + 1) + code},
      {"request info one byte short", Header(PIPEREQ_SET_REQUEST_INFO, 31, token_) + std::string(31, '\1')},
      {"query too long", Header(PIPEREQ_QUERY, 8, token_) + std::string(8, '\0')},
      {"group name too short", Header(PIPEREQ_ITEMS_BY_GROUP, 99, token_) + std::string(99, 'a')},
      {"data request without its head", Header(PIPEREQ_SEND_REQUEST, 4, token_) + std::string(4, '\0')},
      {"bar request cut short", Header(PIPEREQ_SEND_REQUEST, 12, token_) +
                                    Bytes(PIPE_SEND_REQUEST{77, REQKIND_BARS}) + std::string(4, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0, RawReplyLength(c.message));
  }
  // A data request is carried out later from the message queue. Without pumping first, a wrongly
  // accepted one would go unnoticed by the checks below.
  platform::test::PumpMessages();
  EXPECT_TRUE(host_.codeQueries.empty());
  EXPECT_TRUE(host_.requestInfo.empty());
  EXPECT_TRUE(host_.requests.empty());
  EXPECT_EQ(0, host_.userInfoCalls);
  // The link goes on serving.
  EXPECT_EQ(565u, Ask(PIPEREQ_GET_CODE_INFO, code).size());
  EXPECT_EQ(0, g_boxes);
}

TEST_F(ChartPipeTest, AHostClosingStopsTheServing) {
  EXPECT_EQ("", Ask(PIPEREQ_CLOSE, ""));
  int length = 0;
  // Waits only 300, not the 5000 used by Ask, because no answer is expected and the test would
  // otherwise sit out the full time.
  char* late = SendPipeRequest(client_, PIPEREQ_NOTIFY, token_, 4, "late", &length, 300, nullptr);
  EXPECT_EQ(nullptr, late);  // not served: the wait ends at its bound
  EXPECT_TRUE(host_.notices.empty());
}

TEST_F(ChartPipeTest, ALostLinkShowsItsBoxOnlyWhileChartsAreAttached) {
  // No chart attached any more: the break passes silently.
  pipe_->m_nChartCount = 0;
  ::CloseHandle(client_);
  // Keeps TearDown from closing the same handle a second time.
  client_ = nullptr;
  ::Sleep(150);
  EXPECT_EQ(0, g_boxes);
  // The proxy is still attached although the chart count was set to 0, so it is m_nChartCount, not
  // the attachments, that decides about the box.
  EXPECT_EQ(1, pipe_->AttachedCount());

  // A second link with a chart: one box, and the chart is let go.
  CChartPipe* other = new CChartPipe;
  const std::string name = name_ + "_b";
  other->SetPeerProcess(::GetCurrentProcessId());
  ASSERT_TRUE(other->CreateServerPipe(name.c_str(), &window_));
  CEXSystemChart::m_pipeArray.Add(other);
  CEXSystemChart proxy;
  other->Attach(&proxy, &host_);
  // Attach is followed by setting the count by hand, which makes this link look in use. It is the
  // one difference from the first link that matters for the box.
  other->m_nChartCount = 1;
  const std::string full = "\\\\.\\PIPE\\" + name;
  HANDLE h = ::CreateFile(full.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  ::Sleep(50);
  ::CloseHandle(h);
  // The break is noticed on another thread, so the test polls for the detached chart for up to
  // 2000 * 5 ms, about ten seconds, and goes on as soon as it happens.
  for (int i = 0; i < 2000 && other->AttachedCount() != 0; ++i) ::Sleep(5);
  EXPECT_EQ(1, g_boxes);
  EXPECT_EQ(0, other->AttachedCount());
  platform::test::PumpMessages();  // the forced exit removes the link
  EXPECT_EQ(-1, CEXSystemChart::GetPipeIndex(other));
}

TEST(ChartPipeChoice, ANewChartTakesTheFirstLinkWithRoom) {
  charttests::App();
  // Both links live on the stack, so they have to leave the shared array before the test returns,
  // or it would keep pointers to dead objects.
  CChartPipe first, second;
  CEXSystemChart::m_pipeArray.Add(&first);
  CEXSystemChart::m_pipeArray.Add(&second);
  struct Case {
    int first, second;
    CChartPipe* chosen;
  };
  // The pairs sit on both sides of the limit: a link with 998 charts still takes one more, one
  // with 999 is full. With 999 and 998 the second is chosen, and with both at 999 the result is
  // null.
  const Case cases[] = {
      {0, 0, &first}, {998, 0, &first}, {999, 0, &second}, {999, 998, &second}, {999, 999, nullptr}, {998, 999, &first},
  };
  for (const Case& c : cases) {
    first.m_nChartCount = c.first;
    second.m_nChartCount = c.second;
    EXPECT_EQ(c.chosen, CEXSystemChart::GetUsePipe()) << c.first << " and " << c.second;
  }
  EXPECT_EQ(1, CEXSystemChart::GetPipeIndex(&second));
  // Each index is looked up just before its removal, because taking out one link can shift the
  // position of the others.
  CEXSystemChart::m_pipeArray.RemoveAt(CEXSystemChart::GetPipeIndex(&second));
  CEXSystemChart::m_pipeArray.RemoveAt(CEXSystemChart::GetPipeIndex(&first));
  EXPECT_EQ(-1, CEXSystemChart::GetPipeIndex(&first));
}

}  // namespace
