// The side bar's tree base with its shared image list, and the chart's drag source.
#include <cstring>
#include <memory>

#include "dragdropblock.h"
#include "droptarget.h"
#include "platform/winglobal.h"
#include "stratlab/shell/shortcuttree.h"

namespace {

constexpr UINT kTreeImagesBitmap = 790;
// The constructor that takes gLiveTrees from 0 loads the list and the destructor that brings it
// back to 0 frees it. A failed load is not tried again until the count has returned to 0.
CImageList* gTreeImages = nullptr;
int gLiveTrees = 0;

}  // namespace

CShortCutChartLink::~CShortCutChartLink() = default;

// S_OK tells OLE that the source handles the cursor itself, so the standard one appears only where
// nothing can be dropped.
SCODE CTivOleDragDropSource::GiveFeedback(DROPEFFECT dropEffect) {
  return dropEffect == DROPEFFECT_NONE ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
}

// Blocks until the drop or cancel and returns its effect; a missing window or failed allocation
// gives DROPEFFECT_NONE. The block carries pContent as a bare pointer, so its target must stay
// alive until this returns.
DROPEFFECT RunTivDrag(CWnd* pSource, uint32_t nKind, void* pContent) {
  if (!pSource || !pSource->m_hWnd) return DROPEFFECT_NONE;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DragDropBlock));
  if (!block) return DROPEFFECT_NONE;
  auto* info = static_cast<DragDropBlock*>(::GlobalLock(block));
  if (!info) {
    ::GlobalFree(block);
    return DROPEFFECT_NONE;
  }
  HWND main = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : ::GetAncestor(pSource->m_hWnd, GA_ROOT);
  info->hMainWnd = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main));
  info->hSourceWnd = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pSource->m_hWnd));
  info->nKind = nKind;
  info->pContent = pContent;
  ::GlobalUnlock(block);
  // The data source owns the block from here on and frees it when it goes.
  auto source = std::make_unique<COleDataSource>();
  source->CacheGlobalData(static_cast<CLIPFORMAT>(legacykit::CTivOleDragDropTargetBase::GetClipFormat()), block);
  CTivOleDragDropSource dropSource;
  return source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
}

IMPLEMENT_DYNAMIC(CShortCutTreeCtrl, CXTTreeCtrl)

BEGIN_MESSAGE_MAP(CShortCutTreeCtrl, CXTTreeCtrl)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CShortCutTreeCtrl::CShortCutTreeCtrl() {
  if (gLiveTrees++ == 0 && !gTreeImages) {
    auto images = std::make_unique<CImageList>();
    if (images->Create(kTreeImagesBitmap, 16, 1, RGB(0, 255, 0))) gTreeImages = images.release();
  }
}

CShortCutTreeCtrl::~CShortCutTreeCtrl() {
  if (--gLiveTrees == 0 && gTreeImages) {
    gTreeImages->DeleteImageList();
    delete gTreeImages;
    gTreeImages = nullptr;
  }
}

CImageList* CShortCutTreeCtrl::GetSharedImageList() { return gTreeImages; }

int CShortCutTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  // Failing here makes window creation fail, so no tree comes up without the shared images.
  return gTreeImages ? 0 : -1;
}

// Gives the item a click acts on, or null if that click does not count: a double click takes the
// selection, and in one-click mode a single click takes the item under the cursor.
HTREEITEM CShortCutTreeCtrl::ClickedItem(BOOL bDoubleClick) {
  if (bDoubleClick) return IsOneClickMode() ? nullptr : GetSelectedItem();
  if (!IsOneClickMode()) return nullptr;
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  // HitTest also reports an item for its expand button, indent and the space right of its label;
  // those hits are dropped, so expanding a branch does not count as a click on it.
  return item && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ? item : nullptr;
}
