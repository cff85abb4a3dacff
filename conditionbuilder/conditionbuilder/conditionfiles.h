#pragma once
// The condition wizard's data files and their records: the list file that arranges the
// condition items in groups, one item file per item with its inputs, variables and
// condition entries, and the compound files that keep a finished composition of the four
// signal tabs. Every file is an XML document in the system code page, stored enciphered
// as a whole: list and item files with the base library's text cipher, compound files with
// the formula manager's compound-file scrambler, so that the manager reads what the
// wizard writes.
//
// CCBXMLManager reads and writes them. A file that is outside input and cannot be trusted
// (cut, not XML, a missing document element, a number that is not one, a node that is not
// an element, a compound without its four signal tabs, more than a megabyte) is refused as
// a whole: the user is told which file, and the caller gets nothing.
#include <string>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "platform/msxml.h"

#ifndef CONDITIONBUILDER_API
#define CONDITIONBUILDER_API PLATFORM_EXPORT
#endif

typedef struct _TREEITEM* HTREEITEM;

struct CONDITION_CONTROL;
struct CONDITION_ENTRY;
struct CONDITION_VARIABLE;
struct CONDITION_LIST_NODE;
struct COMPOUND_FILE_INFO;

typedef CTypedPtrArray<CPtrArray, CONDITION_CONTROL*> CConditionControlArray;
typedef CTypedPtrArray<CPtrArray, CONDITION_ENTRY*> CConditionEntryArray;
typedef CTypedPtrArray<CPtrArray, CONDITION_VARIABLE*> CConditionVariableArray;
typedef CTypedPtrArray<CPtrArray, CONDITION_LIST_NODE*> CConditionListNodeArray;
typedef CTypedPtrArray<CPtrArray, COMPOUND_FILE_INFO*> CCompoundFileArray;

// One control of an item: its kind (1 to 9; 5 also an entry's check box), label, input
// name, current value, position and, for a choice list, the shown texts with their values
// (always as many values as texts). Freeing the record destroys its window.
struct CONDITIONBUILDER_API CONDITION_CONTROL {
  CONDITION_CONTROL() = default;
  CONDITION_CONTROL(const CONDITION_CONTROL&) = delete;
  CONDITION_CONTROL& operator=(const CONDITION_CONTROL&) = delete;
  ~CONDITION_CONTROL();
  // Every field but the window.
  void CopyFrom(const CONDITION_CONTROL& other);
  void DestroyWindow();

  int Type = 0;
  CString Title;
  CString Name;
  CString Value;
  CRect Rect;
  CWnd* Window = nullptr;
  CStringArray List;
  CStringArray Values;
};

// One condition entry: its kind, name, whether it takes part, the formula pattern, its
// check box (type 5) and its controls.
struct CONDITIONBUILDER_API CONDITION_ENTRY {
  CONDITION_ENTRY() = default;
  CONDITION_ENTRY(const CONDITION_ENTRY&) = delete;
  CONDITION_ENTRY& operator=(const CONDITION_ENTRY&) = delete;
  ~CONDITION_ENTRY();

  int Type = 0;
  CString Name;
  int Check = 0;
  CString Expression;
  CONDITION_CONTROL CheckBox;
  CConditionControlArray Controls;
};

struct CONDITION_VARIABLE {
  CString Name;
  CString Value;
  CString Expression;
};

// One condition item: its name, the bar it looks at (0 the current bar, 1 the bar
// PrevCandle bars back, 2 any bar of the last PrevCandle bars) and what it holds.
struct CONDITIONBUILDER_API CONDITION_ITEM {
  CONDITION_ITEM() = default;
  CONDITION_ITEM(const CONDITION_ITEM&) = delete;
  CONDITION_ITEM& operator=(const CONDITION_ITEM&) = delete;
  ~CONDITION_ITEM();

  CString Name;
  int CandleKind = 0;
  CString PrevCandle;
  CConditionControlArray Input;
  CConditionVariableArray Variables;
  CConditionEntryArray Condition;
};

// One node of the list file: Kind 0 is a folder, any other kind an item that can be
// chosen, whatever its element's name. Freeing a node frees everything below it.
struct CONDITIONBUILDER_API CONDITION_LIST_NODE {
  CONDITION_LIST_NODE() = default;
  CONDITION_LIST_NODE(const CONDITION_LIST_NODE&) = delete;
  CONDITION_LIST_NODE& operator=(const CONDITION_LIST_NODE&) = delete;
  ~CONDITION_LIST_NODE();

  HTREEITEM TreeItem = nullptr;
  int Kind = 0;
  CString Name;
  CConditionListNodeArray Groups;
  CConditionListNodeArray Items;
  CONDITION_LIST_NODE* Parent = nullptr;
};

struct COMPOUND_FILE_INFO {
  HTREEITEM TreeItem = nullptr;
  CString Title;  // the file name without folder and extension
  CString Path;   // as found
};

