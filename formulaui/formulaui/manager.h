#pragma once
// The formula manager: the formula kinds with their extensions and folders, the formula
// descriptor and its kind blocks, the formula file reader and writer (CQTLFile) over the
// sealed items of formulacore, and the language resource switcher (CResrcSwitcher) through
// which the manager's dialogs, texts, bitmaps and menus come from its language library.
#include <cstdint>

#include "formulacore/formulafiles.h"
#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "platform/wintime.h"
#include "platform/wintypes.h"

#ifndef FORMULAUI_API
#define FORMULAUI_API PLATFORM_EXPORT
#endif

class CArchive;
class CException;
class CBitmap;
class CDialog;
class CMenu;

// ---- Kinds -----------------------------------------------------------------------------------

// Kinds 1 to 7 are of the first dialect, 8 to 13 of the other one (sharing the folders of
// their first-dialect twins); -2 is no kind, 0 only names the generic display string.
enum kinds : int32_t {
  KIND_NONE = -2,
  KIND_GENERIC = 0,
  KIND_INDICATOR = 1,
  KIND_FUNCTION = 2,
  KIND_SIGNAL = 3,
  KIND_SEARCH = 4,
  KIND_STRATEGY = 5,
  KIND_SHOWME = 6,
  KIND_PAINTBAR = 7,
  KIND_OTHER_INDICATOR = 8,
  KIND_OTHER_FUNCTION = 9,
  KIND_OTHER_SIGNAL = 10,
  KIND_OTHER_SEARCH = 11,
  KIND_OTHER_SHOWME = 12,
  KIND_OTHER_PAINTBAR = 13
};

// Security flag bits of FormulaSecurity::flags.
enum {
  FORMULA_SECURITY_PASSWORD = 2,  // the formula text lies under the descriptor's password
  FORMULA_SECURITY_CODE = 4       // the formula is stored as compiled code
};

// ---- Descriptor records ----------------------------------------------------------------------
// FormulaHeader, FormulaSecurity, FormulaBody and the user-function block FUNCTION are
// formulacore's. Every list below is a CPtrArray of heap records owned by its block; a
// null list is absent and counts as empty.

struct FormulaInput {
  CString name;
  CString value;  // the default value as the user wrote it
};

struct FormulaPlotProperty {
  CString name;
  int32_t value1 = 0;  // line style
  int32_t value2 = 0;  // draw type
  COLORREF color = 0;
  int32_t style = 0;   // line width index
  int32_t value5 = 0;
  float value6 = 0;
  int32_t value7 = 0;  // 1: shown
  int32_t value8 = 0;
};

// A fill between two plots of an indicator.
struct FormulaFillStyle {
  CString text1;        // the first plot
  int32_t number1 = 0;  // 0 '<', 1 '>', -1 unset
  CString text2;        // the second plot
  COLORREF number2 = 0; // fill colour
  int32_t number3 = 0;  // width index
  CString text3;
};

struct FormulaScale {
  int32_t scaleMode = 0;  // 0, 1, 2 (user range), 3 or 5
  double scaleValue1 = 0;
  double scaleValue2 = 0;
  int32_t option1 = 0;
  int32_t option2 = 0;
  int32_t pointPlace = 0;
};

// One kind of signal mark; four in a row: buy, exit long, sell, exit short.
struct FormulaSignalProperty {
  int32_t shape = 0;
  COLORREF color = 0;
  int32_t size = 0;
};

struct FormulaSignalShow {
  int32_t option1 = 0;
  int32_t option2 = 0;
  int32_t option3 = 0;
  int32_t linkSignal = 0;
  int32_t linkLineType = 0;
  int32_t linkLineThick = 0;
  COLORREF linkProfitColor = 0;
  COLORREF linkLossColor = 0;
};

struct FormulaSignalPyramiding {
  int32_t pyramiding = 0;  // 0, 1 or 2
  int32_t openEntries = 0;
  int32_t openContracts = 0;
};

struct OptimizeKind {
  int32_t method = 0;
  int32_t value = 0;
};

struct OptimizeInput {
  CString name;
  int32_t use = 0;
  double value = 0;
  double start = 0;
  double end = 0;
  double step = 0;
};

struct SignalNameInStrategy {
  CString name;
  CString convertedName;
  int32_t orderKinds[4] = {};
};

// A strategy's internal input; in memory only.
struct InternalInput {
  CString name;
  CString value;
};

