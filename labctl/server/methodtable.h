#pragma once
// The method table of ITivATLChart that its dispatch side serves.
#include "labctl/tivatlchart.h"

struct LabctlMethod {
  DISPID dispid;
  const char* name;
  const char* help;  // "method " and the name
  int argumentCount;
  VARTYPE argumentTypes[8];  // as Invoke reads them: VT_I4, VT_I8, VT_BSTR, or VT_BYREF with one
  HRESULT (*invoke)(ITivATLChart* object, DISPPARAMS* params, UINT* argError);
};

// The 135 rows in DISPID order.
const LabctlMethod* LabctlMethods(int* count);
// The row of a DISPID; null for none.
const LabctlMethod* FindLabctlMethod(DISPID id);
