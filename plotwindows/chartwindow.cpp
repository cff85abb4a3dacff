#include "plotwindows/chartwindow.h"

#include "plotwindows/systemorderman.h"

// The strategy order manager window of the process, once one was created.
CWnd* CTivChartWindow::GetSystemOrderMan() { return CSystemOrderManEX::GetInstance(); }
