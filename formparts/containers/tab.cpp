/*
 * Keeps a list of tab pages, reads and writes it as XML, and paints it as a strip along one side
 * of the rectangle. The pointer array m_arItem owns the page records, and SetItemCount keeps its
 * size equal to m_nItemCount, so loading has to size the list before it fills it. Painting goes
 * from DrawObject to one of four painters. Each steps a single rectangle from tab to tab through
 * NextItemHorz or NextItemVert, so tabs must be visited in index order from 0.
 */
#include <algorithm>
#include <initializer_list>

#include "containers/ownelement.h"
#include "formparts/containers.h"
#include "platform/afxwin.h"

namespace formparts {
namespace {

// Length of a tab along the strip. A negative m_nItemMinLength makes each tab as long as its
// caption instead.
constexpr LONG kDefaultMinLength = 75;
// Size of a tab across the strip: its height at the top or bottom, its width at the left or right.
constexpr int kTabThickness = 17;
constexpr LONG kDefaultCount = 1;

constexpr COLORREF kSelectedHLight = RGB(252, 201, 201);
constexpr COLORREF kSelectedFill1 = RGB(232, 36, 36);
constexpr COLORREF kSelectedFill2 = RGB(195, 0, 0);
constexpr COLORREF kSelectedText = RGB(255, 255, 255);
constexpr COLORREF kSelectedEdge = RGB(0, 0, 0);
constexpr COLORREF kTabHLight = RGB(255, 255, 255);
constexpr COLORREF kTabFill1 = RGB(224, 224, 224);
constexpr COLORREF kTabFill2 = RGB(238, 238, 238);
constexpr COLORREF kTabText = RGB(67, 67, 67);
constexpr COLORREF kTabEdge = RGB(168, 168, 168);

// Escapement of the captions of a vertical strip: the text runs downward.
constexpr LONG kDownwardEscapement = -900;

// The look of one tab.
struct TabColours {
  // hlight is the line just inside the edge. fill1 is the upper half of a tab at the top or
  // bottom, and the half away from the page on a tab at the left or right; fill2 is the other
  // half.
  COLORREF hlight, fill1, fill2, text, edge;
  bool selected;
};

// Strokes through the points with a one-pixel solid pen of the colour.
void Stroke(CDC* pDC, COLORREF clr, std::initializer_list<CPoint> points) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* old = pDC->SelectObject(&pen);
  bool first = true;
  for (const CPoint& p : points) {
    if (first)
      pDC->MoveTo(p);
    else
      pDC->LineTo(p);
    first = false;
  }
  // The old pen goes back before the local one is destroyed, since GDI does not delete a pen that
  // is still selected.
  pDC->SelectObject(old);
}

// The page's caption: its title, or "Test<i + 1>".
CString Caption(_BASE_TAB* pPage, int nIndex) {
  // A null page is accepted because GetBaseTab returns null past the end of the list.
  if (pPage != nullptr && !pPage->strTitle.IsEmpty()) return pPage->strTitle;
  CString text;
  text.Format("Test%d", nIndex + 1);
  return text;
}

// The object's font (turned to run downward for a vertical strip) in the DC for one scope,
// with a transparent background.
class CaptionFont {
 public:
  // The font description is taken by value, so turning it here leaves the object's own font
  // unchanged.
  CaptionFont(CDC* pDC, LOGFONTA font, bool bDownward) : dc_(pDC) {
    if (bDownward) {
      // Angles are in tenths of a degree, so -900 is a quarter turn clockwise. GDI's compatible
      // graphics mode expects both fields to be equal.
      font.lfEscapement = kDownwardEscapement;
      font.lfOrientation = kDownwardEscapement;
    }
    font_.CreateFontIndirect(&font);
    old_ = pDC->SelectObject(&font_);
    // The destructor does not undo this mode; RestoreDC at the end of DrawObject does.
    pDC->SetBkMode(TRANSPARENT);
  }
  // Runs before the member font_ is destroyed, so the font is no longer selected when GDI deletes
  // it.
  ~CaptionFont() { dc_->SelectObject(old_); }

 private:
  CDC* dc_;
  CFont font_;
  CFont* old_;
};

}  // namespace

