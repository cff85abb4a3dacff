// Lookups over the menu tables, and the user-built screens of ".\map\Builder".
#include <algorithm>
#include <initializer_list>

#include "menuimpl.h"
#include "platform/msxml.h"

namespace symboltable_detail {

namespace {

// Finds menu records by number, title, dialog or group, and builds menu records for the screen
// definitions users have made. A lookup normalises its key, has the menu loaded if need be, and
// walks a fixed order of tables where the first match wins. The records returned are pointers into
// those tables, so they hold until the table is replaced or released. LoadScriptList turns
// definition files into a table of the same shape, which the number and title lookups then search
// like the others.
constexpr char kScreenDefPath[] = ".\\SysFiles\\default\\ScreenDef.ini";
constexpr char kBuilderPattern[] = ".\\map\\Builder\\*.qsf";
constexpr char kUserMenuPattern[] = ".\\sysfiles\\User\\menu\\*.tbl";
constexpr UINT kStringScriptTitle = 62003;  // field 1: the user-built screens' menu title
// 16 << 20 is 16777216 bytes. The limit also keeps the length within the int that ReadDecryptXML
// passes on.
constexpr ULONGLONG kMaxDefinitionBytes = 16u << 20;

// The tables of the main-menu lookups, in search order.
constexpr int kMainSearch[] = {MENU_MAIN, MENU_USER, MENU_MAKEUSER, MENU_SERVER, MENU_SCRIPT};
// The script table is left out: LoadScriptList gives its records division 'B' or none, while a
// dialog has 'D'.
constexpr int kDialogSearch[] = {MENU_MAIN, MENU_USER, MENU_MAKEUSER, MENU_SERVER};
constexpr int kTotalSearch[] = {MENU_MAIN, MENU_SCRIPT};

// A lookup's text: trailing blanks removed.
CString Key(LPCSTR lpszText) {
  CString key(lpszText != nullptr ? lpszText : "");
  // The record fields are compared without their trailing padding, so the key must lose its own;
  // leading blanks still count.
  key.TrimRight(' ');
  return key;
}

// A 4-digit screen number: the only text that names a definition file.
bool IsFileNumber(const CString& text) {
  if (text.GetLength() != 4) return false;
  for (int i = 0; i < 4; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// The answer is the character '1', not the number 1.
bool Hidden(MAINMENU& menu) { return CMainMenuMan::IsViewMenu(&menu) == '1'; }

// Whether a record of table t counts for the main-menu lookups: hidden records never,
// except server menu entries, which count when they name no screen hidden from the user.
bool Counts(int t, MAINMENU& menu) {
  if (t == MENU_SERVER) return IsServerEntryAllowed(menu);
  return !Hidden(menu);
}

// The match also receives the table number, because Counts judges server entries by another rule.
template <size_t N, class Match>
MAINMENU* FindIn(MENU_SET& set, const int (&tables)[N], Match&& match) {
  for (int t : tables)
    for (MAINMENU& menu : set.tables[t])
      if (match(t, menu)) return &menu;
  return nullptr;
}

// Runs a lookup of the main menu; an error releases the main menu and gives fallback.
template <class Result, class Body>
Result MainLookup(Result fallback, Body&& body) {
  try {
    if (!EnsureMainMenu()) return fallback;
    return body();
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  // Reached only after an exception. The next lookup then finds the menu empty and loads it anew,
  // but records handed out earlier are no longer valid.
  CMainMenuMan::ResetMainMenuOnMemory();
  return fallback;
}

std::vector<CString> ListFiles(LPCSTR lpszPattern, LPCSTR lpszExtension) {
  std::vector<CString> names;
  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(lpszPattern, &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const CString name(data.cFileName);
    // The extension is tested again because a Windows pattern with a three-letter extension can
    // also match longer ones.
    if (name.GetLength() > 4 && name.Right(4).CompareNoCase(lpszExtension) == 0) names.push_back(name);
  } while (::FindNextFile(find, &data));
  ::FindClose(find);
  // Sorting makes the result independent of the order in which the folder lists its files.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  return names;
}

}  // namespace

// Up to 9999 the number is padded, so 101 gives "0101". From 10000 to 63999 it is padded to six
// digits and cut to four, so 12345 becomes "012345" and then "0123".
CString ScreenNumberText(LONG lNumber) {
  CString text;
  if (lNumber < 0) return text;
  if (lNumber < 10000) {
    text.Format("%04d", static_cast<int>(lNumber));
  } else if (lNumber < 64000) {
    text.Format("%06d", static_cast<int>(lNumber));
    text = text.Left(4);
  } else {
    text.Format("%d", static_cast<int>(lNumber));
    // Six-digit numbers also keep their first four digits: 123456 gives "1234".
    if (text.GetLength() == 6) return text.Left(4);
    CString dialog;
    // What remains is an offset from 64000: 64005 asks for dialog "05". From 64100 on the text has
    // more than two digits, which GetDialogID answers with "". The call may load the main menu.
    dialog.Format("%02d", static_cast<int>(lNumber - 64000));
    text = CMainMenuMan::GetDialogID(dialog);
  }
  return text;
}

}  // namespace symboltable_detail

using namespace symboltable_detail;

// ---- Lookups --------------------------------------------------------------------------------

MAINMENU* CMainMenuMan::GetMenuRecordbyID(LPCSTR lpszScreenNo) {
  const CString key = Key(lpszScreenNo);
  if (key.IsEmpty()) return nullptr;
  return MainLookup<MAINMENU*>(nullptr, [&] {
    return FindIn(Menus().main, kMainSearch, [&](int t, MAINMENU& menu) {
      // A record that does not count does not end the search, so a later table can still supply a
      // usable one with the same number.
      return ScreenNumber(menu).CompareNoCase(key) == 0 && Counts(t, menu);
    });
  });
}

MAINMENU* CMainMenuMan::GetMenuRecordbyID(LONG lScreenNo, int bTotal) {
  const CString text = ScreenNumberText(lScreenNo);
  if (text.IsEmpty()) return nullptr;
  return bTotal ? GetTotMenuRecordbyID(text, 0) : GetMenuRecordbyID(text);
}

MAINMENU* CMainMenuMan::GetTotMenuRecordbyID(LPCSTR lpszScreenNo, int bAll) {
  const CString key = Key(lpszScreenNo);
  if (key.IsEmpty()) return nullptr;
  try {
    if (!EnsureTotalMenu()) return nullptr;
    return FindIn(Menus().total, kTotalSearch, [&](int, MAINMENU& menu) {
      // bAll lets hidden records through. Unlike the main-menu lookups, an error here does not
      // release the menu.
      return ScreenNumber(menu).CompareNoCase(key) == 0 && (bAll || !Hidden(menu));
    });
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

MAINMENU* CMainMenuMan::GetMenuRecordbyName(LPCSTR lpszTitle) {
  const CString key = Key(lpszTitle);
  if (key.IsEmpty()) return nullptr;
  return MainLookup<MAINMENU*>(nullptr, [&] {
    return FindIn(Menus().main, kMainSearch, [&](int, MAINMENU& menu) {
      // Takes records that can be executed and does not test whether they are hidden;
      // GetViewMenuRecordbyName tests that instead.
      return IsExecuteMenu(&menu) && FieldText(menu.title, sizeof(menu.title), FieldTrim::TrailingPadding).CompareNoCase(key) == 0;
    });
  });
}

MAINMENU* CMainMenuMan::GetViewMenuRecordbyName(LPCSTR lpszTitle) {
  const CString key = Key(lpszTitle);
  if (key.IsEmpty()) return nullptr;
  return MainLookup<MAINMENU*>(nullptr, [&] {
    return FindIn(Menus().main, kMainSearch, [&](int t, MAINMENU& menu) {
      return FieldText(menu.title, sizeof(menu.title), FieldTrim::TrailingPadding).CompareNoCase(key) == 0 && Counts(t, menu);
    });
  });
}

CString CMainMenuMan::GetDialogID(LPCSTR lpszDialogNo) {
  const CString key(lpszDialogNo != nullptr ? lpszDialogNo : "");
  // The key is not padded or trimmed, so "7" finds nothing where "07" may.
  if (key.GetLength() != 2) return CString();
  return MainLookup<CString>(CString(), [&] {
    MAINMENU* found = FindIn(Menus().main, kDialogSearch, [&](int, MAINMENU& menu) {
      // A dialog record carries its two-character number behind the four of the screen number:
      // with "123407", dialog "07" gives "1234".
      return menu.division == 'D' && CString(menu.screenNo + 4, 2).CompareNoCase(key) == 0;
    });
    return found ? ScreenNumber(*found) : CString();
  });
}

int CMainMenuMan::GetDialogRealID(LONG lResourceNo) {
  if (lResourceNo < 64000) return 0;
  CString dialog;
  dialog.Format("%02d", static_cast<int>(lResourceNo - 64000));
  const CString number = GetDialogID(dialog);
  // An unknown dialog gives an empty text and so 0.
  return FieldNumber(number.GetString(), static_cast<size_t>(number.GetLength()));
}

CString CMainMenuMan::GetScreenIDNamebyGroupMode(char chGroup, char chMode, MAINMENU& menu) {
  if (chGroup == ' ' || chGroup == '\0') return CString();  // entries without a group form none
  return MainLookup<CString>(CString(), [&] {
    for (MAINMENU& entry : Menus().main.tables[MENU_MAIN]) {
      if (entry.groupNo != chGroup || entry.groupMode != chMode || !IsExecuteMenu(&entry)) continue;
      // The caller's record is filled on a match alone and otherwise keeps its content. The title
      // in the returned text keeps its padding blanks.
      menu = entry;
      return FieldText(entry.screenNo, sizeof(entry.screenNo), FieldTrim::TrailingPadding) + "|" +
             CString(entry.title, static_cast<int>(sizeof(entry.title)));
    }
    return CString();
  });
}

CString CMainMenuMan::GetScreenIDNamebyGroupMode(LPCSTR lpszGroup, char chMode, MAINMENU& menu) {
  if (lpszGroup == nullptr || *lpszGroup == '\0') return CString();
  CString value = CProfile(kScreenDefPath, "Screen Group Index").GetProfileStringA(lpszGroup, "");
  value.Trim();
  if (value.IsEmpty()) return CString();
  // Just the first character of the configured value is used as the group.
  return GetScreenIDNamebyGroupMode(value[0], chMode, menu);
}

CString CMainMenuMan::GetMenuTitle(MAINMENU* pMenu, int bWithNumber) {
  if (pMenu == nullptr) return CString();
  const CString title = FieldText(pMenu->title, sizeof(pMenu->title), FieldTrim::TrailingPadding);
  if (!bWithNumber) return title;
  // The four characters are taken as they stand, so the part before the bar has a fixed width, as
  // in "0101|Quotes".
  return CString(pMenu->screenNo, 4) + "|" + title;
}

int CMainMenuMan::GetScreenSize(MAINMENU* pMenu, int& nWidth, int& nHeight) {
  if (pMenu == nullptr) return 0;
  // A field without digits gives 0. For a null record both outputs are left untouched.
  nWidth = FieldNumber(pMenu->width, sizeof(pMenu->width));
  nHeight = FieldNumber(pMenu->height, sizeof(pMenu->height));
  return 1;
}

int CMainMenuMan::GetScreenOpt(MAINMENU* pMenu, int nMask) {
  if (pMenu == nullptr) return 0;
  // Without the cast, an option byte with its top bit set could turn negative and set higher bits
  // in the result. Options 0x0F with mask 0x03 give 0x03.
  return static_cast<unsigned char>(pMenu->screenOpt) & nMask;
}

int CMainMenuMan::GetScreenDefID(MAINMENU* pMenu) {
  if (pMenu == nullptr) return 0;
  return FieldNumber(pMenu->screenDefID, sizeof(pMenu->screenDefID));
}

int CMainMenuMan::GetMenuGroupList(CStringArray* pNames) {
  if (pNames == nullptr) return 0;
  pNames->RemoveAll();
  for (const CString& name : ListFiles(kUserMenuPattern, ".tbl")) pNames->Add(name.Left(name.GetLength() - 4));
  return 1;
}

// ---- User-built screens ---------------------------------------------------------------------

int CMainMenuMan::LoadScriptList(int bTotal) {
  // Files the main menu lists already are skipped: the main menu first, and no load of it
  // in the middle of this one.
  if (Menus().nLoading == 0) EnsureMainMenu();
  // From here on GetMenuRecordbyID in the loop searches what is loaded and does not start another
  // load.
  CMenuLoading loading;
  MENU_SET& set = bTotal ? Menus().total : Menus().main;
  // A new list replaces the old: files already listed are not taken for menu entries.
  set.Release(MENU_SCRIPT);
  // Built aside and swapped in when complete, so an error leaves the released table empty rather
  // than half filled.
  std::vector<MAINMENU> list;
  const bool built = Guarded([&] {
    const std::vector<CString> files = ListFiles(kBuilderPattern, ".qsf");
    int definition = CProfile(kScreenDefPath, "Screen ID").GetProfileIntA("ID_SCREEN_SCRIPT", 0);
    // The number has to fit the four digits it is formatted to.
    if (definition < 0 || definition > 9999) definition = 0;
    CString definitionText;
    definitionText.Format("%04d", definition);
    // Without files the table stays empty and gets no frame records either.
    if (files.empty()) return true;

    // The list is enclosed by two records without a screen number: 'P' with the title opens it and
    // 'X' closes it.
    auto frame = [&](char kind, const CString& title) {
      MAINMENU menu = BlankMenu();
      menu.kind = kind;
      PUT_MENU_FIELD(menu, title, title);
      menu.viewMode = '0';
      PUT_MENU_FIELD(menu, level, "FFF");
      list.push_back(menu);
    };
    frame('P', StringField(kStringScriptTitle, 1));
    for (const CString& file : files) {
      // Four digits and ".qsf" make 8 characters.
      if (file.GetLength() != 8) continue;
      const CString number = file.Left(4);
      if (!IsFileNumber(number)) continue;
      MAINMENU* listed = GetMenuRecordbyID(number);
      // Only a listed record of division 'B' makes the file a duplicate; the same number under
      // another division does not keep it out.
      if (listed != nullptr && listed->division == 'B') continue;
      MAINMENU menu = BlankMenu();
      menu.kind = 'N';
      menu.division = 'B';
      PUT_MENU_FIELD(menu, screenNo, number);
      const CString name = GetScriptFormName(number);
      // A definition that cannot be read, or has no name, is still listed, with its number as the
      // title.
      PUT_MENU_FIELD(menu, title, name.IsEmpty() ? number : name);
      PUT_MENU_FIELD(menu, width, "500 ");
      PUT_MENU_FIELD(menu, height, "400 ");
      menu.viewMode = '0';
      PUT_MENU_FIELD(menu, level, "FFF");
      menu.screenOpt = 0x0F;
      PUT_MENU_FIELD(menu, screenDefID, definitionText);
      // BlankMenu filled the field with blanks, so zero has to be set expressly.
      menu.image = 0;
      list.push_back(menu);
    }
    frame('X', CString());
    return true;
  });
  if (built) set.Replace(MENU_SCRIPT, std::move(list));
  // The result is 1 even when building failed; the table is then empty.
  return 1;
}

void CMainMenuMan::ResetScriptList(int bTotal) { (bTotal ? Menus().total : Menus().main).Release(MENU_SCRIPT); }

CString CMainMenuMan::GetScriptFormName(LPCSTR lpszScreenNo) {
  const CString number(lpszScreenNo != nullptr ? lpszScreenNo : "");
  if (!IsFileNumber(number)) return CString();
  CString name;
  try {
    IXMLDOMDocument2Ptr document;
    if (FAILED(document.CreateInstance(CLSID_DOMDocument30)) || document == nullptr) return CString();
    // Loading has to be synchronous, as the nodes are read right after it.
    document->Putasync(VARIANT_FALSE);
    CString path;
    path.Format(".\\map\\Builder\\%s.qsf", number.GetString());
    if (!ReadDecryptXML(document, path)) return CString();
    IXMLDOMNodePtr node = document->selectSingleNode("Form");
    if (node == nullptr) return CString();
    IXMLDOMElementPtr form = node;
    if (form == nullptr) return CString();
    _variant_t value = form->getAttribute("FormName");
    // A missing attribute comes back as a null variant, not as a string, and leaves the name
    // empty.
    if (value.vt == VT_BSTR) name = static_cast<const char*>(_bstr_t(value));
  } catch (const _com_error&) {
    name.Empty();
  } catch (CException* e) {
    e->Delete();
    name.Empty();
  }
  return name;
}

int CMainMenuMan::ReadDecryptXML(IXMLDOMDocument2* pDocument, LPCSTR lpszPath) {
  if (pDocument == nullptr || lpszPath == nullptr) return 0;
  CFile file;
  if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return 0;
  std::vector<char> text;
  const bool read = Guarded([&] {
    const ULONGLONG length = file.GetLength();
    if (length == 0 || length > kMaxDefinitionBytes) return false;
    // The extra byte ends the text with a NUL, which the conversion to _bstr_t below needs.
    text.assign(static_cast<size_t>(length) + 1, '\0');
    // A file that yields fewer bytes than its length is refused rather than parsed in part.
    if (platform::ReadToFill(file, text.data(), length) < length) return false;
    CZMCLibrary().Encryption(text.data(), static_cast<int>(length), 0);
    return true;
  });
  if (!read) return 0;
  _bstr_t xml(text.data());
  VARIANT_BOOL parsed = VARIANT_FALSE;
  const HRESULT hr = pDocument->loadXML(xml, &parsed);
  // loadXML reports malformed text with S_FALSE, which SUCCEEDED accepts, so the parse flag must
  // be tested too.
  return SUCCEEDED(hr) && parsed == VARIANT_TRUE ? 1 : 0;
}
