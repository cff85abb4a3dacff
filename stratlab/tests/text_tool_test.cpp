// The text tool on a loaded canvas: its rectangle in every alignment and its hit test, the
// click on a selected text that opens the editor 10 ms later, typing in the editor with the
// mouse and keys on the display, an edit that outlives neither its tool nor its canvas, the
// chart form, and texts drawn by formulas. Pictures go to screenshots/stratlab/tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/afxarch.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/text/text_edit_wnd.h"
#include "stratlab/tools/text/text_tool.h"
#include "platform/testing/raises.h"

namespace {

using platform::test::Button;
using platform::test::InjectKey;
using platform::test::InjectKeyPress;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::InjectText;
using platform::test::PumpMessages;

// Serializes the tool into memory and returns the raw bytes, so that tests can compare two tools
// byte for byte or patch single fields. The archive lives in its own block and is closed there: it
// buffers its output, and the file's length is right only after that buffer is flushed.
std::string Stored(CTextTool& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Writing left the position at the end, so a read without this seek would get nothing.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Takes the bytes by value because CMemFile works directly on the buffer it is given and wants it
// writable. An exception thrown by Serialize passes through to the caller, which the test with the
// shortened record relies on.
void Load(CTextTool& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Tests name bars by index into stamps_, counted back from last_, and heights as a fraction of the
// price pane. The editor and the click state are static in CTextTool, so they outlast a single
// test and have to be cleared by hand.
class TextToolTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // An ASSERT in the base SetUp returns only from that function, so without this check the lines
    // below would run on a canvas that was not loaded.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    // The index of the last real bar, which is not assumed to be the last entry of stamps_.
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
    ASSERT_GT(last_, 40);
  }
  void TearDown() override {
    // Ends a leftover edit while the canvas still exists; the base TearDown comes after the
    // editor, the click state and the Ctrl key are reset.
    if (CTextEditWnd* editor = CTextTool::GetEditor()) editor->Abandon();
    CTextTool::ResetClickState();
    InjectKey(VK_CONTROL, false);
    PumpMessages();
    LoadedCanvasTest::TearDown();
    PumpMessages();
  }
  // Gives canvas client coordinates; dHeight runs from 0 at the top of the pane to 1 at its
  // bottom, so 0.5 is the middle.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]),
                  pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  CPoint Screen(CPoint point) {
    canvas_->ClientToScreen(&point);
    return point;
  }
  void Click(CPoint point) {
    const CPoint s = Screen(point);
    InjectMouseMove(s.x, s.y);
    InjectMouseButton(Button::Left, true, s.x, s.y);
    // Lets the canvas handle the press before the release is injected, as the two arrive apart
    // from a real mouse.
    PumpMessages();
    InjectMouseButton(Button::Left, false, s.x, s.y);
    PumpMessages();
  }
  void Ctrl(UINT vk) {
    InjectKey(VK_CONTROL, true);
    InjectKeyPress(vk);
    InjectKey(VK_CONTROL, false);
    PumpMessages();
  }
  // A text of the main series at the bar and height, placed as a formula would.
  CTextTool* Text(int nIndex, double dHeight, const char* lpszText) {
    auto* tool = static_cast<CTextTool*>(main_stock_->CreateAndAddObject(TOOL_KIND_TEXT, price_pane_, chart_, 0));
    main_stock_->AddObject(tool);
    LONGLONG from = 0, to = 0;
    canvas_->GetXPoint()->GetDateTimeList(n_);
    from = stamps_.front(), to = stamps_.back();
    // Spans all loaded bars, so the anchor set next falls inside the tool's range whichever bar
    // the test picks.
    tool->SetDateRange(from, to, from, to);
    const CPoint at = At(nIndex, dHeight);
    // The height is stored as a value of the series, not as a pixel. Turning it back with ValueToY
    // can therefore differ from at.y by rounding.
    tool->SetAnchor(stamps_[nIndex], tool->YToValue(at.y));
    tool->SetText(lpszText);
    return tool;
  }
  std::vector<CTextTool*> Texts() {
    std::vector<CTextTool*> out;
    CObList* tools = main_stock_->GetToolList();
    // GetNext moves pos on before the cast is tested, so tools of other kinds are skipped without
    // ending the walk.
    for (POSITION pos = tools->GetHeadPosition(); pos;)
      if (auto* text = dynamic_cast<CTextTool*>(tools->GetNext(pos))) out.push_back(text);
    return out;
  }
  static void Shot(HWND hWnd, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hWnd, (dir / name).string()));
  }
  // Looks for the end-of-edit message in the canvas's queue and leaves it there (PM_NOREMOVE), so
  // asking does not change what a later pump delivers. It has to be called before PumpMessages,
  // which would take the message out.
  bool EditEndPosted(WPARAM* pWParam = nullptr) {
    MSG msg;
    if (!::PeekMessage(&msg, canvas_->GetSafeHwnd(), kTextToolEditEndMessage, kTextToolEditEndMessage, PM_NOREMOVE))
      return false;
    if (pWParam) *pWParam = msg.wParam;
    return true;
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
  int n_ = 0;
};

