// Formula objects on a loaded canvas: their caption entries and selection, the removal of a
// running strategy, formula application and notices, strategy application, signals to the
// host and listeners, and the trading-mode guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_canvas_fixture.h"
#include "objects/indicator.h"
#include "objects/paintbar.h"
#include "objects/showme.h"
#include "pixelcanvas.h"
#include "stratengine/settings.h"

namespace canvas_strategies_test {

using charttests::LoadedCanvasTest;

_FORMULA_BASICINFO Identity(const char* lpszName, int nKind, const char* lpszPath) {
  _FORMULA_BASICINFO f;
  f.name = lpszName;
  f.kind = nKind;
  f.path = lpszPath;
  return f;
}

class FormulaObjectsTest : public LoadedCanvasTest {
 protected:
  CSystem* AddStrategy(int nMode) {
    _FORMULA_BASICINFO formula = Identity("Cross", 5, "C:\\F\\Cross.qst");
    SYSTRADE_INFO info;
    info.Name = "Cross";
    info.Setup.Excute = nMode;
    auto* object = main_stock_->AddFormulaObject(FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula),
                                                 price_pane_, &formula, 0, &info, 0, '0');
    return static_cast<CSystem*>(object);
  }
  SUBCANVAS_CAPTION_ITEM* CaptionOf(CSubCanvas* pPane, CDrawObject* pObject) {
    for (int i = 0; i < pPane->GetCaption()->GetItemCount(); ++i)
      if (pPane->GetCaption()->GetItem(i)->pObject == pObject) return pPane->GetCaption()->GetItem(i);
    return nullptr;
  }
};

TEST_F(FormulaObjectsTest, EachObjectDrawsItsCaptionEntryAndIsSelectedThere) {
  _FORMULA_BASICINFO ma = Identity("MA", 1, "C:\\F\\MA.qid");
  _FORMULA_BASICINFO find = Identity("Gap", 6, "C:\\F\\Gap.qsm");
  _FORMULA_BASICINFO paint = Identity("Hot", 7, "C:\\F\\Hot.qpb");
  CFormulaChart* indicator =
      main_stock_->AddFormulaObject(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, 0, nullptr, 0, '1');
  CFormulaChart* showMe =
      main_stock_->AddFormulaObject(FORMULA_OBJECT_SHOWME, nullptr, price_pane_, &find, 0, nullptr, 0, '0');
  CFormulaChart* paintBar =
      main_stock_->AddFormulaObject(FORMULA_OBJECT_PAINTBAR, nullptr, price_pane_, &paint, 0, nullptr, 0, '0');
  ASSERT_NE(indicator, nullptr);
  EXPECT_NE(dynamic_cast<CIndicator*>(indicator), nullptr);
  EXPECT_NE(dynamic_cast<CShowMe*>(showMe), nullptr);
  EXPECT_NE(dynamic_cast<CPaintBar*>(paintBar), nullptr);
  EXPECT_EQ(indicator->GetDisplayOption(), '1');
  EXPECT_EQ(CCanvas::GetObjectOrderWeight(showMe), 150);
  EXPECT_EQ(main_stock_->AddFormulaObject(FORMULA_OBJECT_STRATEGY, nullptr, price_pane_, nullptr, 0, nullptr, 0, '0'),
            nullptr);
  canvas_->GetCanvasPropertyP()->info.SubTitleKind = 2;  // every object's entry
  canvas_->UpdateCursorCaptions();
  stratlabtest::PixelCanvas pixels(1200, 800);
  price_pane_->PaintCaption(&pixels.dc(), 2);

  for (CFormulaChart* object : {indicator, showMe, paintBar}) {
    SUBCANVAS_CAPTION_ITEM* item = CaptionOf(price_pane_, object);
    ASSERT_NE(item, nullptr) << object->GetName().GetString();
    EXPECT_EQ(std::string(item->strPlain.GetString()), std::string(object->GetName().GetString()) + " ");
    const CRect rect(item->rect);
    ASSERT_FALSE(rect.IsRectEmpty());
    EXPECT_EQ(canvas_->FindObjectAtPoint(rect.CenterPoint().x, rect.CenterPoint().y, 1), object);
  }
  main_stock_->DeleteFormulaObjects();
}

TEST_F(FormulaObjectsTest, ARunningStrategyGoesOnlyWhenTheUserAgrees) {
  struct Case {
    int mode;
    int answer;
    bool asked, removed;
    const char* label;
  } cases[] = {
      {0, IDNO, false, true, ""},
      {1, IDNO, true, false, "警报后下单"},
      {2, IDNO, true, false, "自动下单"},
      {2, IDYES, true, true, "自动下单"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.answer);
    CSystem* strategy = AddStrategy(c.mode);
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(main_stock_->GetSystemChart(), strategy);
    main_.texts.clear();
    main_.answer = c.answer;
    canvas_->SetSelectObject(strategy);
    canvas_->OnDeleteFormulaObject();
    ASSERT_EQ(main_.texts.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(main_.texts[0].find("Cross"), std::string::npos);
      EXPECT_NE(main_.texts[0].find(c.label), std::string::npos);
    }
    EXPECT_EQ(main_stock_->GetSystemChart() == nullptr, c.removed);
    canvas_->SetSelectObject(nullptr);
    main_stock_->DeleteFormulaObjects();
  }
}

}  // namespace canvas_strategies_test
