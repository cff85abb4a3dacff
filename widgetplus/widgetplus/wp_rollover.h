#pragma once
// The image button of the system: four images of a horizontal strip (normal, hover,
// pressed, disabled), hover tracking, the screen's design colour as background and an
// optional caption. Image lists are shared per bitmap id by the library's image manager.
#include "platform/afxwin.h"
#include "toolkitex/xtbutton.h"
#include "widgetplus/common.h"

struct ROLLOVER_IMAGE {
  UINT nBitmapID;
  int nRefCount;
  int nWidth;
  int nHeight;
  CImageList imageList;
};

class WIDGETPLUS_API CRollOverButtonImageManager : public CObject {
 public:
  CRollOverButtonImageManager();
  ~CRollOverButtonImageManager() override;

  static CRollOverButtonImageManager& Instance();
  ROLLOVER_IMAGE* AcquireImage(UINT nBitmapID, int cx, int cy, COLORREF clrMask, int nInitial, int nGrow);
  void ReleaseImage(ROLLOVER_IMAGE* pImage);
  ROLLOVER_IMAGE* FindImage(UINT nBitmapID, int& nIndex);
  int GetCount() const { return (int)m_images.GetSize(); }

 private:
  CPtrArray m_images;
};

class WIDGETPLUS_API CXTRollOverButton : public CXTButton {
  DECLARE_DYNCREATE(CXTRollOverButton)
 public:
  CXTRollOverButton();
  ~CXTRollOverButton() override;

  virtual int SetResizingMode();
  virtual int SetBitmaps(UINT nBitmapID, int cx, int cy, COLORREF clrMask = RGB(51, 255, 0), int nInitial = 3,
                         int nGrow = 1);
  void SetDesignArea(int nArea);
  int GetDesignArea() const { return m_nDesignArea; }
  void SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const { return m_clrBack; }
  void SetTransBackColor(COLORREF clr) { m_clrBack = clr; }
  void SetRcvColorMessage(BOOL bOn) { m_bFollowColor = bOn; }
  void SetColorTab(COLORREF clr);
  void SetBorder(BOOL bBorder) { m_bBorder = bBorder; }
  int SetImageOffset(int nOffset);
  int SetTextOffset(int nOffset);
  CPoint SetImagePos(CPoint pt);
  CPoint SetTextPos(CPoint pt);
  void SetSelectCheck(BOOL b);
  BOOL GetSelectCheck() const { return m_bSelectCheck; }
  void SetNewCheck(BOOL b) { m_bCheckState = b; }
  BOOL GetNewCheck() const { return m_bCheckState; }
  BOOL HasImage() const { return m_pImage != nullptr; }
  void GetImageSize(int& cx, int& cy) const;
  int GetCurrentBitmapID() const { return m_pImage ? (int)m_pImage->nBitmapID : 0; }
  void CheckPointForCentering(CPoint& pt, int cx, int cy);
  void Redraw();
  // The strip image a draw request with these item-state bits shows.
  int ImageIndex(UINT nItemState) const;
  BOOL IsHover() const { return m_bHover; }
  // Where the image and the caption go for the current layout (-1 centring applied).
  CPoint ImagePoint(const CString& strCaption, int cx, int cy);
  CPoint TextPoint(CDC* pDC, const CString& strCaption);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  BOOL m_bSelectCheck;
  BOOL m_bCheckBoxMode;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  CWnd* m_pOwnerScreen;
  int m_nResizingMode;
  int m_nDesignArea;
  COLORREF m_clrBack;
  BOOL m_bAutoLayout;
  CPoint m_ptImage;
  CPoint m_ptText;
  int m_nImageOffset;
  int m_nTextOffset;
  ROLLOVER_IMAGE* m_pImage;
  bool m_bColorTab;
  COLORREF m_clrTab;
  BOOL m_bBorder;
  BOOL m_bHover;
  BOOL m_bTracking;
  BOOL m_bCheckState;
  BOOL m_bFollowColor;
};
