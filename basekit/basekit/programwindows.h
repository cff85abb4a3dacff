#pragma once
// The window classes by which the terminal and the launcher find each other's main window
// (FindWindow) and tell a running copy of themselves.
inline constexpr const char kTerminalWndClass[] = "terminal2010";
inline constexpr const char kLauncherWndClass[] = "launcher2010";
