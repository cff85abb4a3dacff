// The shape, counting-bar, picture and text sheets opened as a trader opens them on a loaded
// canvas: a double click on the drawn tool or the selected tool's properties command. What OK
// takes back is drawn on the chart; the charts after OK go to
// screenshots/stratlab/tools/style-sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "modal_script.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/counting/counting_sheets.h"
#include "stratlab/tools/pictures/picture_sheets.h"
#include "stratlab/tools/shapes/ellipse.h"
#include "stratlab/tools/shapes/rectangle.h"
#include "stratlab/tools/shapes/shape_sheets.h"
#include "stratlab/tools/text/text_edit_wnd.h"
#include "stratlab/tools/text/text_property_sheet.h"
#include "stratlab/tools/text/text_tool.h"

namespace stylesheetcanvastests {
namespace {

using charttests::ModalScript;
using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;
using platform::test::PumpMessages;

// The cast is unchecked, so the id must belong to a combo box that already exists on the page.
CComboBox* Combo(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }
void Pick(CWnd* page, COLORREF color) {
  // This control's SetCurSel is given the colour itself, not a list index. The cast only turns the
  // unsigned COLORREF into the int the call takes.
  static_cast<widgetlegacy::CTivColorPicker*>(page->GetDlgItem(10623))->SetCurSel(static_cast<int>(color));
}

class StyleSheetsCanvasTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the check here stops the
    // code below from using a frame or canvas that was not made.
    if (HasFatalFailure()) return;
    frame_->ShowWindow(SW_SHOW);
    canvas_->RedrawAll();
    PumpMessages();
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    // The n stamps are copied into the fixture, so At can turn a bar index into a time without
    // asking the canvas again.
    stamps_.assign(stamps, stamps + n);
    // The tests place their tools by counting back from this index, as far as 40 bars, so the
    // loaded chart needs at least that many bars before it.
    last_ = canvas_->GetXPoint()->FindIndex(canvas_->GetXPoint()->GetLastRealDateTime());
  }
  void TearDown() override {
    // A test that stops at a fatal assertion can leave a tool kind set, so it is put back to 0
    // here as well as in Placed.
    canvas_->SetToolKind(0);
    LoadedCanvasTest::TearDown();
    PumpMessages();
  }
  // Gives a point in the canvas's client coordinates. The x is that of the bar's time; the y is a
  // fraction of the price pane counted from its top, so 0.25 in a pane 400 high is 100 below the
  // top. nIndex is not checked and must lie inside stamps_.
  CPoint At(int nIndex, double dHeight) {
    const CRect pane = price_pane_->GetChartRect();
    return CPoint(canvas_->GetXPoint()->GetXOfDateTime(stamps_[nIndex]), pane.top + static_cast<int>(pane.Height() * dHeight));
  }
  void Mouse(CPoint point, int button) {  // -1 none, 1 down, 0 up
    // The point came by value, so turning it into screen coordinates, which the injected input
    // uses, leaves the caller's point alone.
    canvas_->ClientToScreen(&point);
    // The pointer moves before the button changes, so even a plain press or release happens at the
    // given place.
    InjectMouseMove(point.x, point.y);
    if (button >= 0) InjectMouseButton(Button::Left, button == 1, point.x, point.y);
    PumpMessages();
  }
  void Click(CPoint at) {
    Mouse(at, 1);
    Mouse(at, 0);
  }
  // Presses, takes a small first step, passes the midpoint and releases where the last move ended.
  // From (100, 200) to (160, 120) the moves are (103, 202), (130, 160) and (160, 120).
  void Drag(CPoint from, CPoint to) {
    Mouse(from, 1);
    Mouse(from + CPoint(3, 2), -1);
    Mouse(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), -1);
    Mouse(to, -1);
    Mouse(to, 0);
  }
  // Runs the placing gesture with the tool kind set, then returns the newest tool in the stock's
  // list that is a Tool or derives from it, or null when there is none. Kind 0 is back before it
  // returns; the rectangle test needs that, since its next click has to select.
  template <class Tool>
  Tool* Placed(int nKind, std::function<void()> place) {
    canvas_->SetToolKind(nKind);
    place();
    canvas_->SetToolKind(0);
    CObList* tools = main_stock_->GetToolList();
    // The search goes from the tail, where the newest tool is expected. GetPrev moves pos itself,
    // so the loop header has no step.
    for (POSITION pos = tools->GetTailPosition(); pos;)
      if (auto* tool = dynamic_cast<Tool*>(tools->GetPrev(pos))) return tool;
    return nullptr;
  }
  // The selected tool's properties command with the script answering its sheet.
  int Properties(CDrawObject* pTool, std::function<void(CDialog&)> script) {
    // The script must be in place before the command is sent, because the modal sheet holds up the
    // command until it is answered. Callers compare the returned number of runs with 1 to prove
    // that the sheet opened.
    ModalScript run(std::move(script));
    canvas_->SetSelectObject(pTool);
    canvas_->OnSelectedToolProperties();
    PumpMessages();
    return run.Runs();
  }
  void Shot(const std::string& name) {
    // The selection is dropped and the canvas redrawn before the capture, so the picture shows the
    // tool as it looks unselected.
    canvas_->SetSelectObject(nullptr);
    canvas_->RedrawAll();
    PumpMessages();
    const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "tools" / "style-sheets";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(canvas_->GetSafeHwnd(), (dir / name).string()));
  }

  std::vector<LONGLONG> stamps_;
  int last_ = 0;
};

