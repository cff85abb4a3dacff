// The shared list of notice pop-ups, their placement, stacking, title bar and look.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "notices/noticestrings.h"
#include "toolkitpro/xtpdraw.h"
#include "tradewatch/notices.h"

namespace {

CPtrArray& ShownList() {
  static CPtrArray s_list;  // CTivPopupControl*, GUI thread only
  return s_list;
}

CRect PrimaryWorkArea() {
  CRect rc(0, 0, 0, 0);
  if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0) || rc.IsRectEmpty())
    rc.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  return rc;
}

CPoint AnchorOf(int nPlacement, int cx, int cy) {
  const CRect work = PrimaryWorkArea();
  switch (nPlacement) {
    case 0: return CPoint(cx + 8, work.bottom);
    case 1: return CPoint(work.right - 4, work.bottom);
    case 2: return CPoint(work.right - 4, 2 * cy + 10);
    case 3: return CPoint(cx + 8, 2 * cy + 10);
    case 4: return CPoint((work.left + work.right) / 2 + cx / 2, (work.top + work.bottom) / 2);
    default: return CPoint(work.right - 8, work.bottom);
  }
}

// The bitmap nId of the resource bundle that holds it as the icons of a pop-up item, one
// image per state of nStates side by side, built once per bundle and shared by the items;
// null when there is no such bitmap. The lists stay for the thread's life, longer than
// its pop-ups.
CImageList* BundleIcons(UINT nId, COLORREF clrTransparent, int nStates) {
  thread_local std::map<std::tuple<HINSTANCE, UINT, COLORREF, int>, std::unique_ptr<CImageList>> built;
  LPCSTR name = MAKEINTRESOURCE(nId);
  const HINSTANCE hRes = AfxFindResourceHandle(name, RT_BITMAP);
  const auto key = std::make_tuple(hRes, nId, clrTransparent, nStates);
  auto it = built.find(key);
  if (it == built.end()) {
    std::unique_ptr<CImageList> pList;
    if (HBITMAP hBitmap = ::LoadBitmap(hRes, name)) {
      BITMAP bm{};
      int nImages = 0;
      for (int bit = 1; bit <= 4; bit <<= 1) nImages += (nStates & bit) != 0 ? 1 : 0;
      if (::GetObject(hBitmap, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
        if (nImages == 0) nImages = 1;
        const int cx = bm.bmWidth % nImages == 0 ? bm.bmWidth / nImages : bm.bmWidth;
        pList = std::make_unique<CImageList>();
        if (!pList->Create(cx, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1) ||
            pList->Add(CBitmap::FromHandle(hBitmap), clrTransparent) < 0)
          pList.reset();
      }
      ::DeleteObject(hBitmap);
    }
    it = built.emplace(key, std::move(pList)).first;
  }
  return it->second.get();
}

}  // namespace

UINT PopupCloseBitmap(int nSkin) {
  switch (nSkin) {
    case 1: return 9506;
    case 2: return 9507;
    case 3: return 9505;
    default: return 9504;
  }
}

// ---------------------------------------------------------------------------------------
// CTivPopupControl

CTivPopupControl::CTivPopupControl(int nKind, SIZE size, int nPlacement) : m_nKind(nKind) {
  SetPopupSize(CSize(size));
  SetPopupPos(AnchorOf(nPlacement, size.cx, size.cy));
}

CTivPopupControl::~CTivPopupControl() { DelPopupControl(this); }

LRESULT CTivPopupControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_SKIN_CHANGED) {
    CTivPopupControlPaintMan::InvalidateBitmaps();
    RedrawControl();
    return 1;
  }
  return CXTPPopupControl::WindowProc(message, wParam, lParam);
}

CRect CTivPopupControl::GetAnchorRect() const {
  const CPoint pt = GetPopupPos();
  const CSize size = GetPopupSize();
  return CRect(pt.x - size.cx, pt.y - size.cy, pt.x, pt.y);
}