TEST_F(TextToolTest, TheRectangleFollowsTheAlignmentsAndHitsNearItsCorners) {
  CTextTool* text = Text(last_ - 20, 0.5, "");
  CClientDC dc(canvas_);
  TEXTMETRIC tm{};
  HFONT font = CTextTool::CreateTextFont(text->GetStyle(), &dc);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
  dc.GetTextMetrics(&tm);
  ::SelectObject(dc.GetSafeHdc(), old);
  ::DeleteObject(font);
  // With nothing typed there is still a box: one and a half times the widest character across, and
  // one line plus 4 pixels high.
  EXPECT_EQ(text->MeasureText(&dc), CSize(static_cast<int>(1.5 * tm.tmMaxCharWidth), tm.tmHeight + 4))
      << "an empty text";

  const CPoint a = At(last_ - 20, 0.5);
  const int x = canvas_->GetXPoint()->GetXOfDateTime(stamps_[last_ - 20]);
  const int y = text->ValueToY(text->GetValue());
  ASSERT_LE(std::abs(y - a.y), 1);
  // A fixed size frees the expected rectangles below from the font in use.
  text->SetTextSize(40, 20);
  // Horizontal 0, 1 and 2 put the anchor on the left edge, the right edge and the centre; vertical
  // 0, 1 and 2 on the top, the bottom and the middle. Values outside that range, here -1 and 7,
  // act as 0. With a 40 by 20 text, {1, 0} runs from x - 40 to x and from y to y + 20.
  const struct {
    int horz, vert;
    CRect rect;
  } cases[] = {
      {0, 0, CRect(x, y, x + 40, y + 20)},      {1, 0, CRect(x - 40, y, x, y + 20)},
      {2, 0, CRect(x - 20, y, x + 20, y + 20)}, {-1, 1, CRect(x, y - 20, x + 40, y)},
      {0, 2, CRect(x, y - 10, x + 40, y + 10)}, {7, -1, CRect(x, y, x + 40, y + 20)},
  };
  for (const auto& c : cases) {
    text->SetAlignment(c.horz, c.vert);
    EXPECT_EQ(text->GetTextRect(), c.rect) << c.horz << "/" << c.vert;
  }
  text->SetAlignment(1, 0);
  const CRect rc = text->GetTextRect();
  // The hit area reaches 3 pixels beyond the rectangle: left - 3 hits, while left - 4 and right +
  // 4 miss.
  const struct {
    CPoint at;
    bool hit;
  } hits[] = {{CPoint(rc.left - 3, rc.top - 3), true},      {CPoint(rc.right + 3, rc.bottom + 3), true},
              {CPoint(rc.left - 4, rc.top), false},          {CPoint(rc.right, rc.bottom), true},
              {CPoint(rc.CenterPoint()), true},              {CPoint(rc.right + 4, rc.CenterPoint().y), false}};
  for (const auto& h : hits) EXPECT_EQ(text->HitTest(h.at) != nullptr, h.hit) << h.at.x << "," << h.at.y;
}

