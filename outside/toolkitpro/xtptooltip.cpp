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
  if (::IsWindow(m_tip.GetSafeHwnd())) {
    m_tip.Pop();
    if (m_nCurrent && ::IsWindow(m_hTipOwner)) m_tip.DelTool(CWnd::FromHandle(m_hTipOwner), m_nCurrent);
  }
  m_nCurrent = 0;
}

void CXTPToolTipContext::FilterToolTipMessage(CWnd* pOwner, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!pOwner || !::IsWindow(pOwner->GetSafeHwnd())) return;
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