CBaseTab::CBaseTab() : m_nStyle(kTabTop), m_nItemCount(0), m_bItemDestroy(TRUE), m_nItemMinLength(kDefaultMinLength) {
  Clear();
}

CBaseTab::~CBaseTab() { DeletePages(); }

void CBaseTab::DeletePages() {
  // The array holds untyped pointers and deletes nothing itself. The cast is needed so that the
  // strings and colours of each record are released too.
  for (INT_PTR i = 0; i < m_arItem.GetSize(); ++i) delete static_cast<_BASE_TAB*>(m_arItem[i]);
  m_arItem.RemoveAll();
}

void CBaseTab::Clear() {
  CBaseObject::Clear();
  SetFixBkgnd(FALSE);
  m_nStyle = kTabTop;
  SetItemCount(kDefaultCount);
  m_bItemDestroy = TRUE;
  m_nItemMinLength = kDefaultMinLength;
}

CBaseObject* CBaseTab::CreateObject() { return new CBaseTab; }

// Keeps the array and the count in step. A negative count becomes 0, growth appends blank records,
// and shrinking deletes from the end: going from 3 to 1 deletes index 2, then 1, and page 0 keeps
// its content.
void CBaseTab::SetItemCount(LONG nCount) {
  m_nItemCount = std::max<LONG>(nCount, 0);
  while (m_arItem.GetSize() < m_nItemCount) m_arItem.Add(new _BASE_TAB);
  while (m_arItem.GetSize() > m_nItemCount) {
    const INT_PTR last = m_arItem.GetSize() - 1;
    delete static_cast<_BASE_TAB*>(m_arItem[last]);
    m_arItem.RemoveAt(last);
  }
}

// A negative index raises MFC's invalid argument exception, while one past the end gives null,
// which Caption and ColoursOf both accept.
_BASE_TAB* CBaseTab::GetBaseTab(LONG nIndex) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  return nIndex < m_arItem.GetSize() ? static_cast<_BASE_TAB*>(m_arItem[nIndex]) : nullptr;
}

void CBaseTab::Copy(CBaseObject* pSource) {
  auto* source = CopyBaseFrom<CBaseTab>(pSource);
  if (source == nullptr) return;
  m_nStyle = source->m_nStyle;
  // Has to come before CopyBaseTab, which fills existing records and adds none.
  SetItemCount(source->m_nItemCount);
  m_bItemDestroy = source->m_bItemDestroy;
  m_nItemMinLength = source->m_nItemMinLength;
  CopyBaseTab(&source->m_arItem);
}

void CBaseTab::CopyBaseTab(CPtrArray* pSource) {
  // Copying the list onto itself must stop here, because the loop empties the target's colours
  // before it reads the source's.
  if (pSource == nullptr || pSource == &m_arItem) return;
  const INT_PTR count = std::min(pSource->GetSize(), m_arItem.GetSize());
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* from = static_cast<const _BASE_TAB*>(pSource->GetAt(i));
    auto* to = static_cast<_BASE_TAB*>(m_arItem[i]);
    to->strTitle = from->strTitle;
    to->strScreen = from->strScreen;
    // Emptied first so that a source page without colours leaves the target without any. The
    // values are copied one by one, and the two tabs share no record.
    to->arColor.RemoveAll();
    if (from->arColor.GetSize() == 0) continue;
    to->arColor.SetSize(from->arColor.GetSize());
    for (INT_PTR c = 0; c < from->arColor.GetSize(); ++c) to->arColor[c] = from->arColor[c];
  }
}

// ColoursOf asks for these only when the selected page has fewer than three colours of its own.
void CBaseTab::GetDefSelectColor(COLORREF& clrHLight, COLORREF& clrFill1, COLORREF& clrFill2) {
  clrHLight = kSelectedHLight;
  clrFill1 = kSelectedFill1;
  clrFill2 = kSelectedFill2;
}

// The painters compare this with each index, so with this result the first tab gets the selected
// look.
int CBaseTab::GetCurSel() { return 0; }

// Moves the rectangle on to the next tab: the old right side becomes the new left, and only right
// and top are used as input. With right at 2 and a length of 75 the tab spans 2 to 77, and the
// next call gives 77 to 152.
void CBaseTab::GetItemRectHorz(int, CRect& rect, int nLength) {
  rect.left = rect.right;
  rect.bottom = rect.top + kTabThickness;
  rect.right = rect.left + nLength;
}

