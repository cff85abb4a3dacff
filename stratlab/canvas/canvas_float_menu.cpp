// The canvas's float menu: the pop-up chosen for the clicked object, the edits the host and
// the mode ask for, the lists of the canvas's objects with their command ranges, the host's
// items, and the pane caption buttons.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/system.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/tools/text/text_tool.h"
#include "stratlab/tools/tool_object.h"
#include "widgetlegacy/common.h"

namespace {

constexpr char kFloatMenu[] = "CANVAS_FLOAT_MENU";
// The first commands of the lists are 20 apart, so a longer list would run into the next one:
// charts take 28011 to 28030 and indicators start at 28031.
constexpr int kMenuListSize = 20;
constexpr int kMenuLabelBytes = 40;
constexpr int kOptionSimulatorHost = 5;
// Host limit bits of the menu.
constexpr unsigned kLimitIndicator = 0x1, kLimitShowMe = 0x2, kLimitPaintBar = 0x4, kLimitStrategy = 0x8;
constexpr unsigned kLimitTradingSignal = 0x10, kLimitReturnMain = 0x40, kLimitDefaultSetting = 0x80;
constexpr unsigned kLimitChartChanges = 0x400, kLimitRightClickToHost = 0x80000, kLimitKeepPanes = 0x800000;
// First commands of the object lists, property and delete.
constexpr UINT kChartsProps = 28011, kIndicatorProps = 28031, kStrategyProps = 28051, kToolProps = 28071,
               kShowMeProps = 28091, kPaintBarProps = 28111;
// Property commands lie below 29000 and delete commands above it; the same place in both lists
// differs by exactly this offset, as with 28031 and 29031.
constexpr UINT kDeleteOffset = 1000;
constexpr UINT kHostFirstCommand = 27000, kHostLastCommand = 27030;
// The drop-down menus of the tool bar and what they show.
constexpr UINT kPatternMenu = 833, kPointTrackingMenu = 797, kTradingSignalMenu = 6064;
constexpr UINT kClearPatternCommand = 33019;
constexpr UINT kOptimiseOnSimulationChart = 62761;  // the strategy menu's greyed optimisation item
constexpr UINT kSignalInAllCanvasesMode = 62747;

// Cuts at a character boundary, since a label may hold multi-byte characters. If 39 bytes are
// taken and the next character needs two, the label ends at 39 instead of splitting it at 40.
CString CutLabel(const CString& strText) {
  LPCSTR begin = strText;
  LPCSTR end = begin;
  while (*end) {
    LPCSTR next = ::CharNext(end);
    if (next - begin > kMenuLabelBytes) break;
    end = next;
  }
  return CString(begin, static_cast<int>(end - begin));
}

// Removes the item of the command from the menu itself (not its sub-menus).
void RemoveCommand(CMenu* pMenu, UINT nCommand) {
  if (pMenu == nullptr) return;
  // Runs from the end so that a removal does not shift the items still to be looked at. Sub-menus
  // report the ID -1 and so do not match a command.
  for (int i = static_cast<int>(pMenu->GetMenuItemCount()) - 1; i >= 0; --i)
    if (pMenu->GetMenuItemID(i) == nCommand) pMenu->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
}

void RemoveAt(CMenu* pMenu, int nPosition) {
  if (pMenu && nPosition >= 0 && nPosition < static_cast<int>(pMenu->GetMenuItemCount()))
    pMenu->RemoveMenu(static_cast<UINT>(nPosition), MF_BYPOSITION);
}

// The pop-up of the display toggles, which the canvas menus take as a sub-pop-up.
constexpr int kOptionTogglesPopup = 25;
// Entries of the pop-up outside this range, such as separators with their ID 0, are not copied by
// InsertOptionToggles.
constexpr UINT kFirstToggle = 33003, kLastToggle = 33012;

// Gives the position of the command in the menu itself, or -1 when it is absent or the menu is
// null.
int FindCommand(CMenu* pMenu, UINT nCommand) {
  for (int i = 0; pMenu && i < static_cast<int>(pMenu->GetMenuItemCount()); ++i)
    if (pMenu->GetMenuItemID(i) == nCommand) return i;
  return -1;
}

int HostKind() { return legacykit::TIV_AFX_DATA::GetData().nProcessMode; }
int UsageType() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }

}  // namespace

// Tries the kit's resources first and then the resource library. The inner block ends the resource
// switch before the second attempt, and the attached handle belongs to the caller's CMenu from
// then on.
BOOL CCanvas::LoadKitMenu(CMenu& menu, LPCSTR lpszName) {
  {
    widgetlegacy::CKitResourceSwitch resources;
    if (menu.LoadMenu(lpszName)) return TRUE;
  }
  HINSTANCE library = legacykit::TIV_AFX_DATA::GetData().hResourceDll;
  HMENU loaded = library ? ::LoadMenu(library, lpszName) : nullptr;
  return loaded ? menu.Attach(loaded) : FALSE;
}

