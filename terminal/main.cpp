// The terminal program's entry: the one application object.
#include "core/app/application.h"

CTivMain_ChinaApp theApp;

int main(int argc, char** argv) { return AfxRunMain(argc, argv); }
