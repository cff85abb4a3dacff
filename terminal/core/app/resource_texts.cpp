#include "core/app/resource_texts.h"

CString ResStringText(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}

CString ResStringField(UINT nID, int nField) {
  CString field;
  AfxExtractSubString(field, ResStringText(nID), nField, '|');
  return field;
}
