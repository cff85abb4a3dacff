// The numbered ellipse and the face: opaque marks hanging below their anchor.
#include <cstring>

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/tools/pictures/picture_sheets.h"
#include "stratlab/tools/pictures/pictures.h"

IMPLEMENT_DYNCREATE(CPictureNumber, CPicAssistTool)
IMPLEMENT_DYNCREATE(CPictureSmile, CPicAssistTool)

namespace {

constexpr UINT kFontString = 60230;  // the number's face name
constexpr COLORREF kInverse = 0xFFFFFF;

}  // namespace

CPictureMark::CPictureMark(int nObjectKind, CSubCanvas* pSubCanvas) : CPicAssistTool(nObjectKind, pSubCanvas) {}

void CPictureMark::GetPictureSize(int nSizeIndex, int* pHeadSize, int* pLength) {
  static constexpr int kSizes[3][2] = {{8, 7}, {10, 9}, {12, 11}};
  const int i = nSizeIndex == 0 || nSizeIndex == 1 ? nSizeIndex : 2;
  if (pHeadSize) *pHeadSize = kSizes[i][0];
  if (pLength) *pLength = kSizes[i][1];
}

CRect CPictureMark::MarkRect(int x, int y, int nHeadSize, int nLength) {
  const int hw = nHeadSize * 10 / 8;
  return CRect(x - hw, y - 1, x + hw, y + hw + nLength * 10 / 8);
}

void CPictureMark::DrawEllipse(CDC* pDC, const CRect& rect) {
  pDC->Ellipse(rect);
  pDC->Arc(rect.left, rect.top, rect.right, rect.bottom, rect.left, rect.top, rect.left, rect.top);
}

void CPictureMark::DrawDragOutline(CDC* pDC) {
  const int x = m_ScreenPoints[0], y = m_ScreenPoints[1];
  const int w = m_rcPicture.Width(), h = m_rcPicture.Height();
  pDC->Rectangle(x - w / 2, y, x + w / 2, y + h);
}

void CPictureMark::Draw(CDC* pDC) {
  int x = 0;
  if (!pDC || !KeyToX(m_llKey, &x)) return;
  const int y = ValueToY(m_fValue);
  const COLORREF color = GetPictureColor();
  DeleteGdi();
  m_hPen = ::CreatePen(PS_SOLID, 1, color ^ kInverse);
  m_hBrush = ::CreateSolidBrush(color);
  const CRect clip = GetClipRect();
  BeginClip(pDC, clip.left, clip.top, clip.right, clip.bottom, R2_COPYPEN);
  GetPictureSize(GetSizeIndex(), &m_nHeadSize, &m_nLength);
  if (pDC->IsPrinting()) {
    m_nHeadSize *= 5;
    m_nLength *= 5;
  }
  CPen* oldPen = pDC->SelectObject(CPen::FromHandle(m_hPen));
  CBrush* oldBrush = pDC->SelectObject(CBrush::FromHandle(m_hBrush));
  DrawPicture(pDC, x, y);
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  EndClip(pDC);
  DeleteGdi();
}

void CPictureMark::CopyFrom(CToolObject* pSource, float fOffsetFactor) {
  CPicAssistTool::CopyFrom(pSource, fOffsetFactor);
  if (auto* source = dynamic_cast<CPictureMark*>(pSource); source && source != this) m_MarkStyle = source->m_MarkStyle;
}

void CPictureMark::Serialize(CArchive& ar) {
  CDrawTool::Serialize(ar);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(m_llKey) << m_fValue;
    ar.Write(&m_MarkStyle, sizeof m_MarkStyle);
    return;
  }
  if (HasOldDateKeys()) {
    double key = 0;
    ar >> key;
    m_llKey = static_cast<LONGLONG>(key) * 100;
    ar >> m_fValue;
    // The old form's 8 style bytes: the mark keeps its defaults.
    PICTURE_STYLE skipped;
    ar.EnsureRead(&skipped, sizeof skipped);
    return;
  }
  int64_t key = 0;
  ar >> key;
  m_llKey = key;
  ar >> m_fValue;
  PICTURE_MARK_STYLE style;
  ar.EnsureRead(&style, sizeof style);
  m_MarkStyle = style;
}

