// The colour picker: popup layout and captions, the choices it reports, and the user
// colours kept in the user folder from one popup to the next.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/capture.h"
#include "widgetplus/widgetplus.h"
#include "mainframe_fixture.h"

namespace {

namespace fs = std::filesystem;

// Receives the picker's notifications.
class PickerHost : public CWnd {
 public:
  // The message and its wParam, which carries the colour, in order of arrival; back() is therefore
  // the picker's latest word.
  std::vector<std::pair<UINT, WPARAM>> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Keeps only the picker's own messages, by the range between its first and last number.
    if (message >= CPN_XTP_SELCHANGE && message <= CPN_XTP_SELNOFILL) notices.emplace_back(message, wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Builds the contents of a colour file: each value as four bytes in the machine's own order, with
// the count first and the colours after it.
std::string Bytes(const std::vector<int32_t>& values) {
  std::string out;
  for (int32_t v : values) out.append(reinterpret_cast<const char*>(&v), 4);
  return out;
}

// Each test gets its own temporary folder for the colour file, a clean list of user colours and a
// host that records notices. The folder and the list are static, shared by every picker, so SetUp
// sets them before a picker exists and TearDown puts them back. Tests write the file, open the
// popup by a click, choose a cell and compare the notices, the list and the file.
class ColorPickerTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/ws-colors-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    CTivColorPicker::SetUserColorFolder(temp_.c_str());
    CXTColorSelectorCtrl::ResetUserColors();
    kit_ = ::LoadLibrary("kitres.dll");
    // Saved whether or not the library loads, so TearDown can always put it back. While the
    // library is the resource handle, the popup's captions and tips come from it.
    oldRes_ = AfxGetResourceHandle();
    if (kit_) AfxSetResourceHandle(kit_);
    pickHost_ = new PickerHost;
    pickHost_->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "picker host",
                    WS_POPUP | WS_VISIBLE, 40, 40, 300, 120, nullptr, nullptr);
  }
  void TearDown() override {
    // The pointer may still be null here, as TearDown also runs when SetUp stopped at its ASSERT.
    if (pickHost_ && ::IsWindow(pickHost_->GetSafeHwnd())) pickHost_->DestroyWindow();
    delete pickHost_;
    Pump();
    AfxSetResourceHandle(oldRes_);
    CXTColorSelectorCtrl::ResetUserColors();
    CTivColorPicker::SetUserColorFolder("");
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
    WpTest::TearDown();
  }

  std::string ColorFile() const { return temp_ + "/UserColor.dat"; }
  void WriteColorFile(const std::string& data) {
    // The stream is a temporary: it closes at the end of the statement, so the data is in the file
    // before a picker reads it. An older file is overwritten.
    std::ofstream(ColorFile(), std::ios::binary) << data;
  }
  // A missing file reads as an empty string, so a test comparing contents fails in the ordinary
  // way.
  std::string ReadColorFile() const {
    std::ifstream in(ColorFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<COLORREF> UserColors() const {
    std::vector<COLORREF> out;
    for (INT_PTR i = 0; i < CXTColorSelectorCtrl::m_arUserDefColors.GetSize(); ++i)
      out.push_back(CXTColorSelectorCtrl::m_arUserDefColors[i]);
    return out;
  }

  // Clicks the picker and answers its popup (the window holding the mouse capture).
  CXTColorSelectorCtrl* Open(CTivColorPicker& picker) {
    // The popup is found through the mouse capture it holds while open. FromHandlePermanent
    // returns only an object really attached to the window, and the cast turns any other capture
    // holder into null, so callers must check the result.
    picker.SendMessage(BM_CLICK);
    Pump();
    CWnd* capture = CWnd::GetCapture();
    return capture ? dynamic_cast<CXTColorSelectorCtrl*>(CWnd::FromHandlePermanent(capture->GetSafeHwnd()))
                   : nullptr;
  }
  // Finds a cell by its index, or returns null. The cell belongs to the popup, so the pointer must
  // not be used once the popup has closed.
  static XT_COLOR_CELL* Cell(CXTColorSelectorCtrl* popup, int index) {
    for (INT_PTR i = 0; i < popup->m_arCells.GetSize(); ++i) {
      auto* cell = static_cast<XT_COLOR_CELL*>(popup->m_arCells[i]);
      if (cell->nIndex == index) return cell;
    }
    return nullptr;
  }
  // Finds a cell by the id of its tip. A null result is meaningful: tests use it to show that a
  // user colour or the more-colours button is absent.
  static XT_COLOR_CELL* CellWithTip(CXTColorSelectorCtrl* popup, UINT tip) {
    for (INT_PTR i = 0; i < popup->m_arCells.GetSize(); ++i) {
      auto* cell = static_cast<XT_COLOR_CELL*>(popup->m_arCells[i]);
      if (cell->toolTipID == tip) return cell;
    }
    return nullptr;
  }
  static void Click(CXTColorSelectorCtrl* popup, const XT_COLOR_CELL* cell) {
    const CPoint pt = cell->rect.CenterPoint();
    // Sending the button-up alone is enough to choose a cell. The popup may close on it, so after
    // this call neither the popup nor the cell should be touched.
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Pump();
  }
  void MakePicker(CTivColorPicker& picker, DWORD style, COLORREF current, COLORREF def) {
    ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 110, 32), pickHost_, 501));
    // The three flags are removed before style is added, so the picker has just those of them that
    // the test asked for.
    picker.ModifyCPStyle(CPS_XT_NOFILL | CPS_XT_EXTENDED | CPS_XT_MORECOLORS, style);
    picker.SetColor(current);
    picker.SetDefaultColor(def);
  }

  std::string temp_;
  HINSTANCE kit_ = nullptr;
  HINSTANCE oldRes_ = nullptr;
  PickerHost* pickHost_ = nullptr;
};

