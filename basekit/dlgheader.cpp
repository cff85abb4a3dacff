// The header band of dialogs.
#include <algorithm>

#include "kitimpl.h"

// Paints a band across the top of a dialog with an icon or bitmap, a bold title and a description.
// Init settles the height, makes the dialog taller by it and creates the band as a child window.
// MoveCtrls shifts the dialog's other children down by the same m_nHeaderHeight, so it belongs
// after Init has settled that height. The setters store values and invalidate the band, and
// OnPaint draws from the stored state. They also work before the window exists, as RepaintHeader
// then does nothing.
BEGIN_MESSAGE_MAP(CDialogHeader, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDialogHeader::CDialogHeader()
    : m_nTitleSize(15),
      m_nDescSize(13),
      m_nHeaderHeight(60),
      m_nIconWidth(::GetSystemMetrics(SM_CXICON)),
      m_nIconHeight(::GetSystemMetrics(SM_CYICON)),
      m_nBottomEdge(::GetSystemMetrics(SM_CYEDGE)),
      m_nMargin(1),
      m_nIconOffset(5),
      m_nTitleOffset(10),
      m_nDescOffset(0),
      m_nAlign(DIALOG_HEADER_ALIGN_LEFT),
      m_bFontsMade(0),
      m_bBlankIcon(1),
      m_hIcon(nullptr),
      m_clrBack(::GetSysColor(COLOR_WINDOW)),
      m_nImageWidth(-1),
      m_nImageHeight(-1),
      m_bBitmapSet(0) {}

CDialogHeader::~CDialogHeader() = default;

BOOL CDialogHeader::Init(CWnd* pDialog) {
  if (pDialog == nullptr || !::IsWindow(pDialog->GetSafeHwnd())) return FALSE;
  // Applies the minimum before the height is used to enlarge the dialog and place the band.
  SetHeaderHeight(m_nHeaderHeight);
  CRect window;
  pDialog->GetWindowRect(&window);
  pDialog->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + m_nHeaderHeight,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Across the whole client area with the side and top borders just outside it.
  CRect client;
  pDialog->GetClientRect(&client);
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                CRect(-1, -1, client.Width() + 1, m_nHeaderHeight - 1), pDialog, 0);
}

