#pragma once
// The formula engine under its facade: the records that cross the facade (bars, run input,
// results, parameters, messages, drawing objects, chart, account and output information),
// the growable record array, the settings and timing probe of the library, and the machine
// context with its functions (compile or load, link, inputs, prepare, calculate).
//
// Machine functions answer errno-style codes and also leave them in errno: 0 success,
// 9 bad code, 12 no memory, 22 wrong state or argument. A failure a user should see also
// adds a message to the context's list in the current message language.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "formulacore/containers.h"
#include "formulacore/inputs.h"
#include "formulacore/runcontext.h"
#include "platform/afxstr.h"

class CArchive;
class CPtrArray;
class UserFunctionSource;

// ---- Time keys: yyyymmddHHMMSSffff in a signed 64-bit number -------------------------------

FORMULACORE_API int32_t TimeKeyDate(int64_t key);  // yyyymmdd
FORMULACORE_API int32_t TimeKeyTime(int64_t key);  // HHMMSS
FORMULACORE_API int32_t TimeKeyMsec(int64_t key);  // the four-digit fraction
inline int IsIntradayData(int periodKind) { return periodKind < 3 ? 1 : 0; }

// ---- Records stored raw ------------------------------------------------------------------

// One bar. The engine reads its fields by code: 1 open to 16 business date, 201 to 204 the
// dates and times of the two time keys; the first field is its owner's.
struct DATA_OBJECT {
  double owner;
  double open;
  double high;
  double low;
  double close;
  double volume;
  double amount;
  double openInterest;
  double bids;
  double asks;
  double ticks;
  double downTicks;
  double upTicks;
  double upVolume;
  double downVolume;
  double basePrice;
  double businessDate;  // yyyymmdd
  int64_t firstKey;  // start of the bar's interval
  int64_t secondKey;  // the bar's own date and time
  int64_t alignKey;  // the key that matches bars of different series
};
static_assert(sizeof(DATA_OBJECT) == 160, "a bar is archived raw");
static_assert(offsetof(DATA_OBJECT, firstKey) == 136 && offsetof(DATA_OBJECT, alignKey) == 152,
              "bar fields by offset");

// The value of a result without one: 2^64.
constexpr double kNoResultValue = 18446744073709551616.0;

#pragma pack(push, 1)
struct PLOT_RESULT {
  int64_t key;  // two words -1 when the global index has no main bar
  double value;  // kNoResultValue for none
  int32_t color;  // -1 before the formula sets it
  int32_t width;
};
struct SEARCH_RESULT {
  int64_t key;
  double value;
};
#pragma pack(pop)
static_assert(sizeof(PLOT_RESULT) == 24 && offsetof(PLOT_RESULT, color) == 16, "plot result");
static_assert(sizeof(SEARCH_RESULT) == 16, "search result");

// ---- The growable record array ------------------------------------------------------------

// The growth step of an automatic array of that size: size / 8 within 4..2048.
FORMULACORE_API int32_t ArrayGrowthStep(int32_t size);
// Raw archiving of plain records: the count in the archive's count format, then the bytes,
// moved in chunks of at most 1 MB (far below the 2 GB one transfer may hold). Storing a
// positive count without data raises the invalid-argument exception. Reading answers the
// count of records of recordSize bytes; a count whose bytes pass 4 GB, or that the archive
// cannot hold (checked against the bytes left when the file knows its length), raises the
// archive's end-of-file exception before anything is allocated. The array then grows by
// chunks as the bytes arrive, and a short read raises the end-of-file exception.
FORMULACORE_API void ArchiveStoreRecords(CArchive& archive, const void* data, int32_t count,
                                         size_t size);
FORMULACORE_API int32_t ArchiveLoadCount(CArchive& archive, size_t recordSize = 1);
FORMULACORE_API void ArchiveLoadBytes(CArchive& archive, void* data, size_t bytes);
// Raises the invalid-argument exception of an index outside an array.
[[noreturn]] FORMULACORE_API void ArrayIndexOutOfRange();