// The same step downward: the old bottom becomes the new top, and only bottom and left are used as
// input.
void CBaseTab::GetItemRectVert(int, CRect& rect, int nLength) {
  rect.top = rect.bottom;
  rect.right = rect.left + kTabThickness;
  rect.bottom = rect.top + nLength;
}

// ---- Reading and writing ----------------------------------------------------------------------

void CBaseTab::LoadObject(IXMLDOMElementPtr pElement) {
  // Children are handled in document order, so Property has to precede TabEX: LoadPages accepts no
  // more pages than there are records. Children with other names are skipped.
  ForEachOwnChild(pElement, [this](IXMLDOMElementPtr child) {
    if (IsChildNamed(child, "Rect"))
      LoadOwnRect(*this, child);
    else if (IsChildNamed(child, "Property"))
      LoadProperty(child);
    else if (IsChildNamed(child, "TabEX"))
      LoadPages(child);
  });
}

void CBaseTab::LoadProperty(IXMLDOMElementPtr p) {
  m_nStyle = ReadRequiredLong(p, "Style");
  m_bItemDestroy = ReadRequiredLong(p, "ItemDestroy");
  m_nItemMinLength = ReadRequiredLong(p, "MinLength");
  SetBorderStyle(ReadRequiredLong(p, "Border"));
  const LONG count = ReadRequiredLong(p, "Count");
  // Checked before SetItemCount, which allocates a record for each page counted. Both 0 and
  // kMaxTabItems are accepted.
  if (count < 0 || count > kMaxTabItems) {
    CString why;
    why.Format("attribute Count \"%ld\" is outside 0 to %ld", static_cast<long>(count),
               static_cast<long>(kMaxTabItems));
    ThrowFormError(E_INVALIDARG, p, why);
  }
  SetItemCount(count);
  SetName(ReadRequiredText(p, "Name"));
  SetCtrlID(ReadRequiredLong(p, "ID"));
  SetEventKey(ReadText(p, "EKey", ""));
}

void CBaseTab::LoadPages(IXMLDOMElementPtr pTabEX) {
  LONG index = 0;
  ForEachOwnChild(pTabEX, [this, &index](IXMLDOMElementPtr page) {
    // Pages are matched to records by position, whatever their element name. With a Count of 2 the
    // third child has index 2, finds no record and raises "page 3 is beyond the 2 of Count". Fewer
    // pages than Count are accepted.
    _BASE_TAB* record = index < m_arItem.GetSize() ? static_cast<_BASE_TAB*>(m_arItem[index]) : nullptr;
    if (record == nullptr) {
      CString why;
      why.Format("page %ld is beyond the %ld of Count", static_cast<long>(index + 1),
                 static_cast<long>(m_arItem.GetSize()));
      ThrowFormError(E_INVALIDARG, page, why);
    }
    record->strTitle = ReadRequiredText(page, "Title");
    record->strScreen = ReadRequiredText(page, "Screen");
    if (ReadRequiredLong(page, "FixClr") != 0) {
      // The array must have its size before the assignments, because indexing does not make it
      // grow.
      record->arColor.SetSize(3);
      record->arColor[0] = ReadRequiredULong(page, "clrHLight");
      record->arColor[1] = ReadRequiredULong(page, "clrLight");
      record->arColor[2] = ReadRequiredULong(page, "clrDark");
    }
    ++index;
  });
}