int CTivPopupControl::CreatePopupControlTitleBar(CRect rect, const char* lpszText) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return 0;
  CString title = lpszText != nullptr ? lpszText : "";
  if (title.IsEmpty()) title = tradenotices::BundleString(6039);
  const int nSkin = TIV_AFX_DATA::GetData().nSkinIndex;
  CFont* pFont = &TIV_AFX_DATA::GetData().fontSmallBold;
  rect.DeflateRect(3, 0, 3, 0);
  const int th = CalcPopupControlStringWidth(pFont, title).cy;
  const int gap = rect.Height() - th;
  const int top = rect.top + gap / 2 + (gap % 2 != 0 ? 1 : 0);
  CRect rcText(rect.left + 22, top, rect.right, top + th);
  auto* pText = new CXTPPopupItem(&rcText, title);
  pText->SetBold(TRUE);
  pText->SetHyperLink(FALSE);
  pText->SetTextAlignment(0);
  pText->SetTextColor(nSkin == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));
  pText->SetTextFont(pFont);
  AddItem(pText);
  rect.DeflateRect(0, 2, 0, 2);
  CRect rcClose(rect.right - 16, rect.top + 1, rect.right, rect.bottom - 2);
  auto* pClose = new CXTPPopupItem(&rcClose, nullptr, XTPColorManager()->GetColor(9));
  pClose->SetID(kPopupCloseItemID);
  const UINT nCloseBitmap = PopupCloseBitmap(nSkin);
  const int nStates = xtpPopupItemIconNormal | xtpPopupItemIconSelected | xtpPopupItemIconPressed;
  if (!pClose->SetSharedIcons(BundleIcons(nCloseBitmap, RGB(51, 255, 0), nStates), nStates) &&
      !pClose->SetSharedIcons(BundleIcons(9504, RGB(51, 255, 0), nStates), nStates)) {
    pClose->SetCaption("x");
    pClose->SetTextColor(RGB(255, 255, 255));
    pClose->SetTextAlignment(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  AddItem(pClose);
  return 1;
}

CTivPopupControl* CTivPopupControl::GetSameClassExist(CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return nullptr;
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    auto* p = static_cast<CTivPopupControl*>(list[i]);
    if (p != pPopup && p->m_nKind == pPopup->m_nKind) return p;
  }
  return nullptr;
}

void CTivPopupControl::FindBestPosition(CSize size, CTivPopupControl* pPopup) {
  if (pPopup == nullptr) return;
  CPoint anchor = pPopup->GetPopupPos();
  CRect candidate(anchor.x - size.cx, anchor.y - size.cy, anchor.x, anchor.y);
  CPtrArray& list = ShownList();
  // Every pass moves the candidate above each pop-up it meets; a pass without a meeting
  // ends. The passes are bounded by the list: each move clears one pop-up.
  for (INT_PTR pass = 0; pass <= list.GetSize(); ++pass) {
    BOOL bMoved = FALSE;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* p = static_cast<CTivPopupControl*>(list[i]);
      if (p == pPopup) continue;
      CRect other = p->GetAnchorRect();
      CRect meet;
      if (!meet.IntersectRect(&candidate, &other)) continue;
      candidate.OffsetRect(0, other.top - candidate.bottom);
      bMoved = TRUE;
    }
    if (!bMoved) break;
  }
  pPopup->SetPopupPos(CPoint(candidate.right, candidate.bottom));
}

int CTivPopupControl::AddPopupControl(CObject* pPopup) {
  if (pPopup == nullptr) return 0;
  CPtrArray& list = ShownList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == pPopup) return 1;
  list.Add(pPopup);
  return 1;
}

int CTivPopupControl::DelPopupControl(CObject* pPopup) {
  CPtrArray& list = ShownList();
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
    if (list[i] != pPopup) continue;
    list.RemoveAt(i);
    return 1;
  }
  return 0;
}

void CTivPopupControl::DelAllPopupControl() {
  CPtrArray& list = ShownList();
  while (list.GetSize() > 0) {
    auto* p = static_cast<CTivPopupControl*>(list[list.GetSize() - 1]);
    list.RemoveAt(list.GetSize() - 1);
    delete p;  // the window goes with the object, without a closed notice
  }
}

CPtrArray* CTivPopupControl::GetPopupControlList() { return &ShownList(); }

