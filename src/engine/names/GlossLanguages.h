#pragma once

// The user's choice of the languages whose JMdict glosses are shown. English always; the nine
// languages of the chooser each by its own setting ("JMDict-ger"); any other language only
// while "JMDict-All active" is on. An absent setting counts as on, so a fresh user sees every
// language.
//
//   isValidLang("eng")   // -> true
//   isValidLang("ger")   // -> the setting "JMDict-ger", or "JMDict-All active" when that is on

#include <array>
#include <string_view>

#include <QString>

// The languages that the chooser lists, by their three-letter codes.
inline constexpr std::array<std::string_view, 9> kChooserGlossLanguages { "dut", "fre", "ger",
    "hun", "ita", "rus", "slv", "spa", "swe" };

// The settings the choice is kept in (booleans): "JMDict-All active", and "JMDict-ger" for ger.
QString allGlossLanguagesKey();
QString glossLanguageKey(std::string_view language);
// One of those settings; an absent one counts as on.
bool glossSettingIsOn(const QString& key);

// Whether glosses in the language (a three-letter code) are shown. Reads the settings at each
// call, so a change in the chooser counts at once.
bool isValidLang(std::string_view language);
