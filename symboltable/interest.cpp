// Watch-list groups: the group files of ".\Data\InterestGroup\", the short-index file
// and the current group.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "symimpl.h"

using namespace symboltable_detail;

namespace {

// Stores watch lists as one file a group and gives up to INTEREST_MAX_SHORT_INDEX of them a short
// number, kept in a separate index file. A folder scan fills a process-wide list of known names.
// The adding, modifying and renaming calls scan first, judge the name against that list, write,
// and scan again so that a new file gets an index. Loading turns the stored codes into records of
// the symbol master, so the master must be loaded before a group is read, or its rows do not
// resolve.
constexpr const char kGroupFolder[] = ".\\Data\\InterestGroup\\";
constexpr const char kGroupPattern[] = ".\\Data\\InterestGroup\\*.*";
constexpr const char kGroupExtension[] = ".gup";
constexpr const char kIndexFile[] = "./Data/ShortIndex.Idx";
constexpr const char kIndexSection[] = "HTS";
// Longest name in code-page bytes that still makes a file name (with the extension and
// the temporary suffix) within the file system's 255 bytes of UTF-8.
constexpr int kMaxNameLength = 160;

// BYTE is the type that makes the archive store these sizes as a single byte. That byte is the
// length prefix CArchive expects when the loader reads the field back as a CString, so a wider
// type would break the file format.
constexpr BYTE kCodeFieldSize = sizeof(CODE_TABLE::szCode);
constexpr BYTE kExchangeFieldSize = sizeof(CODE_TABLE::szExchangeId);

// The state behind the static methods. While scanned is false, known says nothing about the
// folder; current is the group that GetGroupInfo hands out.
struct GROUP_STATE {
  CStringList known;   // group names (file titles) in the order of the folder scan
  bool scanned = false;
  INTEREST_GROUP current;
};

GROUP_STATE& Groups() {
  static GROUP_STATE* state = new GROUP_STATE;  // lives as long as the process
  return *state;
}

// A name that can be a file title in the group folder and a value of the index file.
bool IsValidName(LPCSTR lpszName) {
  if (lpszName == nullptr || *lpszName == '\0') return false;
  CString name(lpszName);
  if (name.GetLength() > kMaxNameLength || name == "." || name == "..") return false;
  if (!IsFilenameAvailable(name)) return false;
  // The cast to unsigned keeps code-page bytes from 0x80 up, which are negative as signed char,
  // from being taken for control characters.
  for (int i = 0; i < name.GetLength(); ++i)
    if (static_cast<unsigned char>(name[i]) < 0x20) return false;
  const char first = name[0], last = name[name.GetLength() - 1];
  return first != ' ' && last != ' ';
}

CString GroupPath(LPCSTR lpszName) { return CString(kGroupFolder) + lpszName + kGroupExtension; }

// Asks the disk and not the list of the last scan. A folder that happens to bear the group's file
// name does not count.
bool GroupFileExists(LPCSTR lpszName) {
  const DWORD attributes = ::GetFileAttributes(GroupPath(lpszName));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString IndexKey(int nIndex) {
  CString key;
  key.Format("%d", nIndex);
  return key;
}

// A missing entry and a cleared one both read as "", which is what marks an index as free.
CString ReadIndex(int nIndex) {
  CProfile profile(kIndexFile, kIndexSection);
  return profile.GetProfileStringA(IndexKey(nIndex), "");
}

BOOL WriteIndex(int nIndex, LPCSTR lpszName) {
  CheckDirectory(kIndexFile);
  CProfile profile(kIndexFile, kIndexSection);
  return profile.WriteProfileStringA(IndexKey(nIndex), lpszName);
}

// Compares without regard to case and answers from the last scan, so a caller that needs the
// present state of the folder must scan first.
bool IsKnown(const CString& name) {
  const CStringList& known = Groups().known;
  for (POSITION pos = known.GetHeadPosition(); pos != nullptr;)
    if (known.GetNext(pos).CompareNoCase(name) == 0) return true;
  return false;
}

void Forget(const CString& name) {
  CStringList& known = Groups().known;
  for (POSITION pos = known.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on before the entry is removed, so the walk goes on from a position that
    // is still valid.
    POSITION at = pos;
    if (known.GetNext(pos).CompareNoCase(name) == 0) known.RemoveAt(at);
  }
}

// Writes both fields at full width, bytes after the text included, so code and exchange must point
// to arrays of at least those sizes. The loader cuts the text at its first NUL.
void WriteEntry(CArchive& ar, const char* code, const char* exchange, double value1, double value2) {
  ar << kCodeFieldSize;
  ar.Write(code, kCodeFieldSize);
  ar << kExchangeFieldSize;
  ar.Write(exchange, kExchangeFieldSize);
  ar << value1 << value2;
}

// Builds the whole file in memory and replaces the old one atomically.
BOOL WriteGroupFile(const CString& path, const CPtrArray* pRows) {
  // Arrays of the full field size, because WriteEntry reads whole fields; the bytes after the
  // separator text are zero.
  static const char kSeparatorCode[kCodeFieldSize] = INTEREST_SEPARATOR_CODE;
  static const char kSeparatorExchange[kExchangeFieldSize + 1] = INTEREST_SEPARATOR_EXCHANGE;
  if (!CheckDirectory(path)) return FALSE;
  CMemFile file;
  try {
    CArchive ar(&file, CArchive::store);
    const INT_PTR count = pRows ? pRows->GetSize() : 0;
    // The header is two 32-bit numbers, a zero and the row count. The casts fix their width, as
    // INT_PTR varies with the platform. Separators are counted as rows.
    ar << static_cast<int32_t>(0) << static_cast<int32_t>(count);
    for (INT_PTR i = 0; i < count; ++i) {
      const INTEREST_ITEM* item = static_cast<const INTEREST_ITEM*>(pRows->GetAt(i));
      // A separator comes in two forms: a null row, as HTSLoadGroup adds it, and an item without a
      // record, as RowsFromCodes makes it.
      if (item == nullptr || item->pCode == nullptr)
        WriteEntry(ar, kSeparatorCode, kSeparatorExchange, 0.0, 0.0);
      else
        WriteEntry(ar, item->pCode->szCode, item->pCode->szExchangeId, item->dValue1, item->dValue2);
    }
    // Closing flushes the archive's buffer into the memory file; the length taken below would
    // otherwise miss the last bytes.
    ar.Close();
  } catch (CMemoryException* e) {
    e->Delete();
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // the caller tells memory from the disk
    return FALSE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  // The length has to be read before Detach, which leaves the memory file empty. From then on the
  // buffer belongs to this function, hence the free below.
  const size_t size = static_cast<size_t>(file.GetLength());
  BYTE* bytes = file.Detach();
  const bool ok = platform::WriteFileAtomically(platform::ResolvePath(path),
                                                std::string_view(reinterpret_cast<const char*>(bytes), size));
  std::free(bytes);
  return ok ? TRUE : FALSE;
}

// Rows of a code list: items for the codes the symbol master holds and for separators.
void RowsFromCodes(LPCSTR lpszCodeList, int nCount, CPtrArray& rows) {
  for (int i = 0; i < nCount; ++i) {
    // Entries have a fixed stride: entry 2 starts at 2 * INTEREST_CODE_ENTRY_SIZE, with the code
    // field first and the exchange field right behind it. The multiplication is done in size_t so
    // that a large count does not overflow an int.
    const char* entry = lpszCodeList + static_cast<size_t>(i) * INTEREST_CODE_ENTRY_SIZE;
    const CString code = FieldString(entry, kCodeFieldSize);
    const CString exchange = FieldString(entry + kCodeFieldSize, kExchangeFieldSize);
    CODE_TABLE* record = nullptr;
    if (code != INTEREST_SEPARATOR_CODE) {
      record = CCodeTableMan::GetCodeRecord(code, exchange);
      // A code the master does not hold is dropped without an error, so the group can end up with
      // fewer rows than nCount.
      if (record == nullptr) continue;
    }
    auto* item = new INTEREST_ITEM{0.0, 0.0, record};
    try {
      // The array holds the item only once Add has returned; if it throws, the item is still ours
      // to delete.
      rows.Add(item);
    } catch (...) {
      delete item;
      throw;
    }
  }
}

// The folder scanned again after a write; a failed write's last error survives the scan,
// and a scan short of memory leaves the write's result as it is (the next look scans).
void RescanKeepingError(int nWritten) {
  // Taken before anything else, since the scan's own file calls overwrite the last error.
  const DWORD error = ::GetLastError();
  try {
    CInterestCodeMan::GetInterestFileList();
  } catch (CMemoryException* e) {
    e->Delete();
    // The scan sets the flag before it fills the list, so a scan that broke off must clear it
    // again or a partial list would pass for complete.
    Groups().scanned = false;
  } catch (const std::bad_alloc&) {
    Groups().scanned = false;
  }
  if (!nWritten) ::SetLastError(error);
}

}  // namespace

CInterestCodeMan::~CInterestCodeMan() = default;

// Frees the items but not the code records they point to, which belong to the symbol master. Null
// rows, the separators, are harmless to delete.
void CInterestCodeMan::DeleteItems(CPtrArray* pRows) {
  if (pRows == nullptr) return;
  for (INT_PTR i = 0; i < pRows->GetSize(); ++i) delete static_cast<INTEREST_ITEM*>(pRows->GetAt(i));
  pRows->RemoveAll();
}

// ---- The folder and the short indexes ----

int CInterestCodeMan::GetInterestFileList() {
  GROUP_STATE& groups = Groups();
  groups.known.RemoveAll();
  // Set before the search, so an empty or missing folder counts as scanned too.
  groups.scanned = true;

  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(kGroupPattern, &data);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // No folder or no files is a valid empty result and gives 1; another error gives 0.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES;
  }
  int result = 1;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const CString file(data.cFileName);
    const int length = file.GetLength();
    // The length check rules out a file named just ".gup", which has no title. "Tech.gup" has 8
    // characters and gives the title "Tech".
    if (length <= 4 || file.Right(4).CompareNoCase(kGroupExtension) != 0) continue;
    const CString title = file.Left(length - 4);
    // On a file system that tells case apart, "Tech.gup" and "tech.gup" can both exist; the first
    // one found stands for both.
    if (!IsValidName(title) || IsKnown(title)) continue;
    groups.known.AddTail(title);
  } while (::FindNextFile(find, &data));
  // Has to be read before FindClose, which may change the last error. Anything but the normal end
  // of the listing makes the result 0, though the names found so far are kept.
  if (::GetLastError() != ERROR_NO_MORE_FILES) result = 0;
  ::FindClose(find);

