// The chart host program's reading of its container's list replies: the folder list, the
// reference groups and the time-zone list are kept only when their counts fit the wire's
// limits and the bytes that came; anything else leaves the chart's list as it was.
#include "forwarding_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "platform/winkernel.h"
#include "stratlab/shell/pipeprotocol.h"
#include "stratlab/shell/pipetransport.h"
#include "stratlab/shell/sidebar.h"

namespace {

void App() {
  static bool done = [] {
    if (!AfxGetApp()) new CWinApp("tivchart_tests");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    return true;
  }();
  (void)done;
}

// The container's end of the link: answers every request with the bytes set, and keeps what
// was asked.
class CannedContainer : public CBasePipe {
 public:
  std::string reply;
  PipeRequestHeader asked{};
  std::string askedPayload;
  int HandlePipeRequest(PipeRequestRecord* r) override {
    asked = r->header;
    askedPayload = r->payload ? std::string(r->payload, static_cast<size_t>(r->header.length)) : std::string();
    if (!reply.empty()) {
      r->reply = new char[reply.size()];
      std::memcpy(r->reply, reply.data(), reply.size());
      r->header.reply = static_cast<int32_t>(reply.size());
    }
    return PIPE_REPLY_NOW;
  }
};

// The chart's end, which only sends.
class ChartEnd : public CBasePipe {
 public:
  int HandlePipeRequest(PipeRequestRecord*) override { return PIPE_REPLY_UNKNOWN; }
};

std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A text in a field of n bytes, padded with pad.
std::string Field(const std::string& text, size_t n, char pad = '\0') {
  std::string out = text.substr(0, n);
  out.resize(n, pad);
  return out;
}

constexpr int kToken = 42;

class ForwardingHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    const std::string name = "tivchart_fwd_" + std::to_string(::GetCurrentProcessId());
    container_.SetPeerProcess(::GetCurrentProcessId());
    ASSERT_TRUE(container_.CreateServerPipe(name.c_str(), nullptr));
    chart_.SetPeerProcess(::GetCurrentProcessId());
    ASSERT_TRUE(chart_.ConnectClientPipe(name.c_str()));
  }
  void TearDown() override { container_.CloseServerPipe(); }

  CannedContainer container_;
  ChartEnd chart_;
  CForwardingHost host_{&chart_, kToken};
};

// The folder list (request 3011): flag, count (at most 20), 55-byte entries.
std::string Folder(int32_t bit, const char* text) {
  return Int(bit) + (text ? "1" + Field(text, 50, ' ') : "0" + std::string(50, ' '));
}