// Frees every node of the array (and below) and empties it.
CONDITIONBUILDER_API void FreeConditionListNodes(CConditionListNodeArray& nodes);
// Frees every entry of the array and empties it.
CONDITIONBUILDER_API void FreeCompoundFiles(CCompoundFileArray& files);

// What a wizard file is, which decides its cipher.
enum ConditionFileKind {
  kConditionListFile,      // text cipher
  kConditionItemFile,      // text cipher
  kConditionCompoundFile,  // compound-file scrambler
};

// Answers of BuildFilePath.
enum {
  kBuildPathNew = 1,
  kBuildPathEmptyName = 2,
  kBuildPathBadName = 3,
  kBuildPathExists = 4,
};

// Texts of the language resource library.
enum {
  IDS_CONDITION_BAD_FILE_NAME = 62713,  // the characters a file name cannot hold
  IDS_CONDITION_FILE_REFUSED = 62739,   // a wizard file that cannot be read, %1 its path
  IDS_CONDITION_FILE_EXISTS = 40117,
};

class CONDITIONBUILDER_API CCBXMLManager {
 public:
  CCBXMLManager();
  virtual ~CCBXMLManager();

  // The list file's top-level groups; 0 when the file is missing, unreadable or has no
  // FormulaList (the array stays empty).
  BOOL LoadListFile(CConditionListNodeArray& nodes);
  // The item of an item file, its controls made in pParent when one is given; null when
  // the file is refused.
  CONDITION_ITEM* LoadItemFile(LPCSTR lpszPath, CWnd* pParent);
  // A Formula element as a new item, which also becomes the current item; null when it
  // holds a number that is none or a node that is no element.
  CONDITION_ITEM* ReadItem(IXMLDOMElement* pElement);
  // Appends the item as one Formula element to pParent.
  void WriteItem(const CONDITION_ITEM* pItem, IXMLDOMDocument* pDocument, IXMLDOMElement* pParent);
  // A new document holding the declaration, or null.
  IXMLDOMDocument2Ptr NewDocument();
  // Writes the document as a file of the kind (compound unless told), through
  // ".\BaseForm.xsl" when that exists. The file is replaced whole or not at all; 1 when
  // it was written.
  BOOL SaveDocument(IXMLDOMDocument* pDocument, LPCSTR lpszPath, ConditionFileKind kind = kConditionCompoundFile);
  // The Compound element of a compound file that holds four signal tabs of readable
  // items, or null (the user told).
  IXMLDOMElementPtr OpenCompound(LPCSTR lpszPath);
  // The compound files, in the formula manager's title order, each title once.
  void ListCompoundFiles(CCompoundFileArray& files);
  // The path of a compound (kind 0) or item (kind 1) file; see the kBuildPath answers.
  int BuildFilePath(LPCSTR lpszName, CString& strPath, int nKind, BOOL bWarnBadName, BOOL bWarnExists);
  // A deep copy without windows; with bReadWindows the values come from the windows.
  CONDITION_ITEM* CopyItem(CONDITION_ITEM* pItem, BOOL bReadWindows);
  // Frees *ppItem (windows included) and sets it to null.
  void FreeItem(CONDITION_ITEM** ppItem);

  // The window of a control of type 1 to 9, at its rectangle 35 pixels down, with the
  // next control identifier.
  void CreateItemControl(CONDITION_CONTROL* pControl, CWnd* pParent);
  // The window's state back into the record.
  void ReadControlValue(CONDITION_CONTROL* pControl);
  // Every window of the current item redrawn in the face colour.
  void RecolourControls();

  CONDITION_ITEM* GetCurrentItem() const { return m_pCurrentItem; }
  // The item whose windows RecolourControls redraws, for an item shown from a copy.
  void SetCurrentItem(CONDITION_ITEM* pItem) { m_pCurrentItem = pItem; }
  CWnd* GetParentWindow() const { return m_pParentWnd; }
  void SetParentWindow(CWnd* pParent) { m_pParentWnd = pParent; }
  UINT GetNextControlID() const { return m_nNextControlID; }

  // The enciphered bytes of a document's text as stored for the kind, and back; the
  // build's tool and the tests use them. Decode answers false for bytes that cannot be a
  // file of the kind.
  static bool EncodeFileText(std::string& bytes, ConditionFileKind kind);
  static bool DecodeFileText(std::string& bytes, ConditionFileKind kind);
  // The largest file read.
  static constexpr ULONGLONG kMaxFileSize = 1024 * 1024;

 protected:
  // Loads and parses a file into a new document; null (with the reason in strError) when
  // it cannot be read.
  IXMLDOMDocument2Ptr LoadDocument(LPCSTR lpszPath, ConditionFileKind kind, CString& strError);
  void RefuseFile(LPCSTR lpszPath) const;

  CONDITION_ITEM* m_pCurrentItem = nullptr;
  CWnd* m_pParentWnd = nullptr;
  UINT m_nNextControlID = 10000;
};
