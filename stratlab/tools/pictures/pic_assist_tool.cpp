// CPicAssistTool, the picture tools' base, and their defaults.
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/series/hittest.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/pictures/picture_sheets.h"
#include "stratlab/tools/pictures/pictures.h"
#include "stratlab/tools/sheets/tool_defaults.h"

IMPLEMENT_DYNCREATE(CPicAssistTool, CDrawTool)

namespace {

// The leading dot makes Windows look in the current directory; a bare file name would be sought in
// the Windows directory.
constexpr const char* kSettingsFile = ".\\AssistToolIniDefine.ini";

int SettingInt(const char* section, const char* key, int nDefault) {
  return static_cast<int>(::GetPrivateProfileInt(section, key, nDefault, kSettingsFile));
}

// A number's or a face's keys, the colour a missing key reads as and how many symbols its
// page offers.
struct MarkKeys {
  int kind;
  const char* color;
  const char* size;
  const char* symbol;
  int colorMissing;
  int symbols;
};
// Colours are 0x00BBGGRR, so a missing key reads as white for a number and as yellow for a face.
// The last figure is the symbol count, so 10 admits 0 to 9.
constexpr MarkKeys kNumberKeys{TOOL_KIND_NUMBER, "PIcture_Number_Color", "PIcture_Number_Size", "Picture_Number_Type",
                               0xFFFFFF, 10};
constexpr MarkKeys kSmileKeys{TOOL_KIND_SMILE, "PIcture_Smile_Color", "PIcture_Smile_Size", "Picture_Smile_Type",
                              0x00FFFF, 3};

void LoadMark(const MarkKeys& keys, PICTURE_MARK_STYLE* pStyle) {
  if (!pStyle) return;
  const char* section = PictureSection(keys.kind);
  pStyle->color = SettingInt(section, keys.color, keys.colorMissing);
  pStyle->size = SettingInt(section, keys.size, 0);
  // A symbol the page does not offer (a damaged file's) is the first.
  const int symbol = SettingInt(section, keys.symbol, 0);
  // A stored 3 is kept for a number but reads as 0 for a face, whose symbols run from 0 to 2.
  pStyle->kind = symbol >= 0 && symbol < keys.symbols ? symbol : 0;
}

// The display names' strings by kind.
UINT NameString(int nKind) {
  switch (nKind) {
    case TOOL_KIND_UP_ARROW: return 30055;
    case TOOL_KIND_DOWN_ARROW: return 30049;
    case TOOL_KIND_LEFT_ARROW: return 30051;
    case TOOL_KIND_RIGHT_ARROW: return 30053;
    case TOOL_KIND_UP_TRIANGLE: return 30056;
    case TOOL_KIND_DOWN_TRIANGLE: return 30050;
    case TOOL_KIND_LEFT_TRIANGLE: return 30052;
    case TOOL_KIND_RIGHT_TRIANGLE: return 30054;
    case TOOL_KIND_SMILE: return 30062;
    case TOOL_KIND_NUMBER: return 30046;
    default: return 0;
  }
}

HBRUSH HollowBrush(COLORREF color) {
  LOGBRUSH brush{};
  // A null brush leaves the inside of a shape untouched, so just the outline is drawn.
  brush.lbStyle = BS_NULL;
  brush.lbColor = color;
  return ::CreateBrushIndirect(&brush);
}

}  // namespace

