// Text cell types: coloured lines, plain centred lines, two-colour lines and a captioned
// value.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "celltypes/textlines.h"
#include "tablekit/editcells.h"
#include "tablekit/ugctrl.h"

namespace {

const UGID kMultiFontId = {0x45858888, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kAutoFontId = {0x45858880, 0xD9EB, 0x11D5, {0x9B, 0x37, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};
const UGID kLabeledId = {0x10F07B47, 0xDCDE, 0x11D5, {0x9B, 0x3A, 0x00, 0x50, 0xBA, 0xD4, 0x4B, 0xCD}};

int TextMargin(CUGCtrl* ctrl) { return ctrl && ctrl->m_GI ? ctrl->m_GI->m_margin : 4; }

// Selects the cell's font (or the grid's default); returns the font to restore.
CFont* SelectCellFont(CDC* dc, CUGCtrl* ctrl, CUGCell* cell) {
  CFont* font = cell->GetFont();
  if (!font && ctrl && ctrl->m_GI) font = ctrl->m_GI->m_defFont;
  return font ? dc->SelectObject(font) : nullptr;
}

// Height of a text drawn with a format into a rectangle's width.
int MeasureHeight(CDC* dc, const CString& text, const RECT& area, UINT format) {
  RECT r = area;
  return dc->DrawText(text, &r, format | DT_CALCRECT);
}

// A colour written as an unsigned decimal; out-of-range text keeps the low 32 bits.
COLORREF ParseColor(const CString& text) {
  return static_cast<COLORREF>(std::strtoull(text, nullptr, 10) & 0xFFFFFFFFull);
}

// Drops the last character of a code-page string (two bytes for a double-byte one).
void DropLastChar(CString* text) {
  const char* s = *text;
  const int length = text->GetLength();
  int last = 0;
  for (int i = 0; i < length;) {
    last = i;
    i += (::IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < length) ? 2 : 1;
  }
  if (length > 0) *text = text->Left(last);
}

// The horizontal format bit of a cell's alignment, with the margin taken off area's side the
// text leans on (none for centred text).
UINT AlignArea(short align, int margin, RECT* area) {
  if (align & UG_ALIGNCENTER) return DT_CENTER;
  if (align & UG_ALIGNRIGHT) {
    area->right -= margin;
    return DT_RIGHT;
  }
  if (align & UG_ALIGNLEFT) area->left += margin;
  return 0;
}

// Fills the cell's inner rectangle with its back colour.
void FillBack(CDC* dc, const RECT& inner, COLORREF back) {
  dc->SetBkColor(back);
  dc->ExtTextOut(inner.left, inner.top, ETO_OPAQUE, &inner, "", 0, nullptr);
}

bool CurrentHighlighted(CUGCtrl* ctrl, int current) {
  return current && ctrl && ctrl->m_GI && (ctrl->m_GI->m_currentCellMode & 2);
}

}  // namespace

// ---- Multi-line ---------------------------------------------------------------------

CUGMultiLineType::CUGMultiLineType() = default;
CUGMultiLineType::~CUGMultiLineType() = default;

COLORREF CUGMultiLineType::BackColor(CUGCell* cell, int selected) {
  return selected ? cell->GetHBackColor() : cell->GetBackColor();
}

bool CUGMultiLineType::StartParse(const CString& value) {
  if (m_parsed && value == m_lastText) return false;
  m_parsed = true;
  m_lastText = value;
  m_colors.RemoveAll();
  m_lines.RemoveAll();
  return true;
}

void CUGMultiLineType::CheckOption(LPCSTR text) {
  const CString value = text ? text : "";
  if (!StartParse(value)) return;
  // Text after the last line feed is not a line; a line without its colour ends the list.
  tablekit_cells::TakeFedLines(value, [this](const CString& line) {
    const int bar = line.Find('|');
    if (bar < 0) return false;
    m_colors.Add(ParseColor(line.Left(bar)));
    m_lines.Add(line.Mid(bar + 1));
    return true;
  });
}

void CUGMultiLineType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int selected, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  RECT area = inner;
  const short align = cell->GetAlignment();
  const UINT format = DT_NOPREFIX | DT_WORDBREAK | AlignArea(align, TextMargin(m_ctrl), &area);

  const COLORREF back = BackColor(cell, selected);
  FillBack(dc, inner, back);
  dc->SetTextColor(cell->GetTextColor());
  CFont* oldFont = SelectCellFont(dc, m_ctrl, cell);
  const int oldMode = dc->SetBkMode(TRANSPARENT);

  const CString text = cell->GetText() ? cell->GetText() : "";
  CheckOption(text);
  if (m_lines.GetSize() == 0) {
    if (align & UG_ALIGNVCENTER) {
      int feeds = 0;
      for (int i = 0; i < text.GetLength(); ++i) feeds += text[i] == '\n';
      const int h = MeasureHeight(dc, text, area, DT_NOPREFIX | DT_SINGLELINE);
      area.top = area.top + (area.bottom - h * (feeds + 1) - area.top) / 2;
    }
    dc->DrawText(text, &area, format);
  } else {
    int total = 0;
    for (int i = 0; i < m_lines.GetSize(); ++i) total += MeasureHeight(dc, m_lines[i], area, format);
    const int free = (area.bottom - area.top) - total;
    area.top += (free + (free >= 0 ? 1 : -1)) / 2;
    for (int i = 0; i < m_lines.GetSize(); ++i) {
      dc->SetTextColor(static_cast<COLORREF>(m_colors[i]));
      area.top += dc->DrawText(m_lines[i], &area, format);
    }
  }
  dc->SetBkMode(oldMode);
  if (oldFont) dc->SelectObject(oldFont);
  if (cell->GetBitmap()) DrawBitmap(dc, cell->GetBitmap(), &inner, back);
}

// ---- Plain multi-line -----------------------------------------------------------------

void CUGMultiLineType2::CheckOption(LPCSTR text) {
  const CString value = text ? text : "";
  if (!StartParse(value)) return;
  const int tail = tablekit_cells::TakeFedLines(value, [this](const CString& line) {
    m_lines.Add(line);
    return true;
  });
  if (tail < value.GetLength()) m_lines.Add(value.Mid(tail));
}

void CUGMultiLineType2::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int selected, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  RECT area = inner;
  const UINT format = DT_NOPREFIX | AlignArea(cell->GetAlignment(), TextMargin(m_ctrl), &area);
  const COLORREF back = BackColor(cell, selected);
  FillBack(dc, inner, back);
  CheckOption(cell->GetText());
  if (m_lines.GetSize() > 0) {
    dc->SetTextColor(cell->GetTextColor());
    CFont* oldFont = SelectCellFont(dc, m_ctrl, cell);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    int total = 0;
    for (int i = 0; i < m_lines.GetSize(); ++i)
      total += MeasureHeight(dc, m_lines[i].IsEmpty() ? CString(" ") : m_lines[i], area, format);
    area.top += ((area.bottom - area.top) - total) / 2;
    for (int i = 0; i < m_lines.GetSize(); ++i) {
      const CString line = m_lines[i].IsEmpty() ? CString(" ") : m_lines[i];
      area.top += dc->DrawText(line, &area, format);
    }
    dc->SetBkMode(oldMode);
    if (oldFont) dc->SelectObject(oldFont);
  }
  if (cell->GetBitmap()) DrawBitmap(dc, cell->GetBitmap(), &inner, back);
}

