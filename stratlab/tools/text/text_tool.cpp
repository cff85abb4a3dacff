/*
 * Keeps a text anchored to one bar key and one value, and draws, measures, drags, edits and stores
 * it. The anchor is turned into pixels when needed, while the width and height come from the last
 * drawing or from the stored form, and hit testing and the outline rely on them. For editing,
 * OpenEditor passes the text to a CTextEditWnd, and ApplyEditedText takes the result and notifies
 * the canvas by message. The editor pointer and the click state are static, so the text tools
 * share one editor and one pending click.
 */
#include "stratlab/tools/text/text_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "stratlab/canvas/form_limits.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/text/text_edit_wnd.h"
#include "stratlab/tools/text/text_property_sheet.h"

IMPLEMENT_DYNCREATE(CTextTool, CDrawTool)

namespace {

constexpr const char* kSettingsFile = ".\\AssistToolIniDefine.ini";
constexpr const char* kSection = "TEXT_SECTION";
constexpr int32_t kMaxFontSize = 50;  // the font page offers sizes 1 to 50
constexpr UINT kNameString = 30073;
constexpr UINT kInterfaceFontString = 60229;
// Set in both coordinates of m_ptPendingEdit, it says that an edit must leave the anchor where it
// is.
constexpr int kNoPoint = 0x7FFFFFFF;
constexpr int kCornerSlack = 3;

// The lines of a text split at line feeds, and the character count of the longest.
std::vector<CString> SplitLines(const CString& text, int* pLongest) {
  // A carriage return stays at the end of its line and counts towards the longest length:
  // "a\r\nbcd" gives "a\r" and "bcd" with a longest of 3. An empty text gives one empty line, and
  // a text ending in a line feed gives an empty last line.
  std::vector<CString> lines;
  int start = 0;
  *pLongest = 0;
  for (;;) {
    const int end = text.Find('\n', start);
    const CString line = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
    lines.push_back(line);
    *pLongest = std::max(*pLongest, line.GetLength());
    if (end < 0) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Shared by the text tools. The click state and the editor hold plain pointers to a tool, which
// the tool's destructor has to clear.
TEXT_CLICK_STATE CTextTool::s_Click;
HWND CTextTool::s_hTimerWnd = nullptr;
CTextEditWnd* CTextTool::s_pEditor = nullptr;

void LoadTextToolDefaults(TEXT_TOOL_STYLE* pStyle) {
  if (!pStyle) return;
  *pStyle = TEXT_TOOL_STYLE{};
  char face[256] = {};
  ::GetPrivateProfileString(kSection, "text_fontkind", legacykit::LoadResString(kInterfaceFontString), face,
                            sizeof face, kSettingsFile);
  // A name of more than 32 characters is replaced as a whole, not cut, since a cut name would
  // match no font.
  lstrcpynA(pStyle->faceName, std::strlen(face) > 32 ? "System" : face, sizeof pStyle->faceName);
  // A size the font page does not offer (a damaged file's) is the default one.
  const int32_t size = static_cast<int32_t>(::GetPrivateProfileInt(kSection, "text_fontsize", 12, kSettingsFile));
  // A stored 50 is kept; 0 and 51 both become 12.
  pStyle->size = size >= 1 && size <= kMaxFontSize ? size : 12;
  pStyle->color = static_cast<int32_t>(::GetPrivateProfileInt(kSection, "text_fontcolor", 0, kSettingsFile));
  pStyle->bold = ::GetPrivateProfileInt(kSection, "text_fontbold", 0, kSettingsFile) != 0;
  pStyle->italic = ::GetPrivateProfileInt(kSection, "text_fontitalic", 0, kSettingsFile) != 0;
}

CTextTool::CTextTool(CChartObject* pOwner, char cDefaults) : CDrawTool(TOOL_KIND_TEXT, pOwner) {
  SetRestoreRedraw(TOOL_RESTORE_REDRAW_RESTORED);
  SetNameString(kNameString);
  InitDrawnTool(2, nullptr);
  lstrcpynA(m_Style.faceName, legacykit::LoadResString(kInterfaceFontString), sizeof m_Style.faceName);
  m_Style.size = 12;
  // The switch is the character '1', not the number. The stored defaults then replace the built-in
  // face and size set above.
  if (cDefaults == '1') LoadTextToolDefaults(&m_Style);
}

// The pending click and the open editor may still point at this tool. The editor is abandoned, not
// ended, so that it does not hand its text to an object being destroyed.
CTextTool::~CTextTool() {
  if (s_Click.pTool == this) ResetClickState();
  if (s_pEditor && s_pEditor->GetTool() == this) s_pEditor->Abandon();
  DeleteOutlineGdi();
}

void CTextTool::SetAnchor(LONGLONG llKey, double dValue) {
  // The value is kept as the chart form stores it.
  SetToolPoint(0, llKey, static_cast<float>(dValue));
}

// When the key has no x, the result is false and the y is not written.
bool CTextTool::AnchorToScreen(int* pX, int* pY) {
  if (!KeyToX(Key(), pX)) return false;
  *pY = ValueToY(Value());
  return true;
}

// Builds the font for drawing, measuring and the editor. The caller owns the handle and must
// delete it; null is possible on failure.
HFONT CTextTool::CreateTextFont(const TEXT_TOOL_STYLE& style, CDC* pDC) {
  LOGFONT lf{};
  std::memcpy(lf.lfFaceName, style.faceName, std::min(sizeof lf.lfFaceName, static_cast<size_t>(32)));
  // The last byte is forced to zero, so at most 31 characters of the name are used.
  lf.lfFaceName[std::min(sizeof lf.lfFaceName, static_cast<size_t>(32)) - 1] = 0;
  lf.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = style.italic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH;
  if (pDC && pDC->IsPrinting()) {
    // CreatePointFontIndirect takes the height in tenths of a point. Size 12 on a printer with 600
    // dots per inch gives 12 * -23 * 600 / 300 = -552.
    lf.lfHeight = static_cast<LONG>(static_cast<double>(style.size) * -23.0 * pDC->GetDeviceCaps(LOGPIXELSY) / 300.0);
    CFont font;
    if (!font.CreatePointFontIndirect(&lf, pDC)) return nullptr;
    // Detach keeps the font alive when the local CFont object goes out of scope.
    return static_cast<HFONT>(font.Detach());
  }
  // A negative height asks for the character height without internal leading, so size 12 means 12
  // units on the screen.
  lf.lfHeight = -style.size;
  return ::CreateFontIndirect(&lf);
}

// ---- Drawing -------------------------------------------------------------------------------

void CTextTool::Draw(CDC* pDC) {
  // While the editor is open it shows the text itself, so nothing is drawn under it.
  if (!pDC || m_nHitPart == TOOL_HIT_TEXT_EDIT) return;
  int x = 0, y = 0;
  if (!AnchorToScreen(&x, &y)) return;
  ++x;
  ++y;
  HFONT font = CreateTextFont(m_Style, pDC);
  int longest = 0;
  const std::vector<CString> lines = SplitLines(m_strText, &longest);
  const CRect clip = GetClipRect();
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_COPYPEN);
  HGDIOBJ oldFont = font ? ::SelectObject(pDC->GetSafeHdc(), font) : nullptr;
  pDC->SetTextAlign(TA_LEFT);
  pDC->SetTextColor(static_cast<COLORREF>(m_Style.color));
  const int oldBk = pDC->SetBkMode(TRANSPARENT);
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  // Three lines of 15 give a height of 3 * 15 + 4 = 49.
  const int height = static_cast<int>(lines.size()) * tm.tmHeight + 4;
  const int nine = pDC->GetTextExtent("9", 1).cx;
  // Alignment uses an estimated width, the digit 9 times the longest character count, not the
  // measured text. With a digit width of 8 and 10 characters that is 84: value 1 moves the text
  // left by 84, value 2 by 42, and other values leave it starting at the anchor.
  if (m_nHorzAlign == 1) x -= nine * longest + 4;
  else if (m_nHorzAlign == 2) x -= (nine * longest + 4) / 2;
  if (m_nVertAlign == 1) y -= height;
  else if (m_nVertAlign == 2) y -= height / 2;
  int widest = 0;
  for (const CString& line : lines) {
    int length = line.GetLength();
    // SplitLines leaves the carriage return in the line; it is not to be drawn, so the length
    // drops by one.
    if (line.Find('\r') >= 0) --length;
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &clip, line, std::max(length, 0), nullptr);
    // The last character is left out of the measurement; the one and a half character widths added
    // below make up for it, as in CTextEditWnd::CalcSize.
    if (length >= 2) widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(line, length - 1).cx));
    y += tm.tmHeight;
  }
  // GetTextRect works from these two values, so hit area and outline follow what was last drawn.
  m_nTextWidth = widest + tm.tmMaxCharWidth * 3 / 2;
  m_nTextHeight = height;
  pDC->SetBkMode(oldBk);
  // The font has to leave the context before it can be deleted.
  if (oldFont) ::SelectObject(pDC->GetSafeHdc(), oldFont);
  EndClip(pDC);
  if (font) ::DeleteObject(font);
}