// Returns the position of the pop-up inside the float menu resource, so the numbers must match its
// layout. No object means a canvas menu: 20 for the simulator host, 16 in chart mode 1, otherwise
// 0.
int CCanvas::GetFloatMenuIndex(CDrawObject* pObject) {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (pObject == nullptr) return HostKind() == kOptionSimulatorHost ? 20 : (mode == 1 ? 16 : 0);
  switch (GetObjectOrderWeight(pObject)) {
    case 100: {
      auto* chart = dynamic_cast<CBasicChart*>(pObject);
      CStock* stock = chart ? chart->GetStock() : nullptr;
      // A price series of a reference stock gets its own pop-up; a chart with no stock is treated
      // like the main series.
      return stock && stock != m_pMainStock ? 13 : 1;
    }
    case 150:
      switch (pObject->GetObjectKind()) {
        case FORMULA_OBJECT_INDICATOR: return 2;
        case FORMULA_OBJECT_SIMULATION: return 15;
        case FORMULA_OBJECT_PROFITCHART: return 17;
        case FORMULA_OBJECT_SHOWME: return 22;
        case FORMULA_OBJECT_PAINTBAR: return 23;
        default: return HostKind() == kOptionSimulatorHost ? 21 : 3;
      }
    // Price lines have no pop-up here. The -1 makes ShowFloatMenu report the click to the host
    // instead.
    default: return pObject->GetObjectKind() == TOOL_KIND_PRICE_LINE ? -1 : 4;
  }
}

// ---- Object lists ----

int CCanvas::GetMenuCommand(CDrawObject* pObject) const {
  for (const auto& entry : m_MenuCommands)
    if (entry.first == pObject) return entry.second;
  return 0;
}

// Overwrites the object's entry if there is one, so filling a second list replaces the command
// from the first. Tools also carry the number themselves.
void CCanvas::SetMenuCommand(CDrawObject* pObject, int nCommand) {
  if (auto* tool = dynamic_cast<CToolObject*>(pObject)) tool->SetCommandNumber(nCommand);
  for (auto& entry : m_MenuCommands)
    if (entry.first == pObject) {
      entry.second = nCommand;
      return;
    }
  m_MenuCommands.emplace_back(pObject, nCommand);
}

// Once the delete list has overwritten the property commands, a property command must also match
// the entry 1000 higher: 28033 finds the object stored with 29033. This works because both lists
// are collected and sorted in the same way.
CDrawObject* CCanvas::FindObjectByMenuCommand(int nCommand, int bProperty) {
  for (const auto& entry : m_MenuCommands)
    if (entry.second == nCommand || (bProperty && entry.second == nCommand + static_cast<int>(kDeleteOffset)))
      return entry.first;
  return nullptr;
}

std::vector<CDrawObject*> CCanvas::CollectMenuObjects(UINT nFirstCommand) {
  std::vector<CDrawObject*> objects;
  // Property and delete lists show the same objects, so a delete command is brought back to its
  // property range: 29071 becomes 28071.
  const UINT range = (nFirstCommand >= 29000 ? nFirstCommand - kDeleteOffset : nFirstCommand);
  // The cast gives null for a null pointer, so a stock with no price chart adds nothing.
  auto add = [&](CObject* pObject) {
    if (auto* drawn = dynamic_cast<CDrawObject*>(pObject)) objects.push_back(drawn);
  };
  if (range == kChartsProps) {
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
      add(static_cast<CStock*>(m_StockList.GetNext(pos))->GetPriceChart());
  } else if (range == kToolProps) {
    for (POSITION pos = m_CanvasTools.GetHeadPosition(); pos;) add(m_CanvasTools.GetNext(pos));
    for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
      auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
      for (POSITION at = stock->GetToolList()->GetHeadPosition(); at;) add(stock->GetToolList()->GetNext(at));
      CObList* formulas = stock->GetFormulaChartObjectList();
      for (POSITION at = formulas->GetHeadPosition(); at;) {
        auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
        if (formula == nullptr) continue;
        for (POSITION t = formula->GetToolList()->GetHeadPosition(); t;) add(formula->GetToolList()->GetNext(t));
        if (CObList* profit = formula->GetProfitChartToolList())
          for (POSITION t = profit->GetHeadPosition(); t;) add(profit->GetNext(t));
      }
    }
    // Tools come from the canvas, the stocks, their formulas and the profit charts alike, so price
    // lines are taken out once at the end.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](CDrawObject* o) { return o->GetObjectKind() == TOOL_KIND_PRICE_LINE; }),
                  objects.end());
  } else if (m_pMainStock) {
    int kind = FORMULA_OBJECT_INDICATOR;
    if (range == kShowMeProps) kind = FORMULA_OBJECT_SHOWME;
    if (range == kPaintBarProps) kind = FORMULA_OBJECT_PAINTBAR;
    if (range == kStrategyProps)
      kind = m_pFrame && m_pFrame->GetChartMode() == 1 ? FORMULA_OBJECT_SIMULATION : FORMULA_OBJECT_STRATEGY;
    CObList* formulas = m_pMainStock->GetFormulaChartObjectList();
    for (POSITION pos = formulas->GetHeadPosition(); pos;) {
      auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos));
      // Formula lists come from the main stock alone. Bar patterns are left out here; the tool
      // bar's pattern menu looks for them separately.
      if (formula == nullptr || formula->GetObjectKind() != kind || dynamic_cast<CBPShowMe*>(formula)) continue;
      objects.push_back(formula);
    }
  }
  return objects;
}

