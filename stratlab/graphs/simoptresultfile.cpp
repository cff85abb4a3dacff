// The optimisation result file of a canvas: creating, appending and loading.
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <system_error>

#include "basekit/tivexcept.h"
#include "formulaui/manager.h"
#include "platform/afxfile.h"
#include "platform/afxwin.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "stratlab/graphs/simoptfileman.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kFolderNotMade = 40150;
constexpr size_t kRowHead = sizeof(OPTRESULT_ROW_HEAD);
constexpr size_t kPair = sizeof(int32_t) + sizeof(double);
constexpr size_t kFixedHeader = 2 + sizeof(OPTRESULT_SERIES_BLOCK) + sizeof(OPTRESULT_RANGE_BLOCK) +
                                sizeof(OPTRESULT_SETTINGS_BLOCK) + 2 * sizeof(int32_t);
constexpr size_t kTradeScaleField = 196;  // an int32 of the stored TRADE_INFO kept in units of 10000

CString KeyText(HWND hKey) {
  CString text;
  if (hKey != nullptr) text.Format("%x", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hKey)));
  return text;
}

CString KeyFolder(HWND hKey) {
  const CString key = KeyText(hKey);
  return key.IsEmpty() ? CString() : CSimOptFileMan::GetProgramFolder() + "Simulation\\" + key;
}

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, const CString& text) {
  Put(out, static_cast<int32_t>(text.GetLength()));
  out.append(text.GetString(), static_cast<size_t>(text.GetLength()));
}

void PutRow(std::string& out, const OptimizeResultRow& row) {
  OPTRESULT_ROW_HEAD head{};
  head.RoundIndex = row.RoundIndex;
  head.RowKind = row.RowKind;
  std::memcpy(head.report, row.report, sizeof head.report);
  head.n = row.n > 0 && row.indexes != nullptr && row.values != nullptr ? row.n : 0;
  Put(out, head);
  for (int32_t i = 0; i < head.n; ++i) {
    Put(out, row.indexes[i]);
    Put(out, row.values[i]);
  }
}

[[noreturn]] void ThrowLastFileError(const CString& strPath) {
  AfxThrowFileTivException(CTivException::SysToPellix(static_cast<LONG>(::GetLastError())), strPath);
}

// Reads exactly nBytes from the file's position; a shorter read raises end of file.
void ReadExactly(CFile* pFile, void* pData, size_t nBytes) {
  if (nBytes == 0) return;
  if (pFile->Read(pData, static_cast<UINT>(nBytes)) != nBytes)
    AfxThrowArchiveException(CArchiveException::endOfFile, NULL);
}

ULONGLONG BytesLeft(CFile* pFile) {
  const ULONGLONG length = pFile->GetLength(), position = pFile->GetPosition();
  return length > position ? length - position : 0;
}

template <typename T>
T ReadValue(CFile* pFile) {
  T value{};
  ReadExactly(pFile, &value, sizeof value);
  return value;
}

// A counted text whose length must fit the bytes left.
CString ReadCountedText(CFile* pFile) {
  const int32_t length = ReadValue<int32_t>(pFile);
  if (length < 0 || static_cast<ULONGLONG>(length) > BytesLeft(pFile))
    AfxThrowArchiveException(CArchiveException::badIndex, NULL);
  std::string bytes(static_cast<size_t>(length), '\0');
  ReadExactly(pFile, bytes.data(), bytes.size());
  return CString(bytes.data(), length);
}

}  // namespace

void OptimizeResultHeader::AddEntry(const CString& strName, int32_t nFlag, double dValue, double dMin, double dMax,
                                    double dStep) {
  if (entries == nullptr) entries = new CPtrArray;
  auto* entry = new OptimizeInput;
  entry->name = strName;
  entry->use = nFlag;
  entry->value = dValue;
  entry->start = dMin;
  entry->end = dMax;
  entry->step = dStep;
  entries->Add(entry);
}

void OptimizeResultHeader::FreeEntries() {
  if (entries == nullptr) return;
  for (INT_PTR i = 0; i < entries->GetSize(); ++i) delete static_cast<OptimizeInput*>(entries->GetAt(i));
  delete entries;
  entries = nullptr;
}

