// The user values table and its file.
#include "autoengine/uservalue.h"

#include "autoengine/config.h"
#include "autoshared/messages.h"
#include "autoshared/storage.h"
#include "engine/xmlnodes.h"
#include "platform/winnls.h"

namespace {

// Keeps name and value pairs in arrValue, sorted by name, and moves them to and from an XML file.
// Find bisects the array with CompareNames, and both GetValue and SetValue rest on it, so a lookup
// holds only while the array stays in that collation order. Load adds entries in file order and
// Save writes them in array order, which carries the order from one run to the next. The array
// holds raw pointers, which RemoveAll frees.
int CompareNames(LPCSTR a, LPCSTR b) {
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1) - CSTR_EQUAL;
}

SPOT_USER_VALUE* At(const CPtrArray& values, INT_PTR i) { return static_cast<SPOT_USER_VALUE*>(values.GetAt(i)); }

}  // namespace

CUserValue::~CUserValue() { RemoveAll(); }

void CUserValue::RemoveAll() {
  for (INT_PTR i = 0; i < arrValue.GetSize(); ++i) delete At(arrValue, i);
  arrValue.RemoveAll();
}

CString CUserValue::FilePath() { return autoengine::GetModulePath() + "Spot\\UserValue.quv"; }

// Returns the index of a match, or -position - 1 for a miss, so that a miss at position 0 (-1)
// differs from a hit at 0. With A, C, E in the table, a search for D visits index 1, then 2, ends
// with low at 2 and returns -3.
INT_PTR CUserValue::Find(LPCSTR lpszName) const {
  INT_PTR low = 0;
  INT_PTR high = arrValue.GetSize() - 1;
  while (low <= high) {
    const INT_PTR mid = (low + high) / 2;
    const int order = CompareNames(lpszName, At(arrValue, mid)->strName);
    if (order == 0) return mid;
    if (order < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -low - 1;
}

CString CUserValue::GetValue(LPCSTR lpszName) const {
  // A null name is looked up as an empty one. A missing name gives the same empty string as a
  // stored empty value.
  const INT_PTR i = Find(lpszName != nullptr ? lpszName : "");
  return i >= 0 ? At(arrValue, i)->strValue : CString();
}

void CUserValue::SetValue(LPCSTR lpszName, LPCSTR lpszValue) {
  const LPCSTR name = lpszName != nullptr ? lpszName : "";
  const INT_PTR i = Find(name);
  if (i >= 0) {
    At(arrValue, i)->strValue = lpszValue;
  } else {
    auto* entry = new SPOT_USER_VALUE;
    entry->strName = name;
    entry->strValue = lpszValue;
    // Undoes Find's encoding: -3 gives position 2, the place that keeps the array sorted.
    arrValue.InsertAt(-i - 1, entry);
  }
  bModified = 1;
}

void CUserValue::Load() {
  // Reads only into an empty table, so a second call neither duplicates entries nor replaces
  // values already set.
  if (arrValue.GetSize() > 0) return;
  IXMLDOMDocument2Ptr document = autoengine::xml::NewDocument();
  if (document == nullptr) return;
  try {
    // A file that is missing or does not parse ends the load here, with the table empty and
    // bModified as it was.
    if (document->load(_variant_t(FilePath().GetString())) != VARIANT_TRUE) return;
    IXMLDOMNodePtr root = document->selectSingleNode("UserValues");
    if (root == nullptr) return;
    IXMLDOMNodeListPtr list = root->selectNodes("UserValue");
    const long count = list != nullptr ? list->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
      IXMLDOMElementPtr element = list->Getitem(i);
      if (element == nullptr) continue;
      auto* entry = new SPOT_USER_VALUE;
      entry->strName = autoengine::xml::Text(element, "Name");
      entry->strValue = autoengine::xml::Text(element, "Value");
      arrValue.Add(entry);
    }
  } catch (_com_error&) {
    // Drops the entries added before the error, so that a partly read file does not pass for a
    // whole one.
    RemoveAll();
  }
  bModified = 0;
}

int CUserValue::Save() {
  IXMLDOMDocument2Ptr document = autoengine::xml::NewDocument();
  if (document == nullptr) return 0;
  try {
    IXMLDOMElementPtr root = autoengine::xml::AppendRoot(document, "UserValues");
    for (INT_PTR i = 0; i < arrValue.GetSize(); ++i) {
      IXMLDOMElementPtr element = autoengine::xml::Append(document, root, "UserValue");
      autoengine::xml::Set(element, "Name", At(arrValue, i)->strName);
      autoengine::xml::Set(element, "Value", At(arrValue, i)->strValue);
    }
    // Laid out by the stylesheet when it can be had, else as built.
    IXMLDOMDocument2Ptr target = document;
    IXMLDOMDocument2Ptr stylesheet = autoshared::CreateXmlDocument();
    IXMLDOMDocument2Ptr output = autoshared::CreateXmlDocument();
    if (stylesheet != nullptr && output != nullptr &&
        stylesheet->load(_variant_t("Spot\\BaseForm.xsl")) == VARIANT_TRUE) {
      // The variant takes a reference of its own (true), so its release does not use up the one
      // the smart pointer holds.
      IDispatch* into = output;
      if (document->transformNodeToObject(stylesheet, _variant_t(into, true)) == S_OK &&
          output->selectSingleNode("UserValues") != nullptr)
        target = output;
    }
    // The DOM's save replaces the file whole.
    return SUCCEEDED(target->save(_variant_t(FilePath().GetString()))) ? 1 : 0;
  } catch (_com_error&) {
    return 0;
  } catch (CException* e) {
    // MFC exceptions are caught by pointer, and the handler that ends them has to free them.
    e->Delete();
    AfxMessageBox(autoshared::NoXmlInstanceMessage(), MB_OK);
    return 0;
  }
}

namespace autoengine {

CUserValue& GetUserValues() {
  static CUserValue values;
  return values;
}

}  // namespace autoengine
