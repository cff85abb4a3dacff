// The toggle button, the bitmap picture with its checks of what it loads, and the file
// name dialog in its real modal loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "conditionbuilder/filenamedialog.h"
#include "conditionbuilder/itemwindows.h"
#include "conditionbuilder/window.h"
#include "legacykit.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace item_windows_tests {

namespace fs = std::filesystem;

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

// A bottom-up 24-bit bitmap file: the top half of the rows in one colour, the rest in another.
std::string BitmapFile(int width, int height, COLORREF top, COLORREF bottom) {
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string bytes(54 + size_t(stride) * height, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, uint32_t(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  bytes[26] = 1;
  bytes[28] = 24;
  for (int row = 0; row < height; ++row) {
    // Row 0 of the file is the bottom row.
    const COLORREF c = row < height / 2 ? bottom : top;
    for (int x = 0; x < width; ++x) {
      const size_t at = 54 + size_t(row) * stride + size_t(x) * 3;
      bytes[at] = char(GetBValue(c));
      bytes[at + 1] = char(GetGValue(c));
      bytes[at + 2] = char(GetRValue(c));
    }
  }
  return bytes;
}

void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

class ItemWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    fs::current_path(PROGRAM_FOLDER);
    ASSERT_TRUE(InitConditionbuilder());
    folder_ = start_ / ("item_windows_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(RGB(255, 255, 255))), "host",
                                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr, nullptr));
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    if (::IsWindow(parent_.GetSafeHwnd())) parent_.DestroyWindow();
    platform::test::PumpMessages();
    fs::current_path(start_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(folder_ / name, std::ios::binary) << bytes; }
  // Clicks one after another, each away from the one before so that no two make a double click.
  void ClickCentre(CWnd& window) {
    CRect r;
    window.GetWindowRect(&r);
    clickSide_ = -clickSide_;
    platform::test::InjectClick(platform::test::Button::Left, r.CenterPoint().x + clickSide_ * r.Width() / 4,
                                r.CenterPoint().y);
    platform::test::PumpMessages();
  }
  int clickSide_ = 1;
  static CString Text(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text;
  }

  CWnd parent_;
  fs::path start_, folder_;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

// ---- Toggle button ----

TEST_F(ItemWindows, AToggleButtonStepsThroughItsOptionsFromTheCurrentValue) {
  CStringArray captions, values;
  captions.Add("Up");
  captions.Add("Down");
  values.Add("1");
  values.Add("0");
  CToggleButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(10, 10, 90, 30), &parent_, 100));
  EXPECT_EQ(button.GetXButtonStyle(), DWORD(BS_XT_FLAT));
  button.SetItems(&captions, &values, "0");
  EXPECT_EQ(Text(button), "Down");
  CString caption, value;
  ClickCentre(button);
  EXPECT_EQ(Text(button), "Up");
  button.GetCurrent(caption, value);
  EXPECT_EQ(caption, "Up");
  EXPECT_EQ(value, "1");
  ClickCentre(button);
  EXPECT_EQ(Text(button), "Down");

  // A value that is none of the options changes nothing.
  const int position = button.GetPosition();
  button.SetItems(&captions, &values, "7");
  EXPECT_EQ(Text(button), "Down");
  EXPECT_EQ(button.GetPosition(), position);
}

TEST_F(ItemWindows, AToggleButtonReadsEachListWithItsOwnCount) {
  CStringArray captions, values;
  for (const char* c : {"A", "B", "C"}) captions.Add(c);
  for (const char* v : {"x", "y"}) values.Add(v);
  CToggleButton button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(10, 10, 90, 30), &parent_, 100));
  button.SetItems(&captions, &values, "Y");  // ignoring case
  struct Step {
    const char* caption;
    const char* value;
  } steps[] = {{"B", "y"}, {"C", "x"}, {"A", "y"}, {"B", "x"}, {"C", "y"}, {"A", "x"}, {"B", "y"}};
  for (const Step& step : steps) {
    CString caption, value;
    button.GetCurrent(caption, value);
    EXPECT_EQ(Text(button), step.caption);
    EXPECT_EQ(caption, step.caption);
    EXPECT_EQ(value, step.value);
    ClickCentre(button);
  }
  // Without options a click leaves the button as it is.
  CStringArray none;
  CToggleButton empty;
  ASSERT_TRUE(empty.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(100, 10, 180, 30), &parent_, 101));
  empty.SetItems(&none, &none, "1");
  ClickCentre(empty);
  CString caption = "?", value = "?";
  empty.GetCurrent(caption, value);
  EXPECT_EQ(caption, "");
  EXPECT_EQ(value, "");
  EXPECT_EQ(Text(empty), "");
}

