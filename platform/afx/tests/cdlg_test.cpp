// The framework's common dialogs and rich edit wrapper: each dialog object attached to
// its window while it runs, its virtuals called by the dialog, its results read back, the
// modeless find dialog through the application's PreTranslateMessage, and the rich edit
// through CRichEditCtrl. Dialogs are driven from the owner's WM_ENTERIDLE.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxcdlg.h"
#include "platform/afxdlgs.h"
#include "platform/commctrl.h"
#include "platform/detail/text.h"
#include "platform/winglobal.h"
#include "platform/winres.h"

namespace {

using platform::test::Button;
namespace fs = std::filesystem;
using Step = std::function<void(HWND dialog)>;

// ---- The owner: runs the script when a modal dialog is idle, records find requests ------

const UINT kFindMessage = ::RegisterWindowMessage(FINDMSGSTRING);

class Owner : public CWnd {
 public:
  std::vector<Step> steps;
  size_t next = 0;
  HWND dialog = nullptr;
  std::vector<std::string> finds;
  bool notifierMatched = true;
  CFindReplaceDialog* expected = nullptr;

  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 700, 500, nullptr,
                    nullptr);
  }
  void Script(std::vector<Step> s) {
    steps = std::move(s);
    next = 0;
    dialog = nullptr;
  }

 protected:
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    if (nWhy != MSGF_DIALOGBOX || !pWho) return;
    if (!dialog) dialog = pWho->m_hWnd;
    if (pWho->m_hWnd != dialog || next >= steps.size()) return;
    HWND d = dialog;
    Step s = steps[next++];
    s(d);
    if (::IsWindow(d)) ::PostMessage(d, WM_NULL, 0, 0);
  }
  afx_msg LRESULT OnFind(WPARAM, LPARAM lParam) {
    CFindReplaceDialog* d = CFindReplaceDialog::GetNotifier(lParam);
    if (!d || (expected && d != expected)) {
      notifierMatched = false;
      return 0;
    }
    if (d->IsTerminating()) finds.push_back("term");
    else if (d->FindNext()) finds.push_back("next:" + std::string(d->GetFindString()) + (d->SearchDown() ? ":down" : ":up"));
    else if (d->ReplaceAll()) finds.push_back("all:" + std::string(d->GetReplaceString()));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
  ON_WM_ENTERIDLE()
  ON_REGISTERED_MESSAGE(kFindMessage, &Owner::OnFind)
END_MESSAGE_MAP()

void Click(HWND dialog, int id) {
  RECT r;
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  platform::test::InjectClick(Button::Left, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void TypeInto(HWND dialog, int id, const char* utf8) {
  HWND e = ::GetDlgItem(dialog, id);
  ::SetFocus(e);
  ::SendMessage(e, EM_SETSEL, 0, -1);
  platform::test::InjectText(utf8);
}

// Message boxes are answered with OK and recorded.
std::vector<std::string> g_boxes;
HHOOK g_cbt = nullptr;
LRESULT CALLBACK BoxAnswerer(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND h = reinterpret_cast<HWND>(wParam);
    HWND ok = ::GetDlgItem(h, IDOK);
    char cls[64] = {};
    if (ok) ::GetClassName(ok, cls, sizeof cls);
    if (ok && std::strcmp(cls, PLATFORM_MSGBOX_BUTTON_CLASS) == 0) {
      g_boxes.push_back("box");
      ::PostMessage(h, WM_COMMAND, IDOK, 0);
    }
  }
  return ::CallNextHookEx(g_cbt, code, wParam, lParam);
}

class CommonDialogTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ::InitCommonControls();
    ASSERT_TRUE(owner_.Make());
    Track(owner_.m_hWnd);
    afxtest::App().m_pMainWnd = &owner_;
    ::SetActiveWindow(owner_.m_hWnd);
    char tmpl[] = "/tmp/cdlgtestXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    sysDir_ = platform::Utf8ToAcp(dir_);
    for (const char* f : {"a.txt", "b.txt", "old.bmp"}) std::ofstream(dir_ + "/" + f) << "x";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    g_boxes.clear();
    g_cbt = ::SetWindowsHookEx(WH_CBT, &BoxAnswerer, nullptr, ::GetCurrentThreadId());
  }
  void TearDown() override {
    ::UnhookWindowsHookEx(g_cbt);
    g_cbt = nullptr;
    AfxTest::TearDown();
    if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cwd";
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Owner owner_;
  std::string dir_, sysDir_, cwd_;
};

// ---- CFileDialog ---------------------------------------------------------------------------

class ChartFileDialog : public CFileDialog {
 public:
  using CFileDialog::CFileDialog;
  int inits = 0, refusals = 1;
  std::vector<std::string> seen;
  bool parentIsTheDialog = false;

 protected:
  BOOL OnInitDialog() override {
    ++inits;
    return CFileDialog::OnInitDialog();
  }
  void OnInitDone() override {
    parentIsTheDialog = GetParent() && (GetParent()->GetStyle() & WS_CAPTION);
    seen.push_back("initdone");
  }
  void OnFolderChange() override { seen.push_back("folder:" + std::string(GetFolderPath())); }
  BOOL OnFileNameOK() override {
    seen.push_back("ok:" + std::string(GetPathName()));
    if (refusals > 0) {
      --refusals;
      return TRUE;
    }
    return FALSE;
  }
};

TEST_F(CommonDialogTest, FileDialogRunsAsTheHooksChildAndGivesTheChosenName) {
  ChartFileDialog dlg(FALSE, nullptr, "CurrentChart.bmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                      "Bitmap File (*.bmp)|*.bmp|", &owner_);
  dlg.m_ofn.lpstrInitialDir = sysDir_.c_str();
  dlg.m_ofn.lpstrDefExt = "bmp";
  std::string initialName;
  bool attached = false;
  owner_.Script({
      [&](HWND d) {
        initialName = ::GetWindowTextLength(::GetDlgItem(d, edt1)) ? "name" : "";
        attached = dlg.m_hWnd && ::GetParent(dlg.m_hWnd) == d;
        TypeInto(d, edt1, "chart");
        Click(d, IDOK);  // refused once by OnFileNameOK
      },
      [](HWND d) { Click(d, IDOK); },
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(attached);
  EXPECT_TRUE(dlg.parentIsTheDialog);
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  std::string want = sysDir_ + "/chart.bmp";
  EXPECT_EQ(std::string(dlg.GetPathName()), want);
  EXPECT_EQ(std::string(dlg.GetFileName()), "chart.bmp");
  EXPECT_EQ(std::string(dlg.GetFileExt()), "bmp");
  EXPECT_EQ(std::string(dlg.GetFileTitle()), "chart");
  ASSERT_GE(dlg.seen.size(), 4u);
  EXPECT_EQ(dlg.seen[0], "initdone");
  EXPECT_EQ(dlg.seen[1], "folder:" + sysDir_);
  EXPECT_EQ(dlg.seen[2], "ok:" + want);
  EXPECT_EQ(dlg.seen[3], "ok:" + want);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(CommonDialogTest, SeveralFilesAreWalkedWithGetNextPathName) {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                  "Text (*.txt)|*.txt||", &owner_);
  dlg.m_ofn.lpstrInitialDir = sysDir_.c_str();
  owner_.Script({[](HWND d) {
    ::SetDlgItemText(d, edt1, "\"a.txt\" \"b.txt\"");
    Click(d, IDOK);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  std::vector<std::string> paths;
  for (POSITION pos = dlg.GetStartPosition(); pos;) paths.push_back(std::string(dlg.GetNextPathName(pos)));
  EXPECT_EQ(paths, (std::vector<std::string>{sysDir_ + "/a.txt", sysDir_ + "/b.txt"}));
}

// ---- CColorDialog ----------------------------------------------------------------------------

class PickyColorDialog : public CColorDialog {
 public:
  using CColorDialog::CColorDialog;
  int inits = 0, asked = 0;

 protected:
  BOOL OnInitDialog() override {
    ++inits;
    return CColorDialog::OnInitDialog();
  }
  BOOL OnColorOK() override { return ++asked == 1; }  // the first colour is refused
};

TEST_F(CommonDialogTest, ColorDialogAsksOnColorOkAndSharesItsCustomColours) {
  PickyColorDialog dlg(0, 0, &owner_);
  EXPECT_FALSE(dlg.m_cc.Flags & CC_RGBINIT);
  owner_.Script({
      [&](HWND d) {
        dlg.SetCurrentColor(RGB(12, 34, 56));
        ::SendMessage(d, WM_COMMAND, 719, 0);  // define custom colours
        ::SendMessage(d, WM_COMMAND, 712, 0);  // add the colour
        Click(d, IDOK);
      },
      [](HWND d) { Click(d, IDOK); },
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_EQ(dlg.asked, 2);
  EXPECT_EQ(dlg.GetColor(), RGB(12, 34, 56));
  EXPECT_EQ(CColorDialog::GetSavedCustomColors()[0], RGB(12, 34, 56));
  CColorDialog other(RGB(1, 1, 1));
  EXPECT_EQ(other.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
  EXPECT_TRUE(other.m_cc.Flags & CC_RGBINIT);
}

// ---- CFontDialog -----------------------------------------------------------------------------

TEST_F(CommonDialogTest, FontDialogResultsAndRichEditFormats) {
  CHARFORMAT cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_COLOR;
  cf.dwEffects = CFE_BOLD;
  cf.yHeight = 200;  // ten points
  cf.crTextColor = RGB(0, 0, 128);
  std::strcpy(cf.szFaceName, "Tahoma");
  CFontDialog dlg(cf, CF_SCREENFONTS | CF_EFFECTS, nullptr, &owner_);
  LOGFONT during{};
  owner_.Script({[&](HWND d) {
    dlg.GetCurrentFont(&during);
    ::SetDlgItemText(d, cmb3, "14");
    Click(d, IDOK);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(during.lfFaceName, "Tahoma");
  EXPECT_EQ(std::string(dlg.GetFaceName()), "Tahoma");
  EXPECT_EQ(dlg.GetSize(), 140);
  EXPECT_TRUE(dlg.IsBold());
  EXPECT_FALSE(dlg.IsItalic());
  EXPECT_EQ(dlg.GetColor(), RGB(0, 0, 128));
  EXPECT_EQ(std::string(dlg.GetStyleName()), "Bold");
  CHARFORMAT out{};
  out.cbSize = sizeof out;
  dlg.GetCharFormat(out);
  EXPECT_EQ(out.yHeight, 280);
  EXPECT_TRUE(out.dwEffects & CFE_BOLD);
  EXPECT_STREQ(out.szFaceName, "Tahoma");
  EXPECT_EQ(out.crTextColor, RGB(0, 0, 128));
}

// ---- CPrintDialog and CPageSetupDialog ----------------------------------------------------------

UINT_PTR CALLBACK KeepPrinterOnly(HWND d, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return 0;
  bool hiding = false, after = false;
  for (HWND c = ::GetWindow(d, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    int id = ::GetDlgCtrlID(c);
    if (id == grp1) hiding = true;
    if (id == IDOK) hiding = false;
    if (hiding || after) ::ShowWindow(c, SW_HIDE);
    if (id == IDCANCEL) after = true;
  }
  return 1;
}

TEST_F(CommonDialogTest, PrintDialogWithAProgramsHookStillAttachesAndReportsThePrinter) {
  CPrintDialog dlg(FALSE, PD_NOPAGENUMS | PD_SHOWHELP | PD_HIDEPRINTTOFILE, nullptr);
  dlg.m_pParentWnd = &owner_;
  ASSERT_TRUE(dlg.GetDefaults());
  EXPECT_EQ(std::string(dlg.GetDeviceName()), "PDF");
  dlg.m_pd.lpfnPrintHook = &KeepPrinterOnly;
  dlg.m_pd.lpPrintTemplateName = nullptr;
  std::string pdf = sysDir_ + "/screen.pdf";
  bool attached = false, rangeHidden = false;
  owner_.Script({[&](HWND d) {
    attached = dlg.m_hWnd == d;
    rangeHidden = !::IsWindowVisible(::GetDlgItem(d, rad1));
    ::SetDlgItemText(d, edt4, pdf.c_str());
    Click(d, IDOK);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(attached);
  EXPECT_TRUE(rangeHidden);
  EXPECT_EQ(std::string(dlg.GetDeviceName()), "PDF");
  EXPECT_EQ(std::string(dlg.GetPortName()), pdf);
  EXPECT_TRUE(dlg.PrintAll());
  EXPECT_EQ(dlg.GetCopies(), 1);
  HDC dc = dlg.GetPrinterDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_GT(::GetDeviceCaps(dc, HORZRES), 0);
  ::DeleteDC(dc);
  ::GlobalFree(dlg.m_pd.hDevMode);
  ::GlobalFree(dlg.m_pd.hDevNames);
}

class CountingPageSetup : public CPageSetupDialog {
 public:
  using CPageSetupDialog::CPageSetupDialog;
  int pre = 0, parts = 0;
  UINT PreDrawPage(WORD, WORD, LPPAGESETUPDLG) override {
    ++pre;
    return 0;
  }
  UINT OnDrawPage(CDC*, UINT, LPRECT) override {
    ++parts;
    return 0;
  }
};

TEST_F(CommonDialogTest, PageSetupDrawsThroughItsVirtualsAndGivesTheMargins) {
  CountingPageSetup dlg(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS, &owner_);
  dlg.m_psd.rtMargin = RECT{1000, 1500, 1000, 1500};
  owner_.Script({[](HWND d) {
    ::UpdateWindow(d);
    Click(d, IDOK);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_GT(dlg.pre, 0);
  EXPECT_GT(dlg.parts, 0);
  RECT m{};
  dlg.GetMargins(&m, nullptr);
  EXPECT_EQ(m.top, 1500);
  EXPECT_EQ(dlg.GetPaperSize(), CSize(21000, 29700));
  EXPECT_EQ(std::string(dlg.GetDeviceName()), "PDF");
  ::GlobalFree(dlg.m_psd.hDevMode);
  ::GlobalFree(dlg.m_psd.hDevNames);
}

// ---- CFindReplaceDialog ----------------------------------------------------------------------

bool g_findGone = false;
class TrackedFind : public CFindReplaceDialog {
 public:
  ~TrackedFind() override { g_findGone = true; }
};

void FrameworkPump() {
  MSG msg;
  for (int round = 0; round < 4; ++round) {
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!AfxGetThread()->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      }
    }
    platform::test::PumpMessages();
  }
}

TEST_F(CommonDialogTest, FindDialogTalksToItsOwnerAndDeletesItself) {
  g_findGone = false;
  auto* dlg = new TrackedFind;
  owner_.expected = dlg;
  ASSERT_TRUE(dlg->Create(TRUE, "rb", nullptr, FR_DOWN, &owner_));
  HWND h = dlg->m_hWnd;
  ASSERT_TRUE(::IsWindow(h));
  FrameworkPump();
  // Enter in the edit presses Find Next through the dialog's PreTranslateMessage.
  ::SetFocus(::GetDlgItem(h, edt1));
  platform::test::InjectText("2705");
  platform::test::InjectKeyPress(VK_RETURN);
  FrameworkPump();
  ::SendMessage(::GetDlgItem(h, rad1), BM_CLICK, 0, 0);
  Click(h, IDOK);
  FrameworkPump();
  Click(h, IDCANCEL);
  FrameworkPump();
  EXPECT_TRUE(owner_.notifierMatched);
  EXPECT_EQ(owner_.finds, (std::vector<std::string>{"next:2705:down", "next:2705:up", "term"}));
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_TRUE(g_findGone);
  owner_.expected = nullptr;
}

TEST_F(CommonDialogTest, ReplaceDialogReportsReplaceAll) {
  auto* dlg = new CFindReplaceDialog;
  ASSERT_TRUE(dlg->Create(FALSE, "ag", "au", FR_DOWN, &owner_));
  HWND h = dlg->m_hWnd;
  const FINDREPLACE* record = &dlg->m_fr;
  EXPECT_EQ(CFindReplaceDialog::GetNotifier(reinterpret_cast<LPARAM>(record)), dlg);
  FrameworkPump();
  Click(h, psh2);
  FrameworkPump();
  EXPECT_EQ(owner_.finds, std::vector<std::string>{"all:au"});
  ::DestroyWindow(h);  // the object goes with its window
  FrameworkPump();
  EXPECT_EQ(CFindReplaceDialog::GetNotifier(reinterpret_cast<LPARAM>(record)), nullptr);
}

// ---- CRichEditCtrl ---------------------------------------------------------------------------

struct Sink {
  std::string data;
};
DWORD CALLBACK Collect(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
  reinterpret_cast<Sink*>(cookie)->data.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

TEST_F(CommonDialogTest, RichEditWrapperAppendsColoursAndStreams) {
  CRichEditCtrl memo;
  // A visible child with a vertical scroll bar, multi-line (style 0x50200004).
  ASSERT_TRUE(memo.Create(0x50200004, CRect(2, 25, 300, 200), &owner_, 100));
  // (The vertical bar shows, and its style bit is set, once the text needs it.)
  EXPECT_EQ(memo.GetStyle() & 0x50000004, 0x50000004u);
  memo.SetWindowText("[应用条件]");
  memo.SetSel(-1, -1);
  memo.ReplaceSel("\r\n条件一");
  EXPECT_EQ(memo.GetLineCount(), 2);
  EXPECT_EQ(memo.LineIndex(1), 7);
  CString range;
  EXPECT_EQ(memo.GetTextRange(7, 10, range), static_cast<long>(std::strlen("条件一")));
  EXPECT_EQ(range, CString("条件一"));
  memo.SetSel(7, 10);
  EXPECT_EQ(memo.GetSelText(), CString("条件一"));
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = RGB(255, 0, 0);
  EXPECT_TRUE(memo.SetSelectionCharFormat(cf));
  CHARFORMAT2 back{};
  EXPECT_TRUE(memo.GetSelectionCharFormat(back) & CFM_COLOR);
  EXPECT_EQ(back.crTextColor, RGB(255, 0, 0));
  FINDTEXTEX ft{{0, -1}, "条件", {0, 0}};
  EXPECT_EQ(memo.FindText(FR_DOWN, &ft), 3);
  Sink sink;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&sink), 0, &Collect};
  memo.StreamOut(SF_TEXT, es);
  EXPECT_EQ(sink.data, "[应用条件]\r\n条件一");
  IRichEditOle* ole = memo.GetIRichEditOle();
  ASSERT_NE(ole, nullptr);
  EXPECT_EQ(ole->GetObjectCount(), 0);
  ole->Release();
  EXPECT_TRUE(memo.SetReadOnly());
  EXPECT_TRUE(memo.GetOptions() & ECO_READONLY);
  EXPECT_EQ(memo.SetEventMask(ENM_CHANGE), static_cast<DWORD>(ENM_NONE));
  EXPECT_EQ(memo.GetEventMask(), ENM_CHANGE);
}

}  // namespace
