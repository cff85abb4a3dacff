// The strategy editor's member completion, its list's painting and tips, and the word tip.
#include "controls/spotsyntaxedit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/end_to_end_watch.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "panes/scriptobjectpane.h"
#include "tables/referencetables.h"
#include "toolkitpro.h"
#include "toolkitpro/xtpdraw.h"

namespace autostudio {

namespace syntax_completion {

// Turns the word before a member operator into a completion list, paints that list and shows tips
// for its entries, and also runs a separate pop-up tip for words. FillCompletion resolves the word
// to a class and gives the completion window both the entries and the class. The hit test then
// finds the member under the mouse in that class and leaves it in the tip object, whose measuring
// and drawing read it from there. The word tip shares just the gradient and border, and is driven
// by ShowTip and a timer.
constexpr COLORREF kTipTop = RGB(255, 212, 151);
constexpr COLORREF kTipBottom = RGB(255, 242, 200);
constexpr COLORREF kTipBorder = RGB(0, 0, 128);
constexpr char kWordTipClass[] = "CodejockSEToolTip";
constexpr char kParameters[] = "Parameters";

// The tip windows' look: the gradient from top to bottom and the dark blue border.
void FillTip(CDC* pDC, const CRect& rc) {
  XTPDrawHelpers()->GradientFill(pDC, &rc, kTipTop, kTipBottom, FALSE);
  pDC->Draw3dRect(&rc, kTipBorder, kTipBorder);
}

// Characters of a system code page text (a double-byte or four-byte character counts once).
int CharacterCount(const CString& text) {
  // The loop steps by whole characters, so an ASCII letter followed by a two-byte character is
  // three bytes and counts 2. A lead byte cut off at the end still counts once, as the step past
  // the end stops the loop.
  int count = 0;
  for (int i = 0; i < text.GetLength(); ++count) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x81) {
      ++i;
    } else if (i + 1 < text.GetLength() && static_cast<unsigned char>(text[i + 1]) >= 0x30 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x39) {
      // A digit as second byte marks a four-byte GB18030 character; the second byte of a two-byte
      // one is 0x40 or higher.
      i += 4;
    } else {
      i += 2;
    }
  }
  return count;
}

// An entry into a list kept in collation order; a text already listed is dropped.
void InsertSorted(std::vector<XTP_EDIT_ACDATA>& list, int nIcon, const CString& text) {
  // The search and the duplicate test below must use the same flags, or lower_bound could stop
  // beside an equal entry and miss it. Case still counts, while full-width and half-width forms
  // compare as equal.
  auto less = [](const XTP_EDIT_ACDATA& entry, const CString& value) {
    return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, entry.m_strText, -1, value, -1) ==
           CSTR_LESS_THAN;
  };
  auto at = std::lower_bound(list.begin(), list.end(), text, less);
  // The entry already present wins, with its icon, so the order in which the caller inserts
  // matters.
  if (at != list.end() &&
      ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, at->m_strText, -1, text, -1) == CSTR_EQUAL)
    return;
  XTP_EDIT_ACDATA entry;
  entry.m_nIcon = nIcon;
  entry.m_strText = text;
  list.insert(at, entry);
}

const SPOT_MEMBER_INFO* FindMember(const std::vector<SPOT_MEMBER_INFO>& members, const CString& name) {
  for (const SPOT_MEMBER_INFO& member : members)
    if (member.strName == name) return &member;
  return nullptr;
}

// The parameter list a tip shows: a method's first prototype, a property's parameters.
const SpotParameterList* TipParameters(const SPOT_MEMBER_INFO& member) {
  // Null stands for no list at all, which makes Layout leave out the heading too; further
  // prototypes of a method are not shown.
  if (member.nKind == kMemberMethod) return member.arPrototypes.empty() ? nullptr : &member.arPrototypes.front();
  return member.arParameters.empty() ? nullptr : &member.arParameters;
}

