// The screen factory (screen id -> run-time class) and the opening of what a menu number
// stands for: a screen, a dialog command, a saved work group or a server pop-up.
#include <cstdlib>
#include <cstring>

#include "autopanel/positionbook.h"
#include "autopanel/screen.h"
#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "boardviews/boards.h"
#include "boardviews/checkinfo.h"
#include "boardviews/optiontotal.h"
#include "core/app/document_manager.h"
#include "core/mainframe/mainframe.h"
#include "core/screens/screens.h"
#include "formwindow/outerhosts.h"
#include "optdesk/analysis.h"
#include "optdesk/optioninfo.h"
#include "optdesk/optreferboard.h"
#include "optdesk/optrefexwnd.h"
#include "optdesk/rankanalysis.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/conditionbuilderscreen.h"
#include "signalmonitor/systemmonitor.h"
#include "symboltable/symboltable.h"
#include "trade.h"

namespace {

struct FactoryRow {
  const char* pszIdentifier;
  CRuntimeClass* pClass;
};

// The order is the order of the test: the first row whose identifier yields the id wins.
FactoryRow g_factory[kScreenFactoryRows] = {
    {"ID_SCREEN_SYSTEMCHART", plotwindows::CStratlabChart::GetThisClass()},
    {"ID_SCREEN_SYSTEMMONITOR", RUNTIME_CLASS(CSystemMonitor)},
    {"ID_SCREEN_KEJAINFO1", RUNTIME_CLASS(CChegScreen)},
    {"ID_SCREEN_KEJAINFO2", RUNTIME_CLASS(CMiChegScreen)},
    {"ID_SCREEN_KEJAINFO3", RUNTIME_CLASS(CJangoScreen)},
    {"ID_SCREEN_KEJAINFO4", RUNTIME_CLASS(CTodayTradeScreen)},
    {"ID_SCREEN_KEJAINFO5", RUNTIME_CLASS(CJumunListScreen)},
    {"ID_SCREEN_KEJAINFO6", RUNTIME_CLASS(CExecOrderScreen)},
    {"ID_SCREEN_FO_TOTALCLICK", RUNTIME_CLASS(CFOTotalHogaClick)},
    {"ID_SCREEN_CONDITIONBUILDER", CConditionbuilderScreen::GetThisClass()},
    {"ID_SCREEN_MENU", RUNTIME_CLASS(CMenuScreen)},
    {"ID_SCREEN_SCRIPT", RUNTIME_CLASS(CScriptScreen)},
    {"ID_SCREEN_INTEREST_VIEWER", RUNTIME_CLASS(CInterestViewerScreen)},
    {"ID_SCREEN_TOTAL_FAVORITES", RUNTIME_CLASS(CTotalFavoritesScreen)},
    {"ID_SCREEN_CHECK_INFO", RUNTIME_CLASS(CCheckInfoScreen)},
    {"ID_SCREEN_SETTLEMENT", RUNTIME_CLASS(CSettlementScreen)},
    {"ID_SCREEN_OPTIONREFER", RUNTIME_CLASS(COptionReferEx)},
    {"ID_SCREEN_TIVSPOT", RUNTIME_CLASS(CTivSpotScreen)},
    {"ID_SCREEN_OPTPOSBOOK", autopanel::COptPosBook::GetThisClass()},
    {"ID_SCREEN_CHARTCLICKORDER", RUNTIME_CLASS(CChartClickOrder)},
    {"ID_SCREEN_MULTIKEJAORDER", RUNTIME_CLASS(CMultiOrderScreen)},
    {"ID_SCREEN_STOPORDER", RUNTIME_CLASS(CStopOrderScreen)},
    {"ID_SCREEN_OPT_TOTAL", RUNTIME_CLASS(COptTotalScreen)},
    {"ID_SCREEN_OPTSTG_ANALYSIS", RUNTIME_CLASS(COptStgAnalysisScreen)},
    {"ID_SCREEN_OPTIONRATIO", RUNTIME_CLASS(COptionRatioScreen)},
    {"ID_SCREEN_OPENINTEREST", RUNTIME_CLASS(COptionOpenInterestScreen)},
    {"ID_SCREEN_OPTION_TODAYDUNGRAK", RUNTIME_CLASS(COptionTodayDungrakRateScreen)},
    {"ID_SCREEN_OPTION_HV", RUNTIME_CLASS(COptionHVScreen)},
    {"ID_SCREEN_OPTION_GRIX", RUNTIME_CLASS(COptionGrixChartScreen)},
    {"ID_SCREEN_OPTION_PRICE_COMPOSE", RUNTIME_CLASS(COptionPriceComposeScreen)},
    {"ID_SCREEN_OPTION_IV", RUNTIME_CLASS(COptionIVChartScreen)},
    {"ID_SCREEN_OPT_SYNTHETICPROFIT", RUNTIME_CLASS(COptSyntheticProfitScreen)},
    {"ID_SCREEN_OPTION_SAMETIMEORDER", RUNTIME_CLASS(COptionSameTimeOrderScreen)},
    {"ID_SCREEN_OPT_RANK_ANALYSIS", RUNTIME_CLASS(COptRankAnalysisScreen)},
    {"ID_SCREEN_OPT_REF_EX", RUNTIME_CLASS(COptRefExScreen)},
};

// A decimal text field of a menu record (not terminated), as atoi reads it.
int FieldNumber(const char* pField, size_t nSize) {
  char buffer[16] = {};
  std::memcpy(buffer, pField, nSize < sizeof(buffer) - 1 ? nSize : sizeof(buffer) - 1);
  return std::atoi(buffer);
}

}  // namespace

