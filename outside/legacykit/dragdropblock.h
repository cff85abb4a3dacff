#pragma once
// The block of every in-process drag and drop under the registered clipboard format
// "TIVLIB_DRAGDROP_CLIPFORMAT": the sender's main window, the window the drag started in,
// the content kind and the address of the content record. The handles are 32-bit values;
// the address is the sender's pointer, usable only inside the sending process while the
// drag runs. Kind 7 (the grids' symbol drag) points to a pointer to the record. The grids'
// own block (tablekit's TIV_DRAG_BLOCK) has the same layout.
#include <cstddef>

#include "platform/afxstr.h"
#include "platform/wintypes.h"

#pragma pack(push, 1)
struct DragDropBlock {
  DWORD hMainWnd;
  DWORD hSourceWnd;
  DWORD nKind;
  void* pContent;
};
#pragma pack(pop)
static_assert(offsetof(DragDropBlock, pContent) == 12, "the content address follows three words");

// The content kind whose address leads to a pointer to the record (the grids' symbol drag).
constexpr DWORD kDragDropGridSymbol = 7;

// The content of the symbol kinds 1, 5 and 6 (the side bar's lists): the symbol's full code and
// the text shown for it.
constexpr DWORD kDragDropListSymbol = 1, kDragDropNamedSymbol = 5, kDragDropReferSymbol = 6;
struct DragDropSymbol {
  CString strCode;
  CString strText;
};