  // Groups without a short index take the lowest free ones.
  std::vector<CString> indexes(INTEREST_MAX_SHORT_INDEX);
  // The indexes are read once into memory, so that the search below does not go back to the file
  // for each group.
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i) indexes[i] = ReadIndex(i);
  for (POSITION pos = groups.known.GetHeadPosition(); pos != nullptr;) {
    const CString& title = groups.known.GetNext(pos);
    auto named = std::find_if(indexes.begin(), indexes.end(),
                              [&](const CString& value) { return value.CompareNoCase(title) == 0; });
    if (named != indexes.end()) continue;
    // With indexes 0 and 2 taken, the first group without one gets 1 and the next gets 3, because
    // the copy in memory is filled in as well. When none is free the group stays known, but
    // without an index.
    auto blank = std::find_if(indexes.begin(), indexes.end(), [](const CString& value) { return value.IsEmpty(); });
    if (blank == indexes.end()) continue;
    *blank = title;
    WriteIndex(static_cast<int>(blank - indexes.begin()), title);
  }
  return result;
}

// Scans just when no scan has been kept, so a file written since by MakeGroupHTS alone is not seen
// here.
BOOL CInterestCodeMan::IsExistGroup(LPCSTR lpszName, LONG) {
  if (lpszName == nullptr || *lpszName == '\0') return FALSE;
  if (!Groups().scanned) GetInterestFileList();
  return IsKnown(lpszName);
}

