// CCBXMLManager: the reader and writer of the wizard's list, item and compound files.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "conditionbuilder/conditionfiles.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/fileread.h"
#include "platform/shlobj.h"
#include "platform/winfile.h"
#include "platform/winnls.h"

namespace {

constexpr char kListFolder[] = ".\\TivLang\\Conditionbuilder\\";
constexpr char kListName[] = "ConditionbuilderList.qwl";
constexpr char kStyleSheet[] = ".\\BaseForm.xsl";
constexpr char kCompoundFolder[] = "\\TivLang\\Conditionbuilder\\Compound\\";
constexpr char kItemFolder[] = "\\TivLang\\Conditionbuilder\\Wizard\\";
constexpr char kDeclaration[] = "version=\"1.0\" encoding=\"UTF-8\"";
constexpr int kSignalTabs = 4;
constexpr LONG kMaxSignalItems = 26;

// A file that cannot be taken as it stands; caught where the file is read.
struct Refused {};

IXMLDOMDocument2Ptr CreateDocument() {
  IXMLDOMDocument2* doc = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                reinterpret_cast<void**>(&doc))) ||
      doc == nullptr)
    return IXMLDOMDocument2Ptr();
  IXMLDOMDocument2Ptr document(doc, false);
  document->put_async(VARIANT_FALSE);
  // Nothing from outside the file: no DTD, no external entities, no validation.
  document->put_resolveExternals(VARIANT_FALSE);
  document->put_validateOnParse(VARIANT_FALSE);
  document->setProperty(_bstr_t("ProhibitDTD"), _variant_t(true));
  return document;
}

IXMLDOMElementPtr AsElement(IXMLDOMNode* node) {
  if (node == nullptr) return IXMLDOMElementPtr();
  IXMLDOMElement* element = nullptr;
  if (FAILED(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))) || element == nullptr)
    return IXMLDOMElementPtr();
  return IXMLDOMElementPtr(element, false);
}

IXMLDOMElementPtr ChildElement(IXMLDOMNode* parent, const char* name) {
  return AsElement(parent->selectSingleNode(_bstr_t(name)));
}

CString TextAttribute(IXMLDOMElement* element, const char* name) {
  const _variant_t value = element->getAttribute(_bstr_t(name));
  if (value.vt != VT_BSTR || value.bstrVal == nullptr) return CString();
  return CString(static_cast<const char*>(_bstr_t(value.bstrVal)));
}

// A decimal 32-bit integer, with surrounding blanks; nothing else is one.
bool ParseInt32(const CString& text, int& value) {
  CString digits = text;
  digits.Trim();
  const char* p = digits.GetString();
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p == '\0') return false;
  int64_t n = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
    if (n > int64_t(INT_MAX) + 1) return false;
  }
  if (negative) n = -n;
  if (n < INT_MIN || n > INT_MAX) return false;
  value = static_cast<int>(n);
  return true;
}

int IntAttribute(IXMLDOMElement* element, const char* name) {
  int value = 0;
  if (!ParseInt32(TextAttribute(element, name), value)) throw Refused();
  return value;
}

// "left,top,width,height"; a missing field counts as 0, a field or an edge that is not a
// 32-bit number refuses the file.
CRect RectAttribute(IXMLDOMElement* element, const char* name) {
  const CString text = TextAttribute(element, name);
  int fields[4] = {};
  int start = 0;
  for (int i = 0; i < 4 && start <= text.GetLength(); ++i) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    const CString field = text.Mid(start, comma - start);
    if (!field.IsEmpty() && !ParseInt32(field, fields[i])) throw Refused();
    start = comma + 1;
  }
  const int64_t right = int64_t(fields[0]) + fields[2];
  const int64_t bottom = int64_t(fields[1]) + fields[3];
  if (right < INT_MIN || right > INT_MAX || bottom < INT_MIN || bottom > INT_MAX) throw Refused();
  return CRect(fields[0], fields[1], static_cast<int>(right), static_cast<int>(bottom));
}