// Rebuilds the sub-menu at nPosition and gives its objects consecutive commands from
// nFirstCommand. Returns 1 if it lists at least one object; an empty list greys the parent item
// and returns 0, as does a position with no sub-menu.
int CCanvas::FillObjectList(CMenu* pMenu, UINT nFirstCommand, int nPosition) {
  CMenu* sub = pMenu ? pMenu->GetSubMenu(nPosition) : nullptr;
  if (sub == nullptr) return 0;
  while (sub->GetMenuItemCount() > 0) sub->RemoveMenu(0, MF_BYPOSITION);
  std::vector<CDrawObject*> objects = m_pMainStock ? CollectMenuObjects(nFirstCommand) : std::vector<CDrawObject*>();
  // Objects that are cut off after the twentieth keep this 0, so no stale command can lead to
  // them.
  for (CDrawObject* object : objects) SetMenuCommand(object, 0);
  if (objects.size() > 1)
    std::qsort(objects.data(), objects.size(), sizeof(CDrawObject*), &CCanvas::CompareObjectsForMenu);
  // The cut follows the sort, so the twenty that remain are the first in menu order.
  if (objects.size() > static_cast<size_t>(kMenuListSize)) objects.resize(kMenuListSize);
  UINT command = nFirstCommand;
  for (CDrawObject* object : objects) {
    SetMenuCommand(object, static_cast<int>(command));
    const UINT check = object == m_pSelectObject ? MF_CHECKED : MF_UNCHECKED;
    sub->AppendMenu(MF_STRING | check, command++, CutLabel(object->GetDisplayName()));
  }
  // From two objects on, a delete list also offers to remove them all. The charts have no such
  // command, so their list ends without it.
  if (nFirstCommand >= 29000 && objects.size() >= 2) {
    UINT all = 0;
    switch (nFirstCommand) {
      case kIndicatorProps + kDeleteOffset: all = ID_CANVAS_DELETE_INDICATORS; break;
      case kShowMeProps + kDeleteOffset: all = ID_CANVAS_DELETE_SHOWME; break;
      case kPaintBarProps + kDeleteOffset: all = ID_CANVAS_DELETE_PAINTBAR; break;
      case kStrategyProps + kDeleteOffset: all = ID_CANVAS_DELETE_STRATEGIES; break;
      case kToolProps + kDeleteOffset: all = ID_TOOL_DELETE_ALL; break;
      default: break;
    }
    if (all != 0) {
      CString label = legacykit::LoadResString(all);
      // The string resource holds a long text and a short one divided by a line break, the MFC
      // form for command prompts and tips. The short one after the break becomes the label.
      const int lineBreak = label.Find('\n');
      if (lineBreak >= 0) label = label.Mid(lineBreak + 1);
      sub->AppendMenu(MF_SEPARATOR);
      sub->AppendMenu(MF_STRING, all, label);
    }
  }
  pMenu->EnableMenuItem(static_cast<UINT>(nPosition), MF_BYPOSITION | (objects.empty() ? MF_GRAYED : MF_ENABLED));
  return objects.empty() ? 0 : 1;
}

// Fills the object lists at fixed positions counted from nOffset. The result tells whether the
// tool list, the last one filled, has entries.
int CCanvas::FillObjectMenu(CMenu* pMenu, int nOffset, int bDelete) {
  if (pMenu == nullptr) return 0;
  // The table describes one menu at a time, so what an earlier menu stored is dropped before the
  // new commands are given out.
  m_MenuCommands.clear();
  const UINT shift = bDelete ? kDeleteOffset : 0;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  int last = 0;
  // The simulator's menu has no chart, show-me or paint-bar list. EditCanvasMenu passes offset -1
  // for it, which puts the three lists at positions 0, 1 and 3.
  if (HostKind() == kOptionSimulatorHost) {
    FillObjectList(pMenu, kIndicatorProps + shift, nOffset + 1);
    FillObjectList(pMenu, kStrategyProps + shift, nOffset + 2);
    last = FillObjectList(pMenu, kToolProps + shift, nOffset + 4);
  } else {
    FillObjectList(pMenu, kChartsProps + shift, nOffset);
    FillObjectList(pMenu, kIndicatorProps + shift, nOffset + 1);
    FillObjectList(pMenu, kShowMeProps + shift, nOffset + 2);
    FillObjectList(pMenu, kPaintBarProps + shift, nOffset + 3);
    // Strategies are listed in chart modes 0 and 1 only, which is why the tools stand at offset 6
    // there and at 5 in the other modes.
    if (mode == 0 || mode == 1) {
      FillObjectList(pMenu, kStrategyProps + shift, nOffset + 4);
      last = FillObjectList(pMenu, kToolProps + shift, nOffset + 6);
    } else {
      last = FillObjectList(pMenu, kToolProps + shift, nOffset + 5);
    }
  }
  // While a simulation or optimisation is held, nothing may be deleted: the whole menu is greyed
  // after the lists have set their own states.
  if (bDelete && HasSimOptCalc())
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) pMenu->EnableMenuItem(i, MF_BYPOSITION | MF_GRAYED);
  return last;
}

