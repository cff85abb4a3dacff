#pragma once
// Texts the script editor view derives from its script: the function signatures of its list,
// the text a go-to-function searches for, and the edits of the comment and wrap commands.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afx.h"

namespace autostudio::script_text {

// The signature a trimmed line lists: "function" in the line's case, one blank, the name
// without blanks, then the parameters and punctuation as written. Empty for a line of fewer
// than 12 characters, one not starting with "function" (case ignored) or one whose text after
// it and its blanks does not start with a letter.
CString FunctionSignature(const char* pLine, int nLength);
// The listed signatures of the lines: those longer than 12 characters, sorted as the system
// compares strings (width ignored, string sort), each once.
std::vector<CString> BuildFunctionList(const std::vector<std::string>& lines);

// The same list rebuilt after edits: the collation key of a signature is made once and kept
// while the signature stays in the script.
class CFunctionList {
 public:
  std::vector<CString> Build(const std::vector<std::string>& lines);

 private:
  std::unordered_map<std::string, std::string> m_keys;  // signature -> collation key
};
// What going to a listed function searches for: the name, upper-cased.
CString FunctionSearchText(const CString& signature);

// The line-comment toggle of a selected text (lines joined with CR LF): "//" removed from its
// start and after every line feed where present when it starts with "//", else inserted at its
// start and after every line feed that is not its last character.
CString ToggleLineComments(const CString& selected);
// The selection without prefix and suffix when it has both, else wrapped in them.
CString ToggleWrap(const CString& selected, const CString& prefix, const CString& suffix);

}  // namespace autostudio::script_text
