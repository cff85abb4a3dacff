// Account, Chart, DataBase, DDE, Excel, Grid, InputVar, Library, Reference and Main: their checks
// and attribute tables (walked by CBaseObject).
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

// Gives 0, the failed result of CheckProperty, so each check below fits in one expression.
int Refuse(int nMessage) {
  AfxMessageBox(GetSpotMsg(nMessage), MB_OK);
  return 0;
}

}  // namespace

// ---- Account -----------------------------------------------------------------------------------

CBaseAccount::CBaseAccount(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// An account has no mandatory field. The override is still needed, since the base version returns
// 0.
int CBaseAccount::CheckProperty() { return 1; }

const CBaseObject::ATTRIBUTE* CBaseAccount::Attributes(int& nCount) const {
  // Static so that the table outlives the call: CBaseObject walks it after this method returns.
  // The same holds for the other tables below.
  static const ATTRIBUTE kTable[] = {
      TextAttribute("AccountName", &CBaseAccount::m_strAccountName),
      TextAttribute("AccountNumber", &CBaseAccount::m_strAccountNumber),
      TextAttribute("DisplayAccountNumber", &CBaseAccount::m_strDisplayAccountNumber),
      TextAttribute("BrokerID", &CBaseAccount::m_strBrokerID),
  };
  return Table(kTable, nCount);
}

// ---- Chart -------------------------------------------------------------------------------------

CBaseChart::CBaseChart(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// Message 11 is also what CBaseChartEx shows when its item code is empty, so its wording has to
// suit both charts.
int CBaseChart::CheckProperty() { return m_strChartID.IsEmpty() ? Refuse(11) : 1; }

const CBaseObject::ATTRIBUTE* CBaseChart::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      TextAttribute("ChartID", &CBaseChart::m_strChartID, true),
  };
  return Table(kTable, nCount);
}

// ---- DataBase ----------------------------------------------------------------------------------

CBaseDataBase::CBaseDataBase(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// The member checked here is the one stored under the attribute name FilePath.
int CBaseDataBase::CheckProperty() { return m_strDSN.IsEmpty() ? Refuse(40) : 1; }

const CBaseObject::ATTRIBUTE* CBaseDataBase::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      TextAttribute("FilePath", &CBaseDataBase::m_strDSN, true),
  };
  return Table(kTable, nCount);
}

// ---- DDE ---------------------------------------------------------------------------------------

CBaseDDE::CBaseDDE(const char* lpszClassName) : CBaseObject(lpszClassName) { m_arItems.SetSize(kItemCount); }

// An index outside 0 to kItemCount - 1 throws an MFC exception instead of giving an empty string,
// so callers must keep to the range. The constructor sizes the array to kItemCount, which makes
// each accepted index valid.
CString CBaseDDE::GetItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= kItemCount) AfxThrowInvalidArgException();
  return m_arItems[nIndex];
}

void CBaseDDE::SetItem(int nIndex, CString strItem) {
  // The throw does not return, so the array is never written outside its range.
  if (nIndex < 0 || nIndex >= kItemCount) AfxThrowInvalidArgException();
  m_arItems[nIndex] = strItem;
}

int CBaseDDE::CheckProperty() { return 1; }

// Only Service and Topic are here, because an entry points to a single member and the items live
// in an array. LoadObject and SaveObject handle the items themselves.
const CBaseObject::ATTRIBUTE* CBaseDDE::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      TextAttribute("Service", &CBaseDDE::m_strService, true),
      TextAttribute("Topic", &CBaseDDE::m_strTopic, true),
  };
  return Table(kTable, nCount);
}

// The items follow the table's attributes.
int CBaseDDE::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  for (int i = 0; i < kItemCount; ++i) {
    CString name;
    name.Format("%s%d", "Item", i);
    // Every item is required, so raising kItemCount would ask for attributes that documents saved
    // earlier do not have.
    m_arItems[i] = xmlattr::RequiredText(pElement, name);
  }
  return 1;
}

