// The fill-style dialog: duplicate and same-plot refusals, widths, row commands, OK and
// Cancel, run modally and headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "formulaui/dialogs.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "toolkitex/xtcolor.h"

namespace fillstyledlg_tests {

namespace fs = std::filesystem;
using formulaui_test::DialogDriver;

const fs::path g_startDir = fs::current_path();
std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back(text ? text : "");
  return IDOK;
}

std::string Res(UINT id) {
  CResrcSwitcher switcher;
  return switcher.LoadString(id).GetString();
}

void Click(CDialog& d, int id) {
  d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->GetSafeHwnd()));
}

std::string Row(CFillStyleSetDlg& d, int row) {
  CString text;
  d.m_list.GetText(row, text);
  return text.GetString();
}

bool Enabled(CDialog& d, int id) {
  d.SendMessage(WM_KICKIDLE);
  return d.GetDlgItem(id)->IsWindowEnabled() != FALSE;
}

class FillStyles : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
    for (const char* name : {"A", "B", "", "C", "a"}) {
      auto* plot = new FormulaPlotProperty;
      plot->name = name;
      plots_.Add(plot);
    }
    auto* fill = new FormulaFillStyle;
    fill->text1 = "B";
    fill->number1 = 1;
    fill->text2 = "A";
    fill->number2 = RGB(0, 0, 255);
    fill->number3 = 1;
    fill->text3 = "kept";
    fills_.Add(fill);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    for (INT_PTR i = 0; i < plots_.GetSize(); ++i) delete static_cast<FormulaPlotProperty*>(plots_[i]);
    for (INT_PTR i = 0; i < fills_.GetSize(); ++i) delete static_cast<FormulaFillStyle*>(fills_[i]);
  }
  // Opens the dialog as the plot page does: the plots shared, the fills copied.
  INT_PTR Run(CFillStyleSetDlg& dlg, std::function<void(CFillStyleSetDlg&)> script) {
    dlg.m_indicator.plots = &plots_;
    dlg.m_indicator.fillStyles = new CPtrArray;
    for (INT_PTR i = 0; i < fills_.GetSize(); ++i)
      dlg.m_indicator.fillStyles->Add(new FormulaFillStyle(*static_cast<FormulaFillStyle*>(fills_[i])));
    driver_.Arm([&](CDialog& d) { script(dynamic_cast<CFillStyleSetDlg&>(d)); });
    CResrcSwitcher switcher;
    return switcher.DoModal(&dlg);
  }
  static void Choose(CFillStyleSetDlg& d, int first, int relation, int second) {
    d.m_first.SetCurSel(first);
    d.m_relation.SetCurSel(relation);
    d.m_second.SetCurSel(second);
  }
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  DialogDriver driver_;
  CPtrArray plots_, fills_;
};

