#pragma once
// The strategy document (CBaseSpot) and its file, the installation's user modules and the
// conversion of older strategy files.
//
// A strategy file ("<name>.qssx" in the Spot folder) holds, in the enciphered layout of
// CSecurityXML (aligned), the document: the processing instructions "xml" (version='1.0')
// and "encoding" (UTF-8), then "Strategy" (Engine="v8") with "Objects" (one "Object" per
// data object), "Script" (Language="JavaScript", the script as text), "UseData" (Option,
// Reference) and "UserModules" (one "UserModule" Name=... per used module).
// The user modules of an installation are "Spot\UserModule.qum" below the program folder:
// root "UserModules", one "UserModule" (Name, Kind, Comment, Body) per module with its
// "Parameter" children (Name, Comment, Type).
#include <vector>

#include "autoshared/storage.h"
#include "platform/afx.h"
#include "platform/afxcoll.h"
#include "platform/msxml.h"

#ifndef AUTOSHARED_API
#define AUTOSHARED_API PLATFORM_EXPORT
#endif

namespace autoshared {

class CBaseObject;

// One formal parameter of a user module.
struct AUTOSHARED_API _USER_MODULE_PARAM {
  CString strType;
  CString strName;
  CString strComment;
};

// One user module: a function (any kind but 0) whose code is the body, or a record type
// (kind 0) whose fields are the parameters.
struct AUTOSHARED_API _USER_MODULE {
  _USER_MODULE() = default;
  // Deep copies: a copy owns new parameter records (and keeps the view link).
  _USER_MODULE(const _USER_MODULE& other);
  _USER_MODULE& operator=(const _USER_MODULE& other);
  ~_USER_MODULE();
  void RemoveAllParams();

  void* pViewLink = nullptr;  // the studio's row of the module; not stored
  int nKind = 0;
  CString strName;
  CString strComment;
  CPtrArray arParams;  // _USER_MODULE_PARAM*, owned
  CString strBody;
};

// The installation's user modules in ascending order of name (CompareString of the system
// locale, width ignored, string sort, case kept). Owns its modules.
class AUTOSHARED_API _USER_MODULES : public CPtrArray {
 public:
  _USER_MODULES() = default;
  _USER_MODULES(const _USER_MODULES&) = delete;
  _USER_MODULES& operator=(const _USER_MODULES& other);
  ~_USER_MODULES();

  _USER_MODULE* GetModule(INT_PTR nIndex) const { return static_cast<_USER_MODULE*>(GetAt(nIndex)); }
  // Deletes every module, last first.
  void RemoveAllModules();
  // Empties this collection, then appends a deep copy of every module of the other.
  void CopyModules(const _USER_MODULES& other);
  // Bisection by name; the index, or -1.
  int FindModule(LPCSTR lpszName) const;
};

// Reads "<folder>Spot\UserModule.qum" into the collection (emptied first). 1 with the modules,
// or with none when the file does not exist; 0 when the file exists but cannot be read or its
// content is not a module list (a message box, and *pWhy gives the cause), or no XML document
// can be made. No exception leaves it.
AUTOSHARED_API int LoadUserScriptModule(_USER_MODULES& modules, LPCSTR lpszFolder, CString* pWhy = nullptr);
// Writes the collection to "<folder>Spot\UserModule.qum"; 1 written, 0 not (the old file stays).
AUTOSHARED_API int SaveUserScriptModule(const _USER_MODULES& modules, LPCSTR lpszFolder);

// The strategy document.
class AUTOSHARED_API CBaseSpot {
 public:
  CBaseSpot() = default;
  CBaseSpot(const CBaseSpot& other);
  CBaseSpot& operator=(const CBaseSpot& other);
  virtual ~CBaseSpot();

  CString GetScriptCode() const { return m_strScriptCode; }
  void SetScriptCode(CString strCode) { m_strScriptCode = strCode; }
  CString GetScriptLanguage() const { return m_strScriptLanguage; }
  void SetScriptLanguage(CString strLanguage) { m_strScriptLanguage = strLanguage; }
  _USER_MODULES& GetUserModules() { return m_arUserModules; }
  const _USER_MODULES& GetUserModules() const { return m_arUserModules; }

  // The child "Script" of the parent: 1 with the language ("JavaScript" when absent) and the
  // code taken, 0 (nothing changed) without one. DOM failures raise _com_error.
  virtual int LoadScript(IXMLDOMElementPtr pParent);
  // Appends "Script" (Language "JavaScript", the code as text); 1.
  virtual int SaveScript(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent);
  // Marks each module named under the child "UserModules" with SetUsingUserModule; names not
  // in the collection are skipped.
  virtual void LoadUserModule(IXMLDOMElementPtr pParent);
  // Appends "UserModules" with a "UserModule" for every module IsUsingUserModule answers.
  virtual void SaveUserModule(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent);
  virtual int IsUsingUserModule(_USER_MODULE* pModule);
  virtual void SetUsingUserModule(_USER_MODULE* pModule);

  // The script text of a strategy file, "" when it cannot be read or has no Strategy/Script.
  static CString GetScriptCode(LPCSTR lpszPath);

  // Converts every "<name>.qss" (extension exactly "qss") of the Spot folder of the running
  // program into "<name>.qssx" and keeps the old file as "<name>.prevqss". The new file is
  // written first; a failure leaves the old file as it was and is reported once per file
  // (a message box), then the next file is converted. No exception leaves it.
  static void ReplaceOldSpot();
  // The same for another Spot folder (ending in a separator).
  static void ReplaceOldSpot(LPCSTR lpszSpotFolder);

 protected:
  _USER_MODULES m_arUserModules;
  CString m_strScriptLanguage;
  CString m_strScriptCode;
};

// What a strategy file is written from, in the studio's order.
struct AUTOSHARED_API SPOT_STRATEGY_CONTENT {
  std::vector<CBaseObject*> objects;  // not owned
  CString strScript;
  int nReference = 0;                 // the UseData Reference switch
  std::vector<CString> usedModules;   // names of the used modules, in collection order
};

// Builds the strategy document in the studio's order ("Objects" with each object's element,
// "Script", "UseData", "UserModules"); null when an object's save fails (its message shown)
// or no document can be made.
AUTOSHARED_API IXMLDOMDocument2Ptr BuildStrategyDocument(const SPOT_STRATEGY_CONTENT& content);
// Builds the document and writes it as a strategy file; 1 written, 0 not.
AUTOSHARED_API int WriteStrategyFile(LPCSTR lpszPath, const SPOT_STRATEGY_CONTENT& content);

}  // namespace autoshared