UINT TextFlags(const CWnd* pWnd) {
  UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
  // A right-to-left window gets its text aligned and read from the right.
  if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr && (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
    flags |= DT_RIGHT | DT_RTLREADING;
  return flags;
}

}  // namespace syntax_completion

using namespace syntax_completion;

// ---- Edit control ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CSpotSyntaxEditCtrl, CXTPSyntaxEditCtrl)

CSpotSyntaxEditCtrl::CSpotSyntaxEditCtrl() { SetAutoCompleteWnd(new CSpotSyntaxAutoCompleteWnd); }

// The cast relies on the constructor having installed a window of this class; installing another
// type would break it.
CSpotSyntaxAutoCompleteWnd* CSpotSyntaxEditCtrl::GetSpotCompletion() const {
  return static_cast<CSpotSyntaxAutoCompleteWnd*>(GetAutoCompleteWnd());
}

BOOL CSpotSyntaxEditCtrl::FillCompletion(const CString& strWord) {
  // Each failure returns before the list is touched, so the former entries and class stay paired.
  const CMainFrame* main = CMainFrame::Get();
  CSpotSyntaxAutoCompleteWnd* list = GetSpotCompletion();
  if (main == nullptr || list == nullptr) return FALSE;
  // A script object's name stands for its class; the objects a strategy file leaves out
  // are not looked at.
  CString className = strWord;
  // Outside a child frame the word is tried as a class name alone.
  if (auto* frame = DYNAMIC_DOWNCAST(CChildFrame, GetParentFrame())) {
    const bool noOptionTable = main->GetOptionTable().GetCount() == 0;
    // The first object is left out in any case, and up to two more depending on the frame's data.
    // With both values at 1 and no option table loaded, skipped is 3 and the search starts at
    // objects[3].
    const size_t skipped = 1 + (frame->m_nOptionData == 1 && noOptionTable ? 1 : 0) + (frame->m_nReferenceData == 1 ? 1 : 0);
    const auto& objects = frame->GetObjects();
    // The loop does not stop at a match, so the last object of that name decides the class.
    for (size_t i = skipped; i < objects.size(); ++i)
      if (objects[i]->GetName() == strWord) className = objects[i]->GetClassName();
  }
  const CObjectInfoTable& info = main->GetObjectInfo();
  const SPOT_OBJECT_INFO* found = nullptr;
  for (int i = 0; i < info.GetObjectCount() && found == nullptr; ++i)
    if (info.GetObject(i).strName == className) found = &info.GetObject(i);
  if (found == nullptr) return FALSE;
  std::vector<XTP_EDIT_ACDATA> entries;
  int longest = 0;
  // Properties go in before methods, so a name found in both keeps the property glyph.
  // OnToolHitTest looks in the same order and shows the matching comment.
  for (const SPOT_MEMBER_INFO& member : found->arProperties) {
    InsertSorted(entries, CXTPSyntaxEditAutoCompleteWnd::kGlyphProperty, member.strName);
    longest = std::max(longest, CharacterCount(member.strName));
  }
  for (const SPOT_MEMBER_INFO& member : found->arMethods) {
    InsertSorted(entries, CXTPSyntaxEditAutoCompleteWnd::kGlyphMethod, member.strName);
    longest = std::max(longest, CharacterCount(member.strName));
  }
  list->SetList(entries);
  // The width is estimated from the character count, not measured: a longest name of 10 characters
  // gives 10 * 9 + 36 = 126.
  list->SetWndWidth(longest * 9 + 36);
  // Just the pointer is kept, so the object information must stay in place while the completion
  // window can still use it.
  list->SetClass(found);
  return TRUE;
}