// Kind blocks; each begins with the header and the security record.
struct INDICATOR {
  FormulaHeader header;
  FormulaSecurity security;
  CPtrArray* plots = nullptr;       // FormulaPlotProperty
  CPtrArray* fillStyles = nullptr;  // FormulaFillStyle
  CPtrArray* inputs = nullptr;      // FormulaInput
  FormulaScale scale;
  FormulaBody body;
};

struct SIGNAL {
  FormulaHeader header;
  FormulaSecurity security;
  CPtrArray* inputs = nullptr;
  FormulaSignalProperty properties[4];
  FormulaSignalShow show;
  FormulaSignalPyramiding pyramiding;
  int32_t orderKinds[4] = {};
  FormulaBody body;
  OptimizeKind optimizeKind;
  CPtrArray* optimizeInputs = nullptr;  // OptimizeInput, one per input
};

struct SEARCH {
  FormulaHeader header;
  FormulaSecurity security;
  CPtrArray* inputs = nullptr;
  int32_t minimumBar = 0;
  FormulaBody body;
};

struct STRATEGY {
  FormulaHeader header;
  FormulaSecurity security;
  CPtrArray* inputs = nullptr;
  FormulaSignalProperty properties[4];
  FormulaSignalShow show;
  FormulaSignalPyramiding pyramiding;
  CPtrArray* signals = nullptr;  // SignalNameInStrategy
  FormulaBody body;
  OptimizeKind optimizeKind;
  CPtrArray* optimizeInputs = nullptr;
  CPtrArray* internalInputs = nullptr;  // InternalInput
};

// ShowMe and PaintBar formulas.
struct SHOWME {
  FormulaHeader header;
  FormulaSecurity security;
  CPtrArray* plots = nullptr;
  CPtrArray* inputs = nullptr;
  FormulaScale scale;
  FormulaBody body;
};

// The descriptor of one formula; it owns its kind block.
struct _FORMULA_BASICINFO {
  CString name;               // the file name without folder and extension
  int32_t kind = KIND_NONE;   // 1 to 7 whenever data is set
  CString path;               // the formula file
  CString password;           // typed by the user, for one load or save
  int32_t securityFlags = 0;  // the block's security flags after a read
  void* data = nullptr;       // INDICATOR, FUNCTION, SIGNAL, SEARCH, STRATEGY or SHOWME
};

// One formula file of a kind's folder.
struct _OPEN_ITEM_STRUCT {
  CString title;
  int32_t kind = KIND_NONE;
  SYSTEMTIME modified = {};
  CString path;
  int32_t verified = 0;
  int32_t inUse = 0;
  int32_t readOnly = 0;
  int32_t securityFlags = 0;
  int32_t orderKinds[4] = {};  // buy, exit long, sell, exit short
  CString description;
};

// One compound formula file of the condition wizard.
struct _UCF_FILE_INFO {
  int32_t reserved = 0;
  CString title;  // the file name without folder and extension
  CString path;   // as found
};

// ---- Formula trees and notices ---------------------------------------------------------------

struct _FORMULATREE_GROUP;

// One node of a formula tree: the root, a group or a formula.
struct _FORMULATREE_NODE_INFO {
  int32_t reserved = 0;
  int32_t nodeKind = 0;  // 0 root and groups, else the formula's tree node kind
  int32_t listed = 1;    // 0: a formula file the list file did not hold
  char name[256] = {};
  _OPEN_ITEM_STRUCT* item = nullptr;        // formulas only, owned
  _FORMULATREE_GROUP* group = nullptr;      // root and groups only, owned
  _FORMULATREE_NODE_INFO* parent = nullptr;
};

// Subgroups and formulas of a group; lists of owned nodes, null when absent.
struct _FORMULATREE_GROUP {
  int32_t state = 0;  // carried through the list file unchanged
  CPtrArray* subgroups = nullptr;
  CPtrArray* formulas = nullptr;
};

// Records of the WM_COPYDATA notices to the formula editor, the condition wizard and the
// strategy charts; packed, texts zero-terminated in their fields.
#pragma pack(push, 1)
struct _EDITOR_DATA {
  int32_t kind;       // -2 none
  int32_t parameter;
  char name[256];
  char path[256];     // or another text, by the caller code
  char reserved;
};
struct MODIFY_FORMULA {
  int32_t kind;
  char path[256];
  char newPath[256];
  char name[256];
  char newName[256];
  char reserved;
};
struct _MODIFY_FORMULA_TREE {
  int32_t action;    // 1 added, 2 renamed, 4 deleted
  int32_t kind;
  int32_t nodeKind;
  char group[256];   // empty: the root
  char name[256];
  char path[256];
  char previousName[256];
  char previousPath[256];
  char reserved;
};
#pragma pack(pop)
static_assert(sizeof(_EDITOR_DATA) == 521, "editor record");
static_assert(sizeof(MODIFY_FORMULA) == 1029, "formula notice");
static_assert(sizeof(_MODIFY_FORMULA_TREE) == 1293, "tree notice");