TEST_F(TextToolTest, AClickOnASelectedTextOpensTheEditorTenMillisecondsLater) {
  // Time stands still until AdvanceMs is called, so the 10 ms timer fires exactly where the test
  // wants it and not by the speed of the machine.
  platform::ManualClock clock;
  CTextTool* text = Text(last_ - 30, 0.4, "open");
  canvas_->RedrawAll();
  PumpMessages();
  const CPoint in = text->GetTextRect().CenterPoint();

  // Press and a second release in time: no editor.
  CTextTool::RecordFirstClick(text, price_pane_, canvas_, in);
  EXPECT_EQ(CTextTool::OnClickMove(price_pane_, canvas_, CPoint(in.x + 5, in.y)), 0) << "a level move keeps it";
  EXPECT_EQ(CTextTool::OnClickMove(price_pane_, canvas_, CPoint(in.x, in.y + 5)), 0) << "an upright one too";
  EXPECT_EQ(CTextTool::OnClickRelease(canvas_), 0);
  EXPECT_EQ(CTextTool::GetClickStage(), 2);
  // A second release before the timer runs out returns 1 and cancels the opening, which is why
  // advancing the clock by 10 ms then brings up no editor.
  EXPECT_EQ(CTextTool::OnClickRelease(canvas_), 1);
  clock.AdvanceMs(10);
  PumpMessages();
  EXPECT_FALSE(CTextTool::IsEditWindowOpen());

  // A diagonal move hands the tool to the canvas for a drag.
  CTextTool::RecordFirstClick(text, price_pane_, canvas_, in);
  // One pixel on both axes is enough, whereas 5 pixels along a single axis, as above, still count
  // as a click.
  EXPECT_EQ(CTextTool::OnClickMove(price_pane_, canvas_, CPoint(in.x + 1, in.y + 1)), 1);
  EXPECT_EQ(CTextTool::GetClickStage(), 0);
  // The tool stays pending after the stage has dropped to 0, so the canvas can still ask which one
  // to drag. ResetClickState then clears it for the next part.
  EXPECT_EQ(CTextTool::GetPendingTool(), text);
  CTextTool::ResetClickState();

  // Press and release, then the timer: message 4567 opens the editor over the text.
  CTextTool::RecordFirstClick(text, price_pane_, canvas_, in);
  EXPECT_EQ(CTextTool::OnClickRelease(canvas_), 0);
  PumpMessages();
  EXPECT_FALSE(CTextTool::IsEditWindowOpen()) << "not before 10 ms";
  clock.AdvanceMs(10);
  PumpMessages();
  ASSERT_TRUE(CTextTool::IsEditWindowOpen());
  EXPECT_EQ(CTextTool::GetEditor()->GetTool(), text);
  EXPECT_EQ(text->GetHitPart(), TOOL_HIT_TEXT_EDIT);
  EXPECT_EQ(CTextTool::GetClickStage(), 0);
  CString shown;
  CTextTool::GetEditor()->GetWindowText(shown);
  EXPECT_EQ(shown, "open");
  CRect edit;
  CTextTool::GetEditor()->GetWindowRect(&edit);
  canvas_->ScreenToClient(&edit);
  // The editor's window starts one pixel above and to the left of the text.
  EXPECT_EQ(edit.TopLeft(), text->GetTextRect().TopLeft() - CSize(1, 1));
  EXPECT_EQ(text->GetPendingEditPoint(), CPoint(0x7FFFFFFF, 0x7FFFFFFF)) << "an existing text keeps its anchor";
}

