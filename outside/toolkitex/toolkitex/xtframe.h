#pragma once
// CXTFrameWnd: the toolkit's frame window, the framework's frame with the toolkit's
// drawing data. A frame made without caption, menu or bars is a plain container of
// splitters and views, as embedded tools use it.
#include "platform/afxwin.h"
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CXTFrameWnd)
 public:
  CXTFrameWnd();
  ~CXTFrameWnd() override;
};
