// The colour popup in its styles, the user colours of UserColor.dat, and the picker's
// notices to its owner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formulaui/controls.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace colors_tests {

namespace fs = std::filesystem;

const fs::path g_startDir = fs::current_path();

class Host : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> received;
  Host() { CreateEx(0, AfxRegisterWndClass(0), "colours", WS_POPUP | WS_VISIBLE, 100, 100, 200, 60, nullptr, nullptr); }
  ~Host() override { DestroyWindow(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || message == WM_COLOR_CHANGED || message == CPN_XT_SELNOFILL)
      received.push_back({message, wParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A popup whose colour dialog answers with a set colour.
class ScriptedPopup : public CQNColorPopup {
 public:
  COLORREF dialogColor = RGB(1, 2, 3);
  ScriptedPopup() : CQNColorPopup(FALSE) {}

 protected:
  BOOL ChooseMoreColor(COLORREF& clr) override {
    clr = dialogColor;
    return TRUE;
  }
};

void WriteColors(int32_t count, const std::vector<uint32_t>& colors) {
  std::ofstream out(CQNColorPopup::kUserColorFile, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&count), 4);
  for (uint32_t c : colors) out.write(reinterpret_cast<const char*>(&c), 4);
}

std::vector<uint32_t> ReadColors() {
  std::ifstream in(CQNColorPopup::kUserColorFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> colors;
  if (bytes.size() < 4) return colors;
  int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  EXPECT_EQ(bytes.size(), 4 + 4 * static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    uint32_t c = 0;
    std::memcpy(&c, bytes.data() + 4 + 4 * i, 4);
    colors.push_back(c);
  }
  return colors;
}

class Colors : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = g_startDir / ("colors_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    CXTColorSelectorCtrl::ResetUserColors();
  }
  void TearDown() override {
    CXTColorSelectorCtrl::ResetUserColors();
    fs::current_path(g_startDir);
    fs::remove_all(folder_);
  }
  CRect Under() {
    CRect rect;
    host_.GetWindowRect(&rect);
    return rect;
  }
  void Close(CQNColorPopup& popup) {
    if (::IsWindow(popup.m_hWnd)) popup.DestroyWindow();
    platform::test::PumpMessages();
  }
  fs::path folder_;
  Host host_;
};

TEST_F(Colors, PopupStylesSizeAndCells) {
  WriteColors(2, {RGB(10, 20, 30), RGB(40, 50, 60)});
  const struct {
    DWORD style;
    bool topMargin;
    int width, height, cells;
    bool userRow;
  } cases[] = {{CPS_XT_MORECOLORS, true, 158, 130 + 18 + 8, 16, true},
               {CPS_XT_EXTENDED | CPS_XT_MORECOLORS, true, 158, 130 + 34 + 18 + 8, 40, true},
               {0, true, 158, 130 - 28, 16, false},
               {CPS_XT_EXTENDED, true, 158, 130 + 34 - 28, 40, false},
               {CPS_XT_NOFILL | CPS_XT_MORECOLORS, false, 158, 120 + 18 + 8, 16, true},
               {CPS_XT_NOFILL | CPS_XT_EXTENDED, false, 158, 120 + 34 - 28, 40, false}};
  for (const auto& c : cases) {
    CQNColorPopup popup;
    popup.ShowTopMargin(c.topMargin);
    ASSERT_TRUE(popup.CreatePopup(Under(), &host_, c.style, RGB(255, 0, 0), 0));
    CRect rect;
    popup.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), c.width) << c.style;
    EXPECT_EQ(rect.Height(), c.height) << c.style;
    EXPECT_EQ(CXTColorSelectorCtrl::m_arUserDefColors.GetSize(), c.userRow ? 2 : 0) << c.style;
    const int expectedCells = 1 + c.cells + (c.userRow ? 2 + 1 : 0);
    EXPECT_EQ(popup.GetCellCount(), expectedCells) << c.style;
    if (c.style == (CPS_XT_EXTENDED | CPS_XT_MORECOLORS)) {
      popup.RedrawWindow();
      const fs::path dir = g_startDir / "screenshots" / "formulaui";
      fs::create_directories(dir);
      EXPECT_TRUE(platform::test::CaptureWindowToPng(popup.GetSafeHwnd(), (dir / "colorpopup.png").string()));
    }
    Close(popup);
    EXPECT_EQ(CXTColorSelectorCtrl::m_arUserDefColors.GetSize(), 0) << "emptied after writing";
  }
  EXPECT_EQ(ReadColors(), (std::vector<uint32_t>{RGB(10, 20, 30), RGB(40, 50, 60)}));
}