// A text with content reports the size of its last drawing. An empty one is measured afresh as one
// line: a widest character of 12 and a line height of 15 give 18 by 19.
CSize CTextTool::MeasureText(CDC* pDC) {
  if (!m_strText.IsEmpty() || !pDC) return CSize(m_nTextWidth, m_nTextHeight);
  HFONT font = CreateTextFont(m_Style, pDC);
  HGDIOBJ old = font ? ::SelectObject(pDC->GetSafeHdc(), font) : nullptr;
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  if (old) ::SelectObject(pDC->GetSafeHdc(), old);
  if (font) ::DeleteObject(font);
  return CSize(static_cast<int>(1.5 * tm.tmMaxCharWidth), tm.tmHeight + 4);
}

CRect CTextTool::GetTextRect() {
  int x = 0, y = 0;
  if (!AnchorToScreen(&x, &y)) return CRect();
  const int w = m_nTextWidth, h = m_nTextHeight;
  CRect rc;
  switch (m_nHorzAlign) {
    case 1: rc.left = x - w, rc.right = x; break;
    // The right edge is the left edge plus the full width, so an odd width loses no pixel: 41 runs
    // from x - 20 to x + 21.
    case 2: rc.left = x - w / 2, rc.right = x - w / 2 + w; break;
    default: rc.left = x, rc.right = x + w; break;
  }
  switch (m_nVertAlign) {
    case 1: rc.top = y - h, rc.bottom = y; break;
    case 2: rc.top = y - h / 2, rc.bottom = y - h / 2 + h; break;
    default: rc.top = y, rc.bottom = y + h; break;
  }
  return rc;
}

