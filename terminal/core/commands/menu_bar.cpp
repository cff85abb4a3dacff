// The menu bar built from the menu tables, the made-user-screen pop-up, finding an open
// screen for a menu entry, the start-up screen and the server pop-ups.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/mainframe/mainframe.h"
#include "core/commands/commands.h"
#include "dock.h"
#include "core/notices/web_notices.h"
#include "core/screens/screens.h"
#include "navigator/menufiles.h"

// ---------------------------------------------------------------------------------------
// Entries

CString MenuFieldText(const char* pField, int nLength) {
  int n = 0;
  while (n < nLength && pField[n] != '\0') ++n;
  CString text(pField, n);
  text.Trim();
  return text;
}

int MenuFieldNumber(const char* pField, int nLength) {
  CString text = MenuFieldText(pField, nLength);
  int nValue = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return i == 0 ? 0 : nValue;
    nValue = nValue * 10 + (c - '0');
  }
  return nValue;
}

int MenuEntryCommandID(const MAINMENU& record) {
  if (record.division == 'D') {
    const int nDialog = MenuFieldNumber(record.screenNo + 4, 2);
    return kDialogCommandBase + nDialog;
  }
  return MenuFieldNumber(record.screenNo, sizeof(record.screenNo));
}

CString MenuEntryCaption(const MAINMENU& record) {
  CString caption;
  caption.Format("[%s] %s", (LPCSTR)CString(record.screenNo, 4), (LPCSTR)MenuFieldText(record.title, sizeof(record.title)));
  return caption;
}

int RemoveControlsByID(CXTPControls* pControls, int nID) {
  if (pControls == nullptr) return 0;
  int nRemoved = 0;
  for (int i = pControls->GetCount() - 1; i >= 0; --i) {
    if (pControls->GetAt(i)->GetID() == nID) {
      pControls->Remove(i);
      ++nRemoved;
    }
  }
  return nRemoved;
}

BOOL LoadMenuImageList(CImageList& list, UINT nBitmapID) {
  list.DeleteImageList();
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nBitmapID)) return FALSE;
  if (!list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1)) return FALSE;
  list.Add(&bitmap, kMenuImageMask);
  return list.GetImageCount() > 0;
}

namespace {

// Server pop-up sections ("Popup_%02d") read at most, as the symbol master reads the menus.
constexpr int kMaxServerPopups = 1000;

int ServerPopupCount(LPCSTR lpszFile) {
  const int nCount = static_cast<int>(::GetPrivateProfileInt("count", "count", 0, lpszFile));
  return nCount < 0 ? 0 : (nCount > kMaxServerPopups ? kMaxServerPopups : nCount);
}

void SetControlIcon(CXTPControl* pControl, CImageList* pIcons, int nImage) {
  if (pIcons == nullptr || pIcons->GetSafeHandle() == nullptr || nImage < 0 || nImage >= pIcons->GetImageCount())
    return;
  HICON hIcon = pIcons->ExtractIcon(nImage);
  if (hIcon == nullptr) return;
  pControl->SetCustomIcon(hIcon);
  ::DestroyIcon(hIcon);
}

// The look every control of the build shares.
void PrepareControl(CXTPControl* pControl, const MAINMENU& record, CImageList* pIcons, char cView,
                    BOOL& bSeparatorPending, int nDepth) {
  // The size is left to the bar: a fixed size would cut the captions.
  pControl->SetFlags(kMenuEntryFlags);
  if (record.image != 0) SetControlIcon(pControl, pIcons, (BYTE)record.image);
  if (cView == '2') pControl->SetEnabled(FALSE);
  if (bSeparatorPending && nDepth > 0) {
    pControl->SetBeginGroup(TRUE);
    bSeparatorPending = FALSE;
  }
}

}  // namespace

