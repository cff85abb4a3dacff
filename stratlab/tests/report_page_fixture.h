#pragma once
// A page of the performance report inside a report tab of its own, working in a folder of its
// own while it lives, and what the page cases share: the refresh with a report record, the
// texts of a grid's cells, a click on a cell and a picture of the page. A member of a case's
// fixture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "chart_fixture.h"
#include "legacykit.h"
#include "legacytable.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/reports/performancereport.h"
#include "stratlab/reports/systemperformancereporttab.h"
#include "widgetlegacy/common.h"

namespace charttests {

class ReportPage {
 public:
  ReportPage() {
    App();
    widgetlegacy::InitWidgetLegacy();
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() / ("report_page_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~ReportPage() {
    if (tab_.GetSafeHwnd()) tab_.DestroyWindow();
    if (parent_.GetSafeHwnd()) parent_.DestroyWindow();
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The tab of cx x cy with the page selected, refreshed once as the window does first.
  void Open(int nPage, int cx, int cy) {
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, cx, cy), nullptr, 0));
    ASSERT_TRUE(tab_.CreateReportTab(&parent_, 10000));
    tab_.MoveWindow(0, 0, cx, cy);
    tab_.SetActiveView(nPage);
    Refresh(kReportPageFirst);
  }
  void Refresh(LPARAM flags) {
    tab_.SendMessage(WM_TIV_PERFORMANCE_UPDATE, reinterpret_cast<WPARAM>(&record), flags);
  }
  static std::string Cell(CUGCtrl& grid, int col, LONG row) {
    CString text;
    grid.QuickGetText(col, row, &text);
    return text.GetString();
  }
  // A left click on the cell: data cells lie in the grid area, headings in the top heading.
  static void Click(CUGCtrl& grid, int col, LONG row) {
    CRect cell;
    grid.GetCellRect(col, row, &cell);
    CPoint point = cell.CenterPoint();
    CWnd* area = row < 0 ? static_cast<CWnd*>(grid.m_CUGTopHdg) : static_cast<CWnd*>(grid.m_CUGGrid);
    area->ClientToScreen(&point);
    platform::test::InjectClick(platform::test::Button::Left, point.x, point.y);
    platform::test::PumpMessages();
  }
  void Show() {
    parent_.ShowWindow(SW_SHOWNA);
    platform::test::PumpMessages();
  }
  // screenshots/stratlab/reports/<folder>/<name>.
  void Picture(const char* lpszFolder, const char* lpszName) {
    Show();
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "reports" / lpszFolder;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / lpszName).string()));
  }

  CSystemPerformanceReportTab& Tab() { return tab_; }
  CWnd& Parent() { return parent_; }
  CWnd* View(int nPage) { return tab_.GetView(nPage); }

  PERFORMANCE_DATA record{};

 private:
  CWnd parent_;
  CSystemPerformanceReportTab tab_;
  std::filesystem::path previous_, folder_;
};

}  // namespace charttests
