// The launcher program's entry: the one application object.
#include "launchapp.h"

CTivLoginApp theApp;

int main(int argc, char** argv) { return AfxRunMain(argc, argv); }