const char* PictureSection(int nKind) {
  switch (nKind) {
    case TOOL_KIND_UP_ARROW: return "PICTURE_UPARROW_SECTION";
    case TOOL_KIND_DOWN_ARROW: return "PICTURE_DNARROW_SECTION";
    case TOOL_KIND_LEFT_ARROW: return "PICTURE_LTARROW_SECTION";
    case TOOL_KIND_RIGHT_ARROW: return "PICTURE_RTARROW_SECTION";
    case TOOL_KIND_UP_TRIANGLE: return "PICTURE_UPTRIANGLE_SECTION";
    case TOOL_KIND_DOWN_TRIANGLE: return "PICTURE_DNTRIANGLE_SECTION";
    case TOOL_KIND_LEFT_TRIANGLE: return "PICTURE_LTTRIANGLE_SECTION";
    case TOOL_KIND_SMILE: return "Picture_Smile_Section";
    case TOOL_KIND_NUMBER: return "Picture_Number_Section";
    // The right triangle has no case of its own and shares this section with any unlisted kind,
    // unlike NameString, where an unlisted kind gets 0.
    default: return "PICTURE_RTTRIANGLE_SECTION";
  }
}

void LoadPictureDefaults(int nKind, PICTURE_STYLE* pStyle) {
  if (!pStyle) return;
  const char* section = PictureSection(nKind);
  pStyle->color = SettingInt(section, "picture_linecolor", 0);
  pStyle->size = SettingInt(section, "picture_linesize", 0);
}

void LoadPictureNumberDefaults(PICTURE_MARK_STYLE* pStyle) { LoadMark(kNumberKeys, pStyle); }

void LoadPictureSmileDefaults(PICTURE_MARK_STYLE* pStyle) { LoadMark(kSmileKeys, pStyle); }

void SavePictureDefaults(int nKind, const PICTURE_STYLE& style) {
  const CToolDefaults file(PictureSection(nKind));
  file.WriteInt("picture_linecolor", style.color);
  file.WriteInt("picture_linesize", style.size);
}

void SavePictureMarkDefaults(int nKind, bool bNumber, const PICTURE_MARK_STYLE& style) {
  // bNumber chooses the key names and nKind the section, so the two have to agree, or the values
  // land where LoadMark does not look.
  const MarkKeys& keys = bNumber ? kNumberKeys : kSmileKeys;
  const CToolDefaults file(PictureSection(nKind));
  file.WriteInt(keys.color, style.color);
  file.WriteInt(keys.size, style.size);
  file.WriteInt(keys.symbol, style.kind);
}

CPicAssistTool::CPicAssistTool(int nObjectKind, CSubCanvas* pSubCanvas) : CDrawTool(nObjectKind) {
  m_nHitPart = TOOL_HIT_BODY;
  m_rcPicture.SetRectEmpty();
  InitDrawnTool(2, pSubCanvas);
  // The range test relies on the arrow and triangle kinds being numbered in one run. Kinds outside
  // it load no defaults here.
  if (nObjectKind >= TOOL_KIND_UP_ARROW && nObjectKind <= TOOL_KIND_RIGHT_TRIANGLE) LoadPictureDefaults(nObjectKind, &m_Style);
}

CPicAssistTool::~CPicAssistTool() { DeleteGdi(); }

// Draw, the drag and the destructor all release through here. DrawDragImage tells by a null
// m_hBackPen that no set is at hand, so the handles have to be cleared as well as deleted.
void CPicAssistTool::DeleteGdi() {
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hPen));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hBrush));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hBackPen));
  DeleteGdiHandle(reinterpret_cast<HGDIOBJ*>(&m_hBackBrush));
}

CString CPicAssistTool::GetName() {
  const UINT id = NameString(GetObjectKind());
  if (id == 0) return CString();
  CString name;
  AfxExtractSubString(name, legacykit::LoadResString(id), 1, '\n');
  return name;
}

void CPicAssistTool::SetAnchor(LONGLONG llKey, double dValue) {
  m_llKey = llKey;
  m_fValue = static_cast<float>(dValue);
}

void CPicAssistTool::GetPictureSize(int nSizeIndex, int* pHeadSize, int* pLength) {
  static constexpr int kSizes[3][2] = {{5, 7}, {7, 10}, {10, 13}};
  // An index other than 0 and 1 takes the largest size, so a damaged setting of 7 gives 10 and 13
  // and does not read past the table.
  const int i = nSizeIndex == 0 || nSizeIndex == 1 ? nSizeIndex : 2;
  if (pHeadSize) *pHeadSize = kSizes[i][0];
  if (pLength) *pLength = kSizes[i][1];
}

