// The menu tables: the user's level, visibility of entries, and the loading of the main
// menu, its side tables and the total menu.
#include <algorithm>
#include <cstdlib>

#include "menuimpl.h"

namespace symboltable_detail {

namespace {

constexpr char kUserMenuPath[] = "Table\\usermenu.tbl";
constexpr char kMakeUserMenuPath[] = "Table\\makeusermenu.tbl";
constexpr char kServerMenuPath[] = "Table\\servermenu.ini";
constexpr char kNewRecommendPath[] = "SysFiles\\default\\NewRecommendScreen.ini";
constexpr int kMakeUserSlots = 20;           // entries of the framed user-made menu
constexpr int kMaxServerMenus = 1000;        // sections "Popup_%02d" read at most
constexpr int kMaxListedScreens = 1000;      // keys of a NEW or RECOMMEND section read at most
constexpr UINT kStringMakeUserTitle = 63004;  // field 2: the user-made menu's title
constexpr UINT kStringNewRecommend = 62003;   // fields 2, 3, 4: its title and headings

struct LEVEL_CODE {
  char code[3];
  int mask;
};
constexpr LEVEL_CODE kLevels[] = {
    {"S1", 0x001}, {"S2", 0x002}, {"S3", 0x004}, {"S4", 0x008},  {"S5", 0x010},  {"C1", 0x020},
    {"C2", 0x040}, {"C3", 0x080}, {"C4", 0x100}, {"C5", 0x200}, {"C6", 0x400}, {"D1", 0x800},
};

bool MenuFileKey(LONG& key) {
  if (GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key)) return true;
  Trace("symboltable: the menu file key is missing from the scrambler settings\n");
  return false;
}

// The mask digits of a record: blanks, then hexadecimal digits.
int RecordMask(const MAINMENU& menu) {
  int mask = 0;
  size_t i = 0;
  while (i < sizeof(menu.level) && menu.level[i] == ' ') ++i;
  for (; i < sizeof(menu.level); ++i) {
    const char c = menu.level[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    mask = mask * 16 + digit;
  }
  return mask;
}

bool IsScreenEntry(const MAINMENU& menu) { return menu.kind == 'N' || menu.kind == 'W'; }

bool IsReservedUser() {
  const MENU_STATE& s = Menus();
  return !s.strReservedId.IsEmpty() && !s.strUserId.IsEmpty() && s.strUserId.CompareNoCase(s.strReservedId) == 0;
}

// Hides whole sub-menus: everything from a hidden 'P' to its matching 'X'.
void HideBlocks(std::vector<MAINMENU>& records) {
  bool hidden = false;
  int depth = 0;
  for (MAINMENU& menu : records) {
    if (!hidden) {
      if (menu.kind == 'P' && CMainMenuMan::IsViewMenu(&menu) == '1') {
        hidden = true;
        depth = 1;
        menu.viewMode = '1';
      }
      continue;
    }
    menu.viewMode = '1';
    if (menu.kind == 'P') {
      ++depth;
    } else if (menu.kind == 'X' && --depth == 0) {
      hidden = false;
    }
  }
}

// A framing record of the user-made menu.
MAINMENU MakeUserRecord(char kind) {
  MAINMENU menu = BlankMenu();
  menu.kind = kind;
  menu.division = 'U';
  std::memcpy(&menu.orderScreen, "1111", 4);
  menu.viewMode = '0';
  return menu;
}

struct LISTED_SCREENS {
  int nCount = 0;             // the section's Count, bounded
  std::vector<LONG> numbers;  // the keys that hold a number
};

LISTED_SCREENS ReadListed(LPCSTR lpszSection) {
  LISTED_SCREENS listed;
  CProfile profile(kNewRecommendPath, lpszSection);
  listed.nCount = std::clamp(profile.GetProfileIntA("Count", 0), 0, kMaxListedScreens);
  for (int i = 0; i < listed.nCount; ++i) {
    CString key;
    key.Format("%d", i);
    CString value = profile.GetProfileStringA(key, "");
    value.Trim();
    if (value.IsEmpty() || value.GetLength() > 9) continue;
    bool digits = true;
    for (int k = 0; k < value.GetLength() && digits; ++k) digits = value[k] >= '0' && value[k] <= '9';
    if (digits) listed.numbers.push_back(std::atol(value));
  }
  return listed;
}

}  // namespace

MENU_STATE& Menus() {
  static MENU_STATE state;
  return state;
}

void MENU_SET::Sync(int t) {
  const int32_t count = static_cast<int32_t>(tables[t].size());
  MAINMENU* records = tables[t].empty() ? nullptr : tables[t].data();
  switch (t) {
    case MENU_MAIN: info.nMainCount = count, info.pMainMenu = records; break;
    case MENU_USER: info.nUserCount = count, info.pUserMenu = records; break;
    case MENU_MAKEUSER: info.nMakeUserCount = count, info.pMakeUserMenu = records; break;
    case MENU_SERVER: info.nServerCount = count, info.pServerMenu = records; break;
    case MENU_SCRIPT: info.nScriptCount = count, info.pScriptMenu = records; break;
    case MENU_NEWRECOMMEND: info.nNewRecommendCount = count, info.pNewRecommendMenu = records; break;
    default: break;
  }
}

void PutField(char* field, size_t size, const char* text) {
  std::memset(field, ' ', size);
  if (text == nullptr) return;
  const char* p = text;
  while (*p != '\0') {
    const char* next = ::CharNext(p);
    if (next == p) break;
    if (static_cast<size_t>(next - text) > size) break;  // never half a character
    p = next;
  }
  std::memcpy(field, text, static_cast<size_t>(p - text));
}

int FieldNumber(const char* field, size_t size) {
  size_t i = 0;
  while (i < size && field[i] == ' ') ++i;
  bool negative = false;
  if (i < size && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  long long value = 0;
  for (; i < size && field[i] >= '0' && field[i] <= '9'; ++i) value = std::min<long long>(value * 10 + (field[i] - '0'), 0x7FFFFFFF);
  return static_cast<int>(negative ? -value : value);
}

CString StringField(UINT nID, int nField) {
  CString text;
  if (!text.LoadString(nID)) return CString();
  return ConvertStringTable(text, nField);
}

std::vector<LONG> ListedScreens(LPCSTR lpszSection) { return ReadListed(lpszSection).numbers; }

bool IsServerEntryAllowed(const MAINMENU& menu) {
  const CString number = ScreenNumber(menu);
  if (number.IsEmpty()) return true;
  MENU_SET& set = Menus().main;
  bool named = false;
  for (int t : {MENU_MAIN, MENU_USER, MENU_MAKEUSER, MENU_SCRIPT}) {
    for (MAINMENU& entry : set.tables[t]) {
      if (entry.division == 'S' || !IsScreenEntry(entry) || ScreenNumber(entry).CompareNoCase(number) != 0) continue;
      if (CMainMenuMan::IsViewMenu(&entry) == '0') return true;
      named = true;
    }
  }
  return !named;  // a screen shown to the user, or no screen at all (a server notice)
}

bool EnsureMainMenu() {
  MENU_STATE& s = Menus();
  if (!s.main.Empty(MENU_MAIN)) return true;
  if (s.nLoading > 0) return false;
  return CMainMenuMan::SetMainMenuOnMemory() == 1 && !s.main.Empty(MENU_MAIN);
}

bool EnsureTotalMenu() {
  MENU_STATE& s = Menus();
  if (!s.total.Empty(MENU_MAIN)) return true;
  if (s.nLoading > 0) return false;
  return CMainMenuMan::SetTotMenuOnMemory() == 1 && !s.total.Empty(MENU_MAIN);
}

}  // namespace symboltable_detail

using namespace symboltable_detail;

CString MenuTableFilePath() { return IsKoreanVersion() == 'C' ? "Table\\menu_china.tbl" : "Table\\menu.tbl"; }

BOOL ReadMenuTableFile(LPCSTR lpszPath, std::vector<MAINMENU>& records) {
  records.clear();
  const bool read = Guarded([&] {
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return false;
    const ULONGLONG count = file.GetLength() / sizeof(MAINMENU);
    if (count < 1) return false;
    if (count > kMaxMenuTableRecords) {
      Trace("symboltable: %s is too large for a menu table\n", lpszPath);
      return false;
    }
    int32_t header = 0;
    if (platform::ReadToFill(file, &header, sizeof(header)) < sizeof(header)) return false;
    std::vector<MAINMENU> block(static_cast<size_t>(count));
    const ULONGLONG bytes = count * sizeof(MAINMENU);
    if (platform::ReadToFill(file, block.data(), bytes) < bytes) return false;
    LONG key = 0;
    if (!MenuFileKey(key)) return false;
    DataSecurity(reinterpret_cast<unsigned char*>(block.data()), static_cast<int>(bytes), key, 0);
    records.swap(block);
    return true;
  });
  if (!read) records.clear();
  return read ? TRUE : FALSE;
}

// ---- The user -------------------------------------------------------------------------------

CMainMenuMan::~CMainMenuMan() {
  Menus().bUseTotalMenu = 0;
  Menus().total.ReleaseAll();
}

void CMainMenuMan::ConvUserLevel(LPCSTR lpszLevel) {
  MENU_STATE& s = Menus();
  s.nUserLevel = 0;
  s.strUserId.Empty();
  if (lpszLevel == nullptr || lpszLevel[0] == '\0' || lpszLevel[1] == '\0') return;
  for (const LEVEL_CODE& level : kLevels)
    if (lpszLevel[0] == level.code[0] && lpszLevel[1] == level.code[1]) s.nUserLevel = level.mask;
  char id[16];
  PutField(id, 15, lpszLevel + 2);
  s.strUserId = FieldText(id, 15, FieldTrim::TrailingPadding);
}

void CMainMenuMan::ConvUseOption(char chOption) { Menus().chUseOption = chOption; }

void CMainMenuMan::SetReservedUserId(LPCSTR lpszUserId) {
  CString id(lpszUserId != nullptr ? lpszUserId : "BREVANTO");
  id.Trim();
  Menus().strReservedId = id;
}

int CMainMenuMan::GetUserLevel() { return Menus().nUserLevel; }
CString CMainMenuMan::GetUserId() { return Menus().strUserId; }
CString CMainMenuMan::GetReservedUserId() { return Menus().strReservedId; }

// ---- Visibility -----------------------------------------------------------------------------

int CMainMenuMan::CheckUserLevel(MAINMENU* pMenu) {
  if (pMenu == nullptr) return 0;
  if (Menus().chUseOption == '0' && pMenu->optionScreen == '1' && pMenu->futureScreen == '0') return 0;
  return (RecordMask(*pMenu) & Menus().nUserLevel) != 0 ? 1 : 0;
}

char CMainMenuMan::IsViewMenu(MAINMENU* pMenu) {
  if (pMenu == nullptr) return '1';
  switch (pMenu->viewMode) {
    case '0':
      if (IsScreenEntry(*pMenu) && pMenu->division != 'U') return CheckUserLevel(pMenu) ? '0' : '1';
      return '0';
    case '1':
    case '2':
      return pMenu->viewMode;
    case '3':
      return CheckUserLevel(pMenu) ? '0' : '1';
    case '4':
      return CheckUserLevel(pMenu) ? '0' : '2';
    default:
      return CheckUserLevel(pMenu) && IsReservedUser() ? '0' : '1';
  }
}

int CMainMenuMan::IsExecuteMenu(MAINMENU* pMenu) {
  if (pMenu == nullptr) return 0;
  if (pMenu->division == 'S') return IsServerEntryAllowed(*pMenu) ? 1 : 0;
  return IsViewMenu(pMenu) == '0' && IsScreenEntry(*pMenu) ? 1 : 0;
}

// ---- The main menu --------------------------------------------------------------------------

int CMainMenuMan::SetMainMenuOnMemory() {
  MENU_STATE& s = Menus();
  ResetMainMenuOnMemory();
  bool loaded;
  {
    CMenuLoading loading;
    loaded = Guarded([&] {
      std::vector<MAINMENU> records;
      if (!ReadMenuTableFile(MenuTableFilePath(), records)) return false;
      HideBlocks(records);
      s.main.Replace(MENU_MAIN, std::move(records));
      LoadUserMenu();
      LoadMakeUserMenu();
      LoadServerMenu();
      if (s.nUserLevel == MENU_LEVEL_S1 || s.nUserLevel == MENU_LEVEL_C1) LoadScriptList(0);
      LoadNewRecommendMenu();
      return true;
    });
  }
  if (!loaded) ResetMainMenuOnMemory();
  ReSetTotMenuOnMemory();
  return loaded ? 1 : 0;
}

void CMainMenuMan::ResetMainMenuOnMemory() { Menus().main.ReleaseAll(); }

MAINMENU_INFO* CMainMenuMan::GetMainMenuInfo() { return &Menus().main.info; }

int CMainMenuMan::LoadUserMenu() {
  MENU_SET& set = Menus().main;
  CFile file;
  if (!file.Open(kUserMenuPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return 0;
  set.Release(MENU_USER);
  const bool loaded = Guarded([&] {
    const ULONGLONG count = file.GetLength() / sizeof(MAINMENU);
    if (count < 1 || count > kMaxMenuTableRecords) return false;
    std::vector<MAINMENU> records(static_cast<size_t>(count));
    const ULONGLONG bytes = count * sizeof(MAINMENU);
    if (platform::ReadToFill(file, records.data(), bytes) < bytes) return false;
    set.Replace(MENU_USER, std::move(records));
    return true;
  });
  return loaded ? 1 : 0;
}

int CMainMenuMan::LoadMakeUserMenu() {
  MENU_SET& set = Menus().main;
  set.Release(MENU_MAKEUSER);
  std::vector<MAINMENU> stored;
  const bool read = Guarded([&] {
    CFile file;
    if (!file.Open(kMakeUserMenuPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return true;
    const ULONGLONG length = file.GetLength();
    int32_t header = 0;
    if (length < sizeof(header) || platform::ReadToFill(file, &header, sizeof(header)) < sizeof(header) || header < 1) return true;
    const ULONGLONG count = length / sizeof(MAINMENU);
    if (count > kMaxMenuTableRecords) return false;
    if (count == 0) return true;
    stored.resize(static_cast<size_t>(count));
    const ULONGLONG bytes = count * sizeof(MAINMENU);
    if (platform::ReadToFill(file, stored.data(), bytes) < bytes) return false;
    LONG key = 0;
    if (!MenuFileKey(key)) return false;
    DataSecurity(reinterpret_cast<unsigned char*>(stored.data()), static_cast<int>(bytes), key, 0);
    for (MAINMENU& menu : stored) menu.viewMode = '0';
    return true;
  });
  if (!read) return 0;
  if (stored.size() >= kMakeUserSlots + 2) {
    set.Replace(MENU_MAKEUSER, std::move(stored));
    return 1;
  }

  return Guarded([&] {
    std::vector<MAINMENU> framed;
    framed.reserve(kMakeUserSlots + 2);
    MAINMENU head = MakeUserRecord('P');
    PUT_MENU_FIELD(head, title, StringField(kStringMakeUserTitle, 2));
    framed.push_back(head);
    int placeholder = 0;
    for (int slot = 0; slot < kMakeUserSlots; ++slot) {
      if (static_cast<size_t>(slot) < stored.size()) {
        MAINMENU entry = stored[slot];
        entry.division = 'U';
        entry.viewMode = '0';
        framed.push_back(entry);
      } else {
        MAINMENU entry = MakeUserRecord('N');
        CString number;
        number.Format("%04d", ++placeholder);
        PUT_MENU_FIELD(entry, screenNo, number);
        framed.push_back(entry);
      }
    }
    framed.push_back(MakeUserRecord('X'));
    set.Replace(MENU_MAKEUSER, std::move(framed));
    return true;
  }) ? 1 : 0;
}

int CMainMenuMan::LoadServerMenu() {
  MENU_SET& set = Menus().main;
  set.Release(MENU_SERVER);
  return Guarded([&] {
    const int count = CProfile(kServerMenuPath, "count").GetProfileIntA("count", 0);
    if (count <= 0) return false;
    if (count > kMaxServerMenus) Trace("symboltable: %s names %d menus, read %d\n", kServerMenuPath, count, kMaxServerMenus);
    std::vector<MAINMENU> records;
    for (int j = 0; j < std::min(count, kMaxServerMenus); ++j) {
      CString section;
      section.Format("Popup_%02d", j);
      CProfile profile(kServerMenuPath, section);
      MAINMENU menu = BlankMenu();
      PUT_MENU_FIELD(menu, title, profile.GetProfileStringA("Name", ""));
      PUT_MENU_FIELD(menu, screenNo, profile.GetProfileStringA("ID", ""));
      menu.division = 'S';
      menu.viewMode = '1';  // never drawn in menus, opened by number
      records.push_back(menu);
    }
    set.Replace(MENU_SERVER, std::move(records));
    return true;
  }) ? 1 : 0;
}

int CMainMenuMan::LoadNewRecommendMenu() {
  MENU_STATE& s = Menus();
  s.main.Release(MENU_NEWRECOMMEND);
  // The entries are copies of menu records: the main menu first.
  if (s.nLoading == 0 && !EnsureMainMenu()) return 0;
  CMenuLoading loading;
  return Guarded([&] {
    const LISTED_SCREENS fresh = ReadListed("NEW");
    const LISTED_SCREENS recommended = ReadListed("RECOMMEND");
    if (fresh.nCount == 0 && recommended.nCount == 0) return false;
    CString mask;
    mask.Format("%3x", s.nUserLevel);
    std::vector<MAINMENU> menu;
    auto frame = [&](char kind, const CString& title, char mark) {
      MAINMENU record = BlankMenu();
      record.kind = kind;
      PUT_MENU_FIELD(record, title, title);
      record.viewMode = '0';
      PUT_MENU_FIELD(record, level, mask);
      record.newMark = mark;
      menu.push_back(record);
    };
    auto copies = [&](const LISTED_SCREENS& listed) {
      for (LONG number : listed.numbers)
        if (MAINMENU* record = GetMenuRecordbyID(number, 0)) menu.push_back(*record);
    };
    frame('P', StringField(kStringNewRecommend, 2), ' ');
    if (fresh.nCount > 0) {
      frame('E', StringField(kStringNewRecommend, 3), 'N');
      copies(fresh);
      frame('S', CString(), ' ');
    }
    if (recommended.nCount > 0) {
      frame('E', StringField(kStringNewRecommend, 4), 'R');
      copies(recommended);
    }
    frame('X', CString(), ' ');
    if (menu.size() > 5) s.main.Replace(MENU_NEWRECOMMEND, std::move(menu));
    return true;
  }) ? 1 : 0;
}

void CMainMenuMan::ResetUserMenu() { Menus().main.Release(MENU_USER); }
void CMainMenuMan::ResetMakeUserMenu() { Menus().main.Release(MENU_MAKEUSER); }
void CMainMenuMan::ResetServerMenu() { Menus().main.Release(MENU_SERVER); }
void CMainMenuMan::ReSetNewRecommendMenu() { Menus().main.Release(MENU_NEWRECOMMEND); }

// ---- The total menu -------------------------------------------------------------------------

int CMainMenuMan::SetTotMenuOnMemory() {
  MENU_STATE& s = Menus();
  ReSetTotMenuOnMemory();
  if (!s.total.Empty(MENU_MAIN)) return 1;
  // Building its user-built screen list consults the main menu: load that first, so no
  // load of the main menu (which releases the total menu) runs in the middle of this one.
  if (s.nLoading == 0) EnsureMainMenu();
  CMenuLoading loading;
  const bool loaded = Guarded([&] {
    std::vector<MAINMENU> records;
    if (!ReadMenuTableFile(MenuTableFilePath(), records)) return false;
    s.total.Replace(MENU_MAIN, std::move(records));
    LoadScriptList(1);
    CheckTotNewRecommendMenu();
    return true;
  });
  if (!loaded) s.total.ReleaseAll();
  return loaded ? 1 : 0;
}

void CMainMenuMan::ReSetTotMenuOnMemory() {
  if (Menus().bUseTotalMenu) return;
  Menus().total.ReleaseAll();
}

MAINMENU_INFO* CMainMenuMan::GetTotMainMenuInfo() { return &Menus().total.info; }

void CMainMenuMan::SetUseTotalMenu(int bUse) { Menus().bUseTotalMenu = bUse; }

int CMainMenuMan::CheckTotNewRecommendMenu() {
  Guarded([] {
    const std::pair<const char*, char> marks[] = {{"NEW", 'N'}, {"RECOMMEND", 'R'}};
    for (const auto& [section, mark] : marks) {
      for (LONG number : ListedScreens(section)) {
        const CString text = ScreenNumberText(number);
        if (MAINMENU* record = text.IsEmpty() ? nullptr : GetTotMenuRecordbyID(text, 1)) record->newMark = mark;
      }
    }
    return true;
  });
  return 1;
}

int CMainMenuMan::CompareMenu() {
  MENU_STATE& s = Menus();
  Guarded([&] {
    std::vector<MAINMENU>& table = s.main.tables[MENU_MAIN];
    for (size_t i = 0; i < table.size(); ++i) {
      MAINMENU& entry = table[i];
      if (!IsScreenEntry(entry)) continue;
      const CString number = ScreenNumber(entry);
      MAINMENU* total = number.IsEmpty() ? nullptr : GetTotMenuRecordbyID(number, 0);
      if (total == nullptr) {
        entry.viewMode = '1';
        continue;
      }
      char title[sizeof(entry.title)];
      std::memcpy(title, entry.title, sizeof(title));
      entry = *total;
      std::memcpy(entry.title, title, sizeof(title));
    }
    return true;
  });
  return 1;
}
