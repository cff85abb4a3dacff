// The series base's ranges, scale modes, selection marks, caption entries and margins, and
// the merge groups of a pane.
#include "stratlab/series/chartobject.h"

#include <algorithm>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/series/yaxis.h"

// Gives the objects drawn in a pane their value ranges, their conversion between values and pixel
// rows, and their place in the pane, and lets several of them share a scale. Each object keeps
// four low/high pairs; m_bMerged and the scale mode choose the one that GetYPos and GetValueAtY
// hand to the pane's y axis. CMergeMan keeps the groups of merged objects and switches members
// between modes 3, 5 and 1 as they join and leave. A pane may be deleted with its last object, so
// an object clears its pane pointer before it asks to be removed.
IMPLEMENT_DYNCREATE(CChartObject, CDrawObject)

namespace {
// Each constant is the index of a pair's low value in m_Range, with the high value right after it:
// kView puts them at 4 and 5. A further pair needs a longer array.
enum { kData = 0, kScale = 2, kView = 4, kMerged = 6 };

// A price series: the drawn form of a price series' bars.
bool IsPriceChart(const CChartObject* pObject) { return dynamic_cast<const CBasicChart*>(pObject) != nullptr; }
}  // namespace

CChartObject::CChartObject(int nObjectKind, CStock* pStock)
    : CDrawObject(nObjectKind),
      m_nScaleMode(0),
      m_Range{},
      m_bMerged(0),
      m_bLogScale(0),
      m_nAxisSide(0),
      m_bHidden(0),
      m_pStock(pStock) {}

CChartObject::~CChartObject() = default;

CCanvas* CChartObject::GetCanvas() const { return m_pStock ? m_pStock->GetCanvas() : nullptr; }

// Returns row 0 without a pane, which a caller cannot tell from a real row 0. The zeros set below
// matter, because GetValueRange leaves them as they are for a scale mode it does not know.
int CChartObject::GetYPos(double dValue) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pane) return 0;
  double low = 0, high = 0;
  GetValueRange(&low, &high);
  return pane->GetYAxis()->ValueToY(low, high, dValue, m_bLogScale);
}

// The inverse of GetYPos, using the same range and log flag so that the two agree.
double CChartObject::GetValueAtY(int nY) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pane) return 0.0;
  double low = 0, high = 0;
  GetValueRange(&low, &high);
  return pane->GetYAxis()->YToValue(low, high, nY, m_bLogScale);
}

// Moves the object to another pane, to the head of its present one, or out of any pane when null
// is passed.
void CChartObject::SetSubCanvas(CSubCanvas* pSubCanvas) {
  CSubCanvas* current = GetSubCanvas();
  if (current && current == pSubCanvas) {
    // Taken out and put back at the head; leaving through RemoveObject would delete a pane
    // whose only object this is.
    const int index = current->FindObject(this);
    if (index >= 0) current->RemoveListedObject(index);
    current->AddObject(this, 1);
    return;
  }
  if (CSubCanvas* old = current) {
    // The old pane may be deleted when this was its last object.
    CDrawObject::SetSubCanvas(nullptr);
    old->RemoveObject(this);
  }
  // The axis side is chosen once, at the first placement, and later moves keep it. YAxisMode 2
  // gives side 2; another mode or a missing canvas gives side 1.
  if (pSubCanvas && m_nAxisSide == 0 && m_pStock) {
    CCanvas* canvas = GetCanvas();
    m_nAxisSide = canvas && canvas->GetCanvasProperty()->info.YAxisMode == 2 ? 2 : 1;
  }
  // The pane pointer is set before AddObject, so the pane receives an object that already points
  // to it.
  CDrawObject::SetSubCanvas(pSubCanvas);
  if (pSubCanvas) pSubCanvas->AddObject(this, 1);
}

// Converts the four prices in one call on one range. The arrays share the order open, high, low,
// close. All four pointers are written, with 0 when there is no pane, so none may be null.
void CChartObject::GetBarYPositions(const DATA_OBJECT& bar, int* pOpen, int* pHigh, int* pLow, int* pClose) {
  int rows[4] = {0, 0, 0, 0};
  if (CSubCanvas* pane = GetSubCanvas()) {
    double low = 0, high = 0;
    GetValueRange(&low, &high);
    const double prices[4] = {bar.open, bar.high, bar.low, bar.close};
    pane->GetYAxis()->ValuesToY(low, high, m_bLogScale, prices, rows);
  }
  *pOpen = rows[0];
  *pHigh = rows[1];
  *pLow = rows[2];
  *pClose = rows[3];
}

