#pragma once
// The shared recent lists of symbols and screens: three fixed-size files mapped into memory.
#include "platform/afxwin.h"
#include "terminal.h"

enum RECENT_FILE_KIND {
  RECENT_SYMBOLS_EXCH = 0,  // jongcomboGts.dat: exchange, code and name
  RECENT_SYMBOLS = 1,       // jongcombo.dat: code and name
  RECENT_SCREENS = 2,       // ScreenCombo.dat
  RECENT_FILE_COUNT = 3
};

struct RECENT_FILE_LAYOUT {
  const char* pszPath;   // relative to the program folder
  int nSize;             // mapped size
  int nFirstRecord;      // offset of the first list record
  int nRecordSize;
  int nRecords;
};

namespace termrt {
inline constexpr int kRecentMarkerClean = 1;   // written back at a clean close
inline constexpr int kRecentMarkerInUse = 0;   // open; a crash leaves it so
TERMINAL_API const RECENT_FILE_LAYOUT& RecentLayout(int nKind);
// Checks the records of an opened view against the symbol master or the menu tables:
// known records get their names refreshed, unknown ones are removed and the list closed
// up. Returns the number of records removed.
TERMINAL_API int CheckRecentRecords(int nKind, BYTE* pView);
}  // namespace termrt

// One mapped recent list.
struct RECENT_FILE_SLOT {
  HANDLE hFile = INVALID_HANDLE_VALUE;
  HANDLE hMapping = nullptr;
  BYTE* pView = nullptr;
  BOOL bFileBacked = FALSE;  // FALSE: a blank copy in memory only (file held elsewhere)
};

// The three lists; a frame that ends without CloseRecentFiles still writes them back here.
class TERMINAL_API CRecentListFiles {
 public:
  CRecentListFiles() = default;
  ~CRecentListFiles() { CloseAll(); }
  CRecentListFiles(const CRecentListFiles&) = delete;
  CRecentListFiles& operator=(const CRecentListFiles&) = delete;

  // Creates or opens the file, maps it and checks it (TRUE when a view exists).
  BOOL Open(int nKind);
  // Marks the list clean, flushes and unmaps it; closes the handles.
  void Close(int nKind);
  void CloseAll();
  BYTE* View(int nKind) const;
  const RECENT_FILE_SLOT& Slot(int nKind) const { return m_slot[nKind]; }

 private:
  RECENT_FILE_SLOT m_slot[RECENT_FILE_COUNT];
};
