// TR tables: reading a table into its entity's items, and the data dictionary.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formparts/dataunits.h"
#include "formparts/encipheredxml.h"
#include "formrunner/tr.h"
#include "platform/msxml.h"

using formparts::CDataCTRLMan;

namespace {

// Why a table or dictionary cannot be read; carried out of the readers.
struct TableError {
  CString strReason;
};

[[noreturn]] void Fail(const char* lpszFormat, const char* lpszArg = "") {
  TableError error;
  error.strReason.Format(lpszFormat, lpszArg);
  throw error;
}

// An integer attribute: false when absent or not a whole decimal number.
bool ReadNumber(IXMLDOMElementPtr element, const char* lpszName, long* pValue) {
  _variant_t value = element->getAttribute(lpszName);
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return false;
  const CString text = CString(static_cast<LPCSTR>(_bstr_t(value))).Trim();
  if (text.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || number < INT32_MIN || number > INT32_MAX) return false;
  *pValue = static_cast<long>(number);
  return true;
}

long RequireNumber(IXMLDOMElementPtr element, const char* lpszName) {
  long value = 0;
  if (!ReadNumber(element, lpszName, &value)) Fail("attribute \"%s\" is missing or not a number", lpszName);
  return value;
}

long OptionalNumber(IXMLDOMElementPtr element, const char* lpszName, long nDefault) {
  long value = 0;
  return ReadNumber(element, lpszName, &value) ? value : nDefault;
}

IXMLDOMElementPtr ElementOf(IXMLDOMNodePtr node) {
  if (node == nullptr || node->GetnodeType() != NODE_ELEMENT) Fail("a child node is no element");
  IXMLDOMElementPtr element = node;
  if (element == nullptr) Fail("a child node is no element");
  return element;
}

// Whether a field is wider than its type and unit allow.
const char* WidthError(WORD wType, int nSize, WORD wPerUnit) {
  if (nSize < 0 || nSize > formrunner::kMaxFieldSize) return "a field has an impossible size";
  if (wType >= 2 && wType <= 5 && nSize > formrunner::kMaxIntegerField) return "an integer field is wider than 4 bytes";
  if (wType == 9 && nSize > formrunner::kMaxDoubleField) return "a double field is wider than 8 bytes";
  if ((CDataCTRLMan::IsCodeUnit(wPerUnit) || CDataCTRLMan::IsShortCodeUnit(wPerUnit)) &&
      nSize > formrunner::kMaxCodeField)
    return "a code field is wider than 40 bytes";
  return nullptr;
}

}  // namespace

TR_ITEM::~TR_ITEM() {
  for (TR_ITEM* child : children) delete child;
}

// ---- Reading a table ------------------------------------------------------------------------

struct CBaseTREntity::TableReader {
  CBaseTREntity* entity;
  bool bRequest;

  void ReadChildren(IXMLDOMNodePtr parent, TR_ITEM_LIST& list, int* pnOffset, int nDepth) {
    if (nDepth > 32) Fail("groups are nested too deeply");
    IXMLDOMNodeListPtr nodes = parent->GetchildNodes();
    const long count = nodes != nullptr ? nodes->Getlength() : 0;
    list.reserve(list.size() + static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
      IXMLDOMElementPtr element = ElementOf(nodes->Getitem(i));
      auto* item = new TR_ITEM;
      list.push_back(item);
      item->nOffset = *pnOffset;
      const CString name = static_cast<LPCSTR>(element->GetnodeName());
      if (name == "Data")
        ReadField(element, item, pnOffset);
      else
        ReadGroup(element, item, pnOffset, nDepth);
    }
  }

