/*
 * Moves a SETUP_INFO record between memory and eight INI files under the current directory. A
 * table row for each file pairs its name and section with a read and a write function, and
 * loading, saving and the factory defaults all run through those rows. A load hands a CProfile to
 * the row's reader; a save lets the row's writer fill a CProfileWriter, which Save then puts on
 * disk. SaveSetupFiles passes its first failure on through the thread's last error, which
 * SaveSetupFilesReported turns into a log line and a message box. The remaining functions choose
 * between a user file and its factory copy by looking for a section name.
 */
#include "bars/settings/setting_files.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "platform/afxfilefind.h"

namespace {

// The keys of one section written in order into one CProfileWriter.
class SectionWriter {
 public:
  // Keeps a reference and a bare pointer, no copies, so the writer and the section name must
  // outlive this object. SaveSetupFiles declares the writer first for that reason.
  SectionWriter(CProfileWriter& writer, LPCSTR lpszSection) : m_writer(writer), m_lpszSection(lpszSection) {}
  void Int(LPCSTR lpszKey, int nValue) { m_writer.WriteProfileInt(m_lpszSection, lpszKey, nValue); }
  // Goes to disk as decimal text, so 85000 is stored as the string "85000".
  void Long(LPCSTR lpszKey, long lValue) {
    CString text;
    text.Format("%ld", lValue);
    m_writer.WriteProfileString(m_lpszSection, lpszKey, text);
  }
  // A null value is written as an empty one, so the key still appears in the section.
  void Text(LPCSTR lpszKey, LPCSTR lpszValue) {
    m_writer.WriteProfileString(m_lpszSection, lpszKey, lpszValue != nullptr ? lpszValue : "");
  }

