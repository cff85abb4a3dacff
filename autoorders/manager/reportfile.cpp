// The signal report file and the monitor notices. The manager keeps every record of the run
// in memory; the file is their copy, appended record by record and, after a failed write,
// replaced whole from memory at the next change.
#include <cstring>
#include <string>

#include "autoorders/autoorders.h"
#include "manager/store.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winfile.h"
#include "platform/winkernel.h"
#include "platform/winmapping.h"

namespace {

// Keeps the signal file in step with the records in memory and passes notices to the registered
// monitors. A record leaves memory only as an image from MakeFileImage, with its account passed
// through EncryptionStr and its password zeroed. AppendToFile and WriteToFile touch a single
// record, but only when fileCurrent is set and the file's length fits the records in memory;
// otherwise they hand over to RewriteFile. A failed write is logged and clears fileCurrent, and no
// error reaches the caller.
const char kReportFolder[] = ".\\data";

// The result of CreateDirectory is not checked, because a folder that is still missing makes the
// write that follows fail, and that failure is handled there.
void EnsureReportFolder() {
  const DWORD attributes = GetFileAttributes(kReportFolder);
  if (attributes == INVALID_FILE_ATTRIBUTES) CreateDirectory(kReportFolder, nullptr);
}

}  // namespace

// A file that is already gone counts as removed. Unlike the writing methods, a failure here is
// thrown to the caller. The records in memory and fileCurrent stay as they are.
void CSystemOrderMan::RemoveRiseInfo() {
  const char* path = ReportFilePath();
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return;
  if (!DeleteFile(path)) AfxThrowFileException(CFileException::accessDenied, static_cast<LONG>(GetLastError()), path);
}

// Works on a copy so that the record in memory keeps its readable account and its password. The
// image is the raw bytes of the struct, so a change to the layout of RISE_SIGNAL_INFO also changes
// the file format.
void CSystemOrderMan::MakeFileImage(const RISE_SIGNAL_INFO& record, RISE_SIGNAL_INFO& image) {
  std::memcpy(&image, &record, sizeof(image));
  EncryptionStr(image.Detail.Account, sizeof(image.Detail.Account), 1);
  std::memset(image.Detail.Password, 0, sizeof(image.Detail.Password));
}

void CSystemOrderMan::RewriteFile() {
  std::string bytes;
  bytes.reserve(m_pStore->records.size() * sizeof(RISE_SIGNAL_INFO));
  RISE_SIGNAL_INFO image;
  // Records are laid end to end in vector order, so the third one starts at 2 *
  // sizeof(RISE_SIGNAL_INFO). FilePos of each record has to agree with this, since the other
  // writers use it as a byte offset.
  for (RISE_SIGNAL_INFO* pRecord : m_pStore->records) {
    MakeFileImage(*pRecord, image);
    bytes.append(reinterpret_cast<const char*>(&image), sizeof(image));
  }
  EnsureReportFolder();
  if (!platform::WriteFileAtomically(platform::ResolvePath(ReportFilePath()), bytes)) {
    m_pStore->fileCurrent = false;
    LogOrderManagerError("the signal report file could not be written; it is written again at the next change");
    return;
  }
  m_pStore->fileCurrent = true;
}

