#include "stratlab/canvas/chart_property_sheet.h"

#include <cstring>
#include <ctime>

#include "platform/afxwin.h"

CChartPropertySheet::CChartPropertySheet(const CString& strCode, const CHART_PROPERTY& property, CWnd* pParent)
    : m_strCode(strCode), m_Property(property), m_pParent(pParent) {}

int CChartPropertySheet::DoModal() { return IDCANCEL; }

int CChartPropertySheet::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int CChartPropertySheet::OneYearBefore(int nDate) { return nDate - 10000; }

void CChartPropertySheet::ReadProperty(CHART_PROPERTY& property, int nChartType) {
  std::memset(&property, 0, sizeof property);
  // The record is packed: the words are set bytewise, never through an int reference.
  std::memset(property.reserved, 0xFF, sizeof property.reserved);
  property.code.notationBase = 1;
  property.code.tradingDirection = -1;
  property.code.hostValue8 = 1.0;

  CHART_REQUEST_INFO& request = property.request;
  request.charttype = nChartType == -1 ? 0 : nChartType;
  request.bongcount = 300;
  request.chartkind = 0;
  request.bongjugi_kind = 1;
  request.bongjugi = 300;
  request.pnfchartcan = 0.01;
  request.pnfchart = 3;
  request.EndDate = Today();
  request.StartDate = OneYearBefore(request.EndDate);
  request.startdaykind = 1;
  request.enddaykind = 0;
  // A reset code record carries the host-list flag '0', which chooses host list value 1.
  request.marketKind = 1;
  request.openingShift = 0;

  CHART_BONG_INFO& bong = property.display.bong;
  bong.bongkind = 0;
  bong.bong_lineweight = 0;
  bong.bong_upcolor = 0x0202DF;
  bong.bong_downcolor = 0xCE0000;
  bong.usbong_upcolor = bong.usbong_downcolor = 0x800000;
  bong.usplusjong_upcolor = bong.usplusjong_downcolor = 0x800000;
  bong.jongga_upcolor = bong.jonnga_downcolor = 0x800000;
  bong.memulte = 0;
  bong.memulte_linecolor = 0xFFF2EA;
  bong.memulte_lineweight = 8;
  bong.plusbong_fill = bong.minusbong_fill = 1;
  bong.ClosePoint_Up = bong.ClosePoint_Dn = 0x800000;
  bong.ClosePoint_Kind = 0;
  bong.CT_Up = 0x0202DF;
  bong.CT_Dn = 0xCE0000;
  bong.CT_SM = 0x00FF00;
  bong.VP_USE_TEXT = 1;
  bong.Flow_UpValue = 2;
  bong.Flow_DnValue = 4;
  bong.Flow_UpColor = bong.Flow_DnColor = 0x0202DF;
  bong.ClosePointWeight = 3;
  bong.Tower_UpColor = 0x0202DF;
  bong.Tower_DnColor = 0xCE0000;

  CHART_YAXIS_INFO& yaxis = property.yaxis;
  yaxis.yaxis_format = 1 | 0xF0;
  yaxis.yaxis_away = 0;
  yaxis.yaxis_minvalue = 0;
  yaxis.yaxis_maxvalue = 0;
  yaxis.yaxis_Split = 0;
  yaxis.yaxis_fixCnt = 10;

  if (nChartType == 3) {
    request.chartkind = 0;
    bong.bongkind = 3;
  }
}
