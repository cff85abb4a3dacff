/*
 * Takes each back-test record by window message, stores it in one member and hands its parts to
 * the report pages, which ask for them by message instead of holding a pointer to the tab. Setup
 * fills the table of view classes, creates one page per entry and then selects the first. Updates
 * and pip-view changes are stored before the page on show is told, so anything it asks back is
 * answered from the new state. Printing collects text from the selected page, except for the graph
 * page, which prints itself. Painting goes through an off-screen DC and draws the tab shapes from
 * two tables of corner points.
 */
#include "stratlab/reports/systemperformancereporttab.h"

#include <cstring>

#include "legacykit.h"
#include "stratlab/reports/printtext.h"
#include "stratlab/reports/systemperformancegraphview.h"
#include "stratlab/reports/systemperformanceprofitlosstradeview.h"
#include "stratlab/reports/systemperformancesettingupview.h"
#include "stratlab/reports/systemperformancestrategyview.h"
#include "stratlab/reports/systemperformancetermview.h"
#include "stratlab/reports/systemperformancetotalview.h"
#include "stratlab/reports/systemperformancetradeview.h"
#include "toolkitex/xtglobals.h"
#include "widgetlegacy/tabs.h"

namespace {

constexpr UINT kCaptionsString = 62498;
constexpr UINT kPrintFaceString = 60230;
constexpr COLORREF kSelectedEdge = RGB(132, 130, 132);

}  // namespace

BEGIN_MESSAGE_MAP(CSystemPerformanceReportTab, CXTTabCtrl)
  ON_WM_PAINT()
  ON_MESSAGE(WM_TIV_PERFORMANCE_UPDATE, &CSystemPerformanceReportTab::OnPerformanceUpdate)
  ON_MESSAGE(WM_TIV_RPT_GETDATA, &CSystemPerformanceReportTab::OnGetData)
  ON_MESSAGE(WM_TIV_RPT_GETBASICDATA, &CSystemPerformanceReportTab::OnGetBasicData)
  ON_MESSAGE(WM_TIV_RPT_GETREPORT, &CSystemPerformanceReportTab::OnGetReport)
  ON_MESSAGE(WM_TIV_RPT_GETPOSITIONS, &CSystemPerformanceReportTab::OnGetPositions)
  ON_MESSAGE(WM_TIV_RPT_GETRESULT, &CSystemPerformanceReportTab::OnGetResult)
  ON_MESSAGE(WM_TIV_RPT_GETSPECIAL, &CSystemPerformanceReportTab::OnGetSpecial)
  ON_MESSAGE(WM_TIV_RPT_GETINPUTS, &CSystemPerformanceReportTab::OnGetInputs)
  ON_MESSAGE(WM_TIV_RPT_GETTRADEINFO, &CSystemPerformanceReportTab::OnGetTradeInfo)
  ON_MESSAGE(WM_TIV_RPT_GETBARS, &CSystemPerformanceReportTab::OnGetBars)
  ON_MESSAGE(WM_TIV_RPT_SETPIPVIEW, &CSystemPerformanceReportTab::OnSetPipView)
  ON_MESSAGE(WM_TIV_RPT_GETPIPVIEW, &CSystemPerformanceReportTab::OnGetPipView)
  ON_MESSAGE(WM_TIV_RPT_PRINT, &CSystemPerformanceReportTab::OnPrintReport)
END_MESSAGE_MAP()

CSystemPerformanceReportTab::CSystemPerformanceReportTab()
    : m_pViewClass{}, m_data{}, m_wBorderEdges(0), m_nTabEdge(0), m_bPipView(0) {
  // The colours and the caption string are read once, here. All captions sit in that one string,
  // and GetCaption cuts out the part for a page index.
  const auto& afx = legacykit::TIV_AFX_DATA::GetData();
  m_clrBack = afx.clrTabBody;
  m_clrTab = afx.clrTabHead;
  m_clrSelTab = afx.clrTabSelHead;
  m_strCaptions = legacykit::LoadResString(kCaptionsString);
}

CSystemPerformanceReportTab::~CSystemPerformanceReportTab() = default;

CString CSystemPerformanceReportTab::GetCaption(int nIndex) const {
  return legacykit::ConvertStringTable(m_strCaptions, nIndex);
}

BOOL CSystemPerformanceReportTab::CreateReportTab(CWnd* pParent, UINT nID) {
  // When the window cannot be created, no page is made and the caller gets FALSE. The rectangle
  // starts empty, so the parent has to size the control afterwards.
  if (!Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID)) return FALSE;
  InitReportTab();
  return TRUE;
}