// ---- Completion window -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpotSyntaxAutoCompleteWnd, CXTPSyntaxEditAutoCompleteWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSpotSyntaxAutoCompleteWnd::CSpotSyntaxAutoCompleteWnd() : m_pToolTipContext(std::make_unique<CXTPToolTipContext>()) {
  // The raw pointer is kept for setting the member later; SetToolTip hands the object to the
  // context, so it must not be deleted here.
  m_pTip = new CSpotSyntaxTooltipContext(m_pToolTipContext.get());
  m_pToolTipContext->SetToolTip(m_pTip);
  m_pToolTipContext->SetStyle(4);
  // These negative margins enter the sums in Layout and GetToolSize; a change here alters the wrap
  // width and the tip's size.
  m_pToolTipContext->SetMargin(CRect(-3, -3, -3, -3));
  m_pToolTipContext->ShowTitleAndDescription(TRUE);
  m_pToolTipContext->ModifyToolTipStyle(0, 0x4000);
}

CSpotSyntaxAutoCompleteWnd::~CSpotSyntaxAutoCompleteWnd() = default;

BOOL CSpotSyntaxAutoCompleteWnd::Create(CXTPSyntaxEditCtrl* pParentWnd) {
  return CXTPSyntaxEditAutoCompleteWnd::Create(pParentWnd);
}

BOOL CSpotSyntaxAutoCompleteWnd::Open(CPoint ptTopLeft) {
  // The row rectangles are read after the base class has opened the window; a failed opening
  // reports nothing.
  if (!CXTPSyntaxEditAutoCompleteWnd::Open(ptTopLeft)) return FALSE;
  // The class and where the first row is on the screen, for end-to-end runs.
  if (m_pClass != nullptr && !GetRowRects().empty()) {
    CPoint first = GetRowRects().front().CenterPoint();
    ClientToScreen(&first);
    // The report reads class, number of entries, x and y, such as "Chart 12 640 305".
    CString where;
    where.Format("%s %d %d %d", m_pClass->strName.GetString(), static_cast<int>(GetList().size()), first.x, first.y);
    WatchStrategy("completion-list", where);
  }
  return TRUE;
}

void CSpotSyntaxAutoCompleteWnd::Close() {
  // The tip belongs to a row of this list, so it goes before the list does.
  m_pToolTipContext->CancelToolTips();
  CXTPSyntaxEditAutoCompleteWnd::Close();
}

BOOL CSpotSyntaxAutoCompleteWnd::PreTranslateMessage(MSG* pMsg) {
  // Passing the messages on lets the tip context follow the mouse and ask OnToolHitTest; whether a
  // message is consumed is left to the base class.
  if (pMsg != nullptr) m_pToolTipContext->FilterToolTipMessage(this, pMsg->message, pMsg->wParam, pMsg->lParam);
  return CXTPSyntaxEditAutoCompleteWnd::PreTranslateMessage(pMsg);
}

INT_PTR CSpotSyntaxAutoCompleteWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
  const std::vector<CRect>& rows = GetRowRects();
  int row = -1;
  for (size_t i = 0; i < rows.size() && row < 0; ++i)
    if (rows[i].PtInRect(point)) row = static_cast<int>(i);
  // Rows count from the top of the window and entries from the top of the list: with 5 as first
  // visible, row 2 is entry 7. A row beyond the last entry counts as a miss.
  const int entry = row >= 0 ? GetFirstVisible() + row : -1;
  if (entry < 0 || entry >= static_cast<int>(GetList().size())) return -1;
  if (pTI == nullptr) return row;
  pTI->hwnd = m_hWnd;
  pTI->uId = static_cast<UINT_PTR>(row);
  pTI->rect = rows[static_cast<size_t>(row)];
  // The title and description exist only in the larger structure, so cbSize is checked before the
  // cast.
  auto* extended = pTI->cbSize >= sizeof(XTP_TOOLTIP_TOOLINFO_EX) ? static_cast<XTP_TOOLTIP_TOOLINFO_EX*>(pTI) : nullptr;
  // Cleared first, so that a row without a known member cannot show the previous one's tip:
  // GetToolSize returns an empty size for null.
  m_pTip->m_pMember = nullptr;
  if (m_pClass == nullptr) return row;
  const CString name = GetList()[static_cast<size_t>(entry)].m_strText;
  CString title, description;
  if (const SPOT_MEMBER_INFO* property = FindMember(m_pClass->arProperties, name)) {
    title = name;
    description = property->strComment;
    m_pTip->m_pMember = property;
  } else if (const SPOT_MEMBER_INFO* method = FindMember(m_pClass->arMethods, name)) {
    title = name;
    // The result is the comment, a blank line, the heading, then one "name(type) - comment" line
    // for each parameter of the first prototype.
    description.Format("%s\n\n", method->strComment.GetString());
    description += "Parameters\n";
    if (!method->arPrototypes.empty())
      for (const SPOT_PARAMETER_INFO& parameter : method->arPrototypes.front()) {
        CString line;
        line.Format("%s(%s) - %s\n", parameter.strName.GetString(),
                    CScriptObjectPane::GetTypeDisplayName(parameter.strType).GetString(), parameter.strComment.GetString());
        description += line;
      }
    description.TrimRight();
    m_pTip->m_pMember = method;
  } else {
    return row;  // no tip
  }
  CString text;
  text.Format("%s.%s", m_pClass->strName.GetString(), name.GetString());
  // By the OnToolHitTest convention the receiver releases this text with free, so it must come
  // from malloc and not from new or the local string. The extra byte holds the terminating zero.
  pTI->lpszText = static_cast<LPSTR>(std::malloc(static_cast<size_t>(text.GetLength()) + 1));
  if (pTI->lpszText != nullptr) std::memcpy(pTI->lpszText, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
  if (extended != nullptr) {
    extended->strTitle = title;
    extended->strDescription = description;
  }
  return row;
}

void CSpotSyntaxAutoCompleteWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  XTPDrawHelpers()->GradientFill(&dc, &client, XTPImageColor("Window", "TooltipLight", ::GetSysColor(COLOR_WINDOW)),
                                 XTPImageColor("Window", "TooltipDark", ::GetSysColor(COLOR_WINDOW)), FALSE);
  CFont* old = GetEditCtrl() != nullptr ? dc.SelectObject(GetEditCtrl()->GetTextFont()) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  CImageList& glyphs = GetGlyphs();
  const int glyphCount = glyphs.GetSafeHandle() != nullptr ? glyphs.GetImageCount() : 0;
  const std::vector<CRect>& rows = GetRowRects();
  const std::vector<XTP_EDIT_ACDATA>& entries = GetList();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The rows are fixed places in the window; scrolling changes only which entry falls on them.
    const int entry = GetFirstVisible() + static_cast<int>(i);
    if (entry >= static_cast<int>(entries.size())) break;
    CRect row = rows[i];
    // An icon number past the end of the image list falls back to the last glyph; without glyphs
    // the text is drawn alone.
    if (glyphCount > 0)
      glyphs.Draw(&dc, std::min(entries[static_cast<size_t>(entry)].m_nIcon, glyphCount - 1), row.TopLeft(), ILD_TRANSPARENT);
    // Moving the left edge past the glyph keeps the highlight and the focus rectangle off it.
    row.left += 19;
    const BOOL selected = entry == GetSelected();
    // A selected row in an inactive list keeps the normal colours and gets only the focus
    // rectangle.
    if (selected && IsActive()) {
      dc.FillSolidRect(&row, ::GetSysColor(COLOR_HIGHLIGHT));
      dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    dc.TextOut(row.left + 2, row.top + 3, entries[static_cast<size_t>(entry)].m_strText);
    if (selected) dc.DrawFocusRect(&row);
  }
  // The borrowed font has to leave the device context before that is released.
  if (old != nullptr) dc.SelectObject(old);
}

// ---- Tip of an entry -------------------------------------------------------------------------

