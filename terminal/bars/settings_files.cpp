/*
 * Moves the settings record between memory and eight small ini files in one folder, one section
 * per file. Loading reads each file in its own block and supplies a default for each key it looks
 * up, then forces a few fields to fixed values. Saving creates the folder first, then hands each
 * file to a shared replace routine with a lambda that writes that file's keys. File, section and
 * key names are literals repeated on both sides, so a rename has to be made in the load and the
 * save together.
 */
#include "bars/settings_files.h"

#include <cstdio>
#include <cstdlib>

#include "basekit/profile.h"

namespace {

// Creates every missing level of a relative or absolute folder path.
void EnsureFolder(LPCSTR lpszFolder) {
  // Each separator ends one level, and so does the end of the string. For ".\SysFiles\User\" the
  // levels are "." (skipped), ".\SysFiles", ".\SysFiles\User" and the full text with its trailing
  // separator. CreateDirectoryA fails for a level that already exists, which is why its result is
  // ignored.
  CString path(lpszFolder);
  // Starting at 1 keeps a leading separator from giving an empty level, and an empty path never
  // enters the loop. The length test comes first so that path[i] is not read past the last
  // character.
  for (int i = 1; i <= path.GetLength(); ++i) {
    if (i == path.GetLength() || path[i] == '\\' || path[i] == '/') {
      CString level = path.Left(i);
      if (level != "." && level != "..") ::CreateDirectoryA(level, nullptr);
    }
  }
}

// Accepts a folder with or without a trailing separator: "a" and "a\" both give "a\x.ini" for the
// name "x.ini". An empty folder gives the bare name.
CString FilePath(LPCSTR lpszFolder, LPCSTR lpszName) {
  CString path(lpszFolder);
  if (!path.IsEmpty() && path.Right(1) != "\\" && path.Right(1) != "/") path += "\\";
  return path + lpszName;
}

// Writes one settings file atomically: the keys go into a copy of the file beside it,
// which then replaces the file.
template <class Fn>
BOOL ReplaceFile(LPCSTR lpszFolder, LPCSTR lpszName, LPCSTR lpszSection, Fn write) {
  CString target = FilePath(lpszFolder, lpszName);
  // The temporary file sits in the target's own folder, so the final move is a rename within one
  // volume. A leftover from an interrupted save is deleted first, because its keys would otherwise
  // end up in the new file when there is no target to copy over it.
  CString temp = target + ".tmp";
  ::DeleteFileA(temp);
  // Starting from a copy preserves keys and sections that the lambda does not write. A missing
  // target is no failure: the copy is skipped and the writes start from nothing. If the target
  // exists but cannot be copied, the save stops here, since going on would lose those other keys.
  if (::GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES && !::CopyFileA(target, temp, FALSE)) return FALSE;
  {
    // The inner block ends the profile object's life before the temporary file is moved.
    CProfile profile(temp, lpszSection);
    // One failed key rejects the whole file: the temporary copy is dropped and the target has not
    // been touched yet.
    if (!write(profile)) {
      ::DeleteFileA(temp);
      return FALSE;
    }
  }
  if (!::MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING)) {
    ::DeleteFileA(temp);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL LoadSetupFiles(SETUP_INFO& s) { return LoadSetupFiles(s, SETUP_FILES_FOLDER); }

// Each block builds its own profile object, so the short name p stands for a different file and
// section from block to block. Nothing here checks whether a file exists; the defaults passed to
// the getters cover that case.
BOOL LoadSetupFiles(SETUP_INFO& s, LPCSTR lpszFolder) {
  {
    CProfile p(FilePath(lpszFolder, "SetBaseFile.ini"), "Global_Setting");
    s.SecTime = p.GetProfileIntA("SecTime", 0);
    s.ShowLastScreen = p.GetProfileIntA("ShowLastScreen", 1);
    s.AlwaysScreen = p.GetProfileIntA("AlwaysScreen", 1);
    s.ShowUserScreen = p.GetProfileIntA("ShowUserScreen", 0);
    s.UseSeriesfeed = p.GetProfileIntA("UseSeriesfeed", 0);
    s.UseOneClickCode = 1;  // not a loaded setting
    // ScreenLink has no key in the file and is not written by the save either, so it is 1 after
    // every load.
    s.ScreenLink = 1;
    s.ShowTrayICon = p.GetProfileIntA("ShowTrayICon", 1);
    s.ShowTraySignal = p.GetProfileIntA("ShowTraySignal", 1);
    s.TopmostAlertNotice = p.GetProfileIntA("TopmostAlertNotice", 1);
    s.ShowErrorMsg = p.GetProfileIntA("ShowErrorMsg", 1);
    s.UseServerTime = p.GetProfileIntA("UseServerTime", 0);
    s.UseServerTime = 0;  // the caption clock never starts on the server time
    s.TopmostNetErrorMsg = p.GetProfileIntA("TopmostNetErrorMsg", 1);
    s.UseNetErrorSnd = p.GetProfileIntA("UseNetErrorSnd", 1);
    s.UserDefineScreen = p.GetProfileIntA("UserDefineScreen", 0);
    s.FirstTickDelay = p.GetProfileIntA("FirstTickDelay", 0);
    s.UseChartDataEndTime = p.GetProfileIntA("UseChartDataEndTime", 1);
    SetSetupText(s.NetErrorSndPath, p.GetProfileStringA("NetErrorSndPath", ".\\data\\Sound\\Alert.wav"));
    s.nSerVersion = p.GetProfileIntA("nSerVersion", 2);
    s.UseAllGawonjang = p.GetProfileIntA("UseAllGawonjang", 0);
    s.UseReLogin = p.GetProfileIntA("UseReLogin", 0);
    s.ReLoginStartTime_Number = p.GetProfileIntA("ReLoginStartTime_Number", 85000);
    s.ReLoginEndTime_Number = p.GetProfileIntA("ReLoginEndTime_Number", 153000);
    s.StrikePriceSort = p.GetProfileIntA("StrikePriceSort", 0);
  }
  {
    CProfile p(FilePath(lpszFolder, "SetBackFile.ini"), "BackColor_Setting");
    s.BackColor = (COLORREF)p.GetProfileIntA("BackColor", 0x999999);
    s.CheckPicture = p.GetProfileIntA("CheckPicture", 1);
    SetSetupText(s.PicturePath, p.GetProfileStringA("PicturePath", ".\\Data\\Image\\BackGround.bmp"));
  }
  {
    CProfile p(FilePath(lpszFolder, "SetScreenFile.ini"), "ScreenColor_Setting");
    s.ScreenColorSel = p.GetProfileIntA("ScreenColorSel", 0);
    // Selections up to 3 are kept; a stored 4 or more falls back to 0.
    if (s.ScreenColorSel > 3) s.ScreenColorSel = 0;
  }
  {
    CProfile p(FilePath(lpszFolder, "SetInfo.ini"), "InfoManager_Setting");
    s.AllCheck = p.GetProfileIntA("AllCheck", 1);
    s.ScreenCheck = p.GetProfileIntA("ScreenCheck", 1);
    s.ToolbarCheck = p.GetProfileIntA("ToolbarCheck", 1);
    s.TickerCheck = p.GetProfileIntA("TickerCheck", 1);
    s.AccelCheck = p.GetProfileIntA("AccelCheck", 1);
    s.BackCheck = p.GetProfileIntA("BackCheck", 1);
    s.BaseCheck = p.GetProfileIntA("BaseCheck", 1);
    s.MenuCheck = p.GetProfileIntA("MenuCheck", 1);
  }
  {
    CProfile p(FilePath(lpszFolder, "AccelFile.ini"), "Accel_Setting");
    s.Check_Accel = p.GetProfileIntA("Check_Accel", 1);
    s.Check_Ctrl = p.GetProfileIntA("Check_Ctrl", 1);
    s.Check_Shift = p.GetProfileIntA("Check_Shift", 0);
    s.Check_AccelEscKeyUse = p.GetProfileIntA("Check_AccelEscKeyUse", 1);
    s.Check_AccelHomeKeyUse = p.GetProfileIntA("Check_AccelHomeKeyUse", 1);
  }
  {
    CProfile p(FilePath(lpszFolder, "SetMainTB.ini"), "MainTB_Setting");
    s.MainTB_Version = p.GetProfileIntA("MainTB_Version", 0);
    s.MainTB_DoubleLine = p.GetProfileIntA("MainTB_DoubleLine", 0);
    (void)p.GetProfileIntA("TotalCount", 6);
    // The stored count is read and discarded. Index and Show are handled as exactly six entries in
    // both directions, whatever the file says.
    s.TotalCount = 6;
    // Default order for missing Index keys: Index_000 gives 5, Index_001 gives 0, and so on up to
    // Index_005, which gives 4.
    static const int kMissingIndex[6] = {5, 0, 1, 2, 3, 4};
    char key[16];
    for (int i = 0; i < 6; ++i) {
      std::snprintf(key, sizeof(key), "Index_%03d", i);
      s.Index[i] = p.GetProfileIntA(key, kMissingIndex[i]);
      std::snprintf(key, sizeof(key), "Show_%03d", i);
      s.Show[i] = p.GetProfileIntA(key, 1);
    }
  }
  {
    // The section name is the same as in SetMainTB.ini, but this is a separate file, so the two
    // sets of keys do not mix.
    CProfile p(FilePath(lpszFolder, "SetupScreenMode.ini"), "MainTB_Setting");
    s.SelectScreenMode = p.GetProfileIntA("SelectScreenMode", 0);
    s.NewScreenCouple = p.GetProfileIntA("NewScreenCouple", 1);
    s.VirtualScreenCouple = p.GetProfileIntA("VirtualScreenCouple", 0);
    s.ScreenModeSpare1 = 0;
  }
  {
    CProfile p(FilePath(lpszFolder, "SetupSpot.ini"), "Spot_Setting");
    s.UseMode = p.GetProfileIntA("UseMode", 0);
    s.ConChange = p.GetProfileIntA("ConChange", 0);
    s.ConDay = p.GetProfileIntA("ConDay", 1);
    // Read as text because the value may have a fraction: "62.5" becomes 62.5. Text that does not
    // start with a number gives 0.
    CString per = p.GetProfileStringA("ConPer", "100");
    s.ConPer = std::atof(per);
  }
  return TRUE;
}

BOOL SaveSetupFiles(const SETUP_INFO& s) { return SaveSetupFiles(s, SETUP_FILES_FOLDER); }

BOOL SaveSetupFiles(const SETUP_INFO& s, LPCSTR lpszFolder) {
  // The folder must exist before the first temporary file is written. If it could not be created,
  // the moves in ReplaceFile fail and the result is FALSE.
  EnsureFolder(lpszFolder);
  BOOL ok = TRUE;
  // The &= operator does not short-circuit, so a failure in one file still lets the following ones
  // be saved. A FALSE result can therefore leave some files new and others old.
  ok &= ReplaceFile(lpszFolder, "SetBaseFile.ini", "Global_Setting", [&](CProfile& p) {
    BOOL r = TRUE;
    r &= p.WriteProfileInt("SecTime", s.SecTime);
    r &= p.WriteProfileInt("ShowLastScreen", s.ShowLastScreen);
    r &= p.WriteProfileInt("AlwaysScreen", s.AlwaysScreen);
    r &= p.WriteProfileInt("ShowUserScreen", s.ShowUserScreen);
    r &= p.WriteProfileInt("UseSeriesfeed", s.UseSeriesfeed);
    r &= p.WriteProfileInt("UseOneClickCode", s.UseOneClickCode);
    r &= p.WriteProfileInt("ShowTrayICon", s.ShowTrayICon);
    r &= p.WriteProfileInt("ShowTraySignal", s.ShowTraySignal);
    r &= p.WriteProfileInt("TopmostAlertNotice", s.TopmostAlertNotice);
    r &= p.WriteProfileInt("ShowErrorMsg", s.ShowErrorMsg);
    r &= p.WriteProfileInt("UseServerTime", s.UseServerTime);
    r &= p.WriteProfileInt("TopmostNetErrorMsg", s.TopmostNetErrorMsg);
    r &= p.WriteProfileInt("UseNetErrorSnd", s.UseNetErrorSnd);
    r &= p.WriteProfileInt("UserDefineScreen", s.UserDefineScreen);
    r &= p.WriteProfileInt("FirstTickDelay", s.FirstTickDelay);
    r &= p.WriteProfileInt("UseChartDataEndTime", s.UseChartDataEndTime);
    // A null path pointer is written as an empty string.
    r &= p.WriteProfileStringA("NetErrorSndPath", s.NetErrorSndPath ? s.NetErrorSndPath : "");
    // Written as a constant 2, whatever the record holds.
    r &= p.WriteProfileInt("nSerVersion", 2);
    r &= p.WriteProfileInt("UseAllGawonjang", s.UseAllGawonjang);
    r &= p.WriteProfileInt("UseReLogin", s.UseReLogin);
    r &= p.WriteProfileInt("ReLoginStartTime_Number", s.ReLoginStartTime_Number);
    r &= p.WriteProfileInt("ReLoginEndTime_Number", s.ReLoginEndTime_Number);
    r &= p.WriteProfileInt("StrikePriceSort", s.StrikePriceSort);
    return r;
  });
  ok &= ReplaceFile(lpszFolder, "SetBackFile.ini", "BackColor_Setting", [&](CProfile& p) {
    BOOL r = p.WriteProfileInt("BackColor", (int)s.BackColor);
    r &= p.WriteProfileInt("CheckPicture", s.CheckPicture);
    r &= p.WriteProfileStringA("PicturePath", s.PicturePath ? s.PicturePath : "");
    return r;
  });
  ok &= ReplaceFile(lpszFolder, "SetScreenFile.ini", "ScreenColor_Setting",
                    [&](CProfile& p) { return p.WriteProfileInt("ScreenColorSel", s.ScreenColorSel); });
  ok &= ReplaceFile(lpszFolder, "SetInfo.ini", "InfoManager_Setting", [&](CProfile& p) {
    BOOL r = p.WriteProfileInt("AllCheck", s.AllCheck);
    r &= p.WriteProfileInt("ScreenCheck", s.ScreenCheck);
    r &= p.WriteProfileInt("ToolbarCheck", s.ToolbarCheck);
    r &= p.WriteProfileInt("TickerCheck", s.TickerCheck);
    r &= p.WriteProfileInt("AccelCheck", s.AccelCheck);
    r &= p.WriteProfileInt("BackCheck", s.BackCheck);
    r &= p.WriteProfileInt("BaseCheck", s.BaseCheck);
    r &= p.WriteProfileInt("MenuCheck", s.MenuCheck);
    return r;
  });
  ok &= ReplaceFile(lpszFolder, "AccelFile.ini", "Accel_Setting", [&](CProfile& p) {
    BOOL r = p.WriteProfileInt("Check_Accel", s.Check_Accel);
    r &= p.WriteProfileInt("Check_Ctrl", s.Check_Ctrl);
    r &= p.WriteProfileInt("Check_Shift", s.Check_Shift);
    r &= p.WriteProfileInt("Check_AccelEscKeyUse", s.Check_AccelEscKeyUse);
    r &= p.WriteProfileInt("Check_AccelHomeKeyUse", s.Check_AccelHomeKeyUse);
    return r;
  });
  ok &= ReplaceFile(lpszFolder, "SetMainTB.ini", "MainTB_Setting", [&](CProfile& p) {
    BOOL r = p.WriteProfileInt("MainTB_Version", s.MainTB_Version);
    r &= p.WriteProfileInt("MainTB_DoubleLine", s.MainTB_DoubleLine);
    r &= p.WriteProfileInt("TotalCount", 6);
    char key[16];
    for (int i = 0; i < 6; ++i) {
      std::snprintf(key, sizeof(key), "Index_%03d", i);
      r &= p.WriteProfileInt(key, s.Index[i]);
      std::snprintf(key, sizeof(key), "Show_%03d", i);
      r &= p.WriteProfileInt(key, s.Show[i]);
    }
    return r;
  });
  ok &= ReplaceFile(lpszFolder, "SetupScreenMode.ini", "MainTB_Setting", [&](CProfile& p) {
    BOOL r = p.WriteProfileInt("SelectScreenMode", s.SelectScreenMode);
    r &= p.WriteProfileInt("NewScreenCouple", s.NewScreenCouple);
    r &= p.WriteProfileInt("VirtualScreenCouple", s.VirtualScreenCouple);
    return r;
  });
  ok &= ReplaceFile(lpszFolder, "SetupSpot.ini", "Spot_Setting", [&](CProfile& p) {
    BOOL r = p.WriteProfileInt("UseMode", s.UseMode);
    r &= p.WriteProfileInt("ConChange", s.ConChange);
    r &= p.WriteProfileInt("ConDay", s.ConDay);
    r &= p.WriteProfileInt("ConPer", (int)s.ConPer);
    return r;
  });
  return ok;
}