TEST_F(TextToolTest, ANewTextIsTypedInItsEditorAndKeptOrDeleted) {
  canvas_->SetToolKind(TOOL_KIND_TEXT);
  canvas_->SetToolCursor(TOOL_KIND_TEXT);
  const CPoint at = At(last_ - 25, 0.3);
  Click(at);
  ASSERT_TRUE(CTextTool::IsEditWindowOpen()) << "a click with the text tool opens the editor";
  CTextEditWnd* editor = CTextTool::GetEditor();
  CTextTool* text = editor->GetTool();
  ASSERT_NE(text, nullptr);
  CRect before;
  editor->GetWindowRect(&before);
  InjectText(reinterpret_cast<const char*>(u8"  开盘 high"));  // typed as UTF-8
  PumpMessages();
  // Enter adds a line here and does not finish the edit; Esc or a click outside does that.
  InjectKeyPress(VK_RETURN);
  PumpMessages();
  InjectText("second line  ");
  PumpMessages();
  CRect after;
  editor->GetWindowRect(&after);
  EXPECT_GT(after.Height(), before.Height()) << "two lines";
  EXPECT_GT(after.Width(), before.Width());
  Shot(canvas_->GetSafeHwnd(), "text_editor_open.png");

  InjectKeyPress(VK_ESCAPE);
  PumpMessages();
  EXPECT_FALSE(CTextTool::IsEditWindowOpen()) << "Esc ends the edit";
  ASSERT_EQ(Texts().size(), 1u);
  CString kept = text->GetText();
  // Carriage returns are dropped so that the comparison does not depend on how the editor stores
  // its line ends.
  kept.Remove('\r');
  EXPECT_EQ(kept, "开盘 high\nsecond line") << "blanks at both ends go";
  // (The hit part is not asked here: the pointer still rests over the new text, and a move
  // the desktop delivers late hits it.)
  EXPECT_EQ(text->GetStamp(), stamps_[last_ - 25]);
  canvas_->SetToolKind(0);
  canvas_->SetSelectObject(nullptr);
  canvas_->RedrawAll();
  PumpMessages();
  Shot(canvas_->GetSafeHwnd(), "text_placed.png");

  // Copy, cut and paste in a second text; a click outside ends it, and empty it goes.
  canvas_->SetToolKind(TOOL_KIND_TEXT);
  Click(At(last_ - 45, 0.7));
  ASSERT_TRUE(CTextTool::IsEditWindowOpen());
  editor = CTextTool::GetEditor();
  InjectText("ab");
  PumpMessages();
  // Ctrl+A selects "ab" and Ctrl+C copies it. The first paste replaces the selection and the
  // second adds to it, which gives "abab" and not "ababab".
  Ctrl('A');
  Ctrl('C');
  Ctrl('V');
  Ctrl('V');
  CString typed;
  editor->GetWindowText(typed);
  EXPECT_EQ(typed, "abab");
  Ctrl('A');
  Ctrl('X');
  editor->GetWindowText(typed);
  EXPECT_EQ(typed, "");
  Click(At(last_ - 10, 0.9));
  EXPECT_FALSE(CTextTool::IsEditWindowOpen()) << "a click outside ends the edit";
  PumpMessages();
  EXPECT_EQ(Texts().size(), 1u) << "the empty text is deleted";
  canvas_->SetToolKind(0);
  canvas_->RedrawAll();
  PumpMessages();
}