// Returns 1 only when the flag changes. pPaneEmpty is written only on a change inside a pane, so
// the caller has to initialise it. Pass exactly 0 or 1, since IsHidden tests for 1.
int CChartObject::SetHidden(int bHidden, int* pPaneEmpty) {
  if (m_bHidden == bHidden) return 0;
  m_bHidden = bHidden;
  CSubCanvas* pane = GetSubCanvas();
  if (!pane) return 1;
  const int empty = pane->UpdateVisibility();
  if (pPaneEmpty) *pPaneEmpty = empty;
  CCanvas* canvas = GetCanvas();
  // A hidden object must not stay selected on the canvas.
  if (canvas && canvas->GetSelectObject() == this) canvas->SetSelectObject(nullptr);
  return 1;
}

// Mode 0 asks for the merge partner. In other modes a price series looks for the last listed price
// series in scale mode 3, and another object gets its own stock's price series if that stands in
// the same pane.
CChartObject* CChartObject::GetLinkedChart(int nMode) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pane) return nullptr;
  if (nMode == 0) return pane->GetMergeMan()->GetPartner(this);
  if (IsPriceChart(this)) {
    for (int i = pane->GetObjectCount() - 1; i >= 0; --i) {
      auto* other = dynamic_cast<CChartObject*>(pane->GetObjectAt(i));
      // The cast above gives null for pane objects of other types; IsPriceChart answers false for
      // null, so they are skipped before GetScaleMode is called.
      if (IsPriceChart(other) && other->GetScaleMode() == 3) return other;
    }
    return nullptr;
  }
  CChartObject* chart = m_pStock ? m_pStock->GetPriceChart() : nullptr;
  return chart && chart->GetSubCanvas() == pane ? chart : nullptr;
}

// The direction depends on the groups. An object already in a group pushes *pLogScale to the other
// price series there. An ungrouped one takes the setting from pOther's group, or pushes it to
// pOther's stock if that is ungrouped too. A return of 0 can mean either a linear scale or that
// nothing could be done.
int CChartObject::SyncLogScale(CChartObject* pOther, int* pLogScale) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pane || !pLogScale) return 0;
  CMergeMan* merge = pane->GetMergeMan();
  const int group = merge->FindGroup(this);
  if (group < 0) {
    if (!pOther) return 0;
    const int otherGroup = merge->FindGroup(pOther);
    if (otherGroup < 0) {
      if (!IsPriceChart(pOther) || !pOther->GetStock()) return 0;
      // Only the value 1 means logarithmic; a 2 would switch it off.
      return pOther->GetStock()->SetLogScale(*pLogScale == 1);
    }
    const CPtrArray* members = merge->GetGroup(otherGroup);
    // The search runs from the end, so the last listed price series of the group decides.
    for (INT_PTR m = members->GetSize() - 1; m >= 0; --m) {
      auto* member = static_cast<CChartObject*>(members->GetAt(m));
      if (member == this || !IsPriceChart(member)) continue;
      *pLogScale = member->IsLogScale() ? 1 : 0;
      return *pLogScale;
    }
    return 0;
  }
  const CPtrArray* members = merge->GetGroup(group);
  for (INT_PTR m = 0; m < members->GetSize(); ++m) {
    auto* member = static_cast<CChartObject*>(members->GetAt(m));
    if (member != this && IsPriceChart(member) && member->GetStock()) member->GetStock()->SetLogScale(*pLogScale == 1);
  }
  return *pLogScale == 1;
}

int CChartObject::RemoveFromPane() {
  if (CSubCanvas* pane = GetSubCanvas()) {
    // The pane is deleted when this was its last object: the object forgets it first.
    CDrawObject::SetSubCanvas(nullptr);
    pane->RemoveObject(this);
  }
  return 1;
}

// The object must be in a pane both when storing and when loading. Without one nothing is written
// or read, not even the base class part, and the archive would fall out of step if the two sides
// differed.
void CChartObject::Serialize(CArchive& ar) {
  CSubCanvas* pane = GetSubCanvas();
  if (!pane) return;
  CCanvas* canvas = pane->GetCanvas();
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(canvas && canvas->GetSelectObject() == this ? 1 : 0)
       << static_cast<int32_t>(pane->GetFirstObject() == this ? 1 : 0);
  } else {
    int32_t selected = 0, head = 0;
    ar >> selected >> head;
    // Selection is only ever set here; a stored 0 leaves the canvas's present selection alone.
    if (selected && canvas) canvas->SetSelectObject(this);
    // SetSubCanvas listed the object already: it takes the stored place, listed once.
    const int index = pane->FindObject(this);
    // RemoveListedObject is used because RemoveObject could delete the pane when this is its only
    // object.
    if (index >= 0) pane->RemoveListedObject(index);
    pane->AddObject(this, head ? 1 : 0);
  }
  CDrawObject::Serialize(ar);
}