  void ReadField(IXMLDOMElementPtr element, TR_ITEM* item, int* pnOffset) {
    item->nID = RequireNumber(element, "ID");
    item->nUnique = RequireNumber(element, "Unique");
    if (const CEgMainDataMananger::Entry* entry = CEgMainDataMananger::Instance().Find(item->nID)) {
      item->wType = entry->wType;
      item->nSize = entry->nSize;
      item->wPerUnit = entry->wPerUnit;
    } else {
      item->wType = static_cast<WORD>(RequireNumber(element, "type"));
      item->nSize = RequireNumber(element, "Size");
      item->wPerUnit = static_cast<WORD>(RequireNumber(element, "perUnit"));
    }
    if (const char* error = WidthError(item->wType, item->nSize, item->wPerUnit)) Fail("%s", error);
    if (CDataCTRLMan::IsLoopUnit(item->wPerUnit)) {
      entity->m_pendingCounts.push_back(item);
    } else if (CDataCTRLMan::IsCodeUnit(item->wPerUnit)) {
      if (bRequest) {
        entity->m_pRequestCodeField = item;
      } else {
        entity->m_pReplyCodeField = item;
        entity->m_nCodeOffset = *pnOffset;
      }
    }
    item->nUnit = static_cast<short>(OptionalNumber(element, "Unit", 0));
    item->nDecimal = static_cast<short>(OptionalNumber(element, "Decimal", 0));
    Grow(pnOffset, item->nSize);
    entity->SetConverter(item, bRequest ? TRUE : FALSE);
  }

  void ReadGroup(IXMLDOMElementPtr element, TR_ITEM* item, int* pnOffset, int nDepth) {
    item->bGroup = true;
    if (!entity->m_pendingCounts.empty()) {
      item->pCountField = entity->m_pendingCounts.front();
      entity->m_pendingCounts.erase(entity->m_pendingCounts.begin());
    }
    if (item->pCountField == nullptr) {
      const int start = *pnOffset;
      ReadChildren(element, item->children, pnOffset, nDepth + 1);
      item->nSize = *pnOffset - start;
    } else {
      int recordSize = 0;
      ReadChildren(element, item->children, &recordSize, nDepth + 1);
      item->nSize = recordSize;
    }
  }

  static void Grow(int* pnOffset, int nSize) {
    if (*pnOffset > formrunner::kMaxRequestLength - nSize) Fail("the fields are too wide for a packet");
    *pnOffset += nSize;
  }
};

namespace {

CString& TableFolder() {
  static CString folder = ".\\TRTable\\";
  return folder;
}

}  // namespace

void CBaseTREntity::SetTableFolder(const CString& strFolder) { TableFolder() = strFolder; }

CString CBaseTREntity::GetTableFolder() { return TableFolder(); }

CString CBaseTREntity::TablePath(int nTRNumber) const {
  CString path;
  path.Format("%s%s%04d.tbl", TableFolder().GetString(), "T", nTRNumber);
  return path;
}

CString CBaseAutoTREntity::TablePath(int nTRNumber) const {
  CString path;
  path.Format("%s%s%04d.tbl", CBaseTREntity::GetTableFolder().GetString(), "A", nTRNumber);
  return path;
}

void CBaseTREntity::ClearTable() {
  for (TR_ITEM* item : m_requestItems) delete item;
  for (TR_ITEM* item : m_replyItems) delete item;
  m_requestItems.clear();
  m_replyItems.clear();
  m_pendingCounts.clear();
  m_repeatReceivers.clear();
  m_pRequestCodeField = nullptr;
  m_pReplyCodeField = nullptr;
  m_nCodeOffset = -1;
  m_nRequestLength = 0;
  m_nReplyLength = 0;
}

void CBaseTREntity::ReportTableError(const CString& strPath) {
  CString text;
  text.Format("TR %d: the table %s cannot be used (%s)", m_nTRNumber, strPath.GetString(), m_strTableError.GetString());
  WriteScriptLog(text);
  _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
  if (host != nullptr) host->OnSetBaseFormStringtoStatusBar(text);
}

