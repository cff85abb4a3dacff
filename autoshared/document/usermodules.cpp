// The installation's user modules and their file.
#include "autoshared/document.h"
#include "autoshared/messages.h"
#include "document/attributes.h"

namespace autoshared {
namespace {

// Nothing is put between the folder and "Spot", so the folder must end with its own separator.
// Null or empty gives a path relative to the current directory.
CString ModuleFilePath(LPCSTR lpszFolder) { return CString(lpszFolder != nullptr ? lpszFolder : "") + "Spot\\UserModule.qum"; }

// The result is one of the CSTR_ constants, not a number below, at or above zero as strcmp gives.
// Full-width and half-width forms of a character compare equal, while case still counts.
int CompareNames(LPCSTR a, LPCSTR b) {
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1);
}

// The modules of the document's root, appended to the collection; raises for a malformed one.
void ReadModules(const IXMLDOMElementPtr& root, _USER_MODULES& modules) {
  // The child's tag name is not looked at: each child element is read as a module.
  xmlattr::ForEachChildElement(root, [&modules](const IXMLDOMElementPtr& element) {
    auto* module = new _USER_MODULE;
    try {
      module->strName = xmlattr::Text(element, "Name");
      module->nKind = xmlattr::Int(element, "Kind", 0);
      module->strComment = xmlattr::Text(element, "Comment");
      module->strBody = xmlattr::Text(element, "Body");
      // An element without a name is dropped quietly and the reading goes on, so the collection
      // gets no nameless module from a file.
      if (module->strName.IsEmpty()) {
        delete module;
        return;
      }
      xmlattr::ForEachChildElement(element, [module](const IXMLDOMElementPtr& parameter) {
        auto* param = new _USER_MODULE_PARAM;
        // Added before its fields are read: if one of the reads raises, deleting the module frees
        // this parameter too.
        module->arParams.Add(param);
        param->strName = xmlattr::Text(parameter, "Name");
        param->strType = xmlattr::Text(parameter, "Type");
        param->strComment = xmlattr::Text(parameter, "Comment");
      });
    } catch (...) {
      // The module is not in the collection yet, so nobody else would free it. Modules added
      // before it stay there, and LoadUserScriptModule clears them.
      delete module;
      throw;
    }
    // From here the collection owns the module and deletes it in RemoveAllModules.
    modules.Add(module);
  });
}

}  // namespace

// ---- _USER_MODULE ------------------------------------------------------------------------------

_USER_MODULE::_USER_MODULE(const _USER_MODULE& other) { *this = other; }

// Deep copy: each parameter is cloned, so both modules can be destroyed independently. The
// self-assignment test must come first, since RemoveAllParams would otherwise delete the
// parameters about to be copied. The copy constructor runs through here as well.
_USER_MODULE& _USER_MODULE::operator=(const _USER_MODULE& other) {
  if (this == &other) return *this;
  RemoveAllParams();
  pViewLink = other.pViewLink;
  nKind = other.nKind;
  strName = other.strName;
  strComment = other.strComment;
  strBody = other.strBody;
  for (INT_PTR i = 0; i < other.arParams.GetSize(); ++i)
    arParams.Add(new _USER_MODULE_PARAM(*static_cast<_USER_MODULE_PARAM*>(other.arParams[i])));
  return *this;
}

_USER_MODULE::~_USER_MODULE() { RemoveAllParams(); }

// The array holds plain pointers and frees nothing itself. The cast restores the real type, which
// delete needs to run the right destructor.
void _USER_MODULE::RemoveAllParams() {
  for (INT_PTR i = arParams.GetSize() - 1; i >= 0; --i) delete static_cast<_USER_MODULE_PARAM*>(arParams[i]);
  arParams.RemoveAll();
}

// ---- _USER_MODULES -----------------------------------------------------------------------------

_USER_MODULES& _USER_MODULES::operator=(const _USER_MODULES& other) {
  if (this != &other) CopyModules(other);
  return *this;
}

_USER_MODULES::~_USER_MODULES() { RemoveAllModules(); }

// Deletes the modules first, then drops the pointers, so none is left dangling in the array.
void _USER_MODULES::RemoveAllModules() {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) delete GetModule(i);
  RemoveAll();
}

// Pointers obtained earlier from GetModule are invalid afterwards, as the old modules are deleted
// before the clones are added.
void _USER_MODULES::CopyModules(const _USER_MODULES& other) {
  if (this == &other) return;
  RemoveAllModules();
  for (INT_PTR i = 0; i < other.GetSize(); ++i) Add(new _USER_MODULE(*other.GetModule(i)));
}

