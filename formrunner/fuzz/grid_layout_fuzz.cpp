// Fuzz target: the grid column layouts of the working folder (gridCell.xml), which a sized
// grid reads when its screen opens and writes back when a width changed. The input is the
// file; a screen with a sized four-column grid is opened over it, a column is sized, and the
// screen is closed, which writes the file again. The grid shows at most the form's columns,
// and what it wrote reads back.
//
// About 20 inputs a second under the fuzz build: the time goes to loading the screen (its form
// file, its controls' windows and its script) twice for each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screen_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzscreen::Parent();
  fuzz::WriteScratchFile("gridCell.xml", data, size);
  screentest::CTestHost host;
  for (int pass = 0; pass < 2; ++pass) {  // the second opens what the first wrote
    std::unique_ptr<CWrappingScreen> facade = fuzzscreen::Load(host);
    if (facade == nullptr) std::abort();
    CQVGrid* grid = fuzzscreen::GridOf(*facade);
    if (grid == nullptr || grid->GetNumberCols() < 0 || grid->GetNumberCols() > 4) std::abort();
    if (pass == 0 && grid->GetNumberCols() > 0) {
      int width = 57;
      grid->SetColWidth(0, width);
      grid->OnColSized(0, &width);
    }
  }
  return 0;
}