 private:
  CProfileWriter& m_writer;
  LPCSTR m_lpszSection;
};

// A whole-number key of a section that reads and writes one member alike.
struct INT_KEY {
  LPCSTR lpszKey;
  // The pointer to member lets one row serve both directions, so the key read and the key written
  // for a field cannot drift apart.
  int SETUP_INFO::*pMember;
  int nDefault;
};

// N is deduced from the table, so a row added to it is read and written without a count to update.
template <size_t N>
void ReadIntKeys(CProfile& p, SETUP_INFO& s, const INT_KEY (&keys)[N]) {
  // The member selection k.pMember binds tighter than the .* operator, so this assigns the field
  // of s that the row points at.
  for (const INT_KEY& k : keys) s.*k.pMember = p.GetProfileIntA(k.lpszKey, k.nDefault);
}

template <size_t N>
void WriteIntKeys(SectionWriter& w, const SETUP_INFO& s, const INT_KEY (&keys)[N]) {
  for (const INT_KEY& k : keys) w.Int(k.lpszKey, s.*k.pMember);
}

// lpszFormat must hold exactly one int conversion: "Index_%03d" with i = 3 gives "Index_003".
CString IndexKey(LPCSTR lpszFormat, int i) {
  CString key;
  key.Format(lpszFormat, i);
  return key;
}

void ReadGlobal(CProfile& p, SETUP_INFO& s) {
  s.SecTime = p.GetProfileIntA("SecTime", 0);
  s.ShowLastScreen = p.GetProfileIntA("ShowLastScreen", 1);
  s.AlwaysScreen = p.GetProfileIntA("AlwaysScreen", 1);
  s.ShowUserScreen = p.GetProfileIntA("ShowUserScreen", 0);
  s.UseSeriesfeed = p.GetProfileIntA("UseSeriesfeed", 0);
  s.UseOneClickCode = 1;  // not read
  s.ScreenLink = 1;       // no key
  s.ShowTrayICon = p.GetProfileIntA("ShowTrayICon", 1);
  s.ShowTraySignal = p.GetProfileIntA("ShowTraySignal", 1);
  s.TopmostAlertNotice = p.GetProfileIntA("TopmostAlertNotice", 1);
  s.ShowErrorMsg = p.GetProfileIntA("ShowErrorMsg", 1);
  (void)p.GetProfileIntA("UseServerTime", 0);
  s.UseServerTime = 0;  // the caption clock never starts on the server's time
  s.TopmostNetErrorMsg = p.GetProfileIntA("TopmostNetErrorMsg", 1);
  s.UseNetErrorSnd = p.GetProfileIntA("UseNetErrorSnd", 1);
  s.UserDefineScreen = p.GetProfileIntA("UserDefineScreen", 0);
  s.FirstTickDelay = p.GetProfileIntA("FirstTickDelay", 0);
  s.UseChartDataEndTime = p.GetProfileIntA("UseChartDataEndTime", 1);
  SetSetupText(s.NetErrorSndPath, p.GetProfileStringA("NetErrorSndPath", ".\\data\\Sound\\Alert.wav"));
  s.nSerVersion = p.GetProfileIntA("nSerVersion", 2);
  s.UseAllGawonjang = p.GetProfileIntA("UseAllGawonjang", 0);
  s.UseReLogin = p.GetProfileIntA("UseReLogin", 0);
  // Both times are read as long to match the Long calls in WriteGlobal, then narrowed to the
  // record's int.
  s.ReLoginStartTime_Number = (int)p.GetProfileLong("ReLoginStartTime_Number", 85000);
  s.ReLoginEndTime_Number = (int)p.GetProfileLong("ReLoginEndTime_Number", 153000);
  s.StrikePriceSort = p.GetProfileIntA("StrikePriceSort", 0);
}

// The order differs from ReadGlobal, which does no harm because keys are looked up by name.
// ScreenLink has no key and is left out.
void WriteGlobal(SectionWriter& w, const SETUP_INFO& s) {
  w.Int("ShowTrayICon", s.ShowTrayICon);
  w.Int("ShowTraySignal", s.ShowTraySignal);
  w.Int("UseNetErrorSnd", s.UseNetErrorSnd);
  w.Int("TopmostNetErrorMsg", s.TopmostNetErrorMsg);
  w.Int("TopmostAlertNotice", s.TopmostAlertNotice);
  w.Int("ShowErrorMsg", s.ShowErrorMsg);
  w.Int("UseOneClickCode", s.UseOneClickCode);
  w.Text("NetErrorSndPath", s.NetErrorSndPath);
  w.Int("SecTime", s.SecTime);
  w.Int("ShowLastScreen", s.ShowLastScreen);
  w.Int("AlwaysScreen", s.AlwaysScreen);
  w.Int("ShowUserScreen", s.ShowUserScreen);
  w.Int("UseSeriesfeed", s.UseSeriesfeed);
  w.Int("UserDefineScreen", s.UserDefineScreen);
  w.Int("UseServerTime", s.UseServerTime);
  w.Int("UseChartDataEndTime", s.UseChartDataEndTime);
  // A constant, not the record's field: a record loaded with nSerVersion 1 is stored as 2 and
  // loads as 2 from then on.
  w.Int("nSerVersion", 2);
  w.Int("UseAllGawonjang", s.UseAllGawonjang);
  w.Int("FirstTickDelay", s.FirstTickDelay);
  w.Int("UseReLogin", s.UseReLogin);
  w.Long("ReLoginStartTime_Number", s.ReLoginStartTime_Number);
  w.Long("ReLoginEndTime_Number", s.ReLoginEndTime_Number);
  w.Int("StrikePriceSort", s.StrikePriceSort);
}

void ReadBackColor(CProfile& p, SETUP_INFO& s) {
  // The default has 0x99 (153) in each of the three colour bytes, so it is the same grey whichever
  // order red and blue are taken in.
  s.BackColor = (COLORREF)p.GetProfileIntA("BackColor", 0x999999);
  s.CheckPicture = p.GetProfileIntA("CheckPicture", 1);
  SetSetupText(s.PicturePath, p.GetProfileStringA("PicturePath", ".\\Data\\Image\\BackGround.bmp"));
}

void WriteBackColor(SectionWriter& w, const SETUP_INFO& s) {
  // An RGB colour uses the low 24 bits only, at most 0xFFFFFF = 16777215, so the cast to int never
  // turns it negative.
  w.Int("BackColor", (int)s.BackColor);
  w.Int("CheckPicture", s.CheckPicture);
  w.Text("PicturePath", s.PicturePath);
}

void ReadScreenColor(CProfile& p, SETUP_INFO& s) {
  s.ScreenColorSel = p.GetProfileIntA("ScreenColorSel", 0);
  // Styles 0 to 3 pass; -1 or 4 becomes 0. The 3 is the same limit as kHighestColorStyle in
  // screen_colors.h and has to change with it.
  if (s.ScreenColorSel < 0 || s.ScreenColorSel > 3) s.ScreenColorSel = 0;
}

// Writes the field as it stands; the range is enforced on the next read.
void WriteScreenColor(SectionWriter& w, const SETUP_INFO& s) { w.Int("ScreenColorSel", s.ScreenColorSel); }

// In the order of writing.
constexpr INT_KEY kInfoManagerKeys[] = {
    {"AllCheck", &SETUP_INFO::AllCheck, 1},         {"BaseCheck", &SETUP_INFO::BaseCheck, 1},
    {"MenuCheck", &SETUP_INFO::MenuCheck, 1},       {"ScreenCheck", &SETUP_INFO::ScreenCheck, 1},
    {"BackCheck", &SETUP_INFO::BackCheck, 1},       {"ToolbarCheck", &SETUP_INFO::ToolbarCheck, 1},
    {"TickerCheck", &SETUP_INFO::TickerCheck, 1},   {"AccelCheck", &SETUP_INFO::AccelCheck, 1},
};

void ReadInfoManager(CProfile& p, SETUP_INFO& s) { ReadIntKeys(p, s, kInfoManagerKeys); }
void WriteInfoManager(SectionWriter& w, const SETUP_INFO& s) { WriteIntKeys(w, s, kInfoManagerKeys); }

constexpr INT_KEY kAccelKeys[] = {
    {"Check_Accel", &SETUP_INFO::Check_Accel, 1},
    {"Check_Ctrl", &SETUP_INFO::Check_Ctrl, 1},
    {"Check_Shift", &SETUP_INFO::Check_Shift, 0},
    {"Check_AccelEscKeyUse", &SETUP_INFO::Check_AccelEscKeyUse, 1},
    {"Check_AccelHomeKeyUse", &SETUP_INFO::Check_AccelHomeKeyUse, 1},
};

void ReadAccel(CProfile& p, SETUP_INFO& s) { ReadIntKeys(p, s, kAccelKeys); }
void WriteAccel(SectionWriter& w, const SETUP_INFO& s) { WriteIntKeys(w, s, kAccelKeys); }

void ReadMainTB(CProfile& p, SETUP_INFO& s) {
  // The order used for absent keys: slot 0 gets 5 and slots 1 to 5 get 0 to 4, so together the
  // defaults name each of 0 to 5 once. Every slot falls back by itself, so a file with some keys
  // mixes stored and default values.
  static const int kMissingIndex[6] = {5, 0, 1, 2, 3, 4};
  s.MainTB_Version = p.GetProfileIntA("MainTB_Version", 0);
  s.MainTB_DoubleLine = p.GetProfileIntA("MainTB_DoubleLine", 0);
  (void)p.GetProfileIntA("TotalCount", 6);
  s.TotalCount = 6;  // the toolbar always has its six optional buttons
  for (int i = 0; i < 6; ++i) {
    s.Index[i] = p.GetProfileIntA(IndexKey("Index_%03d", i), kMissingIndex[i]);
    s.Show[i] = p.GetProfileIntA(IndexKey("Show_%03d", i), 1);
  }
}

void WriteMainTB(SectionWriter& w, const SETUP_INFO& s) {
  w.Int("MainTB_Version", s.MainTB_Version);
  w.Int("MainTB_DoubleLine", s.MainTB_DoubleLine);
  // Matches the fixed bound of the loops here and in ReadMainTB; the three must change together.
  w.Int("TotalCount", 6);
  for (int i = 0; i < 6; ++i) {
    w.Int(IndexKey("Index_%03d", i), s.Index[i]);
    w.Int(IndexKey("Show_%03d", i), s.Show[i]);
  }
}

constexpr INT_KEY kScreenModeKeys[] = {
    {"SelectScreenMode", &SETUP_INFO::SelectScreenMode, 0},
    {"NewScreenCouple", &SETUP_INFO::NewScreenCouple, 1},
    {"VirtualScreenCouple", &SETUP_INFO::VirtualScreenCouple, 0},
};

void ReadScreenMode(CProfile& p, SETUP_INFO& s) {
  ReadIntKeys(p, s, kScreenModeKeys);
  // This field has no key, so every load resets it.
  s.ScreenModeSpare1 = 0;
}

void WriteScreenMode(SectionWriter& w, const SETUP_INFO& s) {
  WriteIntKeys(w, s, kScreenModeKeys);
  // Written for this file as well, although ReadScreenMode does not read it; the record's
  // nSerVersion comes from the key of that name in SetBaseFile.ini.
  w.Int("nSerVersion", 2);
}

void ReadSpot(CProfile& p, SETUP_INFO& s) {
  s.UseMode = (int)p.GetProfileLong("UseMode", 0);
  s.ConChange = (int)p.GetProfileLong("ConChange", 0);
  s.ConDay = (int)p.GetProfileLong("ConDay", 1);
  s.ConPer = (double)p.GetProfileLong("ConPer", 100);  // a whole number on disk
}

void WriteSpot(SectionWriter& w, const SETUP_INFO& s) {
  w.Long("UseMode", s.UseMode);
  w.Long("ConChange", s.ConChange);
  w.Long("ConDay", s.ConDay);
  // A ConPer of 12.7 is stored as 12 and comes back as 12.0, so a fraction lasts only until the
  // next load.
  w.Long("ConPer", (long)s.ConPer);  // cut toward zero
}

// read and write must agree on key names, since nothing else ties the two together.
struct SETTING_FILE {
  LPCSTR lpszFile;
  LPCSTR lpszSection;
  void (*read)(CProfile&, SETUP_INFO&);
  void (*write)(SectionWriter&, const SETUP_INFO&);
};

// In the order of loading and saving.
const SETTING_FILE kBase = {"SetBaseFile.ini", "Global_Setting", ReadGlobal, WriteGlobal};
const SETTING_FILE kBack = {"SetBackFile.ini", "BackColor_Setting", ReadBackColor, WriteBackColor};
const SETTING_FILE kScreen = {"SetScreenFile.ini", "ScreenColor_Setting", ReadScreenColor, WriteScreenColor};
const SETTING_FILE kInfo = {"SetInfo.ini", "InfoManager_Setting", ReadInfoManager, WriteInfoManager};
const SETTING_FILE kAccel = {"AccelFile.ini", "Accel_Setting", ReadAccel, WriteAccel};
const SETTING_FILE kMainTB = {"SetMainTB.ini", "MainTB_Setting", ReadMainTB, WriteMainTB};
// Shares its section name with kMainTB but lives in another file, so the two sets of keys never
// meet.
const SETTING_FILE kScreenMode = {"SetupScreenMode.ini", "MainTB_Setting", ReadScreenMode, WriteScreenMode};
const SETTING_FILE kSpot = {"SetupSpot.ini", "Spot_Setting", ReadSpot, WriteSpot};
// Holds pointers to named rows so that a single row can be used alone by the factory loaders and
// recognised by address in SaveSetupFiles. A new row takes part in loading and saving only once it
// is listed here. kBase must stay first: the save creates the user folder at that row, before the
// other files need it.
const SETTING_FILE* const kFiles[] = {&kBase, &kBack, &kScreen, &kInfo, &kAccel, &kMainTB, &kScreenMode, &kSpot};

BOOL FileExists(const CString& strPath) {
  CFileFind find;
  return find.FindFile(strPath);
}

// The folder ("\SysFiles\User\" or "\SysFiles\Default\") under the current directory.
void MakeSetupFolder(LPCSTR lpszFolder) {
  CString folder = GetCurrentDirectoryA() + lpszFolder;
  // Drops the closing backslash, so "C:\App\SysFiles\User\" is passed on as
  // "C:\App\SysFiles\User".
  folder.TrimRight('\\');
  MakeDirectory(folder);
}

// The one path for user and factory reads, which therefore share keys, defaults and forced values.
void ReadSettingFile(const SETTING_FILE& file, LPCSTR lpszFolder, SETUP_INFO* pInfo) {
  if (pInfo == nullptr) return;
  const CString path = SetupFilePath(lpszFolder, file.lpszFile);
  // Only the folder is made, not the file. The reader still runs, and its lookups then give their
  // defaults.
  if (!FileExists(path)) MakeSetupFolder(lpszFolder);
  CProfile profile(path, file.lpszSection);
  file.read(profile, *pInfo);
}

}  // namespace

