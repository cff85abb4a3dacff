#pragma once
// Hand-made portfolio entries (result points with their signals and bars) and the portfolio
// window opened as the chart shell opens it, its dialogs and messages answered by the test.
// Each case works in a folder of its own: the window keeps its rectangle in .\RptWnd.ini.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formulacore/backtest.h"
#include "formulacore/engine.h"
#include "legacykit.h"
#include "stratlab/graphs/savedreport.h"
#include "stratlab/graphs/simulationgraphrecords.h"
#include "stratlab/graphs/systemportfoliolistdlg.h"
#include "stratlab/reports/systemportfolioreportwnd.h"
#include "stratlab/shell/chartview.h"

namespace portfolio_fixture {

namespace fs = std::filesystem;

// One result point: its date, time (hhmm), equity and signals {kind, quantity}.
struct Point {
  int date;
  int time;
  double equity;
  std::vector<std::pair<int, int>> signals = {};
};

inline int64_t Stamp(int date, int time) { return static_cast<int64_t>(date) * 10000000000LL + time * 1000000LL; }

// A loaded-report-like entry owning its points and bars.
inline SavedReport* MakeEntry(const std::vector<Point>& points, const char* money = "元", char market = '0') {
  auto* entry = new SavedReport;
  entry->nMajor = 3;
  entry->nMinor = 8;
  entry->BasicData.MoneyName = money;
  entry->BasicData.MarketKind = market;
  entry->BasicData.ExchangeRate = 1;
  entry->BasicData.BasePrice = 1;
  entry->BasicData.SystemName = "S";
  entry->pResults = new CPtrArray;
  entry->pBars = new CArrayEx<DATA_OBJECT>;
  entry->pBars->SetSize(static_cast<int32_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    auto* point = new SIGNAL_RESULT{Stamp(p.date, p.time), p.equity, 0, nullptr, nullptr};
    if (!p.signals.empty()) {
      point->Fills = new CPtrArray;
      for (const auto& [kind, quantity] : p.signals) {
        auto* signal = new SIGNAL_CORE();
        signal->Type = kind;
        signal->Contracts = quantity;
        point->Fills->Add(signal);
      }
    }
    entry->pResults->Add(point);
    (*entry->pBars)[static_cast<int32_t>(i)].businessDate = p.date;
    (*entry->pBars)[static_cast<int32_t>(i)].secondKey = point->Stamp;
  }
  return entry;
}

// Rows of a period list as {date, result, total}.
struct Row {
  int date;
  double result, total;
  bool operator==(const Row& o) const {
    return date == o.date && std::fabs(result - o.result) < 1e-9 && std::fabs(total - o.total) < 1e-9;
  }
};
inline std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << "{" << r.date << ", " << r.result << ", " << r.total << "}";
}
inline std::vector<Row> Rows(const CPtrArray* list) {
  std::vector<Row> rows;
  if (list == nullptr) return rows;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    const auto* r = static_cast<const GRAPH_PERIOD_PROFIT*>(list->GetAt(i));
    rows.push_back({r->Date, r->Result, r->Total});
  }
  return rows;
}

// The window with its dialogs, messages, export path and printing answered by the test.
class AnsweredPortfolio : public CSystemPortfolioReportWnd {
 public:
  std::function<INT_PTR(CSystemPortfolioListDlg&)> listDialog;
  CString exportPath;
  std::vector<std::string> messages;
  std::vector<std::vector<std::string>> printed;  // text, document name, heading
  std::vector<const SavedReport*> shownReports;

 protected:
  INT_PTR RunListDialog(CSystemPortfolioListDlg& dialog) override {
    return listDialog ? listDialog(dialog) : IDCANCEL;
  }
  CString AskExportPath() override { return exportPath; }
  void ShowMessage(const CString& strText) override { messages.emplace_back(strText.GetString()); }
  BOOL PrintReportText(const CString& strText, LPCSTR lpszDoc, LPCSTR lpszHeading) override {
    printed.push_back({strText.GetString(), lpszDoc, lpszHeading});
    return TRUE;
  }
  void RunEntryReport(SavedReport& entry) override { shownReports.push_back(&entry); }
};

class PortfolioFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("portfolio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
  }
  void TearDown() override {
    // Every window the test opened, not only the last.
    for (HWND opened : opened_)
      if (::IsWindow(opened)) ::DestroyWindow(opened);
    if (CWnd* open = CStratlabChart::GetReportWindow(3)) open->DestroyWindow();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
    fs::current_path(saved_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // An answered window made as the shell makes its own.
  AnsweredPortfolio* OpenAnswered() {
    auto* window = new AnsweredPortfolio;
    if (!window->CreatePopUpWnd(reinterpret_cast<CSystemPortfolioReportWnd**>(&window_))) return nullptr;
    window_ = window;
    windowHandle_ = window->GetSafeHwnd();
    opened_.push_back(windowHandle_);
    window->ShowWindow(SW_SHOW);
    return window;
  }

  fs::path saved_, dir_;
  HINSTANCE savedResources_ = nullptr;
  AnsweredPortfolio* window_ = nullptr;
  HWND windowHandle_ = nullptr;
  std::vector<HWND> opened_;
};

}  // namespace portfolio_fixture