int BuildMenuControls(CXTPControls* pRoot, const MENU_RECORD_LIST* pLists, int nLists, CImageList* pIcons,
                      CWnd* pTarget) {
  if (pRoot == nullptr) return 0;
  std::vector<CXTPControls*> stack;
  CXTPControls* pTop = pRoot;
  int nDepth = 0;
  BOOL bSeparatorPending = FALSE;
  int bPopupVisible = 1;
  BOOL bAnyAdded = FALSE;
  int nRootAdded = 0;

  for (int l = 0; l < nLists; ++l) {
    const MENU_RECORD_LIST& list = pLists[l];
    for (int i = 0; i < list.nCount; ++i) {
      MAINMENU record = list.pRecords[i];
      const char cKind = record.kind;
      const char cView = CMainMenuMan::IsViewMenu(&record);
      if (cView == '1') continue;
      if ((cKind == 'N' || cKind == 'W') && record.title[0] == ' ') continue;

      const CString name = MenuFieldText(record.title, sizeof(record.title));
      const CString number = MenuFieldText(record.screenNo, 4);
      int bVisible;
      if (cKind == 'P') {
        bVisible = IsUserMenuVisible(cKind, name, number);
        bPopupVisible = bVisible;
      } else if (cKind == 'X') {
        bVisible = bPopupVisible;
      } else {
        bVisible = IsUserMenuVisible(cKind, name, number);
      }
      if (!bVisible) continue;

      switch (cKind) {
        case 'N':
        case 'W': {
          const int nCommand = MenuEntryCommandID(record);
          auto* pButton = new CMenuButton(nCommand, cKind, pTarget);
          pButton->SetCaption(MenuEntryCaption(record));
          pButton->SetStyle(xtpButtonIconAndCaption);
          PrepareControl(pButton, record, pIcons, cView, bSeparatorPending, nDepth);
          pTop->Add(pButton, kMenuEntryControlID, "", i, TRUE);
          bAnyAdded = TRUE;
          if (nDepth == 0) ++nRootAdded;
          break;
        }
        case 'P': {
          CXTPControlPopup* pPopup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
          pPopup->SetCaption(name);
          PrepareControl(pPopup, record, pIcons, cView, bSeparatorPending, nDepth);
          pTop->Add(pPopup, kMenuEntryControlID, "", nDepth == 0 ? -1 : i, TRUE);
          bAnyAdded = TRUE;
          if (nDepth == 0) ++nRootAdded;
          stack.push_back(pTop);
          ++nDepth;
          pTop = pPopup->GetCommandBar()->GetControls();
          break;
        }
        case 'S':
          // A separator only separates inside a pop-up.
          if (nDepth > 0) bSeparatorPending = TRUE;
          break;
        case 'X': {
          if (!bAnyAdded) break;
          if (nDepth > 0) {
            const BOOL bEmpty = pTop->GetCount() == 0;
            pTop = stack.back();
            stack.pop_back();
            --nDepth;
            if (bEmpty && pTop->GetCount() > 0) {
              pTop->Remove(pTop->GetCount() - 1);
              if (nDepth == 0) --nRootAdded;
            }
          }
          if (nDepth == 0) bSeparatorPending = FALSE;
          break;
        }
        default:
          break;
      }
    }
  }
  return nRootAdded;
}

int ManagementMenuImage(int nCommand, const CString& strCaption, const CString& strNames) {
  static const struct {
    int nCommand;
    int nImage;
  } kImages[] = {{8193, 0}, {8197, 1}, {8198, 2},  {8199, 3},  {33033, 5},  {33034, 6},
                 {8194, 8}, {8196, 9}, {8135, 10}, {33035, 42}, {33122, 43}};
  for (const auto& entry : kImages)
    if (entry.nCommand == nCommand) return entry.nImage;
  CString field0, field1;
  AfxExtractSubString(field0, strNames, 0, '|');
  AfxExtractSubString(field1, strNames, 1, '|');
  if (!field0.IsEmpty() && strCaption.CompareNoCase(field0) == 0) return 4;
  if (!field1.IsEmpty() && strCaption.CompareNoCase(field1) == 0) return 7;
  return -1;
}

// ---------------------------------------------------------------------------------------
// Server pop-ups

