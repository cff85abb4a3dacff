#pragma once
// Property exchange over XML: a tree of named sections, each holding typed keys, read or
// written by the same code through a switch of direction. PX_ routines exchange one key:
// loading takes the stored value or the default, storing writes the value.
//
// The file is the toolkit's own XML: a root element named by the root section, a child
// element Section (attribute Name) per sub-section and a child element Key (attributes Name
// and Value) per key. Sections and keys are found by name without regard to case, the
// first of a name winning. A file that is missing or not of this form loads as empty.
#include <memory>

#include "platform/afx.h"
#include "platform/msxml.h"
#include "toolkitpro/xtpglobals.h"

class TOOLKITPRO_API CXTPPropExchangeXMLNode {
 public:
  // A root node: an empty document whose root element is named by the section.
  CXTPPropExchangeXMLNode(BOOL bLoading, CXTPPropExchangeXMLNode* pParent, LPCSTR lpszSection);
  ~CXTPPropExchangeXMLNode();
  CXTPPropExchangeXMLNode(const CXTPPropExchangeXMLNode&) = delete;
  CXTPPropExchangeXMLNode& operator=(const CXTPPropExchangeXMLNode&) = delete;

  BOOL IsLoading() const { return *m_pLoading; }
  // Switches the direction of the whole tree (every section made from this root).
  void SetLoading(BOOL bLoading) { *m_pLoading = bLoading; }
  BOOL IsRootSection() const { return m_pParent == nullptr; }

  // The sub-section of that name; created when storing, an empty one when loading finds
  // none. The caller deletes it (CXTPPropExchangeSection does).
  CXTPPropExchangeXMLNode* GetSection(LPCSTR lpszSection);
  // Whether a sub-section of that name exists.
  BOOL IsSectionExists(LPCSTR lpszSection) const;
  // Removes every key and sub-section of this section.
  void EmptySection();

  // One key as text: loading gives the stored text or FALSE, storing replaces it.
  BOOL ExchangeText(LPCSTR lpszKey, CString& strValue);

  // The whole tree from and to a file. Loading replaces the tree (an unreadable file
  // leaves it empty and answers FALSE); saving replaces the file whole.
  BOOL LoadFromFile(LPCSTR lpszPath);
  BOOL SaveToFile(LPCSTR lpszPath) const;
  // The tree as XML text, and from it.
  CString GetXML() const;
  BOOL LoadFromString(LPCSTR lpszXml);

 private:
  CXTPPropExchangeXMLNode(CXTPPropExchangeXMLNode* pParent, IXMLDOMElementPtr element);
  IXMLDOMElementPtr FindChild(LPCSTR lpszTag, LPCSTR lpszName) const;

  CXTPPropExchangeXMLNode* m_pParent = nullptr;
  std::shared_ptr<BOOL> m_pLoading;
  IXMLDOMDocument2Ptr m_document;
  IXMLDOMElementPtr m_element;  // null: an empty section that loading found missing
  CString m_strRootName;
};

// Owns a section for the scope it is declared in.
class CXTPPropExchangeSection {
 public:
  explicit CXTPPropExchangeSection(CXTPPropExchangeXMLNode* pSection) : m_pSection(pSection) {}
  CXTPPropExchangeXMLNode* operator->() const { return m_pSection.get(); }
  CXTPPropExchangeXMLNode* operator&() const { return m_pSection.get(); }
  CXTPPropExchangeXMLNode* Get() const { return m_pSection.get(); }

 private:
  std::unique_ptr<CXTPPropExchangeXMLNode> m_pSection;
};

// Typed keys. Loading a key that is missing or does not convert wholly gives the default.
TOOLKITPRO_API BOOL PX_Int(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, int& nValue, int nDefault);
TOOLKITPRO_API BOOL PX_Long(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, long& nValue, long nDefault);
TOOLKITPRO_API BOOL PX_DWord(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, DWORD& nValue, DWORD nDefault);
TOOLKITPRO_API BOOL PX_Bool(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, BOOL& bValue, BOOL bDefault);
TOOLKITPRO_API BOOL PX_Double(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, double& dValue, double dDefault);
TOOLKITPRO_API BOOL PX_String(CXTPPropExchangeXMLNode* pPX, LPCSTR lpszKey, CString& strValue, LPCSTR lpszDefault);