void CPicAssistTool::DrawPicture(CDC*, int, int) {}

void CPicAssistTool::OutlineBox(CDC* pDC, int x1, int y1, int x2, int y2) { pDC->Rectangle(x1, y1, x2, y2); }

void CPicAssistTool::DrawDragOutline(CDC* pDC) { DrawPicture(pDC, m_ScreenPoints[0], m_ScreenPoints[1]); }

// ---- Drawing --------------------------------------------------------------------------------

void CPicAssistTool::Draw(CDC* pDC) {
  int x = 0;
  if (!pDC || !KeyToX(m_llKey, &x)) return;
  const int y = ValueToY(m_fValue);
  const COLORREF back = BackgroundColor();
  const COLORREF color = GetPictureColor();
  DeleteGdi();
  m_hPen = ::CreatePen(PS_SOLID, 1, color);
  m_hBrush = ::CreateSolidBrush(color);
  m_hBackPen = ::CreatePen(PS_SOLID, 1, back);
  m_hBackBrush = ::CreateSolidBrush(back);
  const CRect clip = GetClipRect();
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_XORPEN);
  GetPictureSize(GetSizeIndex(), &m_nHeadSize, &m_nLength);
  // Doubled for the printer: size index 1 gives 14 and 20 instead of 7 and 10. The doubled values
  // stay in the members, so Draw and BeginDrag fetch the sizes anew each time.
  if (pDC->IsPrinting()) {
    m_nHeadSize *= 2;
    m_nLength *= 2;
  }
  // The background colour goes on first, then the picture's own, both by XOR. On a pixel of
  // background B that gives B ^ B ^ C, which is the colour C, and a second Draw turns C back into
  // B. This holds only while colour, size and position stay the same between the two calls.
  for (int pass = 0; pass < 2; ++pass) {
    CPen* oldPen = pDC->SelectObject(CPen::FromHandle(pass == 0 ? m_hBackPen : m_hPen));
    CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(pass == 0 ? m_hBackBrush : m_hBrush));
    DrawPicture(pDC, x, y);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
  }
  EndClip(pDC);
  DeleteGdi();
}

void CPicAssistTool::DrawTracker(CDC* pDC) {
  int x = 0;
  // The column is only a test here, as in HitTest: a key without one means there is no picture to
  // frame. The frame's place comes from m_rcPicture.
  if (!pDC || !KeyToX(m_llKey, &x)) return;
  const CRect clip = GetClipRect();
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HBRUSH hollow = HollowBrush(RGB(0, 0, 0));
  const bool number = GetObjectKind() == TOOL_KIND_NUMBER;
  const CRect r = m_rcPicture;
  // With a black pen XOR changes nothing and NOTXOR inverts, so the two rounds together invert the
  // frame once. Calling DrawTracker a second time removes it.
  for (int rop : {R2_XORPEN, R2_NOTXORPEN}) {
    BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, rop);
    CPen* oldPen = pDC->SelectObject(CPen::FromHandle(pen));
    CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(hollow));
    if (number)
      pDC->Rectangle(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
    else
      pDC->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    EndClip(pDC);
  }
  ::DeleteObject(pen);
  ::DeleteObject(hollow);
}

CDrawObject* CPicAssistTool::HitTest(CPoint point) {
  const CRect clip = GetClipRect();
  int x = 0;
  if (clip.IsRectEmpty() || !clip.PtInRect(point) || !KeyToX(m_llKey, &x)) return nullptr;
  const CRect& r = m_rcPicture;
  // A miss by up to 3 pixels still counts, as long as the point is inside the clip.
  return CPtInRegion::PtInInflatedRect(r.left, r.top, r.right, r.bottom, point, 3) ? this : nullptr;
}