// Scans afresh and appends to names without emptying it. The sort tells case apart, so "Zinc"
// comes before "apple"; unsorted, the order is that of the folder.
int CInterestCodeMan::GetInterestGroupList(CStringList& names, LONG, int bSort) {
  const int result = GetInterestFileList();
  std::vector<CString> found;
  const CStringList& known = Groups().known;
  for (POSITION pos = known.GetHeadPosition(); pos != nullptr;) found.push_back(known.GetNext(pos));
  if (bSort)
    std::sort(found.begin(), found.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  for (const CString& name : found) names.AddTail(name);
  return result;
}

// Names and indexes grow in step, so entries at the same place belong together. The result is the
// number of groups added. Looking the names up can also clear entries whose file is gone.
int CInterestCodeMan::GetInterestGroupIdxList(CStringList& names, CUIntArray& indexes, LONG) {
  if (!Groups().scanned || Groups().known.IsEmpty()) GetInterestFileList();
  std::vector<CString> returned;
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i) {
    const CString name = GetGroupNameByShortIndex(i);
    if (name.IsEmpty()) continue;
    const bool repeated = std::any_of(returned.begin(), returned.end(),
                                      [&](const CString& earlier) { return earlier.CompareNoCase(name) == 0; });
    // If indexes 3 and 7 both name "Tech", 3 is returned and 7 is cleared, so a group keeps its
    // lowest index.
    if (repeated) {
      WriteIndex(i, "");
      continue;
    }
    returned.push_back(name);
    names.AddTail(name);
    indexes.Add(static_cast<UINT>(i));
  }
  return static_cast<int>(returned.size());
}