TEST_F(Colors, UserColorFileIsReadWithinItsBytesAndOneRow) {
  const struct {
    int32_t count;
    std::vector<uint32_t> colors;
    size_t read;
  } cases[] = {{0, {}, 0}, {0, {7, 8}, 0}, {1000, {1, 2, 3}, 3}, {-5, {1}, 0}, {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 8}};
  for (const auto& c : cases) {
    WriteColors(c.count, c.colors);
    CQNColorPopup::ReadUserColors();
    EXPECT_EQ(static_cast<size_t>(CXTColorSelectorCtrl::m_arUserDefColors.GetSize()), c.read) << c.count;
    CXTColorSelectorCtrl::ResetUserColors();
  }
  std::ofstream(CQNColorPopup::kUserColorFile, std::ios::binary) << "ab";
  CQNColorPopup::ReadUserColors();
  EXPECT_EQ(CXTColorSelectorCtrl::m_arUserDefColors.GetSize(), 0) << "a file shorter than its count";

  WriteColors(0, {});
  CQNColorPopup popup;
  ASSERT_TRUE(popup.CreatePopup(Under(), &host_, CPS_XT_MORECOLORS, 0, 0));
  CRect rect;
  popup.GetWindowRect(&rect);
  EXPECT_EQ(rect.Height(), 130) << "a count of 0 adds no row";
  Close(popup);
}

TEST_F(Colors, TheOldestUserColorIsPushedOut) {
  std::vector<uint32_t> full;
  for (uint32_t i = 1; i <= 8; ++i) full.push_back(RGB(i, i, i));
  WriteColors(8, full);
  ScriptedPopup popup;
  popup.dialogColor = RGB(200, 100, 50);
  ASSERT_TRUE(popup.CreatePopup(Under(), &host_, CPS_XT_MORECOLORS, 0, 0));
  popup.FinishSelection(popup.m_nMoreColorsIndex);
  Close(popup);
  std::vector<uint32_t> expected(full.begin() + 1, full.end());
  expected.push_back(RGB(200, 100, 50));
  EXPECT_EQ(ReadColors(), expected);
}

TEST_F(Colors, PickerTellsItsOwner) {
  CQNColorPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 30), &host_, 1052));
  picker.SetColor(RGB(255, 0, 0));
  CQNColorPopup same;
  ASSERT_TRUE(same.CreatePopup(Under(), &picker, 0, RGB(255, 0, 0), 0));
  int red = -1;
  for (int i = 1; i < same.GetCellCount(); ++i)
    if (XT_COLOR_CELL* cell = same.GetCellFromIndex(i); cell && cell->clr == RGB(255, 0, 0)) red = i;
  ASSERT_GT(red, 0);
  same.FinishSelection(red);
  Close(same);
  ASSERT_EQ(host_.received.size(), 1u);
  EXPECT_EQ(host_.received[0].first, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(HIWORD(host_.received[0].second), kColorSameChosen);
  EXPECT_EQ(LOWORD(host_.received[0].second), 1052);

  host_.received.clear();
  CQNColorPopup other;
  ASSERT_TRUE(other.CreatePopup(Under(), &picker, 0, RGB(255, 0, 0), 0));
  other.FinishSelection(1);  // black
  Close(other);
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 0));
  ASSERT_EQ(host_.received.size(), 2u);
  EXPECT_EQ(HIWORD(host_.received[0].second), kColorChangedCommand);
  EXPECT_EQ(host_.received[1].first, WM_COLOR_CHANGED);
  picker.SetCurSel(RGB(0, 0, 255));
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 255));

  // A notify window set as the owner hears instead of the parent.
  host_.received.clear();
  Host owner;
  picker.SetOwner(&owner);
  CQNColorPopup third;
  ASSERT_TRUE(third.CreatePopup(Under(), &picker, 0, RGB(0, 0, 255), 0));
  third.FinishSelection(1);
  Close(third);
  EXPECT_TRUE(host_.received.empty());
  ASSERT_EQ(owner.received.size(), 2u);
  EXPECT_EQ(HIWORD(owner.received[0].second), kColorChangedCommand);
}