BOOL CBaseTREntity::LoadTRTable(int nTRNumber) {
  m_nTRNumber = nTRNumber;
  m_nTransmission = nTRNumber;
  ClearTable();
  m_bUsable = FALSE;
  m_strTableError.Empty();
  const CString path = TablePath(nTRNumber);
  try {
    IXMLDOMDocument2Ptr document;
    if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) Fail("no XML document");
    document->Putasync(VARIANT_FALSE);
    if (!formparts::CXMLDocMan::ReadDecryptXML(document, path)) Fail("it cannot be read");
    IXMLDOMNodePtr trNode = document->selectSingleNode("TR");
    if (trNode == nullptr) Fail("it has no \"TR\" element");
    IXMLDOMElementPtr tr = ElementOf(trNode);
    m_nType = RequireNumber(tr, "Type");
    m_nServer = RequireNumber(tr, "Server");
    m_nEncryption = RequireNumber(tr, "Encryption");
    m_nByteOrder = OptionalNumber(tr, "ByteOrder", 1);
    _variant_t transmission = tr->getAttribute("Transmission");
    if (transmission.vt != VT_NULL && transmission.vt != VT_EMPTY) {
      const int code = std::atoi(static_cast<LPCSTR>(_bstr_t(transmission)));
      if (code > 0) m_nTransmission = code;
    }
    IXMLDOMNodeListPtr blocks = tr->GetchildNodes();
    const long count = blocks != nullptr ? blocks->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
      IXMLDOMElementPtr block = ElementOf(blocks->Getitem(i));
      _variant_t kind = block->getAttribute("Kind");
      if (kind.vt == VT_NULL || kind.vt == VT_EMPTY) Fail("a block has no \"Kind\"");
      const bool request = CString(static_cast<LPCSTR>(_bstr_t(kind))) == "In";
      TableReader reader{this, request};
      if (request)
        reader.ReadChildren(block, m_requestItems, &m_nRequestLength, 0);
      else
        reader.ReadChildren(block, m_replyItems, &m_nReplyLength, 0);
    }
    m_pendingCounts.clear();
    m_bUsable = TRUE;
    return TRUE;
  } catch (const TableError& error) {
    m_strTableError = error.strReason;
  } catch (const _com_error&) {
    m_strTableError = "its XML cannot be read";
  } catch (const std::bad_alloc&) {
    m_strTableError = "out of memory";
  }
  ClearTable();
  ReportTableError(path);
  return FALSE;
}

// ---- The data dictionary ----------------------------------------------------------------------

CEgMainDataMananger& CEgMainDataMananger::Instance() {
  static CEgMainDataMananger* instance = new CEgMainDataMananger;  // lives as long as the library
  return *instance;
}

CEgMainDataMananger::~CEgMainDataMananger() = default;

void CEgMainDataMananger::Clear() { m_entries.clear(); }

void CEgMainDataMananger::LoadDataControlTable(const char* lpszPath) {
  if (!m_entries.empty()) return;
  const CString path = lpszPath != nullptr ? CString(lpszPath) : CBaseTREntity::GetTableFolder() + "DataControl.dct";
  std::vector<Entry> entries;
  try {
    IXMLDOMDocument2Ptr document;
    if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) {
      WriteScriptLog("The data dictionary cannot be read: no XML document");
      return;
    }
    document->Putasync(VARIANT_FALSE);
    if (!formparts::CXMLDocMan::ReadDecryptXML(document, path)) return;  // a later screen tries again
    IXMLDOMNodePtr root = document->selectSingleNode("Data_Control");
    if (root == nullptr) Fail("it has no \"Data_Control\" element");
    IXMLDOMNodeListPtr nodes = root->GetchildNodes();
    const long count = nodes != nullptr ? nodes->Getlength() : 0;
    entries.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
      IXMLDOMElementPtr element = ElementOf(nodes->Getitem(i));
      Entry entry;
      entry.nID = RequireNumber(element, "ID");
      entry.wType = static_cast<WORD>(RequireNumber(element, "type"));
      entry.nSize = RequireNumber(element, "Size");
      entry.wPerUnit = static_cast<WORD>(RequireNumber(element, "perUnit"));
      entries.push_back(entry);
    }
  } catch (const TableError& error) {
    WriteScriptLogF("The data dictionary %s cannot be used: %s", path.GetString(), error.strReason.GetString());
    return;
  } catch (const _com_error&) {
    WriteScriptLogF("The data dictionary %s cannot be used: its XML cannot be read", path.GetString());
    return;
  }
  m_entries.swap(entries);
}

const CEgMainDataMananger::Entry* CEgMainDataMananger::Find(int nID) const {
  int low = 0;
  int high = static_cast<int>(m_entries.size()) - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const Entry& entry = m_entries[static_cast<size_t>(middle)];
    if (entry.nID == nID) return &entry;
    if (entry.nID < nID)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}
