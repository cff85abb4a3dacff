// Account, Chart, DataBase, DDE, Excel, Grid, InputVar, Library, Reference and Main.
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

int Refuse(int nMessage) {
  AfxMessageBox(GetSpotMsg(nMessage), MB_OK);
  return 0;
}

}  // namespace

// ---- Account -----------------------------------------------------------------------------------

CBaseAccount::CBaseAccount(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseAccount::CheckProperty() { return 1; }

int CBaseAccount::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strAccountName = xmlattr::Text(pElement, "AccountName");
  m_strAccountNumber = xmlattr::Text(pElement, "AccountNumber");
  m_strDisplayAccountNumber = xmlattr::Text(pElement, "DisplayAccountNumber");
  m_strBrokerID = xmlattr::Text(pElement, "BrokerID");
  return 1;
}

IXMLDOMElementPtr CBaseAccount::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "AccountName", m_strAccountName);
  xmlattr::Set(element, "AccountNumber", m_strAccountNumber);
  xmlattr::Set(element, "DisplayAccountNumber", m_strDisplayAccountNumber);
  xmlattr::Set(element, "BrokerID", m_strBrokerID);
  return element;
}

// ---- Chart -------------------------------------------------------------------------------------

CBaseChart::CBaseChart(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseChart::CheckProperty() { return m_strChartID.IsEmpty() ? Refuse(11) : 1; }

int CBaseChart::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strChartID = xmlattr::RequiredText(pElement, "ChartID");
  return 1;
}

IXMLDOMElementPtr CBaseChart::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "ChartID", m_strChartID);
  return element;
}

// ---- DataBase ----------------------------------------------------------------------------------

CBaseDataBase::CBaseDataBase(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseDataBase::CheckProperty() { return m_strDSN.IsEmpty() ? Refuse(40) : 1; }

int CBaseDataBase::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strDSN = xmlattr::RequiredText(pElement, "FilePath");
  return 1;
}

IXMLDOMElementPtr CBaseDataBase::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "FilePath", m_strDSN);
  return element;
}

// ---- DDE ---------------------------------------------------------------------------------------

CBaseDDE::CBaseDDE(const char* lpszClassName) : CBaseObject(lpszClassName) { m_arItems.SetSize(kItemCount); }

CString CBaseDDE::GetItem(int nIndex) const {
  if (nIndex < 0 || nIndex >= kItemCount) AfxThrowInvalidArgException();
  return m_arItems[nIndex];
}

void CBaseDDE::SetItem(int nIndex, CString strItem) {
  if (nIndex < 0 || nIndex >= kItemCount) AfxThrowInvalidArgException();
  m_arItems[nIndex] = strItem;
}

int CBaseDDE::CheckProperty() { return 1; }

int CBaseDDE::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strService = xmlattr::RequiredText(pElement, "Service");
  m_strTopic = xmlattr::RequiredText(pElement, "Topic");
  for (int i = 0; i < kItemCount; ++i) {
    CString name;
    name.Format("%s%d", "Item", i);
    m_arItems[i] = xmlattr::RequiredText(pElement, name);
  }
  return 1;
}

IXMLDOMElementPtr CBaseDDE::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "Service", m_strService);
  xmlattr::Set(element, "Topic", m_strTopic);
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

int CBaseExcel::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strFilePath = xmlattr::RequiredText(pElement, "FilePath");
  m_bNewProcess = xmlattr::Int(pElement, "NewProcess", 0);
  return 1;
}

IXMLDOMElementPtr CBaseExcel::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "FilePath", m_strFilePath);
  xmlattr::Set(element, "NewProcess", m_bNewProcess);
  return element;
}

// ---- Grid --------------------------------------------------------------------------------------

CBaseGrid::CBaseGrid(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseGrid::CheckProperty() { return m_nCols > 0 && m_nRows > 0 ? 1 : 0; }

int CBaseGrid::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_nCols = xmlattr::Int(pElement, "Cols", 0);
  m_nRows = xmlattr::Int(pElement, "Rows", 0);
  m_nTopHeaders = xmlattr::Int(pElement, "TopHeaders", 0);
  m_nDefHeight = xmlattr::Int(pElement, "DefHeight", 20);
  return 1;
}

IXMLDOMElementPtr CBaseGrid::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "Cols", m_nCols);
  xmlattr::Set(element, "Rows", m_nRows);
  xmlattr::Set(element, "TopHeaders", m_nTopHeaders);
  xmlattr::Set(element, "DefHeight", m_nDefHeight);
  return element;
}

// ---- InputVar ----------------------------------------------------------------------------------

CBaseInputVar::CBaseInputVar(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseInputVar::CheckProperty() { return m_strInitValue.IsEmpty() ? Refuse(7) : 1; }

int CBaseInputVar::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strInitValue = xmlattr::Text(pElement, "InitValue");
  m_nDataType = xmlattr::Int(pElement, "DataType", 0);
  m_strExplane = xmlattr::Text(pElement, "Explane");
  return 1;
}

IXMLDOMElementPtr CBaseInputVar::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  xmlattr::Set(element, "InitValue", m_strInitValue);
  xmlattr::Set(element, "DataType", m_nDataType);
  xmlattr::Set(element, "Explane", m_strExplane);
  return element;
}

// ---- Library -----------------------------------------------------------------------------------

CBaseLibrary::CBaseLibrary(const char* lpszClassName) : CBaseObject(lpszClassName) {}

int CBaseLibrary::CheckProperty() { return m_strFilePath.IsEmpty() ? Refuse(41) : 1; }

int CBaseLibrary::LoadObject(IXMLDOMElementPtr pElement) {
  CBaseObject::LoadObject(pElement);
  m_strFilePath = xmlattr::RequiredText(pElement, "FilePath");
  return 1;
}

IXMLDOMElementPtr CBaseLibrary::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  IXMLDOMElementPtr element = CBaseObject::SaveObject(pDocument, pParent);
  if (element == nullptr) return nullptr;
  if (m_strFilePath.IsEmpty()) {
    Refuse(41);
    return nullptr;
  }
  xmlattr::Set(element, "FilePath", m_strFilePath);
  return element;
}

// ---- Reference and Main ------------------------------------------------------------------------

CBaseReferenceData::CBaseReferenceData(const char* lpszClassName) : CBaseObject(lpszClassName) {}

CBaseMainAPI::CBaseMainAPI(const char* lpszClassName) : CBaseObject(lpszClassName) {}

void CBaseMainAPI::SetObjectDefName(int) { SetObjectName(GetClassName()); }

}  // namespace autoshared