CString RectText(const CRect& rect) {
  CString text;
  text.Format("%d,%d,%d,%d", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return text;
}

// Every child node of the element, each of which must be an element.
template <class Visit>
void ForEachChildElement(IXMLDOMNode* parent, Visit visit) {
  IXMLDOMNodeListPtr children = parent->GetchildNodes();
  const LONG count = children ? children->Getlength() : 0;
  for (LONG i = 0; i < count; ++i) {
    IXMLDOMNodePtr child = children->Getitem(i);
    if (!child || child->GetnodeType() != NODE_ELEMENT) throw Refused();
    IXMLDOMElementPtr element = AsElement(child);
    if (!element) throw Refused();
    visit(element.GetInterfacePtr());
  }
}

void SetText(IXMLDOMElement* element, const char* name, const CString& value) {
  element->setAttribute(_bstr_t(name), _variant_t(_bstr_t(value.GetString())));
}

void SetInt(IXMLDOMElement* element, const char* name, int value) {
  element->setAttribute(_bstr_t(name), _variant_t(static_cast<long>(value)));
}

IXMLDOMElementPtr AppendElement(IXMLDOMDocument* document, IXMLDOMNode* parent, const char* name) {
  IXMLDOMElementPtr element = document->createElement(_bstr_t(name));
  parent->appendChild(element);
  return element;
}

void WriteControl(const CONDITION_CONTROL& control, IXMLDOMDocument* document, IXMLDOMNode* parent) {
  IXMLDOMElementPtr element = AppendElement(document, parent, "Control");
  SetInt(element, "Type", control.Type);
  SetText(element, "Title", control.Title);
  SetText(element, "Name", control.Name);
  SetText(element, "Value", control.Value);
  SetText(element, "Rect", RectText(control.Rect));
  for (INT_PTR i = 0; i < control.List.GetSize(); ++i) {
    IXMLDOMElementPtr choice = AppendElement(document, element, "Item");
    SetText(choice, "List", control.List[i]);
    SetText(choice, "Value", i < control.Values.GetSize() ? control.Values[i] : CString());
  }
}

// The document's text in the system code page.
bool DocumentBytes(IXMLDOMDocument* document, std::string& bytes) {
  BSTR xml = nullptr;
  if (FAILED(document->get_xml(&xml)) || xml == nullptr) return false;
  _bstr_t text(xml, false);
  const int wide = static_cast<int>(text.length());
  if (wide == 0) {
    bytes.clear();
    return true;
  }
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text, wide, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  bytes.assign(size_t(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text, wide, bytes.data(), n, nullptr, nullptr);
  return true;
}

// A GB18030 name holds a forbidden character only as a single byte, never as the second
// byte of a two-byte character.
bool HoldsForbiddenCharacter(const CString& name) {
  const auto* p = reinterpret_cast<const unsigned char*>(name.GetString());
  const size_t n = static_cast<size_t>(name.GetLength());
  for (size_t i = 0; i < n;) {
    if (p[i] >= 0x81 && p[i] <= 0xFE && i + 1 < n) {
      i += (p[i + 1] >= 0x30 && p[i + 1] <= 0x39) ? 4 : 2;
      continue;
    }
    switch (p[i]) {
      case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
        return true;
      default:
        ++i;
    }
  }
  return false;
}

void ShowText(UINT id) {
  const CString text = legacykit::LoadResString(id);
  AfxMessageBox(text.IsEmpty() ? CString() : text, MB_OK);
}

}  // namespace

CCBXMLManager::CCBXMLManager() = default;

CCBXMLManager::~CCBXMLManager() = default;

void CCBXMLManager::RefuseFile(LPCSTR lpszPath) const {
  CString text = legacykit::LoadResString(IDS_CONDITION_FILE_REFUSED);
  if (text.IsEmpty()) text = "%1";
  text.Replace("%1", lpszPath ? lpszPath : "");
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

IXMLDOMDocument2Ptr CCBXMLManager::LoadDocument(LPCSTR lpszPath, ConditionFileKind kind, CString& strError) {
  IXMLDOMDocument2Ptr document = CreateDocument();
  if (!document) {
    strError = "no XML document can be made";
    return document;
  }
  CFile file;
  CFileException opening;
  if (lpszPath == nullptr || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &opening)) {
    strError = "cannot be opened";
    return IXMLDOMDocument2Ptr();
  }
  const ULONGLONG size = file.GetLength();
  if (size > kMaxFileSize) {
    strError = "is larger than a megabyte";
    return IXMLDOMDocument2Ptr();
  }
  std::string bytes(size_t(size), '\0');
  const size_t done = platform::ReadToFill(file, bytes.data(), bytes.size());
  file.Close();
  if (done != size || !DecodeFileText(bytes, kind)) {
    strError = "cannot be read whole";
    return IXMLDOMDocument2Ptr();
  }
  VARIANT_BOOL parsed = VARIANT_FALSE;
  if (!bytes.empty()) {
    const int wide = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string text(size_t(wide > 0 ? wide : 0), u'\0');
    if (wide > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), wide);
    std::fill(bytes.begin(), bytes.end(), '\0');
    _bstr_t xml(text.c_str());
    document->loadXML(xml, &parsed);
  }
  if (parsed != VARIANT_TRUE) {
    strError = "is no XML document";
    return IXMLDOMDocument2Ptr();
  }
  return document;
}

