// The older base library beside the base library in one process: its own settings block
// and resource library, the shared operations done by the base library, and its own
// number conversion and mask colour.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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
  // The static runs the set-up once, on the first call. The application object has to exist before
  // AfxWinInit, because the framework looks it up there.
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
  std::vector<std::string> texts;
  std::vector<DWORD> threads;  // where each box was shown
  // OnShowMessage returns this to the sender, so a test sets it before asking.
  LRESULT answer = IDOK;  // the button the user presses

 protected:
  // wParam carries the address of the request. The text and the owner's handle are copied out,
  // because the test looks at them after the request has returned; a null text is kept as an empty
  // one.
  afx_msg LRESULT OnShowMessage(WPARAM wParam, LPARAM) {
    const auto* info = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
    boxes.push_back({info->nSuppressible, info->nStringID, info->pOwner ? info->pOwner->GetSafeHwnd() : nullptr,
                     info->nStyle});
    texts.push_back(info->lpszText ? info->lpszText : "");
    threads.push_back(::GetCurrentThreadId());
    return answer;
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
    // Taken before the folder changes: the resource bundle is found through it, and TearDown goes
    // back to it.
    dist_ = std::filesystem::current_path().string();
    // mkdtemp writes the folder's final name over the X characters, so this must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/legacykit-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  }
  void TearDown() override {
    // Runs even when an assertion ended the test early, so the next test does not start with this
    // one's main window.
    App().m_pMainWnd = nullptr;
    ::SetCurrentDirectory(dist_.c_str());
    // With an error code, remove_all reports a failure through it instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
  }
  // Truncates the settings file, so a later call in the same test replaces the language of the
  // earlier one.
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
  // The two blocks are of different types, so their addresses can be compared only as void
  // pointers.
  EXPECT_NE(static_cast<void*>(&older), static_cast<void*>(&::TIV_AFX_DATA::GetData()));

  // Changing one block leaves the other as it was.
  COLORREF before = ::TIV_AFX_DATA::GetData().clrScreenBack;
  // The three parts differ, so the colour is unlikely to match the other block's by chance.
  older.clrScreenBack = RGB(1, 2, 3);
  EXPECT_EQ(::TIV_AFX_DATA::GetData().clrScreenBack, before);
  // The block is one object for the whole process, so the test colour must not stay in it for the
  // tests that follow.
  older.clrScreenBack = RGB(238, 238, 238);
  EXPECT_EQ(older.nAxisMode, 17);
  EXPECT_EQ(older.nAccountNo, 0);
  EXPECT_NE(older.clrInactiveBorder, older.clrBtnFace);

  CFont* standard = older.GetStandardFont();
  ASSERT_NE(standard->GetSafeHandle(), nullptr);
  // Asking again must give the same font object with the same handle, so that a pointer a caller
  // has kept stays usable.
  EXPECT_EQ(standard, older.GetStandardFont());
  EXPECT_EQ(standard->GetSafeHandle(), older.GetStandardFont()->GetSafeHandle());
  LOGFONT lf{};
  older.GetBoldFont()->GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // The sign of lfHeight says whether it measures the character or the cell; the test accepts
  // either and checks the size.
  EXPECT_EQ(std::abs(lf.lfHeight), 12);
}

TEST_F(LegacyKitTest, ResourceLibraryIsTheCommonOneOfTheLanguage) {
  const std::string bundle = dist_ + "/legacykittest.res";
  ASSERT_TRUE(std::filesystem::exists(bundle)) << "legacykittest.res is missing from the program folder";
  // Later the test expects LoadResourceDll to fill this field, which it does while the field is
  // empty, so anything left by another test has to go first.
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
  // The terminal's library of the same language must not be taken for it.
  std::filesystem::copy_file(bundle, temp_ + "/termres.res");
  SetLanguage("CHINA");
  EXPECT_EQ(legacykit::LoadResourceDll(), nullptr);

  // The same bundle under the name looked for with CHINA; the load that has just failed now
  // succeeds.
  std::filesystem::copy_file(bundle, temp_ + "/kitres.res");
  HINSTANCE kit = legacykit::LoadResourceDll();
  ASSERT_NE(kit, nullptr);
  char text[64] = {};
  EXPECT_GT(::LoadString(kit, 60699, text, sizeof text), 0);
  EXPECT_STREQ(text, "提示");
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().hResourceDll, kit);

  // A second name for the same bundle, so that the English load succeeds and it can be seen
  // whether it displaces the first handle.
  std::filesystem::copy_file(bundle, temp_ + "/kitreseng.res");
  SetLanguage("ENGLISH");
  HINSTANCE english = legacykit::LoadResourceDll();
  ASSERT_NE(english, nullptr);
  // The first library loaded stays the block's.
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().hResourceDll, kit);
  // No file for these two languages was put in the folder, and the libraries that are there must
  // not be used in their place.
  for (const char* absent : {"KOREAN", "JAPAN"}) {
    SetLanguage(absent);
    EXPECT_EQ(legacykit::LoadResourceDll(), nullptr) << absent;
  }
  // The loop above ends with JAPAN in the settings file, so the order of its list matters to this
  // line.
  EXPECT_EQ(legacykit::IsKoreanVersion(), 'J');
  ::FreeLibrary(english);
  ::FreeLibrary(kit);
  // Both libraries have just been freed, and the block would otherwise hand a dead handle to the
  // next test.
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
}