int CCanvas::FillObjectPropertyMenu(CMenu* pMenu, int nOffset) { return FillObjectMenu(pMenu, nOffset, 0); }

int CCanvas::FillObjectDeleteMenu(CMenu* pMenu, int nOffset) {
  // The delete list comes after the property list: the objects keep their 29xxx commands.
  std::vector<std::pair<CDrawObject*, int>> kept = m_MenuCommands;
  const int result = FillObjectMenu(pMenu, nOffset, 1);
  // FillObjectMenu has cleared the table, and objects past the twentieth stand in it with 0. Their
  // earlier entries go back in so that a property command on show still finds its object.
  for (const auto& entry : kept)
    if (GetMenuCommand(entry.first) == 0) m_MenuCommands.push_back(entry);
  return result;
}

// Asks the host for its items and appends them. The position in the host's list sets the command,
// 27000 plus the index, and OnHostMenuCommand subtracts it again: the third entry has command
// 27002 and returns to the host as 2.
void CCanvas::AppendHostMenuItems(int nFlag, CMenu* pMenu) {
  CIFSystemChart* host = GetHost();
  if (host == nullptr || pMenu == nullptr) return;
  CPtrArray items;
  host->TivGetEXTMenuItem(nFlag, &items);
  if (items.GetSize() > 0) pMenu->AppendMenu(MF_SEPARATOR);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* entry = static_cast<HostListEntry*>(items[i]);
    if (entry == nullptr) continue;
    // The value -1 asks for a separator above the entry; the entry itself still follows.
    if (entry->nValue == -1) pMenu->AppendMenu(MF_SEPARATOR);
    if (kHostFirstCommand + static_cast<UINT>(i) <= kHostLastCommand)
      pMenu->AppendMenu(MF_STRING, kHostFirstCommand + static_cast<UINT>(i), entry->strText);
    // The entries belong to this method once the host has handed them over, so they are deleted
    // even when their command would pass 27030 and they are not shown.
    delete entry;
  }
}

// ---- Showing ----

void CCanvas::EditCanvasMenu(CMenu* pMenu, int nIndex) {
  const unsigned limits = GetLimitAbility();
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  const bool simulator = nIndex == 20;
  // The pointer stands for the sub-menu itself, not its position, so the removals further down do
  // not affect it.
  CMenu* apply = pMenu->GetSubMenu(simulator ? 6 : 7);
  if (simulator) {
    FillObjectPropertyMenu(pMenu->GetSubMenu(7), -1);
    FillObjectDeleteMenu(pMenu->GetSubMenu(8), -1);
  } else {
    FillObjectPropertyMenu(pMenu->GetSubMenu(8), 0);
    FillObjectDeleteMenu(pMenu->GetSubMenu(9), 0);
  }
  if (limits & kLimitChartChanges) {
    pMenu->EnableMenuItem(26005, MF_BYCOMMAND | MF_GRAYED);
    if (apply) apply->EnableMenuItem(26008, MF_BYCOMMAND | MF_GRAYED);
    pMenu->EnableMenuItem(5, MF_BYPOSITION | MF_GRAYED);
    if (CMenu* deletes = pMenu->GetSubMenu(9)) deletes->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
  }
  const int usage = UsageType();
  if (usage == 0 || usage == 1 || usage == 9) {
    if (mode == 0) RemoveCommand(apply, ID_TRADING_SIGNAL);
    if (apply) apply->EnableMenuItem(26008, MF_BYCOMMAND | MF_GRAYED);
  } else if ((limits & kLimitTradingSignal) && mode == 0) {
    RemoveCommand(apply, ID_TRADING_SIGNAL);
  }
  // A run state of 1 or 2 ticks the trading signal, the two states that the tool bar's menu shows
  // as daily and weekly. If the item was removed above, CheckMenuItem finds nothing and changes
  // nothing.
  if (!(limits & kLimitTradingSignal) && apply) {
    const SYSTRADE_INFO* info = m_pMainStock ? m_pMainStock->GetSysTradeInfo() : nullptr;
    const int signal = info ? info->RunState[1] : 0;
    apply->CheckMenuItem(ID_TRADING_SIGNAL, MF_BYCOMMAND | (signal == 1 || signal == 2 ? MF_CHECKED : MF_UNCHECKED));
  }
  RemoveCommand(pMenu, 26006);
  // This position counts the items left after the command above has been removed.
  RemoveAt(pMenu, simulator ? 14 : 15);
  static const struct {
    unsigned bit;
    UINT command;
    int subMenu;
  } kinds[] = {{kLimitIndicator, ID_APPLY_INDICATOR, 1},
               {kLimitShowMe, ID_APPLY_SHOWME, 2},
               {kLimitPaintBar, ID_APPLY_PAINTBAR, 3},
               {kLimitStrategy, ID_APPLY_STRATEGY, 4}};
  CMenu* properties = pMenu->GetSubMenu(simulator ? 7 : 8);
  // Works from the last kind to the first, so removing a sub-menu leaves the lower positions
  // valid: with the indicator and strategy bits set, position 4 goes first and then 1.
  for (int k = 3; k >= 0; --k) {
    if (!(limits & kinds[k].bit)) continue;
    RemoveCommand(apply, kinds[k].command);
    if (properties && !simulator) RemoveAt(properties, kinds[k].subMenu);
  }
  const bool noReturn = usage != 2 || (limits & kLimitReturnMain);
  const bool noDefault = usage != 2 || (limits & kLimitDefaultSetting);
  if (noReturn) RemoveCommand(pMenu, 33218);
  if (noDefault) RemoveCommand(pMenu, 33050);
  // The first position goes only when both commands are gone; if either stays, it is kept.
  if (noReturn && noDefault) RemoveAt(pMenu, 0);
  AppendHostMenuItems(0, pMenu);
}

