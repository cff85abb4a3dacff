/*
 * Draws and runs the toolbar's buttons and carries a dragged button through OLE drag and drop. A
 * click opens the button's screen through the main window or drops down the folder's menu. A drag
 * with Ctrl puts a pointer to a record on the stack into a global memory block, runs the OLE loop
 * and then reports to the parent; a drag without Ctrl goes to a dock context that all custom
 * buttons share. The drop target takes only blocks stamped with this process's main window,
 * because they hold raw pointers, and keeps a drag image from entry until leave or drop. Whether a
 * move or drop on the toolbar counts is left to the toolbar window.
 */
#include "bars/toolbar/toolbar_buttons.h"

#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "bars/toolbar/dock_drag.h"
#include "bars/toolbar/toolbar_lists.h"
#include "platform/imagelist.h"
#include "platform/winclipboard.h"
#include "platform/winglobal.h"
#include "symboltable/symboltable.h"
#include "widgetplus/dialogs.h"

namespace {

constexpr COLORREF kFolderMark = RGB(71, 71, 71);
constexpr COLORREF kDragFill = RGB(0, 0, 250);
// The colour turned transparent in the drag image; it must differ from the fill and the white
// text, or they would vanish.
constexpr COLORREF kDragMask = RGB(0, 255, 0);
constexpr UINT kNoDropCursor = 926;
constexpr UINT kDragFontString = 60229;
constexpr int kCaptionMargin = 1;  // room kept free at either side of a caption line

// The request points at arrays on this stack frame, so it has to be sent and never posted.
void SendMainRequest18(int nKind, int nScreen) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return;
  int detail[2] = {nKind, nScreen};
  MAINFRAME_REQUEST request{18, nullptr, detail};
  pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request);
}

}  // namespace

// ---- Payload ------------------------------------------------------------------------------

CLIPFORMAT TBDragDropFormat() {
  // Registered once and kept. Windows gives the same id to every process that registers the same
  // name, which is why the payload also carries the main window.
  static const CLIPFORMAT s_format = (CLIPFORMAT)::RegisterClipboardFormat(TB_DRAGDROP_CLIPFORMAT);
  return s_format;
}

// The caller owns the returned block until it hands it on. The record is stored as a pointer, not
// copied, so it must outlive the drag.
HGLOBAL MakeTBDragPayload(CWnd* pSource, int nKind, TB_DRAG_RECORD* pRecord) {
  HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(TB_DRAGDROP_INFO));
  if (hGlobal == nullptr) return nullptr;
  auto* pInfo = static_cast<TB_DRAGDROP_INFO*>(::GlobalLock(hGlobal));
  if (pInfo == nullptr) {
    ::GlobalFree(hGlobal);
    return nullptr;
  }
  CWnd* pMain = AfxGetMainWnd();
  // Window handles have only 32 significant bits, even in a 64-bit process, so the cut loses
  // nothing; the reader cuts its own handle the same way before comparing.
  pInfo->hMainWnd = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pMain ? pMain->GetSafeHwnd() : nullptr));
  pInfo->pSourceWnd = pSource;
  pInfo->nKind = nKind;
  pInfo->pRecord = pRecord;
  ::GlobalUnlock(hGlobal);
  return hGlobal;
}

// A null pOut just asks whether the data is a payload of this process.
BOOL ReadTBDragPayload(COleDataObject* pData, TB_DRAGDROP_INFO* pOut) {
  if (pData == nullptr || !pData->IsDataAvailable(TBDragDropFormat())) return FALSE;
  // The block returned here belongs to the caller, so every path after the null test runs to the
  // GlobalFree at the end.
  HGLOBAL hGlobal = pData->GetGlobalData(TBDragDropFormat());
  if (hGlobal == nullptr) return FALSE;
  BOOL bOK = FALSE;
  // Checked before the block is read, as a shorter one would be read past its end.
  if (::GlobalSize(hGlobal) >= sizeof(TB_DRAGDROP_INFO)) {
    if (const auto* pInfo = static_cast<const TB_DRAGDROP_INFO*>(::GlobalLock(hGlobal))) {
      CWnd* pMain = AfxGetMainWnd();
      const uint32_t hOwn = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pMain ? pMain->GetSafeHwnd() : nullptr));
      // The pointers inside mean something only in the process that made them. The test for zero
      // keeps a payload made without a main window from matching a process that has none either.
      if (hOwn != 0 && pInfo->hMainWnd == hOwn) {
        if (pOut) std::memcpy(pOut, pInfo, sizeof(*pOut));
        bOK = TRUE;
      }
      ::GlobalUnlock(hGlobal);
    }
  }
  ::GlobalFree(hGlobal);
  return bOK;
}

