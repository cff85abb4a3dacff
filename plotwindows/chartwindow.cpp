#include "plotwindows/chartwindow.h"

// No strategy order manager window is made by the chart windows of this build.
CWnd* CTivChartWindow::GetSystemOrderMan() { return nullptr; }
