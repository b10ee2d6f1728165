#pragma once

// Where defaultTextFont (TextFonts.h) finds the font of the main window's article view: the
// main windows install the source; none asks nothing. Main thread only.

#include <functional>
#include <optional>

#include <QFont>

void setArticleFontSource(std::function<std::optional<QFont>()> source);
