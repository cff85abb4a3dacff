// The automation studio program.
#include "app/studioapp.h"

namespace {
autostudio::CAutostudioApp theApp;
}

int main(int argc, char** argv) { return AfxRunMain(argc, argv); }
