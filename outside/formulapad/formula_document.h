#pragma once
// The formula being edited: a descriptor of the formula manager with its text, compiled on
// demand by the system's compiler, saved through the formula manager and announced to the
// open charts and their formula trees.
#include <vector>

#include "formulaui/manager.h"
#include "platform/afxstr.h"

class CExecuteLang;

namespace formulapad {

struct CompileMessage {
  int kind = 0;    // 0 error, 1 warning, other a notice
  int line = 0;    // 1-based; 0 for a message without a place
  int column = 0;  // 1-based
  CString text;
};

// The text of a message kind for the list's code column.
CString MessageKindText(int nKind);

class FormulaDocument {
 public:
  enum SaveResult {
    kSavedCompiled,  // compiled, stored as verified, the charts told
    kSavedTextOnly,  // the text has errors: stored unverified, nothing compiled
    kSaveFailed      // nothing written; SaveCode says why
  };

  FormulaDocument();
  ~FormulaDocument();
  FormulaDocument(const FormulaDocument&) = delete;
  FormulaDocument& operator=(const FormulaDocument&) = delete;

  // An empty, unnamed formula of the kind (1 to 13; 8 to 13 the second dialect). FALSE for
  // another kind, and the document stays as it was.
  BOOL New(int nKind);
  // The formula file at the path, its kind by its extension; the load's code (0 on
  // success). A formula stored only as compiled code has no text to edit and is refused
  // with kFormulaFileBadValue. On failure the document stays as it was.
  int Open(LPCSTR lpszPath);

  BOOL IsOpen() const { return m_pInfo != nullptr; }
  // The kind as the editor shows it: 1 to 7, or 8 to 13 for the second dialect.
  int EditorKind() const;
  int FormulaKind() const { return m_pInfo ? m_pInfo->kind : KIND_NONE; }
  CString Name() const { return m_pInfo ? m_pInfo->name : CString(); }
  CString Path() const { return m_pInfo ? m_pInfo->path : CString(); }
  BOOL HasPath() const { return m_pInfo && !m_pInfo->path.IsEmpty(); }
  // The path a formula of this kind gets under a name (the kind folder of the program folder).
  CString PathForName(LPCSTR lpszName) const;
  void SetName(LPCSTR lpszName);

  CString Text() const { return m_text; }
  void SetText(const CString& text);
  BOOL IsModified() const { return m_bModified; }

  // Compiles the text as it stands; TRUE without errors. The messages are sorted by place.
  BOOL Compile(std::vector<CompileMessage>& messages);
  // Compiles, then writes the file: compiled and verified, with the inputs, plots and order
  // kinds the compile found, or with errors as text only. A good save tells the charts that
  // the formula changed and, when it was not yet listed as verified, adds it to the list
  // file and the charts' formula trees.
  SaveResult Save(std::vector<CompileMessage>& messages);
  int SaveCode() const { return m_nSaveCode; }

 private:
  void TakeCompiledParts(CExecuteLang& executor);
  void AnnounceSaved(BOOL bAdded);
  static BOOL IsVerifiedOnDisk(const CString& path);
  static void AddToListFile(int nKind, const CString& name, const CString& path);
  static BOOL PlainTextKind(int nKind) { return nKind == KIND_FUNCTION || nKind == KIND_SEARCH; }

  _FORMULA_BASICINFO* m_pInfo = nullptr;
  CString m_text;  // plain
  BOOL m_bOtherDialect = FALSE;
  BOOL m_bModified = FALSE;
  BOOL m_bTextUnstored = FALSE;  // the last compile could not put the text into the block
  int m_nSaveCode = 0;
};

}  // namespace formulapad
