// The page tab control: widgetplus's page tab control, which binds the sheet of its pages
// over its own rectangle when it is bound to its dialog control.
#include "optdesk/pagetabctrl.h"

IMPLEMENT_DYNAMIC(CTivPageTabCtrl, CXTPageTabCtrl)

BEGIN_MESSAGE_MAP(CTivPageTabCtrl, CXTPageTabCtrl)
END_MESSAGE_MAP()

CTivPageTabCtrl::CTivPageTabCtrl() = default;
CTivPageTabCtrl::~CTivPageTabCtrl() = default;
