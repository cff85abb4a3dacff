#pragma once
// The menu manager's state and the helpers its sources share.
#include <cstring>
#include <new>
#include <vector>

#include "basekit/basekit.h"
#include "platform/fileread.h"
#include "symboltable/symboltable.h"

namespace symboltable_detail {

// The six tables of a menu, in the order of MAINMENU_INFO.
enum MENU_TABLE_INDEX {
  MENU_MAIN = 0,
  MENU_USER,
  MENU_MAKEUSER,
  MENU_SERVER,
  MENU_SCRIPT,
  MENU_NEWRECOMMEND,
  MENU_TABLE_COUNT
};

// One menu: the tables and the published description of them.
struct MENU_SET {
  std::vector<MAINMENU> tables[MENU_TABLE_COUNT];
  MAINMENU_INFO info = {};

  // Publishes table t anew after it changed.
  void Sync(int t);
  void Replace(int t, std::vector<MAINMENU>&& records) {
    tables[t].swap(records);
    Sync(t);
  }
  void Release(int t) {
    std::vector<MAINMENU>().swap(tables[t]);
    Sync(t);
  }
  void ReleaseAll() {
    for (int t = 0; t < MENU_TABLE_COUNT; ++t) Release(t);
  }
  bool Empty(int t) const { return tables[t].empty(); }
};

struct MENU_STATE {
  MENU_SET main;
  MENU_SET total;
  int nUserLevel = 0;
  CString strUserId;
  char chUseOption = '1';
  int bUseTotalMenu = 0;
  CString strReservedId = "BREVANTO";
  int nLoading = 0;  // loads in progress: lookups then do not load on their own
};

MENU_STATE& Menus();

// Marks a load in progress for the life of the object.
class CMenuLoading {
 public:
  CMenuLoading() { ++Menus().nLoading; }
  ~CMenuLoading() { --Menus().nLoading; }
  CMenuLoading(const CMenuLoading&) = delete;
  CMenuLoading& operator=(const CMenuLoading&) = delete;
};

// ---- Records ----

// A record of blanks.
inline MAINMENU BlankMenu() {
  MAINMENU menu;
  std::memset(&menu, ' ', sizeof(menu));
  return menu;
}

// Copies text into a blank-padded field, cut to the field on a character boundary.
void PutField(char* field, size_t size, const char* text);
inline void PutField(char* field, size_t size, const CString& text) { PutField(field, size, text.GetString()); }
#define PUT_MENU_FIELD(menu, member, text) \
  ::symboltable_detail::PutField((menu).member, sizeof((menu).member), (text))

// The screen number of a record: the first 4 identifier characters, trailing blanks removed.
inline CString ScreenNumber(const MAINMENU& menu) { return FieldText(menu.screenNo, 4, FieldTrim::TrailingPadding); }
// The leading decimal number of a fixed field (blanks before it allowed); 0 without digits.
int FieldNumber(const char* field, size_t size);


// Field n of a '|'-separated string resource; "" when it is missing.
CString StringField(UINT nID, int nField);

// Lookups: the main menu, loaded when it is empty (unless a load is under way).
bool EnsureMainMenu();
bool EnsureTotalMenu();

// The screen number text of a number, as GetMenuRecordbyID(LONG, int) forms it; "" when
// the number names no screen.
CString ScreenNumberText(LONG lNumber);

// The screen numbers listed in a section of "SysFiles\default\NewRecommendScreen.ini".
std::vector<LONG> ListedScreens(LPCSTR lpszSection);

// Whether a server menu entry may be used: not when it names a screen whose entries the
// user's level hides.
bool IsServerEntryAllowed(const MAINMENU& menu);

// Runs a loader, turning the exceptions of files, memory and the scrambler into false.
template <class Body>
bool Guarded(Body&& body) {
  try {
    return body();
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return false;
}

}  // namespace symboltable_detail
