// The common base of the objects on a chart canvas, and the signed-in user's identifier that
// the engine hands to the formula manager.
#include "stratengine/bases.h"

IMPLEMENT_DYNAMIC(CBaseObject, CObject)

CBaseObject::CBaseObject() = default;
CBaseObject::~CBaseObject() = default;
void* CBaseObject::GetSystemBaseObject() { return nullptr; }
void* CBaseObject::GetFormulaBaseObject() { return nullptr; }

namespace {
CString g_userIdentifier;  // touched on the GUI thread only
}

void SetEngineUserInfo(LPCSTR lpszUserInfo) {
  CString id = lpszUserInfo ? CString(lpszUserInfo).Left(20) : CString();
  id.TrimRight(' ');
  g_userIdentifier = id;
}

CString GetEngineUserIdentifier() { return g_userIdentifier; }
