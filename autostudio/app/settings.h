#pragma once
// The settings the studio starts with and the names it builds paths from. Paths that begin
// with ".\" are relative to the current folder, which is the program folder.
#include "platform/afx.h"

namespace autostudio {

constexpr char kEngineSettings[] = ".\\autoengine.ini";
constexpr char kLinkSettings[] = ".\\autostudio.ipc";
constexpr char kStartSwitch[] = "RunTivSportMaker";
constexpr char kLayoutFile[] = "Spot\\autostudio.layout";

// The process-wide values start-up fills.
struct StudioGlobals {
  CString strEditorClass;    // [Config] ScriptEditor: the main frame's window class
  CString strProgramFolder;  // ends in a backslash
  CString strDumpFolder;     // program folder + "Spot\dmp\"
};
StudioGlobals& Globals();

// [Config] ScriptEditor of .\autoengine.ini, at most 255 characters.
CString ReadEditorClass();
// [Config] Independent of .\autoengine.ini.
int ReadIndependent();
// The drive and folder of the running program, ending in a backslash.
CString RunningProgramFolder();

// Whether start-up goes on for the command line (what follows the program name): one that
// begins with the switch always, any other only when the studio may run on its own.
bool AcceptsCommandLine(LPCSTR lpszCommandLine, int nIndependent);

// The file of a resource library as the studio loads it: the library's name, the language
// postfix and ".dll" in the program folder, or the bundle the system delivers for it.
// Empty when no library of that language is delivered.
CString ResourceLibraryPath(LPCSTR lpszFolder, LPCSTR lpszLibrary, LPCSTR lpszPostfix);
constexpr char kStudioLibrary[] = "QVMaker";
constexpr char kToolkitLibrary[] = "Spot\\TivSpotToolkit";

// A strategy name holds none of \ / : * ? " < > | (an empty name is valid here).
BOOL IsValidStrategyName(LPCSTR lpszName);

}  // namespace autostudio