COLORREF CTextTool::OutlineColor() {
  CCanvas* canvas = GetCanvas();
  return canvas && canvas->GetBackGroundColor() == 15 ? 0x808080 : 0xFFFFFF;
}

void CTextTool::MakeOutlineGdi() {
  // An earlier pen is freed first, so repeated calls do not leak one.
  DeleteOutlineGdi();
  m_hOutlinePen = ::CreatePen(PS_SOLID, 1, OutlineColor());
  m_hOutlineBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CTextTool::DeleteOutlineGdi() {
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hOutlinePen));
  m_hOutlineBrush = nullptr;  // a stock object
}

void CTextTool::DrawOutlineRect(CDC* pDC, const CRect& rect) {
  // A drag already holds a pen, which is used and left alone. Outside a drag the pen is made for
  // this call and freed at its end.
  const bool own = m_hOutlinePen == nullptr;
  if (own) MakeOutlineGdi();
  const CRect clip = GetClipRect();
  // The two passes together invert the pixels under the outline, whatever the pen's colour. A
  // channel of 0x20 with a pen of 0x80 becomes 0xA0, then the inverse of 0xA0 xor 0x80, which is
  // 0xDF, the inverse of 0x20. A second call at the same place therefore removes the outline.
  for (int rop : {R2_XORPEN, R2_NOTXORPEN}) {
    BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, rop);
    CPen* oldPen = pDC->SelectObject(CPen::FromHandle(m_hOutlinePen));
    CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(m_hOutlineBrush));
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    EndClip(pDC);
  }
  if (own) DeleteOutlineGdi();
}

void CTextTool::DrawTracker(CDC* pDC) {
  if (!pDC || m_nHitPart == TOOL_HIT_TEXT_EDIT) return;
  const CRect rc = GetTextRect();
  if (!rc.IsRectEmpty()) DrawOutlineRect(pDC, rc);
}