template <class T>
class CArrayEx {
 public:
  CArrayEx() = default;
  CArrayEx(const CArrayEx&) = delete;
  CArrayEx& operator=(const CArrayEx&) = delete;
  virtual ~CArrayEx() { SetSize(0); }

  int32_t GetSize() const { return size_; }
  int32_t GetAllocated() const { return allocated_; }
  T* GetData() { return data_; }
  const T* GetData() const { return data_; }
  T& operator[](int32_t i) { return data_[i]; }
  const T& operator[](int32_t i) const { return data_[i]; }
  // Checked access: an index outside the array raises the invalid-argument exception.
  T& ElementAt(int32_t i) {
    if (i < 0 || i >= size_)
      ArrayIndexOutOfRange();
    return data_[i];
  }
  const T& GetAt(int32_t i) const {
    if (i < 0 || i >= size_)
      ArrayIndexOutOfRange();
    return data_[i];
  }
  void SetGrowBy(int32_t step) { step_ = step > 0 ? step : 0; }
  // A grow-by other than -1 becomes the array's step (0 automatic), then SetSize(n).
  bool SetSize(int32_t n, int32_t growBy) {
    if (growBy != -1)
      SetGrowBy(growBy);
    return SetSize(n);
  }

  // New elements are zeroed (records with a string construct it empty); false when memory
  // runs out, the array then as it was.
  bool SetSize(int32_t n) {
    if (n <= 0) {
      Destroy(0, size_);
      free(data_);
      data_ = nullptr;
      size_ = allocated_ = 0;
      return n == 0;
    }
    if (n > allocated_) {
      int32_t step = step_ ? step_ : ArrayGrowthStep(size_);
      int64_t want = int64_t(allocated_) + step;
      int32_t count = want > n ? (want > INT32_MAX ? INT32_MAX : int32_t(want)) : n;
      T* grown = static_cast<T*>(calloc(size_t(count), sizeof(T)));
      if (!grown)
        return false;
      if constexpr (std::is_trivially_copyable_v<T>) {
        if (size_)
          memcpy(static_cast<void*>(grown), data_, sizeof(T) * size_t(size_));
      } else {
        for (int32_t i = 0; i < size_; ++i) {
          new (grown + i) T(static_cast<T&&>(data_[i]));
          data_[i].~T();
        }
      }
      free(data_);
      data_ = grown;
      allocated_ = count;
    }
    if (n > size_) {
      if constexpr (std::is_trivially_copyable_v<T>)
        memset(static_cast<void*>(data_ + size_), 0, sizeof(T) * size_t(n - size_));
      else
        for (int32_t i = size_; i < n; ++i)
          new (data_ + i) T();
    } else {
      Destroy(n, size_);
    }
    size_ = n;
    return true;
  }
  // The new element's index, or -1 when memory runs out.
  int32_t Add(const T& value) {
    if (!SetSize(size_ + 1))
      return -1;
    data_[size_ - 1] = value;
    return size_ - 1;
  }

  // Removes count elements from index on, moving the tail down; a range outside the array
  // raises the invalid-argument exception.
  void RemoveAt(int32_t index, int32_t count = 1) {
    if (index < 0 || count < 0 || index > size_ || count > size_ - index)
      ArrayIndexOutOfRange();
    if (count == 0)
      return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      memmove(static_cast<void*>(data_ + index), data_ + index + count,
              sizeof(T) * size_t(size_ - index - count));
    } else {
      for (int32_t i = index; i + count < size_; ++i)
        data_[i] = static_cast<T&&>(data_[i + count]);
    }
    Destroy(size_ - count, size_);
    size_ -= count;
  }
  // This array becomes a copy of source; false when memory runs out (this one then as it was
  // in size, its elements unspecified).
  bool Copy(const CArrayEx& source) {
    if (&source == this)
      return true;
    if (!SetSize(source.size_))
      return false;
    for (int32_t i = 0; i < size_; ++i)
      data_[i] = source.data_[i];
    return true;
  }

  // Plain records: the count, then their raw bytes.
  virtual void Serialize(CArchive& archive);

 private:
  void Destroy(int32_t from, int32_t to) {
    if constexpr (!std::is_trivially_destructible_v<T>)
      for (int32_t i = from; i < to; ++i)
        data_[i].~T();
  }

  T* data_ = nullptr;
  int32_t size_ = 0;
  int32_t allocated_ = 0;
  int32_t step_ = 0;  // 0: automatic
};