BOOL CCBXMLManager::LoadListFile(CConditionListNodeArray& nodes) {
  CString error;
  IXMLDOMDocument2Ptr document = LoadDocument(CString(kListFolder) + kListName, kConditionListFile, error);
  if (!document) return FALSE;
  try {
    IXMLDOMElementPtr list = ChildElement(document, "FormulaList");
    if (!list) return FALSE;
    // Groups at the top; below, groups and items alike (Kind tells which a node is).
    std::function<void(IXMLDOMNode*, const char*, CONDITION_LIST_NODE*, CConditionListNodeArray&)> read =
        [&read](IXMLDOMNode* parent, const char* name, CONDITION_LIST_NODE* owner, CConditionListNodeArray& into) {
          IXMLDOMNodeListPtr found = parent->selectNodes(_bstr_t(name));
          const LONG count = found ? found->Getlength() : 0;
          for (LONG i = 0; i < count; ++i) {
            IXMLDOMElementPtr element = AsElement(found->Getitem(i));
            if (!element) continue;
            auto node = std::make_unique<CONDITION_LIST_NODE>();
            node->Name = TextAttribute(element, "Name");
            node->Kind = IntAttribute(element, "Kind");
            node->Parent = owner;
            CONDITION_LIST_NODE* self = node.get();
            into.Add(node.release());
            read(element, "FormulaGroup", self, self->Groups);
            read(element, "Formula", self, self->Items);
          }
        };
    read(list, "FormulaGroup", nullptr, nodes);
    return TRUE;
  } catch (const Refused&) {
  } catch (const _com_error&) {
  }
  FreeConditionListNodes(nodes);
  return FALSE;
}

CONDITION_ITEM* CCBXMLManager::LoadItemFile(LPCSTR lpszPath, CWnd* pParent) {
  CString error;
  IXMLDOMDocument2Ptr document = LoadDocument(lpszPath, kConditionItemFile, error);
  IXMLDOMElementPtr formula;
  if (document) {
    try {
      formula = ChildElement(document, "Formula");
    } catch (const _com_error&) {
    }
  }
  CONDITION_ITEM* item = nullptr;
  if (formula) {
    m_pParentWnd = pParent;
    item = ReadItem(formula);
  }
  if (item == nullptr) {
    TRACE("Condition item file %s refused: %s.\n", lpszPath ? lpszPath : "", error.IsEmpty() ? "bad content" : error.GetString());
    RefuseFile(lpszPath);
  }
  return item;
}