void CTextTool::DrawDragImage(CDC* pDC) {
  if (!pDC) return;
  // The stored points are the corners themselves; Rectangle leaves out its right and bottom edges,
  // hence the added 1.
  DrawOutlineRect(pDC, CRect(m_ScreenPoints[0], m_ScreenPoints[1], m_ScreenPoints[2] + 1, m_ScreenPoints[3] + 1));
}

CDrawObject* CTextTool::HitTest(CPoint point) {
  CRect plot = GetClipRect();
  if (!plot.PtInRect(point)) return nullptr;
  const CRect rc = GetTextRect();
  if (rc.IsRectEmpty()) return nullptr;
  const CPoint corners[4] = {rc.TopLeft(), CPoint(rc.right, rc.top), rc.BottomRight(), CPoint(rc.left, rc.bottom)};
  // The edges count as inside, and each corner reaches 3 pixels further out. For a rectangle from
  // (100, 20) to (200, 80) the point (203, 83) hits, while (203, 50) does not.
  bool hit = point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
  for (const CPoint& c : corners)
    hit = hit || (std::abs(point.x - c.x) <= kCornerSlack && std::abs(point.y - c.y) <= kCornerSlack);
  if (!hit) return nullptr;
  // A hit also changes the tool's state, recording that the body was grabbed; a miss leaves the
  // state alone.
  m_nHitPart = TOOL_HIT_BODY;
  return this;
}

int CTextTool::EditProperty(CCanvas* pCanvas) {
  if (!pCanvas) pCanvas = GetCanvas();
  CTextPropertySheet sheet(GetDisplayName(), pCanvas, pCanvas ? pCanvas->GetBackGroundColor() : RGB(255, 255, 255));
  // The sheet works on a copy, so the tool keeps its style unless OK is chosen.
  sheet.m_Record = m_Style;
  if (sheet.DoModal() != IDOK) return 0;
  ChangeOnView(pCanvas, [&] { m_Style = sheet.m_Record; });
  return 1;
}

// ---- Dragging ------------------------------------------------------------------------------

int CTextTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CToolObject::BeginDrag(pDC, pXPoint, x, y);
  // The pen is held for the whole drag, so the outline need not make one per move; EndDrag or
  // OnAnchorLost frees it.
  MakeOutlineGdi();
  // The current point stands in when the key has no x.
  int x1 = m_ScreenPoints[0];
  KeyToX(Key(), &x1, pXPoint);
  const CSize size = MeasureText(pDC);
  const int y1 = ValueToY(Value());
  SetScreenPoints(x1, y1, x1 + size.cx, y1 + size.cy);
  PrepareDrag(pXPoint);
  m_szDragExtent = size;
  return 1;
}

int CTextTool::EndDrag(CDC* pDC) {
  DeleteOutlineGdi();
  // Starts from the old key, for a point under which no bar is found.
  LONGLONG key = Key();
  XToKey(m_ScreenPoints[0], &key);
  SetAnchor(key, YToValue(m_ScreenPoints[1]));
  // Read before the base class ends the drag. The result is 0 for a press without a move.
  const int moved = m_bFirstMovePending == 0 ? 1 : 0;
  CToolObject::EndDrag(pDC);
  // Draws at the new anchor first, because the tracker needs the size that Draw stores.
  Draw(pDC);
  DrawTracker(pDC);
  return moved;
}

// Takes the text back to the saved anchor and frees the pen that BeginDrag made, since EndDrag may
// not follow.
void CTextTool::OnAnchorLost() {
  SetAnchor(m_llSavedKey1, m_dSavedValueY1);
  DeleteOutlineGdi();
}

void CTextTool::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CToolObject::CopyFrom(pSource, fOffsetFactor);
  auto* source = dynamic_cast<CTextTool*>(pSource);
  // A source of another kind contributes what the base class copies and nothing more.
  if (!source || source == this) return;
  m_nTextWidth = source->m_nTextWidth;
  m_nTextHeight = source->m_nTextHeight;
  SetAnchor(source->Key(), source->Value());
  m_strText = source->m_strText;
  m_Style = source->m_Style;
  m_ptPendingEdit = source->m_ptPendingEdit;
  // A non-zero factor moves the source, not this copy, which has already taken the source's former
  // anchor.
  if (fOffsetFactor != 0.0f)
    source->SetAnchor(source->Key(), source->Value() + source->GetValueOffset(fOffsetFactor));
}

