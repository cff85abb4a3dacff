#pragma once
// The files of a canvas's back-test and optimisation results, kept under the program
// folder's "Simulation\" in a folder named for the canvas window, and their parking place
// under "Simulation-Temp\" while a run is saved with a chart's data. Paths are in the
// system's form; file access resolves them (letter case does not matter).
#include <cstdint>

#include "platform/afxcoll.h"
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

// The optimisation result file of a canvas (little-endian, without gaps): version bytes 1, 2;
// the series, range and settings blocks; int32 optimisation mode; int32 N; the strategy's
// name as a counted text; N optimisation entries (counted name, int32 flag, doubles value,
// minimum, maximum, step); then result rows to the end of the file, each a 372-byte head
// and n (int32 input index, double value) pairs.
#pragma pack(push, 1)
struct OPTRESULT_SERIES_BLOCK {
  char code[40];        // the series' CODE_INFO, first 40 bytes
  int32_t created;      // seconds since 1970, low 32 bits, set on creating
  int32_t periodKind;   // bongjugi_kind
  int32_t period;       // bongjugi
  int32_t revised;      // sujungjuga
  int32_t tickGap;      // buntickgap
  char reserved[8];
};
struct OPTRESULT_RANGE_BLOCK {
  int32_t firstDate;
  uint32_t firstTime;
  int32_t lastDate;
  uint32_t lastTime;
  int32_t barCount;
  double firstClose;
  double lastClose;
  char reserved[8];
};
struct OPTRESULT_SETTINGS_BLOCK {
  unsigned char trade[224];  // TRADE_INFO
  unsigned char extra[64];   // the SYSTRADE_INFO block after it, carried unread
};
struct OPTRESULT_ROW_HEAD {
  int32_t RoundIndex;      // -1, or the round of the one-input-at-a-time mode
  int32_t RowKind;         // 1 a back-test, 2 a round's summary
  unsigned char report[360];  // STRATEGY_REPORT
  int32_t n;               // pairs that follow
};
#pragma pack(pop)
static_assert(sizeof(OPTRESULT_SERIES_BLOCK) == 68 && sizeof(OPTRESULT_RANGE_BLOCK) == 44 &&
                  sizeof(OPTRESULT_SETTINGS_BLOCK) == 288,
              "the header blocks stand at 2, 70 and 114");
static_assert(sizeof(OPTRESULT_ROW_HEAD) == 372, "a result row begins with 372 bytes");

// The header of a result file in memory; it owns its OptimizeInput records.
struct STRATLAB_API OptimizeResultHeader {
  OPTRESULT_SERIES_BLOCK series{};
  OPTRESULT_RANGE_BLOCK range{};
  OPTRESULT_SETTINGS_BLOCK settings{};
  int32_t mode = 0;  // 0 every combination, 1 one input at a time
  CString name;
  CPtrArray* entries = nullptr;

  OptimizeResultHeader() = default;
  OptimizeResultHeader(const OptimizeResultHeader&) = delete;
  OptimizeResultHeader& operator=(const OptimizeResultHeader&) = delete;
  ~OptimizeResultHeader() { FreeEntries(); }
  // Appends a copy of an entry.
  void AddEntry(const CString& strName, int32_t nFlag, double dValue, double dMin, double dMax, double dStep);
  void FreeEntries();
};

// One result row in memory; it owns its two arrays of n entries.
struct STRATLAB_API OptimizeResultRow {
  int32_t RoundIndex = -1;
  int32_t RowKind = 1;
  unsigned char report[360] = {};
  int32_t n = 0;
  int32_t* indexes = nullptr;
  double* values = nullptr;

  OptimizeResultRow() = default;
  OptimizeResultRow(const OptimizeResultRow&) = delete;
  OptimizeResultRow& operator=(const OptimizeResultRow&) = delete;
  ~OptimizeResultRow() {
    delete[] indexes;
    delete[] values;
  }
  // Gives the row nCount pairs, all zero.
  void SetPairCount(int32_t nCount);
};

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
  static void DeleteResultFiles(HWND hKey);
  // Deletes every file (not folders) of the folder; single failures are ignored.
  static void DeleteFilesInFolder(const CString& strFolder);
  // Deletes the folder's files, then the folder, which stays when something is left in it.
  static void RemoveFolder(const CString& strFolder);

  // ---- The optimisation result file of a canvas window (the key) ----
  static CString GetResultFilePath(HWND hKey);
  // Replaces the key's folder with one holding a new file of the version bytes and the
  // header; the creation time goes into the header's series block. An unmade folder raises
  // general error 40150, an unwritable file the file error, both as CTivException.
  static void CreateOptimizeResult(HWND hKey, OptimizeResultHeader& header);
  // Appends rows to the existing file; a missing file or a failed write raises a
  // CTivException. With bFree the rows are freed and the array emptied after writing.
  static void AppendOptimizeResult(HWND hKey, const OptimizeResultRow& row);
  static void AppendOptimizeResults(HWND hKey, CPtrArray& rows, BOOL bFree);
  // Reads the header and appends a new OptimizeResultRow per whole row; a row cut short by
  // the end of the file ends the reading. FALSE, with the rows freed and the array emptied,
  // for a missing or unreadable file or a header that does not fit the file.
  static BOOL LoadOptimizeResult(HWND hKey, OptimizeResultHeader& header, CPtrArray& rows);
  // Reads the version bytes and the header from the file's position, checking each count
  // and length against the bytes left (an exception when one does not fit), and converts
  // the fields of older files. 1.
  static int ReadOptimizeHeader(CFile* pFile, unsigned char* pVersion, OptimizeResultHeader& header);
  // Frees the OptimizeResultRow entries of the array and empties it.
  static void FreeOptimizeRows(CPtrArray& rows);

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