FORMULACORE_API bool ArchiveIsStoring(CArchive& archive);

template <class T>
void CArrayEx<T>::Serialize(CArchive& archive) {
  // Only arrays of plain records are archived; the others have no raw form.
  if constexpr (!std::is_trivially_copyable_v<T>) {
    return;
  }
  if (ArchiveIsStoring(archive)) {
    ArchiveStoreRecords(archive, data_, size_, sizeof(T));
    return;
  }
  int32_t count = ArchiveLoadCount(archive, sizeof(T));
  SetSize(0);
  // Grows by chunks as the bytes arrive, so a false count cannot claim the memory.
  const int32_t kChunk = 4096;
  for (int32_t done = 0; done < count;) {
    int32_t part = count - done < kChunk ? count - done : kChunk;
    if (!SetSize(done + part))
      throw std::bad_alloc();
    ArchiveLoadBytes(archive, data_ + done, sizeof(T) * size_t(part));
    done += part;
  }
}

// ---- Records in memory ---------------------------------------------------------------------

struct PLOT_INFO {
  int32_t number;  // 1-based declaration position
  CString name;
  int32_t extra[2];
};

struct _I_PARAMETER {
  CString name;
  int32_t type;  // 1 numeric, 2 true/false, 3 string, 0 other
  CString value;  // the expression text of the value
};

struct ERROR_INFO {
  CString formulaName;
  int32_t kind;  // 0 error, 1 warning, other a notice
  int32_t line;  // for an input value's message, the input's number
  int32_t column;
  CString text;
};

struct Text {
  int32_t id;
  CString text;
  int32_t date;
  int32_t time;
  double value;
  int32_t horizontalStyle = 1;
  int32_t verticalStyle = 0;
  int32_t color = 0;
  uint8_t modified = 1;
  int32_t barIndex;
  int32_t display;
};

struct TrendLine {
  int32_t id;
  int32_t beginDate;
  int32_t beginTime;
  double beginValue;
  int32_t endDate;
  int32_t endTime;
  double endValue;
  uint8_t extendLeft = 0;
  uint8_t extendRight = 0;
  int32_t reserved = 0;
  int32_t size = 0;
  int32_t color = 0;
  int32_t style = 1;
  uint8_t modified = 1;
  int32_t beginBar;
  int32_t endBar;
  int32_t display;
};

struct DrawingObject {
  CPtrArray* texts;  // Text
  CPtrArray* trendLines;  // TrendLine
};

struct SysDrawObject {
  DrawingObject* external;  // the caller's
  DrawingObject* internal;  // made by the formula, owned
};

struct ChartInfo {
  int32_t timeSlot;  // the bar field that keys results: 17, 18 or 19
};

class CIFSystemAccountInfo;
struct AccountInfo {
  CString account;
  CIFSystemAccountInfo* query;
};

struct SysLangOutDevice {
  HWND window;  // the formula editor's, or null
  int32_t value;
  int32_t enabled;
  CString prefix;
  // With window null: finds the window when the formula first writes output, so that a
  // run that writes none (a back-test of an optimisation) looks for no window.
  HWND (*findWindow)() = nullptr;

  HWND Window() {
    if (!window && findWindow) {
      window = findWindow();
      findWindow = nullptr;
    }
    return window;
  }
};