// Takes the bar from the screen but keeps the value, so the text does not shift in price.
void CTextTool::TakeScreenKeys() {
  LONGLONG key = Key();
  XToKey(m_ScreenPoints[0], &key);
  SetAnchor(key, Value());
}

void CTextTool::GetAnchor(LONGLONG* pKey, double* pValue) {
  if (pKey) *pKey = Key();
  if (pValue) *pValue = Value();
}

// A text has a single anchor, so both ends report the same point.
void CTextTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  GetAnchor(pKey1, pValue1);
  GetAnchor(pKey2, pValue2);
}

// ---- Chart form ----------------------------------------------------------------------------

void CTextTool::Serialize(CArchive& ar) {
  CDrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    // The order and widths of these fields are the stored form and must match the reading below.
    // The style is written as raw bytes, so its layout is part of the form as well.
    ar << static_cast<long long>(Key()) << static_cast<float>(Value()) << static_cast<int32_t>(m_nTextWidth)
       << static_cast<int32_t>(m_nTextHeight);
    ar << m_strText;
    ar.Write(&m_Style, sizeof m_Style);
    return;
  }
  LONGLONG key = 0;
  // Form 1.1 held the key as a double, which needs converting; other versions hold it as a 64-bit
  // integer.
  if (GetDrawVersionMajor() == 1 && GetDrawVersionMinor() == 1) {
    double old = 0;
    ar >> old;
    key = OldFormKey(old);
  } else {
    long long stored = 0;
    ar >> stored;
    key = stored;
  }
  float value = 0;
  int32_t width = 0, height = 0;
  CString text;
  ar >> value >> width >> height;
  ar >> text;
  // The fields are read into locals and assigned at the end, so an archive that stops early throws
  // before this class's members change.
  TEXT_TOOL_STYLE style{};
  if (ar.Read(&style, sizeof style) != sizeof style) AfxThrowArchiveException(CArchiveException::endOfFile);
  // The name comes straight from the archive and may lack a terminator.
  style.faceName[sizeof style.faceName - 1] = 0;
  SetAnchor(key, value);
  m_nTextWidth = width;
  m_nTextHeight = height;
  m_strText = text;
  m_Style = style;
}

// ---- Placing and editing -------------------------------------------------------------------

int CTextTool::PlaceAtValue(CTextTool* pTool, CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y, CWnd* pView) {
  if (!pTool || !pXPoint) return 0;
  if (pSubCanvas) pTool->SetSubCanvas(pSubCanvas);
  pTool->CToolObject::BeginPlace(nullptr, pXPoint, x, y);
  const double value = pTool->YToValue(y);
  LONGLONG key = 0;
  if (!pTool->XToKey(x, &key, pXPoint)) key = 0;
  pTool->SetAnchor(key, value);
  int xAt = 0;
  // A key of 0 counts as no bar, and the editor is not opened then.
  if (!key || !pTool->KeyToX(key, &xAt, pXPoint)) return 0;
  // The y is taken from the stored value, already rounded to float, so the editor opens where the
  // text will be drawn.
  const int yAt = pTool->ValueToY(pTool->Value());
  pTool->OpenEditor(xAt, yAt, xAt, yAt, pView);
  return 1;
}

int CTextTool::OpenEditor(int x, int y, int nClickX, int nClickY, CWnd* pView) {
  CCanvas* canvas = GetCanvas();
  // The canvas is the preferred parent; the view serves when the canvas has no window.
  CWnd* host = canvas && canvas->GetSafeHwnd() ? static_cast<CWnd*>(canvas) : pView;
  if (!host || !host->GetSafeHwnd()) return 0;
  // An editor still open is ended first, which applies its text to its own tool. This must come
  // before s_pEditor is replaced, since ForgetEditor compares against it.
  if (s_pEditor) s_pEditor->EndEdit();
  auto* editor = new CTextEditWnd;
  s_pEditor = editor;
  editor->SetInitialText(m_strText);
  TEXT_EDIT_FONT& font = editor->Font();
  font.size = m_Style.size;
  font.textColor = m_Style.color;
  font.bold = m_Style.bold;
  font.italic = m_Style.italic;
  std::memcpy(font.faceName, m_Style.faceName, sizeof font.faceName);
  font.backColor = static_cast<int32_t>(canvas ? canvas->GetBackGroundColor() : RGB(255, 255, 255));
  const CRect pane = GetClipRect();
  if (!editor->Open(this, host, pane, x, y, nClickX, nClickY)) {
    if (s_pEditor == editor) s_pEditor = nullptr;
    delete editor;
    return 0;
  }
  // ApplyEditedText turns this point into the anchor when the edit ends.
  m_ptPendingEdit = CPoint(x, y);
  m_nHitPart = TOOL_HIT_TEXT_EDIT;
  return 1;
}

