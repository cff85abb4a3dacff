#include <algorithm>
#include <climits>

#include "formparts/attributes.h"
#include "formparts/drawing.h"
#include "formparts/textobjects.h"
#include "platform/afxwin.h"
#include "textobjects/listarea.h"

namespace formparts {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Where the down triangle goes: its apex left of the right edge and below the top.
constexpr int kButtonWidth = 20;
constexpr int kArrowFromRight = 14;
constexpr int kArrowFromTop = 11;
constexpr int kArrowSize = 5;

// Where no down button or list has been.
CRect NoRect() { return CRect(-1, -1, -1, -1); }

// Sizes and offsets of a rect of a damaged file are taken wide, so that they cannot overflow.
long long HeightOf(const CRect& rect) { return static_cast<long long>(rect.bottom) - rect.top; }
long long WidthOf(const CRect& rect) { return static_cast<long long>(rect.right) - rect.left; }
int Offset(int value, long long by) { return static_cast<int>(std::clamp<long long>(value + by, INT_MIN, INT_MAX)); }

}  // namespace

CBaseCombo::CBaseCombo()
    : m_nType(1),
      m_nDataSource(0),
      m_nServiceCode(0),
      m_nDataExpress(0),
      m_nMaxLength(0),
      m_bComboMode(FALSE),
      m_ptHit(0, 0),
      m_rectDnBtn(NoRect()),
      m_rectCombo(NoRect()),
      m_rectEdit(NoRect()),
      m_nCurSel(0) {
  Clear();
}

CBaseCombo::~CBaseCombo() = default;

void CBaseCombo::Clear() {
  CBaseObject::Clear();
  SetHitPoint(CPoint(0, 0));
  SetComboMode(FALSE);
  SetType(1);
  SetDataSource(1);
  SetServiceCode(5);
  SetData("");
  SetTransData("");
  SetFileName("");
  SetDataExpress(0);
  SetMaxLength(255);
  SetCursel(0);
}

CBaseObject* CBaseCombo::CreateObject() { return new CBaseCombo; }

void CBaseCombo::Copy(CBaseObject* pSource) {
  if (pSource == nullptr || pSource == this) return;
  CBaseObject::Copy(pSource);
  auto* source = dynamic_cast<CBaseCombo*>(pSource);
  if (source == nullptr) return;
  SetType(source->GetType());
  SetDataSource(source->GetDataSource());
  SetData(source->GetData());
  SetTransData(source->GetTransData());
  SetServiceCode(source->GetServiceCode());
  SetFileName(source->GetFileName());
  SetDataExpress(source->GetDataExpress());
  SetMaxLength(source->GetMaxLength());
  SetComboRect(source->GetComboRect());
}

// ---- Geometry -------------------------------------------------------------------------------

CRect CBaseCombo::GetRect() {
  if (IsListShown() && HeightOf(m_rectCombo) > kEditHeight) return m_rectCombo;
  return m_rectEdit;
}

void CBaseCombo::SetRect(CRect rect) {
  if (IsListShown() && HeightOf(rect) > kEditHeight) {
    m_rectCombo = rect;
    if (m_nType == 0) return;
  }
  if (WidthOf(rect) != WidthOf(m_rectEdit)) {
    m_rectCombo.left = rect.left;
    m_rectCombo.right = rect.right;
  }
  m_rectEdit = CRect(rect.left, rect.top, rect.right, Offset(rect.top, kEditHeight));
}

CRect CBaseCombo::GetComboRect() { return listarea::ListOrBox(m_rectCombo, m_rectEdit, kEditHeight); }
void CBaseCombo::SetComboRect(CRect rect) { m_rectCombo = listarea::ListFor(m_rectEdit, rect, kEditHeight); }

CRect CBaseCombo::GetDnBtnRect() { return m_rectDnBtn; }

void CBaseCombo::SetComboMode(BOOL bMode) { m_bComboMode = bMode; }
BOOL CBaseCombo::GetComboMode() { return m_bComboMode; }

void CBaseCombo::SetHitPoint(CPoint point) {
  m_ptHit = point;
  m_bComboMode = m_rectDnBtn.PtInRect(point) ? TRUE : FALSE;
}

UINT CBaseCombo::ResizeKind() {
  if (m_nType == 0) return 3;
  return m_bComboMode ? 2 : 1;
}

// ---- Settings -------------------------------------------------------------------------------

void CBaseCombo::SetType(LONG nType) {
  m_nType = nType;
  if (nType == 0) {
    m_rectDnBtn = NoRect();
    m_bComboMode = FALSE;
  }
}

