// The main frame's own commands: the bars shown and hidden, full-screen mode, the skin
// colours, the settings dialog and a changed settings record, the frame's message box,
// the shared cursors, frames asked for from outside and the window procedure's own cases.
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "core/commands/commands.h"
#include "bars/frame_bars.h"
#include "bars/screenlist/full_screen_off.h"
#include "basekit/kitdata.h"
#include "basekit/skincolor.h"
#include "core/app/document_manager.h"
#include "core/mainframe/registered_windows.h"
#include "dock.h"
#include "widgetbase/tivcaption.h"
#include "bars/settings/setting_files.h"
#include "bars/settings/settings_dialog.h"
#include "bars/settings/user_screen_list.h"
#include "bars/toolbar/toolbar_lists.h"
#include "core/mdi/mdi_client.h"
#include "symboltable/symboltable.h"

// The table is static, so the reference stays valid for the whole run.
const SKIN_COLOR_SET& GetSkinColorSet(int nIndex) {
  static const SKIN_COLOR_SET kSets[4] = {
      {RGB(205, 204, 204), RGB(139, 139, 139), RGB(230, 232, 238)},
      {RGB(165, 192, 217), RGB(83, 110, 136), RGB(234, 243, 252)},
      {RGB(199, 190, 170), RGB(212, 207, 201), RGB(255, 251, 239)},
      {RGB(178, 178, 178), RGB(123, 123, 123), RGB(232, 232, 232)},
  };
  return kSets[(nIndex >= 0 && nIndex < 4) ? nIndex : 0];
}