void CSystemPerformanceReportTab::InitReportTab() {
  // With this style set and no vertical style, OnPaint picks OnDrawBottom.
  ModifyStyle(0, TCS_BOTTOM);
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont())
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
  SetPadding(CSize(6, 2));
  ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  // The table has to be complete before the loop below, which creates the views from it. The page
  // constants index both this table and the parts of the caption string, so their orders must
  // agree.
  m_pViewClass[kPageSummary] = RUNTIME_CLASS(CSystemPerformanceTotalView);
  m_pViewClass[kPageTrades] = RUNTIME_CLASS(CSystemPerformanceTradeView);
  m_pViewClass[kPagePeriods] = RUNTIME_CLASS(CSystemPerformanceTermView);
  m_pViewClass[kPageStrategy] = RUNTIME_CLASS(CSystemPerformanceStrategyView);
  m_pViewClass[kPageProfitLoss] = RUNTIME_CLASS(CSystemPerformanceProfitLossTradeView);
  m_pViewClass[kPageGraphs] = RUNTIME_CLASS(CSystemPerformanceGraphView);
  m_pViewClass[kPageSettings] = RUNTIME_CLASS(CSystemPerformanceSettingUpView);
  // A page that cannot be added is skipped and the others are still made. That is why the new view
  // is looked up as the last one and not as i: if page 2 failed, page 3 would be the view at index
  // 2.
  for (int i = 0; i < kPageCount; ++i) {
    if (!AddView(GetCaption(i), m_pViewClass[i], nullptr, nullptr, i, i)) continue;
    // Each page gets its initial update as it is made.
    if (CWnd* view = GetView(GetViewCount() - 1)) view->SendMessage(WM_INITIALUPDATE);
  }
  // The first page is selected only after the loop, when the pages exist and have had their
  // initial update.
  SetActiveView(0);
}

// ---- The data hub ------------------------------------------------------------------------------

LRESULT CSystemPerformanceReportTab::OnPerformanceUpdate(WPARAM wParam, LPARAM lParam) {
  const auto* data = reinterpret_cast<const PERFORMANCE_DATA*>(wParam);
  // A null record resets the copy to an empty one, so later queries return null pointers and not
  // those of the previous back-test. The copy is replaced before the page is messaged, because a
  // page may query the tab while it handles the update.
  m_data = data ? *data : PERFORMANCE_DATA{};
  // Only the active page is messaged; the result is its answer, or 0 when there is no live page
  // window.
  CWnd* page = GetActiveView();
  // The page sees the sender's record, not the copy.
  return page && ::IsWindow(page->GetSafeHwnd()) ? page->SendMessage(WM_TIV_PERFORMANCE_UPDATE, wParam, lParam) : 0;
}

// Returns the address of the tab's own member. It stays valid as long as the tab does, but its
// contents change with the next update.
LRESULT CSystemPerformanceReportTab::OnGetData(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&m_data); }
LRESULT CSystemPerformanceReportTab::OnGetBasicData(WPARAM, LPARAM) {
  // Like the queries below, this gives out the pointer held in the current record, which is null
  // while there is no record. A page should ask again after an update and not keep the old
  // pointer.
  return reinterpret_cast<LRESULT>(m_data.pBasicData);
}
LRESULT CSystemPerformanceReportTab::OnGetReport(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_data.pReport); }
LRESULT CSystemPerformanceReportTab::OnGetPositions(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_data.pPositions);
}
LRESULT CSystemPerformanceReportTab::OnGetResult(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_data.pResults); }
LRESULT CSystemPerformanceReportTab::OnGetSpecial(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_data.pSpecialFuncs);
}
LRESULT CSystemPerformanceReportTab::OnGetInputs(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_data.pInputs); }
LRESULT CSystemPerformanceReportTab::OnGetTradeInfo(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(m_data.pTradeInfo);
}
LRESULT CSystemPerformanceReportTab::OnGetBars(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_data.pBars); }

LRESULT CSystemPerformanceReportTab::OnSetPipView(WPARAM wParam, LPARAM) {
  // Stored before the page is told, so a page that answers by asking for the flag gets the new
  // value.
  m_bPipView = static_cast<int>(wParam);
  CWnd* page = GetActiveView();
  if (page && ::IsWindow(page->GetSafeHwnd())) page->SendMessage(WM_TIV_RPT_SETPIPVIEW, wParam, 0);
  return 0;
}