LONG CBaseCombo::GetType() { return m_nType; }
void CBaseCombo::SetDataSource(LONG nSource) { m_nDataSource = nSource; }
LONG CBaseCombo::GetDataSource() { return m_nDataSource; }
void CBaseCombo::SetData(CString strData) { m_strData = strData; }
CString CBaseCombo::GetData() { return m_strData; }
void CBaseCombo::SetTransData(CString strData) { m_strTransData = strData; }
CString CBaseCombo::GetTransData() { return m_strTransData; }
void CBaseCombo::SetServiceCode(LONG nCode) { m_nServiceCode = nCode; }
LONG CBaseCombo::GetServiceCode() { return m_nServiceCode; }
void CBaseCombo::SetFileName(CString strName) { m_strFileName = strName; }
CString CBaseCombo::GetFileName() { return m_strFileName; }
void CBaseCombo::SetDataExpress(LONG nExpress) { m_nDataExpress = nExpress; }
LONG CBaseCombo::GetDataExpress() { return m_nDataExpress; }
void CBaseCombo::SetMaxLength(LONG nLength) { m_nMaxLength = nLength; }
LONG CBaseCombo::GetMaxLength() { return m_nMaxLength; }
void CBaseCombo::SetCursel(LONG nSel) { m_nCurSel = nSel; }
LONG CBaseCombo::GetCurSel() { return m_nCurSel; }

// ---- Drawing --------------------------------------------------------------------------------

void CBaseCombo::DrawObject(CDC* pDC, CRect rect) {
  if (pDC == nullptr) return;
  const CRect box(rect.left, rect.top, rect.right, Offset(rect.top, kEditHeight));
  pDC->FillSolidRect(&box, kWhite);
  CRect edge(rect.left, rect.top, Offset(rect.right, -1), Offset(rect.top, kEditHeight - 1));
  pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  edge.DeflateRect(1, 1);
  pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DLIGHT));

  CRect drawn = box;
  if (m_nType != 0) {
    if (static_cast<long long>(rect.left) + kButtonWidth < rect.right) {
      CGdiObject* oldPen = pDC->SelectStockObject(BLACK_PEN);
      CBaseDrawHelper::DrawDnTriangle(pDC,
                                      CPoint(Offset(rect.right, -kArrowFromRight), Offset(rect.top, kArrowFromTop)),
                                      CSize(kArrowSize, kArrowSize));
      if (oldPen != nullptr) pDC->SelectObject(oldPen);
      m_rectDnBtn = CRect(Offset(rect.right, -kButtonWidth), rect.top, rect.right, box.bottom);
    }
  } else {
    if (rect.bottom == box.bottom) return;
    const CRect list(rect.left, Offset(rect.top, kEditHeight + 1), rect.right, rect.bottom);
    CBaseDrawHelper::Draw3DSunkenFrameBox(pDC, list, kWhite);
    drawn = list;
  }
  if (IsListShown() && HeightOf(rect) > HeightOf(drawn)) m_rectCombo = rect;
}

// ---- The file -------------------------------------------------------------------------------

void CBaseCombo::LoadObjectEX(IXMLDOMElementPtr pChild) {
  if (IsElementNamed(pChild, "Property")) {
    IXMLDOMElementPtr p = pChild;
    SetType(static_cast<LONG>(ReadULong(p, "Type", 1)));
    SetDataSource(ReadLong(p, "DataSource1", 1));
    SetData(ReadText(p, "Data", ""));
    SetTransData(ReadText(p, "TransData", ""));
    SetServiceCode(ReadLong(p, "ServiceCode", 5));
    SetFileName(ReadText(p, "FileName", ""));
    SetDataExpress(static_cast<LONG>(ReadULong(p, "DATAEXPRSS", 0)));
    SetMaxLength(ReadLong(p, "MaxLength", 255));
    SetCursel(ReadLong(p, "SetCurSel", 0));
  } else if (IsElementNamed(pChild, "ComboRect")) {
    SetComboRect(listarea::ReadListRect(pChild, "Combo"));
  }
}

void CBaseCombo::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  IXMLDOMElementPtr p = SaveBaseAndNewProperty(pElement, pDocument, "ComboBox");
  WriteULong(p, "Type", static_cast<ULONG>(GetType()));
  WriteLong(p, "DataSource1", GetDataSource());
  WriteText(p, "Data", GetData());
  WriteText(p, "TransData", GetTransData());
  WriteLong(p, "ServiceCode", GetServiceCode());
  WriteText(p, "FileName", GetFileName());
  WriteULong(p, "DATAEXPRSS", static_cast<ULONG>(GetDataExpress()));
  WriteLong(p, "MaxLength", GetMaxLength());
  WriteLong(p, "SetCurSel", GetCurSel());
  pElement->appendChild(p);
  listarea::AppendListRect(pElement, pDocument, "Combo", GetComboRect());
}

}  // namespace formparts