void CChartObject::DrawTracker(CDC* pDC) {
  CXPoint* xpoint = GetXPoint();
  if (xpoint == nullptr) return;
  int positions = 0, entries = 0;
  const XPOINT_POSITION* list = xpoint->GetPositionList(positions);
  xpoint->GetDateTimeList(entries);
  if (list == nullptr || positions <= 0 || entries <= 0) return;
  PrepareTracker(pDC);
  int first = 0, last = 0;
  xpoint->GetViewIndexRange(first, last);
  // Marks are counted back from the newest entry, not from the left edge, so scrolling does not
  // shift them to other bars. With 100 entries and k = 10 they fall on indexes 99, 89, 79 and so
  // on. The position list starts at the first visible bar, hence i - first.
  const int k = CalcMarkInterval(xpoint->GetBarSpacing());
  for (int i = first; i <= last && i - first < positions; ++i)
    if ((entries - i - 1) % k == 0) DrawTrackerMark(pDC, list[i - first].x, list[i - first].stamp, i);
}

// ---- Defaults of the virtual interface ------------------------------------------------------

void CChartObject::DrawTrackerMark(CDC*, int, LONGLONG, int) {}
CDrawObject* CChartObject::HitTestSeries(int, int, int, int) { return nullptr; }
void CChartObject::SetScaleMode(int nMode) { m_nScaleMode = nMode; }
CXPoint* CChartObject::GetXPoint() { return nullptr; }
void CChartObject::PrepareTracker(CDC*) {}
void CChartObject::DrawToolObjects(CDC*) {}
// Copies the virtual IsLogScale into m_bLogScale. The conversions to and from rows read that copy,
// so a changed log setting reaches them only after the next CalcRange.
void CChartObject::CalcRange() { m_bLogScale = IsLogScale(); }
COLORREF CChartObject::GetColor() { return RGB(255, 255, 255); }
COLORREF CChartObject::GetBackColor() { return 0; }
CDrawObject* CChartObject::CreateToolObject(CSubCanvas*, int, int, int) { return nullptr; }
int CChartObject::RemoveToolObject(CDrawObject*) { return 0; }
void CChartObject::GetCaptionText(LONGLONG, int, CString* pText) {
  if (pText) pText->Empty();
}
int CChartObject::GetRangeBetween(LONGLONG, LONGLONG, double*, double*, int) { return 0; }
double CChartObject::GetPrice(int, LONGLONG, int) { return kChartNoValue; }

// The caller owns the list and its entries, and deleting a CObList does not delete its entries.
// When memory runs out the entries already listed are freed and null is returned.
CObList* CChartObject::GetValueNames() {
  static const char* const names[] = {"Open", "High", "Low", "Close"};
  CObList* list = nullptr;
  try {
    list = new CObList;
    for (int field = 0; field < 4; ++field) list->AddTail(new CChartValueName(names[field], field));
  } catch (const std::bad_alloc&) {
    if (list) {
      while (!list->IsEmpty()) delete list->RemoveHead();
      delete list;
    }
    return nullptr;
  }
  return list;
}

void CChartObject::ShiftAnchors(LONGLONG, LONGLONG) {}
CObList* CChartObject::GetToolList() { return nullptr; }
int CChartObject::IsLogScale() { return 0; }
CPtrList* CChartObject::GetScaleStack() { return nullptr; }
int CChartObject::PopScale() { return 0; }
int CChartObject::PushScale(int, double, int, int, double, double, double, double) { return 0; }
int CChartObject::FindIndexOfDateTime(LONGLONG) { return -1; }
int CChartObject::GetPriceFormat() { return 0; }
CODE_INFO* CChartObject::GetCodeInfo() { return nullptr; }
int CChartObject::SetDisplayValue(int) { return 0; }
// The object's own flag wins; otherwise the pane's display mode decides, so compare the result
// with 0 rather than with 1.
int CChartObject::IsHidden() {
  if (m_bHidden == 1) return 1;
  CSubCanvas* pane = GetSubCanvas();
  return pane ? pane->GetDisplayMode() : 0;
}
void CChartObject::AppendDataTip(int, LONGLONG, CString*) {}
CDrawObject* CChartObject::CreateToolObjectAt(int, int, int) { return nullptr; }

