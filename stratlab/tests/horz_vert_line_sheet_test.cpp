// The horizontal and the vertical line's sheets: the switches that follow "数据显示", the value
// page's hidden default box, the defaults written, and the pages on screen.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "canvas_settings_fixture.h"
#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/tools/lines/horz_vert_line_sheets.h"

namespace horzvertsheettests {
namespace {

constexpr UINT kRunScript = WM_APP + 59;
// A relative name, so the file is looked for in the current folder.
constexpr const char* kFile = "AssistToolIniDefine.ini";

// Runs a test's script inside the sheet's own modal loop. Opening the sheet posts a message, its
// handler calls the script with the live sheet, and a sheet the script has not ended is then
// aborted, so DoModal returns in every case.
template <class Sheet>
class Scripted : public Sheet {
 public:
  using Sheet::Sheet;
  std::function<void(Scripted&)> script;

  // The page is activated, and the pending messages handled, before its window is fetched, so that
  // a script works on a page as a user would see it.
  CWnd* Page(int i) {
    this->GetTabCtrl().SetActivePage(i);
    platform::test::PumpMessages();
    return this->GetTabCtrl().GetPage(i);
  }
  void Press(int id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // SetCheck changes the mark without telling the parent, so the click is reported to the page by
  // hand, with the control's handle as a real click would carry it. Without that the switches that
  // depend on it would not follow.
  static void Click(CWnd* page, int id, int check) {
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(check);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
  }
  void Picture(int nPage, const char* lpszName) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "horizontal-vertical";
    std::filesystem::create_directories(dir);
    this->ShowWindow(SW_SHOW);
    Page(nPage);
    ::RedrawWindow(this->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(this->GetSafeHwnd(), (dir / lpszName).string()));
  }

