// Tool-tip contexts and the small markup of tip texts.
#include "toolkitpro/xtptooltip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// ---- Markup --------------------------------------------------------------------------------------

namespace {

struct Run {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool lineBreak = false;
  COLORREF color = CLR_DEFAULT;
};

// Splits the markup into runs of text with their look; unknown tags are dropped and the
// entities &lt; &gt; &amp; &quot; are turned back into characters.
std::vector<Run> Parse(LPCSTR markup) {
  std::vector<Run> runs;
  if (!markup) return runs;
  int bold = 0, italic = 0;
  std::vector<COLORREF> colors;
  std::string text;
  auto flush = [&] {
    if (text.empty()) return;
    Run r;
    r.text = text;
    r.bold = bold > 0;
    r.italic = italic > 0;
    r.color = colors.empty() ? CLR_DEFAULT : colors.back();
    runs.push_back(r);
    text.clear();
  };
  for (const char* p = markup; *p;) {
    if (*p == '<') {
      const char* end = std::strchr(p, '>');
      if (!end) {
        text += *p++;
        continue;
      }
      std::string tag(p + 1, end);
      p = end + 1;
      std::string name;
      bool closing = !tag.empty() && tag[0] == '/';
      for (size_t i = closing ? 1 : 0; i < tag.size() && tag[i] != ' ' && tag[i] != '/'; ++i)
        name += static_cast<char>(tag[i] >= 'A' && tag[i] <= 'Z' ? tag[i] - 'A' + 'a' : tag[i]);
      flush();
      if (name == "b" || name == "bold") {
        bold += closing ? -1 : 1;
      } else if (name == "i" || name == "italic") {
        italic += closing ? -1 : 1;
      } else if (name == "br" || name == "linebreak") {
        Run r;
        r.lineBreak = true;
        runs.push_back(r);
      } else if (name == "color") {
        if (closing) {
          if (!colors.empty()) colors.pop_back();
        } else {
          COLORREF c = CLR_DEFAULT;
          size_t hash = tag.find('#');
          if (hash != std::string::npos && hash + 7 <= tag.size()) {
            unsigned long v = std::strtoul(tag.substr(hash + 1, 6).c_str(), nullptr, 16);
            c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
          }
          colors.push_back(c);
        }
      }
      bold = std::max(bold, 0);
      italic = std::max(italic, 0);
      continue;
    }
    if (*p == '&') {
      static const struct {
        const char* entity;
        char ch;
      } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
      bool matched = false;
      for (const auto& e : entities)
        if (std::strncmp(p, e.entity, std::strlen(e.entity)) == 0) {
          text += e.ch;
          p += std::strlen(e.entity);
          matched = true;
          break;
        }
      if (matched) continue;
    }
    text += *p++;
  }
  flush();
  return runs;
}

}  // namespace

CString XTPMarkupToPlainText(LPCSTR lpszMarkup) {
  CString out;
  for (const Run& r : Parse(lpszMarkup)) {
    if (r.lineBreak)
      out += "\n";
    else
      out += r.text.c_str();
  }
  return out;
}

CXTPMarkupContext::CXTPMarkupContext() = default;
CXTPMarkupContext::~CXTPMarkupContext() = default;