void OptimizeResultRow::SetPairCount(int32_t nCount) {
  delete[] indexes;
  delete[] values;
  indexes = nullptr;
  values = nullptr;
  n = nCount > 0 ? nCount : 0;
  if (n == 0) return;
  indexes = new int32_t[static_cast<size_t>(n)]();
  values = new double[static_cast<size_t>(n)]();
}

CString CSimOptFileMan::GetResultFilePath(HWND hKey) {
  const CString key = KeyText(hKey);
  return key.IsEmpty() ? CString() : KeyFolder(hKey) + "\\" + key + ".tbl";
}

void CSimOptFileMan::DeleteResultFiles(HWND hKey) {
  const CString folder = KeyFolder(hKey);
  if (!folder.IsEmpty()) RemoveFolder(folder);
}

void CSimOptFileMan::RemoveFolder(const CString& strFolder) {
  if (strFolder.IsEmpty()) return;
  DeleteFilesInFolder(strFolder);
  std::error_code error;
  const fs::path folder = platform::ResolvePath(strFolder);
  if (!folder.empty() && fs::is_directory(fs::symlink_status(folder, error))) fs::remove(folder, error);
}

void CSimOptFileMan::CreateOptimizeResult(HWND hKey, OptimizeResultHeader& header) {
  const CString folder = KeyFolder(hKey);
  const CString path = GetResultFilePath(hKey);
  if (folder.IsEmpty()) AfxThrowGeneralTivException(kFolderNotMade);
  DeleteResultFiles(hKey);
  std::error_code error;
  const fs::path resolved = platform::ResolvePath(folder);
  fs::create_directories(resolved, error);
  if (!fs::is_directory(resolved, error)) AfxThrowGeneralTivException(kFolderNotMade, folder);

  header.series.created = static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr)));
  std::string bytes;
  bytes.push_back(1);
  bytes.push_back(2);
  Put(bytes, header.series);
  Put(bytes, header.range);
  Put(bytes, header.settings);
  Put(bytes, header.mode);
  const int32_t count = header.entries != nullptr ? static_cast<int32_t>(header.entries->GetSize()) : 0;
  Put(bytes, count);
  PutText(bytes, header.name);
  for (int32_t i = 0; i < count; ++i) {
    const OptimizeInput empty;
    const auto* entry = static_cast<const OptimizeInput*>(header.entries->GetAt(i));
    if (entry == nullptr) entry = &empty;
    PutText(bytes, entry->name);
    Put(bytes, entry->use);
    Put(bytes, entry->value);
    Put(bytes, entry->start);
    Put(bytes, entry->end);
    Put(bytes, entry->step);
  }
  platform::AtomicFile file;
  if (!file.Open(platform::ResolvePath(path)) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
    ThrowLastFileError(path);
}