// Caller codes of the notices.
enum {
  FORMULA_NOTICE_IN_USE = 1,
  FORMULA_NOTICE_CHANGED = 2,
  FORMULA_NOTICE_DELETED = 3,
  FORMULA_NOTICE_RENAMED = 4,
  FORMULA_NOTICE_TREE = 5,
  FORMULA_NOTICE_OPEN_FILE = 6,
  FORMULA_NOTICE_USER_ID = 7,
  FORMULA_NOTICE_OPEN_FORMULA = 14,
  FORMULA_NOTICE_NEW_FORMULA = 15  // to the editor: a formula was written (kind, name, path)
};

// ---- Formula files ---------------------------------------------------------------------------

// Reads and writes one formula record: the common part, the kind part and the check byte,
// every value sealed. Codes are formulacore's kFormulaFile* values.
class FORMULAUI_API CQTLFile {
 public:
  CQTLFile();
  virtual ~CQTLFile();  // wipes the key text
  CQTLFile(const CQTLFile&) = delete;
  CQTLFile& operator=(const CQTLFile&) = delete;

  // Writes the descriptor's block when the archive stores (as mark 200, version 8), reads
  // the descriptor's kind into a new block when it loads. With bWithoutText the formula text
  // item is left out (user functions keep theirs). A read replaces any block the descriptor
  // held; a failed one leaves none. Every count and length is checked against the bytes
  // left in the file before it drives a loop or an allocation.
  int Serialize(CArchive& ar, _FORMULA_BASICINFO* pInfo, BOOL bWithoutText);
  // Items 1 to 18 of the item's file into header and security; 0 without reading when the
  // file cannot be opened or is shorter than 8 bytes. Mode 1 also hands a signal file's
  // order-kind flags to the item (version 3 or later, counted lists).
  int ReadCommonData(_OPEN_ITEM_STRUCT* pItem, FormulaHeader* pHeader, FormulaSecurity* pSecurity,
                     int nMode);
  // With an empty candidate, the file's security flags (0 when it cannot be opened or is
  // shorter than 8 bytes; a read's code when the record is bad). With a candidate, 0 when it
  // equals the author's password stored in the file, kFormulaFileCheckMismatch otherwise.
  int ReadSecurity(LPCSTR lpszPath, LPCSTR lpszCandidate);

  CString keyText;  // the descriptor's password during one Serialize
  BYTE check = 0;   // the record's running check byte after Serialize
};

// ---- The formula manager ---------------------------------------------------------------------

class FORMULAUI_API CFormulaManager : public CObject {
  DECLARE_DYNCREATE(CFormulaManager)

 public:
  CFormulaManager();
  ~CFormulaManager() override;

  // Kinds, extensions and folders.
  static CString GetFormulaDotExtension(int nKind);
  static int GetKindIndexByExtension(LPCSTR lpszDotExtension);  // case ignored; -2 for none
  static CString GetFormulaDotExportExtension(int nKind);
  // "\" and the kind's folder under the program folder ("\TivLang\Indicators\"); empty
  // outside 1 to 13.
  static CString GetFormulaPath(int nKind);
  // The kind's display string from the language library; empty below 0 or above 13.
  static CString GetFormulaKindString(int nKind);
  static int GetFormulaResourceID(int nKind);
  static int GetFormulaKindToTreeNodeKind(int nKind);  // -1 when the kind has none

  // The program folder that formula paths are built from (260 characters at most).
  static LPCSTR GetExcuteDirectory();
  static void SetExecuteDirectory(LPCSTR lpszFolder);
  static void SetInitCurrentDirectory();
  // The server's date (yyyymmdd) that the formula engine treats as today; 0 until set.
  static void SetServerCurrentDate(long lDate);
  static long GetServerCurrentDate();