IXMLDOMElementPtr CBaseDDE::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  // Empty items are written too, because LoadObject asks for all of them. The names are Item0,
  // Item1 and so on and must match the ones built there.
  for (int i = 0; i < kItemCount; ++i) {
    CString name;
    name.Format("%s%d", "Item", i);
    xmlattr::Set(element, name, m_arItems[i]);
  }
  return element;
}

// ---- Excel -------------------------------------------------------------------------------------

CBaseExcel::CBaseExcel(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseExcel::CheckProperty() { return m_strFilePath.IsEmpty() ? Refuse(42) : 1; }

// The path is required when loading, while NewProcess is a number and is read with a default.
const CBaseObject::ATTRIBUTE* CBaseExcel::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      TextAttribute("FilePath", &CBaseExcel::m_strFilePath, true),
      NumberAttribute("NewProcess", &CBaseExcel::m_bNewProcess),
  };
  return Table(kTable, nCount);
}

// ---- Grid --------------------------------------------------------------------------------------

CBaseGrid::CBaseGrid(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// Both sizes must be at least 1. No message is shown on failure, unlike the checks that go through
// Refuse.
int CBaseGrid::CheckProperty() { return m_nCols > 0 && m_nRows > 0 ? 1 : 0; }

// DefHeight carries its own default, 20, which LoadObject uses for a grid saved without that
// attribute.
const CBaseObject::ATTRIBUTE* CBaseGrid::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      NumberAttribute("Cols", &CBaseGrid::m_nCols),
      NumberAttribute("Rows", &CBaseGrid::m_nRows),
      NumberAttribute("TopHeaders", &CBaseGrid::m_nTopHeaders),
      NumberAttribute("DefHeight", &CBaseGrid::m_nDefHeight, 20),
  };
  return Table(kTable, nCount);
}

// ---- InputVar ----------------------------------------------------------------------------------

CBaseInputVar::CBaseInputVar(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// The value is not marked as required in the table, so an object without one can be loaded and is
// refused only here.
int CBaseInputVar::CheckProperty() { return m_strInitValue.IsEmpty() ? Refuse(7) : 1; }

// The attribute names, Explane included, are the saved format and have to stay as they are for
// existing documents to load.
const CBaseObject::ATTRIBUTE* CBaseInputVar::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      TextAttribute("InitValue", &CBaseInputVar::m_strInitValue),
      NumberAttribute("DataType", &CBaseInputVar::m_nDataType),
      TextAttribute("Explane", &CBaseInputVar::m_strExplane),
  };
  return Table(kTable, nCount);
}

// ---- Library -----------------------------------------------------------------------------------

CBaseLibrary::CBaseLibrary(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// SaveObject makes the same test and shows the same message, so a library without a path is also
// stopped when the check was not run first.
int CBaseLibrary::CheckProperty() { return m_strFilePath.IsEmpty() ? Refuse(41) : 1; }

const CBaseObject::ATTRIBUTE* CBaseLibrary::Attributes(int& nCount) const {
  static const ATTRIBUTE kTable[] = {
      TextAttribute("FilePath", &CBaseLibrary::m_strFilePath, true),
  };
  return Table(kTable, nCount);
}

// An empty path: message 41 after the element is appended with Name and Type alone.
IXMLDOMElementPtr CBaseLibrary::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  if (!m_strFilePath.IsEmpty()) return CBaseObject::SaveObject(pDocument, pParent);
  // For an empty name SaveNameAndType shows message 0 itself and returns null. Testing the result
  // keeps the user from getting two messages for one save.
  if (SaveNameAndType(pDocument, pParent) != nullptr) Refuse(41);
  return nullptr;
}

// ---- Reference and Main ------------------------------------------------------------------------

CBaseReferenceData::CBaseReferenceData(const char* lpszClassName) : CBaseObject(lpszClassName) {}

CBaseMainAPI::CBaseMainAPI(const char* lpszClassName) : CBaseObject(lpszClassName) {}

// The number is ignored: the default name is the class name, which is "Main" for an object made by
// CreateObject.
void CBaseMainAPI::SetObjectDefName(int) { SetObjectName(GetClassName()); }

}  // namespace autoshared