int CInterestCodeMan::GetShortIndexByGroupName(LPCSTR lpszName, LONG) {
  if (lpszName == nullptr || *lpszName == '\0') return -1;
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i)
    if (ReadIndex(i).CompareNoCase(lpszName) == 0) return i;
  return -1;
}

int CInterestCodeMan::IsExistShortIndex(LPCSTR lpszName, LONG lReserved) {
  return GetShortIndexByGroupName(lpszName, lReserved);
}

CString CInterestCodeMan::GetGroupNameByShortIndex(int nIndex, LONG) {
  if (nIndex < 0 || nIndex >= INTEREST_MAX_SHORT_INDEX) return CString();
  const CString name = ReadIndex(nIndex);
  if (name.IsEmpty()) return name;
  // The folder decides, not the last scan: a group written since then keeps its index.
  if (!IsValidName(name) || !GroupFileExists(name)) {
    // Clearing the stale entry frees the index for another group.
    WriteIndex(nIndex, "");
    return CString();
  }
  return name;
}

// Goes by the stored text alone: an index whose group file has vanished counts as taken until its
// entry is cleared.
int CInterestCodeMan::GetBlankShortIndex(LONG) {
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i)
    if (ReadIndex(i).IsEmpty()) return i;
  return -1;
}

// A null or empty name clears the index. The group's file is not looked for here;
// GetGroupNameByShortIndex does that when the index is read.
int CInterestCodeMan::SetShortIdx(LPCSTR lpszName, int nIndex, LONG) {
  if (nIndex < 0 || nIndex >= INTEREST_MAX_SHORT_INDEX) return 0;
  const bool clear = lpszName == nullptr || *lpszName == '\0';
  if (!clear && !IsValidName(lpszName)) return 0;
  return WriteIndex(nIndex, clear ? "" : lpszName) ? 1 : 0;
}

int CInterestCodeMan::FindDeviceCodeByGroupName(LPCSTR) { return 1; }

// ---- Writing ----

int CInterestCodeMan::AddNewGroupByCode(LPCSTR lpszName, LPCSTR lpszCodeList, int nCount, LONG) {
  if (!IsValidName(lpszName)) return 0;
  GetInterestFileList();
  if (IsKnown(lpszName)) return 0;
  const int result = MakeGroupHTSByCode(lpszName, lpszCodeList, nCount);
  // This second scan is what lists the new group and gives it a short index.
  RescanKeepingError(result);
  return result;
}

int CInterestCodeMan::ModifyGroupByCode(LPCSTR lpszName, LPCSTR lpszCodeList, int nCount, LONG) {
  if (!IsValidName(lpszName)) return 0;
  GetInterestFileList();
  if (!IsKnown(lpszName)) return 0;
  const int result = MakeGroupHTSByCode(lpszName, lpszCodeList, nCount);
  RescanKeepingError(result);
  return result;
}

