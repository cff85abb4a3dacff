// Fuzz target: the hand-over file the chart control passes a strategy chart through (the
// chart of one screen stored, read into the chart of another and deleted). The input is the
// file; it is read into a new real-time chart with two canvases, which must delete it
// whatever it holds.
//
// About 25 inputs a second under the fuzz build: the time goes to making and destroying the
// chart's frame, its tool bars and two canvas views for every input, which a hand-over reads
// into whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "charthost.h"
#include "legacykit.h"
#include "platform/afxwin.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/shell/systemchart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!AfxGetApp()) new CWinApp("chart_handover_fuzz");  // lives as long as the process
  AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_HIDE);
  legacykit::TIV_AFX_DATA::GetData().nLoadCount = 1;  // boxes that ask nothing are collected
  ::SetCurrentDirectory(fuzz::ScratchDir().c_str());
  // The chart settings file, as a terminal has it once chart settings were saved (see
  // chart_form_fuzz).
  if (!::WritePrivateProfileString("Fuzz", "Made", "1", ".\\TivCanvas.ini")) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static charttest::TestChartHost host;
  const std::string path = fuzz::WriteScratchFile("handover.dat", data, size);
  CWnd parent;
  parent.CreateEx(0, AfxRegisterWndClass(0), "chart parent", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr);
  CSystemChart::SetGetMainFrame(parent.GetSafeHwnd());
  {
    CSystemChart chart;
    chart.SetDLLUsageType(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage);
    chart.SetAxisMode(0);
    if (!chart.Create(parent.GetSafeHwnd(), &host, CRect(0, 0, 1000, 700), CHARTMODE_REALTIME, 0)) std::abort();
    chart.SetModuleState(nullptr);
    if (CStratlabChart* view = chart.GetSyntheticChart()->GetChartView()) view->AddCanvasView();
    chart.Serialize(1, path.c_str());
    if (::access(path.c_str(), F_OK) == 0) std::abort();  // a read hand-over is deleted
  }
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  parent.DestroyWindow();
  return 0;
}
