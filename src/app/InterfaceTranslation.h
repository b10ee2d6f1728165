#pragma once

class QLocale;
class QTranslator;

// Loads the interface's translations for the locale: ours ("yomira_<lang>.qm" in the resources)
// and, beside it, Qt's own for the same language (standard buttons, file and font dialogs, edit
// menus). Qt's is loaded only with ours, so that a language we do not translate is not left half
// translated. Returns whether ours was loaded; installing them is the caller's.
bool loadInterfaceTranslations(const QLocale& locale, QTranslator& own, QTranslator& qt);