CONDITION_ITEM* CCBXMLManager::ReadItem(IXMLDOMElement* pElement) {
  m_pCurrentItem = nullptr;
  if (pElement == nullptr) return nullptr;
  auto item = std::make_unique<CONDITION_ITEM>();
  try {
    item->Name = TextAttribute(pElement, "Name");
    item->CandleKind = IntAttribute(pElement, "CandleKind");
    item->PrevCandle = TextAttribute(pElement, "PrevCandle");

    auto readControl = [this](IXMLDOMElement* element, CConditionControlArray& into) {
      auto control = std::make_unique<CONDITION_CONTROL>();
      control->Type = IntAttribute(element, "Type");
      control->Title = TextAttribute(element, "Title");
      control->Name = TextAttribute(element, "Name");
      control->Value = TextAttribute(element, "Value");
      control->Rect = RectAttribute(element, "Rect");
      ForEachChildElement(element, [&](IXMLDOMElement* choice) {
        control->List.Add(TextAttribute(choice, "List"));
        control->Values.Add(TextAttribute(choice, "Value"));
      });
      if (m_pParentWnd != nullptr) CreateItemControl(control.get(), m_pParentWnd);
      into.Add(control.release());
    };

    m_nNextControlID = 10000;
    if (IXMLDOMElementPtr input = ChildElement(pElement, "Input"))
      ForEachChildElement(input, [&](IXMLDOMElement* e) { readControl(e, item->Input); });
    if (IXMLDOMElementPtr variables = ChildElement(pElement, "Variables")) {
      ForEachChildElement(variables, [&](IXMLDOMElement* e) {
        auto variable = std::make_unique<CONDITION_VARIABLE>();
        variable->Name = TextAttribute(e, "Name");
        variable->Value = TextAttribute(e, "Value");
        variable->Expression = TextAttribute(e, "Expression");
        item->Variables.Add(variable.release());
      });
    }
    IXMLDOMNodeListPtr conditions = pElement->selectNodes(_bstr_t("Condition"));
    const LONG count = conditions ? conditions->Getlength() : 0;
    for (LONG i = 0; i < count; ++i) {
      IXMLDOMElementPtr element = AsElement(conditions->Getitem(i));
      if (!element) throw Refused();
      auto entry = std::make_unique<CONDITION_ENTRY>();
      entry->Check = IntAttribute(element, "Check");
      entry->Name = TextAttribute(element, "Name");
      entry->CheckBox.Value = TextAttribute(element, "Check");
      entry->CheckBox.Rect = RectAttribute(element, "Rect");
      entry->Type = IntAttribute(element, "Type");
      entry->Expression = TextAttribute(element, "Expression");
      entry->CheckBox.Type = 5;
      if (m_pParentWnd != nullptr) {
        CreateItemControl(&entry->CheckBox, m_pParentWnd);
        // A lone entry always takes part: its check box is not shown.
        if (count == 1 && entry->CheckBox.Window != nullptr) entry->CheckBox.Window->ShowWindow(SW_HIDE);
      }
      ForEachChildElement(element, [&](IXMLDOMElement* e) { readControl(e, entry->Controls); });
      item->Condition.Add(entry.release());
    }
  } catch (const Refused&) {
    return nullptr;
  } catch (const _com_error&) {
    return nullptr;
  }
  m_pCurrentItem = item.release();
  return m_pCurrentItem;
}

void CCBXMLManager::WriteItem(const CONDITION_ITEM* pItem, IXMLDOMDocument* pDocument, IXMLDOMElement* pParent) {
  if (pItem == nullptr || pDocument == nullptr || pParent == nullptr) return;
  IXMLDOMElementPtr formula = AppendElement(pDocument, pParent, "Formula");
  SetText(formula, "Name", pItem->Name);
  SetInt(formula, "CandleKind", pItem->CandleKind);
  SetText(formula, "PrevCandle", pItem->PrevCandle);
  if (pItem->Input.GetSize() > 0) {
    IXMLDOMElementPtr input = AppendElement(pDocument, formula, "Input");
    for (INT_PTR i = 0; i < pItem->Input.GetSize(); ++i) WriteControl(*pItem->Input[i], pDocument, input);
  }
  if (pItem->Variables.GetSize() > 0) {
    IXMLDOMElementPtr variables = AppendElement(pDocument, formula, "Variables");
    for (INT_PTR i = 0; i < pItem->Variables.GetSize(); ++i) {
      const CONDITION_VARIABLE& v = *pItem->Variables[i];
      IXMLDOMElementPtr variable = AppendElement(pDocument, variables, "Variable");
      SetText(variable, "Name", v.Name);
      SetText(variable, "Value", v.Value);
      SetText(variable, "Expression", v.Expression);
    }
  }
  for (INT_PTR i = 0; i < pItem->Condition.GetSize(); ++i) {
    const CONDITION_ENTRY& entry = *pItem->Condition[i];
    IXMLDOMElementPtr condition = AppendElement(pDocument, formula, "Condition");
    SetInt(condition, "Check", entry.Check);
    SetText(condition, "Name", entry.Name);
    SetText(condition, "Rect", RectText(entry.CheckBox.Rect));
    SetInt(condition, "Type", entry.Type);
    SetText(condition, "Expression", entry.Expression);
    for (INT_PTR j = 0; j < entry.Controls.GetSize(); ++j) WriteControl(*entry.Controls[j], pDocument, condition);
  }
}