// Built anew on each call, so a change of the process's current directory moves later reads and
// writes to other files.
CString SetupFilePath(LPCSTR lpszFolder, LPCSTR lpszFile) { return GetCurrentDirectoryA() + lpszFolder + lpszFile; }

void LoadSetupFiles(SETUP_INFO* pInfo) {
  if (pInfo == nullptr) return;
  for (const SETTING_FILE* file : kFiles) ReadSettingFile(*file, SETUP_USER_FOLDER, pInfo);
}

BOOL SaveSetupFiles(const SETUP_INFO* pInfo, CString* pFailedFile) {
  // Cleared before the null check, so a TRUE answer always leaves an empty name.
  if (pFailedFile != nullptr) pFailedFile->Empty();
  if (pInfo == nullptr) return TRUE;
  BOOL bAll = TRUE;
  DWORD dwFirstError = ERROR_SUCCESS;
  for (const SETTING_FILE* file : kFiles) {
    // Declared outside the try block so that the failure branch can still name the file. If memory
    // runs out while the path is being built, it is empty and the bare file name is reported
    // instead.
    CString path;
    DWORD dwError = ERROR_SUCCESS;
    try {
      path = SetupFilePath(SETUP_USER_FOLDER, file->lpszFile);
      if (file == &kBase && !FileExists(path)) MakeSetupFolder(SETUP_USER_FOLDER);
      CProfileWriter writer(path);
      SectionWriter section(writer, file->lpszSection);
      file->write(section, *pInfo);
      // Nothing the row's writer collected counts as stored until Save succeeds; continue then
      // skips the failure steps below.
      if (writer.Save()) continue;
      // Taken at once, before the writer's destructor or the next file can change the last error.
      dwError = ::GetLastError();
    } catch (CMemoryException* e) {
      // MFC throws this exception as a pointer, which the catcher has to release with Delete;
      // bad_alloc is caught by reference and needs no release.
      e->Delete();
      dwError = ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::bad_alloc&) {
      dwError = ERROR_NOT_ENOUGH_MEMORY;
    }
    // bAll is still TRUE only at the first failure, so it must be cleared after this block. If
    // SetBackFile.ini and AccelFile.ini both fail, the path and error of SetBackFile.ini are kept.
    if (bAll) {
      dwFirstError = dwError;
      if (pFailedFile != nullptr) *pFailedFile = path.IsEmpty() ? CString(file->lpszFile) : path;
    }
    bAll = FALSE;
  }
  // Set last, because work on the later files may have overwritten it. After a TRUE answer the
  // last error means nothing.
  if (!bAll) ::SetLastError(dwFirstError);
  return bAll;
}

