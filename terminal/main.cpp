// The terminal program's entry: the one application object.
#include "core/app.h"

CTivMain_ChinaApp theApp;

int main(int argc, char** argv) { return AfxRunMain(argc, argv); }
