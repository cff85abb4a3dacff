#include "plotwindows/jusikboardviewschartwnd.h"

#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/charttoolbar.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kFlagsBoard = 2030, kFlagsBoardB = 48;
constexpr UINT kBoardTabStyle = 32772;  // 0x8004
constexpr int32_t kSerialVersion = 1;

}  // namespace

IMPLEMENT_DYNCREATE(CJusikBoardviewsChartWnd, CChartOrderChartWnd)

CJusikBoardviewsChartWnd::CJusikBoardviewsChartWnd() = default;
CJusikBoardviewsChartWnd::~CJusikBoardviewsChartWnd() = default;

void CJusikBoardviewsChartWnd::GetToolBarSettings(UINT& nCodeSelectType, int& nFlagsA, int& nFlagsB,
                                                  CWnd*& pSelectorWnd) {
  nCodeSelectType = static_cast<UINT>(m_nCodeSelectType);
  nFlagsA = kFlagsBoard;
  nFlagsB = kFlagsBoardB;
  pSelectorWnd = this;
}

UINT CJusikBoardviewsChartWnd::GetJongMokSelectDlgTabStyle(int) { return kBoardTabStyle; }

void CJusikBoardviewsChartWnd::OnDefaultJongmok() {
  CTivChartControlToolBar* bar = GetOrderToolBar();
  if (bar == nullptr) return;
  CString code, market;
  if (!bar->GetGlobalFullCode(code, market) || code.IsEmpty()) return;
  if (CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market)) bar->SetJongFullCode(record);
  try {
    ChangeChartCode(code, market, 0, 1);
  } catch (const _com_error& e) {
    TRACE("board chart: the default symbol failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
  }
}

void CJusikBoardviewsChartWnd::Serialize(CArchive& ar) {
  int32_t version = kSerialVersion;
  if (ar.IsStoring())
    ar << version;
  else
    ar >> version;
  try {
    SerializeChart(ar, 1, 0);
  } catch (const _com_error& e) {
    TRACE("board chart: serialization failed with 0x%08X\n", static_cast<unsigned>(e.Error()));
  }
}