CString TodayDateText() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  CString text;
  text.Format("%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::vector<int> FindServerPopupSections(LPCSTR lpszFile, LPCSTR lpszId, BOOL bForced, LPCSTR lpszToday) {
  std::vector<int> sections;
  const int nCount = ServerPopupCount(lpszFile);
  if (nCount <= 0 || lpszId == nullptr || *lpszId == '\0') return sections;
  for (int i = 0; i < nCount; ++i) {
    CString section;
    section.Format("Popup_%02d", i);
    char szValue[261] = {0};
    ::GetPrivateProfileString(section, "ID", "", szValue, sizeof(szValue), lpszFile);
    if (std::strcmp(szValue, lpszId) != 0) continue;
    if (!bForced) {
      char szDate[64] = {0};
      ::GetPrivateProfileString(section, "Date", "0", szDate, sizeof(szDate), lpszFile);
      if (lpszToday != nullptr && CString(szDate).CompareNoCase(lpszToday) == 0) continue;
    }
    sections.push_back(i);
  }
  return sections;
}

// ---------------------------------------------------------------------------------------
// The frame's members

CXTPCommandBar* CMainFrame::GetFrameMenuBar() const {
  CXTPCommandBars* pBars = GetCommandBars();
  return pBars ? pBars->GetMenuBar() : nullptr;
}

CXTPControls* CMainFrame::GetManagementMenuControls() const {
  CXTPCommandBar* pMenuBar = GetFrameMenuBar();
  if (pMenuBar == nullptr) return nullptr;
  for (int i = 0; i < pMenuBar->GetControlCount(); ++i) {
    auto* pPopup = DYNAMIC_DOWNCAST(CXTPControlPopup, pMenuBar->GetControl(i));
    if (pPopup != nullptr) return pPopup->GetCommandBar()->GetControls();
  }
  return nullptr;
}

int CMainFrame::RebuildMenuBar() {
  CXTPCommandBar* pMenuBar = GetFrameMenuBar();
  if (pMenuBar == nullptr) return 0;
  RemoveControlsByID(pMenuBar->GetControls(), kMenuEntryControlID);
  CImageList images, icons;
  LoadMenuImageList(images, kMenuImageBitmap);
  LoadMenuImageList(icons, kMenuIconBitmap);
  MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
  const MENU_RECORD_LIST lists[] = {{pInfo->pMainMenu, pInfo->nMainCount}, {pInfo->pScriptMenu, pInfo->nScriptCount}};
  BuildMenuControls(pMenuBar->GetControls(), lists, 2, &icons, this);
  pMenuBar->RecalcLayout();
  if (CXTPCommandBars* pBars = GetCommandBars()) pBars->RecalcFrameLayout();
  return 1;
}

void CMainFrame::SetManagementMenuIcons() {
  CXTPControls* pControls = GetManagementMenuControls();
  if (pControls == nullptr) return;
  CImageList images, icons;
  LoadMenuImageList(images, kMenuImageBitmap);
  LoadMenuImageList(icons, kMenuIconBitmap);
  CString names;
  names.LoadString(kManagementNamesString);
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CXTPControl* pControl = pControls->GetAt(i);
    const int nImage = ManagementMenuImage(pControl->GetID(), pControl->GetCaption(), names);
    if (nImage >= 0) SetControlIcon(pControl, &icons, nImage);
  }
}

int CMainFrame::RebuildUserScreenMenu() {
  CXTPControls* pControls = GetManagementMenuControls();
  if (pControls == nullptr) return 0;
  for (int i = 0; i < pControls->GetCount();) {
    const int nID = pControls->GetAt(i)->GetID();
    if (nID == kUserScreenPopupID) {
      pControls->Remove(i);
      continue;
    }
    if (nID == kUserScreenSetupCmd) {
      pControls->Remove(i);
      break;
    }
    ++i;
  }
  CString names, popupName, setupName;
  names.LoadString(kUserScreenNamesString);
  AfxExtractSubString(setupName, names, 1, '|');
  AfxExtractSubString(popupName, names, 2, '|');

  CXTPControlPopup* pPopup = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
  pPopup->SetCaption(popupName);
  pControls->Add(pPopup, kUserScreenPopupID, "", 1, TRUE);
  CXTPControls* pItems = pPopup->GetCommandBar()->GetControls();
  MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
  int nNextID = kUserScreenPopupID + 1;
  for (int i = 0; i < pInfo->nMakeUserCount; ++i) {
    const MAINMENU& record = pInfo->pMakeUserMenu[i];
    if (record.kind != 'N' || MenuFieldText(record.title, sizeof(record.title)).IsEmpty()) continue;
    auto* pButton = new CMenuButton(MenuEntryCommandID(record), 'M', this);
    pButton->SetCaption(MenuEntryCaption(record));
    pButton->SetStyle(xtpButtonCaption);
    pItems->Add(pButton, nNextID++, "", -1, TRUE);
  }
  CXTPControl* pSetup = pItems->Add(xtpControlButton, kUserScreenSetupCmd);
  pSetup->SetCaption(setupName);
  pSetup->SetStyle(xtpButtonCaption);
  pSetup->SetBeginGroup(TRUE);
  return 1;
}

