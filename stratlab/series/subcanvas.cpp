#include "series/subcanvas.h"

#include "series/yaxis.h"

CSubCanvas::CSubCanvas(CCanvas* pCanvas) : m_pCanvas(pCanvas), m_pYAxis(new CYAxis(this)) {}

CSubCanvas::~CSubCanvas() { delete m_pYAxis; }