// What the compiled formula needs.
struct SpecialFuncInfo {
  int32_t dataSets[99];  // 1 when data set k + 1 is read
  int32_t dailyData;  // 1 when daily built-ins are used
  int32_t reserved[6];
  int32_t orderKinds[4];  // buy, sell, exit long, exit short
  CArrayEx<PLOT_INFO>* plots;
  CPtrArray* second;
  CPtrArray* userFunctions;  // heap strings
};

// The data-request buffer: word 0 the highest data number, word 1 the program's request
// bits, words 2..100 those of data sets 1..99.
struct XA_EXTDATA_REQUEST_S {
  int32_t words[101];
};

// The owner's record of one series.
struct SysLangSeriesInfo {
  CString symbolCode;
  CString symbolName;
  int32_t periodKind;  // below 3 intraday
  int32_t periodLength;
  int32_t codeCategory;  // 48 or more (a digit character) is normalised by the facade
  int32_t codeCategoryEx;
  double unitValue;
  double bigPointValue;
  double expirationDate;  // yyyymmdd
  CPtrArray* tickTable;  // {upper price bound, tick size} pairs of doubles
  uint8_t restart;
};

enum { kRunSeries = 100 };

// The input of one run; entry n - 1 for data set n, entry 99 the daily data.
struct SysLangResultInput {
  CString userId;
  SysLangSeriesInfo* series[kRunSeries];
  int32_t resultMode;  // 0 full, 1 last bar, 2 append, 9 full during a simulation
  int32_t reserved;
  int32_t barCount;
  CArrayEx<DATA_OBJECT>* bars[kRunSeries];
};

// The series of a run, embedded in the facade.
class FORMULACORE_API CData {
 public:
  CData();
  ~CData();
  CData(const CData&) = delete;
  CData& operator=(const CData&) = delete;
  // Zeroes everything and frees the derived daily series.
  void Reset();

  int32_t currentBar;
  CArrayEx<DATA_OBJECT>* daily;  // owned
  SysLangSeriesInfo* series[kRunSeries];
  CArrayEx<DATA_OBJECT>* bars[kRunSeries];
  double values[kRunSeries];  // 0: the close of the last main bar
};

// ---- The library's settings, lock and timing probe -----------------------------------------

// "SimulPrint" of section "TivLang" in ".\TivLang\Config.qn", read once when the library loads.
FORMULACORE_API int FormulaSimulPrint();
// The setting as a settings file holds it (0 when the file or key is missing).
FORMULACORE_API int ReadSimulPrintSetting(const char* path);
// The process-wide lock that serialises compiles, made when the library loads.
FORMULACORE_API void LockFormulaEngine();
FORMULACORE_API void UnlockFormulaEngine();

// Appends elapsed-time lines to a text file.
class FORMULACORE_API STimeCheck {
 public:
  explicit STimeCheck(int enabled = 1);
  STimeCheck(const STimeCheck& other) = default;
  STimeCheck& operator=(const STimeCheck& other) = default;
  virtual ~STimeCheck();

  void SetFileName(const char* path);
  void TimeStart();
  // Writes "label = elapsed" (milliseconds since the start or the last check) and starts
  // the next interval; nothing is written for an empty file name or a file that cannot be
  // opened. A probe made disabled has no counters and measures 0.
  void TimeCheck(const char* label);

  int32_t m_enabled;
  CString m_fileName;  // "out.txt" in the current folder at first
  double m_elapsed;
  int64_t m_start;
  int64_t m_current;
  int64_t m_frequency;
};

// ---- The machine context ------------------------------------------------------------------

struct UserFunctionRef;
struct MachineEval;