namespace {

// Lists the section names of the file and compares them without regard to case, as INI lookups do.
// A file that cannot be read gives an empty list and so FALSE.
BOOL HasSection(const CString& strFile, LPCSTR lpszSection) {
  std::vector<char> names(1 << 16);
  for (;;) {
    const DWORD n = ::GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()), strFile);
    // A cut-off list is reported as the buffer size less 2. With 65536 bytes that is 65534, and
    // 65534 + 2 is not below 65536, so the buffer grows fourfold and the call is repeated. Growth
    // stops at 1 << 24 bytes, which is reached after four enlargements.
    if (n + 2 < names.size() || names.size() >= (1u << 24)) break;
    names.resize(names.size() * 4);
  }
  // The names lie end to end, each closed by a null, with one more null after the last. An empty
  // list starts with that null, so the loop body never runs.
  for (const char* p = names.data(); *p != '\0'; p += std::strlen(p) + 1)
    if (CString(p).CompareNoCase(lpszSection) == 0) return TRUE;
  return FALSE;
}

void WriteProgramLog(const CString& strLine) {
  CWinThread* pThread = AfxGetApp();
  CWnd* pMain = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
  // Sent, not posted: the message carries a pointer into the caller's string, which must stay
  // alive until the window has handled it. Without a main window the line is dropped.
  if (pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd())) pMain->SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM)(LPCSTR)strLine);
}

}  // namespace