// ---- Two colours on a line ------------------------------------------------------------

int CUGMultiColorType::ParseSegments(LPCSTR text, CDWordArray* colors, CStringArray* texts) {
  colors->RemoveAll();
  texts->RemoveAll();
  const CString value = text ? text : "";
  int start = 0;
  while (start < value.GetLength()) {
    int end = value.Find(';', start);
    if (end < 0) end = value.GetLength();
    const CString segment = value.Mid(start, end - start);
    const int bar = segment.Find('|');
    if (bar > 0) {
      colors->Add(ParseColor(segment.Left(bar)));
      texts->Add(segment.Mid(bar + 1));
    } else {
      colors->Add(0);
      texts->Add(segment);
    }
    start = end + 1;
  }
  return static_cast<int>(texts->GetSize());
}

void CUGMultiColorType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int selected, int) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  RECT area = inner;
  UINT format = DT_NOPREFIX | DT_WORDBREAK;
  const short align = cell->GetAlignment();
  const int margin = TextMargin(m_ctrl);
  const bool split = (align & UG_ALIGNLEFT) && (align & UG_ALIGNRIGHT);
  if (split)
    area.left += margin;
  else
    format |= AlignArea(align, margin, &area);

  const CString text = cell->GetText() ? cell->GetText() : "";
  ParseSegments(text, &m_colors, &m_lines);
  const COLORREF back = BackColor(cell, selected);
  FillBack(dc, inner, back);
  CFont* oldFont = SelectCellFont(dc, m_ctrl, cell);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CString joined;
  for (int i = 0; i < m_lines.GetSize(); ++i) joined += m_lines[i];
  const int width = dc->GetTextExtent(joined).cx;
  const int lineHeight = dc->GetTextExtent("X").cy;

  if (m_lines.GetSize() == 0) {
    dc->SetTextColor(cell->GetTextColor());
    dc->DrawText(text, &area, format);
  }
  int lift = 0;
  for (int i = 0; i < m_lines.GetSize(); ++i) {
    CString segment = m_lines[i];
    RECT r = area;
    if (i == 0) {
      const LONG before = r.left;
      r.left -= 1;
      if (r.right - margin - before + 1 < width) DropLastChar(&segment);
    } else {
      if (i == 1) {
        if (split) {
          area.right -= margin;
          format = (format & ~(DT_CENTER)) | DT_RIGHT;
        }
        area.left = area.right - dc->GetTextExtent(segment).cx;
        lift = 1;
      }
      r = area;
    }
    r.top -= lift;
    if (align & UG_ALIGNVCENTER) {
      int lines = 1;
      for (int k = 0; k < segment.GetLength(); ++k) lines += segment[k] == '\n';
      r.top = r.top + (r.bottom - lines * lineHeight - r.top) / 2;
    }
    dc->SetTextColor(static_cast<COLORREF>(m_colors[i]));
    dc->DrawText(segment, &r, format);
  }
  dc->SetBkMode(oldMode);
  if (oldFont) dc->SelectObject(oldFont);
}