// ---- The number -----------------------------------------------------------------------------

CPictureNumber::CPictureNumber(CSubCanvas* pSubCanvas) : CPictureMark(TOOL_KIND_NUMBER, pSubCanvas) {
  LoadPictureNumberDefaults(&m_MarkStyle);
}

void CPictureNumber::DrawPicture(CDC* pDC, int x, int y) {
  LOGFONT lf{};
  lf.lfHeight = 0;
  lf.lfWeight = m_MarkStyle.size != 0 ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
  lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynA(lf.lfFaceName, legacykit::LoadResString(kFontString), sizeof lf.lfFaceName);
  HFONT font = ::CreateFontIndirect(&lf);
  const CRect rect = MarkRect(x, y, m_nHeadSize, m_nLength);
  DrawEllipse(pDC, rect);
  CString text;
  text.Format("%d", m_MarkStyle.kind + 1);
  CFont* oldFont = pDC->SelectObject(CFont::FromHandle(font));
  const COLORREF oldColor = pDC->SetTextColor(static_cast<COLORREF>(m_MarkStyle.color) ^ kInverse);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CRect inside = rect;
  pDC->DrawText(text, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
  pDC->SelectObject(oldFont);
  ::DeleteObject(font);
  m_rcPicture = rect;
}

template <class Sheet>
int CPictureMark::RunMarkSheet(CCanvas* pCanvas) {
  Sheet sheet(GetObjectKind(), GetDisplayName(), pCanvas);
  sheet.m_Record = m_MarkStyle;
  if (sheet.DoModal() != IDOK || std::memcmp(&sheet.m_Record, &m_MarkStyle, sizeof m_MarkStyle) == 0) return 0;
  CDC* dc = EraseFromView(pCanvas);
  m_MarkStyle = sheet.m_Record;
  ShowOnView(pCanvas, dc);
  return 1;
}

int CPictureNumber::RunStyleSheet(CCanvas* pCanvas) { return RunMarkSheet<CPictureNumberSheet>(pCanvas); }

// ---- The face -------------------------------------------------------------------------------

CPictureSmile::CPictureSmile(CSubCanvas* pSubCanvas) : CPictureMark(TOOL_KIND_SMILE, pSubCanvas) {
  LoadPictureSmileDefaults(&m_MarkStyle);
}

void CPictureSmile::DrawPicture(CDC* pDC, int x, int y) {
  const CRect r = MarkRect(x, y, m_nHeadSize, m_nLength);
  const int hw = m_nHeadSize * 10 / 8;
  const int H = r.bottom - r.top;
  DrawEllipse(pDC, r);
  const int e = 2 * hw / 3;
  const int c = pDC->IsPrinting() ? 3 : 1;
  const int ye = r.top + H / 3;
  const int xl = r.left + e, xr = r.right - e;
  for (int ex : {xl, xr}) pDC->Ellipse(ex - c, ye - c, ex + c, ye + c);
  const int ym = r.bottom - H / 2;
  const int g = (r.bottom - H / 6) - ym;
  switch (m_MarkStyle.kind) {
    case PICTURE_FACE_SMILING: {
      const int direction = pDC->SetArcDirection(AD_COUNTERCLOCKWISE);
      pDC->Arc(xl, ym, xr, r.bottom - H / 6, xl, ym + g / 2, xr, ym + g / 2);
      pDC->SetArcDirection(direction);
      break;
    }
    case PICTURE_FACE_NEUTRAL:
      pDC->MoveTo(xl + c, r.bottom - H / 3);
      pDC->LineTo(xr - c, r.bottom - H / 3);
      break;
    case PICTURE_FACE_FROWNING: {
      const int h = (xr - xl) / 2;
      pDC->MoveTo(xl, r.bottom - H / 4);
      pDC->LineTo(xl + h, ym + g / 3);
      pDC->MoveTo(xr, r.bottom - H / 4);
      pDC->LineTo(xr - h, ym + g / 3);
      break;
    }
    default: break;
  }
  m_rcPicture = r;
}

int CPictureSmile::RunStyleSheet(CCanvas* pCanvas) { return RunMarkSheet<CPictureSmileSheet>(pCanvas); }