// ---- Bitmap picture ----

TEST_F(ItemWindows, ABitmapFillsTheWholeControlAndAMissingOneShowsNothing) {
  Write("small.bmp", BitmapFile(10, 20, RGB(0, 0, 255), RGB(255, 0, 0)));
  CBitmapCtrl picture, missing;
  ASSERT_TRUE(picture.Create("small.bmp", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(10, 10, 110, 110), &parent_));
  ASSERT_TRUE(missing.Create("absent.bmp", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(200, 10, 300, 110), &parent_));
  ASSERT_TRUE(picture.IsLoaded());
  EXPECT_EQ(picture.GetBitmapWidth(), 10);
  EXPECT_EQ(picture.GetBitmapHeight(), 20);
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(Text(picture), "") << "the path is not the window's text";
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  platform::test::PumpMessages();
  const fs::path dir = SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "condition_picture_stretched.png").string()));
  // Screen corners of the picture: blue on top, red below, to the edges.
  struct Probe {
    int x, y;
    COLORREF colour;
  } probes[] = {{10, 10, RGB(0, 0, 255)}, {109, 10, RGB(0, 0, 255)}, {10, 59, RGB(0, 0, 255)},
                {10, 61, RGB(255, 0, 0)}, {109, 109, RGB(255, 0, 0)}, {60, 100, RGB(255, 0, 0)}};
  for (const Probe& p : probes) EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  // The missing picture shows only the face colour.
  const COLORREF face = legacykit::TIV_AFX_DATA::GetData().clrBtnFace;
  for (POINT p : {POINT{200, 10}, POINT{250, 60}, POINT{299, 109}}) EXPECT_EQ(platform::test::ReadPixel(p.x, p.y), face);
}

TEST_F(ItemWindows, AFileThatIsNotAWholeBitmapIsRefusedWithoutReadingBeyondIt) {
  const std::string good = BitmapFile(10, 20, RGB(0, 0, 255), RGB(255, 0, 0));
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
  } cases[] = {
      {"sound", [&] { return good; }},
      {"empty", [] { return std::string(); }},
      {"cut inside the file header", [&] { return good.substr(0, 10); }},
      {"cut inside the info header", [&] { return good.substr(0, 40); }},
      {"cut inside the pixels", [&] { return good.substr(0, good.size() - 1); }},
      {"no signature", [&] { std::string b = good; b[0] = 'X'; return b; }},
      {"unknown info header", [&] { std::string b = good; Put32(b, 14, 12); return b; }},
      {"pixel offset past the end", [&] { std::string b = good; Put32(b, 10, uint32_t(good.size() + 4)); return b; }},
      {"pixel offset inside the headers", [&] { std::string b = good; Put32(b, 10, 20); return b; }},
      {"width beyond the file", [&] { std::string b = good; Put32(b, 18, 1000); return b; }},
      {"height beyond the file", [&] { std::string b = good; Put32(b, 22, 1000); return b; }},
      {"huge width and height", [&] { std::string b = good; Put32(b, 18, 0x7fffffff); Put32(b, 22, 0x7fffffff); return b; }},
      {"top-down height beyond the file", [&] { std::string b = good; Put32(b, 22, uint32_t(-1000)); return b; }},
      {"no width", [&] { std::string b = good; Put32(b, 18, 0); return b; }},
      {"odd bit depth", [&] { std::string b = good; b[28] = 7; return b; }},
      {"compressed", [&] { std::string b = good; Put32(b, 30, 1); return b; }},
      {"colour table beyond the file", [&] { std::string b = good; b[28] = 8; Put32(b, 46, 256); return b; }},
  };
  int id = 200;
  for (const Case& c : cases) {
    const std::string bytes = c.bytes();
    const bool sound = std::string(c.what) == "sound";
    EXPECT_EQ(CBitmapCtrl::IsSoundBitmap(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), sound)
        << c.what;
    Write("case.bmp", bytes);
    CBitmapCtrl picture;
    ASSERT_TRUE(picture.Create("case.bmp", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent_, id++));
    EXPECT_EQ(picture.IsLoaded(), sound) << c.what;
    picture.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
}