LPCSTR GetScreenFactoryIdentifier(int nRow) {
  return nRow >= 0 && nRow < kScreenFactoryRows ? g_factory[nRow].pszIdentifier : nullptr;
}

BOOL RegisterScreenClass(LPCSTR lpszIdentifier, CRuntimeClass* pClass) {
  if (!lpszIdentifier) return FALSE;
  for (FactoryRow& row : g_factory) {
    if (std::strcmp(row.pszIdentifier, lpszIdentifier) == 0) {
      row.pClass = pClass;
      return TRUE;
    }
  }
  return FALSE;
}

CRuntimeClass* FindScreenClass(int nScreenID) {
  for (const FactoryRow& row : g_factory)
    if (CScreenBase::GetScreenID(row.pszIdentifier) == nScreenID) return row.pClass;
  return nullptr;
}

CString MenuExtArgument(const MAINMENU* pMenu) {
  CString text;
  if (pMenu != nullptr && pMenu->argExt != 0) text.Format("%d", (int)(unsigned char)pMenu->argExt);
  return text;
}

CRuntimeClass* CMainFrame::GetScreenClass(int nScreenID) { return FindScreenClass(nScreenID); }

void CMainFrame::PrepareScreenExtArgument(CDockStation* pStation, MAINMENU* pMenu) {
  if (!pStation || !pMenu || !CMainMenuMan::GetScreenOpt(pMenu, MENU_OPT_ARGUMENT)) return;
  pStation->m_nExtArgumentKind = (unsigned char)pMenu->arg;
  const CString text = MenuExtArgument(pMenu);
  pStation->SetScreenExtArgument(text, text.GetLength());
}

int CMainFrame::OpenScreen(int nScreenNo, LPARAM lValue) {
  MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID((LONG)nScreenNo, 0);
  if (!pMenu) {
    int nShown = nScreenNo;
    if (nShown >= 64000) nShown = CMainMenuMan::GetDialogRealID(nShown);
    CString format, text;
    format.LoadString(60048);
    text.Format(format, nShown);
    ScreenMsgBox(4, 60048, this, MB_ICONERROR, text);
    return 0;
  }
  if (!CMainMenuMan::IsExecuteMenu(pMenu)) return 0;

  switch (pMenu->division) {
    case 'U': {
      const CString name = FieldText(pMenu->title, sizeof(pMenu->title), FieldTrim::TrailingPadding);
      if (name.IsEmpty()) {
        ScreenMsgBox(4, 62678, this, MB_ICONERROR);
        return 0;
      }
      OpenWorkGroupByName(name, name.GetLength());
      return 0;
    }
    case 'D': {
      const int nDialog = FieldNumber(pMenu->screenNo + 4, 2);
      SendMessage(WM_COMMAND, (WPARAM)(64000 + nDialog), 0);
      return 0;
    }
    case 'S': {
      ShowServerPopup(FieldText(pMenu->screenNo, sizeof(pMenu->screenNo), FieldTrim::TrailingPadding), TRUE);
      return 0;
    }
    default:
      break;
  }

  OpenMenuScreen(GetActiveDockStation(), pMenu, lValue, GetMDIMode());
  return 0;
}