TEST_F(ColorPickerTest, UserColoursLastFromOnePopupToTheNext) {
  const COLORREF added = RGB(12, 34, 56);
  {
    CTivColorPicker picker;
    MakePicker(picker, CPS_XT_MORECOLORS, RGB(255, 0, 0), RGB(0, 0, 0));
    CXTColorSelectorCtrl* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    CRect rc;
    popup->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(158, 130));  // no file: no user-colour row
    EXPECT_EQ(CellWithTip(popup, 60308), nullptr);
    ASSERT_EQ(pickHost_->notices.size(), 1u);
    // Opening is reported first, with the colour the picker has at that moment.
    EXPECT_EQ(pickHost_->notices[0], std::make_pair(UINT(CPN_XTP_DROPDOWN), WPARAM(RGB(255, 0, 0))));

    CXTColorSelectorCtrl::m_arUserDefColors.Add(added);  // as the more-colours dialog adds it
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(pickHost_->notices.back(), std::make_pair(UINT(CPN_XTP_SELENDCANCEL), WPARAM(RGB(255, 0, 0))));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The list is saved as the popup closes, even on Escape: cancelling gives up the choice, not
    // the added colour. The file holds the count 1 and then the colour.
    EXPECT_EQ(ReadColorFile(), Bytes({1, static_cast<int32_t>(added)}));
    EXPECT_TRUE(UserColors().empty());  // each popup reads the file afresh
    EXPECT_EQ(picker.GetColor(), RGB(255, 0, 0));
    picker.DestroyWindow();
  }
  pickHost_->notices.clear();
  {
    CTivColorPicker picker;
    MakePicker(picker, CPS_XT_MORECOLORS, RGB(255, 0, 0), RGB(0, 0, 0));
    CXTColorSelectorCtrl* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    CRect rc;
    popup->GetWindowRect(&rc);
    // The stored colour adds one row: the height of a cell plus 8 pixels.
    EXPECT_EQ(rc.Size(), CSize(158, 130 + popup->m_cyCell + 8));
    XT_COLOR_CELL* user = CellWithTip(popup, 60308);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->clr, added);
    Shot(popup, "colorpicker_user_colors");
    // Kept for comparison, since choosing a colour that is already stored must neither add it
    // again nor change the order.
    const std::string before = ReadColorFile();
    Click(popup, user);
    EXPECT_EQ(pickHost_->notices.back(), std::make_pair(UINT(CPN_XTP_SELENDOK), WPARAM(added)));
    EXPECT_EQ(picker.GetColor(), added);
    EXPECT_EQ(ReadColorFile(), before);
    Shot(&picker, "colorpicker_button");
  }
}