TEST_F(LegacyKitTest, SharedNamesDoWhatTheBaseLibraryDoes) {
  // Both settings-file classes see each other's writes on the same file.
  std::filesystem::create_directories(temp_ + "/SysFiles/User");
  // The path is relative and so resolves inside the temporary folder that SetUp made current; the
  // existence check further down confirms it.
  legacykit::CProfile older(".\\SysFiles\\User\\saree.ini", "TESTFORM");
  ::CProfile current(".\\SysFiles\\User\\saree.ini", "TESTFORM");
  EXPECT_EQ(older.GetProfileIntA("AGREE", 0), 0);
  EXPECT_TRUE(older.WriteProfileInt("AGREE", 1));
  EXPECT_EQ(current.GetProfileIntA("AGREE", 0), 1);
  // Written through one class and read through the other, in the opposite direction from the
  // number above, and with text outside ASCII.
  EXPECT_TRUE(current.WriteProfileStringA("Name", "交易"));
  EXPECT_EQ(older.GetProfileStringA("Name", ""), CString("交易"));
  // A key that is not in the file gives back the caller's default.
  EXPECT_EQ(older.GetProfileLong("Missing", -7), -7);
  EXPECT_EQ(older.GetSectionName(), CString("TESTFORM"));
  EXPECT_TRUE(std::filesystem::exists(temp_ + "/SysFiles/User/saree.ini"));

  struct {
    const char* text;
    int index;
  } fields[] = {{"a|b|c", 1}, {"a|b", 2}, {"亿|百万", 0}, {"\x81\x7C|x", 0}};
  // The base library's answer is the expected value, so a row needs no text of its own. The rows
  // include an index past the last part and double-byte text.
  for (const auto& f : fields)
    EXPECT_EQ(legacykit::ConvertStringTable(f.text, f.index), ::ConvertStringTable(f.text, f.index)) << f.text;
  EXPECT_EQ(legacykit::ReConvComma("1,234,567.5"), CString("1234567.5"));
}

TEST_F(LegacyKitTest, MessageBoxesGoToTheMainWindow) {
  // No main window: nothing is shown.
  EXPECT_EQ(legacykit::ScreenMsgBox(4, 60535, nullptr, MB_ICONHAND), 0);
  // Made with new because a frame window deletes itself when its window is destroyed.
  // DestroyWindow at the end therefore frees it, and m_pMainWnd is cleared before that.
  auto* frame = new BoxFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Terminal"));
  App().m_pMainWnd = frame;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "dlg", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  // The answer is the frame's default, IDOK, and not the 0 of the call without a main window,
  // which shows that the request went there and came back.
  EXPECT_EQ(legacykit::ScreenMsgBox(4, 60535, &owner, MB_ICONHAND), IDOK);
  ASSERT_EQ(frame->boxes.size(), 1u);
  EXPECT_EQ(frame->boxes[0].suppressible, 4);
  EXPECT_EQ(frame->boxes[0].id, 60535u);
  // The window given as the owner must arrive in the request, not the main window that shows the
  // box.
  EXPECT_EQ(frame->boxes[0].owner, owner.GetSafeHwnd());
  EXPECT_EQ(frame->boxes[0].style, static_cast<UINT>(MB_ICONHAND));
  owner.DestroyWindow();
  App().m_pMainWnd = nullptr;
  frame->DestroyWindow();
}