BOOL ReadTBDragTexts(COleDataObject* pData, CString& strID, CString& strTitle) {
  strID.Empty();
  strTitle.Empty();
  TB_DRAGDROP_INFO info{};
  // The strings are read through the source's record, which lives only while RunDrag is inside
  // DoDragDrop; they are copied out here for that reason.
  if (!ReadTBDragPayload(pData, &info) || info.nKind != kTBDragKindButton || info.pRecord == nullptr) return FALSE;
  strID = info.pRecord->strID;
  strTitle = info.pRecord->strTitle;
  return TRUE;
}

// ---- Lines and captions -------------------------------------------------------------------

CString LineScreenKey(LPCSTR lpszLine) { return GetLineField(lpszLine, 1).Left(4); }

// TRUE means that both messages were sent, not that a screen opened. An empty or unknown key and a
// missing main window give FALSE with nothing sent. The field "0101" is looked up as text but sent
// as the number 101.
BOOL SendOpenScreen(LPCSTR lpszField1, int nKind) {
  const CString field(lpszField1 ? lpszField1 : "");
  const CString key = field.Left(4);
  if (key.IsEmpty() || CMainMenuMan::GetMenuRecordbyID(key) == nullptr) return FALSE;
  const int nScreen = atoi(field);
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return FALSE;
  pMain->SendMessage(WM_TIV_OPEN_SCREEN, (WPARAM)nScreen, 0);
  SendMainRequest18(nKind, nScreen);
  return TRUE;
}

namespace {
// Up to 4 bytes of the text from nStart, a lead byte in the fourth place left out.
int TakeFour(const CString& text, int nStart) {
  int n = 0;
  while (nStart + n < text.GetLength() && n < 4) {
    const BYTE ch = (BYTE)text[nStart + n];
    if (::IsDBCSLeadByte(ch)) {
      // A two-byte character goes in whole or not at all: after three single bytes n + 2 is 5, so
      // the count stays 3. A lead byte that ends the text stops the count too.
      if (n + 2 > 4 || nStart + n + 1 >= text.GetLength()) break;
      n += 2;
    } else {
      ++n;
    }
  }
  return n;
}
}  // namespace

// Lengths are in bytes. "ABCD" stays on the first line; "ABCDEFGHIJ" becomes "ABCD" and "EFGH",
// and the rest is dropped.
void SplitTwoRowCaption(LPCSTR lpszCaption, CString& strLine1, CString& strLine2) {
  const CString text(lpszCaption ? lpszCaption : "");
  strLine1.Empty();
  strLine2.Empty();
  if (text.GetLength() < 5) {
    strLine1 = text;
  } else {
    const int n1 = TakeFour(text, 0);
    strLine1 = text.Left(n1);
    const CString rest = text.Mid(n1);
    strLine2 = rest.GetLength() < 5 ? rest : rest.Left(TakeFour(rest, 0));
  }
  // Trimmed after the cut, so the characters removed here have already used up some of the four
  // bytes of their line.
  TrimKoreanSpaceAll(strLine1);
  TrimKoreanSpaceAll(strLine2);
}

// ---- CXTRollOverMainButton ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CXTRollOverMainButton, CXTRollOverButton)

CXTRollOverMainButton::CXTRollOverMainButton() = default;

CXTRollOverMainButton::~CXTRollOverMainButton() { ReleaseBackground(); }

int CXTRollOverMainButton::SetBitmaps(UINT nBitmapID, int cx, int cy, COLORREF clrMask, int nInitial, int nGrow) {
  (void)nInitial;
  // The caller's nInitial is ignored. Option bit 2 selects the value here, and the same bit pins
  // StateImage to picture 0.
  return CXTRollOverButton::SetBitmaps(nBitmapID, cx, cy, clrMask, (m_nOptions & 2) ? 0 : 3, nGrow);
}

// The bitmap is selected out first because GDI does not delete one that a device context still
// holds. Everything is reset, so a second call, such as from the destructor after WM_DESTROY, does
// nothing.
void CXTRollOverMainButton::ReleaseBackground() {
  if (m_dcBack.GetSafeHdc()) {
    if (m_pOldBack) m_dcBack.SelectObject(m_pOldBack);
    m_dcBack.DeleteDC();
  }
  m_pOldBack = nullptr;
  m_bmpBack.DeleteObject();
}

// Needs the window for its device context. On failure m_dcBack stays empty, and the drawing code
// then keeps the plain fill.
void CXTRollOverMainButton::LoadBackground() {
  ReleaseBackground();
  if (!m_bmpBack.LoadBitmap(m_nBackID)) return;
  CClientDC dc(this);
  if (!m_dcBack.CreateCompatibleDC(&dc)) {
    m_bmpBack.DeleteObject();
    return;
  }
  m_pOldBack = m_dcBack.SelectObject(&m_bmpBack);
}