SIZE CTivPopupControl::CalcPopupControlStringWidth(CFont* pFont, const char* lpszText) {
  CSize size(0, 0);
  if (lpszText == nullptr) return size;
  // A text's extent in a font on the screen does not change: the extents measured are
  // kept by font description and text (a bounded number; titles and labels repeat). No
  // font, or one not made, measures in the screen's own (a zero description).
  LOGFONT lf;
  std::memset(&lf, 0, sizeof lf);
  const bool bKnownFont = pFont == nullptr || pFont->GetSafeHandle() == nullptr || pFont->GetLogFont(&lf) != 0;
  std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
  key += lpszText;
  thread_local std::map<std::string, CSize> measured;
  if (bKnownFont) {
    const auto it = measured.find(key);
    if (it != measured.end()) return it->second;
  }
  CClientDC dc(nullptr);
  CFont* pOld = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
  size = dc.GetTextExtent(lpszText, static_cast<int>(std::strlen(lpszText)));
  if (pOld != nullptr) dc.SelectObject(pOld);
  if (bKnownFont) {
    if (measured.size() >= 256) measured.clear();
    measured.emplace(std::move(key), size);
  }
  return size;
}

long CTivPopupControl::OnTivPopupControlNotify(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return 1;
  if (wParam == XTP_PCN_ITEMCLICK) {
    auto* pItem = reinterpret_cast<CXTPPopupItem*>(lParam);
    if (pItem->GetID() == kPopupCloseItemID) {
      if (CXTPPopupControl* pControl = pItem->GetPopupControl()) pControl->Close();
    }
  } else if (wParam == XTP_PCN_STATECHANGED) {
    auto* pControl = reinterpret_cast<CXTPPopupControl*>(lParam);
    CPtrArray& list = ShownList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (list[i] != pControl) continue;
      if (pControl->GetPopupState() != xtpPopupStateClosed) break;
      list.RemoveAt(i);
      // The kit sends the closed notice last, after its window has gone.
      delete static_cast<CTivPopupControl*>(pControl);
      break;
    }
  }
  return 1;
}

CTradeNotifyPopupControl::CTradeNotifyPopupControl(int cx, int cy)
    : CTivPopupControl(kTradeNotifyPopupKind, CSize(cx, cy), 1) {}
CTradeNotifyPopupControl::~CTradeNotifyPopupControl() = default;

// ---------------------------------------------------------------------------------------
// Paint managers

namespace {

constexpr COLORREF kMaskColour = RGB(51, 255, 0);
constexpr COLORREF kLabelCell = RGB(233, 235, 247);
const COLORREF kBodyColours[4] = {RGB(53, 53, 53), RGB(38, 51, 70), RGB(52, 47, 44), RGB(52, 44, 49)};

int g_nLoadedSkin = -1;  // the skin whose set is loaded, -1 none
int g_nLoads = 0;

void LoadBitmap(CBitmap& bmp, UINT nID) {
  if (AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP) != nullptr) bmp.LoadBitmap(nID);
}

void LoadList(CImageList& list, UINT nID, int cx, int cy) {
  CBitmap bmp;
  LoadBitmap(bmp, nID);
  if (bmp.GetSafeHandle() == nullptr) return;
  if (list.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 0, 1)) list.Add(&bmp, kMaskColour);
}

}  // namespace

COLORREF CTivPopupControlPaintMan::m_nBackColor = RGB(53, 53, 53);
CBitmap CTivPopupControlPaintMan::m_BmpActive[2];
CBitmap CTivPopupControlPaintMan::m_BmpDeActive[2];
CImageList CTivPopupControlPaintMan::m_hImgList_Logo[2];
CImageList CTivPopupControlPaintMan::m_hImgList_Close[2];
CImageList CTivPopupControlPaintMan::m_hImgList_Min[2];
CImageList CTivPopupControlPaintMan::m_hImgList_Max[2];
CImageList CTivPopupControlPaintMan::m_hImgList_Restore[2];

CTivPopupControlPaintMan::CTivPopupControlPaintMan(CTivPopupControl* pControl) : m_pControl(pControl) {}
CTivPopupControlPaintMan::~CTivPopupControlPaintMan() = default;

void CTivPopupControlPaintMan::DeleteBitmaps() {
  for (int i = 0; i < 2; ++i) {
    m_BmpActive[i].DeleteObject();
    m_BmpDeActive[i].DeleteObject();
    for (CImageList* lists : {m_hImgList_Logo, m_hImgList_Close, m_hImgList_Min, m_hImgList_Max, m_hImgList_Restore})
      lists[i].DeleteImageList();
  }
  g_nLoadedSkin = -1;
}