// What prepare and calculate run: the look-back settlement and the bar computation, set by
// the evaluator. Without them both answer 38 (ENOSYS).
struct MachineRunSteps {
  int (*prepare)(struct XA_MACHINE_S* machine);
  int (*calculate)(struct XA_MACHINE_S* machine, int32_t globalIndex, int32_t barIndex);
};
FORMULACORE_API void SetMachineRunSteps(const MachineRunSteps* steps);
// Whether the registered calculate step is that of `steps`.
FORMULACORE_API bool MachineRunStepsAre(const MachineRunSteps* steps);

struct XA_MACHINE_S {
  // The main evaluation context: the message list, the data-set views, the loaded code units
  // (the last is the main formula), the data request and the lists that own what linking
  // makes.
  RunContext main;
  PtrList functions;  // UserFunctionRef, the compiled user functions
  ByteBuffer code;  // the code of the last compile
  PtrList compileStack;  // handed to the compiler
  void* owner;  // the owning facade
  intptr_t reserved;
  const UserFunctionSource* functionSource;  // where compiles find user functions
  InputParseContext inputs;  // compiles the input values into the input code
  ErrorInfoList inputMessages;  // one input's messages before they join the list
  RunContext partner;  // runs the input code; its unit list borrows the loaded units
  char dialect;  // 'Q' before any compile
  char name[kMaxFormulaName + 1];
  uint8_t kind;  // 0 plot, 1 search, 2 strategy, 3 user function, 4 PaintBar
  PtrList inputValues;  // StringItem, one per input of the main unit
  uint8_t loaded;
  uint8_t linked;
  uint8_t inputsReady;
  uint8_t prepared;
  CodeUnit* program;  // the main unit
  RunUnit* mainUnit;
  RunUnit* inputUnit;  // the input code's, in the partner; null until the inputs are compiled
  MachineEval* eval;  // the evaluator's state, made by the prepare step, owned
};

FORMULACORE_API int machine_init(XA_MACHINE_S* machine);
FORMULACORE_API void machine_free(XA_MACHINE_S* machine);
FORMULACORE_API int machine_compile(const char* source, XA_MACHINE_S* machine, char dialect,
                                    const char* name, uint8_t kind, char resultType);
// Loads stored code: blocks of a 32-bit length and a body, the formula's last. Every unit is
// checked (formulacore/codecheck.h) before the code counts as loaded.
FORMULACORE_API int machine_load(XA_MACHINE_S* machine, char dialect, const char* name,
                                 uint8_t kind, const uint8_t* code, int32_t length);
FORMULACORE_API int machine_link(XA_MACHINE_S* machine);
FORMULACORE_API int machine_parse_inputs(XA_MACHINE_S* machine);
FORMULACORE_API int machine_eval_inputs(XA_MACHINE_S* machine);
FORMULACORE_API int machine_set_param(int32_t index, XA_MACHINE_S* machine, const char* text);
FORMULACORE_API int machine_prepare(XA_MACHINE_S* machine);
FORMULACORE_API int machine_calculate(XA_MACHINE_S* machine, int32_t globalIndex,
                                      int32_t barIndex);
// words: 101 request words; count (may be null): nonzero words among 2..100.
FORMULACORE_API int machine_get_datareq(int32_t* words, XA_MACHINE_S* machine, int32_t* count);

// Linking: the main run unit (own data number 100, objects of data number 0), the binding of
// called functions and the resolution of every record's operand into its object slot.
FORMULACORE_API int machine_link_program(XA_MACHINE_S* machine);
FORMULACORE_API int machine_bind_functions(XA_MACHINE_S* machine, CodeUnit* unit);
FORMULACORE_API int machine_build_rununit(XA_MACHINE_S* machine, CodeUnit* unit,
                                          RunUnit* runUnit, uint8_t dataNumber);
// The input code as a run unit of the partner context, its storage bound; 0 or the errno.
FORMULACORE_API int machine_build_input_unit(XA_MACHINE_S* machine);
FORMULACORE_API int machine_resolve_operands(XA_MACHINE_S* machine, CodeUnit* unit,
                                             RunUnit* runUnit, uint8_t dataNumber);
