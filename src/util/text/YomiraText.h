#pragma once

// The program's own texts live in the translation context "Yomira"; mark a literal with
// QT_TRANSLATE_NOOP("Yomira", ...) so that lupdate finds it.
//
//   button->setToolTip(yomiraText(QT_TRANSLATE_NOOP("Yomira", "Back")));

#include <QString>

// The text in the user's language, or as given when there is no translation.
QString yomiraText(const char* english);
