#include "stratlab/tools/text/text_tool.h"

#include <cstdlib>

#include "legacykit.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/xpoint.h"

namespace {
// The box of a text without a font of its own.
constexpr int kTextBoxWidth = 40;
constexpr int kTextBoxHeight = 14;
constexpr int kClickSlack = 2;
}  // namespace

int CTextTool::s_nStage = 0;
CTextTool* CTextTool::s_pPendingTool = nullptr;
CSubCanvas* CTextTool::s_pPendingPane = nullptr;
CCanvas* CTextTool::s_pPendingCanvas = nullptr;
HWND CTextTool::s_hTimerWnd = nullptr;
CPoint CTextTool::s_ptFirstClick;
int CTextTool::s_bEditWindowOpen = 0;

CTextTool::~CTextTool() {
  if (s_pPendingTool == this) ResetClickState();
}

namespace {
void KillClickTimer(HWND& hWnd) {
  if (hWnd && ::IsWindow(hWnd)) ::KillTimer(hWnd, kTextToolClickTimer);
  hWnd = nullptr;
}
}  // namespace

int CTextTool::PlaceAtValue(CTextTool* pTool, CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y, CWnd*) {
  if (!pTool || !pSubCanvas || !pXPoint) return 0;
  const LONGLONG stamp = pXPoint->GetDateTimeAtX(x);
  if (stamp == kXPointNoStamp) return 0;
  pTool->SetSubCanvas(pSubCanvas);
  pTool->SetToolPoint(0, stamp, pTool->YToValue(y));
  pTool->m_ptText.x = pXPoint->GetXOfDateTime(stamp);
  pTool->m_ptText.y = pTool->m_pOwnerChart ? pTool->ValueToY(pTool->GetValue()) : y;
  return 1;
}

CRect CTextTool::GetTextRect() {
  return CRect(m_ptText.x, m_ptText.y - kTextBoxHeight, m_ptText.x + kTextBoxWidth, m_ptText.y);
}

void CTextTool::Draw(CDC* pDC) {
  if (m_nPoints == 0) return;
  const CRect box = GetTextRect();
  const CPoint corners[4] = {box.TopLeft(), CPoint(box.right, box.top), box.BottomRight(), CPoint(box.left, box.bottom)};
  DrawOutline(pDC, corners, 4, true);
}

CDrawObject* CTextTool::HitTest(CPoint point) {
  if (m_nPoints == 0) return nullptr;
  CRect box = GetTextRect();
  box.InflateRect(0, 0, 1, 1);
  return box.PtInRect(point) ? this : nullptr;
}

int CTextTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  m_ptMoveFrom = CPoint(x, y);
  m_MoveStart = m_Points[0];
  return 1;
}

int CTextTool::EndDrag(CDC* pDC) {
  CToolObject::EndDrag(pDC);
  return 1;
}

int CTextTool::DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  m_ptLastMouse = CPoint(x, y);
  if (!pXPoint) pXPoint = GetXMapping();
  if (!pXPoint || m_nPoints == 0) return 0;
  const CPoint from = ToScreen(m_MoveStart, pXPoint);
  TOOL_POINT moved;
  if (!PointAt(pXPoint, from.x + x - m_ptMoveFrom.x, from.y + y - m_ptMoveFrom.y, &moved)) return 0;
  if (moved.stamp == m_Points[0].stamp && moved.value == m_Points[0].value) return 0;
  m_bFirstMovePending = 0;
  if (pDC) Draw(pDC);
  m_Points[0] = moved;
  SyncTextPoint(pXPoint);
  if (pDC) Draw(pDC);
  return 1;
}

int CTextTool::SyncTextPoint(CXPoint* pXPoint) {
  if (m_nPoints == 0) return 0;
  const CPoint at = ToScreen(m_Points[0], pXPoint);
  if (at == m_ptText) return 0;
  m_ptText = at;
  return 1;
}

void CTextTool::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CToolObject::CopyFrom(pSource, fOffsetFactor);
  if (auto* text = dynamic_cast<CTextTool*>(pSource)) {
    m_strText = text->m_strText;
    m_ptText = text->m_ptText;
  }
  SyncTextPoint(nullptr);
  if (auto* text = dynamic_cast<CTextTool*>(pSource); text && fOffsetFactor != 0.0f) text->SyncTextPoint(nullptr);
}

// ---- The click sequence ----

void CTextTool::ResetClickState() {
  if (s_nStage == 2) KillClickTimer(s_hTimerWnd);
  s_nStage = 0;
  s_pPendingTool = nullptr;
  s_pPendingPane = nullptr;
  s_pPendingCanvas = nullptr;
}

