// The short-name tables and their files.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "navigator/shortnames.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kSection[] = "ShortName";
constexpr char kCountKey[] = "ShortName_Count";
// Passed to GetShortString for every name the tables hand out.
constexpr UINT kShortBytes = 8;
// Screens have four-digit numbers: no table holds more entries than there are screens.
constexpr int kMaxEntries = 10000;

CString Cut(const CString& strName) { return GetShortString(strName, kShortBytes, 0); }

// Serves two purposes: the position of an entry in the file and the number of a screen in a
// lookup. Four digits are a minimum, so 7 gives "0007" while 12345 keeps its five.
CString KeyOf(int n) {
  CString key;
  key.Format("%04d", n);
  return key;
}

// "number|name" split at the first '|'.
void Split(const CString& strValue, CString& strNumber, CString& strName) {
  // The first bar decides, so "0101|A|B" gives "0101" and "A|B". Without a bar the whole value is
  // the number and the name stays empty.
  const int nBar = strValue.Find('|');
  strNumber = nBar < 0 ? strValue : strValue.Left(nBar);
  strName = nBar < 0 ? CString() : strValue.Mid(nBar + 1);
}

// One past the highest all-digit key of the section (at most kMaxEntries): a count read
// from the file reads no further than the keys the file holds, whatever number it names.
int KeyBound(const CString& strPath) {
  std::vector<char> names(1 << 16);
  for (;;) {
    // A null key name makes the call return the names of the section's keys, each ended by a NUL,
    // with one more NUL after the last.
    const DWORD n = ::GetPrivateProfileString(kSection, nullptr, "", names.data(), static_cast<DWORD>(names.size()), strPath);
    // A list that did not fit returns the buffer size less two, so a smaller result is complete.
    // Otherwise the buffer grows fourfold from 64 KB until it reaches 16 MB, where the loop stops
    // with what it has.
    if (n + 2 < names.size() || names.size() >= (1u << 24)) break;
    names.resize(names.size() * 4);
  }
  int nBound = 0;
  for (const char* p = names.data(); *p != '\0'; p += std::strlen(p) + 1) {
    const size_t len = std::strlen(p);
    // The count key falls out here because it is not made of digits. Nine digits at most keep atoi
    // and the added one within an int.
    if (len == 0 || len > 9 || std::strspn(p, "0123456789") != len) continue;
    // Keys "0000" and "0041" give a bound of 42; gaps between them do not lower it.
    nBound = std::max(nBound, std::min(std::atoi(p) + 1, kMaxEntries));
  }
  return nBound;
}

// A missing, zero or negative count returns without scanning the section. A count of 500 over a
// highest key of "0041" comes back as 42.
int EntryCount(CProfile& profile, const CString& strPath) {
  const int nCount = profile.GetProfileIntA(kCountKey, 0);
  return nCount <= 0 ? nCount : std::min(nCount, KeyBound(strPath));
}

}  // namespace

CShortScreenName::CShortScreenName() = default;

CShortScreenName::~CShortScreenName() { ClearNameTable(); }

// Built from the current directory at each call, so a change of directory between loading and
// saving changes the file that is meant.
CString CShortScreenName::UserFilePath() { return GetCurrentDirectoryA() + "\\SysFiles\\user\\ShortName.ini"; }

CString CShortScreenName::DefaultFilePath() { return GetCurrentDirectoryA() + "\\SysFiles\\default\\ShortName.ini"; }

// The loaders append, so the tables must be emptied first or a second call would double each
// entry.
void CShortScreenName::InitData() {
  ClearNameTable();
  MakeDefShortTable(DefaultFilePath());
  MakeUserShortTable(UserFilePath());
}

void CShortScreenName::ResetNameTable() {
  ClearNameTable();
  InitData();
}

void CShortScreenName::ClearNameTable() {
  m_user.clear();
  m_default.clear();
}

void CShortScreenName::MakeUserShortTable(CString strPath) {
  CProfile profile(strPath, kSection);
  const int nCount = EntryCount(profile, strPath);
  for (int i = 0; i < nCount; ++i) {
    CString number, name;
    // A key missing below the count reads as an empty string, whose number is 0 as well, so a gap
    // in the numbering also ends the user table.
    Split(profile.GetProfileStringA(KeyOf(i), ""), number, name);
    // A user entry without a number ends the table.
    if (std::atol(number) == 0) break;
    m_user.emplace_back(number, Cut(name));
  }
}