CSize CSpotSyntaxTooltipContext::Layout(CDC* pDC, const CRect& rc, BOOL bDraw) {
  // m_pMember must not be null here; both callers check it. Measuring and drawing share this one
  // path, so the size reported and the text drawn cannot drift apart.
  const SPOT_MEMBER_INFO& member = *m_pMember;
  const CRect margin = GetContext()->GetMargin();
  const UINT flags = TextFlags(this);
  // With a maximum tip width of 300 and side margins of -3 this is 300 + 6 - 25 = 281; the floor
  // of 40 keeps a narrow maximum from giving a zero or negative width.
  const int wrap = std::max(40, GetContext()->GetMaxTipWidth() - static_cast<int>(margin.left + margin.right) - 25);
  const int left = rc.left + 2;
  int y = rc.top + 2;
  // The name on one line.
  CFont* old = pDC->SelectObject(GetTitleFont());
  // The rectangle starts with no height and ample width; DT_CALCRECT shrinks it to the text, and
  // the drawing call then uses the result.
  CRect title(left, y, left + 32767, y);
  pDC->DrawText(member.strName, &title, flags | DT_SINGLELINE | DT_CALCRECT);
  if (bDraw) pDC->DrawText(member.strName, &title, flags | DT_SINGLELINE);
  int width = title.Width() + 2;
  y = title.bottom + 12;
  // The comment under it, indented.
  pDC->SelectObject(GetFont());
  CRect comment(left + 10, y, left + 10 + wrap, y);
  if (!member.strComment.IsEmpty()) {
    pDC->DrawText(member.strComment, &comment, flags | DT_WORDBREAK | DT_CALCRECT);
    if (bDraw) pDC->DrawText(member.strComment, &comment, flags | DT_WORDBREAK);
    // The 12 covers the indent of 10 and the 2 by which the left edge is set in.
    width = std::max<int>(width, comment.Width() + 12);
    y = comment.bottom;
  }
  // The first parameter list, one parameter a line.
  if (const SpotParameterList* parameters = TipParameters(member)) {
    y += 4;
    pDC->SelectObject(GetTitleFont());
    CRect heading(left, y, left + 32767, y);
    pDC->DrawText(kParameters, &heading, flags | DT_SINGLELINE | DT_CALCRECT);
    if (bDraw) pDC->DrawText(kParameters, &heading, flags | DT_SINGLELINE);
    width = std::max<int>(width, heading.Width() + 2);
    y = heading.bottom;
    pDC->SelectObject(GetFont());
    for (const SPOT_PARAMETER_INFO& parameter : *parameters) {
      const CString line = parameter.strName + " - " + parameter.strComment;
      // The right edge is not indented, so a parameter line wraps at wrap - 10.
      CRect box(left + 10, y, left + wrap, y);
      pDC->DrawText(line, &box, flags | DT_WORDBREAK | DT_CALCRECT);
      if (bDraw) pDC->DrawText(line, &box, flags | DT_WORDBREAK);
      width = std::max<int>(width, box.Width() + 12);
      y = box.bottom;
    }
  }
  pDC->SelectObject(old);
  return CSize(width, y - rc.top);
}

CSize CSpotSyntaxTooltipContext::GetToolSize(TOOLITEM* pItem) {
  // The member is checked before Layout, which reads it unconditionally; an empty size means there
  // is nothing to show.
  if (pItem == nullptr || pItem->strText.IsEmpty() || m_pMember == nullptr || GetContext() == nullptr) return CSize(0, 0);
  const CRect margin = GetContext()->GetMargin();
  // A screen device context is enough for measuring, as Layout selects the tip's fonts itself.
  CClientDC dc(nullptr);
  // With margins of -3 all round, a content of 200 by 80 gives 200 - 6 + 10 = 204 by 80 - 6 + 12 =
  // 86.
  const CSize content = Layout(&dc, CRect(0, 0, 0, 0), FALSE);
  // The name's row and the gap under it are in the content; 6 more below it.
  return CSize(content.cx + margin.left + margin.right + 6 + 4, content.cy + margin.top + margin.bottom + 6 + 6);
}

// Left empty because DrawEntry paints the gradient and border itself.
void CSpotSyntaxTooltipContext::DrawBackground(CDC*, TOOLITEM*, CRect) {}

void CSpotSyntaxTooltipContext::DrawEntry(CDC* pDC, TOOLITEM* pItem, CRect rc) {
  rc.DeflateRect(3, 3);
  FillTip(pDC, rc);
  if (pItem == nullptr || m_pMember == nullptr) return;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  Layout(pDC, rc, TRUE);
}