// Adapts the pop-up that GetFloatMenuIndex chose for an object. In several cases a command is
// removed first and a position afterwards; that position refers to the shortened menu, so the two
// steps must keep their order.
void CCanvas::EditObjectMenu(CMenu* pMenu, int nIndex, CDrawObject* pObject) {
  const unsigned limits = GetLimitAbility();
  const bool simulator = HostKind() == kOptionSimulatorHost;
  switch (nIndex) {
    case 1:
      if (UsageType() == 1) pMenu->EnableMenuItem(26001, MF_BYCOMMAND | MF_GRAYED);
      RemoveCommand(pMenu, 26003);
      RemoveAt(pMenu, 3);
      if (HasSimOptCalc()) pMenu->EnableMenuItem(26002, MF_BYCOMMAND | MF_GRAYED);
      if (simulator || (limits & kLimitChartChanges)) {
        pMenu->EnableMenuItem(26001, MF_BYCOMMAND | MF_GRAYED);
        pMenu->EnableMenuItem(26002, MF_BYCOMMAND | MF_GRAYED);
      }
      AppendHostMenuItems(1, pMenu);
      break;
    case 3: {
      auto* system = dynamic_cast<CSystem*>(pObject);
      if (system && system->GetObjectKind() == FORMULA_OBJECT_STRATEGY && system->GetSysTradeInfo()) {
        // A strategy with trade settings is optimised on the simulation chart: the greyed
        // item says so.
        pMenu->ModifyMenu(ID_CANVAS_FRAME_8252, MF_BYCOMMAND | MF_STRING, ID_CANVAS_FRAME_8252,
                          legacykit::LoadResString(kOptimiseOnSimulationChart));
        pMenu->EnableMenuItem(ID_CANVAS_FRAME_8252, MF_BYCOMMAND | MF_GRAYED);
      }
      if (limits & kLimitChartChanges) pMenu->EnableMenuItem(ID_CANVAS_FRAME_8253, MF_BYCOMMAND | MF_GRAYED);
      RemoveCommand(pMenu, 26031);
      RemoveAt(pMenu, 7);
      break;
    }
    case 4:
      RemoveCommand(pMenu, 26010);
      RemoveAt(pMenu, 2);
      // The first two labels hold a %s for the object's name. The command is read beforehand and
      // passed again, because ModifyMenu replaces the whole item.
      for (int position = 0; position < 2; ++position) {
        CString format;
        const UINT command = pMenu->GetMenuItemID(position);
        pMenu->GetMenuString(static_cast<UINT>(position), format, MF_BYPOSITION);
        CString label = format;
        label.Replace("%s", pObject ? pObject->GetDisplayName().GetString() : "");
        pMenu->ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, command, label);
      }
      break;
    case 13:
      if (UsageType() == 1) pMenu->EnableMenuItem(26024, MF_BYCOMMAND | MF_GRAYED);
      RemoveCommand(pMenu, 32964);
      RemoveAt(pMenu, 5);
      if (HasSimOptCalc()) pMenu->EnableMenuItem(26002, MF_BYCOMMAND | MF_GRAYED);
      if (simulator) {
        pMenu->EnableMenuItem(26024, MF_BYCOMMAND | MF_GRAYED);
        pMenu->EnableMenuItem(26002, MF_BYCOMMAND | MF_GRAYED);
      }
      {
        // Counts the stocks other than the main one. With a single reference stock, or while
        // HasSimOptCalc answers yes, command 26023 and the item at position 3 are taken out.
        int references = 0;
        for (POSITION pos = m_StockList.GetHeadPosition(); pos;)
          references += static_cast<CStock*>(m_StockList.GetNext(pos)) != m_pMainStock;
        if (references == 1 || HasSimOptCalc()) {
          RemoveCommand(pMenu, 26023);
          RemoveAt(pMenu, 3);
        }
      }
      break;
    case 2:
    case 22:
    case 23:
      RemoveCommand(pMenu, nIndex == 2 ? 26016 : (nIndex == 22 ? 32994 : 32997));
      RemoveAt(pMenu, 2);
      break;
    default: break;
  }
}