// ---- Ranges -------------------------------------------------------------------------------

void CChartObject::SetDataRange(double dLow, double dHigh) {
  m_Range[kData] = dLow;
  m_Range[kData + 1] = dHigh;
}

void CChartObject::GetDataRange(double* pLow, double* pHigh) const {
  *pLow = m_Range[kData];
  *pHigh = m_Range[kData + 1];
}

void CChartObject::SetViewRange(double dLow, double dHigh) {
  m_Range[kView] = dLow;
  m_Range[kView + 1] = dHigh;
}

void CChartObject::GetViewRange(double* pLow, double* pHigh) const {
  *pLow = m_Range[kView];
  *pHigh = m_Range[kView + 1];
}

// An empty range is replaced by the data range, which keeps a zero span from the axis as long as
// the data range has one. With data 10 to 90, SetScaleRange(50, 50) stores 10 to 90. SetDataRange
// therefore has to come first.
void CChartObject::SetScaleRange(double dLow, double dHigh) {
  const bool empty = dHigh - dLow == 0;
  m_Range[kScale] = empty ? m_Range[kData] : dLow;
  m_Range[kScale + 1] = empty ? m_Range[kData + 1] : dHigh;
}

void CChartObject::GetScaleRange(double* pLow, double* pHigh) const {
  *pLow = m_Range[kScale];
  *pHigh = m_Range[kScale + 1];
}

// Falls back to the data range in the same way as SetScaleRange.
void CChartObject::SetMergedRange(double dLow, double dHigh) {
  const bool empty = dHigh - dLow == 0;
  m_Range[kMerged] = empty ? m_Range[kData] : dLow;
  m_Range[kMerged + 1] = empty ? m_Range[kData + 1] : dHigh;
}

void CChartObject::GetMergedRange(double* pLow, double* pHigh) const {
  *pLow = m_Range[kMerged];
  *pHigh = m_Range[kMerged + 1];
}

// The merged flag outranks the scale mode. Below it mode 0 reads the data range, mode 2 the view
// range and modes 1, 3, 4 and 5 the scale range. SetValueRange must keep the same mapping, or a
// value written would not be read back.
void CChartObject::GetValueRange(double* pLow, double* pHigh) const {
  if (m_bMerged) return GetMergedRange(pLow, pHigh);
  switch (m_nScaleMode) {
    case 0:
      return GetDataRange(pLow, pHigh);
    case 2:
      return GetViewRange(pLow, pHigh);
    case 1: case 3: case 4: case 5:
      return GetScaleRange(pLow, pHigh);
    default:
      return;  // no such mode: the caller's values stay
  }
}

void CChartObject::SetValueRange(double dLow, double dHigh) {
  if (m_bMerged) return SetMergedRange(dLow, dHigh);
  switch (m_nScaleMode) {
    case 0:
      return SetDataRange(dLow, dHigh);
    case 2:
      return SetViewRange(dLow, dHigh);
    case 1: case 3: case 4: case 5:
      return SetScaleRange(dLow, dHigh);
    default:
      return;
  }
}

void CChartObject::ResetRange() { std::fill(std::begin(m_Range), std::end(m_Range), 0.0); }

// ---- Marks, captions, margins -----------------------------------------------------------------

int CChartObject::CalcMarkInterval(double dSpacing) {
  // Wider bars get closer marks: spacing 4 gives 30 / 2 = 15 bars, spacing 8 gives 10. Below one
  // pixel the factors take over: 0.5 gives 26 * 10 = 260 and 0.05 gives 29 * 100 = 2900.
  int interval = static_cast<int>(30 / (dSpacing * 0.25 + 1));
  // The thresholds are the single-precision values of 0.01 and 0.1.
  if (dSpacing < static_cast<double>(0.01f))
    interval *= 1000;
  else if (dSpacing < static_cast<double>(0.1f))
    interval *= 100;
  else if (dSpacing < 1)
    interval *= 10;
  // DrawTracker divides by this value, and a spacing of 200 would otherwise give 30 / 51, cut to
  // 0.
  return std::max(interval, 1);
}

