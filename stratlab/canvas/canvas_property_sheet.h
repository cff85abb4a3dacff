#pragma once
// Readers of the canvas settings record. Until the settings file is read they answer the
// defaults of a missing file.
#include "canvas/canvas_property.h"
#include "stratlab/module.h"

class STRATLAB_API CCanvasPropertySheet {
 public:
  // The whole record, part by part: info, background, font, options.
  static void ReadProperty(CANVAS_PROPERTY& property);
  static void ReadInfoProperty(CANVASPROP_INFO& info);
  static void ReadBackgroundProperty(CANVASPROP_BACKGROUND& background);
  static void ReadFontProperty(CANVASPROP_FONT& font);
  static void ReadOptionProperty(CANVASPROP_ETC& etc);
};