void CTivPopupControlPaintMan::ReloadBitmaps() {
  DeleteBitmaps();
  const int k = TIV_AFX_DATA::GetData().nSkinIndex;
  ++g_nLoads;
  g_nLoadedSkin = k;
  if (k < 0 || k > 3) return;  // the previous body colour stays
  m_nBackColor = kBodyColours[k];
  const UINT b = 9272 + 14 * static_cast<UINT>(k);
  LoadBitmap(m_BmpActive[1], b + 7);
  LoadBitmap(m_BmpActive[0], b + 5);
  LoadBitmap(m_BmpDeActive[0], b + 4);
  LoadBitmap(m_BmpDeActive[1], b + 8);
  LoadList(m_hImgList_Logo[1], b + 9, 19, 18);
  LoadList(m_hImgList_Logo[0], b + 6, 159, 21);
  LoadList(m_hImgList_Close[0], b + 0, 16, 14);
  LoadList(m_hImgList_Close[1], b + 10, 16, 14);
  LoadList(m_hImgList_Min[0], b + 2, 16, 14);
  LoadList(m_hImgList_Min[1], b + 12, 16, 14);
  LoadList(m_hImgList_Max[0], b + 1, 16, 14);
  LoadList(m_hImgList_Max[1], b + 11, 16, 14);
  LoadList(m_hImgList_Restore[0], b + 3, 16, 14);
  LoadList(m_hImgList_Restore[1], b + 13, 16, 14);
}

void CTivPopupControlPaintMan::InvalidateBitmaps() { g_nLoadedSkin = -1; }

int CTivPopupControlPaintMan::GetBitmapLoadCount() { return g_nLoads; }

CRect CTivPopupControlPaintMan::GetTitleRect() const {
  return CRect(0, 0, m_pControl->GetPopupSize().cx - 2, 21);
}

CRect CTivPopupControlPaintMan::GetWorkRect() const {
  const CSize size = m_pControl->GetPopupSize();
  return CRect(5, 22, size.cx - 5, size.cy + 1);
}

CRect CTivPopupControlPaintMan::GetCellRect(int nColumn, int nRow) const {
  const CRect work = GetWorkRect();
  const int w = work.Width();
  const int c = static_cast<int>(w * m_pControl->GetColumn1Ratio());
  const int rh = work.Height() / m_pControl->GetCellRowCount();
  const int start = nColumn == 0 ? work.left : work.left + c;
  const int width = nColumn == 0 ? c : w - c;
  return CRect(start + 5, work.top + nRow * rh + 2, start + width - 2, work.top + nRow * rh + rh);
}

