// Conversion of the older strategy files (".qss": the script in the Script element's Code
// attribute) into current ones.
#include <vector>

#include "autoshared/document.h"
#include "autoshared/messages.h"
#include "document/attributes.h"
#include "platform/afxfilefind.h"

namespace autoshared {
namespace {

bool Exists(const CString& path) { return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// Converts one strategy; true when it was converted. Every failure leaves the old file as it
// was; an unreadable file or a file that cannot be written is reported.
bool ConvertOne(const CString& folder, const CString& name) {
  CString oldPath, keptPath, newPath;
  oldPath.Format("%s%s.qss", folder.GetString(), name.GetString());
  keptPath.Format("%s%s.prevqss", folder.GetString(), name.GetString());
  newPath.Format("%s%s.%s", folder.GetString(), name.GetString(), "qssx");

  IXMLDOMDocument2Ptr document = CreateXmlDocument();
  if (document == nullptr) {
    AfxMessageBox(NoXmlInstanceMessage());
    return false;
  }
  XmlReadError why = XmlReadError::kNone;
  if (!CSecurityXML::ReadDecryptXML(document, oldPath, &why)) {
    AfxTrace("The old strategy %s cannot be converted: %s\n", oldPath.GetString(), CSecurityXML::DescribeReadError(why));
    AfxMessageBox(CannotOpenFileMessage(oldPath));
    return false;
  }
  try {
    IXMLDOMElementPtr root = xmlattr::Child(document, "Strategy");
    if (root == nullptr) return false;
    IXMLDOMElementPtr script = xmlattr::Child(root, "Script");
    if (script == nullptr) return false;
    const CString code = xmlattr::Text(script, "Code");
    xmlattr::Set(script, "Language", "JavaScript");
    xmlattr::SetNodeText(script, code);
  } catch (_com_error&) {
    return false;
  }
  // The old file is kept under its new name; one kept before is not overwritten.
  if (Exists(keptPath)) {
    AfxTrace("The old strategy %s is not converted: %s exists already.\n", oldPath.GetString(), keptPath.GetString());
    AfxMessageBox(CannotOpenFileMessage(keptPath));
    return false;
  }
  if (!CSecurityXML::SaveEncryptXML(document, newPath, TRUE)) {
    AfxTrace("The old strategy %s is not converted: %s cannot be written.\n", oldPath.GetString(), newPath.GetString());
    AfxMessageBox(CannotOpenFileMessage(newPath));
    return false;
  }
  if (!::MoveFile(oldPath, keptPath)) {
    AfxTrace("The old strategy %s is converted but cannot be renamed to %s.\n", oldPath.GetString(), keptPath.GetString());
    AfxMessageBox(CannotOpenFileMessage(oldPath));
    return false;
  }
  return true;
}

}  // namespace

void CBaseSpot::ReplaceOldSpot() { ReplaceOldSpot(GetSpotBaseFolder() + "Spot\\"); }

void CBaseSpot::ReplaceOldSpot(LPCSTR lpszSpotFolder) {
  const CString folder(lpszSpotFolder != nullptr ? lpszSpotFolder : "");
  std::vector<CString> names;
  try {
    CString pattern;
    pattern.Format("%s*.%s", folder.GetString(), "qss");
    CFileFind find;
    for (BOOL more = find.FindFile(pattern); more;) {
      more = find.FindNextFile();
      if (find.IsDots() || find.IsDirectory()) continue;
      const CString path = find.GetFilePath();
      const int dot = path.ReverseFind('.');
      if (dot < 0 || path.Mid(dot + 1) != "qss") continue;  // exactly, with case
      names.push_back(find.GetFileTitle());
    }
  } catch (CException* e) {
    e->Delete();
  }
  for (const CString& name : names) {
    try {
      ConvertOne(folder, name);
    } catch (CException* e) {
      e->Delete();
    } catch (_com_error&) {
    }
  }
}

}  // namespace autoshared