CString ReadableSettingFile(const CString& strUser, const CString& strFactory, LPCSTR lpszSection, BOOL bLog) {
  // A user file that does not exist is still the answer, so its reader falls back to its own
  // defaults and not to the factory values. Testing existence first also keeps that ordinary case
  // out of the log.
  if (::GetFileAttributes(strUser) == INVALID_FILE_ATTRIBUTES || HasSection(strUser, lpszSection)) return strUser;
  const BOOL bFactory = HasSection(strFactory, lpszSection);
  if (bLog) {
    CString line;
    if (bFactory)
      line.Format("settings: %s cannot be read; the factory copy %s is used", (LPCSTR)strUser, (LPCSTR)strFactory);
    else
      line.Format("settings: %s cannot be read and has no factory copy", (LPCSTR)strUser);
    WriteProgramLog(line);
  }
  return bFactory ? strFactory : strUser;
}

// Two section names are taken because the one sought in the factory file may differ from the one
// that held the bad value; the latter serves only the log line. The factory file is checked for
// its section, not for the key.
CString FactoryForDamagedKey(const CString& strUser, const CString& strFactory, LPCSTR lpszFactorySection,
                             LPCSTR lpszSection, LPCSTR lpszKey, BOOL bLog) {
  const BOOL bFactory = HasSection(strFactory, lpszFactorySection);
  if (bLog) {
    CString line;
    if (bFactory)
      line.Format("settings: %s: [%s] %s is out of bounds; the factory copy %s is used", (LPCSTR)strUser, lpszSection,
                  lpszKey, (LPCSTR)strFactory);
    else
      line.Format("settings: %s: [%s] %s is out of bounds and there is no factory copy", (LPCSTR)strUser, lpszSection,
                  lpszKey);
    WriteProgramLog(line);
  }
  return bFactory ? strFactory : strUser;
}