TEST_F(ForwardingHostTest, AFolderListIsKeptOnlyWhenItsCountFitsTheBytes) {
  const std::string mine = Folder(1, "Mine"), plain = Folder(2, nullptr), full = Folder(4, std::string(50, 'f').c_str());
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += plain;
  struct Case {
    const char* what;
    std::string reply;
    int kept;  // entries kept, -1 for none
  } cases[] = {
      {"three folders", Int(5) + Int(3) + mine + plain + full, 3},
      {"no folders", Int(5) + Int(0), 0},
      {"twenty folders", Int(5) + Int(20) + twenty, 20},
      {"twenty-one folders", Int(5) + Int(21) + twenty + plain, -1},
      {"count above the entries", Int(5) + Int(3) + mine + plain, -1},
      {"entries above the count", Int(5) + Int(1) + mine + plain, -1},
      {"an entry cut short", Int(5) + Int(2) + mine + plain.substr(0, 54), -1},
      {"negative count", Int(5) + Int(-1), -1},
      {"head cut short", Int(5), -1},
      {"empty reply", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    container_.reply = c.reply;
    ShortCutFolderList list;
    host_.TivGetKindList(&list, 7);
    EXPECT_EQ(PIPEREQ_GET_LIST55, container_.asked.command);
    EXPECT_EQ(kToken, container_.asked.target);
    EXPECT_EQ(Int(7), container_.askedPayload);
    EXPECT_EQ(c.kept < 0 ? 0 : c.kept, list.entries.GetSize());
    EXPECT_EQ(c.kept < 0 ? 0 : 5, list.nFlag);
    if (c.kept != 3) continue;
    const auto* first = static_cast<const ShortCutFolderEntry*>(list.entries[0]);
    EXPECT_EQ(1, first->nKind);
    EXPECT_STREQ("Mine", first->pszText) << "trailing blanks go";
    EXPECT_EQ(4, first->nLength);
    const auto* second = static_cast<const ShortCutFolderEntry*>(list.entries[1]);
    EXPECT_EQ(2, second->nKind);
    EXPECT_EQ(nullptr, second->pszText);
    const auto* third = static_cast<const ShortCutFolderEntry*>(list.entries[2]);
    EXPECT_EQ(std::string(50, 'f'), third->pszText) << "a text that fills its field";
  }
}

// The reference groups (request 3005 sub-code 6): group count (at most 20); per group a
// 50-byte name, an item count (at most 50) and 94-byte items.
std::string Item(const std::string& code, const std::string& text) {
  return Field(code, 40) + '\0' + Field(text, 52) + '\0';
}
std::string Group(const std::string& name, int32_t declared, int items) {
  std::string out = Field(name, 50) + Int(declared);
  for (int k = 0; k < items; ++k) out += Item("c" + std::to_string(k), "item " + std::to_string(k));
  return out;
}

TEST_F(ForwardingHostTest, ReferenceGroupsAreKeptOnlyWhenEveryCountFitsTheBytes) {
  const std::string metals =
      Field("Metals", 50) + Int(2) + Item(std::string(40, 'k'), std::string(52, 't')) + Item("cu2701", "铜");
  const std::string empty = Group("Empty", 0, 0);
  std::string fullest;
  for (int g = 0; g < 20; ++g) fullest += Group("G" + std::to_string(g), 50, 50);
  struct Case {
    const char* what;
    std::string reply;
    int kept;  // groups kept, -1 for none
  } cases[] = {
      {"two groups, one empty", Int(2) + metals + empty, 2},
      {"twenty groups of fifty", Int(20) + fullest, 20},
      {"no groups", Int(0), 0},
      {"twenty-one groups", Int(21) + fullest + empty, -1},
      {"fifty-one items", Int(1) + Group("Big", 51, 51), -1},
      {"item count above the items", Int(2) + metals + Group("Short", 3, 2), -1},
      {"negative item count", Int(1) + Group("Odd", -1, 0), -1},
      {"group count above the groups", Int(3) + metals + empty, -1},
      {"a group head cut short", Int(2) + metals + empty.substr(0, 52), -1},
      {"bytes after the last group", Int(1) + metals + "x", -1},
      {"negative group count", Int(-1), -1},
      {"empty reply", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    container_.reply = c.reply;
    CPtrArray groups;
    host_.TivGetInterestGroupItems(&groups);
    EXPECT_EQ(PIPEREQ_QUERY, container_.asked.command);
    EXPECT_EQ(kToken, container_.asked.target);
    EXPECT_EQ(Int(PIPEHQ_GROUP_ITEMS), container_.askedPayload);
    EXPECT_EQ(c.kept < 0 ? 0 : c.kept, groups.GetSize());
    if (c.kept == 2) {
      const auto* first = static_cast<const ReferItemGroup*>(groups[0]);
      EXPECT_EQ(CString("Metals"), first->strName);
      ASSERT_EQ(2, first->items.GetSize());
      const auto* item = static_cast<const ReferItem*>(first->items[0]);
      EXPECT_EQ(CString('k', 40), item->strCode) << "a code that fills its field";
      EXPECT_EQ(CString('t', 52), item->strText);
      item = static_cast<const ReferItem*>(first->items[1]);
      EXPECT_EQ(CString("cu2701"), item->strCode);
      EXPECT_EQ(CString("铜"), item->strText);
      EXPECT_EQ(0, static_cast<const ReferItemGroup*>(groups[1])->items.GetSize());
    }
    if (c.kept == 20) {
      EXPECT_EQ(50, static_cast<const ReferItemGroup*>(groups[19])->items.GetSize());
    }
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) delete static_cast<ReferItemGroup*>(groups[i]);
  }
}

// The time-zone list (request 3010, for action 102): count, then 104-byte entries of a
// 100-byte text and a value.
std::string Zone(const std::string& text, int32_t value) { return Field(text, 100) + Int(value); }

TEST_F(ForwardingHostTest, TheTimeZoneListIsKeptOnlyWhenItsCountFitsTheBytes) {
  const std::string beijing = Zone("北京时间", 28800), wide = Zone(std::string(100, 'z'), -18000);
  struct Case {
    const char* what;
    std::string reply;
    int kept;  // entries kept, -1 for none
  } cases[] = {
      {"two zones", Int(2) + beijing + wide, 2},
      {"no zones", Int(0), 0},
      {"count above the entries", Int(3) + beijing + wide, -1},
      {"entries above the count", Int(1) + beijing + wide, -1},
      {"an entry cut short", Int(2) + beijing + wide.substr(0, 103), -1},
      {"negative count", Int(-1), -1},
      {"a count past any reply", Int(0x7FFFFFFF) + beijing, -1},
      {"empty reply", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    container_.reply = c.reply;
    CPtrArray entries;
    EXPECT_EQ(0, host_.TivSetEXTAction(102, &entries));
    EXPECT_EQ(PIPEREQ_GET_EXT_LIST, container_.asked.command);
    EXPECT_EQ(kToken, container_.asked.target);
    EXPECT_EQ(c.kept < 0 ? 0 : c.kept, entries.GetSize());
    if (c.kept == 2) {
      const auto* first = static_cast<const HostListEntry*>(entries[0]);
      EXPECT_EQ(CString("北京时间"), first->strText);
      EXPECT_EQ(28800, first->nValue);
      const auto* second = static_cast<const HostListEntry*>(entries[1]);
      EXPECT_EQ(CString('z', 100), second->strText) << "a text that fills its field";
      EXPECT_EQ(-18000, second->nValue);
    }
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) delete static_cast<HostListEntry*>(entries[i]);
  }

  // No other action travels.
  container_.asked = {};
  CPtrArray other;
  EXPECT_EQ(0, host_.TivSetEXTAction(107, &other));
  EXPECT_EQ(0, container_.asked.command);
}

}  // namespace