void CMainFrame::ReloadMainMenu() {
  CMainMenuMan::ResetMainMenuOnMemory();
  LoadMainMenuReported();
  RebuildMenuBar();
}

BOOL CMainFrame::LoadMainMenuReported() {
  // The menu table has no factory copy: a table that cannot be read leaves the menus
  // empty, and the program log says which file it was.
  if (CMainMenuMan::SetMainMenuOnMemory() == 1) return TRUE;
  CString line;
  line.Format("menu: %s cannot be read; the menus stay empty", (LPCSTR)MenuTableFilePath());
  LogLine(line);
  return FALSE;
}

void CMainFrame::BuildMenuButtons() { RebuildUserScreenMenu(); }

void CMainFrame::CollectScreensById(int nScreenID, CPtrArray& screens) {
  screens.RemoveAll();
  CPtrArray all;
  CollectStationScreens(all);
  // A screen whose class does not name its id is of the id its class is made for.
  CRuntimeClass* pClass = nScreenID != 0 ? FindScreenClass(nScreenID) : nullptr;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    auto* pScreen = static_cast<CScreenBase*>(all[i]);
    if (pScreen == nullptr) continue;
    if (pScreen->m_nScreenID == nScreenID ||
        (pScreen->m_nScreenID == 0 && pClass != nullptr && pScreen->GetRuntimeClass() == pClass))
      screens.Add(pScreen);
  }
}

int CMainFrame::ActivateOpenScreen(CDockStation* pStation, MAINMENU* pRecord) {
  if (pStation == nullptr || pRecord == nullptr) return 0;
  CPtrArray screens;
  CollectScreensById(MenuFieldNumber(pRecord->screenDefID, sizeof(pRecord->screenDefID)), screens);
  if (screens.GetSize() == 0 || CMainMenuMan::GetScreenOpt(pRecord, MENU_OPT_REPEAT)) return 1;
  const int nNumber = MenuFieldNumber(pRecord->screenNo, 4);
  CScreenBase* pFound = nullptr;
  if (CMainMenuMan::GetScreenOpt(pRecord, MENU_OPT_ARGUMENT)) {
    // A screen of the record's kind matches when its argument begins with the record's
    // argument byte (no argument counting as a blank), or when it is the text an opening
    // from this record gives (see PrepareScreenExtArgument), so that the record's own
    // screen is found again.
    const CString opened = MenuExtArgument(pRecord);
    for (INT_PTR i = 0; i < screens.GetSize() && pFound == nullptr; ++i) {
      auto* pScreen = static_cast<CScreenBase*>(screens[i]);
      const CString arg = pScreen->GetExtArgument();
      const char cFirst = arg.IsEmpty() ? ' ' : arg[0];
      if ((char)pScreen->m_nChartKind == pRecord->arg && (cFirst == pRecord->argExt || arg == opened)) pFound = pScreen;
    }
    if (pFound == nullptr || pFound->GetScreenNo() != nNumber) return pFound == nullptr ? 1 : 0;
  } else {
    for (INT_PTR i = 0; i < screens.GetSize() && pFound == nullptr; ++i) {
      auto* pScreen = static_cast<CScreenBase*>(screens[i]);
      if (pScreen->GetScreenNo() == nNumber) pFound = pScreen;
    }
    if (pFound == nullptr) return 1;
  }
  SelectScreenGroup(pFound->GetOwnerVirtualScreenNumber());
  CDockStation* pOwn = pFound->GetDockStation();
  (pOwn != nullptr ? pOwn : pStation)->SetActiveScreenBase(pFound);
  return 0;
}