void CXTRollOverMainButton::SetBackground(UINT nBitmapID, int nSourceWidth, int nHeight) {
  m_nBackID = nBitmapID;
  m_nSourceWidth = nSourceWidth;
  m_nBackHeight = nHeight;
  // Before the window exists the values are only stored; WM_CREATE loads the bitmap from them.
  if (GetSafeHwnd()) {
    LoadBackground();
    Invalidate(FALSE);
  }
}

int CXTRollOverMainButton::StateImage(UINT nItemState) const {
  if (m_nOptions & 2) return 0;
  int nImage = 0;
  if (nItemState & ODS_DISABLED) nImage = 3;
  else if (nItemState & ODS_SELECTED) nImage = 2;
  else if (m_bHover) nImage = 1;
  // Outside check box mode these states override the ones above, even disabled: a selected tab
  // gets 4, another selected button 1, and an unselected one that holds screens 3, also under the
  // mouse.
  if (!m_bCheckBoxMode) {
    if (m_bSelectCheck) nImage = m_bTabStyle ? 4 : 1;
    else if (m_bHoldsScreens) nImage = 3;
  }
  return nImage;
}

// Needs a parent, which both DrawItem methods test first. A button 5 pixels below the toolbar's
// top copies background rows from 5 on, so the picture seems to run through; only the width is
// stretched.
void CXTRollOverMainButton::DrawBackgroundSlice(CDC* pDC, const CRect& rcItem, int nTopShift) {
  if (m_dcBack.GetSafeHdc() == nullptr) return;
  CWnd* pParent = GetParent();
  CRect rcMe, rcParent;
  GetWindowRect(rcMe);
  pParent->GetWindowRect(rcParent);
  const int nTop = rcMe.top - rcParent.top + nTopShift;
  pDC->StretchBlt(0, 0, rcItem.Width(), rcItem.Height(), &m_dcBack, 0, nTop, m_nSourceWidth, rcItem.Height(), SRCCOPY);
}

// Fill, background, border, picture and caption are put together in a memory bitmap, so later
// layers cover earlier ones and the finished button reaches the screen in one copy.
void CXTRollOverMainButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (GetParent() == nullptr) return;
  CDC* pScreen = CDC::FromHandle(lpDIS->hDC);
  const CRect rcItem(lpDIS->rcItem);
  const int nImage = StateImage(lpDIS->itemState);
  CDC mem;
  mem.CreateCompatibleDC(pScreen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pScreen, rcItem.Width(), rcItem.Height());
  CBitmap* pOld = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, rcItem.Width(), rcItem.Height(), m_clrBack);
  if (m_dcBack.GetSafeHdc()) {
    DrawBackgroundSlice(&mem, rcItem, 0);
    pScreen->BitBlt(rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), &mem, 0, 0, SRCCOPY);
  }
  if (m_bBorder) {
    CBrush black(RGB(0, 0, 0));
    CRect rcFrame(0, 0, rcItem.Width(), rcItem.Height());
    rcFrame.DeflateRect(1, 1);
    mem.FrameRect(rcFrame, &black);
  }
  CString caption;
  GetWindowText(caption);
  // The state may name a picture that a short strip lacks, such as 4 in a strip of four; the
  // button is then drawn without one.
  if (m_pImage && m_pImage->imageList.GetSafeHandle() && nImage < m_pImage->imageList.GetImageCount()) {
    const CPoint pt = ImagePoint(caption, m_pImage->nWidth, m_pImage->nHeight);
    m_pImage->imageList.Draw(&mem, nImage, pt, ILD_TRANSPARENT);
  }
  if (!caption.IsEmpty()) {
    CFont* pOldFont = mem.SelectObject(GetFont());
    mem.SetBkMode(TRANSPARENT);
    const CPoint pt = TextPoint(&mem, caption);
    const CSize size = mem.GetTextExtent(caption);
    const UINT nState = (lpDIS->itemState & ODS_DISABLED) ? DSS_DISABLED : 0;
    mem.DrawState(pt, size, caption, DST_PREFIXTEXT | nState, TRUE, 0, (HBRUSH) nullptr);
    if (pOldFont) mem.SelectObject(pOldFont);
  }
  pScreen->BitBlt(rcItem.left, rcItem.top, rcItem.Width(), rcItem.Height(), &mem, 0, 0, SRCCOPY);
  // bmp is declared after mem and so destroyed before it; it must be out of the device context by
  // then.
  mem.SelectObject(pOld);
}

