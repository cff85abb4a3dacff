#pragma once
// What the hook points' probe library (road_hooks_probe.cpp) noted, as its export
// RoadHooksProbe gives it.
class CMainFrame;

struct RoadHooksProbeCalls {
  int nLogins = 0;
  CMainFrame* pFrame = nullptr;
  int nQuotes = 0;
  char szCell[16] = {};
  int bRealtime = -1;
  char szCode[32] = {};
  double dPrice = 0;
};