IXMLDOMDocument2Ptr CCBXMLManager::NewDocument() {
  IXMLDOMDocument2Ptr document = CreateDocument();
  if (!document) return document;
  try {
    IXMLDOMProcessingInstructionPtr declaration =
        document->createProcessingInstruction(_bstr_t("xml"), _bstr_t(kDeclaration));
    document->appendChild(declaration);
  } catch (const _com_error&) {
    return IXMLDOMDocument2Ptr();
  }
  return document;
}

BOOL CCBXMLManager::SaveDocument(IXMLDOMDocument* pDocument, LPCSTR lpszPath, ConditionFileKind kind) {
  if (pDocument == nullptr || lpszPath == nullptr) return FALSE;
  IXMLDOMDocumentPtr saved(pDocument);
  try {
    if (::GetFileAttributes(kStyleSheet) != INVALID_FILE_ATTRIBUTES) {
      IXMLDOMDocument2Ptr style = CreateDocument();
      IXMLDOMDocument2Ptr output = CreateDocument();
      if (!style || !output) return FALSE;
      if (style->load(_variant_t(kStyleSheet)) != VARIANT_TRUE) return FALSE;
      IDispatch* target = nullptr;
      if (FAILED(output->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&target))) || target == nullptr)
        return FALSE;
      _variant_t destination;
      destination.vt = VT_DISPATCH;
      destination.pdispVal = target;  // the variant releases it
      if (pDocument->transformNodeToObject(style, destination) != S_OK) return FALSE;
      saved = output;
    }
  } catch (const _com_error&) {
    return FALSE;
  }

  std::string bytes;
  if (!DocumentBytes(saved, bytes) || !EncodeFileText(bytes, kind)) return FALSE;
  const CString path(lpszPath);
  const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  if (slash > 0 && ::GetFileAttributes(path.Left(slash)) == INVALID_FILE_ATTRIBUTES)
    ::SHCreateDirectoryEx(nullptr, path.Left(slash), nullptr);
  platform::AtomicFile replacement;
  const bool written = replacement.Open(platform::ResolvePath(lpszPath)) && replacement.Write(bytes) && replacement.Commit();
  std::fill(bytes.begin(), bytes.end(), '\0');
  return written ? TRUE : FALSE;
}

IXMLDOMElementPtr CCBXMLManager::OpenCompound(LPCSTR lpszPath) {
  CString error;
  IXMLDOMDocument2Ptr document = LoadDocument(lpszPath, kConditionCompoundFile, error);
  IXMLDOMElementPtr compound;
  if (document) {
    // The whole file is checked before any of it is taken: four signal tabs whose every
    // child is a readable item.
    CCBXMLManager checker;
    try {
      compound = ChildElement(document, "Compound");
      IXMLDOMNodeListPtr signals = compound ? compound->selectNodes(_bstr_t("Signal")) : IXMLDOMNodeListPtr();
      if (!signals || signals->Getlength() < kSignalTabs) throw Refused();
      for (LONG i = 0; i < kSignalTabs; ++i) {
        IXMLDOMElementPtr signal = AsElement(signals->Getitem(i));
        if (!signal) throw Refused();
        // Items beyond Z would have no letter to combine.
        IXMLDOMNodeListPtr items = signal->GetchildNodes();
        if (items && items->Getlength() > kMaxSignalItems) throw Refused();
        ForEachChildElement(signal, [&checker](IXMLDOMElement* formula) {
          CONDITION_ITEM* item = checker.ReadItem(formula);
          if (item == nullptr) throw Refused();
          checker.FreeItem(&item);
        });
      }
    } catch (const Refused&) {
      compound = nullptr;
    } catch (const _com_error&) {
      compound = nullptr;
    }
  }
  if (!compound) {
    TRACE("Compound file %s refused: %s.\n", lpszPath ? lpszPath : "", error.IsEmpty() ? "bad content" : error.GetString());
    RefuseFile(lpszPath);
  }
  return compound;
}