// ---- Restyling ------------------------------------------------------------------------------

CDC* CPicAssistTool::EraseFromView(CCanvas* pCanvas) {
  CDC* dc = pCanvas ? pCanvas->GetViewDrawDC() : nullptr;
  if (dc) {
    // Erases by drawing the same picture again, so it must run before the style or colour changes;
    // with the new colour, XOR would leave a mix of both behind.
    Draw(dc);
    DrawTracker(dc);
  }
  return dc;
}

// Second half of the pair with EraseFromView: it draws on the context that call returned and
// releases it. With a null context nothing is drawn, but a mark still has its canvas redrawn.
void CPicAssistTool::ShowOnView(CCanvas* pCanvas, CDC* pDC) {
  if (pDC) {
    Draw(pDC);
    DrawTracker(pDC);
    pCanvas->ReleaseViewDrawDC(pDC);
  }
  if (pCanvas && IsMark()) pCanvas->RedrawAll();
}

int CPicAssistTool::SetColor(COLORREF clr, CCanvas* pCanvas) {
  if (clr == GetPictureColor()) return 0;
  if (!pCanvas) pCanvas = GetCanvas();
  CDC* dc = EraseFromView(pCanvas);
  SetPictureColor(clr);
  ShowOnView(pCanvas, dc);
  return 1;
}

int CPicAssistTool::RunStyleSheet(CCanvas* pCanvas) {
  CPictureAssistToolSheet sheet(GetObjectKind(), GetDisplayName(), pCanvas);
  sheet.m_Record = m_Style;
  if (sheet.DoModal() != IDOK || std::memcmp(&sheet.m_Record, &m_Style, sizeof m_Style) == 0) return 0;
  CDC* dc = EraseFromView(pCanvas);
  m_Style = sheet.m_Record;
  ShowOnView(pCanvas, dc);
  return 1;
}

int CPicAssistTool::EditProperty(CCanvas* pCanvas) { return RunStyleSheet(pCanvas); }

// ---- Placing and dragging -------------------------------------------------------------------

int CPicAssistTool::BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  CDrawTool::BeginPlace(pDC, pXPoint, x, y);
  LONGLONG key = 0;
  // If x has no key, the tool keeps its old anchor and 0 is returned. A key out of range is stored
  // all the same, and the result tells the caller.
  if (!XToKey(x, &key, pXPoint)) return 0;
  m_llKey = key;
  m_fValue = static_cast<float>(YToValue(y));
  return IsKeyInRange(m_llKey);
}

int CPicAssistTool::BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) {
  GetPictureSize(GetSizeIndex(), &m_nHeadSize, &m_nLength);
  CDrawTool::BeginDrag(pDC, pXPoint, x, y);
  DeleteGdi();
  const COLORREF back = BackgroundColor();
  if (!IsMark()) {
    m_hPen = ::CreatePen(PS_SOLID, 1, GetPictureColor());
    m_hBrush = ::CreateSolidBrush(GetPictureColor());
  }
  m_hBackPen = ::CreatePen(PS_SOLID, 1, back);
  // A hollow brush here, where Draw uses a solid one, so that the background brush does not fill
  // the drag image.
  m_hBackBrush = HollowBrush(back);
  int x1 = 0;
  KeyToX(m_llKey, &x1, pXPoint);
  const int y1 = ValueToY(m_fValue);
  // Both screen points start on the anchor, as the picture has a single point; EndDrag reads the
  // first one back.
  SetScreenPoints(x1, y1, x1, y1);
  PrepareDrag(pXPoint);
  m_szDragExtent = IsMark() ? CSize(m_rcPicture.Width(), m_rcPicture.Height()) : CSize(0, 0);
  return 1;
}

