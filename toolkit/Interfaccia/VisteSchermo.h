#pragma once
// The screen's safe area and the UI helpers that follow the screen: ScreenUtil, KeepInSafeArea,
// GridScale and NonDrawingImage. Each of them has its own header; this one includes them all.
#include "toolkit/Interfaccia/GridScale.h"
#include "toolkit/Interfaccia/KeepInSafeArea.h"
#include "toolkit/Interfaccia/NonDrawingImage.h"
#include "toolkit/Interfaccia/ScreenUtil.h"