void CBaseTab::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  if (pElement == nullptr || pDocument == nullptr) _com_issue_error(E_POINTER);
  WriteText(pElement, "Type", "Tab");
  SaveOwnRect(*this, pElement, pDocument);

  IXMLDOMElementPtr p = pDocument->createElement("Property");
  WriteLong(p, "Style", m_nStyle);
  WriteLong(p, "ItemDestroy", m_bItemDestroy);
  WriteLong(p, "MinLength", m_nItemMinLength);
  WriteLong(p, "Border", GetBorderStyle());
  // Equals the number of pages written below, so LoadPages finds a record for each of them.
  WriteLong(p, "Count", m_nItemCount);
  WriteText(p, "Name", GetName());
  WriteLong(p, "ID", GetCtrlID());
  WriteText(p, "EKey", GetEventKey());
  pElement->appendChild(p);

  // Written after Property because LoadObject needs the count before the pages.
  IXMLDOMElementPtr pages = pDocument->createElement("TabEX");
  for (INT_PTR i = 0; i < m_arItem.GetSize(); ++i) {
    const auto* record = static_cast<const _BASE_TAB*>(m_arItem[i]);
    IXMLDOMElementPtr page = pDocument->createElement("BaseTab");
    WriteText(page, "Title", record->strTitle);
    WriteText(page, "Screen", record->strScreen);
    // A list of fewer than three colours is not a page's own colours: drawing ignores it.
    const bool ownColours = record->arColor.GetSize() >= 3;
    // LoadPages requires all three colour attributes when this is not 0, so the flag and the
    // colours must be written together.
    WriteLong(page, "FixClr", ownColours ? 1 : 0);
    if (ownColours) {
      // The order is that of ColoursOf: index 0 is the highlight, 1 is fill1 and 2 is fill2.
      WriteULong(page, "clrHLight", record->arColor[0]);
      WriteULong(page, "clrLight", record->arColor[1]);
      WriteULong(page, "clrDark", record->arColor[2]);
    }
    pages->appendChild(page);
  }
  pElement->appendChild(pages);
}

// ---- Drawing ------------------------------------------------------------------------------------

void CBaseTab::DrawObject(CDC* pDC, CRect rect) {
  // The painters change the clip region, text colour and background mode; RestoreDC below puts
  // them all back.
  const int saved = pDC->SaveDC();
  POINT origin{0, 0};
  ::GetWindowOrgEx(pDC->m_hAttribDC, &origin);
  CRect device(rect);
  // A clip region is in device coordinates while rect is logical, so the window origin is taken
  // off. With the origin at (10, 20), a rectangle (15, 25, 115, 75) becomes (5, 5, 105, 55), then
  // (4, 4, 106, 56) after the inflation.
  device.OffsetRect(-origin.x, -origin.y);
  device.InflateRect(1, 1);
  CRgn clip;
  clip.CreateRectRgnIndirect(&device);
  // The painters do not check whether a tab still fits, so this clip is what cuts off a strip
  // longer than the object. GDI keeps its own copy of the region, which lets clip be deleted
  // before the DC is restored.
  pDC->SelectClipRgn(&clip);

  switch (m_nStyle) {
    case kTabTop:
      DrawTop(pDC, rect);
      break;
    case kTabLeft:
      DrawLeft(pDC, rect);
      break;
    case kTabBottom:
      DrawBottom(pDC, rect);
      break;
    case kTabRight:
      DrawRight(pDC, rect);
      break;
    // An unknown style paints nothing, but the DC is still restored.
    default:
      break;
  }

  pDC->SelectStockObject(ANSI_VAR_FONT);
  clip.DeleteObject();
  pDC->RestoreDC(saved);
}

namespace {

// The frame around the pages, drawn when the tab has a border style.
void DrawPageFrame(CDC* pDC, const CRect& rect, int nBorderStyle) {
  if (nBorderStyle == 0) return;
  const COLORREF frame = ::GetSysColor(COLOR_WINDOWTEXT);
  pDC->Draw3dRect(rect, frame, frame);
}

// The colours of tab i: the page's own three when selected and it has them, else the
// hook's defaults; the grey look when not selected.
TabColours ColoursOf(CBaseTab& tab, _BASE_TAB* pPage, bool bSelected) {
  if (!bSelected) return {kTabHLight, kTabFill1, kTabFill2, kTabText, kTabEdge, false};
  TabColours c{0, 0, 0, kSelectedText, kSelectedEdge, true};
  // The same limit of three as in SaveObject, so a shorter list is neither drawn nor saved.
  if (pPage != nullptr && pPage->arColor.GetSize() >= 3) {
    c.hlight = pPage->arColor[0];
    c.fill1 = pPage->arColor[1];
    c.fill2 = pPage->arColor[2];
  } else {
    tab.GetDefSelectColor(c.hlight, c.fill1, c.fill2);
  }
  return c;
}

// A caption twice, the second one pixel left of the first.
void DrawCaptionTwice(CDC* pDC, const CString& caption, CRect rect) {
  pDC->DrawText(caption, &rect, DT_SINGLELINE | DT_VCENTER);
  // The second pass thickens the strokes by one pixel. rect is a copy, so the caller's rectangle
  // does not move.
  rect.OffsetRect(-1, 0);
  pDC->DrawText(caption, &rect, DT_SINGLELINE | DT_VCENTER);
}

}  // namespace