 protected:
  BOOL OnInitDialog() override {
    Sheet::OnInitDialog();
    // Posted rather than called, so the script starts after the sheet has finished its set-up and
    // is in its loop.
    this->PostMessage(kRunScript);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRunScript) return Sheet::WindowProc(message, wParam, lParam);
    if (script) script(*this);
    if (this->GetSafeHwnd() && this->ContinueModal()) this->EndDialog(IDABORT);
    return 0;
  }
};

// A missing file reads as an empty text, so a search in it simply fails.
std::string FileText() {
  std::ifstream in(kFile);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Reads the control's own style bit. IsWindowVisible would also depend on its parents and report a
// shown control as hidden on a page that is not on screen.
bool Visible(CWnd* page, int id) { return (page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

class HorzVertSheetTest : public canvastests::SettingsFolderTest {
 protected:
  void SetUp() override {
    SettingsFolderTest::SetUp();
    charttests::App();
  }
  // The sheet edits a copy of the record, and the copy is taken back on IDOK alone. A cancelled or
  // aborted run therefore leaves horzRecord_ as it was.
  INT_PTR RunHorz(std::function<void(Scripted<CHorzLineSheet>&)> script) {
    Scripted<CHorzLineSheet> sheet("数据转换水平线", &horz_, nullptr);
    sheet.m_Record = horzRecord_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) horzRecord_ = sheet.m_Record;
    return result;
  }
  INT_PTR RunVert(std::function<void(Scripted<CVertLineSheet>&)> script) {
    Scripted<CVertLineSheet> sheet("数据转换垂直线", &vert_, nullptr);
    sheet.m_Record = vertRecord_;
    sheet.script = std::move(script);
    const INT_PTR result = sheet.DoModal();
    if (result == IDOK) vertRecord_ = sheet.m_Record;
    return result;
  }
  CHorizontalLine horz_;
  CVerticalLine vert_;
  // The last field is the line's value. Its fraction makes it easy to recognise in the edit box's
  // text.
  HorzLineStyle horzRecord_{0, 0, 1, 0, 101.25};
  VertLineStyle vertRecord_;
};

TEST_F(HorzVertSheetTest, TheHorizontalLinesSheetEditsStyleAndValueButNeverStoresTheValue) {
  // Each flag starts at the opposite of what is expected, so the test fails if the script never
  // runs.
  bool rightBefore = false, rightAfter = true, valueBoxShown = true;
  CString shown;
  EXPECT_EQ(RunHorz([&](Scripted<CHorzLineSheet>& s) {
              CWnd* style = s.Page(0);
              rightBefore = Enabled(style, 379);
              Scripted<CHorzLineSheet>::Click(style, 379, BST_CHECKED);
              // Switching 378 off disables 379 but must not lose its mark: after 378 is back on,
              // OK still stores valueAtRight as 1.
              Scripted<CHorzLineSheet>::Click(style, 378, BST_UNCHECKED);
              rightAfter = Enabled(style, 379);
              Scripted<CHorzLineSheet>::Click(style, 378, BST_CHECKED);
              // Ticking this box makes OK write the page's settings to the file as defaults as
              // well.
              Scripted<CHorzLineSheet>::Click(style, 8013, BST_CHECKED);
              s.Picture(0, "horizontal-sheet-style-page.png");
              CWnd* value = s.Page(1);
              // The same id exists on the value page, so the control must be looked up there; it
              // is present but hidden.
              valueBoxShown = Visible(value, 8013);
              value->GetDlgItemText(10022, shown);
              value->SetDlgItemText(10022, "98.5");
              s.Picture(1, "horizontal-sheet-value-page.png");
              s.Press(IDOK);
            }),
            IDOK);
  EXPECT_TRUE(rightBefore);
  EXPECT_FALSE(rightAfter) << "右 follows 数据显示";
  EXPECT_FALSE(valueBoxShown);
  EXPECT_NE(std::string(shown).find("101.25"), std::string::npos) << static_cast<LPCSTR>(shown);
  EXPECT_DOUBLE_EQ(horzRecord_.value, 98.5);
  EXPECT_EQ(horzRecord_.valueAtRight, 1);
  const std::string text = FileText();
  EXPECT_NE(text.find("HorzLine_DisplayPosition=1"), std::string::npos) << text;
  // 98.5 did reach the record above, so its absence here shows that the value was left out of the
  // file on purpose and not lost.
  EXPECT_EQ(text.find("98.5"), std::string::npos) << "the value is never a default";
}

TEST_F(HorzVertSheetTest, TheVerticalLinesSheetHasOnePageAndCancelChangesNothing) {
  bool bottomBefore = false, bottomAfter = true;
  int pages = 0;
  EXPECT_EQ(RunVert([&](Scripted<CVertLineSheet>& s) {
              pages = s.GetTabCtrl().GetPageCount();
              CWnd* style = s.Page(0);
              bottomBefore = Enabled(style, 380);
              Scripted<CVertLineSheet>::Click(style, 378, BST_UNCHECKED);
              bottomAfter = Enabled(style, 380);
              Scripted<CVertLineSheet>::Click(style, 378, BST_CHECKED);
              s.Picture(0, "vertical-sheet-style-page.png");
              // Both boxes are ticked before Cancel, so an unchanged record and a missing file
              // show that Cancel discards the edits and the request for defaults.
              Scripted<CVertLineSheet>::Click(style, 8013, BST_CHECKED);
              Scripted<CVertLineSheet>::Click(style, 380, BST_CHECKED);
              s.Press(IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(bottomBefore);
  EXPECT_FALSE(bottomAfter) << "下 follows 数据显示";
  EXPECT_EQ(vertRecord_.dateAtBottom, 0);
  // This has to be checked before the next run, which creates the file.
  EXPECT_FALSE(std::filesystem::exists(kFile));
  // The same two ticks, now with OK: both the record and the file must take them.
  RunVert([](Scripted<CVertLineSheet>& s) {
    CWnd* style = s.Page(0);
    Scripted<CVertLineSheet>::Click(style, 380, BST_CHECKED);
    Scripted<CVertLineSheet>::Click(style, 8013, BST_CHECKED);
    s.Press(IDOK);
  });
  EXPECT_EQ(vertRecord_.dateAtBottom, 1);
  EXPECT_NE(FileText().find("VertLine_DisplayPosition=1"), std::string::npos);
}

}  // namespace
}  // namespace horzvertsheettests
