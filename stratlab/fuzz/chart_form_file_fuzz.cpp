// Fuzz target: a chart form file as the canvas reads it, from its clear header through the
// decoding. The first byte chooses the form kind; the second how the rest becomes the file:
// with its low bit set the rest is the file itself, else it is the clear stream after the
// header, written out under the header the second byte's next bits choose (the old 8-byte
// one, or the 12-byte one with the table flag clear or set) and enciphered as the canvas
// writes a form, so that mutations reach the form's blocks. The canvas's own errors are the
// library's exceptions.
//
// Under the fuzz build the time goes to the files: each input writes the enciphered form and
// has the decoding write its own private temporary file, as the canvas's reading does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/fuzz/scratch.h"
#include "basekit/cipher.h"
#include "formparent.h"
#include "legacykit.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"
#include "stratlab/canvas/canvas.h"

namespace {

// The form file of a clear stream: the header, then the stream enciphered.
bool WriteForm(const std::string& path, int nHeader, const uint8_t* data, size_t size) {
  static const int32_t kHeaders[3][3] = {{4, 6, 0}, {CCanvas::FORM_MAJOR, CCanvas::FORM_MINOR, 0},
                                         {CCanvas::FORM_MAJOR, CCanvas::FORM_MINOR, 1}};
  const UINT headerBytes = nHeader == 0 ? 8 : 12;
  CMemFile body;
  body.Write(kHeaders[nHeader], headerBytes);
  if (size) body.Write(data, static_cast<UINT>(size));
  body.SeekToBegin();
  try {
    FileEncode(body, path.c_str(), headerBytes);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CWnd& parent = FormParent("chart_form_file_fuzz");
  const int kind = 1 + data[0] % 3;
  std::string path;
  if (data[1] & 1) {
    path = fuzz::WriteScratchFile("form.qcf", data + 2, size - 2);
  } else {
    path = fuzz::ScratchDir() + "/form.qcf";
    if (!WriteForm(path, (data[1] >> 1) % 3, data + 2, size - 2)) std::abort();
  }
  // One canvas reads every input, as a canvas reads the forms a user applies one after
  // another: the reading empties it first.
  static CCanvas* canvas = [&] {
    auto* made = new CCanvas;
    if (!made->CreateWnd(&parent, nullptr, nullptr)) std::abort();
    return made;
  }();
  try {
    canvas->ReadChartFormFile(path.c_str(), nullptr, nullptr, nullptr, kind);
  } catch (CException* e) {
    e->Delete();
  }
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  return 0;
}