TEST_F(StyleSheetsCanvasTest, ADoubleClickOnARectangleOpensItsSheetAndOkRedrawsIt) {
  const CPoint a = At(last_ - 30, 0.25), b = At(last_ - 18, 0.55);
  CRectangle* rect = Placed<CRectangle>(551, [&] { Drag(a, b); });
  ASSERT_NE(rect, nullptr);
  // The rectangle must start filled, or clearing box 8014 further down would prove nothing.
  ASSERT_EQ(rect->Style().fill, 1);
  // The middle of the top edge: x is halfway between the corners, and y is that of a, which at
  // 0.25 lies above b at 0.55.
  const CPoint onTop((a.x + b.x) / 2, a.y);
  Click(onTop);
  ASSERT_EQ(canvas_->GetSelectObject(), rect) << "the click selects the rectangle";
  CString caption;
  ModalScript run([&](CDialog& dialog) {
    // A cast to a reference throws std::bad_cast if some other dialog opened, so the script cannot
    // quietly work on the wrong sheet.
    auto& sheet = dynamic_cast<CRectangleSheet&>(dialog);
    sheet.GetWindowText(caption);
    CWnd* page = &sheet.GetStylePage();
    ModalScript::Check(page, 8014, BST_UNCHECKED);
    Pick(page, RGB(230, 40, 40));
    // The list index is what the style stores: entry 2 comes back as lineWeight 2.
    Combo(page, 8037)->SetCurSel(2);
    ModalScript::Press(sheet, IDOK);
  });
  // The message goes straight to the canvas and so takes client coordinates, unlike the injected
  // mouse. The sheet is opened and answered before SendMessage returns.
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onTop.x, onTop.y));
  PumpMessages();
  EXPECT_EQ(run.Runs(), 1) << "the sheet opened";
  // Find returning 0 means that the caption begins with the tool's name; more text may follow it.
  EXPECT_EQ(caption.Find(rect->GetName()), 0) << caption.GetString();
  EXPECT_EQ(rect->Style().fill, 0);
  EXPECT_EQ(rect->Style().lineColor, static_cast<int32_t>(RGB(230, 40, 40)));
  EXPECT_EQ(rect->Style().lineWeight, 2);
  Shot("rectangle-after-ok.png");
}

