#pragma once
// The files of a canvas's back-test and optimisation results, kept under the program
// folder's "Simulation\" in a folder named for the canvas window, and their parking place
// under "Simulation-Temp\" while a run is saved with a chart's data. Paths are in the
// system's form; file access resolves them (letter case does not matter).
#include <cstdint>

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

// The fixed part of a simulation result file's header record. The formula name follows
// (int32 length, bytes), then the optimisation kind (method, value) and the optimisation
// entries (int32 count; each int32 use, doubles value, start, end and step, int32 name
// length and the name's bytes).
#pragma pack(push, 1)
struct SIMOPT_FILE_HEADER {
  char code[40];  // the series' code record, first 40 bytes
  int32_t periodKind;  // bongjugi_kind
  int32_t period;      // bongjugi
  int32_t revised;     // sujungjuga
  int32_t tickGap;     // buntickgap
  int32_t firstDate, firstTime, lastDate, lastTime;
  int32_t barCount;
  double firstExtra[2];  // the doubles at offsets 48 and 56 of the first and last bars
  double lastExtra[2];
  unsigned char trade[224];        // TRADE_INFO
  unsigned char profitChart[64];   // PROFITCHART_INFO
};

// The leading record of one result row; InputCount (int32 index, double value) pairs follow.
struct SIMOPT_RESULT_ROW {
  int32_t round = -1;
  int32_t kind = 1;
  unsigned char report[360];  // STRATEGY_REPORT
  int32_t inputCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(SIMOPT_RESULT_ROW) == 372, "a result row begins with 372 bytes");
static_assert(sizeof(SIMOPT_FILE_HEADER) == 396, "the header's fixed part");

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

  // Replaces the file at the path (folders made as needed) with the header bytes and one
  // result row: the row record, then its input pairs. 1 when written; the old file stays
  // on a failure.
  static int WriteSimulationFile(const CString& strPath, const void* pHeader, int nHeaderLength,
                                 const SIMOPT_RESULT_ROW& row, const int32_t* pIndices, const double* pValues);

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
