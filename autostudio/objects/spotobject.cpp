// The design-time script objects in their base forms.
#include "objects/spotobject.h"

namespace autostudio {

CSpotObject::~CSpotObject() = default;

void CSpotObject::BuildProperties(CWnd*) {}

int CSpotObject::OnSelectItem(const char*) { return 0; }

int CSpotObject::SaveObject(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pParent) {
  return m_pData->SaveObject(pDocument, pParent) != nullptr ? 1 : 0;
}

int CSpotObject::LoadObject(IXMLDOMElementPtr pElement) { return m_pData->LoadObject(pElement); }

CSpotObject* CreateSpotObject(int nKind) {
  using namespace autoshared;
  if (nKind < SPOT_OBJECT_MAIN || nKind > SPOT_OBJECT_MARKETDATAFX || nKind == 5 || nKind == 6) return nullptr;
  CBaseObject* data = CBaseObject::CreateObject(nKind);
  if (data == nullptr) return nullptr;
  switch (nKind) {
    case SPOT_OBJECT_MAIN: return new CSpotMainAPI(data);
    case SPOT_OBJECT_OPTION: return new CSpotOptionData(data);
    case SPOT_OBJECT_INPUTVAR: return new CSpotInputVar(data);
    case SPOT_OBJECT_MARKETDATA: return new CSpotStock(data);
    case SPOT_OBJECT_ACCOUNT: return new CSpotAccount(data);
    case SPOT_OBJECT_CHART: return new CSpotChart(data);
    case SPOT_OBJECT_CHARTEX: return new CSpotChartEx(data);
    case SPOT_OBJECT_REFERENCE: return new CSpotReferenceData(data);
    case SPOT_OBJECT_LIBRARY: return new CSpotLibrary(data);
    case SPOT_OBJECT_DATABASE: return new CSpotDataBase(data);
    case SPOT_OBJECT_EXCEL: return new CSpotExcel(data);
    case SPOT_OBJECT_DDE: return new CSpotDDE(data);
    case SPOT_OBJECT_GRID: return new CSpotGrid(data);
    default: return new CSpotFX(data);
  }
}

}  // namespace autostudio