// Answers OK in the colour dialog once it is open.
HWND g_dialogSeen = nullptr;
// Runs from a timer while the dialog's own message loop holds up the test. Until a window of the
// standard dialog class exists it returns and waits for the next tick. Then it stops the timer, so
// OK is given once, and posts the command, so the callback ends before the dialog closes.
void CALLBACK AcceptColorDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = ::FindWindow("#32770", nullptr);
  if (!dlg) return;
  g_dialogSeen = dlg;
  ::KillTimer(nullptr, id);
  ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
}

TEST_F(ColorPickerTest, MoreColoursAddsTheChosenColourToTheNewestOfEight) {
  // The first value is the count. The reds run from 1 to 8, oldest first, and fill the eight
  // places.
  std::vector<int32_t> stored = {8};
  for (int i = 1; i <= 8; ++i) stored.push_back(RGB(i, 0, 0));
  WriteColorFile(Bytes(stored));
  const COLORREF current = RGB(12, 34, 56);  // the dialog opens on it and it is accepted
  CTivColorPicker picker;
  MakePicker(picker, CPS_XT_MORECOLORS, current, RGB(0, 0, 0));
  CXTColorSelectorCtrl* popup = Open(picker);
  ASSERT_NE(popup, nullptr);
  XT_COLOR_CELL* more = CellWithTip(popup, 60305);
  ASSERT_NE(more, nullptr);
  g_dialogSeen = nullptr;
  // Has to start before the click, which does not return until the dialog has been answered.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, AcceptColorDialog);
  Click(popup, more);
  ::KillTimer(nullptr, timer);
  // Shows that the dialog really opened; the colour accepted equals the current one, so the notice
  // alone would not prove it.
  ASSERT_NE(g_dialogSeen, nullptr);
  EXPECT_EQ(pickHost_->notices.back(), std::make_pair(UINT(CPN_XTP_SELCHANGE), WPARAM(current)));
  // The oldest colour, with red 1, drops out and the new one goes to the end, so the count stays
  // 8.
  std::vector<int32_t> expected = {8};
  for (int i = 2; i <= 8; ++i) expected.push_back(RGB(i, 0, 0));
  expected.push_back(static_cast<int32_t>(current));
  EXPECT_EQ(ReadColorFile(), Bytes(expected));
}

TEST_F(ColorPickerTest, PopupWithoutUserColoursLeavesTheFileAlone) {
  const std::string stored = Bytes({2, RGB(1, 2, 3), RGB(4, 5, 6)});
  WriteColorFile(stored);
  for (DWORD style : {DWORD(0), DWORD(CPS_XT_EXTENDED)}) {
    CTivColorPicker picker;
    MakePicker(picker, style, RGB(255, 0, 0), RGB(0, 0, 0));
    CXTColorSelectorCtrl* popup = Open(picker);
    ASSERT_NE(popup, nullptr) << style;
    CRect rc;
    popup->GetWindowRect(&rc);
    // Without the more-colours button the popup is 28 pixels lower in height, 102 in all; the
    // extended style adds 34 and gives 136.
    EXPECT_EQ(rc.Size(), CSize(158, 130 - 28 + (style ? 34 : 0))) << style;
    EXPECT_EQ(CellWithTip(popup, 60308), nullptr);
    EXPECT_EQ(CellWithTip(popup, 60305), nullptr);  // no more-colours button
    // A colour in the shared list must not reach the file from a popup without the more-colours
    // style, or it would replace the two stored ones.
    CXTColorSelectorCtrl::m_arUserDefColors.Add(RGB(9, 9, 9));
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    // The list is static and would carry this colour into the next round.
    CXTColorSelectorCtrl::ResetUserColors();
    picker.DestroyWindow();
  }
  EXPECT_EQ(ReadColorFile(), stored);
}

