// Fuzz target: the canvas block of a chart form as it comes out of the file decoding (the
// archive stream after the clear header). The first byte chooses the form kind; the rest is
// read into a fresh canvas window, whose own errors are the archive's and the library's
// exceptions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "formparent.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"

// About 1,000 inputs a second in the test build: the time goes to the canvas window made
// for each input and to its settings look-ups, some 220 file looks an input, each resolving
// the path and checking the file's time stamp.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CWnd& parent = FormParent("chart_form_fuzz");
  const int kind = 1 + data[0] % 3;
  auto* canvas = new CCanvas;
  if (canvas->CreateWnd(&parent, nullptr, nullptr)) {
    CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
    try {
      CArchive ar(&file, CArchive::load);
      canvas->SerializeChartForm(ar, nullptr, kind);
    } catch (CException* e) {
      e->Delete();
    }
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    canvas->DestroyWindow();
  }
  delete canvas;
  return 0;
}