// What a worker thread asked and was answered.
struct WorkerBoxes {
  // None of the expected answers is -1, so a question that was never answered shows up as a
  // failure.
  int question = -1;
  int collected = -1;
  int framework = -1;
};

// Asks in three ways: a box for the main frame, a box while nLoadCount is set, and the framework's
// own box. The answers go back through the context, since a thread's return value has room for one
// number.
DWORD WINAPI AskFromWorker(LPVOID context) {
  auto* asked = static_cast<WorkerBoxes*>(context);
  asked->question = legacykit::ScreenMsgBox(1, 0, nullptr, MB_YESNO, "继续?");
  // While this count is nonzero the box is not shown: its text goes to arLoadMessages and the call
  // answers IDOK at once. The count is put back before the next question.
  legacykit::TIV_AFX_DATA::GetData().nLoadCount = 1;
  asked->collected = legacykit::ScreenMsgBox(1, 0, nullptr, MB_OK, "无法找到B.");
  legacykit::TIV_AFX_DATA::GetData().nLoadCount = 0;
  asked->framework = ::AfxMessageBox("framework", MB_YESNO);
  return 0;
}

// The hook's signature has no room for a context, so the thread it ran on is kept in a global.
DWORD g_frameworkBoxThread = 0;
int RecordFrameworkBox(HWND, LPCSTR, LPCSTR, UINT) {
  g_frameworkBoxThread = ::GetCurrentThreadId();
  // Differs from the IDYES the frame gives in the same test, so the two routes cannot be mistaken
  // for each other.
  return IDNO;
}