TEST_F(ColorPickerTest, FirstButtonReportsDefaultOrNoFill) {
  // The notice depends on the outcome: SELCHANGE when the default equals the current colour,
  // SELENDOK when it is a different one. With the no-fill style the same button stands for no
  // colour and reports -1.
  const struct {
    DWORD style;
    COLORREF current, def;
    UINT message;
    WPARAM color;
  } table[] = {
      {0, RGB(0, 0, 255), RGB(0, 0, 255), CPN_XTP_SELCHANGE, RGB(0, 0, 255)},
      {0, RGB(255, 0, 0), RGB(0, 0, 255), CPN_XTP_SELENDOK, RGB(0, 0, 255)},
      {CPS_XT_NOFILL, RGB(255, 0, 0), RGB(0, 0, 255), CPN_XTP_SELNOFILL, static_cast<WPARAM>(-1)},
  };
  for (const auto& row : table) {
    // Removes the notices of the previous round, so back() can only come from this picker.
    pickHost_->notices.clear();
    CTivColorPicker picker;
    MakePicker(picker, row.style | CPS_XT_MORECOLORS, row.current, row.def);
    CXTColorSelectorCtrl* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    XT_COLOR_CELL* first = Cell(popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect, CRect(4, 11, 148, 34));
    // Chosen beforehand only when it stands for the current colour.
    EXPECT_EQ(first->bSelected != 0, !(row.style & CPS_XT_NOFILL) && row.current == row.def) << row.style;
    Click(popup, first);
    ASSERT_FALSE(pickHost_->notices.empty());
    EXPECT_EQ(pickHost_->notices.back(), std::make_pair(row.message, row.color)) << row.style;
    picker.DestroyWindow();
  }
}

TEST_F(ColorPickerTest, CaptionsAndTipsComeFromTheLanguageLibrary) {
  if (!kit_) GTEST_SKIP() << "kitres.dll is not in the program folder";
  for (DWORD style : {DWORD(CPS_XT_MORECOLORS), DWORD(CPS_XT_MORECOLORS | CPS_XT_NOFILL | CPS_XT_EXTENDED)}) {
    CTivColorPicker picker;
    MakePicker(picker, style, RGB(1, 1, 1), RGB(0, 0, 0));
    CXTColorSelectorCtrl* popup = Open(picker);
    ASSERT_NE(popup, nullptr);
    const bool noFill = (style & CPS_XT_NOFILL) != 0;
    XT_COLOR_CELL* first = Cell(popup, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->szText, noFill ? "无填充" : "自动");
    // Caption and tip change together with the style, although the cell keeps index 0.
    EXPECT_EQ(first->toolTipID, noFill ? 60307u : 60256u);
    XT_COLOR_CELL* more = CellWithTip(popup, 60305);
    ASSERT_NE(more, nullptr);
    EXPECT_STREQ(more->szText, "其他颜色...");
    EXPECT_EQ(more->rect.left, 2);
    EXPECT_EQ(more->rect.right, 150);
    EXPECT_EQ(more->rect.Height(), (style & CPS_XT_EXTENDED) ? 23 : 22);
    EXPECT_TRUE(more->bSelected);  // the current colour is none of the cells
    if (style & CPS_XT_EXTENDED) Shot(popup, "colorpicker_extended_nofill");
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    picker.DestroyWindow();
  }
}

TEST_F(ColorPickerTest, StoredCountIsCheckedAndCapped) {
  std::vector<int32_t> twelve = {12};
  for (int i = 1; i <= 12; ++i) twelve.push_back(RGB(i, i, i));
  // The count is not trusted beyond the data: 20 with three colours gives three, a negative count
  // gives none, and two bytes are too short to hold a count. Of twelve colours the last eight are
  // kept, 5 to 12. Only the low three bytes count as colour: 0xFF102030 is red 0x30, green 0x20,
  // blue 0x10.
  const struct {
    std::string data;
    std::vector<COLORREF> colors;
  } table[] = {
      {Bytes({20, RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)}), {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)}},
      {Bytes(twelve), {RGB(5, 5, 5), RGB(6, 6, 6), RGB(7, 7, 7), RGB(8, 8, 8), RGB(9, 9, 9), RGB(10, 10, 10),
                       RGB(11, 11, 11), RGB(12, 12, 12)}},  // the newest row
      {Bytes({-5, RGB(1, 0, 0)}), {}},
      {Bytes({1, static_cast<int32_t>(0xFF102030)}), {RGB(0x30, 0x20, 0x10)}},
      {std::string("\x01\x00", 2), {}},
      {std::string(), {}},
  };
  for (const auto& row : table) {
    WriteColorFile(row.data);
    // Loading succeeds for a damaged or empty file as well, simply with fewer colours; a file that
    // does not exist gives FALSE and an empty list.
    EXPECT_TRUE(CTivColorPicker::LoadUserColors());
    EXPECT_EQ(UserColors(), row.colors) << row.data.size();
  }
  fs::remove(ColorFile());
  EXPECT_FALSE(CTivColorPicker::LoadUserColors());
  EXPECT_TRUE(UserColors().empty());
}

