// The canvas's loading progress on simulation charts and its file dialogs with the folders
// they remember.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "stratlab/canvas/canvas.h"
#include "chart_fixture.h"
#include "platform/afxcdlg.h"
#include "widgetlegacy/dialogs.h"

namespace canvas_loading_test {

// A canvas whose file dialogs answer with the path the test gives (empty: cancelled) and keep
// the folder each opened in.
class DialogCanvas : public CCanvas {
 public:
  std::string answer;
  std::string openedIn;
  std::string filter;
  // Stands in for the modal dialog, so the tests run without a user. The starting folder is
  // recorded before the cancel check, which lets a test read openedIn even when answer is empty.
  // An accepted answer is written into the dialog's own file buffer, where a caller looks for the
  // chosen path; snprintf cuts it at nMaxFile instead of overrunning.
  INT_PTR RunFileDialog(CFileDialog& dialog) override {
    openedIn = dialog.m_ofn.lpstrInitialDir ? dialog.m_ofn.lpstrInitialDir : "";
    if (answer.empty()) return IDCANCEL;
    std::snprintf(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile, "%s", answer.c_str());
    return IDOK;
  }
};

class DialogFrame : public charttests::TestFrame {
 protected:
  // The static_cast in the fixture's Make relies on this override returning a DialogCanvas.
  CCanvas* NewCanvasObject() override { return new DialogCanvas; }
};

class CanvasLoadingTest : public charttests::ChartTest {
 protected:
  // Gives null when the frame could not be made, so each test asserts the result before using it.
  DialogCanvas* Make(int nMode) {
    auto* frame = MakeFrame<DialogFrame>(nMode);
    return frame ? static_cast<DialogCanvas*>(frame->CreateCanvas(1, 0)) : nullptr;
  }
  // Builds the header of one reply page. nCount is what the request asked for, nReceived what this
  // page brought; cMore is a character, '1' while more pages follow and '0' on the last.
  static BAR_REPLY_HEADER Page(int nCount, int nStart, int nEnd, char cMore, int nReceived) {
    BAR_REPLY_HEADER page{};
    std::strcpy(page.request.code, "cu2701");
    page.request.periodKind = 1;
    page.request.count = nCount;
    page.request.startDate = nStart;
    page.request.endDate = nEnd;
    page.morePages = cMore;
    page.count = nReceived;
    return page;
  }
};

TEST_F(CanvasLoadingTest, TheProgressMaximumFollowsTheRequest) {
  // Each expected maximum is the request's length in days or bars plus 100: 10 bars of 20 days
  // give 200 + 100 = 300. A date range counts both ends, so 28 February to 1 March 2026 is 2 days
  // and gives 102.
  struct Case {
    int kind, count, start, end, maximum;
  } cases[] = {{4, 10, 0, 0, 300},              // 10 bars of kind 4, 20 days each
               {3, 10, 0, 0, 150},              // 5 days each
               {5, 2, 0, 0, 580},               // 240 days each
               {1, 50, 0, 0, 150},              // one each
               {1, 0, 20261201, 20261210, 110},  // nine days: 10 and 100
               {1, 0, 20260228, 20260301, 102}};
  for (const Case& c : cases) {
    BAR_REQUEST request{};
    request.periodKind = c.kind;
    request.count = c.count;
    request.startDate = c.start;
    request.endDate = c.end;
    EXPECT_EQ(CCanvas::GetProgressMaximum(request), c.maximum) << c.kind << " " << c.count << " " << c.start;
  }
}

TEST_F(CanvasLoadingTest, ProgressShowsOnSimulationChartsOnlyAndEndsWithTheLoad) {
  DialogCanvas* normal = Make(CHARTMODE_REALTIME);
  ASSERT_NE(normal, nullptr);
  // With no dates the request is measured by its count: 50 bars make the maximum 150.
  BAR_REPLY_HEADER page = Page(50, 0, 0, '1', 20);
  EXPECT_EQ(normal->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 1, reinterpret_cast<LPARAM>(&page)), 1);
  EXPECT_EQ(normal->GetProgressWnd(), nullptr) << "a normal chart shows no progress";

