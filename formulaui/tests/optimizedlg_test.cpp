// The signal optimisation dialog in its range and value modes, run modally and headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "formulaui/dialogs.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace optimizedlg_tests {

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

std::string Text(CDialog& d, int id) {
  CString text;
  d.GetDlgItemText(id, text);
  return text.GetString();
}

bool Shown(CDialog& d, int id) { return (d.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

void Shot(CDialog& d, const char* name) {
  d.ShowWindow(SW_SHOW);
  d.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), (dir / name).string())) << name;
}

class SignalOptimize : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
  }
  void TearDown() override { AfxSetMessageBoxHook(oldHook_); }
  INT_PTR Run(CSignalOptimizeDlg& dlg, std::function<void(CDialog&)> script) {
    driver_.Arm(std::move(script));
    CResrcSwitcher switcher;
    return switcher.DoModal(&dlg);
  }
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  DialogDriver driver_;
};

TEST_F(SignalOptimize, RangeModeShowsTheEntryAndSwitchesRows) {
  OptimizeInput entry;
  entry.name = "Length";
  entry.value = 5;
  entry.start = 1;
  entry.end = 5;
  entry.step = 1;
  CSignalOptimizeDlg dlg;
  dlg.m_nMode = 1;
  dlg.m_pEntry = &entry;
  EXPECT_EQ(Run(dlg,
                [&](CDialog& d) {
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_NAME), "Length");
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_VALUE), "5");
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_START), "1");
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_END), "5");
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_STEP), "1");
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_LABEL), Res(20084));
                  EXPECT_TRUE(Shown(d, IDC_OPTIMIZE_VALUE));
                  EXPECT_FALSE(Shown(d, IDC_OPTIMIZE_START));
                  EXPECT_FALSE(Shown(d, IDC_OPTIMIZE_STEP));
                  Shot(d, "signaloptimize_value.png");
                  d.CheckDlgButton(IDC_OPTIMIZE_USE, BST_CHECKED);
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_USE, BN_CLICKED),
                                reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_OPTIMIZE_USE)->GetSafeHwnd()));
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_LABEL), Res(20085));
                  EXPECT_FALSE(Shown(d, IDC_OPTIMIZE_VALUE));
                  EXPECT_TRUE(Shown(d, IDC_OPTIMIZE_START) && Shown(d, IDC_OPTIMIZE_END) && Shown(d, IDC_OPTIMIZE_STEP));
                  EXPECT_EQ(::GetFocus(), d.GetDlgItem(IDC_OPTIMIZE_START)->GetSafeHwnd());
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_VALUE), "5") << "the value text stays";
                  Shot(d, "signaloptimize_range.png");
                  d.SetDlgItemText(IDC_OPTIMIZE_START, "2.5");
                  d.SetDlgItemText(IDC_OPTIMIZE_END, "x");
                  d.SetDlgItemText(IDC_OPTIMIZE_STEP, "0.50");
                  d.SendMessage(WM_COMMAND, IDOK);
                }),
            IDOK);
  EXPECT_EQ(entry.use, 1);
  EXPECT_DOUBLE_EQ(entry.start, 2.5);
  EXPECT_DOUBLE_EQ(entry.end, 0) << "a text that is no number";
  EXPECT_DOUBLE_EQ(entry.step, 0.5);
  EXPECT_DOUBLE_EQ(entry.value, 5);
  EXPECT_TRUE(g_boxes.empty());

  entry.use = 0;
  entry.value = 10.5;
  CSignalOptimizeDlg again;
  again.m_nMode = 1;
  again.m_pEntry = &entry;
  EXPECT_EQ(Run(again,
                [&](CDialog& d) {
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_VALUE), "10.5");
                  d.SetDlgItemText(IDC_OPTIMIZE_VALUE, "7");
                  d.SendMessage(WM_COMMAND, IDOK);
                }),
            IDOK);
  EXPECT_EQ(entry.use, 0);
  EXPECT_DOUBLE_EQ(entry.value, 7);
  EXPECT_DOUBLE_EQ(entry.start, 2.5) << "the range is kept when not ticked";
}

TEST_F(SignalOptimize, ValueModeRefusesBlanks) {
  FormulaInput input{"Length", "10.000"};
  CSignalOptimizeDlg dlg;
  dlg.m_nMode = 0;
  dlg.m_pInput = &input;
  EXPECT_EQ(Run(dlg,
                [&](CDialog& d) {
                  EXPECT_FALSE(Shown(d, IDC_OPTIMIZE_USE));
                  EXPECT_EQ(Text(d, IDC_OPTIMIZE_VALUE), "10");
                  d.SetDlgItemText(IDC_OPTIMIZE_VALUE, "   ");
                  d.SendMessage(WM_COMMAND, IDOK);
                  EXPECT_TRUE(d.ContinueModal()) << "blanks are refused";
                  ASSERT_EQ(g_boxes.size(), 1u);
                  EXPECT_EQ(g_boxes[0], Res(20137));
                  d.SetDlgItemText(IDC_OPTIMIZE_VALUE, "  Close ");
                  Shot(d, "signaloptimize_text.png");
                  d.SendMessage(WM_COMMAND, IDOK);
                }),
            IDOK);
  EXPECT_EQ(std::string(input.value), "Close");
}

}  // namespace optimizedlg_tests