TEST_F(LegacyKitTest, AWorkerThreadsBoxesAreShownByTheGuiThread) {
  auto* frame = new BoxFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Terminal"));
  App().m_pMainWnd = frame;
  frame->answer = IDYES;
  // The list belongs to the process-wide block, and the test counts its entries later.
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  // Has to be in place before the worker starts, or its framework box could open for real and wait
  // for a user.
  AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook(RecordFrameworkBox);
  // Lives on this thread's stack while the worker writes to it; the loop below does not end until
  // the worker has.
  WorkerBoxes asked;
  HANDLE worker = ::CreateThread(nullptr, 0, AskFromWorker, &asked, 0, nullptr);
  ASSERT_NE(nullptr, worker);
  // The GUI thread goes on dispatching while the worker waits for its answers.
  while (::MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    // The queue is emptied completely before the next wait, because MsgWaitForMultipleObjects does
    // not wake for messages that an earlier look at the queue has already seen.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  ::CloseHandle(worker);
  // The worker has ended, so nothing can still be calling the hook.
  AfxSetMessageBoxHook(previous);
  EXPECT_EQ(IDYES, asked.question);
  // Of the three boxes asked for, one reaches the frame: the second was collected and the third
  // went to the hook.
  ASSERT_EQ(1u, frame->threads.size());
  EXPECT_EQ(::GetCurrentThreadId(), frame->threads[0]);
  EXPECT_EQ(IDOK, asked.collected);
  ASSERT_EQ(1, legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize());
  EXPECT_EQ(IDNO, asked.framework);
  // The hook ran on this thread although the worker made the call, so the framework's box is
  // handed over as well.
  EXPECT_EQ(::GetCurrentThreadId(), g_frameworkBoxThread);
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  App().m_pMainWnd = nullptr;
  frame->DestroyWindow();
}

// Counts its initial updates and its deletion.
class CountingForm : public legacykit::CFormWnd {
 public:
  // The counters belong to the test and must outlive the form; 1200 is the number of the dialog
  // template the form is built from.
  CountingForm(int* updates, bool* deleted) : CFormWnd(1200), updates_(updates), deleted_(deleted) {}
  // The flag lies outside the object, so it can still be read after the form has deleted itself.
  ~CountingForm() override { *deleted_ = true; }
  void OnInitialUpdate() override { ++*updates_; }

 private:
  int* updates_;
  bool* deleted_;
};

TEST_F(LegacyKitTest, AFormWindowIsAChildOverItsTemplateAndDeletesItself) {
  const std::string bundle = dist_ + "/legacykittest.res";
  std::filesystem::copy_file(bundle, temp_ + "/kitres.res");
  SetLanguage("CHINA");
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
  HINSTANCE kit = legacykit::LoadResourceDll();
  ASSERT_NE(nullptr, kit);
  HINSTANCE previous = AfxGetResourceHandle();
  // The form's template is looked up through the framework's current resource handle. It points at
  // the loaded library just for the creation, and the previous handle returns right after.
  AfxSetResourceHandle(kit);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  int updates = 0;
  bool deleted = false;
  auto* form = new CountingForm(&updates, &deleted);
  ASSERT_TRUE(form->Create(CRect(10, 20, 210, 120), &host, 3001));
  AfxSetResourceHandle(previous);
  // Create has already run the initial update by the time it returns, and ran it once.
  EXPECT_EQ(1, updates);
  EXPECT_EQ(&host, form->GetParent());
  EXPECT_EQ(3001, form->GetDlgCtrlID());
  EXPECT_TRUE(form->GetStyle() & WS_CHILD);
  // The form must be a plain child without a title bar, so that it can lie inside its host.
  EXPECT_FALSE(form->GetStyle() & WS_CAPTION);
  // This control comes from the template, so finding it shows that the template was used and not
  // an empty window made.
  EXPECT_NE(nullptr, form->GetDlgItem(1202));
  CRect r;
  form->GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, while the rectangle given to Create was in the
  // host's.
  host.ScreenToClient(&r);
  EXPECT_EQ(CRect(10, 20, 210, 120), r);
  host.DestroyWindow();  // takes the form with it
  EXPECT_TRUE(deleted);
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
}

TEST_F(LegacyKitTest, StringAndTextBoxesAnswerTheButtonPressed) {
  std::filesystem::copy_file(dist_ + "/legacykittest.res", temp_ + "/kitres.res");
  SetLanguage("CHINA");
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
  HINSTANCE kit = legacykit::LoadResourceDll();
  ASSERT_NE(kit, nullptr);
  auto* frame = new BoxFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Terminal"));
  App().m_pMainWnd = frame;
  // Kind 4 takes its text from the resource number, here 60699, and kind 5 takes the text passed
  // in. The rows pair both with several button sets and with answers other than the default.
  struct {
    int kind;
    UINT style;
    LRESULT pressed;
    const char* shown;
  } cases[] = {
      {4, MB_ICONSTOP, IDOK, "提示"},         {4, MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, "提示"},
      {4, MB_YESNO | MB_ICONQUESTION, IDYES, "提示"}, {5, MB_YESNO | MB_ICONQUESTION, IDNO, "删除?"},
      {5, MB_ICONSTOP, IDOK, "删除?"},        {5, MB_OKCANCEL | MB_ICONQUESTION, IDOK, "删除?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.style));
    // Emptied for each row, so that the count of one below speaks for that row alone.
    frame->boxes.clear();
    frame->texts.clear();
    frame->answer = c.pressed;
    // A kind 4 row passes a number and no text, a kind 5 row the number 0 and a text, so a mix-up
    // of the two sources would show in the text the frame received.
    EXPECT_EQ(legacykit::ScreenMsgBox(c.kind, c.kind == 4 ? 60699 : 0, frame, c.style, c.kind == 5 ? "删除?" : nullptr),
              c.pressed);
    ASSERT_EQ(frame->boxes.size(), 1u);
    EXPECT_EQ(frame->boxes[0].style, c.style);
    EXPECT_EQ(frame->texts[0], c.shown);
  }
  // Pins the styles as plain numbers: MB_OK adds nothing to 16, and the question icon's 32 gives
  // 33 with MB_OKCANCEL and 36 with MB_YESNO.
  EXPECT_EQ(MB_ICONSTOP + 0, 16);
  EXPECT_EQ(MB_OKCANCEL | MB_ICONQUESTION, 33);
  EXPECT_EQ(MB_YESNO | MB_ICONQUESTION, 36);
  App().m_pMainWnd = nullptr;
  frame->DestroyWindow();
  ::FreeLibrary(kit);
  legacykit::TIV_AFX_DATA::GetData().hResourceDll = nullptr;
}

TEST_F(LegacyKitTest, DialogHeaderMakesRoomAboveTheControls) {
  CWnd dialog;
  // A popup without a border, so the window height of 200 is also the height of the area the
  // controls lie in.
  ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), "dlg", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CWnd button;
  ASSERT_TRUE(button.Create("BUTTON", "OK", WS_CHILD | WS_VISIBLE, CRect(10, 20, 80, 40), &dialog, 1));
  {
    // The inner block ends the header's life before the dialog's, so that what it leaves behind
    // can be checked.
    legacykit::CDialogHeader header;
    header.SetTitleText("显示项设置窗口");
    header.SetDescText("无法设置显示项.");
    // Comes before MoveCtrls, once the texts are set.
    ASSERT_TRUE(header.Init(&dialog));
    header.MoveCtrls(&dialog);
    int h = header.GetHeaderHeight();
    EXPECT_GT(h, 0);
    CRect win;
    dialog.GetWindowRect(&win);
    // The dialog grows by the height of the band instead of losing room: with a band of 50 the
    // window would be 250 high and the button's top would move from 20 to 70.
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
  // With no window after the button, it is again the dialog's sole child.
  EXPECT_EQ(::GetWindow(button.GetSafeHwnd(), GW_HWNDNEXT), nullptr);
  dialog.DestroyWindow();
}

TEST_F(LegacyKitTest, NumbersAsDisplayText) {
  // With a base above 1 the fraction is counted in that base: 0.515625 * 32 = 16.5 gives
  // "110'16.5". baseDigits pads the count, so 1 becomes "01". Rounding carries into the whole
  // part: 0.999 * 32 is about 31.97, becomes 32 and turns 99 into "100'00". Flag 1 puts in the
  // thousands commas, 0 and 2 do not, and a value that rounds to zero loses its minus sign.
  struct {
    double value;
    int base, baseDigits, decimals, flag;
    const char* expected;
  } cases[] = {
      {1234.5, 1, 0, 2, 1, "1,234.50"},
      {1234.5, 1, 0, 2, 0, "1234.50"},
      {400, 1, 0, 0, 1, "400"},
      {1000000, 1, 0, 0, 1, "1,000,000"},
      {-1234.567, 1, 0, 2, 0, "-1234.57"},
      {0.125, 1, 0, 2, 0, "0.13"},
      {-0.001, 1, 0, 2, 0, "0.00"},
      {2.675, 1, 0, 0, 0, "3"},
      {110.5, 32, 2, 0, 0, "110'16"},
      {110.515625, 32, 2, 1, 0, "110'16.5"},
      {110.03125, 32, 2, 0, 0, "110'01"},
      {-5.25, 4, 1, 0, 0, "-5'1"},
      {1999.96875, 32, 2, 0, 1, "1,999'31"},
      {99.999, 32, 2, 0, 0, "100'00"},
      {1234567.5, 1, 0, 0, 1, "1,234,568"},
      {1234567.5, 1, 0, 0, 0, "1234568"},
      {1234567.5, 1, 0, 0, 2, "1234568"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(legacykit::ConvertDoubleToString(c.value, c.base, c.baseDigits, c.decimals, c.flag), CString(c.expected))
        << c.value << " base " << c.base;
}

TEST_F(LegacyKitTest, MaskColourIsThePixelAtThePoint) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  // A negative height stores the top row first, so the pixel (x, y) is px[y * 4 + x].
  bi.bmiHeader.biHeight = -3;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  auto* px = static_cast<DWORD*>(bits);
  for (int i = 0; i < 12; ++i) px[i] = 0x00FFFFFF;  // white
  px[0] = 0x0033FF00;                            // (0,0): RGB(51,255,0) as 0x00RRGGBB
  // Row 2, column 3 is index 11, the last pixel. The bitmap holds red in the high byte of the
  // colour, whereas RGB() puts it in the low one, so the expected values below are not the same
  // numbers.
  px[2 * 4 + 3] = 0x00FF0000;                    // (3,2): red
  EXPECT_EQ(legacykit::GetMaskColor(bmp, CPoint(0, 0)), RGB(51, 255, 0));
  EXPECT_EQ(legacykit::GetMaskColor(bmp, CPoint(3, 2)), RGB(255, 0, 0));
  EXPECT_EQ(legacykit::GetMaskColor(bmp, CPoint(9, 9)), RGB(255, 0, 0));  // clamped to (3,2)
  // Without a bitmap the answer is CLR_INVALID, which no RGB() value can equal.
  EXPECT_EQ(legacykit::GetMaskColor(nullptr, CPoint(0, 0)), CLR_INVALID);

  // The shared recolouring gives the same copy as the base library's.
  HBITMAP mine = legacykit::ReplaceColor(bmp, POINT{0, 0}, RGB(1, 2, 3), nullptr);
  ASSERT_NE(mine, nullptr);
  // The point (0,0) names the colour to be replaced. Its pixel changes, while the white neighbour
  // checked next stays as it was.
  EXPECT_EQ(legacykit::GetMaskColor(mine, CPoint(0, 0)), RGB(1, 2, 3));
  EXPECT_EQ(legacykit::GetMaskColor(mine, CPoint(1, 0)), RGB(255, 255, 255));
  ::DeleteObject(mine);
  ::DeleteObject(bmp);
}

TEST_F(LegacyKitTest, DragBlocksAreReadAndOnlyThisProcessesAddressesFollowed) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "drag", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The block keeps window handles as 32-bit numbers, so the handle is cut down to the same width
  // for the comparison.
  const DWORD own = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main.m_hWnd));
  char text[] = "IF2612";
  void* record = text;  // the grids hand a pointer to their record
  // The read result and the content are judged separately. A whole block from another main window
  // is still read, but its pointer comes back null, because an address means nothing outside the
  // process it came from. For kind 7 the content points to a pointer, which is followed once:
  // &record gives text.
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
    // Allocated with the row's size, so the last row really holds a truncated block.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.size);
    DragDropBlock block{own, 0x1234, c.kind, c.content};
    block.hMainWnd = c.mainWnd;
    // Copies the row's size and not the block's, as a full copy would run past the end of the
    // 16-byte allocation.
    std::memcpy(::GlobalLock(h), &block, c.size);
    ::GlobalUnlock(h);
    COleDataSource source;
    // The data source takes the memory over with this call, so the test does not free it.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(legacykit::CTivOleDragDropTargetBase::GetClipFormat()), h);
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    // Filled with nonzero values, so that a field the read leaves alone cannot pass for one it has
    // cleared.
    DragDropBlock out{1, 1, 1, &out};
    EXPECT_EQ(legacykit::CTivOleDragDropTargetBase::ReadTivDragDropInfo(&data, &out), c.read) << c.kind;
    EXPECT_EQ(out.pContent, c.expected) << c.mainWnd << " " << c.kind;
    // A failed read must leave zeros and not the values the caller had before.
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

namespace {

// A data object holding one drag block of the kind, its main window this process's.
struct DragData {
  // The source and the data object are built before this body runs, so the block can be cached and
  // attached here. The main window has to outlive the drag, as its handle is what marks the block
  // as this process's.
  DragData(CWnd& main, DWORD kind, void* content) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DragDropBlock));
    DragDropBlock block{static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main.m_hWnd)), 0, kind, content};
    std::memcpy(::GlobalLock(h), &block, sizeof block);
    ::GlobalUnlock(h);
    source.CacheGlobalData(static_cast<CLIPFORMAT>(legacykit::CTivOleDragDropTargetBase::GetClipFormat()), h);
    data.Attach(source.GetDataObject(), FALSE);
  }
  // Declared before the data object that is attached to it, and therefore destroyed after it.
  COleDataSource source;
  COleDataObject data;
};