TEST_F(StyleSheetsCanvasTest, TheEllipseAndTheCountingBarTakeTheirSheetsStyles) {
  CEllipse* ellipse = Placed<CEllipse>(552, [&] { Drag(At(last_ - 40, 0.2), At(last_ - 28, 0.5)); });
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(Properties(ellipse, [](CDialog& dialog) {
              auto& sheet = dynamic_cast<CEllipseSheet&>(dialog);
              Pick(&sheet.GetStylePage(), RGB(255, 128, 0));
              ModalScript::Press(sheet, IDOK);
            }),
            1);
  EXPECT_EQ(ellipse->Style().lineColor, static_cast<int32_t>(RGB(255, 128, 0)));
  Shot("ellipse-after-ok.png");

  CCountingBar* bar = Placed<CCountingBar>(TOOL_KIND_COUNTING_BAR, [&] { Drag(At(last_ - 24, 0.35), At(last_ - 10, 0.3)); });
  ASSERT_NE(bar, nullptr);
  // A copy, because Style() gives access to the bar's own record, which the sheet may change.
  const COUNTINGBAR_STYLE before = bar->Style();
  Properties(bar, [](CDialog& dialog) { ModalScript::Press(dialog, IDOK); });
  EXPECT_EQ(std::memcmp(&bar->Style(), &before, sizeof before), 0) << "OK without a change leaves the bar";
  EXPECT_EQ(Properties(bar, [](CDialog& dialog) {
              auto& sheet = dynamic_cast<CCountingBarSheet&>(dialog);
              CWnd* page = &sheet.GetStylePage();
              // These two boxes end up in showRange and textAtRight, both 0 when no defaults file
              // exists.
              ModalScript::Check(page, 385, BST_CHECKED);
              ModalScript::Check(page, 379, BST_CHECKED);
              Pick(page, RGB(0, 200, 255));
              ModalScript::Press(sheet, IDOK);
            }),
            1);
  EXPECT_EQ(bar->Style().showRange, 1);
  EXPECT_EQ(bar->Style().textAtRight, 1);
  EXPECT_EQ(bar->Style().lineColor, static_cast<int32_t>(RGB(0, 200, 255)));
  Shot("counting-bar-after-ok.png");
}

TEST_F(StyleSheetsCanvasTest, ThePicturesTakeTheirSheetsStyles) {
  CPicAssistTool* arrow = Placed<CPicAssistTool>(TOOL_KIND_UP_ARROW, [&] { Click(At(last_ - 30, 0.7)); });
  ASSERT_NE(arrow, nullptr);
  ASSERT_EQ(arrow->GetObjectKind(), TOOL_KIND_UP_ARROW);
  Properties(arrow, [](CDialog& dialog) {
    auto& sheet = dynamic_cast<CPictureAssistToolSheet&>(dialog);
    EXPECT_EQ(sheet.GetKind(), TOOL_KIND_UP_ARROW);
    Combo(&sheet.GetStylePage(), 8036)->SetCurSel(2);
    Pick(&sheet.GetStylePage(), RGB(255, 60, 60));
    ModalScript::Press(sheet, IDOK);
  });
  EXPECT_EQ(arrow->Style().size, 2);
  EXPECT_EQ(arrow->Style().color, static_cast<int32_t>(RGB(255, 60, 60)));

  // Placed looks for the shared base type, so the arrow from above would also match. The cast to
  // CPictureNumber turns that case into a null, which the assertion catches.
  auto* number = dynamic_cast<CPictureNumber*>(Placed<CPicAssistTool>(TOOL_KIND_NUMBER, [&] { Click(At(last_ - 22, 0.7)); }));
  ASSERT_NE(number, nullptr);
  Properties(number, [](CDialog& dialog) {
    auto& sheet = dynamic_cast<CPictureNumberSheet&>(dialog);
    Combo(&sheet.GetStylePage(), 10717)->SetCurSel(6);
    Combo(&sheet.GetStylePage(), 8036)->SetCurSel(1);
    ModalScript::Press(sheet, IDOK);
  });
  EXPECT_EQ(number->MarkStyle().kind, 6);
  EXPECT_EQ(number->MarkStyle().size, 1);

  auto* face = dynamic_cast<CPictureSmile*>(Placed<CPicAssistTool>(TOOL_KIND_SMILE, [&] { Click(At(last_ - 14, 0.7)); }));
  ASSERT_NE(face, nullptr);
  Properties(face, [](CDialog& dialog) {
    auto& sheet = dynamic_cast<CPictureSmileSheet&>(dialog);
    // The enumerator serves as a list index, so the order of the combo's entries has to follow the
    // face values.
    Combo(&sheet.GetStylePage(), 10717)->SetCurSel(PICTURE_FACE_FROWNING);
    Combo(&sheet.GetStylePage(), 8036)->SetCurSel(2);
    ModalScript::Press(sheet, IDOK);
  });
  EXPECT_EQ(face->MarkStyle().kind, PICTURE_FACE_FROWNING);
  EXPECT_EQ(face->MarkStyle().size, 2);
  Shot("pictures-after-ok.png");
}

