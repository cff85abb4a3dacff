// The Reference object: GetInvestorInfoByCategory with its five checked ranges.
#include "objects/scriptreference.h"

namespace reference_members {

using autoengine::ScriptErrorKind;

void GetInvestorInfoByCategory(CScriptObject& object, ScriptCall& call) {
  // The accepted range of each argument, checked in argument order.
  static const int kRanges[5][2] = {{0, 3}, {1, 12}, {0, 1}, {1, 2}, {1, 300}};
  int values[5];
  for (int i = 0; i < 5; ++i) values[i] = call.Int(i);
  for (int i = 0; i < 5; ++i) {
    if (values[i] < kRanges[i][0] || values[i] > kRanges[i][1])
      return call.Throw(ScriptErrorKind::kRangeError, 16, call.GetName(), kRanges[i][0], kRanges[i][1]);
  }
  ISpotCoreManager* host = object.GetHost();
  if (host == nullptr) return call.ReturnNumber(-1.0);
  call.ReturnNumber(host->GetInvestorInfo(values[0], values[1], values[2], values[3], values[4]));
}

const SCRIPT_MEMBER kMembers[] = {
    {"GetInvestorInfoByCategory", false, false, ScriptArgs::kExactly, 5, ScriptErrorKind::kTypeError,
     GetInvestorInfoByCategory},
};
const SCRIPT_CLASS kClass = {"Reference", kMembers, 1};

}  // namespace reference_members

const SCRIPT_CLASS* CScriptReference::GetScriptClass() const { return &reference_members::kClass; }

int CScriptReference::BuildInstance(CSpotCoreManager* pCore) {
  Attach(pCore);
  return BuildFromTable(reference_members::kClass, false);
}