LRESULT CXTRollOverMainButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The base goes first, since a failed creation must be passed on without loading a
      // background.
      const LRESULT r = CXTRollOverButton::WindowProc(message, wParam, lParam);
      if (r == -1) return -1;
      LoadBackground();
      return r;
    }
    case WM_DESTROY:
      ReleaseBackground();
      break;
    case WM_MOUSEHOVER: {
      const LRESULT r = CXTRollOverButton::WindowProc(message, wParam, lParam);
      // Sent after the base has handled the hover, with the button's control id as wParam.
      if (m_bHoverNotify && GetParent()) GetParent()->SendMessage(WM_TIV_MAINBTN_HOVER, GetDlgCtrlID(), 0);
      return r;
    }
    case WM_TIV_SKIN_CHANGED:
      return 1;
    default:
      break;
  }
  return CXTRollOverButton::WindowProc(message, wParam, lParam);
}

// ---- CMainToolBarCustomButton -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMainToolBarCustomButton, CXTRollOverMainButton)

CDockToolbarContext* CMainToolBarCustomButton::s_pDockContext = nullptr;
// Counts the buttons alive: the first one constructed creates the shared dock context and the last
// one destroyed deletes it.
int CMainToolBarCustomButton::s_nLive = 0;

BEGIN_MESSAGE_MAP(CMainToolBarCustomButton, CXTRollOverMainButton)
  ON_WM_CREATE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(kFolderEntryFirstCmd, kFolderEntryLastCmd, &CMainToolBarCustomButton::OnFolderEntry)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CMainToolBarCustomButton::OnMouseLeaveMsg)
  ON_MESSAGE(WM_MOUSEHOVER, &CMainToolBarCustomButton::OnMouseHoverMsg)
END_MESSAGE_MAP()

CMainToolBarCustomButton::CMainToolBarCustomButton() {
  if (s_nLive++ == 0) s_pDockContext = new CDockToolbarContext;
}

CMainToolBarCustomButton::~CMainToolBarCustomButton() {
  if (--s_nLive == 0) {
    delete s_pDockContext;
    s_pDockContext = nullptr;
  }
}

// Up to 2 pixels on either axis still count as a click: from (10,10) to (12,8) is no drag, to
// (13,10) is one.
BOOL CMainToolBarCustomButton::IsDragMove(CPoint ptFrom, CPoint ptTo) {
  return abs(ptTo.x - ptFrom.x) > 2 || abs(ptTo.y - ptFrom.y) > 2;
}

int CMainToolBarCustomButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTRollOverMainButton::OnCreate(lpCreateStruct) == -1) return -1;
  SetFont(&TIV_AFX_DATA::GetData().fontNormal, FALSE);
  return 0;
}

// CWnd::WindowProc still dispatches through this class's message map, so the three mouse handlers
// run while the WindowProc overrides of the bases between are passed over.
LRESULT CMainToolBarCustomButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The roll-over hover of the base is replaced by the Ctrl-armed tracking below.
  if (message == WM_MOUSEMOVE || message == WM_MOUSEHOVER || message == WM_MOUSELEAVE)
    return CWnd::WindowProc(message, wParam, lParam);
  return CXTRollOverMainButton::WindowProc(message, wParam, lParam);
}

void CMainToolBarCustomButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (GetParent() == nullptr) return;
  CDC* pScreen = CDC::FromHandle(lpDIS->hDC);
  const CRect rcItem(lpDIS->rcItem);
  const int w = rcItem.Width(), h = rcItem.Height();
  int nImage = 0;
  if (lpDIS->itemState & ODS_DISABLED) nImage = 3;
  else if (lpDIS->itemState & ODS_SELECTED) nImage = 2;
  else if (m_bHovered) nImage = 1;

  CDC mem;
  mem.CreateCompatibleDC(pScreen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(pScreen, w, h);
  CBitmap* pOld = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, w, h, m_clrBack);
  if (m_dcBack.GetSafeHdc()) {
    // Takes the background one row lower than the base class does.
    DrawBackgroundSlice(&mem, rcItem, 1);
    pScreen->BitBlt(rcItem.left, rcItem.top, w, h, &mem, 0, 0, SRCCOPY);
  }
  if (m_pImage && m_pImage->imageList.GetSafeHandle() && nImage < m_pImage->imageList.GetImageCount())
    m_pImage->imageList.Draw(&mem, nImage, CPoint(0, 0), ILD_TRANSPARENT);
  if (m_bFolder) {
    CPen pen(PS_SOLID, 1, kFolderMark);
    CPen* pOldPen = mem.SelectObject(&pen);
    // Four upright lines, from 4 pixels high at x = w - 3 down to 1 pixel at w - 6, make a small
    // triangle in the lower right corner. LineTo leaves out its end point.
    for (int k = 0; k < 4; ++k) {
      const int x = w - 3 - k;
      mem.MoveTo(x, h - 4);
      mem.LineTo(x, h - 4 - (4 - k));
    }
    mem.SelectObject(pOldPen);
  }
  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) {
    CFont* pOldFont = mem.SelectObject(CaptionFont(&mem));
    mem.SetBkMode(TRANSPARENT);
    // White on the hover, pressed and disabled pictures, black on the normal one.
    mem.SetTextColor(nImage != 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // A pressed button's caption moves one pixel right and down.
    const int d = (lpDIS->itemState & ODS_SELECTED) ? 1 : 0;
    const UINT nState = (lpDIS->itemState & ODS_DISABLED) ? DSS_DISABLED : 0;
    auto line = [&](const CString& text, int y) {
      const CSize size = mem.GetTextExtent(text);
      const CPoint pt((w - size.cx) / 2 + d, y + d);
      if (nState) mem.DrawState(pt, size, text, DST_TEXT | nState, TRUE, 0, (HBRUSH) nullptr);
      else mem.TextOut(pt.x, pt.y, text);
    };
    if (m_nRows == 2) {
      CStringArray lines;
      CaptionLines(lines);
      // The first line can be empty after trimming; "A" stands in so that the row height is still
      // known.
      const int th = mem.GetTextExtent(lines[0].IsEmpty() ? CString("A") : lines[0]).cy;
      // Centres both rows with the gap between them: with h = 36 and th = 12 the first row starts
      // at (36 - 26) / 2 + 1 = 6 and the second at 19.
      const int top = (h - (2 * th + 2)) / 2 + 1;
      for (INT_PTR i = 0; i < lines.GetSize(); ++i) line(lines[i], top + static_cast<int>(i) * (th + 1));
    } else {
      const CSize size = mem.GetTextExtent(caption);
      line(caption, (h - size.cy) / 2);
    }
    mem.SelectObject(pOldFont);
  }
  pScreen->BitBlt(rcItem.left, rcItem.top, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(pOld);
}

// Gives at least one line, possibly empty; DrawItem reads lines[0] without asking.
void CMainToolBarCustomButton::CaptionLines(CStringArray& lines) const {
  lines.RemoveAll();
  CString caption;
  GetWindowText(caption);
  if (m_nRows != 2) {
    lines.Add(caption);
    return;
  }
  CString l1, l2;
  SplitTwoRowCaption(caption, l1, l2);
  lines.Add(l1);
  if (!l2.IsEmpty()) lines.Add(l2);
}

// Takes the small font when a line is too wide or the lines together are too high, but does not
// test whether the small one fits. The font returned belongs to TIV_AFX_DATA and must not be
// deleted.
CFont* CMainToolBarCustomButton::CaptionFont(CDC* pDC) const {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CRect rc;
  GetClientRect(rc);
  const int nRoom = rc.Width() - 2 * kCaptionMargin;
  CStringArray lines;
  CaptionLines(lines);
  CFont* pOld = pDC->SelectObject(&data.fontNormal);
  bool fits = true;
  // Starting at -1 cancels the gap counted after the last line: two lines of 12 give -1 + 13 + 13
  // = 25.
  int nHeight = -1;  // lines are drawn one pixel apart
  for (INT_PTR i = 0; i < lines.GetSize() && fits; ++i) {
    const CSize size = pDC->GetTextExtent(lines[i].IsEmpty() ? CString("A") : lines[i]);
    nHeight += size.cy + 1;
    fits = size.cx <= nRoom && nHeight <= rc.Height();
  }
  pDC->SelectObject(pOld);
  return fits || data.fontSmall.GetSafeHandle() == nullptr ? &data.fontNormal : &data.fontSmall;
}

// DrawItem covers the whole button, so erasing first would only flicker.
BOOL CMainToolBarCustomButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CMainToolBarCustomButton::OnLButtonDown(UINT nFlags, CPoint point) {
  // OnMouseMove measures a drag from this point, and OnLButtonUp accepts a click only while
  // m_bPressed is set.
  m_ptPress = point;
  m_bPressed = TRUE;
  CXTRollOverMainButton::OnLButtonDown(nFlags, point);
}

void CMainToolBarCustomButton::OnLButtonUp(UINT nFlags, CPoint point) {
  CXTRollOverMainButton::OnLButtonUp(nFlags, point);
  CRect rc;
  GetClientRect(rc);
  // A release outside the button is no click, nor is one after a drag, which has cleared
  // m_bPressed.
  if (!rc.PtInRect(point) || !m_bPressed) {
    m_bPressed = FALSE;
    return;
  }
  m_bPressed = FALSE;
  if (m_bFolder) {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (int i = 0; i < GetEntryCount(); ++i)
      menu.AppendMenu(MF_STRING, kFolderEntryFirstCmd + i, GetLineField(m_entries[i], 2));
    CRect rcWnd;
    GetWindowRect(rcWnd);
    // The button itself owns the menu, so the choice arrives as a command in OnFolderEntry, where
    // the id less kFolderEntryFirstCmd is the entry's index.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rcWnd.left, rcWnd.bottom, this);
    return;
  }
  // A screen button uses its first entry; without entries the click does nothing.
  if (GetEntryCount() > 0) SendOpenScreen(GetLineField(m_entries[0], 1), kMainOpenRequestKind);
}

// FALSE for an index outside the entries as well as for a screen that cannot be opened.
BOOL CMainToolBarCustomButton::OpenEntry(int i) {
  if (i < 0 || i >= GetEntryCount()) return FALSE;
  return SendOpenScreen(GetLineField(m_entries[i], 1), kMainOpenRequestKind);
}

void CMainToolBarCustomButton::OnFolderEntry(UINT nID) { OpenEntry((int)(nID - kFolderEntryFirstCmd)); }

void CMainToolBarCustomButton::OnRButtonUp(UINT nFlags, CPoint point) {
  CXTRollOverMainButton::OnRButtonUp(nFlags, point);
  CMenu menu;
  if (!menu.LoadMenu(kToolbarMenuResource)) return;
  CMenu* pSub = menu.GetSubMenu(kToolbarButtonSubMenu);
  if (pSub == nullptr) return;
  CPoint pt = point;
  ClientToScreen(&pt);
  // TPM_RETURNCMD makes the choice the return value. It is 0 when the menu is dismissed, which the
  // next test also turns away.
  const UINT nCmd = (UINT)pSub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, this);
  if (nCmd != kTBButtonRenameCmd && nCmd != kTBButtonDeleteCmd) return;
  MAINMENU* pMenu = nullptr;
  // A screen button must lead to a menu record, or the command is dropped; for a folder the record
  // stays null and the text names it.
  if (!m_bFolder) {
    pMenu = CMainMenuMan::GetMenuRecordbyID(LineScreenKey(GetFirstEntry()));
    if (pMenu == nullptr) return;
  }
  CString newName;
  if (nCmd == kTBButtonRenameCmd) {
    CString title;
    title.LoadString(kRenameTitleString);
    CNewGroupNameDlg dlg(title, CNewGroupNameDlg::kShortNameKind, this);
    if (dlg.DoModal(CString()) != IDOK) return;
    newName = dlg.getValue();
  }
  CString text;
  if (m_bFolder) {
    // Folder 3 sends "03" for a delete and "03|Name" for a rename. A screen button sends just the
    // new name, empty for a delete.
    text.Format("%02d", m_nFolder);
    if (nCmd == kTBButtonRenameCmd) text += "|" + newName;
  } else {
    text = newName;
  }
  // The text is a local, so it is valid for the parent only during this call.
  if (CWnd* pParent = GetParent()) pParent->SendMessage(nCmd, (WPARAM)pMenu, (LPARAM)&text);
}