// Binary search, so the modules must stand in the order of CompareNames; nothing here sorts them.
// Returns the index or -1, which an empty collection gives at once because high starts at -1.
// Among equal names, the one hit first is returned, not necessarily the lowest.
int _USER_MODULES::FindModule(LPCSTR lpszName) const {
  const char* wanted = lpszName != nullptr ? lpszName : "";
  INT_PTR low = 0;
  INT_PTR high = GetSize() - 1;
  while (high >= low) {
    // With five modules and a wanted name at index 1, middle is 2 (less, so high becomes 1), then
    // 0 (greater, so low becomes 1), then 1, the match.
    const INT_PTR middle = (low + high) / 2;
    const int order = CompareNames(wanted, GetModule(middle)->strName);
    if (order == CSTR_LESS_THAN) {
      high = middle - 1;
    } else if (order == CSTR_GREATER_THAN) {
      low = middle + 1;
    } else {
      return static_cast<int>(middle);
    }
  }
  return -1;
}

// ---- The user-module file ----------------------------------------------------------------------

int LoadUserScriptModule(_USER_MODULES& modules, LPCSTR lpszFolder, CString* pWhy) {
  CString ignored;
  CString& why = pWhy != nullptr ? *pWhy : ignored;
  why.Empty();
  // Emptied before anything can fail, so no earlier modules survive a failed load.
  modules.RemoveAllModules();
  IXMLDOMDocument2Ptr document = CreateXmlDocument();
  if (document == nullptr) {
    AfxMessageBox(NoXmlInstanceMessage());
    why = "no XML document can be made";
    return 0;
  }
  const CString path = ModuleFilePath(lpszFolder);
  // A missing file counts as success with an empty collection: no box is shown and the reason
  // stays empty.
  if (::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return 1;  // no modules yet
  XmlReadError error = XmlReadError::kNone;
  bool read = CSecurityXML::ReadDecryptXML(document, path, &error) != 0;
  if (!read) {
    why.Format("%s: %s", path.GetString(), CSecurityXML::DescribeReadError(error));
  } else {
    try {
      IXMLDOMElementPtr root = xmlattr::Child(document, "UserModules");
      if (root != nullptr) ReadModules(root, modules);
      return 1;
    } catch (_com_error& e) {
      why.Format("%s: a module's attributes cannot be read (%s)", path.GetString(), e.ErrorMessage());
    }
  }
  // A malformed module may come after good ones that were already added; clearing them makes the
  // load all or nothing.
  modules.RemoveAllModules();
  AfxTrace("The user modules cannot be read: %s\n", why.GetString());
  AfxMessageBox(CannotOpenFileMessage(path));
  return 0;
}

// The whole document is built in memory before the file is written, so a _com_error on the way
// returns 0 with the file as it was.
int SaveUserScriptModule(const _USER_MODULES& modules, LPCSTR lpszFolder) {
  IXMLDOMDocument2Ptr document = CreateXmlDocument();
  if (document == nullptr) {
    AfxMessageBox(NoXmlInstanceMessage());
    return 0;
  }
  try {
    xmlattr::AppendProcessingInstructions(document);
    IXMLDOMElementPtr root = xmlattr::AppendElement(document, document, "UserModules");
    // The file keeps the collection's order and ReadModules appends in file order, so an order fit
    // for FindModule survives saving and loading.
    for (INT_PTR i = 0; i < modules.GetSize(); ++i) {
      const _USER_MODULE* module = modules.GetModule(i);
      IXMLDOMElementPtr element = xmlattr::AppendElement(document, root, "UserModule");
      xmlattr::Set(element, "Name", module->strName);
      xmlattr::Set(element, "Kind", module->nKind);
      xmlattr::Set(element, "Comment", module->strComment);
      xmlattr::Set(element, "Body", module->strBody);
      for (INT_PTR k = 0; k < module->arParams.GetSize(); ++k) {
        const auto* param = static_cast<const _USER_MODULE_PARAM*>(module->arParams[k]);
        IXMLDOMElementPtr parameter = xmlattr::AppendElement(document, element, "Parameter");
        xmlattr::Set(parameter, "Name", param->strName);
        xmlattr::Set(parameter, "Comment", param->strComment);
        xmlattr::Set(parameter, "Type", param->strType);
      }
    }
  } catch (_com_error&) {
    return 0;
  }
  return CSecurityXML::SaveEncryptXML(document, ModuleFilePath(lpszFolder), TRUE);
}

}  // namespace autoshared
