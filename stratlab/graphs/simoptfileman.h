#pragma once
// The files of a canvas's back-test and optimisation results, kept under the program
// folder's "Simulation\" in a folder named for the canvas window, and their parking place
// under "Simulation-Temp\" while a run is saved with a chart's data. Paths are in the
// system's form; file access resolves them (letter case does not matter).
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

class CWnd;

class STRATLAB_API CSimOptFileMan {
 public:
  // The folder of the running program, with its trailing separator.
  static CString GetProgramFolder();
  // The canvas's result folder: program folder + "Simulation\" + the window handle in %x;
  // empty without a window. Its table file is named by the same text with extension "tbl".
  static CString GetResultFolder(CWnd* pCanvas);
  static CString GetResultTablePath(CWnd* pCanvas);
  // The parking folder of a data name: program folder + "Simulation-Temp\" + the name, and
  // its table file named by the name with extension "tbl"; empty for an empty name.
  static CString GetParkingFolder(const CString& strDataName);
  static CString GetParkingTablePath(const CString& strDataName);
  // Deletes the files of that folder, and the folder when it is then empty.
  static void DeleteResultFiles(CWnd* pCanvas);
  // Deletes every file (not folders) of the folder; single failures are ignored.
  static void DeleteFilesInFolder(const CString& strFolder);
};