CSize CXTPMarkupContext::Render(CDC* pDC, LPCSTR lpszMarkup, const CRect& rect, BOOL bDraw) {
  if (!pDC) return CSize(0, 0);
  CFont* base = pDC->GetCurrentFont();
  LOGFONT lf{};
  if (base) base->GetLogFont(&lf);
  COLORREF textColor = pDC->GetTextColor();
  int x = rect.left, y = rect.top, lineHeight = 0, width = 0;
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  for (const Run& r : Parse(lpszMarkup)) {
    if (r.lineBreak) {
      y += std::max<int>(lineHeight, tm.tmHeight);
      width = std::max(width, x - rect.left);
      x = rect.left;
      lineHeight = 0;
      continue;
    }
    LOGFONT runFont = lf;
    if (r.bold) runFont.lfWeight = FW_BOLD;
    if (r.italic) runFont.lfItalic = TRUE;
    CFont font;
    font.CreateFontIndirect(&runFont);
    CFont* old = pDC->SelectObject(&font);
    CSize ext = pDC->GetTextExtent(r.text.c_str(), static_cast<int>(r.text.size()));
    if (bDraw) {
      pDC->SetTextColor(r.color == CLR_DEFAULT ? textColor : r.color);
      CRect out(x, y, std::min<int>(rect.right, x + ext.cx), y + ext.cy);
      pDC->DrawText(r.text.c_str(), static_cast<int>(r.text.size()), &out, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    pDC->SelectObject(old);
    x += ext.cx;
    lineHeight = std::max<int>(lineHeight, ext.cy);
  }
  if (bDraw) pDC->SetTextColor(textColor);
  width = std::max(width, x - rect.left);
  int height = y - rect.top + std::max<int>(lineHeight, x > rect.left ? 0 : 0);
  if (x > rect.left || lineHeight) height = y - rect.top + std::max<int>(lineHeight, tm.tmHeight);
  return CSize(width, height);
}

CSize CXTPMarkupContext::DrawMarkup(CDC* pDC, LPCSTR lpszMarkup, const CRect& rect) {
  return Render(pDC, lpszMarkup, rect, TRUE);
}

CSize CXTPMarkupContext::MeasureMarkup(CDC* pDC, LPCSTR lpszMarkup, int nMaxWidth) {
  return Render(pDC, lpszMarkup, CRect(0, 0, nMaxWidth, 32767), FALSE);
}

// ---- Tool-tip context ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTPToolTipContext, CCmdTarget)

CXTPToolTipContext::CXTPToolTipContext()
    : m_hTipOwner(nullptr),
      m_nCurrent(0),
      m_nMaxTipWidth(300),
      m_rcMargin(2, 2, 2, 2),
      m_bShowTitleAndDescription(FALSE),
      m_bShowImage(FALSE),
      m_bMarkup(FALSE),
      m_nDelay(500) {}

CXTPToolTipContext::~CXTPToolTipContext() {
  if (::IsWindow(m_tip.GetSafeHwnd())) m_tip.DestroyWindow();
  SetToolTip(nullptr);
}

void CXTPToolTipContext::SetToolTip(CXTPToolTipContextToolTip* pToolTip) {
  if (m_pToolTip == pToolTip) return;
  if (m_pToolTip != nullptr) {
    if (::IsWindow(m_pToolTip->GetSafeHwnd())) m_pToolTip->DestroyWindow();
    delete m_pToolTip;
  }
  m_pToolTip = pToolTip;
  if (m_pToolTip != nullptr) m_pToolTip->m_pContext = this;
}

void CXTPToolTipContext::AddTool(CWnd* pOwner, UINT nID, const CRect& rect, LPCSTR lpszTip, LPCSTR lpszTitle) {
  if (!pOwner || nID == 0) return;
  RemoveTool(pOwner, nID);
  m_tools.Add(Tool{pOwner->GetSafeHwnd(), nID, rect, lpszTip ? lpszTip : "", lpszTitle ? lpszTitle : ""});
}

void CXTPToolTipContext::RemoveTool(CWnd* pOwner, UINT nID) {
  HWND h = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  for (INT_PTR i = m_tools.GetSize() - 1; i >= 0; --i)
    if (m_tools[i].hOwner == h && m_tools[i].nID == nID) m_tools.RemoveAt(i);
  if (m_hTipOwner == h && m_nCurrent == nID) CancelToolTips();
}

void CXTPToolTipContext::UpdateTipText(CWnd* pOwner, UINT nID, LPCSTR lpszTip) {
  HWND h = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i)
    if (m_tools[i].hOwner == h && m_tools[i].nID == nID) {
      m_tools[i].strTip = lpszTip ? lpszTip : "";
      if (m_hTipOwner == h && m_nCurrent == nID && ::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.UpdateTipText(GetShownText(), pOwner, nID);
    }
}

CString CXTPToolTipContext::GetShownText() const {
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i) {
    const Tool& t = m_tools[i];
    if (t.hOwner != m_hTipOwner || t.nID != m_nCurrent) continue;
    CString tip = m_bMarkup ? XTPMarkupToPlainText(t.strTip) : t.strTip;
    if (!m_bShowTitleAndDescription && !t.strTitle.IsEmpty()) return t.strTitle;
    return tip;
  }
  return CString();
}

CString CXTPToolTipContext::GetShownTitle() const {
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i)
    if (m_tools[i].hOwner == m_hTipOwner && m_tools[i].nID == m_nCurrent) return m_tools[i].strTitle;
  return CString();
}