TEST_F(TextToolTest, TextsInEveryAlignmentArePictured) {
  const char* names[3] = {"左", "右", "中"};
  for (int h = 0; h < 3; ++h)
    for (int v = 0; v < 3; ++v) {
      // Three columns 18 bars apart, one for each horizontal alignment, and three rows at 0.2, 0.5
      // and 0.8 of the pane. The check further down computes the same anchors again, so both
      // formulas must change together.
      CTextTool* text = Text(last_ - 50 + h * 18, 0.2 + v * 0.3, "");
      CString s;
      s.Format("%s %d\n9999", names[h], v);
      text->SetText(s);
      text->SetAlignment(h, v);
      TEXT_TOOL_STYLE style = text->GetStyle();
      style.color = RGB(200, 30, 30);
      text->SetStyle(style);
    }
  canvas_->RedrawAll();
  PumpMessages();
  Shot(canvas_->GetSafeHwnd(), "texts_in_every_alignment.png");
  for (CTextTool* text : Texts()) EXPECT_FALSE(text->GetTextRect().IsRectEmpty()) << "drawn and measured";
  // On the screen each text's ink stands on the side of its anchor its alignment gives: right of
  // it when left-aligned, left of it when right-aligned, around it when centred; below, above
  // and around it likewise.
  const COLORREF ink = RGB(200, 30, 30);
  for (int h = 0; h < 3; ++h)
    for (int v = 0; v < 3; ++v) {
      SCOPED_TRACE(::testing::Message() << names[h] << " " << v);
      const CPoint anchor = At(last_ - 50 + h * 18, 0.2 + v * 0.3);
      // Starts inside out, so the first ink pixel sets all four edges. If none is found, left
      // stays above right and the ASSERT_LT below stops the test.
      CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
      for (int y = anchor.y - 40; y <= anchor.y + 40; ++y)
        for (int x = anchor.x - 50; x <= anchor.x + 50; ++x) {
          CPoint p(x, y);
          canvas_->ClientToScreen(&p);
          // ReadPixel wants screen coordinates. Only the exact colour counts, so blended edge
          // pixels are left out and the box can be slightly smaller than the letters.
          if (platform::test::ReadPixel(p.x, p.y) != ink) continue;
          box.left = std::min(box.left, x), box.right = std::max(box.right, x);
          box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
      ASSERT_LT(box.left, box.right) << "no ink near the anchor";
      // Used for both axes, with a little slack for the blank space around letters. For an anchor
      // at 100, alignment 0 needs ink from 99 or later to beyond 108, alignment 1 from before 92
      // to 101 at most, and alignment 2 from before 96 to beyond 104 with its middle within 4 of
      // the anchor.
      auto side = [](int from, int to, int at, int align) {
        if (align == 0) return from >= at - 1 && to > at + 8;
        if (align == 1) return to <= at + 1 && from < at - 8;
        return from < at - 4 && to > at + 4 && std::abs((from + to) / 2 - at) <= 4;
      };
      EXPECT_TRUE(side(box.left, box.right, anchor.x, h)) << box.left << ".." << box.right << " for x " << anchor.x;
      EXPECT_TRUE(side(box.top, box.bottom, anchor.y, v)) << box.top << ".." << box.bottom << " for y " << anchor.y;
      EXPECT_GT(box.Height(), 14) << "two lines";
    }
}

TEST_F(TextToolTest, AnEditEndsUnappliedWhenItsToolOrCanvasGoes) {
  CTextTool* text = Text(last_ - 30, 0.5, "gone");
  canvas_->RedrawAll();
  PumpMessages();
  ASSERT_EQ(text->EditSelectedText(text->GetTextRect().left + 2, text->GetTextRect().top + 2, canvas_), 1);
  ASSERT_TRUE(CTextTool::IsEditWindowOpen());
  // The raw handle is kept because the editor can't be asked once it has closed; IsWindow then
  // shows that the window itself is gone too.
  HWND edit = CTextTool::GetEditor()->GetSafeHwnd();
  // This deletes the tool, so text must not be used after this line.
  ASSERT_TRUE(main_stock_->RemoveToolObject(text)) << "found and deleted";
  EXPECT_FALSE(CTextTool::IsEditWindowOpen());
  EXPECT_FALSE(::IsWindow(edit));
  EXPECT_FALSE(EditEndPosted()) << "nothing is posted for a tool that is gone";

  CTextTool* other = Text(last_ - 20, 0.5, "canvas");
  canvas_->RedrawAll();
  PumpMessages();
  ASSERT_EQ(other->EditSelectedText(other->GetTextRect().left + 2, other->GetTextRect().top + 2, canvas_), 1);
  edit = CTextTool::GetEditor()->GetSafeHwnd();
  // Sets up a pending click beside the open editor, so the next call has both to clear.
  CTextTool::RecordFirstClick(other, price_pane_, canvas_, CPoint(1, 1));
  // Only the notification is sent; the canvas itself lives on, and the fixture can take it down as
  // usual.
  CTextTool::OnCanvasDestroyed(canvas_->GetSafeHwnd());
  EXPECT_FALSE(CTextTool::IsEditWindowOpen());
  EXPECT_FALSE(::IsWindow(edit));
  EXPECT_EQ(CTextTool::GetClickStage(), 0);
  EXPECT_EQ(CTextTool::GetPendingTool(), nullptr);
  EXPECT_FALSE(EditEndPosted());
}

TEST_F(TextToolTest, TheChartFormRoundTripsAndReadsTheOldKeys) {
  CTextTool* text = Text(last_ - 30, 0.5, "form\r\ntwo");
  text->SetTextSize(33, 44);
  TEXT_TOOL_STYLE style = text->GetStyle();
  style.bold = 1;
  style.color = 0x123456;
  text->SetStyle(style);
  const std::string bytes = Stored(*text);
  CTextTool copy;
  Load(copy, bytes);
  EXPECT_EQ(Stored(copy), bytes) << "byte for byte";
  EXPECT_EQ(copy.GetStamp(), text->GetStamp());
  EXPECT_EQ(copy.GetText(), "form\r\ntwo");
  EXPECT_EQ(copy.GetTextSize(), CSize(33, 44));
  EXPECT_EQ(std::memcmp(&copy.GetStyle(), &text->GetStyle(), sizeof(TEXT_TOOL_STYLE)), 0);

  // The tail: key 8, value 4, sizes 8, string (1 length byte + 9), font 49.
  const size_t tail = 8 + 4 + 8 + 1 + 9 + 49;
  // Also keeps the unsigned subtraction on the next line from wrapping round.
  ASSERT_GT(bytes.size(), tail + 8);
  const size_t drawVersion = bytes.size() - tail - 8;
  int32_t minor = 0;
  // The two version numbers, 4 bytes each, stand right before the tail, the minor one second.
  // memcpy is used because the offset need not be aligned for an int32_t.
  std::memcpy(&minor, bytes.data() + drawVersion + 4, 4);
  ASSERT_EQ(minor, 2);
  std::string old = bytes;
  minor = 1;
  std::memcpy(old.data() + drawVersion + 4, &minor, 4);
  const double oldKey = 20261216.0;  // the old date form: the key's hundredth
  // The old key is a double of the same 8 bytes as the new one, so it can be patched in place
  // without moving what follows. On loading, 20261216.0 times 100 becomes 2026121600.
  std::memcpy(old.data() + drawVersion + 8, &oldKey, 8);
  CTextTool older;
  Load(older, old);
  EXPECT_EQ(older.GetStamp(), 2026121600LL);
  EXPECT_EQ(older.GetText(), "form\r\ntwo");

  // Ten bytes fewer than the 49 of the font record, so all fields before it still load and the
  // error comes from the font alone.
  std::string cut = bytes.substr(0, bytes.size() - 10);
  CTextTool broken;
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(broken, cut); })) << "a short font record is an error";
}

