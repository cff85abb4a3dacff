#pragma once
// The trees of the chart's short-cut side bar: their base (one 16 x 16 image list shared by
// every tree of the process), the top window's services they reach, and the drag they start
// under the registered clipboard format "TIVLIB_DRAGDROP_CLIPFORMAT".
#include <cstdint>

#include "platform/afxole.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/shortcutlink.h"
#include "toolkitex/xtlists.h"


// The drag content of kind 2: an object for a chart pane.
struct DragObjectInfo {
  int32_t nPaneIndex = -1;   // -1: not from a canvas pane
  int32_t nObjectKind = -1;  // 151 indicator, 152 strategy, 155 ShowMe, 156 PaintBar, 157-160 market
  void* pObject = nullptr;
  CString strCode;
  CString strTrimmedCode;  // without trailing blanks and 0xA1 bytes
  int32_t nValue = 0;
  void* pExtra = nullptr;  // _FORMULA_BASICINFO, or MarketFormulaDragInfo for a market formula
};

// Object kinds of a dragged formula.
enum : int32_t {
  kDragIndicator = 151,
  kDragStrategy = 152,
  kDragShowMe = 155,
  kDragPaintBar = 156,
  kDragMarketIndicator = 157,
  kDragMarketSignal = 158,
  kDragMarketShowMe = 159,
  kDragMarketPaintBar = 160,
};

// The drop source of every drag of the chart: the target's cursor stays while it accepts.
class STRATLAB_API CTivOleDragDropSource : public COleDropSource {
 public:
  SCODE GiveFeedback(DROPEFFECT dropEffect) override;
};

// Runs an in-process drag of content kind nKind from pSource: the block names the main
// window, pSource and the content's address, which stays valid until this returns.
STRATLAB_API DROPEFFECT RunTivDrag(CWnd* pSource, uint32_t nKind, void* pContent);

// The base of every folder tree of the side bar.
class STRATLAB_API CShortCutTreeCtrl : public CXTTreeCtrl {
  DECLARE_DYNAMIC(CShortCutTreeCtrl)
 public:
  CShortCutTreeCtrl();
  ~CShortCutTreeCtrl() override;

  // The image list of every tree (bitmap 790, green mask); null when it could not be made.
  static CImageList* GetSharedImageList();

  // Where clicks and one-click mode come from (the side bar sets both).
  void SetChartLink(CShortCutChartLink* pLink) { m_pChartLink = pLink; }
  CShortCutChartLink* GetChartLink() const { return m_pChartLink; }
  void SetOneClickSource(const int* pOneClick) { m_pOneClick = pOneClick; }
  BOOL IsOneClickMode() const { return m_pOneClick && *m_pOneClick; }

  // The item a click acts on: the selection for a double click outside one-click mode, the
  // item under the cursor (icon, label or state icon) for a single click in it; else null.
  HTREEITEM ClickedItem(BOOL bDoubleClick);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  DECLARE_MESSAGE_MAP()

 protected:
  CShortCutChartLink* m_pChartLink = nullptr;
  const int* m_pOneClick = nullptr;
};