// Reads the popup's cells as its tooltips show them.
class TipPopup : public CQNColorPopup {
 public:
  CString Tip(int nIndex) { return GetCellTipText(GetCellFromIndex(nIndex)); }
};

void Language(const char* text) {
  std::ofstream("TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=" << text << "\r\n";
}

CString Res(UINT id) {
  CResrcSwitcher switcher;
  return switcher.LoadString(id);
}

TEST_F(Colors, ButtonsAndTooltipsSpeakTheLanguageOfTheLibrary) {
  // Every text in both bundles, and not the same texts.
  std::vector<UINT> ids;
  for (UINT id = 4586; id <= 4632; ++id) ids.push_back(id);
  for (UINT id = 20090; id <= 20096; ++id) ids.push_back(id);
  std::vector<CString> english;
  for (const char* language : {"ENGLISH", "CHINA"}) {
    Language(language);
    int same = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      const CString text = Res(ids[i]);
      EXPECT_FALSE(text.IsEmpty()) << language << " " << ids[i];
      if (english.size() < ids.size()) english.push_back(text);
      else same += text == english[i] ? 1 : 0;
    }
    EXPECT_EQ(same, 0) << "the Chinese texts are not the English ones";
  }

  WriteColors(1, {RGB(10, 20, 30)});
  const struct {
    const char* language;
    DWORD style;
    COLORREF current;
    UINT topText, topTip;
    bool topPressed, morePressed;
  } cases[] = {{"ENGLISH", CPS_XT_MORECOLORS, 0, 20095, 20092, true, false},
               {"CHINA", CPS_XT_EXTENDED | CPS_XT_MORECOLORS, RGB(9, 9, 9), 20095, 20092, false, true},
               {"ENGLISH", CPS_XT_NOFILL | CPS_XT_MORECOLORS, CLR_NONE, 20094, 20093, false, false},
               {"CHINA", CPS_XT_NOFILL | CPS_XT_MORECOLORS, RGB(10, 20, 30), 20094, 20093, false, false}};
  for (const auto& c : cases) {
    Language(c.language);
    TipPopup popup;
    ASSERT_TRUE(popup.CreatePopup(Under(), &host_, c.style, c.current, 0));
    const bool large = (c.style & CPS_XT_EXTENDED) != 0;
    XT_COLOR_CELL* top = popup.GetCellFromIndex(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(CString(top->szText), Res(c.topText)) << c.language << c.style;
    EXPECT_EQ(popup.Tip(0), Res(c.topTip));
    EXPECT_EQ(top->bSelected != 0, c.topPressed) << c.style;
    // Palette tooltips by position: black, grey (16) or brown (40), ..., the last colour.
    EXPECT_EQ(popup.Tip(1), Res(4586));
    EXPECT_EQ(popup.Tip(2), Res(large ? 4587 : 4626));
    EXPECT_EQ(popup.Tip(13), Res(large ? 4598 : 4604));
    EXPECT_EQ(popup.Tip(large ? 40 : 16), Res(large ? 4625 : 4632));
    const int user = large ? 41 : 17;
    EXPECT_EQ(popup.Tip(user), Res(20096)) << "the user colour";
    XT_COLOR_CELL* more = popup.GetCellFromIndex(popup.m_nMoreColorsIndex);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(popup.m_nMoreColorsIndex, user + 1);
    EXPECT_EQ(CString(more->szText), Res(20091));
    EXPECT_EQ(popup.Tip(popup.m_nMoreColorsIndex), Res(20090));
    EXPECT_EQ(more->bSelected != 0, c.morePressed) << c.style;
    if (c.style == (CPS_XT_EXTENDED | CPS_XT_MORECOLORS)) {
      popup.RedrawWindow();
      const fs::path dir = g_startDir / "screenshots" / "formulaui";
      fs::create_directories(dir);
      EXPECT_TRUE(platform::test::CaptureWindowToPng(popup.GetSafeHwnd(), (dir / "colorpopup_chinese.png").string()));
    }
    Close(popup);
  }
}

// Draws the picker into a bitmap: the colour at a point, and the number of pixels of a colour.
class PickerDrawing {
 public:
  PickerDrawing(CQNColorPicker& picker, UINT state, int width = 60, int height = 20) : width_(width), height_(height) {
    CClientDC screen(&picker);
    memory_.CreateCompatibleDC(&screen);
    bitmap_.CreateCompatibleBitmap(&screen, width, height);
    old_ = memory_.SelectObject(&bitmap_);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hDC = memory_.GetSafeHdc();
    dis.rcItem = CRect(0, 0, width, height);
    picker.DrawItem(&dis);
  }
  ~PickerDrawing() { memory_.SelectObject(old_); }
  COLORREF At(int x, int y) { return memory_.GetPixel(x, y); }
  int Count(COLORREF color, const CRect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += At(x, y) == color ? 1 : 0;
    return n;
  }
  CRect Whole() const { return CRect(0, 0, width_, height_); }

 private:
  int width_, height_;
  CDC memory_;
  CBitmap bitmap_;
  CBitmap* old_ = nullptr;
};

TEST_F(Colors, PickerDrawsItsSwatchArrowAndFocus) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CQNColorPicker picker;
  ASSERT_TRUE(picker.Create("Fill", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 30), &host_, 1052));
  picker.SetColor(RGB(255, 0, 0));
  const int arrowLeft = 60 - 1 - aux.cxDropArrow;
  const CRect arrow(arrowLeft, 1, 59, 19);
  {
    PickerDrawing d(picker, 0);
    EXPECT_EQ(d.At(0, 0), aux.clrWindow) << "the face in the window colour";
    EXPECT_EQ(d.At(3, 3), RGB(0, 0, 0)) << "the swatch's black frame, 3 in";
    EXPECT_EQ(d.At(4, 4), RGB(255, 0, 0));
    EXPECT_EQ(d.At(arrowLeft - 6, 10), RGB(255, 0, 0)) << "the swatch ends 4 left of the arrow";
    EXPECT_EQ(d.At(arrowLeft - 5, 10), RGB(0, 0, 0));
    EXPECT_EQ(d.At(arrowLeft - 4, 10), aux.clrWindow);
    EXPECT_GT(d.Count(::GetSysColor(COLOR_BTNTEXT), arrow), 0) << "the arrow";
    EXPECT_EQ(d.Count(aux.clrHighlight, d.Whole()), 0) << "no focus frame";
  }
  {
    PickerDrawing d(picker, ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(d.At(0, 0), aux.clrHighlight) << "the focus frame";
    EXPECT_EQ(d.At(59, 19), aux.clrHighlight);
    EXPECT_EQ(d.At(3, 3), aux.clrWindow) << "pressed: the swatch one pixel down and right";
    EXPECT_EQ(d.At(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(d.At(5, 5), RGB(255, 0, 0));
  }
  {
    PickerDrawing d(picker, ODS_DISABLED);
    EXPECT_EQ(d.At(4, 4), aux.clrDisabledFill);
    EXPECT_EQ(d.At(3, 3), aux.clrDisabledOutline);
    EXPECT_EQ(d.Count(::GetSysColor(COLOR_BTNTEXT), arrow), 0) << "an inactive arrow";
    EXPECT_GT(d.Count(::GetSysColor(COLOR_GRAYTEXT), arrow), 0);
  }
  picker.ShowText(TRUE);
  picker.ShowTextInColor(TRUE);
  {
    PickerDrawing d(picker, 0);
    EXPECT_EQ(d.At(4, 4), picker.GetContrastColor()) << "text in colour: the swatch in the contrast colour";
    EXPECT_GT(d.Count(RGB(255, 0, 0), CRect(4, 4, arrowLeft - 4, 16)), 0) << "the text in the colour";
  }
  picker.ShowTextInColor(FALSE);
  {
    PickerDrawing d(picker, 0);
    EXPECT_EQ(d.At(4, 4), RGB(255, 0, 0));
    EXPECT_GT(d.Count(picker.GetContrastColor(), CRect(4, 4, arrowLeft - 4, 16)), 0) << "the text in the contrast colour";
  }

  // On screen: plain, with its text, and disabled.
  CQNColorPicker text, disabled;
  ASSERT_TRUE(text.Create("Fill", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(76, 10, 136, 30), &host_, 1053));
  ASSERT_TRUE(disabled.Create("", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, CRect(142, 10, 192, 30), &host_, 1054));
  picker.ShowText(FALSE);
  text.SetColor(RGB(0, 0, 128));
  text.ShowText(TRUE);
  disabled.SetColor(RGB(0, 128, 0));
  host_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = g_startDir / "screenshots" / "formulaui";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host_.GetSafeHwnd(), (dir / "colorpicker.png").string()));
}