// Builds a pop-up from the toggles in the float menu resource, ticks it by the current canvas
// properties and inserts it below command 26005, or below 26007 if the first is missing. With
// neither in the menu nothing is added.
void CCanvas::InsertOptionToggles(CMenu* pMenu, CMenu& top) {
  CMenu* pToggles = top.GetSubMenu(kOptionTogglesPopup);
  if (pMenu == nullptr || pToggles == nullptr) return;
  int after = FindCommand(pMenu, 26005);
  if (after < 0) after = FindCommand(pMenu, 26007);
  if (after < 0) return;
  CMenu sub;
  if (!sub.CreatePopupMenu()) return;
  // GetToggleField returns a pointer into the record it is given, so a local copy keeps the
  // canvas's own properties out of reach.
  CANVAS_PROPERTY copy = m_CanvasProperty;
  for (int i = 0; i < static_cast<int>(pToggles->GetMenuItemCount()); ++i) {
    const UINT command = pToggles->GetMenuItemID(i);
    if (command < kFirstToggle || command > kLastToggle) continue;
    CString label;
    pToggles->GetMenuString(static_cast<UINT>(i), label, MF_BYPOSITION);
    const int32_t* field = GetToggleField(copy, command);
    int32_t on = 0;
    if (field) std::memcpy(&on, field, sizeof on);  // a field of the byte-packed record
    UINT flags = MF_STRING | (on ? MF_CHECKED : MF_UNCHECKED);
    if (m_pMainStock == nullptr) flags |= MF_GRAYED;
    sub.AppendMenu(flags, command, label);
  }
  CString title;
  top.GetMenuString(kOptionTogglesPopup, title, MF_BYPOSITION);
  // Detach hands the pop-up to the menu, which destroys it with itself. Without it, the local
  // CMenu would destroy the pop-up on return, before the menu is shown.
  pMenu->InsertMenu(static_cast<UINT>(after + 1), MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(sub.Detach()), title);
}

// TPM_RETURNCMD makes the call return the chosen command instead of posting it, so the callers
// send WM_COMMAND themselves. A 0 means that nothing was chosen.
UINT CCanvas::TrackFloatMenu(CMenu& menu, int, CPoint ptScreen) {
  CWnd* owner = GetViewWnd() ? static_cast<CWnd*>(GetViewWnd()) : this;
  return static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, owner));
}

void CCanvas::ShowFloatMenu(int xScreen, int yScreen, CDrawObject* pObject) {
  const int index = GetFloatMenuIndex(pObject);
  if (index < 0) {
    if (pObject) NotifyContextValue(pObject->GetObjectKind(), xScreen, yScreen);
    SetToolCursor(0);
    return;
  }
  CMenu menu;
  if (!LoadKitMenu(menu, kFloatMenu)) return;
  CMenu* popup = menu.GetSubMenu(index);
  if (popup == nullptr) return;
  // These three are the canvas menus, which carry the object lists and the toggles; the other
  // pop-ups belong to one object.
  if (index == 0 || index == 16 || index == 20) {
    EditCanvasMenu(popup, index);
    InsertOptionToggles(popup, menu);
  } else
    EditObjectMenu(popup, index, pObject);
  SetToolCursor(0);
  const UINT command = TrackFloatMenu(*popup, index, CPoint(xScreen, yScreen));
  if (command != 0) SendMessage(WM_COMMAND, command, 0);
}