// A grid's drag record: contents flags at 4, exchange at 67, code at 76.
std::vector<char> GridRecord(int contents, const char* exchange, const char* code) {
  // The exchange field has 9 bytes and the code field, starting at 67 + 9 = 76, has 31. Both are
  // filled with spaces first and the texts are copied without a terminator, so short ones stay
  // padded.
  std::vector<char> record(160, '\0');
  std::memcpy(record.data() + 4, &contents, sizeof contents);
  std::memset(record.data() + 67, ' ', 9 + 31);
  std::memcpy(record.data() + 67, exchange, std::strlen(exchange));
  std::memcpy(record.data() + 76, code, std::strlen(code));
  return record;
}

}  // namespace

TEST_F(LegacyKitTest, TheFullCodeOfADraggedSymbol) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "drag", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The full code is the symbol padded to 31 characters and then the exchange padded to 9. The
  // grid row must be put together in the same layout, although its record holds the exchange
  // first.
  DragDropSymbol listed{"cu2701                         SHFE     ", "沪铜2701"};
  // With no name to show, the code itself is expected as the text.
  DragDropSymbol unnamed{"IF2612", ""};
  // A code of nothing but spaces counts as no symbol, even though a name is there.
  DragDropSymbol blank{"   ", "x"};
  std::vector<char> grid = GridRecord(3, "CFFEX", "IF2612");
  void* gridRecord = grid.data();
  // Contents 2 lacks the lowest bit that 3 has, and the same exchange and code are then not to be
  // used.
  std::vector<char> accountOnly = GridRecord(2, "CFFEX", "IF2612");
  void* accountRecord = accountOnly.data();
  int formula = 0;
  struct {
    DWORD kind;
    void* content;
    int found;
    std::string code, text;
  } cases[] = {
      {1, &listed, 1, "cu2701                         SHFE     ", "沪铜2701"},
      {5, &unnamed, 1, "IF2612", "IF2612"},
      {6, &listed, 1, "cu2701                         SHFE     ", "沪铜2701"},
      {6, &blank, 0, "", ""},
      {7, &gridRecord, 1, std::string("IF2612") + std::string(25, ' ') + "CFFEX    ", "IF2612"},
      {7, &accountRecord, 0, "", ""},  // a grid row without a code record
      {2, &formula, 0, "", ""},        // a formula, not a symbol
      {1, nullptr, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    DragData drag(main, c.kind, c.content);
    // Old text in both shows that a drag without a symbol empties them instead of leaving them
    // alone.
    CString code("old"), text("old");
    EXPECT_EQ(legacykit::CTivOleDragDropTargetBase::GetTivDragDropJongMokFullCode(&main, &drag.data, code, text),
              c.found);
    EXPECT_EQ(std::string(code), c.code);
    EXPECT_EQ(std::string(text), c.text);
  }
  main.DestroyWindow();
}

