// The Screen object's script members: the host's questions, screen data, code records,
// data IDs, other screens' objects, timers, message boxes, settings files and shell opens.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formrunner/screen.h"
#include "formrunner/subscreens.h"
#include "formrunner/tr.h"
#include "platform/detail/process.h"
#include "platform/winfile.h"
#include "platform/winprocess.h"
#include "platform/winprofile.h"
#include "screen/facade/dataidstore.h"
#include "screen/objects/scriptarguments.h"
#include "formrunner/scriptdatamaker.h"

using formrunner::CDataIDStore;
using formrunner::CScriptArgs;

namespace {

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

// ---- TR entities ---------------------------------------------------------------------------

CBaseTREntity* CScreen::RequestEntity(long nTRNumber) const {
  if (m_pTRManager == nullptr || nTRNumber <= 0) return nullptr;
  for (CBaseTREntity* entity : m_pTRManager->GetEntities())
    if (entity->GetTRNumber() == nTRNumber && !entity->IsRealtime()) return entity;
  return nullptr;
}

CBaseTREntity* CScreen::RealtimeEntity(long nTRNumber) const {
  return m_pTRManager != nullptr && nTRNumber > 0 ? m_pTRManager->FindAutoEntity(static_cast<int>(nTRNumber)) : nullptr;
}

LONG CScreen::LendPosition(const CBaseTREntity* pEntity, long nOffset) {
  const BYTE* data = pEntity != nullptr ? pEntity->GetCurrentData() : nullptr;
  const int length = pEntity != nullptr ? pEntity->GetCurrentLength() : 0;
  if (data == nullptr || m_nEventDepth == 0 || nOffset < 0 || nOffset >= length) return 0;
  CScriptHandles& handles = CScriptHandles::Instance();
  const DWORD buffer = handles.RegisterBuffer(data, static_cast<size_t>(length));
  m_lentData.push_back({buffer, m_nEventDepth});
  return handles.AddPosition(buffer, static_cast<size_t>(nOffset));
}

namespace {

// The code record a TR read formats with: none for 0, else the handle's record.
const CODE_PARAM* FormatRecord(long nHandle, const char* lpszMember) {
  return nHandle != 0 ? CScriptHandles::Instance().CodeParam(nHandle, lpszMember) : nullptr;
}

}  // namespace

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

IDispatch* CScreen::SplitScreenObject(const CString& strName) {
  CScreenSplitterWnd* splitter = m_pScreenManager != nullptr ? m_pScreenManager->GetSplitter() : nullptr;
  return splitter != nullptr ? splitter->PaneScreenObject(strName) : nullptr;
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
      if (RequestEntity(args.Long(0)) != nullptr)
        m_pTRManager->SendRequestByTR(static_cast<int>(args.Long(0)), args.Long(1) != 0);
      return S_OK;
    case memberRequestUpdate:
      return S_OK;
    case memberInitOutputData:
      if (CBaseTREntity* entity = RequestEntity(args.Long(0))) entity->InitOutput(args.Text(1), args.Long(2));
      return S_OK;
    case memberGetDataByIndex: {
      CString value;
      if (CBaseTREntity* entity = RequestEntity(args.Long(0)))
        entity->GetValueCounted(&value, static_cast<int>(args.Long(1)), entity->GetReplyItems(),
                                FormatRecord(args.Long(2), "GetDataByIndex"));
      CScriptArgs::SetText(result, value);
      return S_OK;
    }
    case memberGetLoopDataByIndex: {
      CString value;
      if (CBaseTREntity* entity = RequestEntity(args.Long(0)))
        entity->GetLoopValue(&value, static_cast<int>(args.Long(1)), static_cast<int>(args.Long(2)),
                             static_cast<int>(args.Long(3)), entity->GetReplyItems(),
                             FormatRecord(args.Long(4), "GetLoopDataByIndex"));
      CScriptArgs::SetText(result, value);
      return S_OK;
    }
    case memberGetAutoDataByIndex: {
      CString value;
      if (CBaseTREntity* entity = RealtimeEntity(args.Long(0)))
        entity->GetValueAt(&value, static_cast<int>(args.Long(1)), entity->GetReplyItems(),
                           FormatRecord(args.Long(2), "GetAutoDataByIndex"));
      CScriptArgs::SetText(result, value);
      return S_OK;
    }
    case memberGetDataByOffset: {
      // As GetConvActData, within the entity's current data.
      CString value;
      const CBaseTREntity* entity = RequestEntity(args.Long(0));
      const long offset = args.Long(1), length = args.Long(2);
      if (entity != nullptr && entity->GetCurrentData() != nullptr && offset >= 0 && length >= 0 &&
          offset <= entity->GetCurrentLength() && length <= entity->GetCurrentLength() - offset)
        value = ReadNetworkField(entity->GetCurrentData() + offset, length, args.Text(3));
      CScriptArgs::SetText(result, value);
      return S_OK;
    }
    case memberGetDataPointParam:
      CScriptArgs::SetLong(result, LendPosition(RequestEntity(args.Long(0)), args.Long(1)));
      return S_OK;
    case memberGetCodeParam: {
      long handle = 0;
      if (CBaseTREntity* entity = RequestEntity(args.Long(0))) {
        const CString code = args.Text(1);
        const int length = static_cast<int>(std::max(0L, std::min<long>(args.Long(2), code.GetLength())));
        // The entity keeps its records; it forgets their handles before freeing them.
        if (CODE_PARAM* record = entity->FindCodeParam(length, code))
          handle = CScriptHandles::Instance().AddCodeParam(record, FALSE);
      }
      CScriptArgs::SetLong(result, handle);
      return S_OK;
    }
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
          formrunner::TR_REQUEST_RECORD record{static_cast<int>(args.Long(0)), static_cast<int>(length),
                                               static_cast<int>(args.Long(2)), static_cast<int>(args.Long(3)),
                                               static_cast<int>(args.Long(4)), m_pCurrentData};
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
      // Kept: the entity owns it from now on. Without such an entity nobody would.
      CODE_PARAM* record = TakeCodeParam(args.Long(1));
      if (record == nullptr) return S_OK;
      CBaseTREntity* entity = args.Long(2) != 0 ? RequestEntity(args.Long(0)) : nullptr;
      if (entity != nullptr) entity->GetCodeParams().push_back(record);
      else FreeCodeParam(record);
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
      if (manager != nullptr) manager->ShowStatus(args.Text(0));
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
      if (manager == nullptr ||
          !CScriptHandles::Instance().Position(args.Long(1), "SendVirtualTRData", &at, &remaining))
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
      const bool known = type >= 0 && type <= kMessageBoxTypes;
      CScriptArgs::SetLong(result, known ? AfxMessageBox(args.Text(0), static_cast<UINT>(type)) : -1);
      return S_OK;
    }
    case memberSetTimer:
      if (manager != nullptr && manager->GetSafeHwnd() != nullptr)
        manager->SetTimer(static_cast<UINT_PTR>(args.Long(0)), static_cast<UINT>(std::max(0L, args.Long(1))), nullptr);
      return S_OK;
    case memberKillTimer:
      if (manager != nullptr && manager->GetSafeHwnd() != nullptr)
        manager->KillTimer(static_cast<UINT_PTR>(args.Long(0)));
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