// ---- File name dialog ----

// The dialog with a script of typed input, run once the modal loop has shown it.
class ScriptedNameDlg : public CSaveFileNameDlg {
 public:
  std::function<void(ScriptedNameDlg&)> script;
  CString captionSeen;
  DWORD selectionSeen = 0;
  CString editSeen;
  bool editFocused = false;

 protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) {
    CSaveFileNameDlg::OnShowWindow(bShow, nStatus);
    if (bShow && !shown_) PostMessage(WM_APP);
    shown_ = shown_ || bShow;
  }
  bool shown_ = false;
  LRESULT OnScript(WPARAM, LPARAM) {
    GetWindowText(captionSeen);
    CWnd* edit = GetDlgItem(IDC_FILE_NAME);
    editFocused = ::GetFocus() == edit->GetSafeHwnd();
    selectionSeen = DWORD(edit->SendMessage(EM_GETSEL));
    edit->GetWindowText(editSeen);
    if (script) script(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScriptedNameDlg, CSaveFileNameDlg)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_APP, &ScriptedNameDlg::OnScript)
END_MESSAGE_MAP()

void Type(const char* utf8) { platform::test::InjectText(utf8); }
void Press(UINT key) { platform::test::InjectKeyPress(key); }

TEST_F(ItemWindows, TheFileNameDialogRefusesEmptyAndForbiddenNamesAndStays) {
  ScriptedNameDlg dlg;
  dlg.script = [](ScriptedNameDlg&) {
    Type("   ");
    Press(VK_RETURN);
    Type("a/b");
    Press(VK_RETURN);
    Press(VK_ESCAPE);
  };
  EXPECT_EQ(dlg.AskFileName("", ""), IDCANCEL);
  EXPECT_EQ(dlg.captionSeen, "文件名输入");
  const std::vector<std::string> expected = {std::string(legacykit::LoadResString(62743)),
                                             std::string(legacykit::LoadResString(62713))};
  EXPECT_EQ(g_boxes, expected);
  EXPECT_EQ(g_boxes[0], "请输入需要保存的文件名.");
  EXPECT_EQ(g_boxes[1].rfind("下列字符不能用于文件名.", 0), 0u);
  // Cancel keeps the name refused last; the second refusal typed over the selected spaces.
  EXPECT_EQ(CSaveFileNameDlg::GetFileName(), "a/b");
}

TEST_F(ItemWindows, TheFileNameDialogShowsThePromptAndTheGivenNameSelected) {
  const CString prompt = legacykit::LoadResString(62743);
  ScriptedNameDlg dlg;
  dlg.script = [](ScriptedNameDlg&) {
    Type(reinterpret_cast<const char*>(u8"乗法"));  // the first character's second byte is the backslash's code
    Press(VK_RETURN);
  };
  EXPECT_EQ(dlg.AskFileName("旧名称", prompt), IDOK);
  EXPECT_EQ(dlg.captionSeen, prompt);
  EXPECT_EQ(dlg.editSeen, "旧名称");
  EXPECT_TRUE(dlg.editFocused);
  EXPECT_EQ(LOWORD(dlg.selectionSeen), 0);
  EXPECT_EQ(HIWORD(dlg.selectionSeen), CString("旧名称").GetLength());
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(std::string(CSaveFileNameDlg::GetFileName()), std::string("乗法"));
  // A new dialog starts without a name.
  CSaveFileNameDlg next;
  EXPECT_EQ(CSaveFileNameDlg::GetFileName(), "");
}

TEST_F(ItemWindows, OnlySingleByteCharactersAreForbiddenInAFileName) {
  struct Case {
    const char* name;
    bool forbidden;
  } cases[] = {{"plain", false}, {"名称", false}, {"乗", false}, {"乗\\", true}, {"a\\b", true}, {"a/b", true},
               {"c:x", true},    {"x*", true},    {"?", true},   {"\"q\"", true}, {"<a>", true}, {"a|b", true}};
  for (const Case& c : cases) EXPECT_EQ(CSaveFileNameDlg::HasForbiddenCharacter(c.name), c.forbidden) << c.name;
}

}  // namespace item_windows_tests
