#include "formula_document.h"

#include <algorithm>
#include <cstring>

#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "platform/afxfile.h"
#include "platform/winfile.h"

namespace formulapad {

namespace {

constexpr char kOtherDialect = 'E';  // any letter but 'Q' selects the second dialect

// The second dialect's kinds 8 to 13 and their first-dialect twins (no strategy kind).
const int kTwins[][2] = {{KIND_OTHER_INDICATOR, KIND_INDICATOR}, {KIND_OTHER_FUNCTION, KIND_FUNCTION},
                         {KIND_OTHER_SIGNAL, KIND_SIGNAL},       {KIND_OTHER_SEARCH, KIND_SEARCH},
                         {KIND_OTHER_SHOWME, KIND_SHOWME},       {KIND_OTHER_PAINTBAR, KIND_PAINTBAR}};

int TwinOf(int nKind) {
  for (const auto& twin : kTwins)
    if (twin[0] == nKind) return twin[1];
  return nKind;
}

int OtherDialectKindOf(int nKind) {
  for (const auto& twin : kTwins)
    if (twin[1] == nKind) return twin[0];
  return nKind;
}

CString TitleOf(const CString& path) {
  CString title = path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
  const int dot = title.ReverseFind('.');
  return dot > 0 ? title.Left(dot) : title;
}

// The input list of a kind's block, made when absent; null for kinds without inputs.
CPtrArray** InputListOf(_FORMULA_BASICINFO* pInfo) {
  switch (pInfo->data ? pInfo->kind : KIND_NONE) {
    case KIND_INDICATOR: return &static_cast<INDICATOR*>(pInfo->data)->inputs;
    case KIND_SIGNAL: return &static_cast<SIGNAL*>(pInfo->data)->inputs;
    case KIND_SEARCH: return &static_cast<SEARCH*>(pInfo->data)->inputs;
    case KIND_STRATEGY: return &static_cast<STRATEGY*>(pInfo->data)->inputs;
    case KIND_SHOWME:
    case KIND_PAINTBAR: return &static_cast<SHOWME*>(pInfo->data)->inputs;
    default: return nullptr;
  }
}

CPtrArray** PlotListOf(_FORMULA_BASICINFO* pInfo) {
  switch (pInfo->data ? pInfo->kind : KIND_NONE) {
    case KIND_INDICATOR: return &static_cast<INDICATOR*>(pInfo->data)->plots;
    case KIND_SHOWME:
    case KIND_PAINTBAR: return &static_cast<SHOWME*>(pInfo->data)->plots;
    default: return nullptr;
  }
}

void CopyText(char* field, size_t size, const CString& text) {
  std::memset(field, 0, size);
  std::strncpy(field, text.GetString(), size - 1);
}

}  // namespace

CString MessageKindText(int nKind) {
  switch (nKind) {
    case 0: return "错误";
    case 1: return "警告";
    default: return "提示";
  }
}

FormulaDocument::FormulaDocument() = default;

FormulaDocument::~FormulaDocument() {
  CFormulaManager::WipeText(m_text);
  CFormulaManager::DeleteFormulaPointer(m_pInfo, TRUE);
}

BOOL FormulaDocument::New(int nKind) {
  if (nKind < KIND_INDICATOR || nKind > KIND_OTHER_PAINTBAR) return FALSE;
  auto* info = new _FORMULA_BASICINFO;
  info->kind = nKind;
  CFormulaManager manager;
  manager.LoadNewFormula(info);
  if (info->data == nullptr) {
    CFormulaManager::DeleteFormulaPointer(info, TRUE);
    return FALSE;
  }
  m_bOtherDialect = nKind > KIND_PAINTBAR;
  info->kind = TwinOf(nKind);
  if (m_bOtherDialect) CFormulaManager::GetFormulaHeader(info)->dialect = kOtherDialect;
  CFormulaManager::DeleteFormulaPointer(m_pInfo, TRUE);
  m_pInfo = info;
  CFormulaManager::WipeText(m_text);
  m_bModified = FALSE;
  return TRUE;
}

int FormulaDocument::Open(LPCSTR lpszPath) {
  const CString path(lpszPath ? lpszPath : "");
  const int dot = path.ReverseFind('.');
  const int kind = dot >= 0 ? CFormulaManager::GetKindIndexByExtension(path.Mid(dot)) : KIND_NONE;
  if (kind < KIND_INDICATOR || kind > KIND_PAINTBAR) return kFormulaFileBadKind;
  auto* info = new _FORMULA_BASICINFO;
  info->kind = kind;
  info->path = path;
  info->name = TitleOf(path);
  CFormulaManager manager;
  int code = manager.LoadFormula(info, FALSE, FALSE);
  const FormulaSecurity* security = CFormulaManager::GetFormulaSecurity(info);
  const FormulaBody* body = CFormulaManager::GetFormulaBody(info);
  if (code == 0 && (body == nullptr || (security && (security->flags & FORMULA_SECURITY_CODE) != 0)))
    code = kFormulaFileBadValue;
  CString text;
  if (code == 0) {
    text = body->text;
    try {
      if (!PlainTextKind(kind)) CFormulaManager::SecurityTempSet(text, 0);
    } catch (CException* e) {
      code = CFormulaManager::FormulaException(e);
      e->Delete();
    }
  }
  if (code != 0) {
    CFormulaManager::WipeText(text);
    CFormulaManager::DeleteFormulaPointer(info, TRUE);
    return code;
  }
  const FormulaHeader* header = CFormulaManager::GetFormulaHeader(info);
  CFormulaManager::DeleteFormulaPointer(m_pInfo, TRUE);
  m_pInfo = info;
  m_bOtherDialect = header != nullptr && header->dialect != 0 && header->dialect != 'Q';
  CFormulaManager::WipeText(m_text);
  m_text = text;
  CFormulaManager::WipeText(text);
  m_bModified = FALSE;
  return 0;
}

int FormulaDocument::EditorKind() const {
  if (m_pInfo == nullptr) return KIND_NONE;
  return m_bOtherDialect ? OtherDialectKindOf(m_pInfo->kind) : m_pInfo->kind;
}

CString FormulaDocument::PathForName(LPCSTR lpszName) const {
  if (m_pInfo == nullptr) return CString();
  return CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(m_pInfo->kind) + lpszName +
         CFormulaManager::GetFormulaDotExtension(m_pInfo->kind);
}

void FormulaDocument::SetName(LPCSTR lpszName) {
  if (m_pInfo == nullptr) return;
  m_pInfo->name = lpszName;
  m_pInfo->path = PathForName(lpszName);
}

void FormulaDocument::SetText(const CString& text) {
  if (text == m_text) return;
  m_text = text;
  m_bModified = TRUE;
}

BOOL FormulaDocument::Compile(std::vector<CompileMessage>& messages) {
  messages.clear();
  FormulaBody* body = m_pInfo ? CFormulaManager::GetFormulaBody(m_pInfo) : nullptr;
  if (body == nullptr) return FALSE;
  // The compiler wants a name; an unnamed formula compiles under a stand-in.
  const BOOL unnamed = m_pInfo->name.IsEmpty();
  if (unnamed) m_pInfo->name = "Untitled";
  CExecuteLang executor;
  BOOL ok = FALSE;
  m_bTextUnstored = FALSE;
  try {
    CString stored = m_text;
    if (!PlainTextKind(m_pInfo->kind)) CFormulaManager::SecurityTempSet(stored, 1);
    body->text = stored;
    ok = executor.ParseExecute(m_pInfo, 0, nullptr) == 1;
  } catch (CException* e) {
    // The formula files' cipher without its settings, for one.
    char reason[512] = {};
    e->GetErrorMessage(reason, sizeof reason);
    e->Delete();
    if (unnamed) m_pInfo->name.Empty();
    messages.push_back({0, 0, 0, CString("无法编译：") + reason});
    m_bTextUnstored = TRUE;
    return FALSE;
  }
  if (unnamed) m_pInfo->name.Empty();
  if (CPtrArray* errors = executor.GetErrorInfo()) {
    for (INT_PTR i = 0; i < errors->GetSize(); ++i) {
      const auto* e = static_cast<const ERROR_INFO*>(errors->GetAt(i));
      if (e != nullptr) messages.push_back({e->kind, e->line, e->column, e->text});
    }
  }
  std::stable_sort(messages.begin(), messages.end(), [](const CompileMessage& a, const CompileMessage& b) {
    if (a.line != b.line) return a.line < b.line;
    if (a.column != b.column) return a.column < b.column;
    return a.kind < b.kind;
  });
  const bool hasError = std::any_of(messages.begin(), messages.end(), [](const CompileMessage& m) { return m.kind == 0; });
  if (ok && !hasError) TakeCompiledParts(executor);
  return ok && !hasError;
}

void FormulaDocument::TakeCompiledParts(CExecuteLang& executor) {
  if (CPtrArray** inputs = InputListOf(m_pInfo)) {
    if (*inputs == nullptr) *inputs = new CPtrArray;
    executor.GetParameter(*inputs);
  }
  if (CPtrArray** plots = PlotListOf(m_pInfo)) {
    CArrayEx<PLOT_INFO>* found = executor.GetPlotInfo();
    auto* fresh = new CPtrArray;
    for (int32_t i = 0; found != nullptr && i < found->GetSize(); ++i) {
      const PLOT_INFO& plot = (*found)[i];
      auto* property = new FormulaPlotProperty;
      bool kept = false;
      // A plot that keeps its name keeps its colours and styles.
      for (INT_PTR k = 0; *plots != nullptr && k < (*plots)->GetSize() && !kept; ++k) {
        const auto* old = static_cast<const FormulaPlotProperty*>((*plots)->GetAt(k));
        if (old != nullptr && old->name.CompareNoCase(plot.name) == 0) *property = *old, kept = true;
      }
      if (!kept) CFormulaManager::InitFormulaPropertys(property, m_pInfo->kind, plot.number > 0 ? plot.number - 1 : i);
      property->name = plot.name;
      fresh->Add(property);
    }
    if (*plots != nullptr) {
      for (INT_PTR k = 0; k < (*plots)->GetSize(); ++k) delete static_cast<FormulaPlotProperty*>((*plots)->GetAt(k));
      delete *plots;
    }
    *plots = fresh;
  }
  if (m_pInfo->kind == KIND_SIGNAL || m_pInfo->kind == KIND_STRATEGY) {
    CPtrArray*& optimize = m_pInfo->kind == KIND_SIGNAL ? static_cast<SIGNAL*>(m_pInfo->data)->optimizeInputs
                                                        : static_cast<STRATEGY*>(m_pInfo->data)->optimizeInputs;
    if (optimize == nullptr) optimize = new CPtrArray;
    CExecuteLang::CopySimulationParameter(optimize, *InputListOf(m_pInfo));
  }
  if (m_pInfo->kind == KIND_SIGNAL) {
    if (const SpecialFuncInfo* orders = executor.GetSpecialFuncInfo())
      for (int k = 0; k < 4; ++k) static_cast<SIGNAL*>(m_pInfo->data)->orderKinds[k] = orders->orderKinds[k];
  }
}

FormulaDocument::SaveResult FormulaDocument::Save(std::vector<CompileMessage>& messages) {
  m_nSaveCode = 0;
  if (m_pInfo == nullptr || m_pInfo->path.IsEmpty()) {
    m_nSaveCode = kFormulaFileBadPath;
    return kSaveFailed;
  }
  const BOOL compiled = Compile(messages);
  if (m_bTextUnstored) {
    // The block does not hold the text as typed: writing it would lose the typing.
    m_nSaveCode = kFormulaFileOtherError;
    return kSaveFailed;
  }
  FormulaHeader* header = CFormulaManager::GetFormulaHeader(m_pInfo);
  FormulaSecurity* security = CFormulaManager::GetFormulaSecurity(m_pInfo);
  FormulaBody* body = CFormulaManager::GetFormulaBody(m_pInfo);
  header->verified = compiled ? 1 : 0;
  // The text is what is kept; no compiled code is stored with it.
  if (security != nullptr) security->flags &= ~FORMULA_SECURITY_CODE;
  delete[] body->code;
  body->code = nullptr;
  body->codeLength = 0;
  const BOOL wasVerified = IsVerifiedOnDisk(m_pInfo->path);
  // A program folder without formulas of the kind yet gets the kind's folder.
  const CString folder = m_pInfo->path.Left(std::max(m_pInfo->path.ReverseFind('\\'), m_pInfo->path.ReverseFind('/')));
  if (!folder.IsEmpty() && ::GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES)
    ::SHCreateDirectoryEx(nullptr, folder, nullptr);
  CFormulaManager manager;
  m_nSaveCode = manager.SaveFormula(m_pInfo);
  if (m_nSaveCode != 0) return kSaveFailed;
  m_bModified = FALSE;
  if (!compiled) return kSavedTextOnly;
  if (!wasVerified) AddToListFile(m_pInfo->kind, m_pInfo->name, m_pInfo->path);
  AnnounceSaved(!wasVerified);
  return kSavedCompiled;
}

BOOL FormulaDocument::IsVerifiedOnDisk(const CString& path) {
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return FALSE;
  const int dot = path.ReverseFind('.');
  _OPEN_ITEM_STRUCT item;
  item.path = path;
  item.kind = dot >= 0 ? CFormulaManager::GetKindIndexByExtension(path.Mid(dot)) : KIND_NONE;
  CFormulaManager::GetFormulaInfoFromFile(item.kind, &item, nullptr, nullptr, nullptr, FALSE, FALSE);
  return item.verified != 0;
}

void FormulaDocument::AddToListFile(int nKind, const CString& name, const CString& path) {
  CPtrArray tree;
  CFormulaManager::GetFormulaFileInfoTree(&tree, nullptr, nKind, FALSE, FALSE);
  if (tree.GetSize() == 0) return;
  auto* root = static_cast<_FORMULATREE_NODE_INFO*>(tree[0]);
  _FORMULATREE_NODE_INFO* node = CFormulaManager::FindFormulaNodeByName(root, name);
  if (node == nullptr && root->group != nullptr) {
    node = new _FORMULATREE_NODE_INFO;
    node->nodeKind = CFormulaManager::GetFormulaKindToTreeNodeKind(nKind);
    std::strncpy(node->name, name.GetString(), sizeof node->name - 1);
    node->item = new _OPEN_ITEM_STRUCT;
    node->item->title = name;
    node->item->kind = nKind;
    node->item->path = path;
    node->parent = root;
    if (root->group->formulas == nullptr) root->group->formulas = new CPtrArray;
    CPtrArray& formulas = *root->group->formulas;
    INT_PTR at = 0;
    while (at < formulas.GetSize() &&
           CFormulaManager::CompareFormulaName(static_cast<_FORMULATREE_NODE_INFO*>(formulas[at])->name, node->name) < 0)
      ++at;
    formulas.InsertAt(at, node);
  }
  if (node != nullptr) {
    node->listed = 1;
    if (node->item != nullptr)
      CFormulaManager::GetFormulaInfoFromFile(nKind, node->item, nullptr, nullptr, nullptr, FALSE, FALSE);
  }
  CFormulaManager::SaveFormulaListInfoFile(&tree, nKind, TRUE);
}

void FormulaDocument::AnnounceSaved(BOOL bAdded) {
  if (bAdded) {
    _MODIFY_FORMULA_TREE tree{};
    tree.action = 1;
    tree.kind = m_pInfo->kind;
    tree.nodeKind = CFormulaManager::GetFormulaKindToTreeNodeKind(m_pInfo->kind);
    CopyText(tree.name, sizeof tree.name, m_pInfo->name);
    CopyText(tree.path, sizeof tree.path, m_pInfo->path);
    CopyText(tree.previousName, sizeof tree.previousName, m_pInfo->name);
    CopyText(tree.previousPath, sizeof tree.previousPath, m_pInfo->path);
    CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_TREE, &tree);
  }
  MODIFY_FORMULA changed{};
  changed.kind = m_pInfo->kind;
  CopyText(changed.path, sizeof changed.path, m_pInfo->path);
  CopyText(changed.newPath, sizeof changed.newPath, m_pInfo->path);
  CopyText(changed.name, sizeof changed.name, m_pInfo->name);
  CopyText(changed.newName, sizeof changed.newName, m_pInfo->name);
  CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_CHANGED, &changed);
}

}  // namespace formulapad