void CXTPToolTipContext::CancelToolTips() {
  if (m_pToolTip != nullptr) {
    m_pToolTip->CancelPending();
    m_pToolTip->HideTool();
  }
  if (::IsWindow(m_tip.GetSafeHwnd())) {
    m_tip.Pop();
    if (m_nCurrent && ::IsWindow(m_hTipOwner)) m_tip.DelTool(CWnd::FromHandle(m_hTipOwner), m_nCurrent);
  }
  m_nCurrent = 0;
}

void CXTPToolTipContext::FilterToolTipMessage(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!pOwner || !::IsWindow(pOwner->GetSafeHwnd())) return;
  if (m_pToolTip != nullptr) {
    FilterHitTest(pOwner, message, lParam);
    return;
  }
  if (message == WM_MOUSELEAVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
      message == WM_KEYDOWN) {
    CancelToolTips();
    return;
  }
  if (message != WM_MOUSEMOVE) return;
  CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  HWND h = pOwner->GetSafeHwnd();
  const Tool* found = nullptr;
  for (INT_PTR i = 0; i < m_tools.GetSize(); ++i)
    if (m_tools[i].hOwner == h && m_tools[i].rect.PtInRect(pt)) {
      found = &m_tools[i];
      break;
    }
  if (!found) {
    if (m_nCurrent) CancelToolTips();
    return;
  }
  if (found->nID != m_nCurrent || m_hTipOwner != h) {
    CancelToolTips();
    if (::IsWindow(m_tip.GetSafeHwnd()) && m_hTipOwner != h) m_tip.DestroyWindow();
    if (!::IsWindow(m_tip.GetSafeHwnd())) {
      if (!m_tip.Create(pOwner, TTS_ALWAYSTIP | TTS_NOPREFIX)) return;
      m_tip.SetMaxTipWidth(m_nMaxTipWidth);
      m_tip.SetDelayTime(m_nDelay);
    }
    m_hTipOwner = h;
    m_nCurrent = found->nID;
    CRect rect = found->rect;
    m_tip.AddTool(pOwner, GetShownText(), &rect, found->nID);
    if (m_bShowTitleAndDescription && !found->strTitle.IsEmpty()) m_tip.SetTitle(0, found->strTitle);
    m_tip.Activate(TRUE);
  }
  MSG msg{h, message, wParam, lParam, 0, {pt.x, pt.y}};
  m_tip.RelayEvent(&msg);
}