  // Parts of a descriptor's block; null unless the kind is 1 to 7 and a block is held.
  static FormulaHeader* GetFormulaHeader(const _FORMULA_BASICINFO* pInfo);
  static FormulaSecurity* GetFormulaSecurity(const _FORMULA_BASICINFO* pInfo);
  static FormulaBody* GetFormulaBody(const _FORMULA_BASICINFO* pInfo);
  // 1 when the block holds a formula: code when securityFlags has bit 4, else a text.
  static int IsExistFomulaBody(const _FORMULA_BASICINFO* pInfo);
  // Signal and strategy parts (kinds 3 and 5; null for others).
  static CPtrArray* GetFormulaInputs(const _FORMULA_BASICINFO* pInfo);
  static CPtrArray* GetOptimizeInputs(const _FORMULA_BASICINFO* pInfo);
  static OptimizeKind* GetOptimizeKind(const _FORMULA_BASICINFO* pInfo);
  static FormulaSignalPyramiding* GetSignalPyramiding(const _FORMULA_BASICINFO* pInfo);
  static FormulaSignalShow* GetSignalShow(const _FORMULA_BASICINFO* pInfo);
  static FormulaSignalProperty* GetSignalProperty(const _FORMULA_BASICINFO* pInfo, int nIndex);
  // The read-only flag of indicators, signals, searches and strategies; 0 for others.
  static int GetFormulaReadOnly(const _FORMULA_BASICINFO* pInfo);

  // Frees the descriptor's block with everything it owns and clears data; with bFreeRecord
  // also deletes the descriptor. A null descriptor is ignored.
  static void DeleteFormulaPointer(_FORMULA_BASICINFO* pInfo, BOOL bFreeRecord);
  // Overwrites a text's bytes before emptying it (typed passwords, plain formula texts).
  static void WipeText(CString& text);

  // ---- Storage: codes 0 or kFormulaFile*, -7 not verified, -10 also a cancelled prompt ----

  // A new block of the descriptor's kind with that kind's defaults (FormulaDefault.ini);
  // kinds 8 to 13 become their first-dialect twins first. Other kinds get nothing.
  void LoadNewFormula(_FORMULA_BASICINFO* pInfo);
  // Defaults of plot line nIndex of an indicator, ShowMe or PaintBar (either dialect).
  static void InitFormulaPropertys(FormulaPlotProperty* pPlot, int nKind, int nIndex);
  // Mark 200, version 8, counted lists, not verified, dialect 'Q', return type 'V'; the
  // type code is the caller's.
  static void FillFormulaCommonHeader(FormulaHeader& header);
  static void FillFormulaCommonSecurity(FormulaSecurity& security);
  // The type code a new header of a kind 1 to 7 gets; 0 for others.
  static int GetFormulaTypeCode(int nKind);

  // The whole record by the archive's direction, under the descriptor's password.
  static int SerializeFormula(CArchive& ar, _FORMULA_BASICINFO* pInfo);
  // The same without the formula text.
  static int SerializeFormulaExceptionBody(CArchive& ar, _FORMULA_BASICINFO* pInfo);
  // Writes the descriptor's file: beside it first, then renamed over it, so a failure leaves
  // the old file and returns its code. Asks for the password of a protected formula that has
  // none; the descriptor's password is wiped afterwards.
  int SaveFormula(_FORMULA_BASICINFO* pInfo);
  // Reads the descriptor's file, asking for the password of a protected one unless
  // bNoPrompt. With bVerifiedOnly a formula not verified gives -7. Every failure leaves no
  // block; the descriptor's password is wiped afterwards.
  int LoadFormula(_FORMULA_BASICINFO* pInfo, BOOL bVerifiedOnly, BOOL bNoPrompt);
  // A formula from a record in memory: -3 without bytes, -1 for an empty block.
  int GetFrameInfo(_FORMULA_BASICINFO* pInfo, const BYTE* lpBytes, int nLength);
  // The code of an exception (none -1, user -9, else as formula-file reads give them).
  static int FormulaException(const CException* e);
  // Header and security of the item's file; with bSignalMarks a signal's order-kind flags.
  static int GetFomulaCommonData(_OPEN_ITEM_STRUCT* pItem, FormulaHeader* pHeader,
                                 FormulaSecurity* pSecurity, BOOL bSignalMarks);

  // Deep copy: name, kind, path, password, flags and a block that shares nothing with the
  // source's. 1, or 0 when the block cannot be made.
  static int CopyFormulaPointer(_FORMULA_BASICINFO* pTarget, const _FORMULA_BASICINFO* pSource);

