// The recent lists of symbols and screens: three fixed-size files mapped into memory and
// shared by pointer with the symbol pickers and the screen combo, which edit them in place.
// The marker of a list is 0 while it is open and 1 once it was written back cleanly, so a
// list left by a crash is cleared at the next open.
#include "core/realtime/recent_lists.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "basekit/convert.h"
#include "core/mainframe/mainframe.h"
#include "navigator/screencombo.h"
#include "platform/winmapping.h"
#include "symbolpick/codelists.h"

namespace {

constexpr UINT kRecentScreenListID = 10146;
constexpr UINT kSearchScreenListID = 10147;
constexpr UINT kRecentCodeListID = 10144;
constexpr UINT kTotalCodeListID = 10145;

const RECENT_FILE_LAYOUT kLayouts[RECENT_FILE_COUNT] = {
    {".\\SysFiles\\default\\jongcomboGts.dat", 3115, 65, 61, 50},
    {".\\SysFiles\\default\\jongcombo.dat", 2635, 4, 52, 50},
    {".\\SysFiles\\default\\ScreenCombo.dat", 888, 4, 44, 20},
};

// A fixed-width field up to its first NUL, blanks cut on both sides.
std::string Trimmed(const BYTE* p, size_t nWidth) {
  const CString text = FieldText(reinterpret_cast<const char*>(p), static_cast<int>(nWidth), FieldTrim::Spaces);
  return std::string(text, static_cast<size_t>(text.GetLength()));
}

void SetMarker(BYTE* pView, int nValue) { std::memcpy(pView, &nValue, sizeof nValue); }

int Marker(const BYTE* pView) {
  int n = 0;
  std::memcpy(&n, pView, sizeof n);
  return n;
}

// The record's source: copies its name into the record; FALSE when the symbol or screen no
// longer exists.
BOOL RefreshRecord(int nKind, BYTE* pRecord) {
  switch (nKind) {
    case RECENT_SYMBOLS_EXCH: {
      const std::string exchange = Trimmed(pRecord, 9);
      const std::string code = Trimmed(pRecord + 9, 31);
      if (code.empty()) return FALSE;
      CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code.c_str(), CString(exchange.c_str()));
      if (pCode == nullptr) return FALSE;
      std::memcpy(pRecord + 40, pCode->szName, sizeof pCode->szName);
      return TRUE;
    }
    case RECENT_SYMBOLS: {
      const std::string code = Trimmed(pRecord, 31);
      if (code.empty()) return FALSE;
      CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(code.c_str(), 1);
      if (pCode == nullptr) return FALSE;
      std::memcpy(pRecord + 31, pCode->szName, sizeof pCode->szName);
      return TRUE;
    }
    case RECENT_SCREENS: {
      const std::string number = Trimmed(pRecord, 4);
      if (number.empty()) return FALSE;
      for (char c : number)
        if (c < '0' || c > '9') return FALSE;
      MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID(std::atol(number.c_str()), 0);
      if (pMenu == nullptr) return FALSE;
      std::memcpy(pRecord + 4, pMenu->title, sizeof pMenu->title);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

namespace termrt {

const RECENT_FILE_LAYOUT& RecentLayout(int nKind) { return kLayouts[nKind]; }

int CheckRecentRecords(int nKind, BYTE* pView) {
  if (nKind < 0 || nKind >= RECENT_FILE_COUNT || pView == nullptr) return 0;
  const RECENT_FILE_LAYOUT& l = kLayouts[nKind];
  BYTE* pFirst = pView + l.nFirstRecord;
  int nRemoved = 0;
  int nLive = l.nRecords;
  for (int i = 0; i < nLive;) {
    BYTE* pRecord = pFirst + i * l.nRecordSize;
    if (RefreshRecord(nKind, pRecord)) {
      ++i;
      continue;
    }
    // Close up the list and look at the same place again.
    std::memmove(pRecord, pRecord + l.nRecordSize, static_cast<size_t>(l.nRecords - 1 - i) * l.nRecordSize);
    std::memset(pFirst + (l.nRecords - 1) * l.nRecordSize, ' ', l.nRecordSize);
    --nLive;
    ++nRemoved;
  }
  return nRemoved;
}

}  // namespace termrt

// ---------------------------------------------------------------------------------------
// The files

BOOL CRecentListFiles::Open(int nKind) {
  if (nKind < 0 || nKind >= RECENT_FILE_COUNT) return FALSE;
  Close(nKind);
  const RECENT_FILE_LAYOUT& l = kLayouts[nKind];
  RECENT_FILE_SLOT& slot = m_slot[nKind];
  BOOL bNew = FALSE;
  HANDLE hFile = ::CreateFileA(l.pszPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    hFile = ::CreateFileA(l.pszPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    bNew = TRUE;
  }
  // Another running terminal holds the list: it keeps it, this one works on a copy.
  if (hFile != INVALID_HANDLE_VALUE && !::LockFile(hFile, 0, 0, static_cast<DWORD>(l.nSize), 0)) {
    ::CloseHandle(hFile);
    hFile = INVALID_HANDLE_VALUE;
  }
  slot.hFile = hFile;
  slot.bFileBacked = hFile != INVALID_HANDLE_VALUE;
  slot.hMapping = ::CreateFileMappingA(hFile, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(l.nSize), nullptr);
  if (slot.hMapping != nullptr)
    slot.pView = static_cast<BYTE*>(::MapViewOfFile(slot.hMapping, FILE_MAP_WRITE, 0, 0, static_cast<SIZE_T>(l.nSize)));
  if (slot.pView == nullptr) {
    Close(nKind);
    return FALSE;
  }
  if (bNew || !slot.bFileBacked || Marker(slot.pView) != termrt::kRecentMarkerClean)
    std::memset(slot.pView, ' ', l.nSize);
  else
    termrt::CheckRecentRecords(nKind, slot.pView);
  // In use from now on: only a clean close marks it valid again.
  SetMarker(slot.pView, termrt::kRecentMarkerInUse);
  if (slot.bFileBacked) ::FlushViewOfFile(slot.pView, sizeof(int));
  return TRUE;
}

void CRecentListFiles::Close(int nKind) {
  if (nKind < 0 || nKind >= RECENT_FILE_COUNT) return;
  RECENT_FILE_SLOT& slot = m_slot[nKind];
  if (slot.pView != nullptr) {
    SetMarker(slot.pView, termrt::kRecentMarkerClean);
    ::FlushViewOfFile(slot.pView, static_cast<SIZE_T>(kLayouts[nKind].nSize));
    ::UnmapViewOfFile(slot.pView);
    slot.pView = nullptr;
  }
  if (slot.hMapping != nullptr) {
    ::CloseHandle(slot.hMapping);
    slot.hMapping = nullptr;
  }
  if (slot.hFile != INVALID_HANDLE_VALUE) {
    ::UnlockFile(slot.hFile, 0, 0, static_cast<DWORD>(kLayouts[nKind].nSize), 0);
    ::CloseHandle(slot.hFile);
    slot.hFile = INVALID_HANDLE_VALUE;
  }
  slot.bFileBacked = FALSE;
}

void CRecentListFiles::CloseAll() {
  for (int i = 0; i < RECENT_FILE_COUNT; ++i) Close(i);
}

BYTE* CRecentListFiles::View(int nKind) const {
  return nKind >= 0 && nKind < RECENT_FILE_COUNT ? m_slot[nKind].pView : nullptr;
}

// ---------------------------------------------------------------------------------------
// Main-frame members

void CMainFrame::OpenRecentSymbolFiles() {
  m_RecentFiles.Open(RECENT_SYMBOLS_EXCH);
  m_RecentFiles.Open(RECENT_SYMBOLS);
}

void CMainFrame::OpenRecentScreenFile() { m_RecentFiles.Open(RECENT_SCREENS); }

void CMainFrame::CreateScreenLists() {
  if (m_pRecentScreenList != nullptr || m_pScreenList != nullptr) return;
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  auto* pRecent = new CScreenComboList;
  pRecent->Create(pDesktop, CRect(0, 0, 0, 0), kRecentScreenListID);
  pRecent->SetFileMapPtr(m_RecentFiles.View(RECENT_SCREENS));
  pRecent->LoadScreenMenuList();
  m_pRecentScreenList = pRecent;
  auto* pSearch = new CScreenComboList;
  pSearch->Create(pDesktop, CRect(0, 0, 0, 0), kSearchScreenListID);
  pSearch->LoadScreenMenuList();
  m_pScreenList = pSearch;
}

void CMainFrame::DestroyScreenLists() {
  for (CWnd** ppList : {&m_pRecentScreenList, &m_pScreenList, &m_pRecentCodeList, &m_pTotalCodeList}) {
    if (*ppList == nullptr) continue;
    if (::IsWindow((*ppList)->GetSafeHwnd())) (*ppList)->DestroyWindow();
    delete *ppList;
    *ppList = nullptr;
  }
}

// The code selectors' two shared lists: the whole code table (list mode 0) and the local
// recent symbols over their mapped file (list mode 1, loaded at creation).
void CMainFrame::CreateSymbolLists() {
  if (m_pTotalCodeList != nullptr || m_pRecentCodeList != nullptr) return;
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  auto* pTotal = new CCodeSelectList;
  if (pTotal->Create(pDesktop, CRect(0, 0, 0, 0), kTotalCodeListID, 0)) {
    pTotal->LoadTotCodeList();
    m_pTotalCodeList = pTotal;
  } else {
    delete pTotal;
  }
  auto* pRecent = new CCodeSelectList;
  pRecent->SetFileMapPtr(m_RecentFiles.View(RECENT_SYMBOLS));
  if (pRecent->Create(pDesktop, CRect(0, 0, 0, 0), kRecentCodeListID, 1))
    m_pRecentCodeList = pRecent;
  else
    delete pRecent;
}

void CMainFrame::CloseRecentFiles() { m_RecentFiles.CloseAll(); }

void* CMainFrame::GetRecentMapping(UINT nMsg) {
  switch (nMsg) {
    case WM_TIV_GET_FRAME_VALUE_A:
      return m_RecentFiles.View(RECENT_SYMBOLS);
    case WM_TIV_GET_FRAME_VALUE_B:
      return m_RecentFiles.View(RECENT_SCREENS);
    case WM_TIV_GET_FRAME_VALUE_C:
      return m_RecentFiles.View(RECENT_SYMBOLS_EXCH);
    default:
      return nullptr;
  }
}

CWnd* CMainFrame::GetCodeListWnd(UINT nMsg) {
  switch (nMsg) {
    case WM_TIV_GET_FRAME_BLOCK_A:
      return m_pTotalCodeList;
    case WM_TIV_GET_FRAME_BLOCK_B:
      return m_pRecentCodeList;
    default:
      return nullptr;
  }
}

CWnd* CMainFrame::GetScreenComboList(int nData) {
  switch (nData) {
    case 0:
      return m_pScreenList;
    case 1:
      return m_pRecentScreenList;
    default:
      return nullptr;
  }
}
