#pragma once
// The program log: one plain-text file per day in the program folder, switched on by
// ".\LogingMessage.ini" [Flag] OK > 0. Every line is "[hh:mm:ss] => text" in local time.
// Passwords and authentication codes never reach the file: each line is passed through
// MaskLogSecrets first.
#include <memory>

#include "terminal.h"

class CMainFrameData;

// Default switch file, read only.
inline constexpr const char kProgramLogSwitchFile[] = ".\\LogingMessage.ini";
// What a blanked value becomes (always the same length, so nothing of the value shows).
inline constexpr const char kLogSecretMask[] = "******";

class TERMINAL_API CProgramLog {
 public:
  // A log on a known file name (empty: logging off).
  explicit CProgramLog(LPCSTR lpszFileName = nullptr) : m_strFileName(lpszFileName ? lpszFileName : "") {}

  // Reads the switch; when logging is on, fixes the name of today's file (current folder,
  // local date) and removes the logs of other days. TRUE when logging is on.
  BOOL Open(LPCSTR lpszSwitchFile = kProgramLogSwitchFile);
  void Close() {
    m_strFileName.Empty();
    m_pHeld.reset();
  }
  BOOL IsOn() const { return !m_strFileName.IsEmpty(); }
  // Empty while logging is off.
  const CString& GetFileName() const { return m_strFileName; }

  // Appends one line with the current local time, secrets blanked. FALSE when logging is
  // off, the text is null or the file cannot be written (nothing is retried).
  BOOL Write(LPCSTR lpszText, const CStringArray* pSecrets = nullptr) const;

  // The same line through a handle kept open between lines (opened at the first line, in
  // append mode, sharing everything so the file can still be read, written and deleted).
  // Each line is still one write that reaches the file at once; a file that lost its name
  // since (deleted or replaced) is opened again, so the line lands in the file of that name
  // as Write would put it. Close() or destruction lets the handle go.
  BOOL Append(LPCSTR lpszText, const CStringArray* pSecrets = nullptr);

  // The log file of a day: the current folder and "\yyyymmdd.tmp", '/' turned into '\'.
  static CString MakeFileName(int nYear, int nMonth, int nDay);
  // TRUE for a name of the form "yyyymmdd.tmp" (any letter case).
  static BOOL IsLogFileName(LPCSTR lpszName);
  // Deletes every log file of the current folder but lpszKeep; returns how many went.
  static int RemoveOtherLogs(LPCSTR lpszKeep);

 private:
  static CString FormatLine(LPCSTR lpszText, const CStringArray* pSecrets);

  CString m_strFileName;
  std::shared_ptr<void> m_pHeld;  // the handle Append keeps (closed by its deleter)
};

// The text with every value that follows a password or authentication-code key
// ("password=..", "Pwd: ..", "AuthCode[..]", "密码：..") and every occurrence of a known
// secret replaced by kLogSecretMask. Secrets are taken trimmed of blanks and zeros;
// empty ones are ignored.
TERMINAL_API CString MaskLogSecrets(LPCSTR lpszText, const CStringArray* pSecrets);

// Adds the secrets the main frame holds: both passwords of the log-in block, the
// password and authentication code of every account (table and added list) and the
// authentication code of every product.
TERMINAL_API void CollectLogSecrets(const CMainFrameData& data, CStringArray& secrets);
// Adds one fixed-width field, cut at its first zero byte and trimmed, when not empty.
TERMINAL_API void AddLogSecret(CStringArray& secrets, const char* pField, int nWidth);