TEST_F(ColorPickerTest, SavingReplacesTheFileWholeOrNotAtAll) {
  // Ten colours are in the list, but only the newest eight, with reds 3 to 10, are written, under
  // the count 8.
  for (int i = 1; i <= 10; ++i) CXTColorSelectorCtrl::m_arUserDefColors.Add(RGB(i, 0, 0));
  ASSERT_TRUE(CTivColorPicker::SaveUserColors());
  std::vector<int32_t> expected = {8};
  for (int i = 3; i <= 10; ++i) expected.push_back(RGB(i, 0, 0));
  EXPECT_EQ(ReadColorFile(), Bytes(expected));

  // The folder is made when missing.
  const std::string nested = temp_ + "/SysFiles/User";
  CTivColorPicker::SetUserColorFolder(nested.c_str());
  EXPECT_EQ(CTivColorPicker::GetUserColorFile(), CString(nested.c_str()) + "/UserColor.dat");
  ASSERT_TRUE(CTivColorPicker::SaveUserColors());
  EXPECT_TRUE(fs::is_regular_file(nested + "/UserColor.dat"));

  // A file that cannot be replaced stays as it was and no temporary file is left.
  const std::string blocked = temp_ + "/blocked";
  // A folder with something in it stands under the file's name, so it cannot be replaced by a file
  // and saving must fail.
  fs::create_directories(blocked + "/UserColor.dat/inside");
  CTivColorPicker::SetUserColorFolder(blocked.c_str());
  EXPECT_FALSE(CTivColorPicker::SaveUserColors());
  EXPECT_TRUE(fs::is_directory(blocked + "/UserColor.dat/inside"));
  int entries = 0;
  // Counts whatever lies beside the blocked name; a temporary file left over by the failed save
  // would show here.
  for (const auto& e : fs::directory_iterator(blocked)) entries += e.path().filename() != "UserColor.dat";
  EXPECT_EQ(entries, 0);
}

TEST_F(ColorPickerTest, FolderIsFixedAgainstTheProgramFolder) {
  CTivColorPicker::SetUserColorFolder("");
  const CString start = CTivColorPicker::GetUserColorFolder();
  // The ending is 14 characters long; the same number is cut off below to get the program folder.
  EXPECT_EQ(start.Right(14), "/SysFiles/User");
  // Remembered so that the process can return from the temporary folder, which TearDown removes.
  const std::string dist = fs::current_path().string();
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  EXPECT_EQ(CTivColorPicker::GetUserColorFolder(), start);  // a later change of directory does not move it
  // Set while the current directory is the temporary folder, yet the result must lie under the
  // program folder. The backslashes become slashes, and the leading ".\" and the closing one
  // disappear.
  CTivColorPicker::SetUserColorFolder(".\\Colors\\");
  const CString relative = CTivColorPicker::GetUserColorFolder();
  ASSERT_TRUE(::SetCurrentDirectory(dist.c_str()));
  EXPECT_EQ(relative, start.Left(start.GetLength() - 14) + "/Colors");
}

TEST_F(ColorPickerTest, SetCurSelAndDefaultRedrawWithoutNotice) {
  CTivColorPicker picker;
  MakePicker(picker, CPS_XT_MORECOLORS, RGB(0, 0, 0), RGB(0, 0, 0));
  // Changes made by the program are not the user's choice, so the host must hear nothing of them,
  // while both colours read back as set.
  picker.SetCurSel(RGB(0, 128, 0));
  picker.RegisterDefaultItem(RGB(0, 0, 128));
  EXPECT_EQ(picker.GetCurSel(), static_cast<int>(RGB(0, 128, 0)));
  EXPECT_EQ(picker.GetDefaultColor(), RGB(0, 0, 128));
  EXPECT_TRUE(pickHost_->notices.empty());
  // The swatch shows the colour: a point inside it, left of the drop arrow.
  CRect rc;
  picker.GetWindowRect(&rc);
  EXPECT_EQ(platform::test::ReadPixel(rc.left + 8, rc.top + rc.Height() / 2), RGB(0, 128, 0));
}

}  // namespace