void CXTPToolTipContext::FilterHitTest(CWnd* pOwner, UINT message, LPARAM lParam) {
  if (message == WM_MOUSELEAVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_KEYDOWN ||
      message == WM_MOUSEWHEEL) {
    CancelToolTips();
    return;
  }
  if (message != WM_MOUSEMOVE) return;
  const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  XTP_TOOLTIP_TOOLINFO_EX ti;
  static_cast<TOOLINFO&>(ti) = TOOLINFO{};
  ti.cbSize = sizeof(XTP_TOOLTIP_TOOLINFO_EX);
  const INT_PTR hit = pOwner->OnToolHitTest(pt, &ti);
  CString text;
  if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti.lpszText)) {
    text = ti.lpszText;
    free(ti.lpszText);
  }
  if (hit == -1) {
    CancelToolTips();
    return;
  }
  CXTPToolTipContextToolTip::TOOLITEM item;
  item.hOwner = pOwner->GetSafeHwnd();
  item.nHit = hit;
  item.rcTool = ti.rect;
  item.strText = text;
  item.strTitle = ti.strTitle;
  item.strDescription = ti.strDescription;
  // The same tool shown or waiting: the mouse only moved on it.
  for (const auto* same : {&m_pToolTip->m_tool, &m_pToolTip->m_pending})
    if (same->hOwner == item.hOwner && same->nHit == item.nHit && same->rcTool == item.rcTool && same->strText == item.strText &&
        (same == &m_pToolTip->m_pending || m_pToolTip->IsTipVisible()))
      return;
  CancelToolTips();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, item.hOwner, 0};
  ::TrackMouseEvent(&track);
  m_pToolTip->Schedule(item, m_nDelay);
}

// ---- The context's own tip window -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTPToolTipContextToolTip, CWnd)

BEGIN_MESSAGE_MAP(CXTPToolTipContextToolTip, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPToolTipContextToolTip::CXTPToolTipContextToolTip(CXTPToolTipContext* pContext) : m_pContext(pContext) {}

CXTPToolTipContextToolTip::~CXTPToolTipContextToolTip() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

CFont* CXTPToolTipContextToolTip::GetFont() {
  if (m_font.GetSafeHandle() == nullptr) {
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    m_font.CreateFontIndirect(&lf);
  }
  return &m_font;
}

CFont* CXTPToolTipContextToolTip::GetTitleFont() {
  if (m_fontTitle.GetSafeHandle() == nullptr) {
    LOGFONT lf{};
    GetFont()->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontTitle.CreateFontIndirect(&lf);
  }
  return &m_fontTitle;
}

BOOL CXTPToolTipContextToolTip::EnsureWindow(HWND hOwner) {
  if (::IsWindow(m_hWnd)) return TRUE;
  HWND top = hOwner != nullptr ? ::GetAncestor(hOwner, GA_ROOT) : nullptr;
  LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP, CRect(0, 0, 0, 0),
                  top != nullptr ? CWnd::FromHandle(top) : nullptr, 0);
}

void CXTPToolTipContextToolTip::Schedule(const TOOLITEM& item, UINT nDelay) {
  CancelPending();
  if (nDelay == 0) {
    ShowTool(item);
    return;
  }
  if (!EnsureWindow(item.hOwner)) return;
  m_pending = item;
  SetTimer(kDelayTimer, nDelay, nullptr);
}

void CXTPToolTipContextToolTip::CancelPending() {
  m_pending = TOOLITEM{};
  if (::IsWindow(m_hWnd)) KillTimer(kDelayTimer);
}

void CXTPToolTipContextToolTip::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kDelayTimer) return;
  KillTimer(kDelayTimer);
  const TOOLITEM item = m_pending;
  m_pending = TOOLITEM{};
  if (::IsWindow(item.hOwner)) ShowTool(item);
}

BOOL CXTPToolTipContextToolTip::IsTipVisible() const { return ::IsWindow(m_hWnd) && (GetStyle() & WS_VISIBLE) != 0; }