// Finds the object under the click, selects it and shows its menu. Chart modes 2 and 3 have no
// menu, and a host that set the right-click limit receives the screen point instead.
void CCanvas::OnContextMenu(CWnd*, CPoint point) {
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode == 2 || mode == 3) return;
  if (GetLimitAbility() & kLimitRightClickToHost) {
    NotifyContextValue(0, point.x, point.y);
    return;
  }
  CCanvasViewWnd* view = GetViewWnd();
  if (view == nullptr) return;
  // The tool kind is read before it is cleared: a right click with a tool armed puts the tool away
  // and shows no menu.
  const int armed = GetToolKind();
  SetToolKind(0);
  CTextTool::ResetClickState();
  if (::GetCapture() == view->GetSafeHwnd() || ::GetCapture() == GetSafeHwnd() || armed != 0) return;
  CPoint client = point;
  ScreenToClient(&client);
  CDrawObject* object = nullptr;
  const INT_PTR hit = HitTestObject(client.x, client.y, WM_RBUTTONDOWN);
  // The hit test returns either a small code or an object's address in the same integer. The codes
  // 1 and 2 end the click here, and 0 means that the object has still to be looked for.
  if (hit == 1 || hit == 2) return;
  if (hit != 0) {
    object = reinterpret_cast<CDrawObject*>(hit);
    m_bObjectHit = 1;
  } else {
    int noHit = 1;
    object = ChooseObjectAtPoint(client.x, client.y, &noHit);
    if (object == nullptr && !noHit) return;  // the list was dismissed
  }
  // The tracking line does not count as an object, so a click on it opens the canvas menu.
  if (object == m_pTrackingLine) object = nullptr;
  SelectObject(m_pSelectObject, object);
  BuildSeriesInfoText();
  if (dynamic_cast<CBPShowMe*>(object) == nullptr) ShowFloatMenu(point.x, point.y, object);
  FinishHoverCrossLine();
  if (m_bObjectHit == 1) {
    m_bObjectHit = 0;
    auto* chart = dynamic_cast<CChartObject*>(object);
    CSubCanvas* pane = chart ? chart->GetSubCanvas() : nullptr;
    if (pane && pane->GetFirstObject() != chart) {
      pane->MoveObjectToHead(chart);
      RedrawAll();
      return;
    }
  }
  RefreshView();
}

// ---- Commands of the lists ----

void CCanvas::OnObjectListCommand(UINT nID) {
  const bool property = nID < 29000;
  CDrawObject* object = FindObjectByMenuCommand(static_cast<int>(nID), property ? 1 : 0);
  if (object == nullptr) return;
  const UINT range = property ? nID : nID - kDeleteOffset;
  // The delete handlers below receive no object, so the selection is made before they are called.
  SelectObject(m_pSelectObject, object);
  if (range >= kChartsProps && range < kChartsProps + kMenuListSize) {
    BuildSeriesInfoText();
    if (property)
      OnCommandChartProperty(object);
    else
      OnCommandDeleteChart();
  } else if (range >= kToolProps && range < kToolProps + kMenuListSize) {
    BuildSeriesInfoText();
    if (property)
      ShowObjectProperties(object);
    else
      OnDeleteSelectedTool();
  } else if (property) {
    const int kind = object->GetObjectKind();
    if (kind == FORMULA_OBJECT_STRATEGY || kind == FORMULA_OBJECT_SIMULATION)
      OnCommandSystemSetting();
    else
      ShowFormulaObjectProperty(object);
  } else {
    OnCommandDeleteFormula();
  }
}

void CCanvas::OnHostMenuCommand(UINT nID) {
  if (CIFSystemChart* host = GetHost()) host->TivSetEXTMenuEvent(static_cast<int>(nID - kHostFirstCommand));
}

LRESULT CCanvas::OnCaptionClick(WPARAM wParam, LPARAM lParam) {
  auto* pane = reinterpret_cast<CSubCanvas*>(wParam);
  // The message carries the pane as a bare pointer, so it is looked up among the canvas's panes
  // before it is used; an unknown one is ignored.
  if (GetSubCanvasIndex(pane) < 0) return 0;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  switch (lParam) {
    case 1: MinimizeSubCanvas(pane); break;
    case 2:
      if (mode != 2 && mode != 3 && !(GetLimitAbility() & kLimitKeepPanes)) RemoveRefStocksOfPane(pane);
      break;
    case 3:
      ResetPaneShares(m_bPaneShare == 1 ? 1 : 0, 0);
      RedrawAll();
      break;
    case 4: {
      CMenu menu;
      LoadKitMenu(menu, kFloatMenu);
      CMenu own;
      // The float menu's ninth sub-menu is borrowed as an empty list, and a new pop-up steps in if
      // the resource cannot be loaded. Both CMenu objects live until the end of this case, as the
      // list needs one of them.
      CMenu* list = menu.GetSafeHmenu() ? menu.GetSubMenu(8) : nullptr;
      if (list) {
        while (list->GetMenuItemCount() > 0) list->RemoveMenu(0, MF_BYPOSITION);
      } else if (own.CreatePopupMenu()) {
        list = &own;
      }
      if (list == nullptr) break;
      std::vector<CSubCanvas*> hidden;
      for (int i = 0; i < GetSubCanvasCount(); ++i) {
        CSubCanvas* other = GetSubCanvasAt(i);
        if (other == pane || !other->GetHiddenFlag()) continue;
        CDrawObject* first = other->GetFirstObject();
        CString label;
        label.Format("[%d] %s", i + 1, first ? first->GetDisplayName().GetString() : "");
        // The command is 100 plus the pane's index, which keeps the first pane apart from the 0 of
        // a dismissed menu. Index 2 is labelled [3] and has command 102.
        list->AppendMenu(MF_STRING, 100 + static_cast<UINT>(i), label);
        hidden.push_back(other);
      }
      if (hidden.empty()) break;
      const CRect button = pane->GetHiddenMenuButtonRect();
      CPoint at(button.left, button.bottom);
      ClientToScreen(&at);
      const UINT chosen = TrackFloatMenu(*list, 8, at);
      // The range check also covers a dismissed menu. The chosen pane goes through the same call
      // as a click on the minimise button.
      if (chosen >= 100 && static_cast<int>(chosen - 100) < GetSubCanvasCount())
        MinimizeSubCanvas(GetSubCanvasAt(static_cast<int>(chosen - 100)));
      break;
    }
    default: break;
  }
  return 0;
}