  // The descriptor texts' scrambler under the built-in key: 1 scrambles, 0 unscrambles.
  static void SecurityTempSet(CString& text, int nDirection);
  // With an empty password the file's security flags, with one 0 when it matches the
  // stored one and -10 when not; 0 for a file that cannot be opened, a negative code for a
  // damaged record.
  static int IsSecuritySet(LPCSTR lpszPath, LPCSTR lpszPassword);
  // The password prompt of a load (bSaving FALSE) or save: 1 go on, 0 stop.
  static int GetFormInputPass(_FORMULA_BASICINFO* pInfo, BOOL bSaving, BOOL bNoPrompt);

  // The common-part read's code for the descriptor's file; 0 when usable (also when
  // missing: see IsExistFomulaBody).
  void GetFormulaState(_FORMULA_BASICINFO* pInfo, LPCSTR lpszText, int* pState);
  // As GetFormulaState; a compound formula is loaded in full and that load's code answers.
  int GetFomulaValidCheck(_FORMULA_BASICINFO* pInfo, LPCSTR lpszText);

  // ---- Formula lists and trees ----
  // One item per file of the kind's folder, in the order the folder lists them; with
  // bSignalMarks signals without an entry order are left out. Each item asks the charts
  // whether the formula is in use.
  static void GetFormulaFileInfoList(CPtrArray* pList, int nKind, BOOL bSignalMarks);
  // A new list as above (the caller owns it and its items), null when nothing was found.
  static CPtrArray* GetFormulaFileList(int nKind, BOOL bSignalMarks);
  // The header fields of an item whose path is set; 0 when the signal filter drops it.
  static int GetFormulaInfoFromFile(int nKind, _OPEN_ITEM_STRUCT* pItem, MODIFY_FORMULA* pModify,
                                    FormulaHeader* pHeader, FormulaSecurity* pSecurity, BOOL bSignalMarks,
                                    BOOL bAskCharts);
  // The kind's tree from its list file and folder, the root as pTree's one element; with
  // pFlat also every formula node, sorted by name. A list file that cannot be read whole
  // is set aside and the tree comes from the folder.
  static void GetFormulaFileInfoTree(CPtrArray* pTree, CPtrArray* pFlat, int nKind, BOOL bSignalMarks,
                                     BOOL bVerifiedOnly);
  // Writes the list file from the root (pTree's first element), beside the old one and
  // renamed over it; 1 when written. bFree frees the whole tree.
  static int SaveFormulaListInfoFile(CPtrArray* pTree, int nKind, BOOL bFree);
  // Frees a node with everything below it.
  static void FreeFormulaTreeNode(_FORMULATREE_NODE_INFO* pNode);
  static _FORMULATREE_NODE_INFO* FindFormulaNodeByName(CPtrArray* pSorted, LPCSTR lpszName);
  static _FORMULATREE_NODE_INFO* FindFormulaNodeByName(_FORMULATREE_NODE_INFO* pGroup, LPCSTR lpszName);
  static _FORMULATREE_NODE_INFO* FindNodeByName(_FORMULATREE_NODE_INFO* pGroup, LPCSTR lpszName);
  static _FORMULATREE_NODE_INFO* FindGroupNodeByName(_FORMULATREE_NODE_INFO* pNode, LPCSTR lpszName);
  // The tree's name order (<0, 0, >0).
  static int CompareFormulaName(LPCSTR a, LPCSTR b);

  // ---- Notices; windows of other programs are skipped as if absent ----
  static int SendEditorSetData(int nCode, _EDITOR_DATA* pData);
  static int SendConditionbuilderSetData(int nCode, _EDITOR_DATA* pData);
  // To every chart of "SystemChart.dat"; 1 when a chart answered 1.
  static int SendFormulaEditorData(int nCode, MODIFY_FORMULA* pData);
  static int SendFormulaEditorData(int nCode, _MODIFY_FORMULA_TREE* pData);
  // A formula notice of one kind, its texts cut to their fields (null sends empty), to the charts.
  static int SendFormulaNotice(int nCode, int nKind, LPCSTR lpszPath, LPCSTR lpszNewPath, LPCSTR lpszName,
                               LPCSTR lpszNewName);
  // A tree notice (FORMULA_NOTICE_TREE) of a node at the root, texts as above, to the charts.
  static int SendFormulaTreeNotice(int nAction, int nKind, int nNodeKind, LPCSTR lpszName, LPCSTR lpszPath,
                                   LPCSTR lpszOldName, LPCSTR lpszOldPath);
  // The first listed chart window that exists, or null.
  static HWND IsThereAnyChart();
  // The running formula editor's window, or null.
  static HWND FindFormulaEditor();