void CPicAssistTool::DrawDragImage(CDC* pDC) {
  if (!pDC) return;
  const bool ownGdi = m_hBackPen == nullptr;
  if (ownGdi) {
    COLORREF back = RGB(255, 255, 255);
    if (CCanvas* canvas = GetCanvas()) back = canvas->GetBackGroundColor();
    m_hBackPen = ::CreatePen(PS_SOLID, 1, back);
    m_hBackBrush = HollowBrush(back);
  }
  const CRect clip = GetClipRect();
  // Both orders end alike: one pen under XOR and NOTXOR cancels out and leaves the pixels
  // inverted, so the next identical call wipes the outline.
  const int first = IsMark() ? R2_NOTXORPEN : R2_XORPEN;
  const int second = IsMark() ? R2_XORPEN : R2_NOTXORPEN;
  for (int rop : {first, second}) {
    BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, rop);
    CPen* oldPen = pDC->SelectObject(CPen::FromHandle(m_hBackPen));
    CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(m_hBackBrush));
    DrawDragOutline(pDC);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    EndClip(pDC);
  }
  if (ownGdi) DeleteGdi();
}

int CPicAssistTool::EndDrag(CDC* pDC) {
  DeleteGdi();
  // Turns the screen point left by the drag back into a value and a key. This has to precede Draw,
  // which places the picture from m_llKey and m_fValue.
  m_fValue = static_cast<float>(YToValue(m_ScreenPoints[1]));
  XToKey(m_ScreenPoints[0], &m_llKey);
  CDrawTool::EndDrag(pDC);
  Draw(pDC);
  DrawTracker(pDC);
  return 1;
}

void CPicAssistTool::OnAnchorLost() {
  m_llKey = m_llSavedKey1;
  m_fValue = static_cast<float>(m_dSavedValueY2);
  DeleteGdi();
}

void CPicAssistTool::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CDrawTool::CopyFrom(pSource, 0.0f);
  auto* source = dynamic_cast<CPicAssistTool*>(pSource);
  // After a failed cast, just the base class's part has been copied.
  if (!source || source == this) return;
  m_rcPicture = source->m_rcPicture;
  m_fValue = source->m_fValue;
  m_llKey = source->m_llKey;
  m_nHeadSize = source->m_nHeadSize;
  m_nLength = source->m_nLength;
  m_Style = source->m_Style;
  if (fOffsetFactor != 0.0f) source->m_fValue = static_cast<float>(source->m_fValue + source->GetValueOffset(fOffsetFactor));
}

void CPicAssistTool::TakeScreenKeys() {
  XToKey(m_ScreenPoints[0], &m_llKey);
}

void CPicAssistTool::GetAnchor(LONGLONG* pKey, double* pValue) {
  if (pKey) *pKey = m_llKey;
  if (pValue) *pValue = m_fValue;
}

// One point serves as both ends, so callers that expect a line get two equal ends.
void CPicAssistTool::GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) {
  GetAnchor(pKey1, pValue1);
  GetAnchor(pKey2, pValue2);
}

// ---- Chart form -----------------------------------------------------------------------------

void CPicAssistTool::Serialize(CArchive& ar) {
  CDrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(m_llKey) << m_fValue;
    // The style goes out as raw bytes, so the size and layout of PICTURE_STYLE are part of the
    // stored form.
    ar.Write(&m_Style, sizeof m_Style);
    return;
  }
  if (HasOldDateKeys()) {
    double key = 0;
    ar >> key;
    // The older form holds the key as a double in units 100 times coarser. Truncating before the
    // multiplication drops any fraction, so 5.7 becomes 500 and not 570.
    m_llKey = static_cast<LONGLONG>(key) * 100;
  } else {
    int64_t key = 0;
    ar >> key;
    m_llKey = key;
  }
  ar >> m_fValue;
  PICTURE_STYLE style;
  // EnsureRead throws when the archive ends early, and reading into a local leaves m_Style whole
  // in that case.
  ar.EnsureRead(&style, sizeof style);
  m_Style = style;
}
