#pragma once
// A screen's data request to the main frame: the default head (DATA_REQHEADER::Init) with the
// TR code and a pointer to the TR's input record, sent as WM_TIV_REQUEST_DATA.
#include "gateway/commdef.h"

namespace gateway {

// Sends the request to hMain; the reply goes to hReply. The main frame's answer.
inline LRESULT SendDataRequest(HWND hMain, HWND hReply, int nTrCode, void* pInData) {
  DATA_REQRECORD request;
  request.hdr.Init();
  request.hdr.nTrCode = nTrCode;
  request.pInData = pInData;
  return ::SendMessage(hMain, WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(hReply),
                       reinterpret_cast<LPARAM>(&request));
}

}  // namespace gateway