BOOL CMainFrame::CanOpenScreen(CDockStation* pStation, void* pMenu) {
  return ActivateOpenScreen(pStation, static_cast<MAINMENU*>(pMenu));
}

void CMainFrame::OpenScreenFromEntry(LPCSTR lpszText) {
  if (lpszText == nullptr) return;
  CString number;
  AfxExtractSubString(number, lpszText, 1, '|');
  number.Trim();
  if (number.IsEmpty()) return;
  MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID((LPCSTR)number);
  if (pRecord == nullptr) return;
  if (pRecord->division == 'D')
    OpenScreen(MenuEntryCommandID(*pRecord), 0);
  else
    OpenScreen(std::atoi(number), 0);
}

void CMainFrame::OpenStartupScreen() {
  CString number;
  number.Format("%04d", m_SetupInfo.UserDefineScreen);
  number = number.Left(4);
  if (CMainMenuMan::GetMenuRecordbyID((LPCSTR)number) != nullptr) OpenScreen(std::atoi(number), 0);
}

void CMainFrame::OpenPathglowMenuMaker() {
  if (::GetPrivateProfileInt("IsViewMakeMenu", "VIEW", 0, ".\\MakeBrevantoPathglow.ini") != 1) return;
  CDockStation* pStation = GetActiveDockStation();
  CRuntimeClass* pClass = GetScreenClass(CScreenBase::GetScreenID("ID_SCREEN_MENU"));
  if (pStation != nullptr && pClass != nullptr) {
    if (CScreenBase* pScreen = pStation->AddNewFloat(pClass, 9002, 1000, 400)) {
      pScreen->OnInitialScreenBase(0);
      pScreen->OnInitialScreenBaseFinished(0);
      pStation->SetActiveScreenBase(pScreen);
    }
  }
  ReloadMainMenu();
}

void CMainFrame::ShowServerPopup(LPCSTR lpszId, BOOL bForced) {
  CString file;
  file.LoadString(kServerMenuFileString);
  if (file.IsEmpty()) file = "Table\\servermenu.ini";
  const CString path = ".\\" + file;
  const std::vector<int> sections = FindServerPopupSections(path, lpszId, bForced, TodayDateText());
  if (sections.empty()) return;
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  CString userId(m_LoginInfo.szID, (int)strnlen(m_LoginInfo.szID, 15));
  userId.TrimRight();
  for (int i : sections) {
    CString section;
    section.Format("Popup_%02d", i);
    auto* pPopup = new CNoticePopupWnd(section);
    if (!bForced) pPopup->SetDailyMode(1, path, section, "Date");
    if (!pPopup->CreateNoticeWnd(this, kServerMenuFileString)) continue;  // deletes itself
    if (bForced) {
      pPopup->CenterWindow();
    } else {
      const int dx = ::GetSystemMetrics(SM_CXSMSIZE) + ::GetSystemMetrics(SM_CXFRAME);
      const int dy = ::GetSystemMetrics(SM_CYSMSIZE) + ::GetSystemMetrics(SM_CXFRAME);
      pPopup->SetWindowPos(nullptr, dx * i + client.left + 2, dy * i + client.top + 52, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    }
    char szUrl[261] = {0};
    ::GetPrivateProfileString(section, "URL", "0", szUrl, sizeof(szUrl), path);
    CString url;
    LPCSTR args[] = {userId};
    AfxFormatStrings(url, szUrl, args, 1);
    pPopup->NavigateNotice(url, FALSE);
  }
}

void CMainFrame::ShowAllServerPopups() {
  CString file;
  file.LoadString(kServerMenuFileString);
  if (file.IsEmpty()) file = "Table\\servermenu.ini";
  const CString path = ".\\" + file;
  const int nCount = ServerPopupCount(path);
  for (int i = 0; i < nCount; ++i) {
    CString section;
    section.Format("Popup_%02d", i);
    char szId[261] = {0};
    ::GetPrivateProfileString(section, "ID", "", szId, sizeof(szId), path);
    ShowServerPopup(szId, FALSE);
  }
}
