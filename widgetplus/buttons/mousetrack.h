#pragma once
// The mouse tracking the drawn buttons share.
#include "platform/afxwin.h"

namespace mousetrack {

// Tracks the pointer over pWnd for its window procedure: asks for the leave and hover
// notices on the first move, marks the hover (when bHoverOn) and repaints; the hover answers
// hoverAnswer and the leave 0. True when the message was answered (result holds the answer).
bool Track(CWnd* pWnd, UINT message, int& bTracking, int& bHover, bool bHoverOn, LRESULT hoverAnswer,
           LRESULT& result);

}  // namespace mousetrack