// The id is the folder number in two digits or field 1 of the first entry; a null pMenu marks a
// folder.
void CMainToolBarCustomButton::FillDragRecord(TB_DRAG_RECORD* pRecord) const {
  if (m_bFolder) {
    GetWindowText(pRecord->strTitle);
    pRecord->strID.Format("%02d", m_nFolder);
    pRecord->pMenu = nullptr;
    return;
  }
  const CString first = GetFirstEntry();
  pRecord->strTitle = GetLineField(first, 2);
  pRecord->strID = GetLineField(first, 1);
  pRecord->pMenu = CMainMenuMan::GetMenuRecordbyID(LineScreenKey(first));
}

void CMainToolBarCustomButton::RunDrag() {
  // May live on the stack because DoDragDrop returns only when the drag is over.
  TB_DRAG_RECORD record;
  FillDragRecord(&record);
  CWnd* pParent = GetParent();
  HGLOBAL hGlobal = MakeTBDragPayload(pParent, kTBDragKindButton, &record);
  if (hGlobal == nullptr) return;
  auto* pSource = new COleDataSource;
  // The data source owns the block from here on, so it is not freed in this method.
  pSource->CacheGlobalData(TBDragDropFormat(), hGlobal);
  CTBOleDragDropSource dropSource(this, pParent);
  pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
  // The data source is reference counted: it has to come from new and is released, not deleted.
  pSource->InternalRelease();
  // The drag loop swallows the button release, so the press is ended by hand; otherwise a later
  // move could start another drag.
  m_bPressed = FALSE;
  // Told after a cancelled drag as well as after a drop, provided that the toolbar window still
  // exists.
  if (pParent && ::IsWindow(pParent->GetSafeHwnd()))
    pParent->SendMessage(WM_TIV_TBDRAG_DONE, (WPARAM)record.pMenu, (LPARAM)&record.strID);
}