namespace {

// The bytes added at the end of the result file at path; the file's error, or the write's, as
// the library's exception.
void AppendToResultFile(const CString& path, const std::string& bytes) {
  CFile file;
  CFileException error;
  if (path.IsEmpty() || !file.Open(path, CFile::modeWrite | CFile::modeNoTruncate | CFile::shareDenyWrite, &error)) {
    error.m_strFileName = path;
    AfxThrowFileTivException(&error);
  }
  try {
    file.SeekToEnd();
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

}  // namespace

void CSimOptFileMan::AppendOptimizeResult(HWND hKey, const OptimizeResultRow& row) {
  std::string bytes;
  PutRow(bytes, row);
  AppendToResultFile(GetResultFilePath(hKey), bytes);
}

void CSimOptFileMan::AppendOptimizeResults(HWND hKey, CPtrArray& rows, BOOL bFree) {
  std::string bytes;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    if (const auto* row = static_cast<const OptimizeResultRow*>(rows.GetAt(i))) PutRow(bytes, *row);
  AppendToResultFile(GetResultFilePath(hKey), bytes);
  if (bFree) FreeOptimizeRows(rows);
}

int CSimOptFileMan::ReadOptimizeHeader(CFile* pFile, unsigned char* pVersion, OptimizeResultHeader& header) {
  header.FreeEntries();
  if (BytesLeft(pFile) < kFixedHeader) AfxThrowArchiveException(CArchiveException::endOfFile, NULL);
  ReadExactly(pFile, pVersion, 2);
  ReadExactly(pFile, &header.series, sizeof header.series);
  ReadExactly(pFile, &header.range, sizeof header.range);
  ReadExactly(pFile, &header.settings, sizeof header.settings);
  header.mode = ReadValue<int32_t>(pFile);
  const int32_t count = ReadValue<int32_t>(pFile);
  header.name = ReadCountedText(pFile);
  // Each entry takes at least its name's count, the flag and four doubles.
  constexpr ULONGLONG kLeastEntry = 2 * sizeof(int32_t) + 4 * sizeof(double);
  if (count < 0 || static_cast<ULONGLONG>(count) > BytesLeft(pFile) / kLeastEntry)
    AfxThrowArchiveException(CArchiveException::badIndex, NULL);
  for (int32_t i = 0; i < count; ++i) {
    const CString name = ReadCountedText(pFile);
    const int32_t flag = ReadValue<int32_t>(pFile);
    double fields[4];
    ReadExactly(pFile, fields, sizeof fields);
    header.AddEntry(name, flag, fields[0], fields[1], fields[2], fields[3]);
  }
  if (pVersion[0] <= 1 && pVersion[1] <= 1) {  // older files kept the time parts in hundreds
    header.range.firstTime *= 100;
    header.range.lastTime *= 100;
  }
  int32_t scaled = 0;
  std::memcpy(&scaled, header.settings.trade + kTradeScaleField, sizeof scaled);
  if (scaled < 10000) {
    const long long wide = static_cast<long long>(scaled) * 10000;
    if (wide >= std::numeric_limits<int32_t>::min()) {
      scaled = static_cast<int32_t>(wide);
      std::memcpy(header.settings.trade + kTradeScaleField, &scaled, sizeof scaled);
    }
  }
  return 1;
}

BOOL CSimOptFileMan::LoadOptimizeResult(HWND hKey, OptimizeResultHeader& header, CPtrArray& rows) {
  const CString path = GetResultFilePath(hKey);
  CFile file;
  if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  try {
    unsigned char version[2] = {};
    ReadOptimizeHeader(&file, version, header);
    const ULONGLONG left = BytesLeft(&file);
    if (left > std::numeric_limits<size_t>::max() / 2) AfxThrowMemoryException();
    std::string body(static_cast<size_t>(left), '\0');
    ReadExactly(&file, body.data(), body.size());
    file.Close();
    size_t at = 0;
    while (body.size() - at >= kRowHead) {
      OPTRESULT_ROW_HEAD head;
      std::memcpy(&head, body.data() + at, kRowHead);
      if (head.n < 0 || static_cast<size_t>(head.n) > (body.size() - at - kRowHead) / kPair) break;  // a cut row
      auto* row = new OptimizeResultRow;
      rows.Add(row);
      row->RoundIndex = head.RoundIndex;
      row->RowKind = head.RowKind;
      std::memcpy(row->report, head.report, sizeof row->report);
      row->SetPairCount(head.n);
      const char* pair = body.data() + at + kRowHead;
      for (int32_t i = 0; i < head.n; ++i, pair += kPair) {
        std::memcpy(&row->indexes[i], pair, sizeof(int32_t));
        std::memcpy(&row->values[i], pair + sizeof(int32_t), sizeof(double));
      }
      at += kRowHead + static_cast<size_t>(head.n) * kPair;
    }
  } catch (CException* e) {
    e->Delete();
    FreeOptimizeRows(rows);
    return FALSE;
  } catch (const std::bad_alloc&) {
    FreeOptimizeRows(rows);
    return FALSE;
  }
  return TRUE;
}

void CSimOptFileMan::FreeOptimizeRows(CPtrArray& rows) {
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) delete static_cast<OptimizeResultRow*>(rows.GetAt(i));
  rows.RemoveAll();
}
