#pragma once
// Find in strategy files: the search settings the find dialog leaves, the results the
// find-result panes own, and the search over the script code of every strategy.
#include <functional>
#include <memory>
#include <vector>

#include "platform/afx.h"

namespace autostudio {

struct CFindHit {
  int nLine = 0;    // from 1
  CString strText;  // the line in its own letter case, without its line end
};

struct CFindFileResult {
  CString strName;  // the strategy's name: its file name without folder and extension
  std::vector<std::unique_ptr<CFindHit>> hits;  // in line order
};

using CFindResultList = std::vector<std::unique_ptr<CFindFileResult>>;

// The search options, kept by the find dialog for the whole process.
struct CFindOptions {
  BOOL bMatchCase = FALSE;
  BOOL bWholeWord = FALSE;
  int nTargetPane = 0;  // 0: pane 118, 1: pane 119
  BOOL bAppend = FALSE;
  std::vector<CString> history;  // searched texts, most recent first, no duplicates
};
CFindOptions& FindOptions();

// The text with its ASCII letters upper-cased; the other bytes of a GB18030 text as they are.
CString UpperAscii(const CString& text);

// The hits of one script: one for each line with an occurrence of the text (at character
// boundaries of the GB18030 text; with whole word, between non-letters). Lines end at each
// line feed; a carriage return before it is not part of the line.
void FindInScript(const CString& code, const CString& text, BOOL bMatchCase, BOOL bWholeWord,
                  std::vector<std::unique_ptr<CFindHit>>& hits);

// The script of a strategy: the open editor's text when fOpenText answers one for the path,
// else the file's stored code ("" when it cannot be read).
using COpenScriptText = std::function<bool(const CString& path, CString& text)>;

// Searches the strategies of the names (in their order) under folder + "Spot\"; lists only
// strategies with hits.
CFindResultList FindInStrategies(const CStringArray& names, const CString& programFolder, const CString& text,
                                 BOOL bMatchCase, BOOL bWholeWord, const COpenScriptText& openText);

// Whether two paths name the same file, without regard to case or to '\' against '/'.
bool SameStrategyPath(const CString& a, const CString& b);

}  // namespace autostudio