BOOL CMainToolBarCustomButton::StartDockDrag(CPoint ptScreen, int nScreen) {
  return s_pDockContext != nullptr && s_pDockContext->StartDrag(ptScreen.x, ptScreen.y, nScreen) != 0;
}

// With Ctrl held the move lights the button and can start the OLE drag that reorders the toolbar.
// Without Ctrl it can only start a dock drag, and only for a screen button.
void CMainToolBarCustomButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (nFlags & MK_CONTROL) {
    if (!m_bHoverArmed) {
      // Tracking is asked for once and lasts until the mouse leaves; OnMouseLeaveMsg clears the
      // flag so that the next Ctrl move can arm it again.
      TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, 1};
      m_bHoverArmed = ::TrackMouseEvent(&tme);
    }
    if (m_bHoverEnabled && !m_bHovered) {
      m_bHovered = TRUE;
      Invalidate(FALSE);
    }
    Default();
    if ((nFlags & MK_LBUTTON) && m_bPressed && IsDragMove(m_ptPress, point)) RunDrag();
    return;
  }
  if (!(nFlags & MK_LBUTTON)) return;
  if (s_pDockContext == nullptr || m_bFolder) return;
  if (m_bPressed && IsDragMove(m_ptPress, point)) {
    const CString key = LineScreenKey(GetFirstEntry());
    MAINMENU* pMenu = key.IsEmpty() ? nullptr : CMainMenuMan::GetMenuRecordbyID(key);
    // Only screens of division 'N' or 'B' can be dragged out to dock.
    if (pMenu != nullptr && (pMenu->division == 'N' || pMenu->division == 'B')) {
      CPoint ptScreen = point;
      ClientToScreen(&ptScreen);
      // When the context refuses, the press stays set and the next move tries again; when it
      // accepts, clearing the press keeps the release from opening the screen.
      if (StartDockDrag(ptScreen, atoi(key))) {
        m_bPressed = FALSE;
        return;
      }
    }
  }
  Default();
}

LRESULT CMainToolBarCustomButton::OnMouseLeaveMsg(WPARAM, LPARAM) {
  m_bHoverArmed = FALSE;
  if (m_bHoverEnabled) m_bHovered = FALSE;
  Invalidate(FALSE);
  return 0;
}

LRESULT CMainToolBarCustomButton::OnMouseHoverMsg(WPARAM, LPARAM) {
  if (m_bHoverEnabled) m_bHovered = TRUE;
  Invalidate(FALSE);
  return 0;
}

// ---- Drop source --------------------------------------------------------------------------

CTBOleDragDropSource::CTBOleDragDropSource(CWnd* pButton, CWnd* pToolbar)
    : m_pButton(pButton), m_pToolbar(pToolbar), m_hNoDrop(nullptr) {
  // The cursor is fetched once for the whole drag. Without a main window it stays null and
  // QueryContinueDrag leaves the cursor alone.
  CWnd* pMain = AfxGetMainWnd();
  if (pMain && ::IsWindow(pMain->GetSafeHwnd()))
    m_hNoDrop = (HCURSOR)pMain->SendMessage(WM_TIV_GET_SHARED_CURSOR, 0, kNoDropCursor);
}

SCODE CTBOleDragDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
  // Escape is tested first, so it cancels even when the button is released at the same moment.
  if (bEscapePressed) return DRAGDROP_S_CANCEL;
  if (!(dwKeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  CPoint pt;
  ::GetCursorPos(&pt);
  BOOL bInside = FALSE;
  // Being over either window counts as inside; a null or destroyed one is skipped.
  for (CWnd* pWnd : {m_pButton, m_pToolbar}) {
    if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd())) continue;
    CRect rc;
    pWnd->GetWindowRect(rc);
    if (rc.PtInRect(pt)) bInside = TRUE;
  }
  if (m_pToolbar && ::IsWindow(m_pToolbar->GetSafeHwnd()))
    m_pToolbar->SendMessage(WM_TIV_TBDRAG_OUTSIDE, bInside ? 0 : 1, 0);
  if (!bInside && m_hNoDrop) ::SetCursor(m_hNoDrop);
  return S_OK;
}

SCODE CTBOleDragDropSource::GiveFeedback(DROPEFFECT dropEffect) {
  // OLE's own cursor is asked for only while nothing accepts the drop; S_OK keeps the one already
  // set.
  if (dropEffect == DROPEFFECT_NONE) return DRAGDROP_S_USEDEFAULTCURSORS;
  return S_OK;
}

