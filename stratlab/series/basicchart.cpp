#include "series/basicchart.h"

#include <algorithm>
#include <cstring>

#include "legacykit.h"
#include "objects/stock.h"

IMPLEMENT_DYNCREATE(CBasicChart, CChartObject)

namespace {
constexpr UINT kTipLabels = 60327;
}

CBasicChart::CBasicChart() : CBasicChart(nullptr, nullptr, CHART_OBJECT_BASIC) {}

CBasicChart::CBasicChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind)
    : CChartObject(nObjectKind, pStock),
      m_pChartCanvas(pCanvas),
      m_pData(nullptr),
      m_pIndexTable(nullptr),
      m_nIndexCount(0) {}

CBasicChart::~CBasicChart() { delete[] m_pIndexTable; }

CString CBasicChart::GetName() { return m_pStock ? m_pStock->GetStockName() : CString(); }

int CBasicChart::IsLogScale() { return m_pStock && m_pStock->GetChartProperty().yaxis.yaxis_away == 1 ? 1 : 0; }

CString CBasicChart::GetLevelLabel(CString* pOut, int) {
  if (pOut) pOut->Empty();
  return CString();
}

CString CBasicChart::GetLevelText(CString* pOut, int) {
  if (pOut) pOut->Empty();
  return CString();
}

CDrawObject* CBasicChart::HitTestLevel(int, int, int*) { return nullptr; }

int CBasicChart::IsVolumeScaled() { return 1; }

void CBasicChart::RecalcBars() {}

void CBasicChart::SetIndexTable(const int* pEntries, int nCount) {
  delete[] m_pIndexTable;
  m_pIndexTable = nullptr;
  m_nIndexCount = 0;
  if (!pEntries || nCount <= 0) return;
  m_pIndexTable = new int[nCount];
  std::memcpy(m_pIndexTable, pEntries, sizeof(int) * nCount);
  m_nIndexCount = nCount;
}

int CBasicChart::MapBarIndex(int* pIndex) const {
  if (!m_pIndexTable || m_nIndexCount <= 0 || !pIndex) return 0;
  const int i = std::clamp(*pIndex, 0, m_nIndexCount - 1);
  *pIndex = m_pIndexTable[i];
  return 1;
}

CString CBasicChart::GetDateTipText(LONGLONG llStamp) {
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, llStamp);
  CString text = legacykit::ExtractSubString(kTipLabels, 1) + "\n" + legacykit::__strYYYYMMDD(date) + "\n";
  text += legacykit::ExtractSubString(kTipLabels, 2) + "\n";
  int32_t noSeconds = 1;
  if (const CODE_INFO* code = GetCodeInfo()) std::memcpy(&noSeconds, reinterpret_cast<const char*>(code) + 198, 4);
  const bool seconds = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2 && noSeconds == 0;
  text += (seconds ? legacykit::__strhhmmss(time) : legacykit::__strhhmm(time)) + "\n";
  return text;
}