namespace {

// The bar a toggle command shows and hides (the menu bar for 33109).
CXTPCommandBar* BarOfCommand(CXTPCommandBars* pBars, UINT nID) {
  // Null for a missing bar or an unknown command makes ToggleBar do nothing and IsBarVisible
  // answer FALSE.
  if (pBars == nullptr) return nullptr;
  switch (nID) {
    case 8128: return pBars->GetToolBar(kTickerBarID);
    case 33037: return pBars->GetToolBar(kScreenListBarID);
    case 33036: return pBars->GetToolBar(kMainToolbarID);
    case 33109: return pBars->GetMenuBar();
    default: return nullptr;
  }
}

// The window of the first custom control of a bar (the bar windows live in them).
CWnd* BarWindow(CXTPCommandBar* pBar) {
  if (pBar == nullptr) return nullptr;
  // Other kinds of control, and custom controls whose window does not exist yet, are passed over,
  // so callers get either a live window or null.
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    auto* pCustom = DYNAMIC_DOWNCAST(CXTPControlCustom, pBar->GetControl(i));
    if (pCustom != nullptr && pCustom->GetControl() != nullptr && ::IsWindow(pCustom->GetControl()->GetSafeHwnd()))
      return pCustom->GetControl();
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Bars

void CMainFrame::ToggleBar(UINT nID) {
  CXTPCommandBar* pBar = BarOfCommand(GetCommandBars(), nID);
  if (pBar == nullptr) return;
  pBar->SetVisible(!pBar->IsVisible());
  // Laid out again at once, so the client area gives up or takes back the bar's space.
  if (CXTPCommandBars* pBars = GetCommandBars()) pBars->RecalcFrameLayout();
}

BOOL CMainFrame::IsBarVisible(UINT nID) {
  CXTPCommandBar* pBar = BarOfCommand(GetCommandBars(), nID);
  return pBar != nullptr && pBar->IsVisible();
}

void CMainFrame::SendToTicker(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CXTPCommandBars* pBars = GetCommandBars();
  if (CWnd* pTicker = BarWindow(pBars ? pBars->GetToolBar(kTickerBarID) : nullptr))
    pTicker->SendMessage(nMsg, wParam, lParam);
}

// Unlike SendToTicker, this also reaches the windows inside the ticker window, at any depth.
void CMainFrame::SendToTickerWindows(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CXTPCommandBars* pBars = GetCommandBars();
  CWnd* pTicker = BarWindow(pBars ? pBars->GetToolBar(kTickerBarID) : nullptr);
  const HWND hTicker = pTicker != nullptr ? pTicker->GetSafeHwnd() : nullptr;
  if (!::IsWindow(hTicker)) return;
  ::SendMessage(hTicker, nMsg, wParam, lParam);
  // Checked again because the first message may have destroyed the window. The last argument FALSE
  // includes child windows that have no permanent CWnd object.
  if (::IsWindow(hTicker)) CWnd::SendMessageToDescendants(hTicker, nMsg, wParam, lParam, TRUE, FALSE);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CXTPMDIFrameWnd::OnSize(nType, cx, cy);
  // A minimized frame reports 0 x 0; skipping it keeps the bar windows at their last usable
  // layout.
  if (cx > 0 && cy > 0) LayoutBarWindows(cx, cy);
}

void CMainFrame::LayoutBarWindows(int cx, int cy) {
  // The bar windows sit in custom controls of the three bars and follow their bars'
  // layout; the bars are laid out again for the new width.
  CXTPCommandBars* pBars = GetCommandBars();
  if (pBars == nullptr || cx <= 0 || cy <= 0) return;
  for (UINT nID : {kTickerBarID, kMainToolbarID, kScreenListBarID})
    if (CXTPToolBar* pBar = pBars->GetToolBar(nID)) pBar->DelayLayout();
  if (CTickerToolbar* pTicker = GetTickerBar()) pTicker->MoveDockTicker(0, 0, cx, cy);
  CRect rc;
  // The ticker is placed by the size passed in, while the other two bar windows use the frame's
  // current client rectangle.
  GetClientRect(rc);
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->MoveToolbarWnd(rc.left, rc.top, rc.right, rc.bottom);
  if (CSCreenListToolBar* pList = GetScreenListBar()) pList->MoveScreenListWnd(rc.left, rc.top, rc.right, rc.bottom);
}

// ---------------------------------------------------------------------------------------
// Full-screen mode

void CMainFrame::SetFullScreen(int bOn) {
  if (m_bFullScreen && m_pFullScreenOff != nullptr) {
    if (::IsWindow(m_pFullScreenOff->GetSafeHwnd())) m_pFullScreenOff->DestroyWindow();  // deletes itself
    m_pFullScreenOff = nullptr;
  }
  // Reduced to 0 or 1 so that the comparison with m_bFullScreen works for any non-zero argument,
  // for example 5.
  bOn = bOn ? 1 : 0;
  if (bOn == m_bFullScreen) return;
  CXTPCommandBars* pBars = GetCommandBars();
  // The position in this array is also the index into m_nSavedBarVisible. Entering and leaving
  // must use the same order, or the wrong bars come back.
  CXTPCommandBar* bars[4] = {pBars ? pBars->GetMenuBar() : nullptr, pBars ? pBars->GetToolBar(kMainToolbarID) : nullptr,
                             pBars ? pBars->GetToolBar(kScreenListBarID) : nullptr,
                             pBars ? pBars->GetToolBar(kTickerBarID) : nullptr};
  if (bOn) {
    m_bFullScreen = 1;
    m_wpFullScreenSaved.length = sizeof(m_wpFullScreenSaved);
    // Saved before the style and show state change below; otherwise the window's normal rectangle
    // and its maximized state would be lost for the way back.
    GetWindowPlacement(&m_wpFullScreenSaved);
    ModifyStyle(WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
    m_bFullScreenWasMaximized = m_wpFullScreenSaved.showCmd == SW_SHOWMAXIMIZED ? 1 : 0;
    if (m_bFullScreenWasMaximized) ShowWindow(SW_SHOWNORMAL);
    for (int i = 0; i < 4; ++i) {
      // A bar that is missing or already hidden is recorded as 0, so leaving full-screen mode does
      // not show it.
      m_nSavedBarVisible[i] = bars[i] != nullptr && bars[i]->IsVisible() ? 1 : 0;
      if (bars[i] != nullptr) bars[i]->SetVisible(FALSE);
    }
    if (pBars) pBars->RecalcFrameLayout();
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    if (m_pFullScreenOff == nullptr) {
      auto* pDlg = new CFullScreenOffDlg;
      // If the pop-up cannot be created, the pointer stays null and full-screen mode goes on
      // without it.
      if (pDlg->Create(this)) {
        m_pFullScreenOff = pDlg;
      } else {
        delete pDlg;
      }
    } else {
      m_pFullScreenOff->SetFocus();
    }
    if (m_pFullScreenOff != nullptr) {
      CRect frame, pop;
      GetWindowRect(&frame);
      m_pFullScreenOff->GetWindowRect(&pop);
      // Puts the pop-up in the frame's top right corner: with frame.right 1920 and a pop-up 120
      // wide, it starts at 1800. The zero size is ignored through SWP_NOSIZE.
      m_pFullScreenOff->SetWindowPos(nullptr, frame.right - pop.Width(), frame.top, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
  } else {
    m_bFullScreen = 0;
    ModifyStyle(0, WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    ShowWindow(SW_HIDE);
    // A length of 0 means no placement was ever saved. The frame is hidden meanwhile, so the steps
    // between are not seen.
    if (m_wpFullScreenSaved.length != 0) SetWindowPlacement(&m_wpFullScreenSaved);
    if (m_bFullScreenWasMaximized) ShowWindow(SW_SHOWMAXIMIZED);
    ShowWindow(SW_SHOW);
    // SWP_FRAMECHANGED makes Windows recalculate the frame after the caption style has returned;
    // the zero position and size are ignored through SWP_NOMOVE and SWP_NOSIZE.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    for (int i = 0; i < 4; ++i)
      if (bars[i] != nullptr && m_nSavedBarVisible[i]) bars[i]->SetVisible(TRUE);
    if (pBars) pBars->RecalcFrameLayout();
  }
}

void CMainFrame::ToggleFullScreen() { SetFullScreen(m_bFullScreen ? 0 : 1); }

// Message 444 and Escape: the pop-up (when it sent 444) is gone already.
void CMainFrame::LeaveFullScreen() {
  if (m_pFullScreenOff != nullptr && !::IsWindow(m_pFullScreenOff->GetSafeHwnd())) m_pFullScreenOff = nullptr;
  SetFullScreen(0);
}

// ---------------------------------------------------------------------------------------
// Skin, settings

void CMainFrame::ApplySkinColor(int nIndex) {
  // Corrected here as well as in GetSkinColorSet, because the index itself is stored in the shared
  // data and passed on to the control colours.
  if (nIndex < 0 || nIndex > 3) nIndex = 0;
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  const SKIN_COLOR_SET& set = GetSkinColorSet(nIndex);
  data.nSkinIndex = nIndex;
  data.clrScreenBack = set.clr1;
  data.clrSubBack = set.clr2;
  // The frame owns this brush and hbrScreenBack only borrows it, so both are replaced together. A
  // copy of the old handle kept elsewhere is dead after this call.
  if (m_hSkinBrush != nullptr) ::DeleteObject(m_hSkinBrush);
  m_hSkinBrush = ::CreateSolidBrush(set.clr1);
  data.hbrScreenBack = m_hSkinBrush;
  data.clrBarBack = set.clr3;
  if (CONTROL_SKIN_COLOR* pSkin = CONTROL_SKIN_COLOR::GetInstance()) pSkin->SetSkinColor(nIndex);
}

void CMainFrame::ApplyColorScheme(int nScheme) { ApplySkinColor(nScheme); }

void CMainFrame::ReloadSkinResources() {
  ReloadCommandBarTheme();
  CCaptionButton::ReloadImages();
}

void CMainFrame::ApplySettings(const SETUP_INFO* pInfo) {
  if (pInfo == nullptr) return;
  // Both records are copied before anything changes: ApplySettingsChange overwrites parts of
  // m_SetupInfo, which would otherwise spoil the old values, and also the new ones if pInfo points
  // at that record. Each copy needs its InitSetupInfo before and its FreeSetupInfo after.
  SETUP_INFO oldInfo;
  InitSetupInfo(oldInfo);
  CopySetupInfo(oldInfo, m_SetupInfo);
  SETUP_INFO newInfo;
  InitSetupInfo(newInfo);
  CopySetupInfo(newInfo, *pInfo);
  ApplySettingsChange(oldInfo, newInfo);
  FreeSetupInfo(newInfo);
  FreeSetupInfo(oldInfo);
}

// Brings the running program in line with newInfo; oldInfo serves only to see whether the screen
// mode changed. Just the general fields are stored in m_SetupInfo here. Others, such as
// ScreenColorSel, are used from newInfo without being stored, so a caller that wants the whole
// record kept copies it first, as OpenSettingsDialog does.
void CMainFrame::ApplySettingsChange(const SETUP_INFO& oldInfo, const SETUP_INFO& newInfo) {
  StartServerTimeCheck();
  CTivCaption::SetShowClock(newInfo.SecTime != 0);

  // The general part: [Global_Setting] and its sound path.
  SETUP_INFO& own = m_SetupInfo;
  own.SecTime = newInfo.SecTime;
  own.ShowLastScreen = newInfo.ShowLastScreen;
  own.AlwaysScreen = newInfo.AlwaysScreen;
  own.ShowUserScreen = newInfo.ShowUserScreen;
  own.UseSeriesfeed = newInfo.UseSeriesfeed;
  own.UseOneClickCode = newInfo.UseOneClickCode;
  own.ShowTrayICon = newInfo.ShowTrayICon;
  own.ShowTraySignal = newInfo.ShowTraySignal;
  own.TopmostAlertNotice = newInfo.TopmostAlertNotice;
  own.ShowErrorMsg = newInfo.ShowErrorMsg;
  own.UseServerTime = newInfo.UseServerTime;
  own.TopmostNetErrorMsg = newInfo.TopmostNetErrorMsg;
  own.UseNetErrorSnd = newInfo.UseNetErrorSnd;
  own.UserDefineScreen = newInfo.UserDefineScreen;
  own.FirstTickDelay = newInfo.FirstTickDelay;
  own.UseChartDataEndTime = newInfo.UseChartDataEndTime;
  // OpenSettingsDialog passes m_SetupInfo itself as newInfo. Assigning the numbers to themselves
  // changes nothing, but the text is not set from its own buffer.
  if (&own != &newInfo) SetSetupText(own.NetErrorSndPath, newInfo.NetErrorSndPath);
  own.nSerVersion = newInfo.nSerVersion;
  own.UseAllGawonjang = newInfo.UseAllGawonjang;
  own.UseReLogin = newInfo.UseReLogin;
  own.ReLoginStartTime_Number = newInfo.ReLoginStartTime_Number;
  own.ReLoginEndTime_Number = newInfo.ReLoginEndTime_Number;
  own.StrikePriceSort = newInfo.StrikePriceSort;

  // Only a window that already exists is updated; one made later takes its options from
  // m_SetupInfo in GetOptionSiseWnd.
  if (m_pOptionSiseWnd != nullptr) {
    OP_MAIN_SETTING option{newInfo.UseMode, newInfo.ConChange, newInfo.ConDay, newInfo.ConPer};
    m_pOptionSiseWnd->SetOptionSetting(&option, 1);
  }
  // The mode is switched only on a real difference, since it makes the whole frame and its
  // children redraw.
  if (newInfo.SelectScreenMode != oldInfo.SelectScreenMode) {
    GetMDIClient()->SetMDIMode(newInfo.SelectScreenMode);
    RedrawWindow(nullptr, nullptr, RDW_ERASENOW | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
  }
  RefreshTrayIcons();
  // Comes before the bars are rebuilt and before the skin messages below, so that whatever reads
  // the shared colours then finds the new ones.
  ApplySkinColor(newInfo.ScreenColorSel);
  m_ShortNames.ResetNameTable();
  RebuildMenuBar();
  if (CMainToolbar* pMain = GetMainToolbar()) {
    // The row count is set in the theme first, so the layout applied next is worked out with it.
    CLeadingTheme::SetTwoRowToolbar(newInfo.MainTB_DoubleLine ? 1 : 0);
    pMain->ApplyLayoutInfo(&newInfo.MainTB_Version);
  }
  if (CTickerToolbar* pTicker = GetTickerBar()) {
    pTicker->ReloadTicker();
    pTicker->FitTickerToFrame(0);
  }
  if (CSCreenListToolBar* pList = GetScreenListBar()) {
    pList->RefreshShortNames();
    pList->SetDisplayValue(m_SetupInfo.SelectScreenMode);
    pList->RecalcButtons();
  }

  // The change is announced in three steps: the screens in the dock stations, then the registered
  // windows, then the main toolbar.
  CPtrArray screens;
  CollectStationScreens(screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    static_cast<CWnd*>(screens[i])->SendMessage(WM_TIV_SKIN_CHANGED, 0, 0);
  RegisteredWindowList::SendToAll(WM_TIV_SKIN_CHANGED, 0, 0);
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->NotifySkinChanged();
  Invalidate();
}

int CMainFrame::RunSettingsDialog(int nPage, SETUP_INFO& result) {
  CQNSettingDlg dlg(this, nPage);
  // The dialog edits its own copy, so its fields reach m_SetupInfo only when a caller takes them
  // over.
  CopySetupInfo(dlg.Record(), m_SetupInfo);
  dlg.SetTickerCell(m_nSettingsTickerCell);
  const int nAnswer = (int)dlg.DoModal();
  // The record is handed back whatever the answer was; the caller must look at the return value
  // before using it. The unsaved file names are also fetched here, before the dialog object goes
  // away.
  CopySetupInfo(result, dlg.Record());
  m_strSettingsUnsaved = dlg.UnsavedFiles();
  return nAnswer;
}

int CMainFrame::OpenSettingsDialog(int nPage) {
  SETUP_INFO backup;
  InitSetupInfo(backup);
  // The state before the dialog: it is the old record after OK, and the one restored after any
  // other answer.
  CopySetupInfo(backup, m_SetupInfo);
  SETUP_INFO result;
  InitSetupInfo(result);
  CopySetupInfo(result, m_SetupInfo);
  int nAnswer = 0;
  m_strSettingsUnsaved.Empty();
  if (RunSettingsDialog(nPage, result) == IDOK) {
    // The whole record is stored before ApplySettingsChange, which copies only part of it and
    // reads some values back from m_SetupInfo.
    CopySetupInfo(m_SetupInfo, result);
    // One box for the pages' files and the record's that this OK could not write.
    SaveSetupFilesReported(&m_SetupInfo, this, m_strSettingsUnsaved);
    ApplySettingsChange(backup, m_SetupInfo);
    nAnswer = 1;
  } else {
    // The files are written again from the backup, so that they match the record restored below.
    SaveSetupFilesReported(&backup, this);
    // The dialog may have applied changes live (1597): the backup comes back whole.
    SETUP_INFO live;
    InitSetupInfo(live);
    CopySetupInfo(live, m_SetupInfo);
    CopySetupInfo(m_SetupInfo, backup);
    // The live record is passed as the old one so that a mode changed meanwhile is seen. If the
    // backup has mode 0 and the dialog applied 1, comparing 1 with 0 switches back; comparing the
    // backup with itself would leave mode 1 on.
    ApplySettingsChange(live, backup);
    FreeSetupInfo(live);
  }
  FreeSetupInfo(result);
  FreeSetupInfo(backup);
  return nAnswer;
}

int CMainFrame::OpenSettingsDlg(int nPage) { return OpenSettingsDialog(nPage); }

// ---------------------------------------------------------------------------------------
// Message box, cursors, lock

int CMainFrame::ShowMessageRecord(void* pRecord) {
  auto* pInfo = static_cast<SCREEN_MSGBOX_INFO*>(pRecord);
  if (pInfo == nullptr) return 0;
  // A suppressed box answers 0, which no button of a message box returns, so a caller can tell it
  // from a choice.
  if (pInfo->nSuppressible == 1 && m_SetupInfo.ShowErrorMsg == 0) return 0;
  CString text;
  // A given text wins over the string number; with neither, the box appears with an empty text.
  if (pInfo->lpszText != nullptr)
    text = pInfo->lpszText;
  else if (pInfo->nStringID != 0)
    text.LoadString(pInfo->nStringID);
  // Without a caption the box takes its owner's top-level window's, or the program's name.
  CWnd* pOwner = pInfo->pOwner != nullptr ? pInfo->pOwner : AfxGetMainWnd();
  return ::MessageBox(pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, text, pInfo->lpszCaption, pInfo->nStyle);
}

HCURSOR CMainFrame::GetSharedCursor(UINT nResID) {
  // A negative count means not loaded yet. It is set to 0 before loading, so the resources are
  // tried once only, even if none is found.
  if (m_nSharedCursorCount < 0) {
    static const int kIds[8] = {707, 708, 574, 575, 646, 645, 926, 925};
    m_nSharedCursorCount = 0;
    for (int nId : kIds) {
      HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nId), RT_GROUP_CURSOR);
      HCURSOR hCursor = ::LoadCursor(hInst, MAKEINTRESOURCE(nId));
      // Missing cursors are left out and the found ones move up, so a position in m_sharedCursors
      // does not match one in kIds; the search goes by resource number.
      if (hCursor == nullptr) continue;
      m_sharedCursors[m_nSharedCursorCount++] = {nId, hCursor};
    }
  }
  for (int i = 0; i < m_nSharedCursorCount; ++i)
    if (m_sharedCursors[i].nResID == (int)nResID) return m_sharedCursors[i].hCursor;
  return nullptr;
}

BOOL CMainFrame::IsRestoreAllowed() {
  return CanRestoreWhileLocked();
}

void CMainFrame::BringMainWindowToFront() {
  // A locked frame is neither raised nor restored unless CanRestoreWhileLocked permits it.
  if (!IsRestoreAllowed()) return;
  SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
  if (IsIconic()) {
    ShowWindow(SW_RESTORE);
  } else {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    GetWindowPlacement(&wp);
    // Showing the window with its present state keeps a maximized frame maximized, where a plain
    // SW_RESTORE would shrink it.
    ShowWindow(wp.showCmd == SW_SHOWMINIMIZED ? SW_RESTORE : (int)wp.showCmd);
    SetFocus();
  }
}

void CMainFrame::AskLockScreen() { OnTivShowNotice62606(0, 0); }

void CMainFrame::UpdateTitlePaneCommand(CCmdUI* pCmdUI) {
  // In this mode the command is greyed and gets a fixed text, so the resource string is not read.
  if (GetMDIMode()) {
    pCmdUI->Enable(FALSE);
    pCmdUI->SetText("타이틀바 보이기/숨기기");
    return;
  }
  pCmdUI->Enable(TRUE);
  CString names, text;
  names.LoadString(kTitlePaneNamesString);
  // Field 1 is taken while the panes are hidden and field 0 while they are shown. If the field is
  // empty, the menu keeps the text it has.
  AfxExtractSubString(text, names, AreTitlePanesHidden() ? 1 : 0, '|');
  if (!text.IsEmpty()) pCmdUI->SetText(text);
}

// ---------------------------------------------------------------------------------------
// Screens

void CMainFrame::NotifyScreensClosing() {
  CPtrArray screens;
  CollectStationScreens(screens);
  int nZero = 0;
  // One request and its zero serve all the screens. They may live on the stack because SendMessage
  // returns only after the screen has handled the message.
  MAINFRAME_REQUEST request{kRequestNotifyClosing, GetSafeHwnd(), &nZero};
  for (INT_PTR i = 0; i < screens.GetSize(); ++i)
    static_cast<CWnd*>(screens[i])->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request);
}

CScreenBase* CMainFrame::FindScreenByIdName(LPCSTR lpszIdName) {
  const int nID = CScreenBase::GetScreenID(lpszIdName);
  // A number of 0 stands for an unknown name. When several screens share the number, the first one
  // collected is returned.
  if (nID == 0) return nullptr;
  CPtrArray screens;
  CollectScreensById(nID, screens);
  return screens.GetSize() > 0 ? static_cast<CScreenBase*>(screens[0]) : nullptr;
}

int CMainFrame::ForwardToStrategyCharts(WPARAM wParam, LPARAM lParam) {
  CPtrArray screens;
  CollectScreensById(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART"), screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    auto* pScreen = static_cast<CScreenBase*>(screens[i]);
    // Charts of kind 2 and 16 are skipped; the first other chart gets the message and its answer
    // is returned, so later charts do not see it. Without such a chart the result is 0.
    if (pScreen->m_nChartKind == 2 || pScreen->m_nChartKind == 16) continue;
    return (int)pScreen->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, wParam, lParam);
  }
  return 0;
}

CWnd* CMainFrame::OpenScreenFrame(CWnd* pRefWnd, CScreenBase* pScreen) {
  // Yields null when there is no application object or its document manager is of another class;
  // no frame is opened then.
  auto* pManager = DYNAMIC_DOWNCAST(CDocManagerEx, AfxGetApp() ? AfxGetApp()->m_pDocManager : nullptr);
  CFrameWnd* pFrame = pManager != nullptr ? pManager->OpenNewFrame() : nullptr;
  if (pFrame == nullptr) return nullptr;
  if (pScreen != nullptr) {
    if (MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID((LONG)pScreen->GetScreenNo(), 0)) {
      const int cx = MenuFieldNumber(pRecord->width, sizeof(pRecord->width));
      int cy = MenuFieldNumber(pRecord->height, sizeof(pRecord->height));
      // The height gets 24 more unless the record's option turns the status bar off: a height of
      // 600 becomes 624.
      if (!CMainMenuMan::GetScreenOpt(pRecord, MENU_OPT_NO_STATUS_BAR)) cy += 24;
      int size[2] = {cx, cy};
      pFrame->SendMessage(WM_TIV_FIT_FRAME, (WPARAM)size, 0);
    }
  }
  // A new frame follows the visibility of its reference window, so one opened for a hidden window
  // stays hidden too; without a reference it is shown.
  const BOOL bHidden = pRefWnd != nullptr && !pRefWnd->IsWindowVisible();
  pFrame->ShowWindow(bHidden ? SW_HIDE : SW_SHOW);
  if (pScreen == nullptr) return pFrame;
  // With a screen given, the result is really a CIFTivFrame address carried as a CWnd pointer. It
  // has to be cast back to CIFTivFrame before use, and CWnd methods must not be called through it.
  // It is null if the frame does not have that base.
  return reinterpret_cast<CWnd*>(dynamic_cast<CIFTivFrame*>(pFrame));
}

CWnd* CMainFrame::OpenPopupFrame(CWnd* pRefWnd) {
  auto* pPopup = new CPopupParentFrame;
  // Painting of the main frame is held back while the pop-up is created. It is turned on again
  // before the result is checked, so a failure cannot leave the frame frozen.
  SendMessage(WM_SETREDRAW, FALSE, 0);
  const int bCreated = pPopup->CreatePopup("Pathglow", 0, 0, 0, 0, 0, 0, TRUE);
  SendMessage(WM_SETREDRAW, TRUE, 0);
  if (!bCreated) {
    // The object is deleted here only when no window is left that still belongs to it.
    if (!::IsWindow(pPopup->GetSafeHwnd())) delete pPopup;
    return nullptr;
  }
  const BOOL bHidden = pRefWnd != nullptr && !pRefWnd->IsWindowVisible();
  pPopup->ShowWindow(bHidden ? SW_HIDE : SW_SHOW);
  return pPopup;
}

// A non-zero flag asks for a document frame, zero for a free pop-up frame. Both paths convert to
// CIFTivFrame before going to void*, because that base may lie at another address within the
// object. Callers must cast the result back to exactly CIFTivFrame.
void* CMainFrame::GetScreenPlacement(CWnd* pWnd, int nFlag) {
  if (nFlag != 0) {
    CWnd* pFrame = OpenScreenFrame(pWnd, nullptr);
    return pFrame != nullptr ? static_cast<void*>(dynamic_cast<CIFTivFrame*>(pFrame)) : nullptr;
  }
  // The static cast holds because OpenPopupFrame returns either a CPopupParentFrame or null.
  auto* pPopup = static_cast<CPopupParentFrame*>(OpenPopupFrame(pWnd));
  return pPopup != nullptr ? static_cast<void*>(static_cast<CIFTivFrame*>(pPopup)) : nullptr;
}

CWnd* CMainFrame::NewScreenPlacement(CWnd* pWnd, void* pScreen) {
  return OpenScreenFrame(pWnd, static_cast<CScreenBase*>(pScreen));
}

// ---------------------------------------------------------------------------------------
// Option quote window

COptionSiseWnd* CMainFrame::GetOptionSiseWnd() {
  // Made on first use and then shared; WM_DESTROY of the frame ends it through
  // DestroyOptionSiseWnd.
  if (m_pOptionSiseWnd != nullptr) return m_pOptionSiseWnd;
  auto* pWnd = new COptionSiseWnd;
  pWnd->SetDataInfo(this, this);
  if (!pWnd->CreateEx(0, AfxRegisterWndClass(0), "OptionSiseWnd", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) {
    delete pWnd;
    return nullptr;
  }
  // Stored only after the window exists, so after a failed creation the next call tries again.
  m_pOptionSiseWnd = pWnd;
  OP_MAIN_SETTING option{m_SetupInfo.UseMode, m_SetupInfo.ConChange, m_SetupInfo.ConDay, m_SetupInfo.ConPer};
  pWnd->SetOptionSetting(&option, 0);
  pWnd->SetOptionSiseData();
  return pWnd;
}

void CMainFrame::DestroyOptionSiseWnd() {
  COptionSiseWnd* pWnd = m_pOptionSiseWnd;
  // Cleared before the window is destroyed, so code that runs during DestroyWindow cannot reach
  // the dying window through the member.
  m_pOptionSiseWnd = nullptr;
  if (pWnd == nullptr) return;
  if (::IsWindow(pWnd->GetSafeHwnd())) pWnd->DestroyWindow();
  delete pWnd;
}

// ---------------------------------------------------------------------------------------
// Frame tools: commands 8133, 33044, 33120, 33098, 33105 and 2002

void CMainFrame::RunFrameTool(UINT nID) {
  switch (nID) {
    case 8133:
      // The main toolbar window takes the focus once it exists.
      if (m_SetupInfo.Check_AccelHomeKeyUse) {
        if (CMainToolbar* pBar = GetMainToolbar()) pBar->SetFocusToWnd();
      }
      break;
    case 33044:
      OpenPathglowMenuMaker();
      break;
    case 33120: {
      CDockStation* pStation = GetActiveDockStation();
      CRuntimeClass* pClass = GetScreenClass(CScreenBase::GetScreenID("ID_SCREEN_CHECK_INFO"));
      if (pStation != nullptr && pClass != nullptr) {
        if (CScreenBase* pScreen = pStation->AddNewFloat(pClass, 4700, 600, 534)) {
          // The two initial calls run in this order before the screen is made active, so the
          // station does not activate a screen that is still unprepared.
          pScreen->OnInitialScreenBase(0);
          pScreen->OnInitialScreenBaseFinished(0);
          pStation->SetActiveScreenBase(pScreen);
        }
      }
      break;
    }
    case 33105: {
      CDockStation* pStation = GetActiveDockStation();
      CScreenBase* pScreen = pStation ? pStation->GetActiveScreenBase() : nullptr;
      // The menu record is looked up by the active screen's transaction number; without a station,
      // a screen or a record, nothing is added to the toolbar.
      MAINMENU* pMenu = pScreen ? CMainMenuMan::GetMenuRecordbyID((LONG)pScreen->GetScreenTR(), 0) : nullptr;
      if (CMainToolbar* pBar = GetMainToolbar(); pBar && pMenu) pBar->AddMenuToToolbar(pMenu);
      break;
    }
    case kUserScreenSetupCmd: {
      CUserScreenListDlg dlg;
      dlg.DoModal();
      break;
    }
    case 2002:
      if (CSCreenListToolBar* pList = GetScreenListBar()) pList->RestoreScreenPlacement();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// Window procedure

HWND CMainFrame::FindWindowForCopyData(HWND hSender, const COPYDATASTRUCT* pData) {
  // The block is 4 bytes of code, 256 of class name and 256 of window name, 516 in all. Anything
  // of 515 bytes or less is refused, which keeps the reads below inside the data.
  if (hSender == nullptr || pData == nullptr || pData->lpData == nullptr || pData->cbData <= 515) return nullptr;
  const char* p = static_cast<const char*>(pData->lpData);
  if (std::memcmp(p, "1060", 4) != 0) return nullptr;
  CString cls = MenuFieldText(p + 4, 256);
  CString name = MenuFieldText(p + 260, 256);
  // An empty field becomes null, which FindWindow takes as a match for any class or any title.
  return ::FindWindowA(cls.IsEmpty() ? nullptr : (LPCSTR)cls, name.IsEmpty() ? nullptr : (LPCSTR)name);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      auto* pData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // Only blocks marked 1100 are answered here, with the window found or 0; other copy-data
      // messages go on to the base class.
      if (pData != nullptr && pData->dwData == 1100)
        return IsTrustedCopyDataSender((HWND)wParam) ? (LRESULT)FindWindowForCopyData((HWND)wParam, pData) : 0;
      break;
    }
    case WM_COMMAND: {
      const UINT nID = LOWORD(wParam);
      if (nID == 11292) {
        BringMainWindowToFront();
        return 0;
      }
      // These three commands belong to the active screen. If there is none with a live window,
      // they fall through to the frame's normal command handling.
      if (nID == 8005 || nID == 8233 || nID == 26008) {
        CDockStation* pStation = GetActiveDockStation();
        CScreenBase* pScreen = pStation != nullptr ? pStation->GetActiveScreenBase() : nullptr;
        if (pScreen != nullptr && ::IsWindow(pScreen->GetSafeHwnd())) return pScreen->SendMessage(WM_COMMAND, wParam, lParam);
      }
      break;
    }
    // Handled before the base class sees the message, while the frame's own window still exists
    // for the windows being closed.
    case WM_DESTROY:
      // The windows this part made live no longer than the frame.
      DestroyOptionSiseWnd();
      if (m_pFullScreenOff != nullptr && ::IsWindow(m_pFullScreenOff->GetSafeHwnd())) m_pFullScreenOff->DestroyWindow();
      m_pFullScreenOff = nullptr;
      break;
    default:
      break;
  }
  return CXTPMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Screen-list bar buttons (messages 1607, 4145, 4146, 4184, 4187, 4199)

void CMainFrame::UpdateScreenButton(CWnd* pScreen) {
  if (CSCreenListToolBar* pList = GetScreenListBar()) pList->UpdateScreenTitle(pScreen, m_SetupInfo.SelectScreenMode);
}

void CMainFrame::CloseScreenByButton(CScreenBase* pScreen) {
  if (CSCreenListToolBar* pList = GetScreenListBar()) pList->CloseScreen(pScreen);
}

int CMainFrame::ReloadToolbar(LPCSTR lpszList) {
  TOOLBAR_INFO info;
  LoadToolbarInfo(&info);
  // Only the current list name is replaced; the rest of the record is saved back as it was loaded.
  // A null name is stored as empty.
  info.strCurrentList = lpszList ? lpszList : "";
  const BOOL bSaved = SaveToolbarInfo(&info);
  DeleteToolbarLists(&info);
  FreeToolbarListInfo(&info);
  // The layout is applied again even if saving failed; the return value reports only the saving.
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->ApplyLayoutInfo(pMain->GetLayoutInfo());
  return bSaved ? 1 : 0;
}

BOOL CMainFrame::AddScreenButton(CWnd* pWnd, int nScreenTR) {
  CSCreenListToolBar* pList = GetScreenListBar();
  if (pWnd == nullptr || pList == nullptr) return FALSE;
  auto* pScreen = DYNAMIC_DOWNCAST(CScreenBase, pWnd);
  if (pScreen == nullptr) return FALSE;
  // A screen in a station that is not the active one gets no button now, yet the answer is TRUE
  // because this is not a failure. RefreshScreenList builds the buttons anew from the current
  // group's screens.
  if (pScreen->GetDockStation() != GetActiveDockStation()) return TRUE;
  const BOOL bAdded = pList->AddScreenButton(pWnd, nScreenTR, m_SetupInfo.SelectScreenMode) ? TRUE : FALSE;
  // The group tab is brought up to date even when the list did not take the button.
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->UpdateGroupTab(m_nScreenGroup);
  return bAdded;
}

void CMainFrame::RemoveScreenButton(CWnd* pScreen) {
  if (CSCreenListToolBar* pList = GetScreenListBar()) pList->RemoveScreenButton(pScreen);
  if (CMainToolbar* pMain = GetMainToolbar()) pMain->UpdateGroupTab(m_nScreenGroup);
}

void CMainFrame::RecalcScreenButtons() {
  if (CSCreenListToolBar* pList = GetScreenListBar()) pList->RecalcButtons();
}

void CMainFrame::RefreshScreenList() {
  CSCreenListToolBar* pList = GetScreenListBar();
  if (pList == nullptr) return;
  // The buttons are switched off during the rebuild and on again at the end. An early return added
  // between the two calls would leave the bar without them.
  pList->SetShowButtons(0);
  pList->RemoveAllButtons();
  CPtrArray screens;
  GetGroupScreens(GetScreenGroup(), screens);
  for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
    auto* pScreen = static_cast<CScreenBase*>(screens[i]);
    // Buttons are added in the order in which GetGroupScreens lists the screens; an empty group
    // leaves the bar empty.
    pList->AddScreenButton(pScreen, pScreen->GetScreenTR(), m_SetupInfo.SelectScreenMode);
  }
  pList->SetShowButtons(1);
}
