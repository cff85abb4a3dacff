#include "bars/toolbar/toolbar_lists.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/profilebounds.h"
#include "basekit/profilewriter.h"
#include "bars/settings/setting_files.h"
#include "core/mainframe/frame_data.h"
#include "platform/afxfilefind.h"
#include "symboltable/symboltable.h"

namespace {

constexpr char kUserFolder[] = "\\SysFiles\\User";
constexpr char kDefaultFolder[] = "\\SysFiles\\Default";
constexpr char kFileName[] = "\\Toolbar.ini";
constexpr char kInfoSection[] = "TOOLBAR INFO";
// Far more lists than a user keeps, and as many lines as three-digit keys name; a count
// past them is damage.
constexpr int kMaxLists = 1000;
constexpr int kMaxLines = 1000;

// The names of the old lists that the reader repairs, and the line it puts in front of
// them, as CP949 bytes: "주식", "주식1", "B|1511|주식 종합|주식종합|00".
constexpr char kOldListName[] = "\xC1\xD6\xBD\xC4";
constexpr char kOldListName1[] = "\xC1\xD6\xBD\xC4" "1";
constexpr char kRepairLine[] = "B|1511|\xC1\xD6\xBD\xC4 \xC1\xBE\xC7\xD5|\xC1\xD6\xBD\xC4\xC1\xBE\xC7\xD5|00";

CString FolderPath(LPCSTR lpszFolder) { return GetCurrentDirectoryA() + lpszFolder; }

// Every reader and writer of a user file: a missing file gets its folder made first.
void EnsureUserFolder(LPCSTR lpszFileName = kFileName) {
  CFileFind find;
  if (!find.FindFile(FolderPath(kUserFolder) + lpszFileName)) MakeDirectory(FolderPath(kUserFolder));
}

CString Number3(int n) {
  CString text;
  text.Format("%.3d", n);
  return text;
}

CString TrimmedRight(const CString& s) {
  CString t(s);
  t.TrimRight(' ');
  return t;
}

CString MenuScreenNo(const MAINMENU* pMenu) { return FieldText(pMenu->screenNo, sizeof(pMenu->screenNo), FieldTrim::Spaces); }

CString BuildLine(LPCSTR lpszLetter, const MAINMENU* pMenu, LPCSTR lpszCaption) {
  CString line;
  line.Format("%s|%s|%s|%s|%.2d", lpszLetter, (LPCSTR)MenuScreenNo(pMenu),
              (LPCSTR)FieldText(pMenu->title, sizeof(pMenu->title), FieldTrim::Spaces), lpszCaption != nullptr ? lpszCaption : "", 0);
  return line;
}

// Fields 0-2 of the line, then the caption and field 4 as given.
CString Rewrite(LPCSTR lpszLetter, LPCSTR lpszLine, LPCSTR lpszCaption, LPCSTR lpszCount) {
  CString line;
  line.Format("%s|%s|%s|%s|%s", lpszLetter, (LPCSTR)GetLineScreenNo(lpszLine), (LPCSTR)GetLineName(lpszLine),
              lpszCaption != nullptr ? lpszCaption : "", lpszCount);
  return line;
}

CString Count2(int n) {
  CString text;
  text.Format("%.2d", n);
  return text;
}

void SyncCount(TOOLBAR_LIST* pList) { pList->nButtonCount = (int)pList->arLines.GetSize(); }

BOOL InList(const TOOLBAR_LIST* pList, int nIndex) { return nIndex >= 0 && nIndex < pList->arLines.GetSize(); }

// The first folder member that match(index, line) takes, up to the line at nLast: its folder's
// index and its position counted from 1 (either pointer may be null). Folders are opened and
// closed as the readers see them.
template <class Match>
BOOL FindMember(const TOOLBAR_LIST* pList, int nLast, Match match, int* pFolder, int* pPosition) {
  int nFolder = -1, nCount = 0, nSeen = 0;
  for (int i = 0; i < pList->arLines.GetSize() && i <= nLast; ++i) {
    const CString& line = pList->arLines[i];
    if (nFolder >= 0) {
      ++nSeen;
      if (match(i, line)) {
        if (pFolder != nullptr) *pFolder = nFolder;
        if (pPosition != nullptr) *pPosition = nSeen;
        return TRUE;
      }
      if (nSeen >= nCount) nFolder = -1;
      continue;
    }
    if (IsFolderLine(line) && GetLineCount(line) > 0) {
      nFolder = i;
      nCount = GetLineCount(line);
      nSeen = 0;
    }
  }
  return FALSE;
}

// Whether the line at nIndex is a folder member: its folder's index and its position.
BOOL MemberAt(const TOOLBAR_LIST* pList, int nIndex, int* pFolder, int* pPosition) {
  return FindMember(pList, nIndex, [nIndex](int i, const CString&) { return i == nIndex; }, pFolder, pPosition);
}

// Takes the line at nIndex out of the list, keeping its folder whole when it was a member.
CString TakeOut(TOOLBAR_LIST* pList, int nIndex, BOOL* pWasMember) {
  int nFolder = -1, nPosition = 0;
  const BOOL bMember = MemberAt(pList, nIndex, &nFolder, &nPosition);
  const CString line = pList->arLines[nIndex];
  pList->arLines.RemoveAt(nIndex);
  if (bMember) {
    const CString folder = pList->arLines[nFolder];
    const int nCount = GetLineCount(folder);
    pList->arLines[nFolder] = SetLineCaptionSubCount(folder, GetLineField(folder, 3));
    if (nPosition >= nCount && nCount - 1 > 0) {
      const CString before = pList->arLines[nIndex - 1];
      pList->arLines[nIndex - 1] = SetLineCaptionAsLast(before, GetLineField(before, 3));
    }
  }
  if (pWasMember != nullptr) *pWasMember = bMember;
  return line;
}

// The first line whose field 1 (trimmed on the right) equals the key without regard to
// case; folder lines only when bFolder is set. -1 when none.
int FindKey(const TOOLBAR_LIST* pList, LPCSTR lpszKey, BOOL bFolder) {
  const CString key = TrimmedRight(lpszKey);
  for (int i = 0; i < pList->arLines.GetSize(); ++i) {
    const CString& line = pList->arLines[i];
    if (bFolder && !IsFolderLine(line)) continue;
    if (TrimmedRight(GetLineScreenNo(line)).CompareNoCase(key) == 0) return i;
  }
  return -1;
}

// The first count of the file out of its bounds, as its section and key: a list count
// outside 0 to kMaxLists or naming a list section the file does not hold, or a button
// count outside 0 to kMaxLines. FALSE when every count is in bounds.
BOOL DamagedCount(const CString& strFile, CString* pSection, CString* pKey) {
  *pSection = kInfoSection;
  *pKey = "list_count";
  if (!ProfileIntInBounds(strFile, kInfoSection, "list_count", 0, kMaxLists)) return TRUE;
  const int nLists = CProfile(strFile, kInfoSection).GetProfileIntA("list_count", 0);
  std::set<std::string> sections;
  std::vector<char> names(1 << 16);
  while (::GetPrivateProfileSectionNames(names.data(), (DWORD)names.size(), strFile) + 2 >= names.size() &&
         names.size() < (1u << 24))
    names.resize(names.size() * 4);
  for (const char* p = names.data(); *p != '\0'; p += std::strlen(p) + 1) {
    CString name(p);
    name.MakeLower();
    sections.insert((LPCSTR)name);
  }
  for (int n = 0; n < nLists; ++n) {
    CString section;
    section.Format("list_%.3d", n);
    // A list the count names without its section: the file was cut short.
    if (sections.count((LPCSTR)section) == 0) return TRUE;
    if (!ProfileIntInBounds(strFile, section, "button_count", 0, kMaxLines)) {
      *pSection = section;
      *pKey = "button_count";
      return TRUE;
    }
  }
  return FALSE;
}

void ReadLists(TOOLBAR_INFO* pInfo, const CString& strFile, int nDefaultVersion, BOOL bRepair) {
  if (pInfo == nullptr) return;
  CProfile info(strFile, kInfoSection);
  pInfo->nListCount = info.GetProfileIntA("list_count", 0);
  if (pInfo->nListCount < 0) pInfo->nListCount = 0;
  if (pInfo->nListCount > kMaxLists) pInfo->nListCount = kMaxLists;
  pInfo->strCurrentList = info.GetProfileStringA("list_current", "");
  pInfo->nToolbarMode = info.GetProfileIntA("ToolbarMode", 0);

  BOOL bRepaired = FALSE;
  for (int n = 0; n < pInfo->nListCount; ++n) {
    CString section;
    section.Format("list_%.3d", n);
    CProfile p(strFile, section);
    auto* pList = new TOOLBAR_LIST;
    pList->nButtonCount = p.GetProfileIntA("button_count", 0);
    pList->strListName = p.GetProfileStringA("list_name", section);
    pList->nListVersion = p.GetProfileIntA("list_version", nDefaultVersion);
    if (pInfo->strCurrentList.IsEmpty()) pInfo->strCurrentList = pList->strListName;
    for (int i = 0; i < pList->nButtonCount; ++i) {
      const CString line = p.GetProfileStringA(Number3(i), "");
      if (line.IsEmpty()) break;
      pList->arLines.Add(line);
    }
    if (bRepair && pList->nListVersion == 0) {
      pList->nListVersion = 1;
      if (pList->strListName == kOldListName || pList->strListName == kOldListName1) {
        bRepaired = TRUE;
        BOOL bHas1511 = FALSE;
        for (int i = 0; i < pList->arLines.GetSize() && !bHas1511; ++i) bHas1511 = pList->arLines[i].Find("1511") >= 0;
        if (!bHas1511) {
          pList->arLines.InsertAt(0, CString(kRepairLine));
          ++pList->nButtonCount;
        }
      }
    }
    pInfo->arLists.Add(pList);
  }
  if (bRepaired) SaveToolbarInfo(pInfo);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The file

void LoadToolbarInfo(TOOLBAR_INFO* pInfo) {
  EnsureUserFolder();
  ReadToolbarIni(pInfo, kFileName);
}

void ReadToolbarIni(TOOLBAR_INFO* pInfo, LPCSTR lpszFileName) {
  if (pInfo == nullptr || lpszFileName == nullptr) return;
  EnsureUserFolder(lpszFileName);
  const CString strUser = FolderPath(kUserFolder) + lpszFileName;
  const CString strFactory = FolderPath(kDefaultFolder) + lpszFileName;
  CString strFile = ReadableSettingFile(strUser, strFactory, kInfoSection, TRUE);
  CString section, key;
  if (strFile == strUser && ::GetFileAttributes(strUser) != INVALID_FILE_ATTRIBUTES &&
      DamagedCount(strUser, &section, &key))
    strFile = FactoryForDamagedKey(strUser, strFactory, kInfoSection, section, key, TRUE);
  // The factory copy is read as the user's is not: its lists are not repaired into it.
  ReadLists(pInfo, strFile, strFile == strUser ? 0 : 1, strFile == strUser);
}

void LoadDefaultToolbarInfo(TOOLBAR_INFO* pInfo) { ReadLists(pInfo, FolderPath(kDefaultFolder) + kFileName, 1, FALSE); }

BOOL SaveToolbarInfo(TOOLBAR_INFO* pInfo, CString* pFailedFile) {
  if (pInfo == nullptr) return TRUE;
  EnsureUserFolder();
  pInfo->nListCount = (int)pInfo->arLists.GetSize();
  CProfileWriter w(FolderPath(kUserFolder) + kFileName);
  w.WriteProfileInt(kInfoSection, "list_count", pInfo->nListCount);
  w.WriteProfileString(kInfoSection, "list_current", pInfo->strCurrentList);
  w.WriteProfileInt(kInfoSection, "ToolbarMode", pInfo->nToolbarMode);
  if (pInfo->nListCount == 0) {
    w.WriteProfileInt("list_000", "button_count", 0);
    w.WriteProfileString("list_000", "list_name", "");
    w.WriteProfileInt("list_000", "list_version", 1);
    return w.Save(pFailedFile);
  }
  for (int n = 0; n < pInfo->nListCount; ++n) {
    TOOLBAR_LIST* pList = pInfo->arLists[n];
    CString section;
    section.Format("list_%.3d", n);
    SyncCount(pList);
    w.WriteProfileInt(section, "button_count", pList->nButtonCount);
    w.WriteProfileString(section, "list_name", pList->strListName);
    w.WriteProfileInt(section, "list_version", 1);
    if (n == 0 && pInfo->strCurrentList.IsEmpty()) w.WriteProfileString(kInfoSection, "list_current", pList->strListName);
    for (int i = 0; i < pList->nButtonCount; ++i) w.WriteProfileString(section, Number3(i), pList->arLines[i]);
  }
  return w.Save(pFailedFile);
}

void FreeToolbarListInfo(TOOLBAR_INFO* pInfo) {
  if (pInfo == nullptr) return;
  pInfo->strCurrentList.Empty();
  pInfo->arLists.RemoveAll();
}

void DeleteToolbarLists(TOOLBAR_INFO* pInfo) {
  if (pInfo == nullptr) return;
  for (int n = 0; n < pInfo->arLists.GetSize(); ++n) delete pInfo->arLists[n];
  pInfo->arLists.RemoveAll();
  pInfo->nListCount = 0;
}

// ---------------------------------------------------------------------------------------
// Lines

CString MakeButtonLine(const MAINMENU* pMenu, LPCSTR lpszCaption) { return BuildLine("B", pMenu, lpszCaption); }

CString MakeLastButtonLine(const MAINMENU* pMenu, LPCSTR lpszCaption) { return BuildLine("X", pMenu, lpszCaption); }

CString MakeFolderLine(int nFolder) {
  CString line;
  line.Format("F|%.2d|%.2d|%.2d|%.2d", nFolder, nFolder, nFolder, 0);
  return line;
}

CString GetLineField(LPCSTR lpszLine, int nField) {
  if (lpszLine == nullptr || nField < 0) return CString();
  const CString line(lpszLine);
  int nStart = 0;
  for (int i = 0; i < nField; ++i) {
    const int nBar = line.Find('|', nStart);
    if (nBar < 0) return CString();
    nStart = nBar + 1;
  }
  const int nEnd = line.Find('|', nStart);
  return nEnd < 0 ? line.Mid(nStart) : line.Mid(nStart, nEnd - nStart);
}

BOOL IsFolderLine(LPCSTR lpszLine) { return GetLineField(lpszLine, 0).CompareNoCase("F") == 0; }

CString GetLineScreenNo(LPCSTR lpszLine) { return GetLineField(lpszLine, 1); }

CString GetLineName(LPCSTR lpszLine) { return GetLineField(lpszLine, 2); }

int GetLineCount(LPCSTR lpszLine) { return std::atoi(GetLineField(lpszLine, 4)); }

CString SetLineCaption(LPCSTR lpszLine, LPCSTR lpszCaption) {
  return Rewrite(GetLineField(lpszLine, 0), lpszLine, lpszCaption, GetLineField(lpszLine, 4));
}

CString SetLineCaptionAsButton(LPCSTR lpszLine, LPCSTR lpszCaption) {
  CString letter = GetLineField(lpszLine, 0);
  if (letter.CompareNoCase("X") == 0) letter = "B";
  return Rewrite(letter, lpszLine, lpszCaption, GetLineField(lpszLine, 4));
}

CString SetLineCaptionAsLast(LPCSTR lpszLine, LPCSTR lpszCaption) {
  CString letter = GetLineField(lpszLine, 0);
  if (letter.CompareNoCase("B") == 0) letter = "X";
  return Rewrite(letter, lpszLine, lpszCaption, GetLineField(lpszLine, 4));
}

CString SetLineCaptionAddCount(LPCSTR lpszLine, LPCSTR lpszCaption) {
  const int nCount = GetLineCount(lpszLine);
  if (nCount >= kMaxFolderMembers) return CString(lpszLine != nullptr ? lpszLine : "");
  return Rewrite(GetLineField(lpszLine, 0), lpszLine, lpszCaption, Count2(nCount + 1));
}

CString SetLineCaptionSubCount(LPCSTR lpszLine, LPCSTR lpszCaption) {
  const int nCount = GetLineCount(lpszLine);
  return Rewrite(GetLineField(lpszLine, 0), lpszLine, lpszCaption, Count2(nCount > 0 ? nCount - 1 : 0));
}

CString SetLineCaptionCount(LPCSTR lpszLine, LPCSTR lpszCaption, int nCount) {
  return Rewrite(GetLineField(lpszLine, 0), lpszLine, lpszCaption, Count2(nCount));
}

// ---------------------------------------------------------------------------------------
// Operations on one list

int InsertToolbarLine(LPCSTR lpszLine, TOOLBAR_LIST* pList, int nIndex) {
  if (pList == nullptr || nIndex < 0 || nIndex > pList->arLines.GetSize()) return 0;
  pList->arLines.InsertAt(nIndex, CString(lpszLine != nullptr ? lpszLine : ""));
  SyncCount(pList);
  return 1;
}

int RemoveToolbarEntry(LPCSTR lpszLine, TOOLBAR_LIST* pList, int nIndex) {
  if (pList == nullptr || !InList(pList, nIndex)) return 0;
  if (IsFolderLine(lpszLine)) {
    const int nAfter = (int)pList->arLines.GetSize() - nIndex - 1;
    int nMembers = GetLineCount(pList->arLines[nIndex]);
    if (nMembers < 0) nMembers = 0;
    if (nMembers > nAfter) nMembers = nAfter;
    pList->arLines.RemoveAt(nIndex, nMembers + 1);
  } else {
    TakeOut(pList, nIndex, nullptr);
  }
  SyncCount(pList);
  return 1;
}

int PlaceToolbarButton(TOOLBAR_LIST* pList, const MAINMENU* pMenu, int nIndex, int bAsButton) {
  if (pList == nullptr || pMenu == nullptr) return 0;
  const int nFound = FindKey(pList, MenuScreenNo(pMenu), FALSE);
  if (nFound < 0) return 1;
  if (nIndex < 0) return 0;
  BOOL bMember = FALSE;
  CString line = TakeOut(pList, nFound, &bMember);
  if (bAsButton || bMember) line = SetLineCaptionAsButton(line, GetLineField(line, 3));
  if (nIndex > pList->arLines.GetSize()) nIndex = (int)pList->arLines.GetSize();
  pList->arLines.InsertAt(nIndex, line);
  SyncCount(pList);
  return 0;
}

int RenameToolbarButton(TOOLBAR_LIST* pList, const MAINMENU* pMenu, LPCSTR lpszCaption, LPCSTR lpszScreenNo) {
  if (pList == nullptr) return 0;
  const CString number = pMenu != nullptr ? MenuScreenNo(pMenu) : CString(lpszScreenNo != nullptr ? lpszScreenNo : "");
  if (number.IsEmpty()) return 0;
  const int nFound = FindKey(pList, number, FALSE);
  if (nFound < 0) return 0;
  const CString renamed = SetLineCaption(pList->arLines[nFound], lpszCaption);
  if (renamed == pList->arLines[nFound]) return 0;
  pList->arLines[nFound] = renamed;
  SyncCount(pList);
  return 1;
}

int MoveToolbarEntry(TOOLBAR_LIST* pList, int nPosition, int bButton, LPCSTR lpszKey) {
  if (pList == nullptr) return 0;
  SyncCount(pList);
  if (nPosition < 0 || nPosition >= pList->nButtonCount) return 0;
  const CString key = lpszKey != nullptr ? lpszKey : "";
  if (!bButton && key.IsEmpty()) return 0;

  CStringArray moved;
  const int nFound = FindKey(pList, key, !bButton);
  if (nFound < 0) return 1;
  if (bButton) {
    BOOL bMember = FALSE;
    CString line = TakeOut(pList, nFound, &bMember);
    if (bMember) line = SetLineCaptionAsButton(line, GetLineField(line, 3));
    moved.Add(line);
  } else {
    const int nAfter = (int)pList->arLines.GetSize() - nFound - 1;
    int nMembers = GetLineCount(pList->arLines[nFound]);
    if (nMembers < 0) nMembers = 0;
    if (nMembers > nAfter) nMembers = nAfter;
    for (int i = 0; i <= nMembers; ++i) moved.Add(pList->arLines[nFound + i]);
    RemoveToolbarEntry(pList->arLines[nFound], pList, nFound);
  }

  // Step over nPosition top-level entries, each a line and its members.
  int nAt = 0;
  for (int p = 0; p < nPosition && nAt < pList->arLines.GetSize(); ++p) {
    const int nMembers = GetLineCount(pList->arLines[nAt]);
    nAt += 1 + (nMembers > 0 ? nMembers : 0);
  }
  if (nAt > pList->arLines.GetSize()) nAt = (int)pList->arLines.GetSize();
  pList->arLines.InsertAt(nAt, &moved);
  SyncCount(pList);
  return 1;
}

BOOL FindButtonInFolders(const TOOLBAR_LIST* pList, LPCSTR lpszLine, int* pFolderIndex, int* pPosition) {
  if (pList == nullptr) return FALSE;
  const CString key = GetLineScreenNo(lpszLine);
  return FindMember(
      pList, INT_MAX, [&key](int, const CString& line) { return GetLineScreenNo(line).CompareNoCase(key) == 0; },
      pFolderIndex, pPosition);
}

int AddToolbarFolderMember(TOOLBAR_LIST* pList, int nFolderIndex, const MAINMENU* pMenu, LPCSTR lpszCaption) {
  if (pList == nullptr || pMenu == nullptr || !InList(pList, nFolderIndex)) return 0;
  const CString folder = pList->arLines[nFolderIndex];
  if (!IsFolderLine(folder)) return 0;
  const int nCount = GetLineCount(folder);
  if (nCount < 0 || nCount >= kMaxFolderMembers || nFolderIndex + nCount >= pList->arLines.GetSize()) return 0;
  pList->arLines[nFolderIndex] = SetLineCaptionAddCount(folder, GetLineField(folder, 3));
  if (nCount > 0) {
    const CString last = pList->arLines[nFolderIndex + nCount];
    pList->arLines[nFolderIndex + nCount] = SetLineCaptionAsButton(last, GetLineField(last, 3));
  }
  pList->arLines.InsertAt(nFolderIndex + nCount + 1, MakeLastButtonLine(pMenu, lpszCaption));
  SyncCount(pList);
  return 1;
}
