/*
 * Picks one zero-based '|' field out of a string resource.
 */
#include "core/app/resource_texts.h"

CString ResStringField(UINT nID, int nField) {
  CString field;
  AfxExtractSubString(field, basekit::ResourceString(nID), nField, '|');
  return field;
}