void TellSettingsNotSaved(CWnd* pFrame, const CString& strFiles, BOOL bOutOfMemory) {
  // Each file once (the shortcut file is both a page's and the record's).
  CString files;
  int nAt = 0;
  // Tokenize skips empty pieces and sets the position to -1 when none is left, so the position
  // ends the loop, not the text. "a.ini\nb.ini\nA.ini\n" gives three names, of which the third is
  // dropped as a repeat of the first.
  for (CString name = strFiles.Tokenize("\n", nAt); nAt >= 0; name = strFiles.Tokenize("\n", nAt)) {
    bool bSeen = false;
    int nSeen = 0;
    for (CString old = files.Tokenize("\n", nSeen); nSeen >= 0 && !bSeen; old = files.Tokenize("\n", nSeen))
      bSeen = old.CompareNoCase(name) == 0;
    // The line break goes in front of the second and later names, so the list has none at its end.
    if (!bSeen) files += (files.IsEmpty() ? "" : "\n") + name;
  }
  // Lets SaveSetupFilesReported call this after every save, whether or not something failed.
  if (files.IsEmpty()) return;
  CString text;
  text.Format(bOutOfMemory ? "设置未能保存: 内存不足\n%s\n本次运行中设置仍然有效。"
                           : "设置未能保存: 无法写入文件\n%s\n本次运行中设置仍然有效。",
              (LPCSTR)files);
  ScreenMsgBox(4, 0, pFrame, MB_ICONSTOP, text);
}