// Appends text colour, back colour and text, each closed by a backspace character. An item that
// would pass the limit is refused whole, with the text unchanged.
int CChartObject::AddTipItem(int nTextColor, int nBackColor, const char* pBytes, int nLength, CString* pText) {
  if (pText == nullptr || nLength < 0) return 0;
  // The 20 covers colours and separators: two RGB values of at most 8 digits (16777215) and three
  // backspaces make 19.
  if (pText->GetLength() + nLength + 20 > kCaptionTextLimit) return 0;
  CString colours;
  colours.Format("%d\b%d\b", nTextColor, nBackColor);
  *pText += colours;
  // With length 0 pBytes is not read, so it may be null.
  if (nLength > 0) *pText += CString(pBytes, nLength);
  *pText += '\b';
  return 1;
}

// Takes the kept right margin off a bar count, never going below 0: with a MaginCount of 10, 100
// gives 90 and 5 gives 0. Without a canvas or a kept margin the count comes back unchanged.
int CChartObject::ExcludeMarginBars(int nCount) {
  CCanvas* canvas = GetCanvas();
  if (canvas == nullptr || canvas->GetCanvasProperty()->etc.KeepXMargin == 0) return nCount;
  return std::max(0, nCount - canvas->GetCanvasProperty()->etc.MaginCount);
}

// Without a kept margin every stamp passes. With one, the last real stamp itself still passes, and
// an object without an x axis gets 0.
int CChartObject::IsBeforeMargin(LONGLONG llStamp) {
  CCanvas* canvas = GetCanvas();
  if (canvas == nullptr || canvas->GetCanvasProperty()->etc.KeepXMargin == 0) return 1;
  CXPoint* xpoint = GetXPoint();
  if (xpoint == nullptr) return 0;
  return llStamp <= xpoint->GetLastRealDateTime() ? 1 : 0;
}

int CChartObject::HasAttachedObjects() {
  if (m_pStock == nullptr) return 0;
  return !m_pStock->GetFormulaChartObjectList()->IsEmpty() || !m_pStock->GetToolList()->IsEmpty() ? 1 : 0;
}

void CChartObject::SerializeAxisSide(CArchive& ar) {
  if (ar.IsStoring()) {
    // The two leading ones are read back and ignored, but they hold the place of the side in the
    // archive: both directions must keep three 32-bit values.
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(1) << static_cast<int32_t>(m_nAxisSide);
  } else {
    int32_t ignored = 0, side = 0;
    ar >> ignored >> ignored >> side;
    m_nAxisSide = side;
  }
}

// ---- CMergeMan ----------------------------------------------------------------------------

CMergeMan::CMergeMan(CCanvas* pCanvas) : m_pCanvas(pCanvas) {}

CMergeMan::~CMergeMan() { FreeGroups(); }

// Frees the group arrays only; the member objects are not owned here.
void CMergeMan::FreeGroups() {
  for (INT_PTR i = 0; i < m_Groups.GetSize(); ++i) delete static_cast<CPtrArray*>(m_Groups[i]);
  m_Groups.RemoveAll();
}

// Looked up anew at each call, so a change of the canvas's main stock takes effect without any
// update here.
CChartObject* CMergeMan::MainChart() const {
  CStock* stock = m_pCanvas ? m_pCanvas->GetMainStock() : nullptr;
  return stock ? stock->GetPriceChart() : nullptr;
}

// Returns -1 for an ungrouped object, which GetGroup turns into null, so the two calls can be
// chained. The index holds only until a group is removed, since later groups then move down.
int CMergeMan::FindGroup(CChartObject* pObject) const {
  for (INT_PTR g = m_Groups.GetSize() - 1; g >= 0; --g) {
    const auto* group = static_cast<CPtrArray*>(m_Groups[g]);
    for (INT_PTR m = group->GetSize() - 1; m >= 0; --m)
      if (group->GetAt(m) == pObject) return static_cast<int>(g);
  }
  return -1;
}

CPtrArray* CMergeMan::GetGroup(int nIndex) const {
  return nIndex >= 0 && nIndex < m_Groups.GetSize() ? static_cast<CPtrArray*>(m_Groups[nIndex]) : nullptr;
}

// Adds without looking for duplicates and without touching the scale mode. By index it can also
// fill the empty groups that Serialize creates.
int CMergeMan::AddToGroup(int nIndex, CChartObject* pObject) {
  CPtrArray* group = GetGroup(nIndex);
  if (group == nullptr) return 0;
  group->Add(pObject);
  return 1;
}