void CTivPopupControlPaintMan::DrawGridBackground(CDC* pDC, int nColumn, int nRow) {
  const CRect cell = GetCellRect(nColumn, nRow);
  CPen pen(PS_SOLID, 1, kLabelCell);
  CBrush brush(kLabelCell);
  CPen* pOldPen = pDC->SelectObject(&pen);
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  pDC->Rectangle(&cell);
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

void CTivPopupControlPaintMan::PaintBackground(CDC* pDC) {
  CBitmap& strip = m_BmpActive[1];
  if (strip.GetSafeHandle() == nullptr) return;
  const CRect title = GetTitleRect();
  CDC mem;
  mem.CreateCompatibleDC(pDC);
  CBitmap* pOld = mem.SelectObject(&strip);
  pDC->StretchBlt(1, 0, title.Width(), title.Height() + 1, &mem, 0, 0, 1, 21, SRCCOPY);
  mem.SelectObject(pOld);
}

int CTivPopupControlPaintMan::PaintLogo(CDC* pDC) {
  if (m_hImgList_Logo[1].GetSafeHandle() != nullptr) m_hImgList_Logo[1].Draw(pDC, 0, CPoint(1, 1), ILD_TRANSPARENT);
  return 18;
}

void CTivPopupControlPaintMan::PaintCaption(CDC* pDC) {
  PaintBackground(pDC);
  PaintLogo(pDC);
}

void CTivPopupControlPaintMan::DrawBackground(CDC* pDC, CXTPPopupControl*, CRect rc) {
  if (g_nLoadedSkin == -1 || g_nLoadedSkin != TIV_AFX_DATA::GetData().nSkinIndex) ReloadBitmaps();
  PaintCaption(pDC);
  CXTPColorManager* pColours = XTPColorManager();
  m_clrBackground.SetStandardValue(pColours->GetColor(15));
  m_clrFrame.SetStandardValue(pColours->GetColor(20), pColours->GetColor(16), 0.5f);
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* pOld = pDC->SelectObject(&black);
  pDC->MoveTo(rc.left, rc.top);
  pDC->LineTo(rc.right - 1, rc.top);
  pDC->LineTo(rc.right - 1, rc.bottom - 1);
  pDC->LineTo(rc.left, rc.bottom - 1);
  pDC->LineTo(rc.left, rc.top);
  pDC->SelectObject(pOld);
  CRect body(rc.left, rc.top + 19, rc.right, rc.bottom);
  body.DeflateRect(1, 1);
  DrawItem(pDC, body);
}

void CTivPopupControlPaintMan::DrawItem(CDC* pDC, CRect rcBody) { pDC->FillSolidRect(&rcBody, m_nBackColor); }

void CTivPopupControlPaintMan::DrawGridBody(CDC* pDC, CRect body, int nShift, int nGridRows) {
  pDC->FillSolidRect(&body, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, TIV_AFX_DATA::GetData().clrGridOuterBorder);
  CPen* pOldPen = pDC->SelectObject(&pen);
  CBrush* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
  body.DeflateRect(1, 1);
  pDC->Rectangle(&body);
  const int n = m_pControl->GetCellRowCount();
  const int t = body.top + nShift;
  const int x = body.left + static_cast<int>(body.Width() * m_pControl->GetColumn1Ratio());
  const int rh = (body.bottom - t) / n;
  const int nRows = nGridRows > 0 ? std::min(nGridRows, n) : n;
  pDC->MoveTo(x, t);
  pDC->LineTo(x, nGridRows > 0 ? t + nGridRows * rh : body.bottom);
  for (int i = 0; i < nRows; ++i) DrawGridBackground(pDC, 0, i);
  const int nLines = nGridRows > 0 ? nGridRows : n - 1;
  for (int k = 1; k <= nLines; ++k) {
    pDC->MoveTo(body.left, t + k * rh);
    pDC->LineTo(body.right, t + k * rh);
  }
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

#define TIV_DEFINE_POPUP_PAINTMAN(name, draw)                                          \
  name::name(CTivPopupControl* pControl) : CTivPopupControlPaintMan(pControl) {}       \
  name::~name() = default;                                                             \
  void name::DrawItem(CDC* pDC, CRect rcBody) { draw; }
TIV_DEFINE_POPUP_PAINTMAN(CTradeNotifyPopupControlPaintMan,
                          DrawGridBody(pDC, rcBody, IsKoreanVersion() == 'C' ? 1 : 0, 0))
TIV_DEFINE_POPUP_PAINTMAN(CAcceptGoodNotifyPopupControlPaintMan,
                          DrawGridBody(pDC, rcBody, IsKoreanVersion() == 'C' ? 3 : 0, 3))
TIV_DEFINE_POPUP_PAINTMAN(CSysSignalNotifyPopupControlPaintMan, DrawGridBody(pDC, rcBody, 0, 0))
TIV_DEFINE_POPUP_PAINTMAN(CTivCommStatusNotifyPopupControlPaintMan, pDC->FillSolidRect(&rcBody, RGB(53, 53, 53)))
TIV_DEFINE_POPUP_PAINTMAN(CAcceptFailNotifyPopupControlPaintMan, CTivPopupControlPaintMan::DrawItem(pDC, rcBody))
TIV_DEFINE_POPUP_PAINTMAN(CLastAccessInfoNotifyPopupControlPaintMan, CTivPopupControlPaintMan::DrawItem(pDC, rcBody))
TIV_DEFINE_POPUP_PAINTMAN(CMarketInfoNotifyPopupControlPaintMan, CTivPopupControlPaintMan::DrawItem(pDC, rcBody))
#undef TIV_DEFINE_POPUP_PAINTMAN
