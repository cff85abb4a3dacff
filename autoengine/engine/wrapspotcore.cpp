// The engine facade's account interface, kept for the whole process.
#include "autoengine/wrapspotcore.h"

namespace {
ISpotAccountInfo* g_pAccountInfo = nullptr;
}  // namespace

void CWrapSpotCore::SetIAccountInfo(ISpotAccountInfo* pInfo) { g_pAccountInfo = pInfo; }

ISpotAccountInfo* CWrapSpotCore::GetIAccountInfo() { return g_pAccountInfo; }
