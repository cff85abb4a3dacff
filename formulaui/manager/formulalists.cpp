// Formula lists and trees of a kind: the files of its folder as items, the groups of its
// list file (".qfg") as a tree, writing a tree back and finding nodes by name.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formulaui/manager.h"
#include "platform/afxfile.h"
#include "platform/afxfilefind.h"
#include "platform/afxtime.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winnls.h"

namespace {

constexpr int kNameRoom = 255;              // characters of a node name, title or description
constexpr int kMaxDepth = 32;               // nesting of groups a list file may hold
constexpr size_t kMaxListFile = 64u << 20;  // bytes of a list file read at most
constexpr size_t kGroupRecordMin = 21;      // the smallest group and formula records
constexpr size_t kFormulaRecordMin = 65;

const char* RootName(int nKind) {
  switch (nKind) {
    case KIND_INDICATOR: return "RootOfIndicators";
    case KIND_FUNCTION: return "RootOfFunctions";
    case KIND_SIGNAL: return "RootOfSignals";
    case KIND_SEARCH: return "RootOfSearchs";
    case KIND_SHOWME: return "RootOfShowMes";
    case KIND_PAINTBAR: return "RootOfPaintBars";
    default: return "";
  }
}

CString KindFolder(int nKind) { return CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(nKind); }

bool FileStatus(const CString& path, CFileStatus& status) { return CFile::GetStatus(path, status) != FALSE; }

void ModifiedOf(const CFileStatus& status, SYSTEMTIME& out) {
  out = SYSTEMTIME{};
  status.m_mtime.GetAsSystemTime(out);
  out.wMilliseconds = 0;
}

CString TitleOf(const CString& path) {
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  CString name = path.Mid(slash + 1);
  const int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

void SetName(_FORMULATREE_NODE_INFO* node, const char* text, size_t length) {
  std::memset(node->name, 0, sizeof node->name);
  std::memcpy(node->name, text, std::min<size_t>(length, kNameRoom));
}

_FORMULATREE_NODE_INFO* NewGroupNode(const char* name, _FORMULATREE_NODE_INFO* parent) {
  auto* node = new _FORMULATREE_NODE_INFO;
  SetName(node, name, std::strlen(name));
  node->group = new _FORMULATREE_GROUP;
  node->parent = parent;
  return node;
}

// Item fields from the file's header; 0 when the signal filter drops the item.
int FillFromHeader(int nKind, _OPEN_ITEM_STRUCT* item, FormulaHeader* header, FormulaSecurity* security,
                   BOOL bReadMarks, BOOL bFilter) {
  FormulaHeader localHeader;
  FormulaSecurity localSecurity;
  if (header == nullptr) header = &localHeader;
  if (security == nullptr) security = &localSecurity;
  if (CFormulaManager::GetFomulaCommonData(item, header, security, bReadMarks) != 0) {
    item->verified = item->readOnly = item->securityFlags = 0;
    item->description.Empty();
    *header = FormulaHeader();
  } else {
    item->verified = header->verified;
    item->readOnly = header->readOnly;
    item->securityFlags = security->flags;
    item->description = header->description;
  }
  if (bFilter && nKind == KIND_SIGNAL && header->version >= 3 && item->orderKinds[0] != 1 && item->orderKinds[2] != 1)
    return 0;
  return 1;
}

int AskChartsInUse(int nKind, const CString& path) {
  return CFormulaManager::SendFormulaNotice(FORMULA_NOTICE_IN_USE, nKind, path, nullptr, nullptr, nullptr);
}

void StampFromFile(_OPEN_ITEM_STRUCT* item) {
  item->title = TitleOf(item->path);
  CFileStatus status;
  if (FileStatus(item->path, status)) ModifiedOf(status, item->modified);
}

// The files of the kind's folder, in the order the folder lists them.
std::vector<CString> FolderFiles(int nKind) {
  std::vector<CString> files;
  CFileFind find;
  const CString pattern = KindFolder(nKind) + "*" + CFormulaManager::GetFormulaDotExtension(nKind);
  for (BOOL more = find.FindFile(pattern); more;) {
    more = find.FindNextFile();
    if (!find.IsDots() && !find.IsDirectory()) files.push_back(find.GetFilePath());
  }
  return files;
}

// Sorted insertion by node name; the index it went to.
INT_PTR InsertSorted(CPtrArray& list, _FORMULATREE_NODE_INFO* node) {
  INT_PTR lo = 0, hi = list.GetSize();
  while (lo < hi) {
    const INT_PTR mid = (lo + hi) / 2;
    if (CFormulaManager::CompareFormulaName(static_cast<_FORMULATREE_NODE_INFO*>(list[mid])->name, node->name) <= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  list.InsertAt(lo, node);
  return lo;
}

_FORMULATREE_NODE_INFO* BinaryFind(const CPtrArray* list, LPCSTR name) {
  if (list == nullptr || name == nullptr) return nullptr;
  INT_PTR lo = 0, hi = list->GetSize() - 1;
  while (lo <= hi) {
    const INT_PTR mid = (lo + hi) / 2;
    auto* node = static_cast<_FORMULATREE_NODE_INFO*>(list->GetAt(mid));
    const int order = CFormulaManager::CompareFormulaName(node->name, name);
    if (order == 0) return node;
    if (order < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

// ---- Reading a list file ---------------------------------------------------------------------

// The file's bytes with bounds on every read; a read past the end fails the whole file.
class ListReader {
 public:
  ListReader(const std::string& bytes) : m_bytes(bytes) {}
  bool Int(int32_t& value) {
    if (Left() < 4) return false;
    std::memcpy(&value, m_bytes.data() + m_at, 4);
    m_at += 4;
    return true;
  }
  bool Bytes(void* out, size_t n) {
    if (Left() < n) return false;
    std::memcpy(out, m_bytes.data() + m_at, n);
    m_at += n;
    return true;
  }
  // A length word and that many characters (with the terminator when asked), at most 255.
  bool Text(std::string& out, bool terminated) {
    int32_t length = 0;
    if (!Int(length) || length < 0 || length > kNameRoom) return false;
    const size_t n = size_t(length) + (terminated ? 1 : 0);
    if (Left() < n) return false;
    out.assign(m_bytes.data() + m_at, size_t(length));
    m_at += n;
    return out.find('\0') == std::string::npos;
  }
  // A count whose records can still fit in the bytes left.
  bool Count(int32_t& n, size_t recordMin) { return Int(n) && n >= 0 && size_t(n) <= Left() / recordMin; }
  size_t Left() const { return m_bytes.size() - m_at; }

 private:
  const std::string& m_bytes;
  size_t m_at = 0;
};

struct TreeBuild {
  int kind;
  BOOL marks;
  BOOL verifiedOnly;
  CPtrArray* flat;
  std::vector<CString> folder;  // files the list did not name yet (without verifiedOnly)
};

bool TakeFromFolder(TreeBuild& b, const CString& path) {
  for (size_t i = 0; i < b.folder.size(); ++i)
    if (b.folder[i].CompareNoCase(path) == 0) {
      b.folder.erase(b.folder.begin() + long(i));
      return true;
    }
  return false;
}

// A title names a file of the kind's folder only: no separators, no "..".
bool SafeTitle(const std::string& title) {
  return !title.empty() && title.find_first_of("\\/:") == std::string::npos && title.find("..") == std::string::npos;
}

bool ReadFormula(ListReader& in, TreeBuild& b, _FORMULATREE_NODE_INFO* parent) {
  int32_t nodeKind = 0, kind = 0, verified = 0, readOnly = 0, flags = 0, marks[4] = {};
  std::string name, title, description;
  uint16_t when[8] = {};
  if (!in.Int(nodeKind) || !in.Text(name, true) || !in.Text(title, false) || !in.Int(kind) ||
      !in.Bytes(when, sizeof when) || !in.Int(verified) || !in.Int(readOnly) || !in.Int(flags) ||
      !in.Bytes(marks, sizeof marks) || !in.Text(description, false))
    return false;
  switch (b.kind) {
    case KIND_INDICATOR: nodeKind = 1, kind = 1; break;
    case KIND_FUNCTION: nodeKind = 7, kind = 2; break;
    case KIND_SIGNAL: nodeKind = 5, kind = 3; break;
    case KIND_STRATEGY: nodeKind = 6, kind = 5; break;
    case KIND_SHOWME: nodeKind = 2, kind = 6; break;
    case KIND_PAINTBAR: nodeKind = 3, kind = 7; break;
    default: break;
  }
  if (!SafeTitle(title)) return true;  // not a file of this folder: left out
  auto item = std::make_unique<_OPEN_ITEM_STRUCT>();
  item->title = title.c_str();
  item->kind = kind;
  SYSTEMTIME& m = item->modified;
  m.wYear = when[0], m.wMonth = when[1], m.wDayOfWeek = when[2], m.wDay = when[3];
  m.wHour = when[4], m.wMinute = when[5], m.wSecond = when[6], m.wMilliseconds = when[7];
  item->verified = verified;
  item->readOnly = readOnly;
  item->securityFlags = flags;
  std::memcpy(item->orderKinds, marks, sizeof marks);
  item->description = description.c_str();
  item->path = KindFolder(b.kind) + item->title + CFormulaManager::GetFormulaDotExtension(b.kind);
  CFileStatus status;
  const bool exists = FileStatus(item->path, status);
  if (exists && m.wYear < 2005) ModifiedOf(status, m);
  bool keep = exists;
  if (b.verifiedOnly && !item->verified) keep = false;
  if (b.marks && item->orderKinds[0] != 1 && item->orderKinds[2] != 1) keep = false;
  if (!b.verifiedOnly) keep = TakeFromFolder(b, item->path) && keep;
  if (!keep) return true;
  auto* node = new _FORMULATREE_NODE_INFO;
  node->nodeKind = nodeKind;
  SetName(node, name.data(), name.size());
  node->parent = parent;
  item->inUse = AskChartsInUse(b.kind, item->path);
  node->item = item.release();
  _FORMULATREE_GROUP* group = parent->group;
  if (group->formulas == nullptr) group->formulas = new CPtrArray;
  group->formulas->Add(node);
  if (b.flat) InsertSorted(*b.flat, node);
  return true;
}

bool ReadGroup(ListReader& in, TreeBuild& b, _FORMULATREE_NODE_INFO* node, int depth) {
  if (depth > kMaxDepth) return false;
  int32_t nodeKind = 0, flag = 0, count = 0;
  std::string name;
  if (!in.Int(nodeKind) || !in.Text(name, true) || !in.Int(node->group->state)) return false;
  node->nodeKind = nodeKind;
  SetName(node, name.data(), name.size());
  if (!in.Int(flag)) return false;
  if (flag == 1) {
    if (!in.Count(count, kGroupRecordMin)) return false;
    for (int32_t i = 0; i < count; ++i) {
      auto* sub = NewGroupNode("", node);
      if (node->group->subgroups == nullptr) node->group->subgroups = new CPtrArray;
      node->group->subgroups->Add(sub);
      if (!ReadGroup(in, b, sub, depth + 1)) return false;
    }
  }
  if (!in.Int(flag)) return false;
  if (flag == 1) {
    if (!in.Count(count, kFormulaRecordMin)) return false;
    for (int32_t i = 0; i < count; ++i)
      if (!ReadFormula(in, b, node)) return false;
  }
  return true;
}

// The list file's bytes; false when it cannot be read.
bool ReadListBytes(const CString& path, std::string& bytes) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return false;
  try {
    const ULONGLONG length = file.GetLength();
    if (length > kMaxListFile) return false;
    bytes.resize(size_t(length));
    if (length > 0 && file.Read(bytes.data(), UINT(length)) != UINT(length)) return false;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// ---- Writing a list file ---------------------------------------------------------------------

// At most 255 bytes, not cutting a double-byte character.
std::string Clamped(const char* text, size_t length) {
  size_t n = 0;
  while (n < length && n < size_t(kNameRoom)) {
    const size_t step = ::IsDBCSLeadByte(BYTE(text[n])) && n + 1 < length ? 2 : 1;
    if (n + step > size_t(kNameRoom)) break;
    n += step;
  }
  return std::string(text, n);
}

void PutInt(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutText(std::string& out, const std::string& text, bool terminated) {
  PutInt(out, int32_t(text.size()));
  out += text;
  if (terminated) out += '\0';
}

void WriteGroup(std::string& out, const _FORMULATREE_NODE_INFO* node) {
  PutInt(out, node->nodeKind);
  PutText(out, Clamped(node->name, strnlen(node->name, sizeof node->name)), true);
  const _FORMULATREE_GROUP* group = node->group;
  PutInt(out, group ? group->state : 0);
  const CPtrArray* subs = group ? group->subgroups : nullptr;
  PutInt(out, subs ? 1 : 0);
  if (subs) {
    PutInt(out, int32_t(subs->GetSize()));
    for (INT_PTR i = 0; i < subs->GetSize(); ++i) WriteGroup(out, static_cast<const _FORMULATREE_NODE_INFO*>(subs->GetAt(i)));
  }
  const CPtrArray* formulas = group ? group->formulas : nullptr;
  PutInt(out, formulas ? 1 : 0);
  if (!formulas) return;
  PutInt(out, int32_t(formulas->GetSize()));
  for (INT_PTR i = 0; i < formulas->GetSize(); ++i) {
    const auto* f = static_cast<const _FORMULATREE_NODE_INFO*>(formulas->GetAt(i));
    const _OPEN_ITEM_STRUCT empty;
    const _OPEN_ITEM_STRUCT& item = f->item ? *f->item : empty;
    PutInt(out, f->nodeKind);
    PutText(out, Clamped(f->name, strnlen(f->name, sizeof f->name)), true);
    PutText(out, Clamped(item.title, size_t(item.title.GetLength())), false);
    PutInt(out, item.kind);
    const SYSTEMTIME& m = item.modified;
    const uint16_t when[8] = {m.wYear, m.wMonth, m.wDayOfWeek, m.wDay, m.wHour, m.wMinute, m.wSecond, m.wMilliseconds};
    out.append(reinterpret_cast<const char*>(when), sizeof when);
    PutInt(out, item.verified);
    PutInt(out, item.readOnly);
    PutInt(out, item.securityFlags);
    for (int32_t mark : item.orderKinds) PutInt(out, mark);
    PutText(out, Clamped(item.description, size_t(item.description.GetLength())), false);
  }
}

}  // namespace

int CFormulaManager::CompareFormulaName(LPCSTR a, LPCSTR b) {
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a ? a : "", -1, b ? b : "", -1) - 2;
}

int CFormulaManager::GetFormulaInfoFromFile(int nKind, _OPEN_ITEM_STRUCT* pItem, MODIFY_FORMULA* pModify,
                                            FormulaHeader* pHeader, FormulaSecurity* pSecurity, BOOL bSignalMarks,
                                            BOOL bAskCharts) {
  if (pItem == nullptr) return 0;
  if (!FillFromHeader(nKind, pItem, pHeader, pSecurity, bSignalMarks, bSignalMarks == 1)) return 0;
  if (bAskCharts) {
    MODIFY_FORMULA local{};
    MODIFY_FORMULA& record = pModify ? *pModify : local;
    std::memset(&record, 0, sizeof record);
    record.kind = nKind;
    std::strncpy(record.path, pItem->path, sizeof record.path - 1);
    pItem->inUse = SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &record);
  }
  return 1;
}

void CFormulaManager::GetFormulaFileInfoList(CPtrArray* pList, int nKind, BOOL bSignalMarks) {
  if (pList == nullptr) return;
  for (const CString& path : FolderFiles(nKind)) {
    auto item = std::make_unique<_OPEN_ITEM_STRUCT>();
    item->kind = nKind;
    item->path = path;
    if (!GetFormulaInfoFromFile(nKind, item.get(), nullptr, nullptr, nullptr, bSignalMarks, TRUE)) continue;
    StampFromFile(item.get());
    pList->Add(item.release());
  }
}

CPtrArray* CFormulaManager::GetFormulaFileList(int nKind, BOOL bSignalMarks) {
  auto* list = new CPtrArray;
  GetFormulaFileInfoList(list, nKind, bSignalMarks);
  if (list->GetSize() == 0) {
    delete list;
    return nullptr;
  }
  return list;
}

void CFormulaManager::FreeFormulaTreeNode(_FORMULATREE_NODE_INFO* pNode) {
  if (pNode == nullptr) return;
  if (_FORMULATREE_GROUP* group = pNode->group) {
    for (CPtrArray* list : {group->subgroups, group->formulas}) {
      if (list == nullptr) continue;
      for (INT_PTR i = 0; i < list->GetSize(); ++i) FreeFormulaTreeNode(static_cast<_FORMULATREE_NODE_INFO*>(list->GetAt(i)));
      delete list;
    }
    delete group;
  }
  delete pNode->item;
  delete pNode;
}

void CFormulaManager::GetFormulaFileInfoTree(CPtrArray* pTree, CPtrArray* pFlat, int nKind, BOOL bSignalMarks,
                                             BOOL bVerifiedOnly) {
  if (pTree == nullptr) return;
  const CString listName = GetFormulaListFileName(nKind);
  std::string bytes;
  if (!listName.IsEmpty() && ReadListBytes(CString(GetExcuteDirectory()) + "\\TivLang\\" + listName, bytes)) {
    ListReader in(bytes);
    int32_t first = -1, second = -1;
    if (!in.Int(first)) first = -1;
    if (!in.Int(second)) second = -1;
    if (first == 1 || second == 0) {
      TreeBuild b{nKind, bSignalMarks, bVerifiedOnly, pFlat, {}};
      if (!bVerifiedOnly) b.folder = FolderFiles(nKind);
      const INT_PTR flatStart = pFlat ? pFlat->GetSize() : 0;
      auto* root = NewGroupNode(RootName(nKind), nullptr);
      if (ReadGroup(in, b, root, 0)) {
        pTree->Add(root);
        // Files the list does not hold join the root, sorted, unlisted.
        for (const CString& path : b.folder) {
          CFileStatus status;
          if (!FileStatus(path, status)) continue;
          const CString title = TitleOf(path);
          if ((pFlat && BinaryFind(pFlat, title)) || BinaryFind(root->group->formulas, title)) continue;
          auto* item = new _OPEN_ITEM_STRUCT;
          item->kind = nKind;
          item->path = path;
          FillFromHeader(nKind, item, nullptr, nullptr, bSignalMarks, FALSE);
          StampFromFile(item);
          auto* node = new _FORMULATREE_NODE_INFO;
          node->nodeKind = GetFormulaKindToTreeNodeKind(nKind);
          node->listed = 0;
          SetName(node, title, size_t(title.GetLength()));
          node->item = item;
          node->parent = root;
          if (root->group->formulas == nullptr) root->group->formulas = new CPtrArray;
          InsertSorted(*root->group->formulas, node);
          if (pFlat) InsertSorted(*pFlat, node);
        }
      } else {
        // A damaged list file is left aside: the tree comes from the folder.
        if (pFlat) pFlat->RemoveAt(flatStart, pFlat->GetSize() - flatStart);
        FreeFormulaTreeNode(root);
      }
    }
  }
  if (pTree->GetSize() > 0) return;

  auto* root = NewGroupNode(RootName(nKind), nullptr);
  root->group->formulas = new CPtrArray;
  pTree->Add(root);
  for (const CString& path : FolderFiles(nKind)) {
    auto item = std::make_unique<_OPEN_ITEM_STRUCT>();
    item->kind = nKind;
    item->path = path;
    const int passes = FillFromHeader(nKind, item.get(), nullptr, nullptr, TRUE, TRUE);
    item->inUse = AskChartsInUse(nKind, path);
    StampFromFile(item.get());
    if (!(passes || !bSignalMarks) || (bVerifiedOnly && !item->verified)) continue;
    auto* node = new _FORMULATREE_NODE_INFO;
    node->nodeKind = GetFormulaKindToTreeNodeKind(nKind);
    SetName(node, item->title, size_t(item->title.GetLength()));
    node->parent = root;
    node->item = item.release();
    const INT_PTR at = InsertSorted(*root->group->formulas, node);
    if (pFlat) pFlat->InsertAt(std::min(at, pFlat->GetSize()), node);
  }
  if (root->group->formulas->GetSize() == 0) {
    delete root->group->formulas;
    root->group->formulas = nullptr;
  }
}

int CFormulaManager::SaveFormulaListInfoFile(CPtrArray* pTree, int nKind, BOOL bFree) {
  if (pTree == nullptr || pTree->GetSize() == 0) return 0;
  auto* root = static_cast<_FORMULATREE_NODE_INFO*>(pTree->GetAt(0));
  int written = 0;
  const CString listName = GetFormulaListFileName(nKind);
  if (root != nullptr && !listName.IsEmpty()) {
    std::string out;
    PutInt(out, 1);
    PutInt(out, 0);
    WriteGroup(out, root);
    const std::string target = platform::ResolvePath(CString(GetExcuteDirectory()) + "\\TivLang\\" + listName);
    written = !target.empty() && platform::WriteFileAtomically(target, out) ? 1 : 0;
  }
  if (bFree) {
    FreeFormulaTreeNode(root);
    pTree->RemoveAll();
  }
  return written;
}

_FORMULATREE_NODE_INFO* CFormulaManager::FindFormulaNodeByName(CPtrArray* pSorted, LPCSTR lpszName) {
  return BinaryFind(pSorted, lpszName);
}

_FORMULATREE_NODE_INFO* CFormulaManager::FindNodeByName(_FORMULATREE_NODE_INFO* pGroup, LPCSTR lpszName) {
  if (pGroup == nullptr || pGroup->group == nullptr || lpszName == nullptr) return nullptr;
  if (const CPtrArray* subs = pGroup->group->subgroups)
    for (INT_PTR i = 0; i < subs->GetSize(); ++i) {
      auto* sub = static_cast<_FORMULATREE_NODE_INFO*>(subs->GetAt(i));
      if (CompareFormulaName(sub->name, lpszName) == 0) return sub;
      if (auto* found = FindNodeByName(sub, lpszName)) return found;
    }
  return BinaryFind(pGroup->group->formulas, lpszName);
}

_FORMULATREE_NODE_INFO* CFormulaManager::FindGroupNodeByName(_FORMULATREE_NODE_INFO* pNode, LPCSTR lpszName) {
  if (pNode == nullptr || lpszName == nullptr) return nullptr;
  if (CompareFormulaName(pNode->name, lpszName) == 0) return pNode;
  if (pNode->group && pNode->group->subgroups)
    for (INT_PTR i = 0; i < pNode->group->subgroups->GetSize(); ++i)
      if (auto* found = FindGroupNodeByName(static_cast<_FORMULATREE_NODE_INFO*>(pNode->group->subgroups->GetAt(i)), lpszName))
        return found;
  return nullptr;
}

_FORMULATREE_NODE_INFO* CFormulaManager::FindFormulaNodeByName(_FORMULATREE_NODE_INFO* pGroup, LPCSTR lpszName) {
  if (pGroup == nullptr || pGroup->group == nullptr || lpszName == nullptr) return nullptr;
  if (const CPtrArray* subs = pGroup->group->subgroups)
    for (INT_PTR i = 0; i < subs->GetSize(); ++i)
      if (auto* found = FindFormulaNodeByName(static_cast<_FORMULATREE_NODE_INFO*>(subs->GetAt(i)), lpszName))
        return found;
  return BinaryFind(pGroup->group->formulas, lpszName);
}