  DialogCanvas* simulation = Make(CHARTMODE_SIMULATION);
  ASSERT_NE(simulation, nullptr);
  EXPECT_EQ(simulation->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 1, reinterpret_cast<LPARAM>(&page)), 1);
  widgetlegacy::CProgressWnd* progress = simulation->GetProgressWnd();
  ASSERT_NE(progress, nullptr);
  ASSERT_NE(progress->GetSafeHwnd(), nullptr);
  EXPECT_EQ(progress->GetMaxCount(), 150);
  EXPECT_EQ(progress->GetProgressPos(), 20) << "by count: the bars received";
  // The same page sent again adds its 20 bars to the position, so it moves from 20 to 40.
  simulation->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 1, reinterpret_cast<LPARAM>(&page));
  EXPECT_EQ(progress->GetProgressPos(), 40);
  // A last page jumps to the maximum; adding its 20 bars would only reach 60.
  page.morePages = '0';
  simulation->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 1, reinterpret_cast<LPARAM>(&page));
  EXPECT_EQ(progress->GetProgressPos(), 150) << "the last page completes it";

  // Taken as a baseline so that the checks below count only the notices sent after this point.
  const int ended = host_.endRequests;
  // A first parameter of 0 ends the load, and a nonzero second one marks it as failed. The
  // progress window goes either way, but only an end with 0 reaches the host.
  EXPECT_EQ(simulation->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 0, 99), 1);
  EXPECT_EQ(simulation->GetProgressWnd(), nullptr);
  EXPECT_EQ(host_.endRequests, ended) << "a failed load does not end the host's request";
  simulation->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 1, reinterpret_cast<LPARAM>(&page));
  simulation->SendMessage(WM_SYSTRADE_LOAD_PROGRESS, 0, 0);
  EXPECT_EQ(host_.endRequests, ended + 1);
}

TEST_F(CanvasLoadingTest, TheChartFormDialogStartsInTheBasicFolderThenTheLastUsedOne) {
  DialogCanvas* canvas = Make(CHARTMODE_REALTIME);
  ASSERT_NE(canvas, nullptr);
  const CString basic = canvas->GetBasicFormPath(0);
  // The later of the two separators ends the folder, so either slash style works.
  const CString basicFolder = basic.Left(std::max(basic.ReverseFind('\\'), basic.ReverseFind('/')));
  EXPECT_TRUE(canvas->AskChartFormFile(0).IsEmpty()) << "cancelled";
  EXPECT_EQ(canvas->openedIn, std::string(basicFolder));

  char here[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, here);
  // The path is only text to the test dialog, so neither folder nor file has to exist.
  const std::string chosen = std::string(here) + "\\forms\\mine.qcf";
  canvas->answer = chosen;
  EXPECT_EQ(std::string(canvas->AskChartFormFile(1)), chosen);
  // An empty answer cancels again, yet the dialog still opens in the folder of the file accepted
  // before. That choice was made with argument 1 and this call passes 0, so both share the
  // remembered folder.
  canvas->answer.clear();
  canvas->AskChartFormFile(0);
  EXPECT_EQ(canvas->openedIn, std::string(here) + "\\forms");
  char after[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, after);
  EXPECT_STREQ(after, here) << "the dialogs leave the current directory as it was";

  // Chart data: the folder of string 60978 under the current directory, and the file's title.
  EXPECT_EQ(std::string(canvas->GetChartDataFolder()), std::string(here) + "\\DATA\\CHARTFORM-DATA");
  // The title is the file name without folder and extension.
  canvas->answer = std::string(here) + "\\DATA\\CHARTFORM-DATA\\run1.ssd";
  EXPECT_FALSE(canvas->AskChartDataFile(1, 1).IsEmpty());
  EXPECT_EQ(std::string(canvas->GetChartDataTitle()), "run1");
}

}  // namespace canvas_loading_test