int CTextTool::EditSelectedText(int nClickX, int nClickY, CWnd* pView) {
  const CRect rc = GetTextRect();
  if (rc.IsRectEmpty()) return 0;
  const int opened = OpenEditor(rc.left, rc.top, nClickX, nClickY, pView);
  // The editor opened at the corner of the text rectangle, which alignment can put away from the
  // anchor. The mark keeps the anchor in place, and must follow OpenEditor, which stores a point
  // of its own.
  m_ptPendingEdit = CPoint(kNoPoint, kNoPoint);
  return opened;
}

// The modified flag is ignored, so an unchanged text takes the same path. Without a canvas the new
// text is dropped, and the hit part is cleared so that the old one can be drawn again.
void CTextTool::ApplyEditedText(int, const CString& strText) {
  if (s_pEditor && s_pEditor->GetTool() == this) s_pEditor = nullptr;
  CSubCanvas* pane = GetSubCanvas();
  CCanvas* canvas = pane ? pane->GetCanvas() : nullptr;
  if (!canvas) canvas = GetCanvas();
  if (!canvas) {
    m_nHitPart = 0;
    return;
  }
  CString text = strText;
  // A text of blanks alone becomes empty, which the message below reports with 0.
  text.TrimLeft();
  text.TrimRight();
  m_strText = text;
  if (m_ptPendingEdit.x != kNoPoint || m_ptPendingEdit.y != kNoPoint) {
    LONGLONG key = Key();
    XToKey(m_ptPendingEdit.x, &key);
    SetAnchor(key, YToValue(m_ptPendingEdit.y));
  }
  m_nHitPart = 0;
  // The message is posted, so the canvas handles it after EndEdit has finished deleting the
  // editor.
  if (canvas->GetSafeHwnd())
    canvas->PostMessage(kTextToolEditEndMessage, text.IsEmpty() ? 0 : 1, reinterpret_cast<LPARAM>(this));
}

void CTextTool::ForgetEditor(CTextEditWnd* pEditor) {
  // An editor that is no longer the current one must not clear its successor's entry or the click
  // state.
  if (s_pEditor != pEditor) return;
  s_pEditor = nullptr;
  ResetClickState();
}

void CTextTool::OnCanvasDestroyed(HWND hCanvas) {
  // Only an editor on this canvas is abandoned, while the click state is cleared for any canvas.
  if (s_pEditor && s_pEditor->GetCanvasHwnd() == hCanvas) s_pEditor->Abandon();
  ResetClickState();
}

// ---- The click state -----------------------------------------------------------------------

namespace {
void KillClickTimer(HWND& hWnd) {
  // A destroyed window has taken its timers with it. The handle is passed by reference so that the
  // caller's copy is cleared too.
  if (hWnd && ::IsWindow(hWnd)) ::KillTimer(hWnd, kTextToolClickTimer);
  hWnd = nullptr;
}
}  // namespace

void CTextTool::ResetClickState() {
  // The timer runs in stage 2 alone, between the release and the moment the click is settled.
  if (s_Click.stage == 2) KillClickTimer(s_hTimerWnd);
  s_Click = TEXT_CLICK_STATE{};
}

void CTextTool::RecordFirstClick(CTextTool* pTool, CSubCanvas*, CCanvas*, CPoint pt) {
  ResetClickState();
  if (!pTool) return;
  // Stage 1 is a press awaiting its release, stage 2 a released click awaiting the timer, and
  // stage 0 neither.
  s_Click.stage = 1;
  s_Click.pTool = pTool;
  s_Click.x = pt.x;
  s_Click.y = pt.y;
}