LRESULT CSystemPerformanceReportTab::OnGetPipView(WPARAM, LPARAM) { return m_bPipView; }

// ---- Pages -------------------------------------------------------------------------------------

void CSystemPerformanceReportTab::OnSelChange() {
  // The control reports -1 when no tab is selected; the page on show then stays as it is.
  const int sel = GetCurSel();
  if (sel < 0) return;
  // The control already reports the new tab here, while m_views still names the page that was
  // active, or -1 if there was none. The old page is hidden and also disabled, so it cannot take
  // input or focus behind the new one.
  const int previous = m_views.GetActive();
  if (previous != -1) {
    if (CWnd* old = GetView(previous); old && ::IsWindow(old->GetSafeHwnd())) {
      old->ShowWindow(SW_HIDE);
      old->EnableWindow(FALSE);
    }
  }
  if (CWnd* page = GetView(sel)) ActivateView(page);
  // The owner is told after the pages have been switched, so it finds the new page in place. The
  // message carries the control's ID and a pointer to this tab.
  CWnd* target = GetOwner();
  if (target == nullptr) target = GetParent();
  if (target && ::IsWindow(target->GetSafeHwnd()))
    target->SendMessage(WM_TIVCOLORTAB_SELCHANGE, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
}

// ---- Printing ----------------------------------------------------------------------------------

BOOL CSystemPerformanceReportTab::PrintPageText(CPrintText& printer, LPCSTR lpszTitle, LPCSTR lpszSubTitle) {
  return printer.Print(this, lpszTitle, lpszSubTitle, 0, 1);
}

LRESULT CSystemPerformanceReportTab::OnPrintReport(WPARAM wParam, LPARAM lParam) {
  // Both parameters are pointers to the sender's CString objects and either may be null.
  // SendMessage returns only after printing, so they need to live no longer than the call.
  const auto* title = reinterpret_cast<const CString*>(wParam);
  const auto* header = reinterpret_cast<const CString*>(lParam);
  const int sel = GetCurSel();
  if (sel == kPageGraphs) {
    // The graph page prints itself, so title and header are not used for it.
    if (auto* graph = dynamic_cast<CSystemPerformanceGraphView*>(GetView(sel))) graph->PrintGraph();
    return 0;
  }
  CPrintText printer;
  const CString face = legacykit::LoadResString(kPrintFaceString);
  // strncpy writes no terminator when the name fills the space it is given, so the last byte is
  // set by hand. The sizes come from sizeof, which is right only while these members are arrays
  // and not pointers.
  std::strncpy(printer.m_szTitleFace, face, sizeof printer.m_szTitleFace - 1);
  printer.m_szTitleFace[sizeof printer.m_szTitleFace - 1] = '\0';
  std::strncpy(printer.m_szFooterFace, face, sizeof printer.m_szFooterFace - 1);
  printer.m_szFooterFace[sizeof printer.m_szFooterFace - 1] = '\0';
  printer.m_nTitleSize = 10;
  printer.m_nFooterSize = 12;
  // The page adds its text to this local copy of the header, which leaves the sender's string
  // unchanged. Without a valid selection the header alone is printed, with an empty subtitle.
  CString text = header ? *header : CString();
  CString caption;
  if (sel >= 0 && sel < kPageCount) {
    CWnd* page = GetView(sel);
    // The trades page supplies its text through AppendPageText, the others through GetReportText.
    // The general page class is tested last, so that it cannot catch a page that has a branch of
    // its own.
    if (auto* summary = dynamic_cast<CSystemPerformanceTotalView*>(page))
      summary->GetReportText(text);
    else if (auto* trades = dynamic_cast<CSystemPerformanceTradeView*>(page))
      trades->AppendPageText(text);
    else if (auto* other = dynamic_cast<CSystemPerformancePageView*>(page))
      other->GetReportText(text);
    caption = GetCaption(sel);
  }
  printer.SetText(text);
  PrintPageText(printer, title ? static_cast<LPCSTR>(*title) : "", caption);
  return 0;
}

// ---- Painting ----------------------------------------------------------------------------------

void CSystemPerformanceReportTab::OnPaint() {
  CPaintDC dc(this);
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect client;
  GetClientRect(&client);
  // Drawing goes to this memory DC, which copies the result to the screen when it is destroyed, so
  // the tabs do not flicker. With no tabs the method stops here, before the drawing code asks for
  // the rectangle of tab 0.
  CXTMemDC mem(&dc, client, aux.clr3DFace);
  if (GetItemCount() <= 0) return;
  // RestoreDC at the end undoes the font selected below, so no font stays selected in the memory
  // DC.
  const int saved = mem.SaveDC();
  CRect sel(0, 0, 0, 0);
  if (GetCurSel() >= 0) GetItemRect(GetCurSel(), &sel);
  CFont* font = GetFont();
  mem.SelectObject(font ? font : const_cast<CFont*>(&aux.font));
  const DWORD style = GetStyle();
  // Windows gives TCS_BOTTOM and TCS_RIGHT the same bit, so together with the vertical style it
  // means tabs on the right.
  const bool vertical = (style & TCS_VERTICAL) != 0, bottom = (style & TCS_BOTTOM) != 0;
  if (!vertical && !bottom)
    OnDrawTop(&mem, client, sel);
  else if (!vertical)
    OnDrawBottom(&mem, client, sel);
  else if (!bottom)
    OnDrawLeft(&mem, client, sel);
  else
    OnDrawRight(&mem, client, sel);
  if (IsXPBorder()) {
    CPen pen(PS_SOLID, 1, aux.clr3DShadow);
    CPen* old = mem.SelectObject(&pen);
    CRect page;
    GetChildRect(page);
    // The frame lies one pixel outside the page rectangle, so the page window does not cover it.
    page.InflateRect(1, 1);
    // Edges drawn from corner to corner, the last pixel included.
    mem.MoveTo(page.left, page.bottom - 1);
    mem.LineTo(page.left, page.top);
    mem.LineTo(page.right, page.top);
    // LineTo leaves out its end point and a rectangle's right and bottom lie just outside it,
    // hence the -1: with right at 100 the line runs at x = 99. A set bit in m_wBorderEdges drops
    // the edge.
    if (!(m_wBorderEdges & 1)) {
      mem.MoveTo(page.right - 1, page.top);
      mem.LineTo(page.right - 1, page.bottom);
    }
    if (!(m_wBorderEdges & 2)) {
      mem.MoveTo(page.left, page.bottom - 1);
      mem.LineTo(page.right, page.bottom - 1);
    }
    // The pen is a local object and must be out of the DC before it is destroyed.
    mem.SelectObject(old);
  }
  mem.RestoreDC(saved);
}

namespace {

// The tab's caption, centred, after its image when the control has one.
void DrawCaption(CTabCtrl* tab, CDC* pDC, int nItem, CRect rc, int nMargin) {
  char text[260] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  if (!tab->GetItem(nItem, &item)) return;
  pDC->SetBkMode(TRANSPARENT);
  CImageList* images = tab->GetImageList();
  // The image is optional: a list without a handle or an index outside it just leaves the caption
  // without one.
  if (images && images->GetSafeHandle() && item.iImage >= 0 && item.iImage < images->GetImageCount()) {
    IMAGEINFO info{};
    images->GetImageInfo(item.iImage, &info);
    const int cx = info.rcImage.right - info.rcImage.left, cy = info.rcImage.bottom - info.rcImage.top;
    images->Draw(pDC, item.iImage, CPoint(rc.left + nMargin, rc.top + (rc.Height() - cy) / 2), ILD_TRANSPARENT);
    // The text is centred in what the image leaves over. With rc.left 10, margin 4 and a 16 pixel
    // image, the image starts at 14 and the text area at 30. Without an image the margin is not
    // applied. rc is a copy, so the caller's rectangle does not move.
    rc.left += nMargin + cx;
  }
  pDC->SetTextColor(CXTAuxData::GetData().clrBtnText);
  // DT_VCENTER works only together with DT_SINGLELINE; a caption that is too wide ends in an
  // ellipsis.
  pDC->DrawText(text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

}  // namespace

CRect CSystemPerformanceReportTab::FillStrip(CDC* pDC, const CRect& rcClient) {
  pDC->FillSolidRect(rcClient, m_clrBack);
  CRect first;
  // Needs at least one tab, which OnPaint has checked before it calls the drawing methods.
  GetItemRect(0, &first);
  return first;
}

namespace {

// A point of a tab's outline: x from the tab's left or right, y from its top or bottom.
struct TabPoint {
  bool fromRight;
  int dx;
  bool fromBottom;
  int dy;
  CPoint At(const CRect& rc) const {
    // Example: in a tab from x = 10 to 60, {true, -2, ...} gives x = 58 and {false, 2, ...} gives
    // 12.
    return CPoint((fromRight ? rc.right : rc.left) + dx, (fromBottom ? rc.bottom : rc.top) + dy);
  }
};

// One edge's tabs: the outline with the two outer corners cut by 2 pixels, then the selected
// tab's two highlight strokes and the stroke inside its right edge (each a move and a line).
struct TabShape {
  // Six points joined by five lines. The outline stays open on the side facing the page area.
  TabPoint outline[6];
  TabPoint light[4];
  TabPoint edge[2];
};

// For a tab (10, 0)-(60, 20) the outline runs (10, 0), (10, 18), (12, 20), (58, 20), (60, 18),
// (60, 0).
constexpr TabShape kBottomTabs = {
    {{false, 0, false, 0}, {false, 0, true, -2}, {false, 2, true, 0}, {true, -2, true, 0}, {true, 0, true, -2},
     {true, 0, false, 0}},
    {{false, 1, false, 1}, {false, 1, true, -2}, {false, 2, true, -1}, {true, -2, true, -1}},
    {{true, -1, false, 1}, {true, -1, true, -2}}};
constexpr TabShape kTopTabs = {
    {{false, 0, true, 0}, {false, 0, false, 2}, {false, 2, false, 0}, {true, -2, false, 0}, {true, 0, false, 2},
     {true, 0, true, 0}},
    {{false, 1, true, 0}, {false, 1, false, 2}, {false, 2, false, 1}, {true, -2, false, 1}},
    {{true, -1, false, 2}, {true, -1, true, 0}}};

}  // namespace

void CSystemPerformanceReportTab::DrawTabRow(CDC* pDC, const CRect& rcClient, bool bTop) {
  const TabShape& shape = bTop ? kTopTabs : kBottomTabs;
  const CXTAuxData& aux = CXTAuxData::GetData();
  const CRect first = FillStrip(pDC, rcClient);
  const int count = GetItemCount(), cur = GetCurSel();
  CPen shadow(PS_SOLID, 1, aux.clr3DShadow), light(PS_SOLID, 1, aux.clr3DHilight), edge(PS_SOLID, 1, kSelectedEdge);
  CPen* old = pDC->SelectObject(&shadow);
  // The line between the page area and the strip.
  const int border = bTop ? first.bottom : first.top;
  pDC->MoveTo(rcClient.left, border);
  pDC->LineTo(rcClient.right, border);
  // Only the top tabs take the bold font.
  CFont* font = bTop && IsBoldFont() ? const_cast<CFont*>(&aux.fontBold) : nullptr;
  for (int i = 0; i < count; ++i) {
    CRect rc;
    GetItemRect(i, &rc);
    // Moves the side facing the page away from the border line. With m_nTabEdge at 0 there are 2
    // pixels between line and tab, with 2 there are none.
    if (bTop)
      rc.bottom -= 2 - m_nTabEdge;
    else
      rc.top += 2 - m_nTabEdge;
    const bool selected = i == cur;
    // Filled before the strokes, which would otherwise be painted over.
    pDC->FillSolidRect(CRect(rc.left + 1, rc.top + 1, rc.right, rc.bottom), selected ? m_clrSelTab : m_clrTab);
    pDC->SelectObject(&shadow);
    pDC->MoveTo(shape.outline[0].At(rc));
    for (int k = 1; k < 6; ++k) pDC->LineTo(shape.outline[k].At(rc));
    if (selected) {
      pDC->SelectObject(&light);
      // The points are used in pairs, 0 to 1 and 2 to 3, so the two highlight strokes are not
      // joined.
      for (int k = 0; k < 4; k += 2) {
        pDC->MoveTo(shape.light[k].At(rc));
        pDC->LineTo(shape.light[k + 1].At(rc));
      }
      pDC->SelectObject(&edge);
      pDC->MoveTo(shape.edge[0].At(rc));
      pDC->LineTo(shape.edge[1].At(rc));
    }
    CFont* previous = font ? pDC->SelectObject(font) : nullptr;
    DrawCaption(this, pDC, i, rc, GetTabSpacing());
    if (previous) pDC->SelectObject(previous);
  }
  // The three pens are destroyed when the method returns, so none of them may still be selected.
  pDC->SelectObject(old);
}

void CSystemPerformanceReportTab::OnDrawBottom(CDC* pDC, CRect rcClient, CRect) { DrawTabRow(pDC, rcClient, false); }

void CSystemPerformanceReportTab::OnDrawTop(CDC* pDC, CRect rcClient, CRect) { DrawTabRow(pDC, rcClient, true); }
