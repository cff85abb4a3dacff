#pragma once
// What every driver of the end-to-end watch shares: its settings from the environment and
// the lines it appends to its files.
#include <cstring>
#include <string>

#include "platform/afxwin.h"

namespace watchlines {

// A variable of the environment in the system code page, as the file functions take it
// (the environment itself is UTF-8); empty when unset.
inline std::string EnvironmentText(LPCSTR lpszName) {
  char buffer[4096];
  DWORD n = ::GetEnvironmentVariable(lpszName, buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// Appends one line; a file that cannot be written loses the line, never the terminal.
inline void AppendLine(const std::string& file, const std::string& line) {
  try {
    CFile f(file.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyNone);
    f.SeekToEnd();
    const std::string text = line + "\n";
    f.Write(text.data(), static_cast<UINT>(text.size()));
    f.Close();
  } catch (CException* e) {
    e->Delete();
  }
}

// A fixed-width field without its trailing blanks.
inline std::string TrailingTrimmed(const char* p, size_t nWidth) {
  size_t n = strnlen(p, nWidth);
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(p, n);
}

}  // namespace watchlines