int CInterestCodeMan::AddNewGroup(LPCSTR lpszName, CPtrArray* pRows, int bDelete, LONG) {
  if (!IsValidName(lpszName)) return 0;
  GetInterestFileList();
  if (IsKnown(lpszName)) return 0;
  const int result = MakeGroupHTS(lpszName, pRows, bDelete);
  RescanKeepingError(result);
  return result;
}

int CInterestCodeMan::ModifyGroup(LPCSTR lpszName, CPtrArray* pRows, int bDelete, LONG) {
  if (!IsValidName(lpszName)) return 0;
  GetInterestFileList();
  if (!IsKnown(lpszName)) return 0;
  const int result = MakeGroupHTS(lpszName, pRows, bDelete);
  RescanKeepingError(result);
  return result;
}

int CInterestCodeMan::MakeGroupHTSByCode(LPCSTR lpszName, LPCSTR lpszCodeList, int nCount, LONG) {
  // A null code list is accepted when there is nothing to read from it; the result is then an
  // empty group.
  if (!IsValidName(lpszName) || (nCount > 0 && lpszCodeList == nullptr)) return 0;
  CPtrArray rows;
  try {
    RowsFromCodes(lpszCodeList, std::max(nCount, 0), rows);
  } catch (CException* e) {
    e->Delete();
    DeleteItems(&rows);
    return 0;
  }
  // The rows were made here, so MakeGroupHTS is told to free them. The name has passed the check
  // above, so it does get that far.
  return MakeGroupHTS(lpszName, &rows, TRUE);
}

// Creates or replaces the file without asking whether the group exists and without a scan. Once
// the name is accepted, bDelete frees the rows whether or not the write succeeded.
int CInterestCodeMan::MakeGroupHTS(LPCSTR lpszName, CPtrArray* pRows, int bDelete, LONG) {
  if (!IsValidName(lpszName)) return 0;
  const BOOL ok = WriteGroupFile(GroupPath(lpszName), pRows);
  if (bDelete) DeleteItems(pRows);
  return ok ? 1 : 0;
}

int CInterestCodeMan::RenameGroup(LPCSTR lpszOldName, LPCSTR lpszNewName, LONG) {
  if (!IsValidName(lpszOldName) || !IsValidName(lpszNewName)) return 0;
  GetInterestFileList();
  // As names compare without case, renaming "tech" to "Tech" is refused: the new name is already
  // known.
  if (IsKnown(lpszNewName) || !IsKnown(lpszOldName)) return 0;
  if (!::MoveFile(GroupPath(lpszOldName), GroupPath(lpszNewName))) return 0;
  // The index must move to the new name before the scan below, which would otherwise give the
  // renamed file another index and leave the old entry behind.
  int index = GetShortIndexByGroupName(lpszOldName);
  if (index < 0) index = GetBlankShortIndex();
  if (index >= 0) WriteIndex(index, lpszNewName);
  GetInterestFileList();
  return 1;
}

int CInterestCodeMan::RemoveGroup(LPCSTR lpszName, LONG) {
  if (!IsValidName(lpszName)) return 0;
  const CString path = GroupPath(lpszName);
  ::DeleteFile(path);
  // Success means that the file is absent afterwards, so removing a group that had no file also
  // gives 1.
  const BOOL gone = ::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES;
  Forget(lpszName);
  // Goes through all indexes, as several may name the group. If the file could not be deleted, the
  // scan below lists the group again.
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i)
    if (ReadIndex(i).CompareNoCase(lpszName) == 0) WriteIndex(i, "");
  GetInterestFileList();
  return gone ? 1 : 0;
}

// ---- Loading ----