// The record must already be in the store's list, because the fallback writes that list and not
// pRecord.
void CSystemOrderMan::AppendToFile(RISE_SIGNAL_INFO* pRecord) {
  if (!m_pStore->fileCurrent) {
    RewriteFile();
    return;
  }
  RISE_SIGNAL_INFO image;
  MakeFileImage(*pRecord, image);
  try {
    EnsureReportFolder();
    // modeNoTruncate keeps the contents of an existing file; modeCreate alone would empty it and
    // lose the earlier records.
    CFile file(ReportFilePath(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite |
                                     CFile::shareDenyWrite | CFile::typeBinary);
    const ULONGLONG end = file.SeekToEnd();
    // A fourth record expects the file to end at 3 * sizeof(RISE_SIGNAL_INFO). If only two records
    // are there, the end lies lower and everything is written again.
    if (end != static_cast<ULONGLONG>(pRecord->Detail.FilePos)) {
      // Closed first, since this handle would stand in the way of replacing the file.
      file.Close();
      RewriteFile();  // the file is not the copy of the earlier records
      return;
    }
    file.Write(&image, sizeof(image));
    // Closed inside the try block so that an error on closing is also caught below.
    file.Close();
  } catch (CException* e) {
    e->Delete();
    m_pStore->fileCurrent = false;
    LogOrderManagerError("a signal could not be added to the signal report file; it is written again at the next change");
  }
}

void CSystemOrderMan::WriteToFile(RISE_SIGNAL_INFO* pRecord) {
  if (!m_pStore->fileCurrent) {
    RewriteFile();
    return;
  }
  // The record is changed in place through a mapping of the file, other writers denied.
  HANDLE hFile = CreateFile(ReportFilePath(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    RewriteFile();  // missing: written again from memory
    return;
  }
  LARGE_INTEGER size{};
  // The size must match exactly: the view cannot grow the file, and FilePos has to fall inside it.
  const ULONGLONG expected = m_pStore->records.size() * sizeof(RISE_SIGNAL_INFO);
  if (!GetFileSizeEx(hFile, &size) || static_cast<ULONGLONG>(size.QuadPart) != expected) {
    CloseHandle(hFile);
    RewriteFile();  // not the copy of the records in memory
    return;
  }
  HANDLE hMapping = CreateFileMapping(hFile, nullptr, PAGE_READWRITE, 0, 0, nullptr);
  void* pView = hMapping ? MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
  if (pView) {
    MakeFileImage(*pRecord, *reinterpret_cast<RISE_SIGNAL_INFO*>(static_cast<char*>(pView) + pRecord->Detail.FilePos));
    FlushViewOfFile(pView, 0);
    UnmapViewOfFile(pView);
  }
  if (hMapping) CloseHandle(hMapping);
  CloseHandle(hFile);
  if (!pView) {
    m_pStore->fileCurrent = false;
    LogOrderManagerError("a signal report record could not be updated; it is written again at the next change");
  }
}

// The file is written first; monitors are notified even when that write failed.
void CSystemOrderMan::UpdateRiseSignal(RISE_SIGNAL_INFO* pRecord) {
  if (!pRecord) return;
  WriteToFile(pRecord);
  NotifyRecord(kNoticeAcceptOrder, pRecord);
}

void CSystemOrderMan::NotifyRecord(UINT nCode, RISE_SIGNAL_INFO* pRecord) {
  RISE_SIGNAL_INFO image;
  MakeFileImage(*pRecord, image);
  // The image lives on this stack frame, so the pointer is good only during the call.
  SendMonitorWnd(nCode, reinterpret_cast<WPARAM>(&image), 0);
  if (nCode == kNoticeRiseSignal) {
    MakeFileImage(*pRecord, image);  // a monitor may have deciphered it in place
    OnNotifySendMessage(&image);
  }
}

// ---- Monitors ---------------------------------------------------------------------------

void CSystemOrderMan::AddIFMonitor(CIFSystemMonitor* pMonitor) {
  if (pMonitor) m_MonitorIFArray.Add(pMonitor);
}

// Drops the first match only. AddIFMonitor does not look for duplicates, so a monitor added twice
// must be removed twice.
void CSystemOrderMan::RemoveIFMonitor(CIFSystemMonitor* pMonitor) {
  for (INT_PTR i = 0; i < m_MonitorIFArray.GetSize(); ++i)
    if (m_MonitorIFArray[i] == pMonitor) {
      m_MonitorIFArray.RemoveAt(i);
      return;
    }
}

// wParam depends on the code: a record image for signals and accepted orders, an index into the
// strategy list for delete, position and modify, a text pointer for order messages. Unknown codes
// are ignored.
int CSystemOrderMan::SendMonitorWnd(UINT nCode, WPARAM wParam, LPARAM lParam) {
  CPtrArray monitors;  // a monitor may unregister during its call
  monitors.Copy(m_MonitorIFArray);
  for (INT_PTR i = 0; i < monitors.GetSize(); ++i) {
    auto* pMonitor = static_cast<CIFSystemMonitor*>(monitors[i]);
    switch (nCode) {
      case kNoticeRiseSignal:
        pMonitor->OnSystemRiseSignalInfo(wParam, lParam);
        break;
      case kNoticeAcceptOrder:
        pMonitor->OnAcceptOrder(wParam, lParam);
        break;
      case kNoticeSystemDelete:
        pMonitor->OnSystemDelete(wParam, lParam);
        break;
      case kNoticeSystemPosition:
        pMonitor->OnSystemPositionString(wParam, lParam);
        break;
      case kNoticeSystemModify:
        pMonitor->OnSystemModify(wParam, lParam);
        break;
      case kNoticeOrderMessage:
        pMonitor->OnAddOrderMsg(wParam, lParam);
        break;
      default:
        break;
    }
  }
  return 1;
}

void CSystemOrderMan::OnAddSigOrderMsg(const char* pszText, int nLength) {
  SendMonitorWnd(kNoticeOrderMessage, reinterpret_cast<WPARAM>(pszText), nLength);
}
