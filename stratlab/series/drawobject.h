#pragma once
// The base of everything a strategy chart draws inside a pane: price series, volume and
// distribution charts, formula objects and drawing tools. It fixes the virtual interface
// the canvas, its panes and the owning series use for all of them, and keeps their kind,
// their number within the kind, the pane they stand on and the clip region that brackets
// each drawing (BeginClip .. EndClip). Of its state only the object number is archived, as
// one 32-bit little-endian integer.
#include "platform/afxgdi.h"
#include "platform/afxstr.h"
#include "stratengine/bases.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

class CArchive;
class CCanvas;
class CSubCanvas;

// The edit tag of objects whose properties the user edits in place.
constexpr int kDrawObjectEditTag = 424080;

class STRATLAB_API CDrawObject : public CBaseObject {
  DECLARE_DYNCREATE(CDrawObject)
 public:
  explicit CDrawObject(int nObjectKind = 0);
  ~CDrawObject() override;

  // The object number, and nothing else of this base; derived classes archive their own
  // data first and this base last.
  void Serialize(CArchive& ar) override;

  // Draws the object into its pane; nothing here.
  virtual void Draw(CDC* pDC);
  // Shows the property dialog and applies it: 1 when something changed; 0 here.
  virtual int EditProperty(CCanvas* pCanvas);
  // Draws the selection marks; nothing here.
  virtual void DrawTracker(CDC* pDC);
  // The object when the point (client coordinates) touches it; null here.
  virtual CDrawObject* HitTest(CPoint point);
  virtual CSubCanvas* GetSubCanvas();
  virtual void SetSubCanvas(CSubCanvas* pSubCanvas);
  // The name shown to the user; empty here.
  virtual CString GetName();
  // kDrawObjectEditTag for objects edited in place, else 0; 0 here.
  virtual int GetEditTag();
  // Gives the object one colour: 1 when it changed, 0 when it already was; 0 here.
  virtual int SetColor(COLORREF clr, CCanvas* pCanvas);
  // Both release a pen or brush the way DeleteGdiHandle does.
  virtual void ReleaseHandle(HGDIOBJ* pHandle);
  virtual void ReleaseHandleEx(HGDIOBJ* pHandle);
  // Deletes the GDI object and nulls the handle; a null handle is left alone.
  virtual void DeleteGdiHandle(HGDIOBJ* pHandle);

  int GetObjectKind() const { return m_nObjectKind; }
  int GetObjectNumber() const { return m_nObjectNumber; }
  void SetObjectNumber(int nNumber) { m_nObjectNumber = nNumber; }
  // The name, or "name:#number" once the object has a number.
  CString GetDisplayName();

  // Saves the DC, clips it to the rectangle (logical pane coordinates, right and bottom
  // edges included, placed on the device by the viewport origin) and sets the raster
  // operation: R2_COPYPEN on a printer, else nDrawMode. Returns the previous operation.
  int BeginClip(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, int nDrawMode);
  // Restores the DC saved by BeginClip and frees the clip region.
  void EndClip(CDC* pDC);

  // Objects whose kind follows their use (a strategy becoming a simulation, also when the
  // canvas changes between real-time and simulation chart).
  void SetObjectKind(int nKind) { m_nObjectKind = nKind; }

 private:
  int m_nObjectKind;
  int m_nObjectNumber = 0;
  int m_nSavedDC = 0;
  CRgn m_rgnClip;
  CSubCanvas* m_pSubCanvas = nullptr;
};
