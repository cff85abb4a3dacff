// OLE drag and drop between two windows of the process, driven by synthesised input on
// the headless display; the OLE clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/afxole.h"
#include "platform/detail/gdi.h"
#include "platform/testing/display.h"
#include "platform/winclipboard.h"

namespace {

using platform::test::Button;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

// Called by Proc on a left button press. SetUp stores a lambda that captures the fixture, so
// TearDown empties this before anything else; a press handled later would otherwise reach a dead
// test object.
std::function<void()> gOnButtonDown;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Both windows share this procedure, so a press in either one starts a drag. The handler runs
  // DoDragDrop, which has its own message loop, so control comes back here once the drag has
  // ended.
  if (msg == WM_LBUTTONDOWN && gOnButtonDown) {
    gOnButtonDown();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Accepts the symbol format: a move, or a copy while Ctrl is held.
class SymbolTarget : public COleDropTarget {
 public:
  explicit SymbolTarget(UINT format) : format_(format) {}
  // Enter, leave and drop are logged per call while a run of overs becomes one entry: enter, over,
  // over, drop reads as enter, over, drop:move. Tests therefore look at the first and last
  // entries, not at a count of mouse moves.
  std::vector<std::string> log;
  std::string dropped;
  CPoint dropPoint;
  // Read inside OnDrop, because the cursor of the drag can only be observed before the drag loop
  // ends.
  HCURSOR cursorAtDrop = nullptr;

  DROPEFFECT OnDragEnter(CWnd* w, COleDataObject* d, DWORD keys, CPoint p) override {
    log.push_back("enter");
    return Answer(d, keys);
  }
  DROPEFFECT OnDragOver(CWnd* w, COleDataObject* d, DWORD keys, CPoint p) override {
    if (log.empty() || log.back() != "over") log.push_back("over");
    return Answer(d, keys);
  }
  void OnDragLeave(CWnd*) override { log.push_back("leave"); }
  BOOL OnDrop(CWnd* w, COleDataObject* d, DROPEFFECT effect, CPoint p) override {
    log.push_back(effect == DROPEFFECT_COPY ? "drop:copy" : "drop:move");
    cursorAtDrop = platform::CurrentCursor();
    // The returned handle belongs to this method, hence the GlobalFree below. The text is read up
    // to its terminator, which the source guarantees by zero-filling its block.
    HGLOBAL h = d->GetGlobalData(static_cast<CLIPFORMAT>(format_));
    if (!h) return FALSE;
    dropped.assign(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    GlobalFree(h);
    dropPoint = p;
    return TRUE;
  }

 private:
  // Enter and over both ask here, so the effect follows the Ctrl key during the drag. A missing
  // format refuses the data whatever the keys say.
  DROPEFFECT Answer(COleDataObject* d, DWORD keys) {
    if (!d->IsDataAvailable(static_cast<CLIPFORMAT>(format_))) return DROPEFFECT_NONE;
    return (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  UINT format_;
};

// Two borderless 200 by 200 popups with a gap between them: the source covers x from 100 to 299,
// the target window 400 to 599. A press starts a drag of one text in the registered format, and
// its outcome lands in result_ and drags_. The tests register their own drop targets.
class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    // A window class is registered for the process, and a second registration under the same name
    // would fail. The static initialiser runs once and later tests reuse its answer.
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = "DragDropTestWindow";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    source_ = CreateWindowEx(0, "DragDropTestWindow", "source", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                             nullptr, nullptr, nullptr);
    target_ = CreateWindowEx(0, "DragDropTestWindow", "target", WS_POPUP | WS_VISIBLE, 400, 100, 200, 200, nullptr,
                             nullptr, nullptr, nullptr);
    format_ = RegisterClipboardFormat("TIVLIB_DRAGDROP_CLIPFORMAT");
    ASSERT_TRUE(format_);
    PumpMessages();
    gOnButtonDown = [this] {
      COleDataSource data;
      // Sixteen zeroed bytes hold the six characters and their terminator. Once cached, the block
      // belongs to the data source, so it is not freed here.
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
      std::strcpy(static_cast<char*>(GlobalLock(h)), "IF2409");
      GlobalUnlock(h);
      data.CacheGlobalData(static_cast<CLIPFORMAT>(format_), h);
      // Both effects are offered, which leaves the choice to the target. The data source can live
      // on the stack because the call returns after the drop or the cancel.
      result_ = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
      ++drags_;
    };
  }
  void TearDown() override {
    gOnButtonDown = nullptr;
    DestroyWindow(source_);
    DestroyWindow(target_);
    PumpMessages();
    // The targets were registered through temporary wrappers from CWnd::FromHandle; they go once
    // the windows they stand for are destroyed.
    CWnd::DeleteTempMap();
    CoUninitialize();
  }
  // Press in the source, move to (x, y) in the target window, release.
  void Drag(int x, int y, const std::function<void()>& beforeRelease = {}) {
    // The moves step out of the press point inside the source, then to the halfway point, then to
    // the goal. For (60, 70) that is (430, 135) and (460, 170) on the screen, so the target sees
    // data arrive and then move.
    InjectMouseButton(Button::Left, true, 150, 150);
    InjectMouseMove(156, 152);
    InjectMouseMove(400 + x / 2, 100 + y / 2);
    InjectMouseMove(400 + x, 100 + y);
    if (beforeRelease) beforeRelease();
    InjectMouseButton(Button::Left, false, 400 + x, 100 + y);
    // Delivering the press runs the whole drag inside Proc, so result_ is set by the time Drag
    // returns.
    PumpMessages();
  }

  HWND source_ = nullptr, target_ = nullptr;
  UINT format_ = 0;
  // Differs from none, copy and move, so a drag that never ran cannot pass for one of them.
  DROPEFFECT result_ = 0xFFFF;
  int drags_ = 0;
};

TEST_F(DragDropTest, DropsARegisteredFormatOnAnotherWindow) {
  SymbolTarget target(format_);
  ASSERT_TRUE(target.Register(CWnd::FromHandle(target_)));
  Drag(60, 70);
  EXPECT_EQ(drags_, 1);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
  EXPECT_EQ(target.dropped, "IF2409");
  // The target gets client coordinates: screen (460, 170) less the window's origin (400, 100)
  // gives (60, 70).
  EXPECT_EQ(target.dropPoint, CPoint(60, 70));
  ASSERT_GE(target.log.size(), 2u);
  EXPECT_EQ(target.log.front(), "enter");
  EXPECT_EQ(target.log.back(), "drop:move");
  // The loop showed the move cursor while over the target.
  EXPECT_EQ(target.cursorAtDrop, platform::DragCursor(DROPEFFECT_MOVE));
  EXPECT_EQ(target.m_lpDataObject, nullptr);
}

// A target that holds the mouse for its window while data is over it, as targets that
// show a drag image do, and gives it back when the data leaves or drops.
class CapturingTarget : public COleDropTarget {
 public:
  std::vector<std::string> log;
  DROPEFFECT OnDragEnter(CWnd* w, COleDataObject*, DWORD, CPoint) override {
    log.push_back("enter");
    // Takes the capture in the middle of the drag loop. An enter ends in either a leave or a drop,
    // so both of those release it.
    w->SetCapture();
    return DROPEFFECT_COPY;
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
  void OnDragLeave(CWnd*) override {
    log.push_back("leave");
    ReleaseCapture();
  }
  BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) override {
    log.push_back("drop");
    ReleaseCapture();
    return TRUE;
  }
};

TEST_F(DragDropTest, ATargetMayHoldTheMouseWhileDataIsOverIt) {
  // Over the holding target first (the mouse taken and given back), then the drop back on
  // the source's window: the drag goes on throughout.
  CapturingTarget holding;
  SymbolTarget back(format_);
  ASSERT_TRUE(holding.Register(CWnd::FromHandle(target_)));
  ASSERT_TRUE(back.Register(CWnd::FromHandle(source_)));
  // Written out instead of using Drag because the path returns to the source: two moves over the
  // holding target, then two over the window where the drag began.
  InjectMouseButton(Button::Left, true, 150, 150);
  InjectMouseMove(156, 152);
  InjectMouseMove(450, 150);
  InjectMouseMove(460, 160);
  InjectMouseMove(200, 160);
  InjectMouseMove(210, 170);
  InjectMouseButton(Button::Left, false, 210, 170);
  PumpMessages();
  // The holding target answers copy, so a move shows that the answer came from the second target.
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
  EXPECT_EQ(holding.log, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(back.dropped, "IF2409");
  EXPECT_EQ(GetCapture(), nullptr);
  // Dropped while the target holds the mouse.
  holding.log.clear();
  Drag(60, 70);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(holding.log, (std::vector<std::string>{"enter", "drop"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(DragDropTest, TheKeyStateReachesTheTarget) {
  SymbolTarget target(format_);
  ASSERT_TRUE(target.Register(CWnd::FromHandle(target_)));
  // Ctrl goes down before the press and up after the drop, so the target sees it held throughout.
  InjectKey(VK_CONTROL, true);
  Drag(20, 20);
  InjectKey(VK_CONTROL, false);
  PumpMessages();
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(target.log.back(), "drop:copy");
}

TEST_F(DragDropTest, EscapeCancelsAndTheTargetHearsTheLeave) {
  SymbolTarget target(format_);
  ASSERT_TRUE(target.Register(CWnd::FromHandle(target_)));
  // Escape is injected after the last move and before the release. The target has been entered by
  // then, so it must hear a leave in place of a drop.
  Drag(50, 50, [] { InjectKeyPress(VK_ESCAPE); });
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(target.dropped.empty());
  ASSERT_FALSE(target.log.empty());
  EXPECT_EQ(target.log.back(), "leave");
}

TEST_F(DragDropTest, NoDragStartsWhenTheButtonIsReleasedInPlace) {
  SymbolTarget target(format_);
  ASSERT_TRUE(target.Register(CWnd::FromHandle(target_)));
  InjectMouseButton(Button::Left, true, 150, 150);
  InjectMouseButton(Button::Left, false, 151, 150);
  PumpMessages();
  // One pixel of travel starts no drag, yet DoDragDrop still returns, so the call is counted and
  // its result is none.
  EXPECT_EQ(drags_, 1);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(target.log.empty());
}

TEST_F(DragDropTest, WindowsWithoutATargetRefuseTheDrop) {
  // A target that does not know the format, and the desktop beyond both windows.
  SymbolTarget other(RegisterClipboardFormat("SOME_OTHER_FORMAT"));
  ASSERT_TRUE(other.Register(CWnd::FromHandle(target_)));
  Drag(60, 70);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_EQ(other.log.back(), "leave");
  // In the first drag the target was asked and refused. With the registration gone it must not be
  // called at all, so the cleared log stays empty.
  other.Revoke();
  other.log.clear();
  Drag(60, 70);
  EXPECT_EQ(result_, static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_TRUE(other.log.empty());
}

TEST_F(DragDropTest, RegistrationErrors) {
  SymbolTarget target(format_);
  IDropTarget* t = target.GetDropTarget();
  EXPECT_EQ(RegisterDragDrop(reinterpret_cast<HWND>(0x7777), t), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RevokeDragDrop(target_), DRAGDROP_E_NOTREGISTERED);
  ASSERT_EQ(RegisterDragDrop(target_, t), S_OK);
  // A second registration is refused and the first stays in force, which the successful revoke
  // below confirms.
  EXPECT_EQ(RegisterDragDrop(target_, t), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDragDrop(target_), S_OK);
}

TEST_F(DragDropTest, TheDataObjectOffersWhatWasCached) {
  COleDataSource data;
  const char text[] = "600000";
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(h), text, sizeof text);
  GlobalUnlock(h);
  data.CacheGlobalData(CF_TEXT, h);
  COleDataObject reader;
  // FALSE leaves the reader without ownership: it must not release the data object that the source
  // still holds.
  reader.Attach(data.GetDataObject(), FALSE);
  EXPECT_TRUE(reader.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(reader.IsDataAvailable(static_cast<CLIPFORMAT>(format_)));
  // The text is cached as global memory. Asking for the same format as a stream must fail on the
  // medium, a different answer from an unknown format.
  FORMATETC fe{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  EXPECT_EQ(data.GetDataObject()->QueryGetData(&fe), DV_E_TYMED);
  reader.BeginEnumFormats();
  FORMATETC got;
  ASSERT_TRUE(reader.GetNextFormat(&got));
  EXPECT_EQ(got.cfFormat, CF_TEXT);
  EXPECT_FALSE(reader.GetNextFormat(&got));

  // Through the clipboard and back.
  data.SetClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), &data);
  COleDataObject clip;
  ASSERT_TRUE(clip.AttachClipboard());
  HGLOBAL back = clip.GetGlobalData(CF_TEXT);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(back)), "600000");
  GlobalUnlock(back);
  GlobalFree(back);
  // Ends the clipboard's tie to data, which is a local and is destroyed when the test returns.
  COleDataSource::FlushClipboard();
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
}

}  // namespace
