#pragma once
// The files of a canvas's back-test and optimisation results, kept under the program
// folder's "Simulation\" in a folder named for the canvas window.
#include "platform/afxstr.h"
#include "stratlab/module.h"

class CWnd;

class STRATLAB_API CSimOptFileMan {
 public:
  // The canvas's result folder: program folder + "Simulation\" + the window handle in %x.
  static CString GetResultFolder(CWnd* pCanvas);
  // Deletes the files of that folder, and the folder when it is then empty.
  static void DeleteResultFiles(CWnd* pCanvas);
};