// Steps rc to tab i and measures its caption, so the caption font must already be selected. The
// returned start is the true left side; rc.left is then set 2 back so that the outline overlaps
// the tab before. With rc.right at 2 and a length of 75, the first tab has start 2 and rc 0 to 77,
// the second start 77 and rc 75 to 152.
CBaseTab::HorzTabItem CBaseTab::NextItemHorz(CDC* pDC, int i, CRect& rc) {
  _BASE_TAB* page = GetBaseTab(i);
  const CString caption = Caption(page, i);
  const CSize extent = pDC->GetTextExtent(caption);
  // A length of 0 or more is used exactly, even when the caption is longer.
  GetItemRectHorz(i, rc, m_nItemMinLength < 0 ? extent.cx : m_nItemMinLength);
  const int start = rc.left;
  rc.left = start - 2;
  return {page, caption, start, extent};
}

// The vertical form of NextItemHorz. The text length is an estimate, the caption's length times
// the width of a "9": five characters at 7 pixels give 35. The painters use the height of that "9"
// as the text height.
CBaseTab::VertTabItem CBaseTab::NextItemVert(CDC* pDC, int i, CRect& rc) {
  const CSize nine = pDC->GetTextExtent("9", 1);
  _BASE_TAB* page = GetBaseTab(i);
  const CString caption = Caption(page, i);
  const int textLength = caption.GetLength() * nine.cx;
  const int length = m_nItemMinLength < 0 ? textLength : m_nItemMinLength;
  GetItemRectVert(i, rc, length);
  const int start = rc.top;
  rc.top = start - 2;
  return {page, caption, start, textLength, length, nine};
}

void CBaseTab::DrawTop(CDC* pDC, CRect rect) {
  CRect probe(0, 0, 0, 0);
  // A tab of length 0 reveals the thickness, so the page line S follows whatever GetItemRectHorz
  // sets.
  GetItemRectHorz(0, probe, 0);
  const int h = probe.Height();
  const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const int S = T + h + 3;
  pDC->FillSolidRect(L, T, R - L, S - T, GetFaceColor());
  pDC->MoveTo(L, S);
  pDC->LineTo(R, S);

  // An empty tab at L + 2, from which the first step starts. The overlap of 2 then puts the first
  // outline exactly at L.
  CRect rc(L + 2, T, L + 2, T + h + 2);
  CaptionFont font(pDC, m_logFont, false);
  const int selected = GetCurSel();
  for (int i = 0; i < m_nItemCount; ++i) {
    const auto [page, caption, x0, extent] = NextItemHorz(pDC, i, rc);

    const TabColours c = ColoursOf(*this, page, i == selected);
    // Where the two fills meet. With rc.top at 0 and S at 20 this is 17 / 2 + 2 = 10, so fill1
    // covers rows 2 to 9 and fill2 starts at row 10.
    const int m = (S - rc.top - 3) / 2 + rc.top + 2;
    pDC->FillSolidRect(CRect(x0, rc.top + 2, rc.right, m), c.fill1);
    // For the selected tab the fill also covers row S, where the line to the page has been drawn.
    pDC->FillSolidRect(CRect(x0, m, rc.right, c.selected ? S + 1 : S), c.fill2);

    // The fills have square corners. These strokes give the pixels outside the slanted corner the
    // face colour again, so they must follow the fills and precede the edge.
    Stroke(pDC, GetFaceColor(), {CPoint(rc.right - 1, rc.top + 3), CPoint(rc.right - 1, rc.top + 1)});
    Stroke(pDC, GetFaceColor(), {CPoint(rc.right - 2, rc.top + 2), CPoint(rc.right - 2, rc.top + 1)});
    Stroke(pDC, c.hlight,
           {CPoint(rc.left + 1, S - 1), CPoint(rc.left + 1, rc.top + 1), CPoint(rc.right - 4, rc.top + 1)});
    Stroke(pDC, c.edge,
           {CPoint(rc.left, S), CPoint(rc.left, rc.top), CPoint(rc.right - 5, rc.top), CPoint(rc.right, rc.top + 5),
            CPoint(rc.right, S)});

    pDC->SetTextColor(c.text);
    // Centres the caption in the tab: with rc from 0 to 77 and a text 33 wide, it starts at 22 + 1
    // = 23.
    DrawCaptionTwice(pDC, caption,
                     CRect(rc.left + (rc.right - extent.cx - rc.left) / 2 + 1,
                           rc.top + (rc.bottom - extent.cy - rc.top) / 2 + 2, rc.right, rc.bottom));
  }
  DrawPageFrame(pDC, CRect(L, S, R, B), GetBorderStyle());
}

