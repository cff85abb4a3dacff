#pragma once
// CXTMaskEdit: an edit whose text follows a mask. Mask characters stand for what may be
// typed at a position; every other position shows the literal of the prompt template
// and is skipped by the caret. Typing overwrites, backspace and delete put the prompt
// character back; the text keeps its length.
//
// Mask characters: 0 digit; 9 digit or blank; # digit, sign or blank; L letter; ? letter
// or blank; A letter or digit; a letter, digit or blank; & any printable character;
// C any character or blank; > letter turned upper case; < letter turned lower case.
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTMaskEdit : public CEdit {
  DECLARE_DYNAMIC(CXTMaskEdit)
 public:
  CXTMaskEdit();
  ~CXTMaskEdit() override;

  // The mask, the template of the same length (its prompt characters stand at the mask
  // positions) and the text shown at first (the template when empty). FALSE when mask
  // and template differ in length.
  BOOL SetEditMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszDefault = nullptr);
  // Writes text into the mask positions from nPos on, character by character as if typed
  // (literals of the text at literal positions are taken as they are).
  void SetMaskedText(LPCSTR lpszText, int nPos = 0, BOOL bUpdateWindow = TRUE);
  // The characters typed at the mask positions from nStartPos on (prompts left out).
  CString GetMaskedText(int nStartPos = 0) const;
  void SetPromptChar(char ch);
  char GetPromptChar() const { return m_chPrompt; }
  void SetUseMask(BOOL bUseMask) { m_bUseMask = bUseMask; }
  BOOL CanUseMask() const { return m_bUseMask && !m_strMask.IsEmpty(); }
  CString GetMask() const { return m_strMask; }
  CString GetLiteral() const { return m_strLiteral; }

  // Whether ch may stand at position nPos; the character to store (case rules applied)
  // goes to ch.
  virtual BOOL CheckChar(char& ch, int nPos);
  BOOL IsMaskPosition(int nPos) const;

 protected:
  // The edit's current text (the shown text; the template when the window is empty).
  CString CurrentText() const;
  void ShowText(const CString& strText, int nCaret);
  // The mask position at or after (bForward) / before nPos, or -1.
  int NextMaskPos(int nPos) const;
  int PrevMaskPos(int nPos) const;
  void ClearRange(int nStart, int nEnd);  // prompts into [nStart, nEnd)
  void PasteText(const CString& strText);

  void PreSubclassWindow() override;
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCut(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnClear(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CString m_strMask;
  CString m_strLiteral;
  CString m_strDefault;
  char m_chPrompt;
  BOOL m_bUseMask;
  BOOL m_bKeyCharDone;   // the delete or backspace of the current key-down was done
};
