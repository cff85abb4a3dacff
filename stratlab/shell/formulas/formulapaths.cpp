#include "stratlab/shell/formulas/formulapaths.h"

namespace stratlab::formulas {

bool HasExtension(const CString& path, std::initializer_list<const char*> extensions) {
  const int dot = path.ReverseFind('.');
  if (dot < 0) return false;
  const CString ext = path.Mid(dot);
  for (const char* e : extensions)
    if (ext.CompareNoCase(e) == 0) return true;
  return false;
}

bool IsWizardCompoundPath(CString path) {
  path.Replace('/', '\\');
  path.MakeLower();
  return path.Find("\\tivlang\\conditionbuilder\\compound\\") >= 0;
}

}  // namespace stratlab::formulas