void CBaseTab::DrawBottom(CDC* pDC, CRect rect) {
  CRect probe(0, 0, 0, 0);
  GetItemRectHorz(0, probe, 0);
  const int h = probe.Height();
  const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const int S = B - h - 3;
  pDC->FillSolidRect(L, S, R - L, B - S, GetFaceColor());
  pDC->MoveTo(L, S);
  pDC->LineTo(R, S);

  CRect rc(L + 2, S, L + 2, B - 1);
  CaptionFont font(pDC, m_logFont, false);
  const int selected = GetCurSel();
  for (int i = 0; i < m_nItemCount; ++i) {
    const auto [page, caption, x0, extent] = NextItemHorz(pDC, i, rc);
    // rc carries over to the next step, so this also moves the following tabs. At a length of 75
    // the first tab ends at 79 instead of 77, and the second starts there.
    rc.right += 2;

    const TabColours c = ColoursOf(*this, page, i == selected);
    // With S at 80 and rc.bottom at 97 the fills meet at 82 + 13 / 2 = 88.
    const int m = S + 2 + (rc.bottom - 1 - S - 3) / 2;
    pDC->FillSolidRect(CRect(x0, S + 2, rc.right, m), c.fill1);
    pDC->FillSolidRect(CRect(x0, m, rc.right, rc.bottom), c.fill2);

    Stroke(pDC, GetFaceColor(),
           {CPoint(rc.right - 1, rc.bottom - 3), CPoint(rc.right - 1, rc.bottom - 1),
            CPoint(rc.right - 4, rc.bottom - 1), CPoint(rc.right - 1, rc.bottom - 3)});
    Stroke(pDC, c.hlight,
           {CPoint(rc.right - 1, S + 1), CPoint(rc.left + 1, S + 1), CPoint(rc.left + 1, rc.bottom - 1)});
    Stroke(pDC, c.edge,
           {CPoint(rc.left, S), CPoint(rc.left, rc.bottom), CPoint(rc.right - 5, rc.bottom),
            CPoint(rc.right, rc.bottom - 5), CPoint(rc.right, S)});

    pDC->SetTextColor(c.text);
    DrawCaptionTwice(pDC, caption,
                     CRect(rc.left + (rc.right - extent.cx - rc.left) / 2 + 1,
                           rc.top + (rc.bottom - extent.cy - rc.top) / 2 + 1, rc.right, rc.bottom));
  }
  // The bottom of a rectangle is exclusive, so S + 1 puts the lower frame line on row S.
  DrawPageFrame(pDC, CRect(L, T, R, S + 1), GetBorderStyle());
}