TEST_F(FillStyles, AddRefusesRepeatsAndOnePlotTwice) {
  CFillStyleSetDlg dlg;
  EXPECT_EQ(Run(dlg,
                [&](CFillStyleSetDlg& d) {
                  ASSERT_EQ(d.m_first.GetCount(), 4) << "named plots only";
                  ASSERT_EQ(d.m_list.GetCount(), 1);
                  EXPECT_EQ(Row(d, 0), "B|>|A|16711680|1");
                  EXPECT_FALSE(Enabled(d, IDC_FILL_CHANGE));
                  EXPECT_FALSE(Enabled(d, IDC_FILL_DELETE));
                  const struct {
                    int first, relation, second;
                    UINT refusal;  // 0: accepted
                  } cases[] = {{0, 0, 1, 20087}, {1, 1, 0, 20087}, {0, 1, 1, 0}, {0, 0, 3, 20088}, {2, 0, 2, 20088}};
                  for (const auto& c : cases) {
                    g_boxes.clear();
                    const int rows = d.m_list.GetCount();
                    Choose(d, c.first, c.relation, c.second);
                    Click(d, IDC_FILL_ADD);
                    if (c.refusal != 0) {
                      ASSERT_EQ(g_boxes.size(), 1u) << c.first << c.relation << c.second;
                      EXPECT_EQ(g_boxes[0], Res(c.refusal));
                      EXPECT_EQ(d.m_list.GetCount(), rows);
                    } else {
                      EXPECT_TRUE(g_boxes.empty());
                      EXPECT_EQ(d.m_list.GetCount(), rows + 1);
                    }
                  }
                  EXPECT_EQ(Row(d, 1), "A|>|B|0|0");
                  Choose(d, 2, 0, 0);
                  d.m_width.SetCurSel(3);
                  d.m_picker->SetColor(RGB(255, 0, 0));
                  Click(d, IDC_FILL_ADD);
                  EXPECT_EQ(Row(d, 2), "C|<|A|255|15") << "the fourth width shows 15";
                  EXPECT_EQ(static_cast<FormulaFillStyle*>(d.m_list.GetItemDataPtr(2))->number3, 3);

                  d.m_list.SetCurSel(0);
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILL_LIST, LBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(d.m_list.GetSafeHwnd()));
                  EXPECT_TRUE(Enabled(d, IDC_FILL_CHANGE));
                  EXPECT_TRUE(Enabled(d, IDC_FILL_DELETE));
                  EXPECT_EQ(d.m_first.GetCurSel(), 1) << "the row's plots are chosen";
                  EXPECT_EQ(d.m_second.GetCurSel(), 0);
                  EXPECT_EQ(d.m_relation.GetCurSel(), 1);
                  EXPECT_EQ(d.m_width.GetCurSel(), 1);
                  EXPECT_EQ(d.m_picker->GetColor(), RGB(0, 0, 255));
                  const fs::path dir = g_startDir / "screenshots" / "formulaui";
                  fs::create_directories(dir);
                  d.ShowWindow(SW_SHOW);
                  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
                  EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), (dir / "fillstyle.png").string()));

                  g_boxes.clear();
                  d.m_width.SetCurSel(2);
                  Click(d, IDC_FILL_CHANGE);
                  EXPECT_TRUE(g_boxes.empty()) << "the changed row is no repeat of itself";
                  EXPECT_EQ(Row(d, 0), "B|>|A|16711680|2");
                  Choose(d, 0, 1, 1);
                  Click(d, IDC_FILL_CHANGE);
                  ASSERT_EQ(g_boxes.size(), 1u) << "a change repeating another row";
                  EXPECT_EQ(g_boxes[0], Res(20087));
                  d.SendMessage(WM_COMMAND, IDOK);
                }),
            IDOK);
  ASSERT_NE(dlg.m_indicator.fillStyles, nullptr);
  ASSERT_EQ(dlg.m_indicator.fillStyles->GetSize(), 3);
  const auto* first = static_cast<FormulaFillStyle*>(dlg.m_indicator.fillStyles->GetAt(0));
  EXPECT_EQ(first->number3, 2);
  EXPECT_EQ(std::string(first->text3), "kept");
  EXPECT_EQ(std::string(static_cast<FormulaFillStyle*>(dlg.m_indicator.fillStyles->GetAt(2))->text1), "C");
}

TEST_F(FillStyles, DeleteThenOkEmptiesAndCancelDiscards) {
  CFillStyleSetDlg emptied;
  EXPECT_EQ(Run(emptied,
                [&](CFillStyleSetDlg& d) {
                  d.m_list.SetCurSel(0);
                  Click(d, IDC_FILL_DELETE);
                  EXPECT_EQ(d.m_list.GetCount(), 0);
                  EXPECT_FALSE(Enabled(d, IDC_FILL_DELETE));
                  d.SendMessage(WM_COMMAND, IDOK);
                }),
            IDOK);
  ASSERT_NE(emptied.m_indicator.fillStyles, nullptr);
  EXPECT_EQ(emptied.m_indicator.fillStyles->GetSize(), 0);

  CFillStyleSetDlg cancelled;
  EXPECT_EQ(Run(cancelled,
                [&](CFillStyleSetDlg& d) {
                  Choose(d, 0, 1, 1);
                  Click(d, IDC_FILL_ADD);
                  d.SendMessage(WM_COMMAND, IDCANCEL);
                }),
            IDCANCEL);
  EXPECT_EQ(cancelled.m_indicator.fillStyles, nullptr);
  ASSERT_EQ(fills_.GetSize(), 1) << "the indicator keeps its list";
  EXPECT_EQ(std::string(static_cast<FormulaFillStyle*>(fills_[0])->text1), "B");
}

}  // namespace fillstyledlg_tests