TEST_F(StyleSheetsCanvasTest, TheTextTakesTheSheetsFont) {
  const COLORREF navy = RGB(0, 0, 64);
  // Both background fields are set and the result is checked, so that the preview's pixel can
  // later be compared with a known colour.
  canvas_->GetCanvasPropertyP()->background.BackGroundColor = static_cast<int32_t>(navy);
  canvas_->GetCanvasPropertyP()->background.BackGroundColorSystem = static_cast<int32_t>(navy);
  ASSERT_EQ(canvas_->GetBackGroundColor(), navy);
  // Placed is not used here: the kind has to stay set while the edit window is open and being
  // typed into.
  canvas_->SetToolKind(TOOL_KIND_TEXT);
  canvas_->SetToolCursor(TOOL_KIND_TEXT);
  Click(At(last_ - 35, 0.3));
  ASSERT_TRUE(CTextTool::IsEditWindowOpen());
  // The tool is fetched while its editor is open; the pointer is used again after Escape has
  // closed the window.
  CTextTool* text = CTextTool::GetEditor()->GetTool();
  ASSERT_NE(text, nullptr);
  platform::test::InjectText("Breakout");
  PumpMessages();
  platform::test::InjectKeyPress(VK_ESCAPE);
  PumpMessages();
  canvas_->SetToolKind(0);
  ASSERT_FALSE(CTextTool::IsEditWindowOpen());
  COLORREF previewBack = CLR_INVALID;
  EXPECT_EQ(Properties(text, [&](CDialog& dialog) {
              auto& sheet = dynamic_cast<CTextPropertySheet&>(dialog);
              CWnd* page = &sheet.GetFontPage();
              sheet.ShowWindow(SW_SHOW);
              // The pixel is read from the screen, so the sheet and its children must be painted
              // now, not when a later paint message arrives.
              sheet.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
              PumpMessages();
              CRect area;
              page->GetDlgItem(0xFFFF)->GetWindowRect(&area);
              previewBack = platform::test::ReadPixel(area.left + 2, area.top + 2);
              ModalScript::Check(page, 8014, BST_CHECKED);
              Combo(page, 8036)->SetCurSel(Combo(page, 8036)->FindStringExact(-1, "20"));
              // SetCurSel sends no CBN_SELCHANGE, so the notice that a user's choice would cause
              // is sent by hand.
              page->SendMessage(WM_COMMAND, MAKEWPARAM(8036, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page->GetDlgItem(8036)->GetSafeHwnd()));
              Pick(page, RGB(255, 220, 0));
              ModalScript::Press(sheet, IDOK);
            }),
            1);
  EXPECT_EQ(previewBack, navy) << "the preview sits on the chart's background";
  // The braces here, and the plus below, hand EXPECT_EQ a temporary value instead of a reference
  // to the field itself.
  EXPECT_EQ(int32_t{text->GetStyle().bold}, 1);
  EXPECT_EQ(int32_t{text->GetStyle().size}, 20);
  EXPECT_EQ(+text->GetStyle().color, static_cast<int32_t>(RGB(255, 220, 0)));
  Shot("text-after-ok.png");
}

}  // namespace
}  // namespace stylesheetcanvastests