int CTextTool::OnClickMove(CSubCanvas*, CCanvas*, CPoint pt) {
  if (s_Click.stage != 1 || !s_Click.pTool) return 0;
  if (pt.x == s_Click.x || pt.y == s_Click.y) return 0;
  // The tool stays readable through GetPendingTool for the canvas that drags it.
  s_Click.stage = 0;
  return 1;
}

int CTextTool::OnClickRelease(CCanvas* pCanvas) {
  // A result of 0 means the click is still undecided and the timer will settle it. A release in
  // stage 2, before the timer fires, cancels the wait and gives 1, as does a release with no click
  // recorded.
  switch (s_Click.stage) {
    case 1:
      s_Click.stage = 2;
      s_hTimerWnd = pCanvas ? pCanvas->GetSafeHwnd() : nullptr;
      if (s_hTimerWnd) ::SetTimer(s_hTimerWnd, kTextToolClickTimer, kTextToolClickPeriod, nullptr);
      return 0;
    case 2:
      KillClickTimer(s_hTimerWnd);
      s_Click = TEXT_CLICK_STATE{};
      return 1;
    default:
      return 1;
  }
}

int CTextTool::OnClickTimer(CCanvas* pCanvas) {
  HWND target = pCanvas ? pCanvas->GetSafeHwnd() : s_hTimerWnd;
  // A window timer repeats until it is killed, so it is stopped before the message goes out.
  if (target && ::IsWindow(target)) ::KillTimer(target, kTextToolClickTimer);
  s_hTimerWnd = nullptr;
  int sent = 0;
  if (s_Click.stage == 2 && s_Click.pTool && target && ::IsWindow(target)) {
    // The handler gets a copy, because it may start or reset a click while it runs. The pointer is
    // valid during SendMessage only, so the receiver must not keep it.
    TEXT_CLICK_STATE state = s_Click;
    ::SendMessage(target, kTextToolClickMessage, 0, reinterpret_cast<LPARAM>(&state));
    sent = 1;
  }
  s_Click = TEXT_CLICK_STATE{};
  return sent;
}

// ---- Drawn by a formula --------------------------------------------------------------------

void CTextTool::SetFormulaDrawing(const Text* pRecord, const TEXT_TOOL_STYLE* pStyle) {
  if (pRecord == nullptr) return;
  if (pStyle) m_Style = *pStyle;
  LONGLONG key = 0;
  // An index of 0 or more picks a bar of the owner chart; without a chart, or past its last bar,
  // the key stays 0. A negative index uses the record's date and time instead.
  if (pRecord->barIndex >= 0) {
    auto* chart = dynamic_cast<CBasicChart*>(m_pOwnerChart);
    CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
    if (bars && pRecord->barIndex < bars->GetSize()) key = CBasicChart::KeyStamp(bars->GetAt(pRecord->barIndex));
  } else {
    key = legacykit::MergeDateTime(pRecord->date, static_cast<ULONG>(pRecord->time) * 10000u) +
          legacykit::GetShiftTime();
  }
  SetAnchor(key, pRecord->value);
  m_strText = pRecord->text;
  m_nFormulaId = pRecord->id;
  // Set after the style, so the record's colour wins over the style's.
  m_Style.color = static_cast<int32_t>(pRecord->color);
  m_nHorzAlign = pRecord->horizontalStyle;
  m_nVertAlign = pRecord->verticalStyle;
}

// The tool owns the record and reuses it, so the pointer lasts as long as the tool and the next
// call overwrites its contents.
Text* CTextTool::GetFormulaDrawing() {
  if (!m_pDrawing) {
    m_pDrawing = std::make_unique<Text>();
    m_pDrawing->id = -1;
  }
  Text& record = *m_pDrawing;
  record.id = GetObjectNumber();
  record.text = m_strText;
  LONG date = 0;
  ULONG time = 0;
  legacykit::SeparateDateTime(date, time, Key());
  record.date = date;
  // Undoes the scaling in SetFormulaDrawing: 930 was multiplied to 9300000, and dividing by 10000
  // gives 930 again.
  record.time = static_cast<int32_t>(time / 10000);
  record.value = Value();
  record.horizontalStyle = record.verticalStyle = 0;
  record.color = static_cast<int32_t>(m_Style.color);
  record.modified = 0;
  // A negative index makes SetFormulaDrawing go by the date and time if the record is passed back.
  record.barIndex = -1;
  record.display = 1;
  return m_pDrawing.get();
}