// ---- Inline font and colour tags ----------------------------------------------------

CUGMultiFontType::CUGMultiFontType() = default;
CUGMultiFontType::~CUGMultiFontType() { delete m_tagFont; }
LPCSTR CUGMultiFontType::GetName() { return "Multi-Font"; }
const UGID* CUGMultiFontType::GetUGID() { return &kMultiFontId; }

void CUGMultiFontType::OnDraw(CDC* dc, RECT* rect, int, LONG, CUGCell* cell, int selected, int current) {
  const int saved = dc->SaveDC();
  const CString text = cell->GetText() ? cell->GetText() : "";
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const bool high = selected || CurrentHighlighted(m_ctrl, current);
  const COLORREF back = high ? cell->GetHBackColor() : cell->GetBackColor();
  dc->SetTextColor(high ? cell->GetHTextColor() : cell->GetTextColor());
  dc->SetBkColor(back);
  RECT area = inner;
  if (cell->GetBitmap()) area.left += DrawBitmap(dc, cell->GetBitmap(), &inner, back);
  m_oldFont = SelectCellFont(dc, m_ctrl, cell);

  const CSize extent = dc->GetTextExtent(text);
  const short align = cell->GetAlignment();
  int x = area.left + 3, y = area.top + 1;
  if (align & UG_ALIGNCENTER)
    x = area.left + (area.right - area.left - extent.cx) / 2;
  else if (align & UG_ALIGNRIGHT)
    x = area.right - extent.cx - 3;
  if (align & UG_ALIGNVCENTER)
    y = area.top + (area.bottom - area.top - extent.cy) / 2;
  else if (align & UG_ALIGNBOTTOM)
    y = area.bottom - extent.cy - 1;

  CFont* before = dc->GetCurrentFont();
  bool first = true;
  const char* s = text;
  const int length = text.GetLength();
  for (int i = 0; i < length;) {
    if (s[i] == '<' && i + 1 < length && s[i + 1] == ':') {
      const int close = text.Find('>', i + 2);
      if (close < 0) break;
      CString tag = text.Mid(i + 2, close - i - 2);
      tag.MakeUpper();
      CStringArray parts;
      int start = 0;
      for (int commas = 0; commas < 29; ++commas) {
        const int comma = tag.Find(',', start);
        if (comma < 0) break;
        parts.Add(tag.Mid(start, comma - start));
        start = comma + 1;
      }
      parts.Add(tag.Mid(start));
      auto field = [&](int k, int fallback) {
        return k < parts.GetSize() && !parts[k].IsEmpty() ? std::atoi(parts[k]) : fallback;
      };
      if (!parts[0].IsEmpty() && parts[0][0] == 'F') {
        auto* font = new CFont;
        const CString face = parts.GetSize() > 1 ? parts[1] : CString("");
        if (font->CreateFont(field(2, 12), 0, 0, 0, field(3, 400), 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face)) {
          dc->SelectObject(font);
          delete m_tagFont;
          m_tagFont = font;
        } else {
          delete font;
        }
      } else if (!parts[0].IsEmpty() && parts[0][0] == 'C') {
        dc->SetTextColor(RGB(field(1, 255) & 0xFF, field(2, 255) & 0xFF, field(3, 255) & 0xFF));
      }
      i = close + 1;
      continue;
    }
    const int n = (::IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < length) ? 2 : 1;
    const UINT options = ETO_CLIPPED | (first ? ETO_OPAQUE : 0);
    dc->ExtTextOut(x, y, options, &inner, s + i, n, nullptr);
    first = false;
    x += dc->GetTextExtent(s + i, n).cx;
    i += n;
  }
  if (first) dc->ExtTextOut(inner.left, inner.top, ETO_OPAQUE, &inner, "", 0, nullptr);
  if (before) dc->SelectObject(before);
  if (m_oldFont) dc->SelectObject(m_oldFont);
  dc->RestoreDC(saved);
}

