// The drawing object base: its defaults, its display name, its clip bracket and its archive.
#include "stratlab/series/drawobject.h"

#include "platform/afxarch.h"

// Supplies the neutral behaviour that derived chart objects override, and the shared work they
// build on: naming, archiving the number, freeing GDI handles and clipping. A derived Draw puts
// its output between BeginClip and EndClip on the same DC; the saved state and region sit in the
// object in between, so its brackets cannot nest.
IMPLEMENT_DYNCREATE(CDrawObject, CBaseObject)

CDrawObject::CDrawObject(int nObjectKind) : m_nObjectKind(nObjectKind) {}

CDrawObject::~CDrawObject() {
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
}

void CDrawObject::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Stored at a fixed 32 bits; both branches must keep the same width and order, or whatever
    // follows in the archive is misread.
    ar << static_cast<int32_t>(m_nObjectNumber);
  } else {
    int32_t number = 0;
    ar >> number;
    m_nObjectNumber = number;
  }
}

void CDrawObject::Draw(CDC*) {}
int CDrawObject::EditProperty(CCanvas*) { return 0; }
void CDrawObject::DrawTracker(CDC*) {}
CDrawObject* CDrawObject::HitTest(CPoint) { return nullptr; }
CSubCanvas* CDrawObject::GetSubCanvas() { return m_pSubCanvas; }
// The pane is only pointed to; the destructor does not delete it.
void CDrawObject::SetSubCanvas(CSubCanvas* pSubCanvas) { m_pSubCanvas = pSubCanvas; }
CString CDrawObject::GetName() { return CString(); }
int CDrawObject::GetEditTag() { return 0; }
int CDrawObject::SetColor(COLORREF, CCanvas*) { return 0; }
void CDrawObject::ReleaseHandle(HGDIOBJ* pHandle) { DeleteGdiHandle(pHandle); }
void CDrawObject::ReleaseHandleEx(HGDIOBJ* pHandle) { DeleteGdiHandle(pHandle); }

// Nulling the handle makes a repeated call harmless. Deselect the object first, as GDI does not
// delete a pen or brush still selected into a DC.
void CDrawObject::DeleteGdiHandle(HGDIOBJ* pHandle) {
  if (!pHandle || !*pHandle) return;
  ::DeleteObject(*pHandle);
  *pHandle = nullptr;
}

CString CDrawObject::GetDisplayName() {
  CString name = GetName();
  // Number 0 means unnumbered; a name "A" with number 2 becomes "A:#2".
  if (m_nObjectNumber == 0) return name;
  CString shown;
  shown.Format("%s:#%d", static_cast<LPCSTR>(name), m_nObjectNumber);
  return shown;
}

int CDrawObject::BeginClip(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, int nDrawMode) {
  m_nSavedDC = pDC->SaveDC();
  const CPoint origin = pDC->GetViewportOrg();
  // A region left by a Draw that did not end its bracket goes first.
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
  // Clip regions are in device units, hence the origin; left 10, right 20 and origin 5 cover
  // pixels 15 to 25.
  m_rgnClip.CreateRectRgn(nLeft + origin.x, nTop + origin.y, nRight + origin.x + 1, nBottom + origin.y + 1);
  pDC->SelectClipRgn(&m_rgnClip);
  return pDC->SetROP2(pDC->IsPrinting() ? R2_COPYPEN : nDrawMode);
}

void CDrawObject::EndClip(CDC* pDC) {
  // Also brings back the earlier clip region and raster operation.
  pDC->RestoreDC(m_nSavedDC);
  if (m_rgnClip.GetSafeHandle()) m_rgnClip.DeleteObject();
}