void CShortScreenName::MakeDefShortTable(CString strPath) {
  CProfile profile(strPath, kSection);
  const int nCount = EntryCount(profile, strPath);
  if (nCount <= 0) {
    // Generation depends on the file being absent: one that exists with a count of zero leaves the
    // default table empty and is not rewritten.
    if (::GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES) GenerateDefaultTable(strPath);
    return;
  }
  for (int i = 0; i < nCount; ++i) {
    CString number, name;
    Split(profile.GetProfileStringA(KeyOf(i), ""), number, name);
    if (std::atol(number) == 0) continue;  // skipped; reading goes on
    m_default.emplace_back(number, Cut(name));
  }
}

void CShortScreenName::GenerateDefaultTable(const CString& strPath) {
  // The main frame asks before the log-in has loaded the menu: load it as the lookups do,
  // and write nothing without one, so that an empty file does not stand for good.
  MAINMENU_INFO* pInfo = CMainMenuMan::GetMainMenuInfo();
  if (pInfo == nullptr || pInfo->nMainCount <= 0) {
    CMainMenuMan::SetMainMenuOnMemory();
    pInfo = CMainMenuMan::GetMainMenuInfo();
  }
  if (pInfo == nullptr || pInfo->nMainCount <= 0) return;
  CProfileWriter writer(strPath);
  int nEntries = 0;
  writer.WriteProfileInt(kSection, kCountKey, 0);
  for (int i = 0; pInfo != nullptr && i < pInfo->nMainCount; ++i) {
    const MAINMENU& m = pInfo->pMainMenu[i];
    if (m.kind == '#' || m.kind == 'P' || m.kind == 'S' || m.kind == 'X') continue;
    // The record's fields have a fixed width and need not end in a NUL, so the length is given and
    // the padding blanks are trimmed.
    const CString number = CString(m.screenNo, sizeof(m.screenNo)).TrimRight();
    const CString name = CString(m.title, sizeof(m.title)).TrimRight();
    // The index advances for kept records alone, which leaves the keys without gaps. The file gets
    // the full name and the table the cut one, as a later load from the file would also give.
    writer.WriteProfileString(kSection, KeyOf(nEntries++), number + "|" + name);
    m_default.emplace_back(number, Cut(name));
  }
  // The number of kept records is known only after the loop.
  writer.WriteProfileInt(kSection, kCountKey, nEntries);
  writer.Save();
}

// The first match wins. The pointer leads into the vector and is good only until that table
// changes.
const CShortScreenName::NAME_PAIR* CShortScreenName::Find(const std::vector<NAME_PAIR>& table, const CString& strKey) {
  for (const NAME_PAIR& pair : table)
    if (pair.first.Left(4) == strKey) return &pair;
  return nullptr;
}

// A user entry ends the search even when its name is empty; the default name is asked for only
// when the user table has no such screen.
CString CShortScreenName::GetShortName(int nScreen) {
  if (const NAME_PAIR* pPair = Find(m_user, KeyOf(nScreen))) return Cut(pPair->second);
  return GetShortNameDef(nScreen);
}

// Tries the default table, then the title in the loaded menu, and gives an empty string when
// neither knows the screen.
CString CShortScreenName::GetShortNameDef(int nScreen) {
  const CString key = KeyOf(nScreen);
  if (const NAME_PAIR* pPair = Find(m_default, key)) return Cut(pPair->second);
  if (MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(key.Left(4)))
    return Cut(CString(pRecord->title, sizeof(pRecord->title)).TrimRight());
  return CString();
}

// Changes memory alone; SaveUserShortTable puts it on disk. The screen is matched by numeric
// value, so a stored "0101" answers to 101.
void CShortScreenName::ChangeShortName(int nScreen, CString strName) {
  for (NAME_PAIR& pair : m_user) {
    if (std::atol(pair.first) == nScreen) {
      pair.second = strName;
      return;
    }
  }
  m_user.emplace_back(KeyOf(nScreen), Cut(strName));
}

// Keys are positions, not screens: the third entry, for screen 0101, is written under "0002" with
// the number inside its value. Default names are not written here.
BOOL CShortScreenName::SaveUserShortTable(CString* pFailedFile) {
  CProfileWriter writer(UserFilePath());
  writer.WriteProfileInt(kSection, kCountKey, static_cast<int>(m_user.size()));
  for (size_t i = 0; i < m_user.size(); ++i)
    writer.WriteProfileString(kSection, KeyOf(static_cast<int>(i)), m_user[i].first + "|" + m_user[i].second);
  return writer.Save(pFailedFile);
}