// ---- Word tip --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpotSyntaxToolTipCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

BOOL CSpotSyntaxToolTipCtrl::Create(CFont* pFont, CWnd* pOwner) {
  // A repeated call succeeds and changes nothing; the font of the first call stays.
  if (GetSafeHwnd() != nullptr) return TRUE;
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  // A window class can be registered once per module, so later tips find it and skip the
  // registration.
  if (!::GetClassInfo(instance, kWordTipClass, &wc)) {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    // A system colour passed as a class brush has to be its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wc.lpszClassName = kWordTipClass;
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  // The font is borrowed and used for every measuring and painting, so it must outlive the window.
  m_pFont = pFont;
  // The window starts hidden and without size; ShowTip measures and places it.
  return CreateEx(WS_EX_TOOLWINDOW, kWordTipClass, "", WS_POPUP | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pOwner, 0);
}

void CSpotSyntaxToolTipCtrl::ShowTip(LPCSTR lpszText) {
  if (GetSafeHwnd() == nullptr) return;
  KillTimer(kHideTimer);
  // Read before the tip may be hidden below, which puts off a changed text: with "Buy" showing,
  // ShowTip("Sell") hides the window and stores "Sell", and the next ShowTip("Sell") measures and
  // shows it.
  const BOOL visible = IsTipVisible();
  const CString text = lpszText != nullptr ? lpszText : "";
  if (visible && text != m_strText) ShowWindow(SW_HIDE);
  m_strText = text;
  if (!visible) {
    Size();
    // SWP_NOACTIVATE leaves the keyboard focus in the editor while the tip appears.
    SetWindowPos(&CWnd::wndTopMost, m_rcTip.left, m_rcTip.top, m_rcTip.Width(), m_rcTip.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate(FALSE);
    UpdateWindow();
  }
  SetTimer(kHideTimer, m_nDisplayTime, nullptr);
}

void CSpotSyntaxToolTipCtrl::HideTip() {
  if (GetSafeHwnd() == nullptr) return;
  KillTimer(kHideTimer);
  // Hiding twice does no harm, and as the timer is stopped above, it fires once per showing.
  if (IsTipVisible()) ShowWindow(SW_HIDE);
}

void CSpotSyntaxToolTipCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kHideTimer) HideTip();
}

void CSpotSyntaxToolTipCtrl::Size() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfo(::MonitorFromPoint(m_rcTip.TopLeft(), MONITOR_DEFAULTTONEAREST), &monitor);
  CClientDC dc(this);
  CFont* old = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
  // The text may reach to 10 short of the work area's right edge: with the edge at 1920 and the
  // tip at 1700 it wraps at 210, and the window ends at 1700 + 210 + 8 = 1918. The minimum of 1
  // covers a corner at or past that limit.
  CRect text(0, 0, std::max<int>(1, monitor.rcWork.right - m_rcTip.left - 10), 20);
  dc.DrawText(m_strText, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  if (old != nullptr) dc.SelectObject(old);
  m_rcTip.right = m_rcTip.left + text.Width() + 8;
  m_rcTip.bottom = m_rcTip.top + text.Height() + 8;
}

// OnPaint covers the whole client area, so erasing first would only flicker.
BOOL CSpotSyntaxToolTipCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CSpotSyntaxToolTipCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  FillTip(&dc, client);
  CFont* old = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
  CRect text = client;
  text.left += 3;
  text.top += 3;
  // The wrapping flags match those in Size, apart from DT_CALCRECT; otherwise the lines could
  // break differently from how they were measured.
  dc.DrawText(m_strText, &text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  if (old != nullptr) dc.SelectObject(old);
}

// Hit tests pass to the window below, so the tip does not take the mouse from the editor.
LRESULT CSpotSyntaxToolTipCtrl::OnNcHitTest(CPoint) { return HTTRANSPARENT; }

}  // namespace autostudio
