// The older base library beside the base library in one process: its own settings block
// and resource library, the shared operations done by the base library, and its own
// number conversion and mask colour.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "basekit/basekit.h"
#include "droptarget.h"
#include "legacykit.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "dragdropblock.h"
#include "platform/testing/display.h"

namespace {

class LegacyApp : public CWinApp {
 public:
  LegacyApp() : CWinApp("LegacykitTest") {}
};

LegacyApp& App() {
  static LegacyApp* app = [] {
    auto* a = new LegacyApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

// Answers the message-box request the way the terminal's main frame does, recording it.
class BoxFrame : public CFrameWnd {
 public:
  struct Box {
    int suppressible;
    UINT id;
    HWND owner;
    UINT style;
  };
  std::vector<Box> boxes;

 protected:
  afx_msg LRESULT OnShowMessage(WPARAM wParam, LPARAM) {
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    boxes.push_back({info->nSuppressible, info->nStringID, info->pOwner ? info->pOwner->GetSafeHwnd() : nullptr,
                     info->nStyle});
    return IDOK;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BoxFrame, CFrameWnd)
  ON_MESSAGE(WM_TIV_SHOW_MESSAGE, &BoxFrame::OnShowMessage)
END_MESSAGE_MAP()

// Each test runs in its own temporary folder as the program folder.
class LegacyKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    dist_ = std::filesystem::current_path().string();
    char pattern[] = "/tmp/legacykit-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  }
  void TearDown() override {
    App().m_pMainWnd = nullptr;
    ::SetCurrentDirectory(dist_.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
  }
  void SetLanguage(const char* language) {
    std::filesystem::create_directories(temp_ + "/SysFiles/User");
    std::ofstream(temp_ + "/SysFiles/User/launcher.ini", std::ios::trunc)
        << "[CUSTOM]\r\nLANGUAGE=" << language << "\r\n";
  }
  std::string dist_, temp_;
};

TEST_F(LegacyKitTest, SettingsBlockIsItsOwnAndKeepsItsFonts) {
  legacykit::TIV_AFX_DATA& older = legacykit::TIV_AFX_DATA::GetData();
  EXPECT_EQ(&older, &legacykit::TIV_AFX_DATA::GetData());
  EXPECT_NE(static_cast<void*>(&older), static_cast<void*>(&::TIV_AFX_DATA::GetData()));

  // Changing one block leaves the other as it was.
  COLORREF before = ::TIV_AFX_DATA::GetData().clrScreenBack;
  older.clrScreenBack = RGB(1, 2, 3);
  EXPECT_EQ(::TIV_AFX_DATA::GetData().clrScreenBack, before);
  older.clrScreenBack = RGB(238, 238, 238);

  CFont* standard = older.GetStandardFont();
  ASSERT_NE(standard->GetSafeHandle(), nullptr);
  EXPECT_EQ(standard, older.GetStandardFont());
  EXPECT_EQ(standard->GetSafeHandle(), older.GetStandardFont()->GetSafeHandle());
  LOGFONT lf{};
  older.GetBoldFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(std::abs(lf.lfHeight), 12);
}

TEST_F(LegacyKitTest, ResourceLibraryIsTheCommonOneOfTheLanguage) {
  const std::string bundle = dist_ + "/legacykittest.res";
  ASSERT_TRUE(std::filesystem::exists(bundle)) << "legacykittest.res is missing from the program folder";
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
  // The terminal's library of the same language must not be taken for it.
  std::filesystem::copy_file(bundle, temp_ + "/termres.res");
  SetLanguage("CHINA");
  EXPECT_EQ(legacykit::LoadResourceDll(), nullptr);

  std::filesystem::copy_file(bundle, temp_ + "/kitres.res");
  HINSTANCE kit = legacykit::LoadResourceDll();
  ASSERT_NE(kit, nullptr);
  char text[64] = {};
  EXPECT_GT(::LoadString(kit, 60699, text, sizeof text), 0);
  EXPECT_STREQ(text, "提示");
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().hResourceDll, kit);

  std::filesystem::copy_file(bundle, temp_ + "/kitreseng.res");
  SetLanguage("ENGLISH");
  HINSTANCE english = legacykit::LoadResourceDll();
  ASSERT_NE(english, nullptr);
  // The first library loaded stays the block's.
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().hResourceDll, kit);
  for (const char* absent : {"KOREAN", "JAPAN"}) {
    SetLanguage(absent);
    EXPECT_EQ(legacykit::LoadResourceDll(), nullptr) << absent;
  }
  EXPECT_EQ(legacykit::IsKoreanVersion(), 'J');
  ::FreeLibrary(english);
  ::FreeLibrary(kit);
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
}

TEST_F(LegacyKitTest, SharedNamesDoWhatTheBaseLibraryDoes) {
  // Both settings-file classes see each other's writes on the same file.
  std::filesystem::create_directories(temp_ + "/SysFiles/User");
  legacykit::CProfile older(".\\SysFiles\\User\\saree.ini", "TESTFORM");
  ::CProfile current(".\\SysFiles\\User\\saree.ini", "TESTFORM");
  EXPECT_EQ(older.GetProfileIntA("AGREE", 0), 0);
  EXPECT_TRUE(older.WriteProfileInt("AGREE", 1));
  EXPECT_EQ(current.GetProfileIntA("AGREE", 0), 1);
  EXPECT_TRUE(current.WriteProfileStringA("Name", "交易"));
  EXPECT_EQ(older.GetProfileStringA("Name", ""), CString("交易"));
  EXPECT_EQ(older.GetProfileLong("Missing", -7), -7);
  EXPECT_EQ(older.GetSectionName(), CString("TESTFORM"));
  EXPECT_TRUE(std::filesystem::exists(temp_ + "/SysFiles/User/saree.ini"));

  struct {
    const char* text;
    int index;
  } fields[] = {{"a|b|c", 1}, {"a|b", 2}, {"亿|百万", 0}, {"\x81\x7C|x", 0}};
  for (const auto& f : fields)
    EXPECT_EQ(legacykit::ConvertStringTable(f.text, f.index), ::ConvertStringTable(f.text, f.index)) << f.text;
  EXPECT_EQ(legacykit::ReConvComma("1,234,567.5"), CString("1234567.5"));
}

TEST_F(LegacyKitTest, MessageBoxesGoToTheMainWindow) {
  // No main window: nothing is shown.
  EXPECT_EQ(legacykit::ScreenMsgBox(4, 60535, nullptr, MB_ICONHAND), 0);
  auto* frame = new BoxFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Terminal"));
  App().m_pMainWnd = frame;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "dlg", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  EXPECT_EQ(legacykit::ScreenMsgBox(4, 60535, &owner, MB_ICONHAND), IDOK);
  ASSERT_EQ(frame->boxes.size(), 1u);
  EXPECT_EQ(frame->boxes[0].suppressible, 4);
  EXPECT_EQ(frame->boxes[0].id, 60535u);
  EXPECT_EQ(frame->boxes[0].owner, owner.GetSafeHwnd());
  EXPECT_EQ(frame->boxes[0].style, static_cast<UINT>(MB_ICONHAND));
  owner.DestroyWindow();
  App().m_pMainWnd = nullptr;
  frame->DestroyWindow();
}

TEST_F(LegacyKitTest, DialogHeaderMakesRoomAboveTheControls) {
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "dlg", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CWnd button;
  ASSERT_TRUE(button.Create("BUTTON", "OK", WS_CHILD | WS_VISIBLE, CRect(10, 20, 80, 40), &dialog, 1));
  {
    legacykit::CDialogHeader header;
    header.SetTitleText("显示项设置窗口");
    header.SetDescText("无法设置显示项.");
    ASSERT_TRUE(header.Init(&dialog));
    header.MoveCtrls(&dialog);
    int h = header.GetHeaderHeight();
    EXPECT_GT(h, 0);
    CRect win;
    dialog.GetWindowRect(&win);
    EXPECT_EQ(win.Height(), 200 + h);
    CRect rc;
    button.GetWindowRect(&rc);
    dialog.ScreenToClient(&rc);
    EXPECT_EQ(rc.top, 20 + h);
    ASSERT_NE(header.GetWnd(), nullptr);
    EXPECT_EQ(::GetParent(header.GetWnd()->GetSafeHwnd()), dialog.GetSafeHwnd());
  }
  // The band goes with its object; the dialog's own controls stay.
  EXPECT_EQ(::GetWindow(dialog.GetSafeHwnd(), GW_CHILD), button.GetSafeHwnd());
  EXPECT_EQ(::GetWindow(button.GetSafeHwnd(), GW_HWNDNEXT), nullptr);
  dialog.DestroyWindow();
}

TEST_F(LegacyKitTest, NumbersAsDisplayText) {
  struct {
    double value;
    int base, baseDigits, decimals, flag;
    const char* expected;
  } cases[] = {
      {1234.5, 1, 0, 2, 0, "1,234.50"},
      {1234.5, 1, 0, 2, 1, "1234.50"},
      {400, 1, 0, 0, 0, "400"},
      {1000000, 1, 0, 0, 0, "1,000,000"},
      {-1234.567, 1, 0, 2, 1, "-1234.57"},
      {0.125, 1, 0, 2, 1, "0.13"},
      {-0.001, 1, 0, 2, 1, "0.00"},
      {2.675, 1, 0, 0, 1, "3"},
      {110.5, 32, 2, 0, 1, "110'16"},
      {110.515625, 32, 2, 1, 1, "110'16.5"},
      {110.03125, 32, 2, 0, 1, "110'01"},
      {-5.25, 4, 1, 0, 1, "-5'1"},
      {1999.96875, 32, 2, 0, 0, "1,999'31"},
      {99.999, 32, 2, 0, 1, "100'00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(legacykit::ConvertDoubleToString(c.value, c.base, c.baseDigits, c.decimals, c.flag), CString(c.expected))
        << c.value << " base " << c.base;
}

TEST_F(LegacyKitTest, MaskColourIsThePixelAtThePoint) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = -3;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  auto* px = static_cast<DWORD*>(bits);
  for (int i = 0; i < 12; ++i) px[i] = 0x00FFFFFF;  // white
  px[0] = 0x0033FF00;                            // (0,0): RGB(51,255,0) as 0x00RRGGBB
  px[2 * 4 + 3] = 0x00FF0000;                    // (3,2): red
  EXPECT_EQ(legacykit::GetMaskColor(bmp, CPoint(0, 0)), RGB(51, 255, 0));
  EXPECT_EQ(legacykit::GetMaskColor(bmp, CPoint(3, 2)), RGB(255, 0, 0));
  EXPECT_EQ(legacykit::GetMaskColor(bmp, CPoint(9, 9)), RGB(255, 0, 0));  // clamped to (3,2)
  EXPECT_EQ(legacykit::GetMaskColor(nullptr, CPoint(0, 0)), CLR_INVALID);

  // The shared recolouring gives the same copy as the base library's.
  HBITMAP mine = legacykit::ReplaceColor(bmp, POINT{0, 0}, RGB(1, 2, 3), nullptr);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(legacykit::GetMaskColor(mine, CPoint(0, 0)), RGB(1, 2, 3));
  EXPECT_EQ(legacykit::GetMaskColor(mine, CPoint(1, 0)), RGB(255, 255, 255));
  ::DeleteObject(mine);
  ::DeleteObject(bmp);
}

TEST_F(LegacyKitTest, DragBlocksAreReadAndOnlyThisProcessesAddressesFollowed) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "drag", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const DWORD own = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main.m_hWnd));
  char text[] = "IF2612";
  void* record = text;  // the grids hand a pointer to their record
  struct {
    DWORD mainWnd;
    DWORD kind;
    void* content;
    SIZE_T size;
    int read;
    void* expected;
  } cases[] = {
      {own, 1, text, sizeof(DragDropBlock), 1, text},
      {own, 7, &record, sizeof(DragDropBlock), 1, text},
      {own, 7, nullptr, sizeof(DragDropBlock), 1, nullptr},       // a grid drag without a record
      {0x7777u, 7, &record, sizeof(DragDropBlock), 1, nullptr},  // another process's address
      {0, 1, text, sizeof(DragDropBlock), 1, nullptr},
      {own, 1, text, 16, 0, nullptr},                            // not a whole block
  };
  for (const auto& c : cases) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.size);
    DragDropBlock block{own, 0x1234, c.kind, c.content};
    block.hMainWnd = c.mainWnd;
    std::memcpy(::GlobalLock(h), &block, c.size);
    ::GlobalUnlock(h);
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(legacykit::CTivOleDragDropTargetBase::GetClipFormat()), h);
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    DragDropBlock out{1, 1, 1, &out};
    EXPECT_EQ(legacykit::CTivOleDragDropTargetBase::ReadTivDragDropInfo(&data, &out), c.read) << c.kind;
    EXPECT_EQ(out.pContent, c.expected) << c.mainWnd << " " << c.kind;
    EXPECT_EQ(out.nKind, c.read ? c.kind : 0u);
    EXPECT_EQ(out.hSourceWnd, c.read ? 0x1234u : 0u);
  }
  // Data without the format.
  COleDataSource empty;
  empty.CacheGlobalData(CF_TEXT, ::GlobalAlloc(GMEM_MOVEABLE, 4));
  COleDataObject none;
  none.Attach(empty.GetDataObject(), FALSE);
  DragDropBlock out{};
  EXPECT_EQ(legacykit::CTivOleDragDropTargetBase::ReadTivDragDropInfo(&none, &out), 0);
  main.DestroyWindow();
}

}  // namespace
