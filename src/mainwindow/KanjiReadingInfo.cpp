#include "mainwindow/KanjiReadingInfo.h"

std::array<KanjiReadingInfo, kKanjiReadingInfoCount> gKanjiReadingInfo {};