void CCBXMLManager::ListCompoundFiles(CCompoundFileArray& files) {
  CPtrArray found;
  CFormulaManager::LoadUCFFileList(found);
  for (INT_PTR i = 0; i < found.GetSize(); ++i) {
    std::unique_ptr<_UCF_FILE_INFO> entry(static_cast<_UCF_FILE_INFO*>(found[i]));
    auto info = new COMPOUND_FILE_INFO;
    info->Title = entry->title;
    info->Path = entry->path;
    files.Add(info);
  }
}

int CCBXMLManager::BuildFilePath(LPCSTR lpszName, CString& strPath, int nKind, BOOL bWarnBadName, BOOL bWarnExists) {
  const char* folder = nullptr;
  const char* extension = nullptr;
  if (nKind == 0) {
    folder = kCompoundFolder;
    extension = "ucf";
  } else if (nKind == 1) {
    folder = kItemFolder;
    extension = "qfw";
  } else {
    return kBuildPathBadName;
  }
  const CString name(lpszName ? lpszName : "");
  CString path;
  path.Format("%s%s%s.%s", CFormulaManager::GetExcuteDirectory(), folder, name.GetString(), extension);
  if (name.IsEmpty()) return kBuildPathEmptyName;
  if (HoldsForbiddenCharacter(name)) {
    if (bWarnBadName) ShowText(IDS_CONDITION_BAD_FILE_NAME);
    return kBuildPathBadName;
  }
  if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    if (bWarnExists) {
      ShowText(IDS_CONDITION_FILE_EXISTS);
      return kBuildPathExists;
    }
    strPath = path;
    return kBuildPathExists;
  }
  strPath = path;
  return kBuildPathNew;
}

CONDITION_ITEM* CCBXMLManager::CopyItem(CONDITION_ITEM* pItem, BOOL bReadWindows) {
  if (pItem == nullptr) return nullptr;
  auto copyControl = [this, bReadWindows](CONDITION_CONTROL* source) {
    if (bReadWindows) ReadControlValue(source);
    auto control = new CONDITION_CONTROL;
    control->CopyFrom(*source);
    return control;
  };
  auto copy = std::make_unique<CONDITION_ITEM>();
  copy->Name = pItem->Name;
  copy->CandleKind = pItem->CandleKind;
  copy->PrevCandle = pItem->PrevCandle;
  for (INT_PTR i = 0; i < pItem->Input.GetSize(); ++i) copy->Input.Add(copyControl(pItem->Input[i]));
  for (INT_PTR i = 0; i < pItem->Variables.GetSize(); ++i) copy->Variables.Add(new CONDITION_VARIABLE(*pItem->Variables[i]));
  for (INT_PTR i = 0; i < pItem->Condition.GetSize(); ++i) {
    CONDITION_ENTRY* source = pItem->Condition[i];
    auto entry = new CONDITION_ENTRY;
    copy->Condition.Add(entry);
    entry->Type = source->Type;
    entry->Name = source->Name;
    entry->Expression = source->Expression;
    entry->Check = source->Check;
    if (bReadWindows && source->CheckBox.Window != nullptr && ::IsWindow(source->CheckBox.Window->GetSafeHwnd()))
      entry->Check = source->CheckBox.Window->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    entry->CheckBox.CopyFrom(source->CheckBox);
    for (INT_PTR j = 0; j < source->Controls.GetSize(); ++j) entry->Controls.Add(copyControl(source->Controls[j]));
  }
  m_pCurrentItem = pItem;
  return copy.release();
}

void CCBXMLManager::FreeItem(CONDITION_ITEM** ppItem) {
  if (ppItem == nullptr || *ppItem == nullptr) return;
  delete *ppItem;
  *ppItem = nullptr;
  m_pCurrentItem = nullptr;
  m_nNextControlID = 10000;
}
