#pragma once
// The files of a canvas's back-test and optimisation results, kept under the program
// folder's "Simulation\" in a folder named for the canvas window, and their parking place
// under "Simulation-Temp\" while a run is saved with a chart's data. Paths are in the
// system's form; file access resolves them (letter case does not matter).
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

class CWnd;
class CFile;
class CArchive;
class CExecuteLang;
class CPtrArray;
struct SimBasicData;
struct SavedReport;
struct TRADE_INFO;
struct DATA_OBJECT;
template <class T>
class CArrayEx;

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

  // ---- Back-test report files (.spr) ----
  // Writes the strategy's back-test as a report file, replacing the file whole; pInputs
  // holds the execution inputs (FormulaInput). A failure raises a CTivException and leaves
  // an existing file as it was.
  void SaveSystemPerformance(const CString& strPath, CExecuteLang* pExecute, const SimBasicData& basic,
                             const TRADE_INFO& trade, const CPtrArray* pInputs,
                             const CArrayEx<DATA_OBJECT>* pBars);
  // Writes a loaded report again (as version 3, 8).
  void SaveSystemPerformance(const CString& strPath, const SavedReport& report);
  // Reads a report file whole; errors raise a CTivException and leave report as it was.
  void LoadSystemPerformance(const CString& strPath, SavedReport& report);
  // Appends a new SavedReportEntry for every orderable report of the Simulation folder
  // under the current directory; unreadable files are logged and skipped.
  void ListSavedReports(CPtrArray* pEntries);

  // ---- The basic-data block ----
  // Writes the XML form as one archive string and flushes; 0 when the document cannot be made.
  int WriteBasicDataXml(CArchive& ar, const SimBasicData& basic);
  // Reads the XML form; a malformed text raises an exception. Returns 1.
  int ReadBasicDataXml(CArchive& ar, SimBasicData& basic);
  // Reads the block in the form the file's version pair selects.
  void ReadBasicData(CFile* pFile, CArchive& ar, int nMajor, int nMinor, SimBasicData& basic);
  // The XML text of the basic data, as WriteBasicDataXml stores it; empty on failure.
  static CString BuildBasicDataXml(const SimBasicData& basic);
};