// A click opens the popup; once a colour is chosen, the next click opens it again.
TEST_F(Colors, PickerOpensAgainAfterAChoice) {
  CQNColorPicker picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 30), &host_, 1052));
  picker.SetColor(RGB(255, 0, 0));
  for (int round = 0; round < 3; ++round) {
    picker.SendMessage(BM_CLICK);
    platform::test::PumpMessages();
    auto* popup = DYNAMIC_DOWNCAST(CQNColorPopup, CWnd::FromHandlePermanent(::GetFocus()));
    ASSERT_NE(popup, nullptr) << "round " << round;
    EXPECT_TRUE(picker.IsPopupActive());
    // The current colour again, another colour, then Esc.
    if (round == 0) popup->FinishSelection(popup->GetCurSel());
    else if (round == 1) popup->FinishSelection(1);
    else popup->FinishSelection(-1);
    platform::test::PumpMessages();
    EXPECT_FALSE(picker.IsPopupActive()) << "round " << round;
  }
  EXPECT_EQ(picker.GetColor(), RGB(0, 0, 0));

  // With style 1 the top button means no colour: the toolkit's notice reaches the owner as it is.
  host_.received.clear();
  picker.ModifyCPStyle(0, CPS_XT_NOFILL);
  picker.SendMessage(BM_CLICK);
  platform::test::PumpMessages();
  auto* popup = DYNAMIC_DOWNCAST(CQNColorPopup, CWnd::FromHandlePermanent(::GetFocus()));
  ASSERT_NE(popup, nullptr);
  host_.received.clear();  // the click's own notice
  popup->FinishSelection(0);
  platform::test::PumpMessages();
  ASSERT_EQ(host_.received.size(), 1u);
  EXPECT_EQ(host_.received[0].first, static_cast<UINT>(CPN_XT_SELNOFILL));
  EXPECT_EQ(host_.received[0].second, static_cast<WPARAM>(-1));
  EXPECT_EQ(picker.GetColor(), CLR_NONE);
  EXPECT_FALSE(picker.IsPopupActive());
  PickerDrawing none(picker, 0);
  EXPECT_EQ(none.At(4, 4), CXTAuxData::GetData().clrWindow) << "no colour: an empty swatch";
}

}  // namespace colors_tests
