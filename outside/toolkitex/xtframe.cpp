#include "toolkitex/xtframe.h"

IMPLEMENT_DYNCREATE(CXTFrameWnd, CFrameWnd)

CXTFrameWnd::CXTFrameWnd() = default;

CXTFrameWnd::~CXTFrameWnd() = default;