TEST_F(TextToolTest, FormulaTextsTakeTheirKeyAndTheDefaults) {
  CTextTool text(chart_, '0');
  TEXT_TOOL_STYLE defaults{};
  LoadTextToolDefaults(&defaults);
  EXPECT_STREQ(defaults.faceName, "宋体");
  EXPECT_EQ(int32_t{defaults.size}, 12);
  ::Text record{};
  record.id = 7;
  record.text = "f";
  record.date = 20261216;
  record.time = 1030;
  record.value = 101.5;
  record.color = 0x00FF00;
  record.horizontalStyle = 2;
  record.verticalStyle = 1;
  record.barIndex = -1;
  text.SetFormulaDrawing(&record, &defaults);
  // The time is scaled before it is merged with the date: 1030 becomes 10300000. The stamp also
  // carries the shift time, while the record handed back below shows the plain date and time
  // again.
  EXPECT_EQ(text.GetStamp(), legacykit::MergeDateTime(20261216, 1030u * 10000u) + legacykit::GetShiftTime());
  EXPECT_EQ(int32_t{text.GetStyle().color}, 0x00FF00);
  EXPECT_EQ(+text.GetStyle().size, 12);
  EXPECT_EQ(text.GetHorzAlign(), 2);
  EXPECT_EQ(text.GetVertAlign(), 1);
  ::Text* back = text.GetFormulaDrawing();
  EXPECT_EQ(+back->date, 20261216);
  EXPECT_EQ(+back->time, 1030);
  EXPECT_EQ(+back->horizontalStyle, 0);
  EXPECT_EQ(back->text, "f");
}

