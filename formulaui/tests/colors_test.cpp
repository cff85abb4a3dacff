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
    if (message == WM_COMMAND || message == WM_COLOR_CHANGED) received.push_back({message, wParam});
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
    int width, height, cells;
    bool userRow;
  } cases[] = {{CPS_XT_MORECOLORS, 158, 130 + 18 + 8, 16, true},
               {CPS_XT_EXTENDED | CPS_XT_MORECOLORS, 158, 130 + 34 + 18 + 8, 40, true},
               {0, 158, 130 - 28, 16, false},
               {CPS_XT_EXTENDED, 158, 130 + 34 - 28, 40, false}};
  for (const auto& c : cases) {
    CQNColorPopup popup;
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
}

}  // namespace colors_tests
