#pragma once
// The method table of ITivATLConditionbuilder that its dispatch side serves.
#include "builderctl/tivatlconditionbuilder.h"

struct BuilderctlMethod {
  DISPID dispid;
  const char* name;
  const char* help;
  int argumentCount;
  VARTYPE argumentTypes[4];  // VT_I4 or VT_I8, as Invoke reads them
  HRESULT (*invoke)(ITivATLConditionbuilder* object, DISPPARAMS* params, UINT* argError);
};

// The four rows in DISPID order.
const BuilderctlMethod* BuilderctlMethods(int* count);
// The row of a DISPID; null for none.
const BuilderctlMethod* FindBuilderctlMethod(DISPID id);
