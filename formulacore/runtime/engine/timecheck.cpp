// The timing probe: elapsed milliseconds between checks, appended to a text file.
#include "formulacore/engine.h"
#include "platform/afxfile.h"
#include "platform/wintime.h"

namespace {

int64_t ReadCounter() {
  LARGE_INTEGER value = {};
  QueryPerformanceCounter(&value);
  return int64_t(value.QuadPart);
}

int64_t ReadFrequency() {
  LARGE_INTEGER value = {};
  QueryPerformanceFrequency(&value);
  return int64_t(value.QuadPart);
}

}  // namespace

STimeCheck::STimeCheck(int enabled)
    : m_enabled(enabled), m_fileName("out.txt"), m_elapsed(0), m_start(0), m_current(0),
      m_frequency(0) {
  if (m_enabled)
    TimeStart();
}

STimeCheck::~STimeCheck() = default;

void STimeCheck::SetFileName(const char* path) { m_fileName = path ? path : ""; }

void STimeCheck::TimeStart() {
  if (!m_enabled)
    return;
  m_frequency = ReadFrequency();
  m_start = ReadCounter();
}

void STimeCheck::TimeCheck(const char* label) {
  m_current = ReadCounter();
  m_elapsed = m_frequency > 0 ? double(m_current - m_start) * 1000000.0 /
                                    double(m_frequency) / 1000.0
                              : 0.0;
  if (!m_fileName.IsEmpty()) {
    CString line;
    if (label && *label)
      line.Format("%s = %5.2lf\n", label, m_elapsed);
    else
      line.Format("완료시간 = %5.2lf\n", m_elapsed);
    CFile file;
    if (file.Open(m_fileName, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite)) {
      try {
        file.SeekToEnd();
        file.Write(static_cast<LPCSTR>(line), UINT(line.GetLength()));
        file.Close();
      } catch (CException* e) {
        e->Delete();
      }
    }
  }
  m_start = m_current;
}