// Each call moves the children by a full header height again, so a dialog needs it once.
void CDialogHeader::MoveCtrls(CWnd* pDialog) {
  if (pDialog == nullptr || !::IsWindow(pDialog->GetSafeHwnd())) return;
  for (HWND child = ::GetWindow(pDialog->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == m_hWnd) continue;
    CRect rc;
    ::GetWindowRect(child, &rc);
    // GetWindowRect answers in screen coordinates, but a child is placed in its parent's client
    // coordinates.
    pDialog->ScreenToClient(&rc);
    ::SetWindowPos(child, nullptr, rc.left, rc.top + m_nHeaderHeight, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CDialogHeader::SetTitleText(const char* lpszTitle) {
  m_strTitle = lpszTitle;
  RepaintHeader();
}

void CDialogHeader::SetDescText(const char* lpszDesc) {
  m_strDesc = lpszDesc;
  RepaintHeader();
}

// The handle is kept as it is and not destroyed here, so the icon must stay alive while the band
// can still paint.
void CDialogHeader::SetIconHandle(HICON hIcon) {
  m_hIcon = hIcon;
  RepaintHeader();
}

void CDialogHeader::SetHeaderData(HICON hIcon, const char* lpszTitle, const char* lpszDesc) {
  m_hIcon = hIcon;
  m_strTitle = lpszTitle;
  m_strDesc = lpszDesc;
  RepaintHeader();
}

void CDialogHeader::SetBackgroundColor(COLORREF clrBack) {
  m_clrBack = clrBack;
  RepaintHeader();
}

void CDialogHeader::SetBlankIcon(int bBlank) {
  m_bBlankIcon = bBlank;
  RepaintHeader();
}

void CDialogHeader::SetDescOffset(int nOffset) {
  m_nDescOffset = nOffset;
  RepaintHeader();
}

// One value sets the image's position, its gap to the text and the top and right margins of the
// title; the minimum in SetHeaderHeight depends on it too.
void CDialogHeader::SetIconOffset(int nOffset) {
  m_nIconOffset = std::max(nOffset, 2);
  RepaintHeader();
}

void CDialogHeader::SetTitleOffset(int nOffset) {
  m_nTitleOffset = std::max(nOffset, 2);
  RepaintHeader();
}

void CDialogHeader::SetTextAlign(UINT nAlign) {
  // The value goes straight into the DrawText flags in OnPaint, so a number past the known
  // alignments must not get through.
  m_nAlign = nAlign <= DIALOG_HEADER_ALIGN_RIGHT ? nAlign : DIALOG_HEADER_ALIGN_LEFT;
  RepaintHeader();
}

void CDialogHeader::SetFontSizes(int nTitleSize, int nDescSize) {
  m_nTitleSize = std::max(nTitleSize, 10);
  m_nDescSize = std::max(nDescSize, 10);
  // Leaves the fonts to be remade by the next OnPaint.
  m_bFontsMade = 0;
  RepaintHeader();
}

void CDialogHeader::SetHeaderHeight(int nHeight) {
  // With the default sizes and a 32-pixel icon this is 1 + 2 * 5 + max(32, 15 + 13 + 2) = 43, so a
  // request for 20 becomes 43 and 60 stays.
  const int least = m_nMargin + 2 * m_nIconOffset + std::max(m_nIconHeight, m_nTitleSize + m_nDescSize + 2);
  m_nHeaderHeight = std::max(nHeight, least);
  RepaintHeader();
}

BOOL CDialogHeader::SetBitmap(UINT nBitmapId, int cx, int cy, COLORREF clrMask) {
  // The old bitmap and its sizes go first, so a failure below leaves the band with no bitmap at
  // all.
  m_imageList.DeleteImageList();
  m_bitmap.DeleteObject();
  m_bBitmapSet = 0;
  m_nImageWidth = m_nImageHeight = -1;
  if (cx <= 0 || cy <= 0 || !m_bitmap.LoadBitmap(nBitmapId)) return FALSE;
  if (!m_imageList.Create(cx, cy, ILC_MASK | ILC_COLORDDB, 3, 1) || m_imageList.Add(&m_bitmap, clrMask) < 0) {
    m_imageList.DeleteImageList();
    m_bitmap.DeleteObject();
    return FALSE;
  }
  m_nImageWidth = cx;
  m_nImageHeight = cy;
  m_bBitmapSet = 1;
  RepaintHeader();
  return TRUE;
}

// With the defaults, a 32-pixel icon and a client 400 wide, left is 10 + 32 + 5 = 47 and right is
// 400 - 1 - 5 = 394; centred text ends at 400 - 47 = 353 instead.
CRect CDialogHeader::GetTitleRect() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  CRect title;
  title.left = client.left + m_nTitleOffset;
  // The room of the image: the bitmap's width, else an icon's (kept for a blank icon).
  if (m_bBitmapSet)
    title.left += m_nImageWidth + m_nIconOffset;
  else if (m_hIcon || m_bBlankIcon)
    title.left += m_nIconWidth + m_nIconOffset;
  title.top = client.top + m_nIconOffset;
  title.bottom = title.top + m_nTitleSize;
  title.right = client.right - m_nMargin - m_nIconOffset;
  // Centred text keeps the same distance from both edges of the band.
  if (m_nAlign == DIALOG_HEADER_ALIGN_CENTER) title.right = client.right + client.left - title.left;
  return title;
}

CRect CDialogHeader::GetDescRect() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  const CRect title = GetTitleRect();
  CRect desc(title.left, title.bottom, title.right, client.bottom);
  if (m_nAlign == DIALOG_HEADER_ALIGN_LEFT)
    desc.OffsetRect(m_nDescOffset, 0);
  else if (m_nAlign == DIALOG_HEADER_ALIGN_RIGHT)
    desc.OffsetRect(-m_nDescOffset, 0);
  return desc;
}

void CDialogHeader::RepaintHeader() {
  if (m_hWnd && ::IsWindow(m_hWnd)) Invalidate();
}

void CDialogHeader::UpdateFont(CFont& font, LONG lWeight, int nHeight) {
  // A CFont must let go of its old font before CreateFont attaches a new one. A positive height is
  // the cell height, which lets one title line fit the m_nTitleSize rows of GetTitleRect.
  font.DeleteObject();
  font.CreateFont(nHeight, 0, 0, 0, lWeight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, "Tahoma");
}

// TRUE tells Windows the background is done; OnPaint covers the whole client area, and erasing
// first would flicker.
BOOL CDialogHeader::OnEraseBkgnd(CDC*) { return TRUE; }

void CDialogHeader::OnPaint() {
  CPaintDC dc(this);
  if (!m_bFontsMade) {
    UpdateFont(m_fontDesc, FW_NORMAL, m_nDescSize);
    UpdateFont(m_fontTitle, FW_BOLD, m_nTitleSize);
    m_bFontsMade = 1;
  }
  CRect client;
  GetClientRect(&client);
  CRect face = client;
  face.bottom -= m_nBottomEdge;
  dc.FillSolidRect(&face, m_clrBack);
  dc.FillSolidRect(client.left, face.bottom, client.Width(), client.bottom - face.bottom, ::GetSysColor(COLOR_BTNFACE));
  dc.Draw3dRect(&client, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));

  if (m_hIcon) {
    dc.DrawIcon(m_nIconOffset, m_nIconOffset, m_hIcon);
  } else if (m_bBitmapSet) {
    m_imageList.DrawEx(&dc, 0, CPoint(m_nIconOffset, m_nIconOffset), CSize(m_nImageWidth, m_nImageHeight), CLR_NONE,
                       CLR_NONE, ILD_TRANSPARENT);
  }

  const UINT format = m_nAlign | DT_END_ELLIPSIS | DT_EDITCONTROL | DT_WORDBREAK;
  const int mode = dc.SetBkMode(TRANSPARENT);
  CFont* previous = dc.SelectObject(&m_fontTitle);
  CRect title = GetTitleRect();
  dc.DrawText(m_strTitle, &title, format);
  dc.SelectObject(&m_fontDesc);
  CRect desc = GetDescRect();
  dc.DrawText(m_strDesc, &desc, format);
  // Puts the DC's own font back, so that neither member font stays selected and UpdateFont can
  // delete it later.
  dc.SelectObject(previous);
  dc.SetBkMode(mode);
}
