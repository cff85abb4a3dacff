#pragma once
// A user screen for the fuzz targets of what screens keep between runs: a form of a sized
// four-column grid "Quotes", a combo and an edit, written once into the scratch folder (the
// screens' folder and the current one), loaded afresh for each input.
#include <cstdlib>
#include <memory>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "../tests/screentest.h"
#include "formparts/grid.h"
#include "formparts/textobjects.h"
#include "formrunner/grid.h"
#include "platform/objbase.h"

namespace fuzzscreen {

constexpr char kForm[] = "layout";  // the grid's layout key is "layout_Quotes"

inline CWnd& Parent() {
  static CWnd* parent = [] {
    if (!AfxGetApp()) new CWinApp("formrunner_fuzz");  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
    if (FAILED(::CoInitialize(nullptr))) std::abort();
    const std::string dir = fuzz::ScratchDir();
    CWrappingScreen::SetScreenPath((dir + "/").c_str());
    screentest::CFormWriter form(CSize(420, 300));
    auto* grid = form.AddAs<formparts::CBaseGrid>("Grid", "Quotes", CRect(10, 10, 390, 200), 5);
    grid->SetTHCount(1);
    grid->SetCol(4);
    grid->SetRow(1);
    grid->SetUseColSize(1);
    for (LONG c = 0; c < 4; ++c) {
      grid->GetColumnInfo(static_cast<int>(c))->SetPos(10 + 80 * c, 90 + 80 * c);
      grid->GetCellBase(c, 0)->SetTitle(std::string(1, static_cast<char>('A' + c)).c_str());
    }
    auto* combo = form.AddAs<formparts::CBaseCombo>("ComboBox", "Side", CRect(10, 210, 120, 234), 6);
    combo->SetComboRect(CRect(10, 210, 120, 300));
    combo->SetType(1);
    combo->SetDataSource(1);
    combo->SetData("Buy;Sell;");
    combo->SetTransData("1;2;");
    form.AddAs<formparts::CBaseEdit>("Edit", "Price", CRect(130, 210, 250, 234), 7);
    form.Write(dir, kForm);
    ::SetCurrentDirectory(dir.c_str());
    auto* wnd = new CWnd;
    wnd->CreateEx(0, AfxRegisterWndClass(0), "screens", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, 1000, 800), nullptr, 0);
    return wnd;
  }();
  return *parent;
}

// The screen loaded over the parent; null when it does not load.
inline std::unique_ptr<CWrappingScreen> Load(screentest::CTestHost& host) {
  auto facade = std::make_unique<CWrappingScreen>();
  host.facade = facade.get();
  if (facade->LoadScreen(CWrappingScreen::GetScreenPath(kForm), CRect(0, 0, 0, 0), &Parent(), &host, 100, -1) != 1)
    return nullptr;
  return facade;
}

inline CQVGrid* GridOf(CWrappingScreen& facade) {
  for (CIFControl* control : facade.GetScreenManager()->GetControls())
    if (auto* grid = dynamic_cast<CQVGrid*>(control)) return grid;
  return nullptr;
}

}  // namespace fuzzscreen