// ---- Tool-bar drop-downs ----

int CCanvas::GetDropDownPoint(UINT nCommand, CPoint* pScreen) {
  int x = -1, y = -1;
  if (m_pFrame) m_pFrame->GetAssistToolState(nCommand, x, y);
  if (x == -1 || y == -1) return 0;
  *pScreen = CPoint(x, y);
  return 1;
}

// Loads the menu for the button, prepares it and shows it at the point the frame gives. The loaded
// menu owns the pop-up shown, so it is declared outside the switch and outlives the tracking.
void CCanvas::OnToolBarDropDown(UINT nID) {
  CPoint at;
  if (!GetDropDownPoint(nID, &at)) return;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  CMenu menu;
  CMenu* popup = nullptr;
  int index = 0;
  switch (nID) {
    case ID_DROPDOWN_PROPERTIES:
    case ID_DROPDOWN_DELETES: {
      if (!LoadKitMenu(menu, kFloatMenu)) return;
      // The property and delete buttons borrow the sub-menus of the canvas menu and fill them with
      // the same methods, so their commands also reach OnObjectListCommand.
      index = mode == 1 ? 16 : 0;
      CMenu* canvasMenu = menu.GetSubMenu(index);
      popup = canvasMenu ? canvasMenu->GetSubMenu(nID == ID_DROPDOWN_PROPERTIES ? 8 : 9) : nullptr;
      if (popup == nullptr) return;
      if (nID == ID_DROPDOWN_PROPERTIES)
        FillObjectPropertyMenu(popup, 0);
      else
        FillObjectDeleteMenu(popup, 0);
      break;
    }
    case ID_DROPDOWN_PATTERNS: {
      if (!LoadKitMenu(menu, MAKEINTRESOURCE(kPatternMenu))) return;
      popup = menu.GetSubMenu(0);
      bool pattern = false;
      if (m_pMainStock) {
        CObList* formulas = m_pMainStock->GetFormulaChartObjectList();
        for (POSITION pos = formulas->GetHeadPosition(); pos && !pattern;)
          pattern = dynamic_cast<CBPShowMe*>(formulas->GetNext(pos)) != nullptr;
      }
      // Clearing patterns is greyed unless the main stock holds at least one bar pattern; without
      // a main stock it is greyed too.
      if (popup && !pattern) popup->EnableMenuItem(kClearPatternCommand, MF_BYCOMMAND | MF_GRAYED);
      index = kPatternMenu;
      break;
    }
    case ID_DROPDOWN_POINT_TRACKING:
      if (!LoadKitMenu(menu, MAKEINTRESOURCE(kPointTrackingMenu))) return;
      popup = menu.GetSubMenu(0);
      index = kPointTrackingMenu;
      break;
    case ID_TRADING_SIGNAL_DROPDOWN: {
      // The trading signal menu is refused with a message while the frame applies commands to all
      // canvases.
      if (m_pFrame && m_pFrame->GetApplyToAll()) {
        legacykit::ScreenMsgBox(4, kSignalInAllCanvasesMode, this, MB_OK | MB_ICONINFORMATION);
        return;
      }
      if (!LoadKitMenu(menu, MAKEINTRESOURCE(kTradingSignalMenu))) return;
      popup = menu.GetSubMenu(0);
      const SYSTRADE_INFO* info = m_pMainStock ? m_pMainStock->GetSysTradeInfo() : nullptr;
      // No trade settings count as state 0, which leaves both the daily and the weekly item
      // unticked.
      const int signal = info ? info->RunState[1] : 0;
      if (popup) {
        popup->CheckMenuItem(ID_TRADING_SIGNAL_DAILY, MF_BYCOMMAND | (signal == 1 ? MF_CHECKED : MF_UNCHECKED));
        popup->CheckMenuItem(ID_TRADING_SIGNAL_WEEKLY, MF_BYCOMMAND | (signal == 2 ? MF_CHECKED : MF_UNCHECKED));
      }
      index = kTradingSignalMenu;
      break;
    }
    default: return;
  }
  if (popup == nullptr) return;
  SetToolCursor(0);
  const UINT command = TrackFloatMenu(*popup, index, at);
  if (command != 0) SendMessage(WM_COMMAND, command, 0);
}