// Values of the defaults file a text can be drawn with whatever the file says.
TEST_F(TextToolTest, DamagedDefaultsStillGiveADrawableText) {
  const char* file = ".\\AssistToolIniDefine.ini";
  // Sizes of zero or less, above 50, too large for an int or not a number at all give 12; 40 and
  // 50 are kept as written.
  struct Case {
    const char* size;
    const char* face;
    int32_t expectedSize;
  } const cases[] = {
      {"2147483647", "宋体", 12}, {"-2147483648", "宋体", 12}, {"99999999999", "宋体", 12},
      {"0", "宋体", 12},          {"abc", "", 12},            {"-5", "宋体", 12},
      {"40", "宋体", 40},         {"50", "宋体", 50},         {"51", "宋体", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ::WritePrivateProfileString("TEXT_SECTION", "text_fontsize", c.size, file);
    ::WritePrivateProfileString("TEXT_SECTION", "text_fontkind", c.face, file);
    TEXT_TOOL_STYLE style{};
    LoadTextToolDefaults(&style);
    EXPECT_EQ(+style.size, c.expectedSize);
    // The constructor reads the defaults file by itself, so it must reach the same size as the
    // direct call above.
    CTextTool text(chart_, '1');
    EXPECT_EQ(+text.GetStyle().size, c.expectedSize);
    CClientDC dc(canvas_);
    HFONT font = CTextTool::CreateTextFont(text.GetStyle(), &dc);
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
    const CSize extent = dc.GetTextExtent("damaged");
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(font);
    EXPECT_GT(extent.cx, 0);
    // Would fail if one of the huge sizes got through to the font.
    EXPECT_LT(extent.cy, 100) << "a font of the size read";
  }
  // Removes the written file so that later tests do not pick up its values.
  std::remove("AssistToolIniDefine.ini");
}

}  // namespace

namespace {

// Needs no canvas: a memory DC is enough, and the same DC serves for both fonts, with m_bPrinting
// as the only difference.
TEST(TextToolFont, APrintedTextTakesThePointSizeOfThePrint) {
  TEXT_TOOL_STYLE style{};
  std::strcpy(style.faceName, "宋体");
  style.size = 40;  // a size the two ways round differently
  style.bold = 1;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  LOGFONT lf{};
  HFONT screen = CTextTool::CreateTextFont(style, &dc);
  ASSERT_NE(screen, nullptr);
  ::GetObject(screen, sizeof lf, &lf);
  // A negative lfHeight asks for the height of the characters without the internal leading.
  EXPECT_EQ(lf.lfHeight, -40) << "on the screen, the size in pixels";
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  ::DeleteObject(screen);

  dc.m_bPrinting = TRUE;
  HFONT printed = CTextTool::CreateTextFont(style, &dc);
  ASSERT_NE(printed, nullptr);
  ::GetObject(printed, sizeof lf, &lf);
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
  // At 96 dpi this is 40 * -23 * 96 / 300 = -294.4, cut to -294, and MulDiv(96, -294, 720) rounds
  // to -39. That differs from the screen's -40, so the test can tell the two paths apart.
  const int tenths = static_cast<int>(40.0 * -23.0 * dpi / 300.0);  // as a point size in tenths
  EXPECT_EQ(lf.lfHeight, -std::abs(::MulDiv(dpi, tenths, 720)));
  EXPECT_NE(lf.lfHeight, -40);
  ::DeleteObject(printed);
  dc.m_bPrinting = FALSE;
}

}  // namespace