int CInterestCodeMan::HTSLoadGroup(const char* pszPath, CPtrArray* pRows, LONG) {
  if (pszPath == nullptr || *pszPath == '\0' || pRows == nullptr) return 0;
  CFile file;
  if (!file.Open(pszPath, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary)) return 0;
  // Records loaded so far: a code listed twice keeps its first row and that row's values.
  // Separators are not checked and may repeat.
  std::unordered_set<const CODE_TABLE*> loaded;
  try {
    CArchive ar(&file, CArchive::load);
    int32_t reserved = 0, count = 0;
    ar >> reserved >> count;
    if (count < 0) return 0;
    // The count comes from the file. If it promises more rows than there are, the read past the
    // end throws and the result is 0.
    for (int32_t i = 0; i < count; ++i) {
      CString code, exchange;
      double value1 = 0, value2 = 0;
      ar >> code >> exchange >> value1 >> value2;
      const CString codeText(code.GetString());  // the text up to its first NUL
      if (codeText.CompareNoCase(INTEREST_SEPARATOR_CODE) == 0) {
        // A separator becomes a null row, so callers must test rows before using them.
        pRows->Add(nullptr);
        continue;
      }
      CODE_TABLE* record = CCodeTableMan::GetCodeRecord(codeText, exchange.GetString());
      if (record == nullptr || !loaded.insert(record).second) continue;
      auto* item = new INTEREST_ITEM{value1, value2, record};
      try {
        pRows->Add(item);
      } catch (...) {
        delete item;
        throw;
      }
    }
  } catch (CException* e) {
    e->Delete();
    // Rows read before the error stay in pRows, so the caller has to free them after a 0 as well.
    return 0;
  }
  return 1;
}

int CInterestCodeMan::LoadGroup(const char* pszPath, CPtrArray* pRows, LONG lReserved) {
  return HTSLoadGroup(pszPath, pRows, lReserved);
}

int CInterestCodeMan::LoadInterestItem(const char* pszPath, INTEREST_GROUP* pGroup, LONG, LONG) {
  return pGroup ? HTSLoadGroup(pszPath, &pGroup->arrItems) : 0;
}

int CInterestCodeMan::LoadGroupJongmok(LPCSTR lpszName, CPtrArray* pItems, LONG, LONG) {
  if (!IsValidName(lpszName) || pItems == nullptr) return 0;
  CPtrArray rows;
  const int result = HTSLoadGroup(GroupPath(lpszName), &rows);
  // The items pass to pItems and the caller frees them with DeleteItems; rows itself does not own
  // what it points to. Separators are left out.
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    if (rows[i] != nullptr) pItems->Add(rows[i]);
  return result;
}

int CInterestCodeMan::LoadGroupJongmokOnlyTable(LPCSTR lpszName, CPtrArray* pCodes, LONG, LONG) {
  if (!IsValidName(lpszName) || pCodes == nullptr) return 0;
  CPtrArray rows;
  const int result = HTSLoadGroup(GroupPath(lpszName), &rows);
  // A non-null row from HTSLoadGroup has a record, so no null code is added. The codes remain the
  // symbol master's and must not be deleted by the caller, while the items around them are freed
  // below.
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    if (const auto* item = static_cast<const INTEREST_ITEM*>(rows[i])) pCodes->Add(item->pCode);
  DeleteItems(&rows);
  return result;
}

int CInterestCodeMan::GetGroupInfoOnlyCodetable(CPtrArray* pCodes, LPCSTR lpszName, LONG) {
  if (lpszName == nullptr || *lpszName == '\0') return 0;
  return LoadGroupJongmokOnlyTable(lpszName, pCodes);
}

// Returns the one shared group, so the next call with a non-empty name frees the rows of the
// previous result. A null or empty name leaves the current group as it is.
INTEREST_GROUP* CInterestCodeMan::GetGroupInfo(LPCSTR lpszName, LONG) {
  if (lpszName == nullptr || *lpszName == '\0') return nullptr;
  // Needed before the load, because HTSLoadGroup appends to the rows already there.
  RemoveSearchGroup();
  if (!IsValidName(lpszName)) return nullptr;
  INTEREST_GROUP& current = Groups().current;
  current.nShortIndex = GetShortIndexByGroupName(lpszName);
  current.strGroupName = lpszName;
  return HTSLoadGroup(GroupPath(lpszName), &current.arrItems) ? &current : nullptr;
}

void CInterestCodeMan::RemoveSearchGroup() {
  INTEREST_GROUP& current = Groups().current;
  DeleteItems(&current.arrItems);
  current.strGroupName.Empty();
  current.nShortIndex = -1;
}