BOOL SaveSetupFilesReported(const SETUP_INFO* pInfo, CWnd* pFrame, LPCSTR lpszAlsoUnsaved) {
  CString unsaved = lpszAlsoUnsaved != nullptr ? lpszAlsoUnsaved : "";
  CString failed;
  const BOOL bSaved = SaveSetupFiles(pInfo, &failed);
  // Must directly follow the save, since formatting and sending the log line below can change the
  // last error.
  const DWORD dwError = bSaved ? ERROR_SUCCESS : ::GetLastError();
  if (!bSaved) {
    CString line;
    line.Format("SaveSetupFiles: %s not written (error %lu)", (LPCSTR)failed, (unsigned long)dwError);
    if (pFrame != nullptr && ::IsWindow(pFrame->GetSafeHwnd()))
      pFrame->SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM)(LPCSTR)line);
    // Appended with no separator in front, so a non-empty lpszAlsoUnsaved has to end in a line
    // break; otherwise its last name and this path would run together into one.
    unsaved += failed + "\n";
  }
  // One reason covers the whole list. When the record was saved, dwError is ERROR_SUCCESS and the
  // files from lpszAlsoUnsaved get the "cannot write" wording.
  TellSettingsNotSaved(pFrame, unsaved, dwError == ERROR_NOT_ENOUGH_MEMORY);
  // Speaks for the record's files only; names passed in lpszAlsoUnsaved do not make it FALSE.
  return bSaved;
}

// The factory loaders overwrite just the fields of their own section, so one settings block can be
// reset while the rest of the record stays.
void LoadDefaultGlobalSetting(SETUP_INFO* pInfo) { ReadSettingFile(kBase, SETUP_DEFAULT_FOLDER, pInfo); }
void LoadDefaultBackColorSetting(SETUP_INFO* pInfo) { ReadSettingFile(kBack, SETUP_DEFAULT_FOLDER, pInfo); }
void LoadDefaultScreenColorSetting(SETUP_INFO* pInfo) { ReadSettingFile(kScreen, SETUP_DEFAULT_FOLDER, pInfo); }
void LoadDefaultInfoManagerSetting(SETUP_INFO* pInfo) { ReadSettingFile(kInfo, SETUP_DEFAULT_FOLDER, pInfo); }
void LoadDefaultAccelSetting(SETUP_INFO* pInfo) { ReadSettingFile(kAccel, SETUP_DEFAULT_FOLDER, pInfo); }
void LoadDefaultMainTBSetting(SETUP_INFO* pInfo) { ReadSettingFile(kMainTB, SETUP_DEFAULT_FOLDER, pInfo); }
void LoadDefaultSpotSetting(SETUP_INFO* pInfo) { ReadSettingFile(kSpot, SETUP_DEFAULT_FOLDER, pInfo); }

void LoadDefaultSetupFiles(SETUP_INFO* pInfo) {
  if (pInfo == nullptr) return;
  LoadDefaultGlobalSetting(pInfo);
  LoadDefaultBackColorSetting(pInfo);
  LoadDefaultScreenColorSetting(pInfo);
  LoadDefaultInfoManagerSetting(pInfo);
  LoadDefaultAccelSetting(pInfo);
  LoadDefaultMainTBSetting(pInfo);
  LoadDefaultSpotSetting(pInfo);
}