TEST_F(LegacyKitTest, ADragImageIsMadeFromAText) {
  // An empty text gives no image at all, so a caller has to be ready for null.
  CImageList* none = legacykit::CTivOleDragDropTargetBase::CreateDragImageEx(nullptr, "", CPoint(0, 0));
  EXPECT_EQ(none, nullptr);
  struct {
    const char* text;
    CPoint point;
    bool cut;
  } cases[] = {
      {"IF2612 沪深300", CPoint(10, 10), false},
      {"IF2612 沪深300", CPoint(::GetSystemMetrics(SM_CXSCREEN) - 50, 0), true},  // 50 pixels left
  };
  // Set by the first row and compared in the second, so the uncut text must stay first.
  int fullWidth = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point.x);
    // The image list belongs to the caller; the smart pointer deletes it even when an assertion
    // leaves the loop early.
    std::unique_ptr<CImageList> image(
        legacykit::CTivOleDragDropTargetBase::CreateDragImageEx(nullptr, c.text, c.point));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageCount(), 1);
    IMAGEINFO info{};
    ASSERT_TRUE(image->GetImageInfo(0, &info));
    const CRect box(info.rcImage);
    EXPECT_GE(box.Height(), 12);
    if (!c.cut) {
      fullWidth = box.Width();
      EXPECT_GT(fullWidth, 4 * box.Height()) << "one line of text";
    } else {
      // The image ends at the right edge of the screen: the point lies 50 pixels before it, so
      // that is the width, however long the text.
      EXPECT_EQ(box.Width(), 50);
      EXPECT_LT(box.Width(), fullWidth);
    }
    // The text is drawn in black on the face colour inside a darker frame.
    CDC dc;
    // Pixels can be read only through a device context, so the image list's bitmap is selected
    // into one in memory.
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(info.hbmImage));
    // Counts black pixels inside a margin of 4 at the sides and 2 at top and bottom, which keeps
    // the frame out of the count.
    int ink = 0;
    for (int x = box.left + 4; x < box.right - 4; ++x)
      for (int y = box.top + 2; y < box.bottom - 2; ++y) ink += dc.GetPixel(x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 10);
    // The corner belongs to the frame, and the point just inside it must already show the face
    // colour.
    EXPECT_EQ(dc.GetPixel(box.left, box.top), RGB(64, 64, 64));
    EXPECT_EQ(dc.GetPixel(box.left + 2, box.top + 1), legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
    // The bitmap is the image list's, so it has to leave the context before either of them is
    // destroyed.
    dc.SelectObject(old);
  }
}

}  // namespace
