// The grid display-settings dialog: list editing by its buttons and double clicks, the buttons
// enabled by the lists' selections, and screenshots from the two language libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "formwidgets/dspsetting.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace dspsetting_test {

// The tests run the real dialog through DoModal and drive it from inside, since the call blocks
// until the dialog ends. A derived dialog fills both lists while it initializes; if it was given
// steps it runs them and ends itself at once. Without steps it stays open until a timer callback,
// which finds it through two globals, saves its picture and ends it. The fixture loads a resource
// library first, because the dialog's template and texts come from there.
class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("FormwidgetsDspTest") {}
};

// The dialog with both lists filled, then a test's steps.
class CDrivenDlg : public CScriptGridDSPSettingDlg {
 public:
  std::function<void(CDrivenDlg&)> steps;
  // The notice goes to the dialog, not the button, and SendMessage returns only after it is
  // handled, so the lists can be checked on the next line. It also arrives when the button is
  // disabled.
  void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(id)->m_hWnd)); }
  void DoubleClick(int id) {
    SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(id)->m_hWnd));
  }
  // Joins the items with a bar after each one, the last included: two items give "a|b|" and an
  // empty list gives "".
  std::string Shown() {
    std::string text;
    for (int i = 0; i < m_lstShown.GetCount(); ++i) {
      CString item;
      m_lstShown.GetText(i, item);
      text += std::string(item.GetString()) + "|";
    }
    return text;
  }

 protected:
  BOOL OnInitDialog() override {
    CScriptGridDSPSettingDlg::OnInitDialog();
    // The tests select by position, so this order matters: 0 to 3 in the offered list, of which
    // items 1 and 2 are also in the shown list.
    for (const char* item : {"代码", "名称", "现价", "涨跌"}) m_lstOffered.AddString(item);
    for (const char* item : {"名称", "现价"}) m_lstShown.AddString(item);
    if (steps) {
      steps(*this);
      // Ending the dialog during its initialization makes DoModal return IDOK without waiting for
      // input.
      EndDialog(IDOK);
    }
    return TRUE;
  }
};

// The dialog shown: its picture, and the dialog ended.
CDrivenDlg* g_shown = nullptr;
std::string g_picture;
void CALLBACK TakePicture(HWND, UINT, UINT_PTR, DWORD) {
  // The timer may fire before the dialog is visible; such a tick does nothing and a later one
  // tries again.
  if (g_shown == nullptr || !g_shown->IsWindowVisible()) return;
  CDrivenDlg* dialog = g_shown;
  // Cleared before the message pump below, which can dispatch the timer again. A second tick then
  // returns at once and does not capture or end the dialog twice.
  g_shown = nullptr;
  dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dialog->GetSafeHwnd(), g_picture)) << g_picture;
  dialog->EndDialog(IDOK);
}

// For multiple-selection lists, where index -1 addresses all items. The caret is set separately
// because it is the current item, which can differ from the selected ones.
void SelectOnly(CListBox& list, std::initializer_list<int> items, int caret) {
  list.SetSel(-1, FALSE);
  for (int i : items) list.SetSel(i, TRUE);
  list.SetCaretIndex(caret);
}

class DspSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool ready = [] {
      if (!AfxGetApp()) {
        new TestApp;  // lives as long as the process
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        AfxGetApp()->InitApplication();
      }
      return true;
    }();
    (void)ready;
    // Saved before the assertion below. If that fails, Google Test skips the test body but still
    // runs TearDown, which then restores a valid handle.
    previous_ = AfxGetResourceHandle();
    bundle_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(bundle_, nullptr);
    AfxSetResourceHandle(bundle_);
  }
  void TearDown() override {
    AfxSetResourceHandle(previous_);
    platform::test::PumpMessages();
  }
  HINSTANCE previous_ = nullptr;
  HINSTANCE bundle_ = nullptr;
};