  // ---- Compound formulas of the condition wizard and exported formulas ----
  // Adds every ".\TivLang\Conditionbuilder\Compound\*.ucf" not yet listed (by title, width
  // ignored) to the list of _UCF_FILE_INFO, kept in title order.
  static void LoadUCFFileList(CPtrArray& list);
  // Gives the signal descriptor (kind 3) a new block from its compound file (path) and
  // compiles it: 1 with the block verified and its inputs and order kinds set, else 0. A
  // file that is not XML or lacks a node raises a COleException; a missing one a
  // CFileException.
  static int MakeFomulaBasicInfoFromUCF(_FORMULA_BASICINFO* pInfo);
  // Gives the signal descriptor (kind 3) a new block with its defaults holding the text and
  // compiles it: 1 with the block verified and its inputs, simulation inputs and order
  // kinds set; 0 when it does not compile (the block stays, unverified).
  static int CompileSignalText(_FORMULA_BASICINFO* pInfo, const CString& text);
  // Appends an item per readable exported formula file of the kind (every file of the
  // folder for kinds without an export extension).
  static void GetExportedFormula(CPtrArray* pList, int nKind, BOOL bSignalMarks);
  // The compound files' scrambler under the compound-file key ([FormulaCipher] of the
  // cipher settings beside this library), in place and length-preserving. Scramble writes,
  // Unscramble reads; both answer false, changing nothing, when the key cannot be made.
  static bool ScrambleCompoundBytes(BYTE* bytes, int length);
  static bool UnscrambleCompoundBytes(BYTE* bytes, int length);

 protected:
  // The list file of a kind ("Indicators.qfg"); empty for kinds without one.
  static CString GetFormulaListFileName(int nKind);
  // The formula text of a compound file; empty when the XML engine is not there.
  static CString GetUCFFormulaText(LPCSTR lpszPath);

 private:
  CObList m_list;
};

// ---- Language resources ----------------------------------------------------------------------

// The language chosen from a language text (case ignored): the engine's message language
// and the language library's file name.
struct FormulaLanguage {
  int engineLanguage;    // 17 Japanese, 9 English, 4 Chinese, 18 Korean
  const char* library;   // "formulauireschs.dll" ...
};
// An empty text takes the system's primary language (LANG_CHINESE "CHINA", LANG_JAPANESE
// "JAPAN", LANG_KOREAN "KOREA", any other "ENGLISH").
FORMULAUI_API CString FormulaLanguageText(LPCSTR lpszSetting, LANGID systemLanguage);
FORMULAUI_API FormulaLanguage ChooseFormulaLanguage(const CString& languageText);
// [CUSTOM] LANGUAGE of ".\TivLib.ini", at most 128 characters; empty when missing.
FORMULAUI_API CString ReadFormulaLanguageSetting();
// The language letter from the same key with "KOREAN" as its default: 'K', 'E', 'C', 'J'.
FORMULAUI_API char GetFormulaLanguageLetter();
// Chooses the language, tells the engine its message language and loads the language
// library from the program folder (this library's folder) by absolute path; null when the
// library is not there.
FORMULAUI_API HINSTANCE LoadFormulaLanguageLibrary();

// Takes the manager's resources from its language library. The first switcher alive loads
// the library, the last one frees it; each restores the handle current when it was made.
class FORMULAUI_API CResrcSwitcher {
 public:
  CResrcSwitcher();
  virtual ~CResrcSwitcher();
  CResrcSwitcher(const CResrcSwitcher&) = delete;
  CResrcSwitcher& operator=(const CResrcSwitcher&) = delete;

  int SwitchInstance();   // 1 when switched to the language library
  int RestoreInstance();  // 1 when restored

  BOOL LoadBitmap(UINT nID, CBitmap& bitmap);
  BOOL LoadBitmap(LPCSTR lpszName, CBitmap& bitmap);
  CString LoadString(UINT nID);
  BOOL LoadMenu(UINT nID, CMenu& menu);
  BOOL LoadMenu(LPCSTR lpszName, CMenu& menu);
  INT_PTR DoModal(CDialog* pDialog);
  int MessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp);

  static HINSTANCE GetExtResrcInstance();
  static HINSTANCE GetAppResrcInstance();  // invalid-argument error when none is alive

  static HINSTANCE m_hExtResInstance;
  static HINSTANCE m_hAppResInstance;
  static UINT m_nCallCount;
};