BOOL CXTPToolTipContextToolTip::ShowTool(const TOOLITEM& item) {
  m_tool = item;
  const CSize size = GetToolSize(&m_tool);
  if (size.cx <= 0 || size.cy <= 0 || !::IsWindow(item.hOwner) || !EnsureWindow(item.hOwner)) {
    HideTool();
    return FALSE;
  }
  CRect tool = item.rcTool, owner;
  ::ClientToScreen(item.hOwner, reinterpret_cast<POINT*>(&tool.left));
  ::ClientToScreen(item.hOwner, reinterpret_cast<POINT*>(&tool.right));
  ::GetWindowRect(item.hOwner, &owner);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfo(::MonitorFromPoint(tool.TopLeft(), MONITOR_DEFAULTTONEAREST), &monitor);
  const CRect work = monitor.rcWork;
  int x = std::max(tool.right, owner.right) + 2;
  if (x + size.cx > work.right) x = std::max<int>(work.left, std::min(tool.left, owner.left) - size.cx - 2);
  const int y = std::max<int>(work.top, std::min<int>(tool.top, work.bottom - size.cy));
  SetWindowPos(&CWnd::wndTopMost, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(FALSE);
  UpdateWindow();
  return TRUE;
}

void CXTPToolTipContextToolTip::HideTool() {
  if (IsTipVisible()) ShowWindow(SW_HIDE);
  m_tool = TOOLITEM{};
}

CSize CXTPToolTipContextToolTip::GetToolSize(TOOLITEM* pItem) {
  if (pItem == nullptr || m_pContext == nullptr) return CSize(0, 0);
  const BOOL titled = m_pContext->IsShowTitleAndDescription() && !pItem->strTitle.IsEmpty();
  const CString body = titled ? (pItem->strDescription.IsEmpty() ? pItem->strText : pItem->strDescription)
                              : (pItem->strText.IsEmpty() ? pItem->strTitle : pItem->strText);
  if (!titled && body.IsEmpty()) return CSize(0, 0);
  const CRect margin = m_pContext->GetMargin();
  CClientDC dc(nullptr);
  CSize size(0, 0);
  if (titled) {
    CFont* old = dc.SelectObject(GetTitleFont());
    CRect title(0, 0, 32767, 0);
    dc.DrawText(pItem->strTitle, &title, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
    size = CSize(title.Width(), title.Height() + (body.IsEmpty() ? 0 : 4));
  }
  if (!body.IsEmpty()) {
    CFont* old = dc.SelectObject(GetFont());
    CRect text(0, 0, std::max(20, m_pContext->GetMaxTipWidth() - static_cast<int>(margin.left + margin.right)), 0);
    dc.DrawText(body, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    dc.SelectObject(old);
    size.cx = std::max<int>(size.cx, text.Width());
    size.cy += text.Height();
  }
  return CSize(size.cx + margin.left + margin.right, size.cy + margin.top + margin.bottom);
}

void CXTPToolTipContextToolTip::DrawBackground(CDC* pDC, TOOLITEM*, CRect rc) {
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_INFOBK));
  const COLORREF frame = ::GetSysColor(COLOR_INFOTEXT);
  pDC->Draw3dRect(&rc, frame, frame);
}

void CXTPToolTipContextToolTip::DrawEntry(CDC* pDC, TOOLITEM* pItem, CRect rc) {
  if (pItem == nullptr || m_pContext == nullptr) return;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  const BOOL titled = m_pContext->IsShowTitleAndDescription() && !pItem->strTitle.IsEmpty();
  if (titled) {
    CFont* old = pDC->SelectObject(GetTitleFont());
    CRect title = rc;
    pDC->DrawText(pItem->strTitle, &title, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    pDC->DrawText(pItem->strTitle, &title, DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(old);
    rc.top = title.bottom + 4;
  }
  const CString body = titled ? (pItem->strDescription.IsEmpty() ? pItem->strText : pItem->strDescription)
                              : (pItem->strText.IsEmpty() ? pItem->strTitle : pItem->strText);
  CFont* old = pDC->SelectObject(GetFont());
  pDC->DrawText(body, &rc, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  pDC->SelectObject(old);
}

BOOL CXTPToolTipContextToolTip::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPToolTipContextToolTip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  DrawBackground(&dc, &m_tool, client);
  CRect entry = client;
  if (m_pContext != nullptr) {
    const CRect margin = m_pContext->GetMargin();
    entry.DeflateRect(margin.left, margin.top, margin.right, margin.bottom);
  }
  DrawEntry(&dc, &m_tool, entry);
}

LRESULT CXTPToolTipContextToolTip::OnNcHitTest(CPoint) { return HTTRANSPARENT; }