// ---- Font fitted to the width ---------------------------------------------------------

LPCSTR CUGAutoFontType::GetName() { return "Auto Font"; }
const UGID* CUGAutoFontType::GetUGID() { return &kAutoFontId; }

int CUGAutoFontType::FitHeight(CDC* dc, LPCSTR face, const CString& text, int width) {
  const int length = std::max(1, text.GetLength());
  if (width < 1) return 1;
  auto measure = [&](int height) {
    CFont font;
    font.CreateFont(height, 0, 0, 0, 600, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    CFont* old = dc->SelectObject(&font);
    const CSize size = dc->GetTextExtent(text);
    dc->SelectObject(old);
    return size;
  };
  int height = std::max(1, width / length + (width / length) / 2);
  const CSize first = measure(height);
  if (first.cx > 0) height = std::clamp(static_cast<int>(static_cast<double>(first.cy) / first.cx * width), 1, 499);
  int tried = height;
  if (measure(height).cx < width) {
    while (tried < 499 && measure(tried).cx < width) ++tried;
  } else {
    while (tried > 1 && measure(tried).cx > width) --tried;
  }
  return std::max(1, tried - 1);
}

void CUGAutoFontType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  CFont* cellFont = cell->GetFont();
  CFont* old = cellFont ? dc->SelectObject(cellFont) : nullptr;
  CFont fitted;
  const CString text = cell->GetText() ? cell->GetText() : "";
  if (!text.IsEmpty()) {
    double width = (inner.right - inner.left) - TextMargin(m_ctrl);
    if (dc->IsPrinting() && m_dScaleFactor > 0) width *= m_dScaleFactor;
    char face[LF_FACESIZE] = {};
    dc->GetTextFace(LF_FACESIZE, face);
    int height = FitHeight(dc, face, text, static_cast<int>(width));
    if (height > inner.bottom - inner.top) height = std::max<int>(2, inner.bottom - inner.top);
    if (fitted.CreateFont(height, 0, 0, 0, 600, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face)) {
      CFont* before = dc->SelectObject(&fitted);
      if (!old) old = before;
      cell->SetFont(nullptr);
      cell->ClearProperty(UGCELL_FONT_SET);
    }
  }
  DrawText(dc, &inner, 0, col, row, cell, selected, current);
  if (old) dc->SelectObject(old);
}

// ---- Captioned value ------------------------------------------------------------------

CUGLabeledType::CUGLabeledType() {
  m_captionFont.CreateFont(12, 0, 0, 0, 300, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
}
CUGLabeledType::~CUGLabeledType() = default;
LPCSTR CUGLabeledType::GetName() { return "Labeled"; }
const UGID* CUGLabeledType::GetUGID() { return &kLabeledId; }

int CUGLabeledType::GetEditArea(RECT* rect) {
  if (rect) rect->top += m_captionHeight;
  return 0;
}

void CUGLabeledType::OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) {
  RECT inner;
  DrawBorder(dc, rect, &inner, cell);
  const bool high = selected || CurrentHighlighted(m_ctrl, current);
  dc->SetBkColor(high ? cell->GetHBackColor() : cell->GetBackColor());
  RECT strip{inner.left, inner.top, inner.right, std::min<LONG>(inner.top + m_captionHeight, inner.bottom)};
  CFont* old = dc->SelectObject(&m_captionFont);
  dc->SetTextColor(m_captionColor);
  const CString label = cell->GetLabelText() ? cell->GetLabelText() : "";
  dc->ExtTextOut(strip.left + 1, strip.top, ETO_CLIPPED | ETO_OPAQUE, &strip, label, label.GetLength(), nullptr);
  if (old) dc->SelectObject(old);
  dc->SetTextColor(high ? cell->GetHTextColor() : cell->GetTextColor());
  RECT rest{inner.left, strip.bottom, inner.right, inner.bottom};
  if (rest.bottom > rest.top) DrawText(dc, &rest, 0, col, row, cell, selected, current);
}