TEST_F(DspSettingTest, TheButtonsAndDoubleClicksEditTheShownItems) {
  CDrivenDlg dialog;
  dialog.steps = [](CDrivenDlg& d) {
    SelectOnly(d.OfferedList(), {0, 1}, 1);
    d.Click(CScriptGridDSPSettingDlg::kAdd);
    EXPECT_EQ(d.Shown(), "名称|现价|代码|") << "only the item not shown yet";
    // Nothing stays selected in the shown list, but the caret is on item 1. The inserted item
    // lands there, so the place comes from the caret and not from a selection.
    d.ShownList().SetSel(-1, FALSE);
    d.ShownList().SetCaretIndex(1);
    SelectOnly(d.OfferedList(), {3}, 3);
    d.Click(CScriptGridDSPSettingDlg::kInsert);
    EXPECT_EQ(d.Shown(), "名称|涨跌|现价|代码|") << "before the current item";
    EXPECT_GT(d.ShownList().GetSel(2), 0) << "the item after the inserted one is selected";
    SelectOnly(d.ShownList(), {3}, 3);
    d.Click(CScriptGridDSPSettingDlg::kTop);
    EXPECT_EQ(d.Shown(), "代码|名称|涨跌|现价|");
    SelectOnly(d.ShownList(), {1}, 1);
    d.Click(CScriptGridDSPSettingDlg::kBottom);
    EXPECT_EQ(d.Shown(), "代码|涨跌|现价|名称|");
    // Items 0 and 2 of 代码, 涨跌, 现价, 名称 are deleted, which leaves 涨跌 and 名称.
    SelectOnly(d.ShownList(), {0, 2}, 2);
    d.DoubleClick(CScriptGridDSPSettingDlg::kShownList);
    EXPECT_EQ(d.Shown(), "涨跌|名称|") << "a double click deletes the selected items";
    d.Click(CScriptGridDSPSettingDlg::kDeleteAll);
    EXPECT_EQ(d.Shown(), "");
    SelectOnly(d.OfferedList(), {2}, 2);
    d.Click(CScriptGridDSPSettingDlg::kInsert);
    EXPECT_EQ(d.Shown(), "现价|") << "inserted at the top without a current item";
    SelectOnly(d.OfferedList(), {1}, 1);
    d.DoubleClick(CScriptGridDSPSettingDlg::kOfferedList);
    EXPECT_EQ(d.Shown(), "现价|名称|");
    // The buttons follow the selections at idle time.
    d.ShownList().SetSel(-1, FALSE);
    d.OfferedList().SetSel(-1, FALSE);
    // SetSel from code sends no notice to the dialog, so the idle message is sent by hand to bring
    // the buttons up to date.
    d.SendMessage(WM_KICKIDLE);
    EXPECT_FALSE(d.GetDlgItem(CScriptGridDSPSettingDlg::kUp)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CScriptGridDSPSettingDlg::kDelete)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(CScriptGridDSPSettingDlg::kAdd)->IsWindowEnabled());
    d.OfferedList().SetSel(0, TRUE);
    d.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(d.GetDlgItem(CScriptGridDSPSettingDlg::kInsert)->IsWindowEnabled());
    // The selection is in the offered list only, so Insert becomes available while Down, which
    // needs a shown item, stays disabled.
    EXPECT_FALSE(d.GetDlgItem(CScriptGridDSPSettingDlg::kDown)->IsWindowEnabled());
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DspSettingTest, ScreenshotsOfTheDialogFromTheTwoLanguageLibraries) {
  const std::string folder = FORMWIDGETS_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  for (const char* library : {"termres", "kitres"}) {
    HINSTANCE bundle = ::LoadLibrary((std::string(library) + ".dll").c_str());
    ASSERT_NE(bundle, nullptr) << library;
    AfxSetResourceHandle(bundle);
    CDrivenDlg dialog;
    // Both globals are set before the timer starts, so the first tick already finds them. The
    // dialog gets no steps and therefore stays open for its picture.
    g_shown = &dialog;
    g_picture = folder + "/grid_dsp_settings_" + library + ".png";
    // With a null window the system picks the timer's id, so the returned value is needed to stop
    // it. The ticks are dispatched by the message loop inside DoModal.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, TakePicture);
    EXPECT_EQ(dialog.DoModal(), IDOK) << library;
    ::KillTimer(nullptr, timer);
  }
}

}  // namespace dspsetting_test