// ---- Drop target --------------------------------------------------------------------------

CTBOleDragDropTarget::CTBOleDragDropTarget() = default;

CTBOleDragDropTarget::~CTBOleDragDropTarget() { m_image.DeleteImageList(); }

// Draws the title in white on the fill, 9 pixels wide per byte, so "ABCD" gives 36 x 15. A blank
// title or a failed GDI step gives FALSE. The old contents of the list are replaced.
BOOL CTBOleDragDropTarget::MakeDragImage(CString strTitle, CImageList& list, CSize* pSize) {
  strTitle.TrimRight();
  if (strTitle.IsEmpty()) return FALSE;
  const int cx = 9 * strTitle.GetLength(), cy = 15;
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  CDC* pScreen = pDesktop ? pDesktop->GetDC() : nullptr;
  if (pScreen == nullptr) return FALSE;
  CDC mem;
  CBitmap bmp;
  BOOL bOK = mem.CreateCompatibleDC(pScreen) && bmp.CreateCompatibleBitmap(pScreen, cx, cy);
  if (bOK) {
    CBitmap* pOld = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, cx, cy, kDragFill);
    CString face;
    face.LoadString(kDragFontString);
    CFont font;
    font.CreateFont(-13, 0, 0, 0, FW_MEDIUM, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    CFont* pOldFont = mem.SelectObject(&font);
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(RGB(255, 255, 255));
    CRect rc(0, 0, cx, cy);
    mem.DrawText(strTitle, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    mem.SelectObject(pOldFont);
    // The bitmap has to be out of the device context before the image list can take it.
    mem.SelectObject(pOld);
    list.DeleteImageList();
    bOK = list.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 1, 1) && list.Add(&bmp, kDragMask) >= 0;
    if (!bOK) list.DeleteImageList();
  }
  pDesktop->ReleaseDC(pScreen);
  if (bOK && pSize) *pSize = CSize(cx, cy);
  return bOK;
}

DROPEFFECT CTBOleDragDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                             CPoint point) {
  CString strID, strTitle;
  // Only one image drag can run at a time, so a leftover one is ended before a new one begins.
  EndImage();
  if (!ReadTBDragTexts(pDataObject, strID, strTitle) || strID.IsEmpty()) return DROPEFFECT_NONE;
  if (!MakeDragImage(strTitle, m_image)) return DROPEFFECT_NONE;
  ::ImageList_BeginDrag(m_image.GetSafeHandle(), 0, 0, 0);
  // The image is drawn over the desktop window, so it needs screen coordinates.
  CPoint pt = point;
  pWnd->ClientToScreen(&pt);
  ::ImageList_DragEnter(::GetDesktopWindow(), pt.x, pt.y);
  // EndImage gives this capture back.
  pWnd->SetCapture();
  if (auto* pToolbar = dynamic_cast<CMainToolbarWndBase*>(pWnd))
    return pToolbar->OnTBDragOver(pDataObject, dwKeyState, point);
  return DROPEFFECT_COPY;
}

DROPEFFECT CTBOleDragDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                            CPoint point) {
  // An image exists only after an accepted OnDragEnter, so a drag refused there is refused here
  // too.
  if (!HasImage() || !ReadTBDragPayload(pDataObject, nullptr)) return DROPEFFECT_NONE;
  CPoint pt = point;
  // The image trails the pointer: at screen point (100,50) it is moved to (110,63).
  pWnd->ClientToScreen(&pt);
  ::ImageList_DragMove(pt.x + 10, pt.y + 13);
  if (auto* pToolbar = dynamic_cast<CMainToolbarWndBase*>(pWnd))
    return pToolbar->OnTBDragOver(pDataObject, dwKeyState, point);
  return DROPEFFECT_COPY;
}

// Does nothing without an image, so entry, leave and drop can all call it in any order.
void CTBOleDragDropTarget::EndImage() {
  if (!HasImage()) return;
  ::ReleaseCapture();
  ::ImageList_DragLeave(::GetDesktopWindow());
  ::ImageList_EndDrag();
  m_image.DeleteImageList();
}

void CTBOleDragDropTarget::OnDragLeave(CWnd*) { EndImage(); }

BOOL CTBOleDragDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  if (!HasImage() || !ReadTBDragPayload(pDataObject, nullptr)) return FALSE;
  // Ended before the toolbar acts, so that the capture and the image are gone by the time it
  // handles the drop.
  EndImage();
  if (auto* pToolbar = dynamic_cast<CMainToolbarWndBase*>(pWnd))
    return pToolbar->OnTBDrop(pDataObject, dropEffect, point);
  // A window that is not a toolbar accepts the drop with no further action here.
  return TRUE;
}
