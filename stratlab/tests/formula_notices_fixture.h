#pragma once
// Chart frames with applied formulas, the process's notice window, and a main window that
// answers the message boxes of the formula checks with a chosen button and records them.
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "chart_fixture.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/system.h"
#include "stratlab/shell/formulanotify.h"

namespace charttests {

// A formula object whose file state and re-application the test decides.
class TestFormula : public CFormulaChart {
 public:
  TestFormula(int nKind, const char* lpszName, const char* lpszPath) : CFormulaChart(nKind, Identity(lpszName, lpszPath)) {}
  static _FORMULA_BASICINFO Identity(const char* lpszName, const char* lpszPath) {
    _FORMULA_BASICINFO f;
    f.name = lpszName;
    f.path = lpszPath;
    f.kind = 1;
    return f;
  }
  int state = 0;
  bool body = true;
  int* reapplied = nullptr;
  BOOL HasFormulaBody() override { return body; }
  int GetChartInfoState() override { return state; }
  void Reapply() override {
    if (reapplied) ++*reapplied;
  }
  int ModifyCheckFormula() override {
    if (reapplied) ++*reapplied;
    return 1;
  }
};

class TestStrategy : public CSystem {
 public:
  TestStrategy(const char* lpszName, const char* lpszPath)
      : CSystem(FORMULA_OBJECT_STRATEGY, TestFormula::Identity(lpszName, lpszPath)) {}
  BOOL HasFormulaBody() override { return TRUE; }
  int GetChartInfoState() override { return 0; }
  void Reapply() override {}
  // A result whose signal table holds the positions after each bar.
  void SetPositions(const std::vector<int>& positions) {
    bars_.assign(positions.size(), SIGNAL_RESULT{});
    table_.RemoveAll();
    for (size_t i = 0; i < positions.size(); ++i) {
      bars_[i].Stamp = static_cast<int64_t>(i) + 1;
      bars_[i].Position = positions[i];
      table_.Add(&bars_[i]);
    }
    result_.RemoveAll();
    result_.Add(&table_);
    m_pResultList = &result_;
  }

 private:
  std::vector<SIGNAL_RESULT> bars_;
  CPtrArray table_, result_;
};

// Answers every message box with `answer` (the queued `answers` first, in order) and keeps
// its text.
class AnsweringMainWnd : public CWnd {
 public:
  int answer = IDNO;
  std::vector<int> answers;
  std::vector<std::string> texts;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_SHOW_MESSAGE) return CWnd::WindowProc(message, wParam, lParam);
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    texts.emplace_back(info && info->lpszText ? info->lpszText : "");
    if (answers.empty()) return answer;
    const int next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
};

class FormulaChartTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    main_.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    savedMain_ = App().m_pMainWnd;
    App().m_pMainWnd = &main_;
  }
  void TearDown() override {
    App().m_pMainWnd = savedMain_;
    main_.DestroyWindow();
    ChartTest::TearDown();
  }
  // A real-time frame with nCanvases canvases.
  TestFrame* FrameWithCanvases(int nCanvases, int nMode = CHARTMODE_REALTIME) {
    TestFrame* frame = MakeFrame(nMode);
    for (int i = 0; frame && i < nCanvases; ++i) frame->CreateCanvas(1, 0);
    return frame;
  }
  static TestFormula* Apply(CCanvas* canvas, int nKind, const char* lpszName, const char* lpszPath) {
    auto* formula = new TestFormula(nKind, lpszName, lpszPath);
    canvas->AddFormulaObject(formula);
    return formula;
  }
  static std::vector<std::string> Paths(CCanvas* canvas) {
    std::vector<std::string> paths;
    CObList* list = canvas->GetFormulaObjects();
    for (POSITION pos = list->GetHeadPosition(); pos;)
      paths.emplace_back(static_cast<CFormulaChart*>(list->GetNext(pos))->GetFormulaPath().GetString());
    return paths;
  }

  AnsweringMainWnd main_;
  CWnd* savedMain_ = nullptr;
};

}  // namespace charttests
