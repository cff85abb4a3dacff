// The start-up progress after the log-in: its two queries through the main frame and the
// answers that end it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/startup_progress.h"
#include "gateway/commdef.h"
#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"
#include "platform/testing/display.h"

namespace {

using termtest::MainFrameTest;
using termtest::NoGreeksFrame;

struct Query {
  int nTrCode;
  int nBodyLen;
  std::string body;
  HWND hWnd;
};

// A frame whose trade side accepts the queries and answers them as the test says.
class QueryFrame : public NoGreeksFrame {
 public:
  int nAccept = 3;
  bool bAnswer = true;
  std::vector<Query> queries;

 protected:
  static void Notice(BYTE* pNotice, HWND hWnd, int nTr) {
    memset(pNotice, 0, 87);
    int nWnd = (int)(INT_PTR)hWnd;
    memcpy(pNotice + 24, &nWnd, 4);
    memcpy(pNotice + 40, &nTr, 4);
  }
  LRESULT OnSendOrder(WPARAM, LPARAM lParam) {
    auto* req = reinterpret_cast<REQ_TRADE*>(lParam);
    HWND hSink = (HWND)(INT_PTR)req->nReqWnd;
    queries.push_back({req->nTrCode, req->nBodyLen, std::string((char*)req->pBody, req->nBodyLen), hSink});
    if (nAccept != 3 || !bAnswer) return nAccept;
    // Someone else's answer first: it must neither end the wait nor count as this one.
    static BYTE foreign[87], own[2][87];
    Notice(foreign, (HWND)(INT_PTR)0x7777, req->nTrCode);
    ::PostMessage(hSink, WM_TIV_NOTIFY_TRADE, (WPARAM)foreign, 0);
    BYTE* mine = own[queries.size() % 2];
    Notice(mine, hSink, req->nTrCode);
    ::PostMessage(hSink, WM_TIV_NOTIFY_TRADE, (WPARAM)mine, 0);
    return 3;
  }
  LRESULT OnAccount(WPARAM, LPARAM) { return (LRESULT) "8888"; }
  LRESULT OnSession(WPARAM, LPARAM) { return (LRESULT) "user01"; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(QueryFrame, NoGreeksFrame)
  ON_MESSAGE(WM_TIV_SEND_ORDER, &QueryFrame::OnSendOrder)
  ON_MESSAGE(WM_TIV_GET_ACCOUNT_RECORD, &QueryFrame::OnAccount)
  ON_MESSAGE(WM_TIV_GET_SESSION_INFO, &QueryFrame::OnSession)
END_MESSAGE_MAP()

TEST_F(MainFrameTest, StartUpQueriesRunInOrderAndSucceed) {
  rttest::LoadDemoSymbols(".");
  auto* frame = new QueryFrame;
  Load(frame);
  EXPECT_EQ(frame->ShowInitProgress(), 1);
  EXPECT_TRUE(frame->IsInitQueryDone());
  ASSERT_EQ(frame->queries.size(), 2u);
  EXPECT_EQ(frame->queries[0].nTrCode, kInitQueryFirstTR);
  EXPECT_EQ(frame->queries[0].nBodyLen, 103);
  EXPECT_EQ(frame->queries[1].nTrCode, kInitQuerySecondTR);
  EXPECT_EQ(frame->queries[1].nBodyLen, 55);
  for (const Query& q : frame->queries) {
    EXPECT_EQ(q.body.substr(0, 5), std::string("8888\0", 5)) << "broker id at 0";
    EXPECT_EQ(q.body.substr(11, 7), std::string("user01\0", 7)) << "log-in id at 11";
    EXPECT_EQ(q.body.find_first_not_of('\0', 17), std::string::npos) << "the rest is zero";
  }
  EXPECT_EQ(frame->queries[0].hWnd, frame->queries[1].hWnd);
  EXPECT_FALSE(::IsWindow(frame->queries[0].hWnd)) << "the query window has gone with its thread";
}

TEST_F(MainFrameTest, ARefusedStartUpQueryFinishesWithSuccessAtOnce) {
  rttest::LoadDemoSymbols(".");
  auto* frame = new QueryFrame;
  frame->nAccept = 0;
  Load(frame);
  EXPECT_EQ(frame->ShowInitProgress(), 1);
  EXPECT_EQ(frame->queries.size(), 1u) << "no second query after a refused first one";
}

// Answers the first message box of this thread that shows up (its text is the child
// with id 0xFFFF) with OK, keeping its text.
std::vector<std::string> g_boxTexts;

BOOL CALLBACK AnswerBox(HWND hWnd, LPARAM) {
  HWND hText = ::GetDlgItem(hWnd, 0xFFFF);
  if (hText == nullptr || !::IsWindowVisible(hWnd)) return TRUE;
  char text[1024] = {0};
  ::GetWindowText(hText, text, sizeof text);
  g_boxTexts.push_back(text);
  ::PostMessage(hWnd, WM_COMMAND, IDOK, 0);
  return FALSE;
}

void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0); }

TEST_F(MainFrameTest, ABadCodeTableEndsTheStartUpWithItsMessageNamingEachFile) {
  g_boxTexts.clear();
  auto* frame = new QueryFrame;
  Load(frame);
  AfxGetApp()->m_pMainWnd = frame;  // the box is the main window's
  // A folder whose exchange list is empty, as a failed download leaves it.
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  char tmpl[] = "/tmp/codeload.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string folder = tmpl;
  ASSERT_EQ(::mkdir((folder + "/Table").c_str(), 0755), 0);
  std::FILE* f = std::fopen((folder + "/Table/exchange.tbl").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, LookForBox);
  const int result = frame->ShowInitProgress();
  ::KillTimer(nullptr, timer);
  ASSERT_EQ(::chdir(here), 0);
  std::remove((folder + "/Table/exchange.tbl").c_str());
  ::rmdir((folder + "/Table").c_str());
  ::rmdir(folder.c_str());

  EXPECT_EQ(result, 0);
  EXPECT_TRUE(frame->queries.empty()) << "no query without code tables";
  ASSERT_EQ(g_boxTexts.size(), 1u);
  CString first;
  first.LoadString(63317);
  EXPECT_EQ(g_boxTexts[0].rfind(std::string(first), 0), 0u) << g_boxTexts[0];
  EXPECT_NE(g_boxTexts[0].find("./Table/exchange.tbl: holds no whole record"), std::string::npos) << g_boxTexts[0];
}

}  // namespace