// Puts pObject into pTarget's group, creating the group if needed. The object gets mode 3 when the
// group holds the main chart and 5 otherwise; the main chart itself and pTarget keep their modes.
// Only pTarget's group is searched, so an object listed in another group should leave it through
// RemoveMerge first.
int CMergeMan::AddMerge(CChartObject* pObject, CChartObject* pTarget) {
  CChartObject* main = MainChart();
  const int index = FindGroup(pTarget);
  bool hasMain;
  if (index < 0) {
    auto* group = new CPtrArray;
    group->Add(pTarget);
    group->Add(pObject);
    m_Groups.Add(group);
    hasMain = pTarget == main;
  } else {
    CPtrArray* group = GetGroup(index);
    hasMain = false;
    for (INT_PTR m = 0; m < group->GetSize(); ++m) {
      // A repeated merge ends here with success and no change of mode.
      if (group->GetAt(m) == pObject) return 1;
      if (group->GetAt(m) == main) hasMain = true;
    }
    group->Add(pObject);
  }
  if (hasMain)
    pObject->SetScaleMode(3);
  else if (pObject != main)
    pObject->SetScaleMode(5);
  return 1;
}

void CMergeMan::RemoveMerge(CChartObject* pObject) {
  const int index = FindGroup(pObject);
  if (index < 0) return;
  CPtrArray* group = GetGroup(index);
  // Running backwards keeps RemoveAt from skipping the entry that moves into the freed place.
  for (INT_PTR m = group->GetSize() - 1; m >= 0; --m)
    if (group->GetAt(m) == pObject) group->RemoveAt(m);
  if (pObject->GetScaleMode() == 3 || pObject->GetScaleMode() == 5) pObject->SetScaleMode(1);
  // A single member is no merge, so the group goes with it: from {A, B}, removing B also returns A
  // from mode 3 or 5 to mode 1 and deletes the array.
  if (group->GetSize() == 1) {
    auto* last = static_cast<CChartObject*>(group->GetAt(0));
    if (last->GetScaleMode() == 3 || last->GetScaleMode() == 5) last->SetScaleMode(1);
    m_Groups.RemoveAt(index);
    delete group;
  }
}

// Puts pNew into pOld's place, so the order that GetPartner relies on is kept. Neither object's
// scale mode is changed.
int CMergeMan::ReplaceMember(CChartObject* pNew, CChartObject* pOld) {
  const int index = FindGroup(pOld);
  if (index < 0) return 0;
  CPtrArray* group = GetGroup(index);
  for (INT_PTR m = group->GetSize() - 1; m >= 0; --m)
    if (group->GetAt(m) == pOld) {
      group->SetAt(m, pNew);
      break;
    }
  return 1;
}

// Returns the last listed member other than pObject: in {A, B, C} it is C for A and B for C.
// Ungrouped objects and groups of one give null.
CChartObject* CMergeMan::GetPartner(CChartObject* pObject) const {
  const CPtrArray* group = GetGroup(FindGroup(pObject));
  if (group == nullptr) return nullptr;
  for (INT_PTR m = group->GetSize() - 1; m >= 0; --m)
    if (group->GetAt(m) != pObject) return static_cast<CChartObject*>(group->GetAt(m));
  return nullptr;
}

// Like GetPartner, but limited to price series. It does not compare with MainChart, so the member
// returned need not be the canvas's main chart.
CChartObject* CMergeMan::FindMainMember(CChartObject* pObject) const {
  const CPtrArray* group = GetGroup(FindGroup(pObject));
  if (group == nullptr) return nullptr;
  for (INT_PTR m = group->GetSize() - 1; m >= 0; --m) {
    auto* member = static_cast<CChartObject*>(group->GetAt(m));
    if (member != pObject && IsPriceChart(member)) return member;
  }
  return nullptr;
}

// Only the number of groups is archived, not their members. After loading the groups are empty,
// and FindGroup finds nothing until AddToGroup or AddMerge adds objects.
void CMergeMan::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(m_Groups.GetSize());
    return;
  }
  int32_t count = 0;
  ar >> count;
  // A pane holds far fewer groups; a count beyond that is a damaged archive.
  if (count < 0 || count > 65535) AfxThrowArchiveException(CArchiveException::badIndex);
  // The old groups are freed only after the count has been checked, so a rejected archive leaves
  // them as they were.
  FreeGroups();
  for (int32_t i = 0; i < count; ++i) m_Groups.Add(new CPtrArray);
}
