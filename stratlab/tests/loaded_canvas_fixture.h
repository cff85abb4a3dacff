#pragma once
// A real-time frame with one canvas whose main series (daily bars of cu2701) is loaded, the
// language resources installed, and message boxes answered by the main window. The canvas
// answers for its dialogs and records what they were given.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "stratlab/canvas/barpatterndlg.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/yaxis_display_dlg.h"
#include "formula_notices_fixture.h"
#include "formulaui/dialogs.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratengine/formulachoice.h"
#include "stratengine/tradesheet.h"

namespace charttests {

class StrategyTestCanvas : public CCanvas {
 public:
  int drawAll = 0;  // full paints
  int DrawAll(CDC* pDC) override {
    ++drawAll;
    return CCanvas::DrawAll(pDC);
  }
  // The trade settings dialogs: the answer, the order mode an OK leaves, and what each was
  // given (origin, whether starting settings came with it).
  int tradeAnswer = IDOK;
  int tradeMode = 0;
  std::vector<int> origins;
  std::vector<bool> startSettings;
  int tradeModeDialogs = 0;
  // The open-formula dialog's answer and choice, and the property sheets run.
  int openAnswer = IDOK;
  _SELECTFORMULA choice;
  int openDialogs = 0;
  int sheetAnswer = IDOK;
  int sheets = 0;
  // A strategy "loads" as a new formula of its kind with an engine; throwing shows an error.
  bool failParse = false;
  std::vector<std::string> framed;  // selections offered to the frame

  // The real open-formula and trade settings dialogs, run modally.
  bool realDialogs = false;
  INT_PTR RunTradeSettingDialog(CSysTradeSettingDlg& dialog) override {
    if (realDialogs) return CCanvas::RunTradeSettingDialog(dialog);
    origins.push_back(dialog.GetOpenType());
    startSettings.push_back(dialog.GetSysTradeSetup()->AccountList != nullptr);
    if (tradeAnswer == IDOK) {
      dialog.GetSysTradeSetup()->Excute = tradeMode;
      if (stopLossByPrice) dialog.GetSysTradeSetup()->Trade.StopLoss = {1, 1, 5.0, 0};
    }
    return tradeAnswer;
  }
  bool stopLossByPrice = false;
  INT_PTR RunTradeModeDialog(CSysTradeSettingDlg& dialog) override {
    ++tradeModeDialogs;
    if (tradeAnswer == IDOK) dialog.GetSysTradeSetup()->Excute = tradeMode;
    return tradeAnswer;
  }
  bool realParse = false;  // the canvas's own load and parse of the strategy's file
  int LoadAndParseStrategy(_FORMULA_BASICINFO* pFormula, const CString& strUser, CExecuteLang** ppEngine) override {
    if (realParse) return CCanvas::LoadAndParseStrategy(pFormula, strUser, ppEngine);
    *ppEngine = nullptr;
    if (failParse) {
      CFormulaManager::DeleteFormulaPointer(pFormula, FALSE);
      AfxCheckThrowExceptionCode(0, 0, 42120, "parse error");
    }
    CFormulaManager manager;
    const int kind = pFormula->kind;
    manager.LoadNewFormula(pFormula);
    pFormula->kind = kind;
    // A body that compiles and runs without signals.
    CString text = "Value1 = Close;";
    CFormulaManager::SecurityTempSet(text, 1);
    if (pFormula->data) CFormulaManager::GetFormulaBody(pFormula)->text = text;
    *ppEngine = new CExecuteLang;
    if (pFormula->data) (*ppEngine)->ParseExecute(pFormula, 1, GetSafeHwnd());
    return 1;
  }
  INT_PTR RunOpenFormulaDialog(COpenSystemMainDlg& dialog, _SELECTFORMULA* pSelection) override {
    ++openDialogs;
    if (realDialogs) return CCanvas::RunOpenFormulaDialog(dialog, pSelection);
    if (openAnswer != IDOK) return openAnswer;
    *pSelection = choice;
    return IDOK;
  }
  std::function<void(CFormulaPropertySheet&)> editSheet;  // what the user changes in a sheet
  INT_PTR RunFormulaPropertySheet(CFormulaPropertySheet& sheet) override {
    ++sheets;
    if (editSheet) editSheet(sheet);
    return sheetAnswer;
  }
  // The float menus tracked: the pop-up, its entries ("-" a separator, "[caption]" a
  // sub-pop-up, else the command, "~" marking a disabled and "*" a checked entry) and the
  // entries of each sub-pop-up by position, and their labels; the command chosen.
  struct TrackedMenu {
    int index = 0;
    std::vector<std::string> items, labels;
    std::vector<std::vector<std::string>> subs, subLabels;
  };
  std::vector<TrackedMenu> tracked;
  UINT floatAnswer = 0;
  bool dropDownButtons = true;  // the tool bar has the drop-down buttons
  int GetDropDownPoint(UINT, CPoint* pScreen) override {
    *pScreen = CPoint(5, 5);
    return dropDownButtons ? 1 : 0;
  }
  static void Describe(CMenu& menu, std::vector<std::string>* pItems, std::vector<std::string>* pLabels) {
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString label;
      menu.GetMenuString(i, label, MF_BYPOSITION);
      const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
      std::string item;
      if (menu.GetSubMenu(static_cast<int>(i)))
        item = "[" + std::string(label.GetString()) + "]";
      else if (state & MF_SEPARATOR)
        item = "-";
      else
        item = std::to_string(menu.GetMenuItemID(static_cast<int>(i)));
      if (state & MF_GRAYED) item += "~";
      if (state & MF_CHECKED) item += "*";
      pItems->push_back(item);
      pLabels->emplace_back(label.GetString());
    }
  }
  bool realMenus = false;  // track the menus for real (pictures)
  UINT TrackChoiceMenu(CMenu& menu, CPoint ptScreen) override {
    if (realMenus) return CCanvas::TrackChoiceMenu(menu, ptScreen);
    return 0;
  }
  UINT TrackFloatMenu(CMenu& menu, int nIndex, CPoint ptScreen) override {
    if (realMenus) return CCanvas::TrackFloatMenu(menu, nIndex, ptScreen);
    TrackedMenu t;
    t.index = nIndex;
    Describe(menu, &t.items, &t.labels);
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
      t.subs.emplace_back();
      t.subLabels.emplace_back();
      if (CMenu* sub = menu.GetSubMenu(static_cast<int>(i))) Describe(*sub, &t.subs.back(), &t.subLabels.back());
    }
    tracked.push_back(t);
    return floatAnswer;
  }
  // The bar-pattern dialogs run: what each was given.
  struct PatternDialog {
    int code = -1;
    int lastBar = -1, bars = 0;
    CDataObjectArray* barArray = nullptr;
    bool colors = false;
    std::vector<long> values;
    CWnd* parent = nullptr;
  };
  std::vector<PatternDialog> patternDialogs;
  INT_PTR RunBarPatternDialog(CBarPatternDlg& dialog) override {
    PatternDialog d;
    CDSPBarStatic& picture = dialog.GetBarPicture();
    d.code = dialog.GetPatternCode();
    d.lastBar = picture.GetLastIndex();
    d.bars = picture.GetBarCount();
    d.barArray = picture.GetBars();
    d.colors = dialog.HasBarColors();
    d.values = {static_cast<long>(picture.GetUpColor()),     static_cast<long>(picture.GetDownColor()),
                  static_cast<long>(picture.GetUpFillColor()), static_cast<long>(picture.GetDownFillColor()),
                  picture.GetUpFilled(),                       picture.GetDownFilled()};
    d.parent = dialog.m_pParentWnd;
    patternDialogs.push_back(d);
    return IDOK;
  }
  // The tip receiver in place of the host's; null for the host's.
  HWND tipReceiver = nullptr;
  HWND GetTipReceiver() override { return tipReceiver ? tipReceiver : CCanvas::GetTipReceiver(); }
  // The axis question of a drop: the choice it answers (IDCANCEL with a negative one) and
  // how often it was asked.
  int axisChoice = CDSPYAxisDlg::kRight;
  int axisQuestions = 0;
  INT_PTR RunAxisDialog(CDSPYAxisDlg& dialog) override {
    ++axisQuestions;
    if (axisChoice < 0) return IDCANCEL;
    dialog.SetChoice(axisChoice);
    return IDOK;
  }
  // The SMS settings sent, by mode.
  std::vector<int> smsModes;
  int SendSMSSetting(SYSTRADE_INFO* pInfo, int nMode) override {
    smsModes.push_back(nMode);
    return CCanvas::SendSMSSetting(pInfo, nMode);
  }
  // The canvas property sheet: run by the test when given, else cancelled.
  std::function<int(CCanvasPropertySheet&)> canvasSheet;
  int RunCanvasPropertySheet(CCanvasPropertySheet& sheet) override {
    return canvasSheet ? canvasSheet(sheet) : IDCANCEL;
  }
  int ApplyFormulaThroughFrame(const _SELECTFORMULA& selection, const CString& strUser) override {
    framed.emplace_back(selection.name.GetString());
    return CCanvas::ApplyFormulaThroughFrame(selection, strUser);
  }
};

