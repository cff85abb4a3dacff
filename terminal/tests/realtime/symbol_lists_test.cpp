// The code selectors' two shared lists: made by the frame after the recent symbols are
// mapped, handed out by 1569 and 1570, the local one over the mapped jongcombo.dat, and
// destroyed with the frame; a selector finds them and hides them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/mainframe/mainframe.h"
#include "platform/testing/display.h"
#include "support/mainframe_fixture.h"
#include "support/realtime_fixture.h"
#include "symbolpick/codeselect.h"

namespace {

class SymbolListTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    rttest::LoadDemoSymbols(folder_->Path());
  }
  void TearDown() override {
    MainFrameTest::TearDown();
    rttest::UnloadSymbols();
  }
};

TEST_F(SymbolListTest, TheFrameAnswersWithItsTwoCodeListsAndDestroysThem) {
  auto* frame = new termtest::NoGreeksFrame;
  Load(frame);
  const HWND hFrame = frame->GetSafeHwnd();
  EXPECT_EQ(::SendMessage(hFrame, WM_TIV_GET_FRAME_BLOCK_A, 0, 0), 0);  // not made before the log-in completes
  frame->OpenRecentSymbolFiles();
  auto* local = reinterpret_cast<LOCAL_HISTORY_FILE*>(::SendMessage(hFrame, WM_TIV_GET_FRAME_VALUE_A, 0, 0));
  ASSERT_NE(local, nullptr);
  // A symbol recorded before the lists are made is listed at once.
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord("m2705", 1);
  ASSERT_NE(pCode, nullptr);
  std::memcpy(local->records[0].szCode, pCode->szCode, 31);
  std::memcpy(local->records[0].szName, pCode->szName, 21);
  frame->CreateSymbolLists();

  auto* total = DYNAMIC_DOWNCAST(CCodeSelectList, reinterpret_cast<CWnd*>(::SendMessage(hFrame, WM_TIV_GET_FRAME_BLOCK_A, 0, 0)));
  auto* recent = DYNAMIC_DOWNCAST(CCodeSelectList, reinterpret_cast<CWnd*>(::SendMessage(hFrame, WM_TIV_GET_FRAME_BLOCK_B, 0, 0)));
  ASSERT_NE(total, nullptr);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(total->GetListMode(), 0);
  EXPECT_EQ(recent->GetListMode(), 1);
  EXPECT_EQ(recent->GetFileMapPtr(), local);
  EXPECT_GT(total->GetGrid().GetNumberRows(), 0);
  EXPECT_EQ(recent->GetGrid().GetNumberRows(), 2);  // m2705 and the delete-all row
  for (CCodeSelectList* pList : {total, recent}) {
    EXPECT_EQ(::GetParent(pList->GetSafeHwnd()), nullptr);
    EXPECT_NE(pList->GetExStyle() & WS_EX_TOOLWINDOW, 0u);
    EXPECT_FALSE(pList->IsWindowVisible());
  }

  // A selector of a window of the frame takes the local list as its message window.
  AfxGetApp()->m_pMainWnd = frame;
  {
    CJongCodeSelect selector;
    ASSERT_TRUE(selector.Create(frame, CRect(0, 0, 200, 22), 100, nullptr, frame, 0));
    EXPECT_EQ(recent->GetMsgProcessWnd(), &selector);
    selector.DestroyWindow();
    EXPECT_EQ(recent->GetMsgProcessWnd(), nullptr);
  }
  AfxGetApp()->m_pMainWnd = nullptr;

  const HWND hTotal = total->GetSafeHwnd(), hRecent = recent->GetSafeHwnd();
  ::DestroyWindow(hFrame);
  platform::test::PumpMessages();
  EXPECT_FALSE(::IsWindow(hTotal));
  EXPECT_FALSE(::IsWindow(hRecent));
}

}  // namespace