int CTextTool::OnClickMove(CSubCanvas* pPane, CCanvas* pCanvas, CPoint pt) {
  if (s_nStage != 1 || !s_pPendingTool) return 0;
  const bool away = std::abs(pt.x - s_ptFirstClick.x) > kClickSlack || std::abs(pt.y - s_ptFirstClick.y) > kClickSlack;
  if (pPane == s_pPendingPane && pCanvas == s_pPendingCanvas && !away) return 0;
  // The tool stays readable through GetPendingTool for the canvas that takes it over.
  s_nStage = 0;
  s_pPendingPane = nullptr;
  s_pPendingCanvas = nullptr;
  return 1;
}

int CTextTool::OnClickRelease(CCanvas* pCanvas) {
  switch (s_nStage) {
    case 1:
      s_nStage = 2;
      if (pCanvas) s_pPendingCanvas = pCanvas;
      s_hTimerWnd = pCanvas ? pCanvas->GetSafeHwnd() : nullptr;
      if (s_hTimerWnd) ::SetTimer(s_hTimerWnd, kTextToolClickTimer, kTextToolClickPeriod, nullptr);
      return 0;
    case 2:
      KillClickTimer(s_hTimerWnd);
      s_nStage = 0;
      s_pPendingTool = nullptr;
      s_pPendingPane = nullptr;
      s_pPendingCanvas = nullptr;
      return 1;
    default:
      return 1;
  }
}

int CTextTool::OnClickTimer(CCanvas* pCanvas) {
  if (pCanvas && pCanvas->GetSafeHwnd()) pCanvas->KillTimer(kTextToolClickTimer);
  s_hTimerWnd = nullptr;
  if (s_nStage != 2 || !s_pPendingTool) return 0;
  CTextTool* tool = s_pPendingTool;
  const CPoint at = s_ptFirstClick;
  s_nStage = 0;
  s_pPendingTool = nullptr;
  s_pPendingPane = nullptr;
  s_pPendingCanvas = nullptr;
  return OpenEditBox(tool, at);
}

void CTextTool::RecordFirstClick(CTextTool* pTool, CSubCanvas* pPane, CCanvas* pCanvas, CPoint pt) {
  ResetClickState();
  if (!pTool) return;
  s_nStage = 1;
  s_pPendingTool = pTool;
  s_pPendingPane = pPane;
  s_pPendingCanvas = pCanvas;
  s_ptFirstClick = pt;
}

int CTextTool::OpenEditBox(CTextTool* pTool, CPoint) {
  if (!pTool || pTool->GetTextRect().IsRectEmpty()) return 0;
  // The edit window itself comes with the text tool's own editor; the click record's point
  // is used up.
  s_ptFirstClick = CPoint(0x7FFFFFFF, 0x7FFFFFFF);
  return 1;
}

// ---- Drawn by a formula --------------------------------------------------------------------

void LoadTextToolDefaults(TEXT_TOOL_STYLE* pStyle) {
  if (pStyle) *pStyle = TEXT_TOOL_STYLE();
}

void CTextTool::SetFormulaDrawing(const Text* pRecord, const TEXT_TOOL_STYLE* pStyle) {
  if (pRecord == nullptr) return;
  if (pStyle) m_Style = *pStyle;
  LONGLONG key = 0;
  if (pRecord->barIndex >= 0) {
    auto* chart = dynamic_cast<CBasicChart*>(m_pOwnerChart);
    CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
    if (bars && pRecord->barIndex < bars->GetSize()) key = CBasicChart::KeyStamp(bars->GetAt(pRecord->barIndex));
  } else {
    key = legacykit::MergeDateTime(pRecord->date, static_cast<ULONG>(pRecord->time) * 10000u) +
          legacykit::GetShiftTime();
  }
  SetToolPoint(0, key, pRecord->value);
  m_strText = pRecord->text;
  m_nFormulaId = pRecord->id;
  m_Style.color = static_cast<COLORREF>(pRecord->color);
  m_nHorzAlign = pRecord->horizontalStyle;
  m_nVertAlign = pRecord->verticalStyle;
}

Text* CTextTool::GetFormulaDrawing() {
  if (!m_pDrawing) m_pDrawing = std::make_unique<Text>();
  Text& record = *m_pDrawing;
  record.id = GetObjectNumber();
  record.text = m_strText;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, m_Points[0].stamp);
  record.date = date;
  record.time = static_cast<int32_t>(time / 10000);
  record.value = m_Points[0].value;
  record.horizontalStyle = record.verticalStyle = 0;
  record.color = static_cast<int32_t>(m_Style.color);
  record.modified = 0;
  record.barIndex = -1;
  record.display = 1;
  return m_pDrawing.get();
}