class StrategyTestFrame : public TestFrame {
 public:
  std::vector<UINT> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return TestFrame::OnCommand(wParam, lParam);
  }
  CCanvas* NewCanvasObject() override { return new StrategyTestCanvas; }
};

class LoadedCanvasTest : public FormulaChartTest {
 protected:
  void SetUp() override {
    FormulaChartTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = std::filesystem::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    frame_ = MakeFrame<StrategyTestFrame>(CHARTMODE_REALTIME);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
    canvas_ = static_cast<StrategyTestCanvas*>(frame_->CreateCanvas(1, 0));
    ASSERT_NE(canvas_, nullptr);
    CHART_REQUEST_INFO& request = canvas_->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    ASSERT_TRUE(canvas_->ChangeMainCode("cu2701"));
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    main_stock_ = canvas_->GetMainStock();
    ASSERT_NE(main_stock_, nullptr);
    chart_ = main_stock_->GetPriceChart();
    ASSERT_NE(chart_, nullptr);
    canvas_->RedrawAll();
    price_pane_ = chart_->GetSubCanvas();
    ASSERT_NE(price_pane_, nullptr);
  }
  void TearDown() override {
    if (canvas_) canvas_->SetSelectObject(nullptr);
    // The process's report windows a test opened (a form read with its results, a strategy's
    // performance) go with it.
    for (int kind = 0; kind < 4; ++kind)
      if (CWnd* open = CStratlabChart::GetReportWindow(kind)) ::DestroyWindow(open->GetSafeHwnd());
    FormulaChartTest::TearDown();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
  }
  // The main series' chart kind becomes the kind.
  void SetMainChartKind(int nKind) {
    CHART_PROPERTY property = main_stock_->GetChartProperty();
    property.request.chartkind = nKind;
    main_stock_->SetProperty(&property);
  }

  StrategyTestFrame* frame_ = nullptr;
  StrategyTestCanvas* canvas_ = nullptr;
  CStock* main_stock_ = nullptr;
  CChartObject* chart_ = nullptr;
  CSubCanvas* price_pane_ = nullptr;
  HINSTANCE savedResources_ = nullptr;
};

}  // namespace charttests
