#pragma once
// Text rules of the integer and range edits, shared by the edits on the plain, masked and
// coloured edit controls; each edit reads and writes its own window text and passes it here.
#include "platform/afxwin.h"

namespace wpint {

// A whole number with nothing after it (leading blanks and a sign allowed, as "%d" reads).
// Values beyond int saturate so that they still compare as out of range.
bool ParseWhole(const char* text, long long& value);
// Leading digits of the text as a number (0 when there are none).
long long LeadingNumber(const CString& text, bool& hasDigits);
CString Num(long long v);

// The integer edits' range and validity codes over an edit's verbose flag and bounds.
struct IntRules {
  int& verbose;
  int& minimum;
  int& maximum;

  // The larger magnitude of the two becomes the maximum, the smaller the minimum.
  void SetRange(int a, int b) const;
  // The current-text check: the minimum is left for focus loss. In verbose mode a number
  // above the maximum leaves the maximum in corrected.
  int CheckTyping(const CString& text, CString* corrected) const;
  int CheckFull(const CString& text, long long* value) const;
  // Verbose correction on focus loss: the nearer bound for a number outside the range,
  // the minimum for a non-number when fixNonNumbers; false when the text stays.
  bool Correct(const CString& text, bool fixNonNumbers, CString& out) const;
};

// Digits and backspace.
bool IsDigitKey(UINT nChar);
bool FocusGoesToChild(CWnd* self, CWnd* pNewWnd);

// Range clamping while typing: only the maximum, so that every number below it can be
// typed digit by digit. Returns true with the new text when the text must change.
bool ClampTyping(const CString& text, int nMax, bool maxSet, CString& out);
// The minimum, applied when the user leaves the field or presses Enter.
bool ClampMinimum(const CString& text, int nMin, bool minSet, CString& out);

// Key messages of a double-byte lead byte, which the range edits swallow.
bool IsLeadByteKey(const MSG* pMsg);
// Offers a key-down to the main frame's accelerators; true when one took it.
bool TranslateFrameAccelerator(MSG* pMsg);

// The key handling of the range edits that report Enter: the frame's accelerators first,
// then Enter applies the minimum and sends WM_COMMAND (the edit's id, notification 0) to
// the parent. True when the message is consumed.
template <class ApplyMinimum>
bool ConsumeRangeEditKey(CWnd& edit, MSG* pMsg, ApplyMinimum applyMinimum) {
  if (pMsg->message == WM_KEYDOWN) {
    if (TranslateFrameAccelerator(pMsg)) return true;
    if (pMsg->wParam == VK_RETURN) {
      applyMinimum();
      if (CWnd* pParent = edit.GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(edit.GetDlgCtrlID(), 0), (LPARAM)edit.m_hWnd);
      return true;
    }
  }
  return IsLeadByteKey(pMsg);
}

}  // namespace wpint
