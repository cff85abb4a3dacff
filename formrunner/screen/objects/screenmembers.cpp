// The Screen object's script members: the host's questions, screen data, code records,
// data IDs, other screens' objects, timers, message boxes, settings files and shell opens.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formrunner/screen.h"
#include "platform/detail/process.h"
#include "platform/winfile.h"
#include "platform/winprocess.h"
#include "platform/winprofile.h"
#include "screen/facade/dataidstore.h"
#include "screen/objects/scriptarguments.h"
#include "screen/objects/scriptdatamaker.h"

using formrunner::CDataIDStore;
using formrunner::CScriptArgs;

namespace {

// The record a raw request hands the host (OnSetBaseFormReqData): six values in order.
#pragma pack(push, 1)
struct RawRequestRecord {
  int nTrCode;
  int nDataLen;
  int nKind;
  int nServer;
  int nReplyForm;
  BYTE* pData;
};
#pragma pack(pop)

constexpr long kMessageBoxTypes = 5;  // MB_OK .. MB_RETRYCANCEL

}  // namespace

// ---- Paths ---------------------------------------------------------------------------------

CString CScreen::ProfilePath(const char* lpszFile) {
  const CString file(lpszFile != nullptr ? lpszFile : "");
  if (file.GetLength() >= 2 && file[1] == ':') return CString();  // a drive
  // A ".." component, between separators of either kind.
  int start = 0;
  for (int i = 0; i <= file.GetLength(); ++i) {
    if (i < file.GetLength() && file[i] != '\\' && file[i] != '/') continue;
    if (i - start == 2 && file[start] == '.' && file[start + 1] == '.') return CString();
    start = i + 1;
  }
  char folder[MAX_PATH + 1] = {};
  const DWORD n = ::GetCurrentDirectory(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return CString();
  return CString(folder) + file;
}

BOOL CScreen::IsProgramFile(const char* lpszFile) {
  if (lpszFile == nullptr) return FALSE;
  CString file(lpszFile);
  file.Trim();
  // A file address names its file: the path after "file://", %XX decoded.
  if (file.GetLength() >= 5 && file.Left(5).CompareNoCase("file:") == 0) {
    CString path = file.Mid(5);
    if (path.Left(2) == "//") path = path.Mid(2);
    CString decoded;
    for (int i = 0; i < path.GetLength(); ++i) {
      if (path[i] == '%' && i + 2 < path.GetLength() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
        decoded += static_cast<char>(std::strtol(path.Mid(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        decoded += path[i];
      }
    }
    file = decoded;
  }
  return !file.IsEmpty() && !platform::FindProgram(file).empty();
}

// ---- Code records --------------------------------------------------------------------------

CODE_PARAM* CScreen::TakeCodeParam(long nHandle) {
  CODE_PARAM* record = CScriptHandles::Instance().CodeParam(nHandle, "ReleaseCodeParam");
  if (record == nullptr) return nullptr;
  const auto it = std::find(m_codeParams.begin(), m_codeParams.end(), record);
  if (it == m_codeParams.end()) {
    WriteScriptLogF("### ReleaseCodeParam: script handle %ld is not a code parameter of this screen ###\n", nHandle);
    return nullptr;
  }
  m_codeParams.erase(it);
  return record;
}

void CScreen::FreeCodeParam(CODE_PARAM* pRecord) {
  CScriptHandles::Instance().Forget(pRecord);
  delete pRecord;
}

// ---- Other screens' objects ----------------------------------------------------------------

IDispatch* CScreen::ScreenDispatchOf(CWnd* pWnd) {
  if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CScreenManager))) return nullptr;
  return static_cast<CScreenManager*>(pWnd)->GetScreen().GetIDispatch(true);
}

IDispatch* CScreen::ParentScreenObject() {
  if (m_pScreenManager == nullptr || !m_pScreenManager->IsSubScreen()) return nullptr;
  // The manager sits in a sub-screen control or tab; a split pane one level deeper.
  CWnd* above = m_pScreenManager->GetParent();
  CWnd* container = above != nullptr ? above->GetParent() : nullptr;
  if (container == nullptr) return nullptr;
  if (IDispatch* screen = ScreenDispatchOf(container)) return screen;
  return ScreenDispatchOf(container->GetParent());
}

IDispatch* CScreen::SplitScreenObject(const CString&) {
  // Split layouts have no panes of their own yet: no pane answers to a name.
  return nullptr;
}

// ---- Members -------------------------------------------------------------------------------

HRESULT CScreen::InvokeScreenMember(DISPID id, std::vector<VARIANT>& rawArgs, VARIANT* result) {
  const CScriptArgs args(rawArgs);
  CScreenManager* manager = m_pScreenManager;
  _IFBaseForm* host = manager != nullptr ? manager->GetIFBaseForm() : nullptr;
  switch (id) {
    case memberMessageBox:
      AfxMessageBox(args.Text(0), MB_OK);
      return S_OK;
    case memberMessageLog:
      WriteScriptLog(args.Text(0) + "\n");
      return S_OK;
    case memberOpenScreen:
      if (host != nullptr) host->OnOpenScreen(args.Text(0), args.Long(1), args.Long(2));
      return S_OK;
    case memberRequestData:
    case memberRequestUpdate:
    case memberInitOutputData:
      // No TR entity answers to a number yet: nothing is sent or reset.
      return S_OK;
    case memberGetDataByIndex:
    case memberGetLoopDataByIndex:
    case memberGetAutoDataByIndex:
    case memberGetDataByOffset:
      CScriptArgs::SetText(result, CString());
      return S_OK;
    case memberGetDataPointParam:
    case memberGetCodeParam:
      CScriptArgs::SetLong(result, 0);
      return S_OK;
    case memberExpandWindow:
      if (manager != nullptr) manager->ExpandWindow(args.Long(0), args.Long(1), args.Long(2));
      return S_OK;
    case memberMakeData:
      MakeData(args.Long(0), args.Long(1));
      CScriptArgs::SetLong(result, 1);
      return S_OK;
    case memberSetActData:
      SetActData(args.Long(0), args.Long(1), args.Text(2), args.Text(3));
      return S_OK;
    case memberGetActData:
      CScriptArgs::SetText(result, GetActData(args.Long(0), args.Long(1), args.Text(2)));
      return S_OK;
    case memberSetConvActData:
      SetConvActData(args.Long(0), args.Long(1), args.Text(2), args.Text(3));
      return S_OK;
    case memberGetConvActData:
      CScriptArgs::SetText(result, GetConvActData(args.Long(0), args.Long(1), args.Text(2)));
      return S_OK;
    case memberSendActMakeTRData: {
      long answer = 0;
      const long length = args.Long(1);
      if (m_pCurrentData != nullptr && host != nullptr) {
        // The host sends length bytes of the buffer: no more than it holds.
        if (length < 0 || FieldAt(0, length) == nullptr) {
          WriteScriptLogF("### SendActMakeTRData: length %ld is outside the current data ###\n", length);
        } else {
          RawRequestRecord record{static_cast<int>(args.Long(0)), static_cast<int>(length), static_cast<int>(args.Long(2)),
                                  static_cast<int>(args.Long(3)), static_cast<int>(args.Long(4)), m_pCurrentData};
          answer = host->OnSetBaseFormReqData(manager->GetWrappingScreen(), reinterpret_cast<BYTE*>(&record), 0);
        }
      }
      CScriptArgs::SetLong(result, answer);
      return S_OK;
    }
    case memberRemoveActData:
      RemoveActData();
      return S_OK;
    case memberRemoveData:
      RemoveData(args.Long(0));
      return S_OK;
    case memberActiveData:
      ActiveData(args.Long(0));
      return S_OK;
    case memberNewCodeParam: {
      const CString code = args.Text(0);
      const long length = std::max(0L, std::min<long>(args.Long(1), code.GetLength()));
      CODE_PARAM* record = ::NewCodeParam(code, static_cast<int>(length));
      long handle = 0;
      if (host != nullptr && host->OnGetBaseFormCodeInfo(reinterpret_cast<BYTE*>(record), 1, args.Long(2)) != 0) {
        m_codeParams.push_back(record);
        handle = CScriptHandles::Instance().AddCodeParam(record, FALSE);
      } else {
        delete record;
      }
      CScriptArgs::SetLong(result, handle);
      return S_OK;
    }
    case memberReleaseCodeParam: {
      // No TR entity takes records to keep yet: the record is freed either way.
      if (CODE_PARAM* record = TakeCodeParam(args.Long(1))) FreeCodeParam(record);
      return S_OK;
    }
    case memberSendData:
      CScriptArgs::SetLong(result, manager != nullptr ? manager->SendData(args.Long(0)) : 0);
      return S_OK;
    case memberGetTitle:
      CScriptArgs::SetText(result, manager != nullptr ? manager->GetFormName() : CString());
      return S_OK;
    case memberGetScreenObject:
      CScriptArgs::SetObject(result, GetIDispatch(true));
      return S_OK;
    case memberRemoveDataID:
      CDataIDStore::Remove(args.Long(0));
      return S_OK;
    case memberSetDataValue:
      CDataIDStore::SetValue(args.Long(0), args.Text(1), args.Text(2));
      return S_OK;
    case memberGetDataValue:
      CScriptArgs::SetText(result, CDataIDStore::GetValue(args.Long(0), args.Text(1), args.Long(2)));
      return S_OK;
    case memberSendDataID:
      if (args.Long(0) != -1) RaiseEvent(eventEventReceiveDataID, {Long(args.Long(0))});
      return S_OK;
    case memberGetDataMaker: {
      // An owner is a living Screen object: a screen's entries go with it.
      auto* owner = static_cast<CScreen*>(CDataIDStore::GetOwner(args.Long(0)));
      CScriptArgs::SetObject(result, owner != nullptr ? owner->GetIDispatch(true) : nullptr);
      return S_OK;
    }
    case memberMakeDataID:
      CScriptArgs::SetLong(result, CDataIDStore::Make(this, nullptr));
      return S_OK;
    case memberGetParentScreenObject:
      CScriptArgs::SetObject(result, ParentScreenObject());
      return S_OK;
    case memberGetOtherScreenObject:
      CScriptArgs::SetObject(result, nullptr);
      return S_OK;
    case memberSetStatusText:
      if (host != nullptr) host->OnSetBaseFormStringtoStatusBar(args.Text(0));
      return S_OK;
    case memberSetFormTitle:
      if (host != nullptr) host->OnSetBaseFormTitle(args.Text(0));
      return S_OK;
    case memberGetBkgColor:
      CScriptArgs::SetUnsigned(result, manager != nullptr ? manager->GetBackgroundColor() : 0);
      return S_OK;
    case memberSendVirtualTRData: {
      const BYTE* at = nullptr;
      size_t remaining = 0;
      const long length = args.Long(2);
      if (manager == nullptr || !CScriptHandles::Instance().Position(args.Long(1), "SendVirtualTRData", &at, &remaining))
        return S_OK;
      if (length < 0 || static_cast<size_t>(length) > remaining) {
        WriteScriptLogF("### SendVirtualTRData: length %ld passes the end of its data ###\n", length);
        return S_OK;
      }
      // The reply may replace the data the position is in: it is handled from a copy.
      std::vector<BYTE> copy(at, at + length);
      copy.push_back(0);
      manager->ReceiveData(args.Long(0), copy.data(), length, 0);
      return S_OK;
    }
    case memberShellExcute: {
      const CString file = args.Text(0);
      if (file.IsEmpty()) return S_OK;
      if (args.HasNul(0) || IsProgramFile(file)) {
        WriteScriptLogF("### ShellExcute: %s is refused: it is a program ###\n", file.GetString());
        return S_OK;
      }
      ::ShellExecute(nullptr, nullptr, file, nullptr, nullptr, SW_SHOWDEFAULT);
      return S_OK;
    }
    case memberSetBkgColor:
      if (manager != nullptr) {
        const BOOL fixed = manager->IsFixBkgnd();
        manager->SetFixBkgnd(FALSE);
        manager->SetBackgroundColor(args.Unsigned(0));
        manager->SetFixBkgnd(fixed);
      }
      return S_OK;
    case memberGetSplitScreenObject:
      CScriptArgs::SetObject(result, SplitScreenObject(args.Text(0)));
      return S_OK;
    case memberGetProfile:
    case memberWriteProfile: {
      const CString file = args.Text(3);
      const CString path = args.HasNul(3) ? CString() : ProfilePath(file);
      if (path.IsEmpty()) {
        WriteScriptLogF("### %s: the settings file %s is refused ###\n",
                        id == memberGetProfile ? "GetProfile" : "WriteProfile", file.GetString());
        if (id == memberGetProfile) CScriptArgs::SetText(result, CString());
        return S_OK;
      }
      if (id == memberWriteProfile) {
        ::WritePrivateProfileString(args.Text(0), args.Text(1), args.Text(2), path);
        return S_OK;
      }
      char value[kProfileBuffer] = {};
      ::GetPrivateProfileString(args.Text(0), args.Text(1), args.Text(2), value, sizeof value, path);
      CScriptArgs::SetText(result, value);
      return S_OK;
    }
    case memberPopUpScreen:
      if (host != nullptr) host->OnPopUpScreen(args.Text(0), args.Long(1), args.Long(2), args.Long(3), args.Long(4));
      return S_OK;
    case memberUserMessageBox: {
      const long type = args.Long(1);
      const long answer = type >= 0 && type <= kMessageBoxTypes ? AfxMessageBox(args.Text(0), static_cast<UINT>(type)) : -1;
      CScriptArgs::SetLong(result, answer);
      return S_OK;
    }
    case memberSetTimer:
      if (manager != nullptr && manager->GetSafeHwnd() != nullptr)
        manager->SetTimer(static_cast<UINT_PTR>(args.Long(0)), static_cast<UINT>(std::max(0L, args.Long(1))), nullptr);
      return S_OK;
    case memberKillTimer:
      if (manager != nullptr && manager->GetSafeHwnd() != nullptr) manager->KillTimer(static_cast<UINT_PTR>(args.Long(0)));
      return S_OK;
    case memberDestroyScreen:
      if (host != nullptr) host->OnDestroyScreen(static_cast<int>(args.Long(0)));
      return S_OK;
    case memberGetWidth:
      CScriptArgs::SetLong(result, manager != nullptr ? manager->GetRect().Width() : 0);
      return S_OK;
    case memberGetHeight:
      CScriptArgs::SetLong(result, manager != nullptr ? manager->GetRect().Height() : 0);
      return S_OK;
    case memberSendDataID2I: {
      const long dataId = args.Long(0);
      if (void* maker = CDataIDStore::GetMaker(dataId)) static_cast<_ISCRIPTDATA*>(maker)->OnSendScriptDataID(dataId);
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}