void CBaseTab::DrawLeft(CDC* pDC, CRect rect) {
  CRect probe(0, 0, 0, 0);
  GetItemRectVert(0, probe, 0);
  const int h = probe.Width();
  const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const int S = L + h + 2;
  pDC->FillSolidRect(L, T, S - L, B - T, GetFaceColor());
  pDC->MoveTo(S, T);
  pDC->LineTo(S, B);

  // Only left and bottom matter here; GetItemRectVert works out the other two sides.
  CRect rc(L, T + 2, L + h + 1, T + 2);
  CaptionFont font(pDC, m_logFont, true);
  const int selected = GetCurSel();
  for (int i = 0; i < m_nItemCount; ++i) {
    const auto [page, caption, t0, textLength, length, nine] = NextItemVert(pDC, i, rc);

    const TabColours c = ColoursOf(*this, page, i == selected);
    const int m = rc.left + 2 + (S - rc.left - 2 - 3) / 2;
    pDC->FillSolidRect(CRect(rc.left + 2, t0, m, rc.bottom), c.fill1);
    // Begins at rc.top, two rows above fill1, and for the selected tab also covers column S.
    pDC->FillSolidRect(CRect(m, t0 - 2, c.selected ? S + 1 : S, rc.bottom), c.fill2);

    Stroke(
        pDC, GetFaceColor(),
        {CPoint(rc.left + 3, rc.bottom - 1), CPoint(rc.left + 2, rc.bottom - 1), CPoint(rc.left + 2, rc.bottom - 3)});
    Stroke(pDC, c.hlight,
           {CPoint(S - 1, rc.top + 1), CPoint(rc.left + 1, rc.top + 1), CPoint(rc.left + 1, rc.bottom - 4)});
    Stroke(pDC, c.edge,
           {CPoint(S, rc.top), CPoint(rc.left, rc.top), CPoint(rc.left, rc.bottom - 5), CPoint(rc.left + 5, rc.bottom),
            CPoint(S, rc.bottom)});

    pDC->SetTextColor(c.text);
    // Centres the estimated text along the tab: a length of 75 and a text of 35 start it 21 below
    // rc.top.
    const int v = rc.top + (length - textLength) / 2 + 1;
    // Text turned downward extends to the left of its origin, so u is its right side. With rc from
    // 0 to 17 and a text height of 13, u is 17 - 4 / 2 = 15 and the text fills 2 to 15.
    const int u = rc.right - (rc.right - nine.cy - rc.left) / 2;
    pDC->TextOut(u + 1, v, caption);
    pDC->TextOut(u, v, caption);
  }
  DrawPageFrame(pDC, CRect(S, T, R, B), GetBorderStyle());
}

void CBaseTab::DrawRight(CDC* pDC, CRect rect) {
  CRect probe(0, 0, 0, 0);
  GetItemRectVert(0, probe, 0);
  const int h = probe.Width();
  const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
  const int S = R - h - 2;
  pDC->FillSolidRect(S, T, R - S, B - T, GetFaceColor());
  pDC->MoveTo(S, T);
  pDC->LineTo(S, B);

  CRect rc(S, T + 2, R - 1, T + 2);
  CaptionFont font(pDC, m_logFont, true);
  const int selected = GetCurSel();
  for (int i = 0; i < m_nItemCount; ++i) {
    const auto [page, caption, t0, textLength, length, nine] = NextItemVert(pDC, i, rc);

    const TabColours c = ColoursOf(*this, page, i == selected);
    const int m = S + 1 + (rc.right - S - 1 - 3) / 2;
    // The fills change places compared with DrawLeft because the page is now on the left: fill2
    // stays next to it.
    pDC->FillSolidRect(CRect(S + 1, t0, m, rc.bottom), c.fill2);
    pDC->FillSolidRect(CRect(m, t0 - 2, rc.right, rc.bottom), c.fill1);

    Stroke(pDC, GetFaceColor(),
           {CPoint(rc.right - 1, rc.bottom - 3), CPoint(rc.right - 1, rc.bottom - 1),
            CPoint(rc.right - 4, rc.bottom - 1), CPoint(rc.right - 1, rc.bottom - 3)});
    Stroke(pDC, c.hlight,
           {CPoint(S + 1, rc.top + 1), CPoint(rc.right - 1, rc.top + 1), CPoint(rc.right - 1, rc.bottom - 4)});
    Stroke(pDC, c.edge,
           {CPoint(S, rc.top), CPoint(rc.right, rc.top), CPoint(rc.right, rc.bottom - 5),
            CPoint(rc.right - 5, rc.bottom), CPoint(S, rc.bottom)});

    pDC->SetTextColor(c.text);
    const int v = rc.top + (length - textLength) / 2 + 1;
    // Measured from S, which is also rc.left here: with S at 81, rc.right at 98 and a height of
    // 13, u is 96.
    const int u = rc.right - (rc.right - nine.cy - S) / 2;
    pDC->TextOut(u, v, caption);
    pDC->TextOut(u - 1, v, caption);
  }
  // The right side is exclusive, so the frame's right line falls on column S.
  DrawPageFrame(pDC, CRect(L, T, S + 1, B), GetBorderStyle());
}

}  // namespace formparts