CScreenBase* CMainFrame::OpenMenuScreen(CDockStation* pStation, MAINMENU* pMenu, LPARAM lValue, int bMDIMode) {
  if (!pStation || !pMenu) return nullptr;
  if (!CanOpenScreen(pStation, pMenu)) return nullptr;
  const int nScreenID = FieldNumber(pMenu->screenDefID, sizeof(pMenu->screenDefID));
  auto* pClass = reinterpret_cast<CRuntimeClass*>(SendMessage(WM_TIV_GET_SCREEN_CLASS, (WPARAM)nScreenID, 0));
  if (!pClass) return nullptr;
  PrepareScreenExtArgument(pStation, pMenu);
  const int nNumber = FieldNumber(pMenu->screenNo, 4);
  int size[2] = {FieldNumber(pMenu->width, sizeof(pMenu->width)), FieldNumber(pMenu->height, sizeof(pMenu->height))};
  CScreenBase* pScreen = pStation->AddNewFloat(pClass, nNumber, size[0], size[1], 0);
  if (!pScreen) return nullptr;
  if (pScreen->m_nScreenID == 0) pScreen->m_nScreenID = nScreenID;  // kept with the layout
  // An entry that allows symbol linking puts its screen among the linked ones.
  if (CMainMenuMan::GetScreenOpt(pMenu, MENU_OPT_SYMBOL_LINK)) pScreen->m_bUseInterLock = TRUE;
  // A screen that names itself keeps its title; the others take their menu entry's name.
  if (pScreen->GetTitle().IsEmpty()) pScreen->SetTitle(CMainMenuMan::GetMenuTitle(pMenu, 0));

  if (bMDIMode) {
    CWinApp* pApp = AfxGetApp();
    auto* pManager = pApp ? DYNAMIC_DOWNCAST(CDocManagerEx, pApp->m_pDocManager) : nullptr;
    CFrameWnd* pFrame = pManager ? pManager->OpenNewFrame() : nullptr;
    CIFTivFrame* pIF = dynamic_cast<CIFTivFrame*>(pFrame);
    if (pFrame && !pIF) {
      pFrame->DestroyWindow();  // a frame that cannot hold a screen
      pFrame = nullptr;
    }
    if (pFrame) {
      pFrame->SendMessage(WM_TIV_FIT_FRAME, reinterpret_cast<WPARAM>(size), 0);
      pScreen->OnInitialScreenBase(0);
      pScreen->OnInitialScreenBaseFinished(0);
      pIF->SetScreenBase(pScreen, 1);
      pScreen->BringWindowToTop();
      if (auto* pChild = DYNAMIC_DOWNCAST(CChildFrame, pFrame))
        pChild->UpdateTitle();
      else if (auto* pPopup = DYNAMIC_DOWNCAST(CPopupParentFrame, pFrame))
        pPopup->UpdateTitle();
      pFrame->ActivateFrame(SW_RESTORE);
    }
  }
  if (!bMDIMode) {  // a floating screen of the station is set up here; an MDI one with its frame
    pScreen->OnInitialScreenBase(0);
    pScreen->OnInitialScreenBaseFinished(0);
  }
  if (lValue != 0 && ::IsWindow(pScreen->GetSafeHwnd())) pScreen->SendMessage(WM_TIV_INIT_SCREEN, (WPARAM)lValue, 0);
  pStation->SetActiveScreenBase(pScreen);
  return pScreen;
}
