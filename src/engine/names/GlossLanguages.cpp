/*
 * Decides from the stored settings whether glosses of a language are shown: English at once, then
 * the setting for all languages, then the language's own setting if the chooser lists it.
 */
#include "engine/names/GlossLanguages.h"

#include "util/process/Defaults.h"

#include <algorithm>

namespace {

constexpr std::string_view kAlwaysShown = "eng";

} // namespace

bool glossSettingIsOn(const QString& key)
{
    const QVariant value = defaultsObjectForKey(key);
    return !value.isValid() || value.toBool();
}

QString allGlossLanguagesKey()
{
    return QStringLiteral("JMDict-All active");
}

QString glossLanguageKey(std::string_view language)
{
    return QStringLiteral("JMDict-")
        + QString::fromLatin1(language.data(), static_cast<qsizetype>(language.size()));
}

bool isValidLang(std::string_view language)
{
    if (language == kAlwaysShown || glossSettingIsOn(allGlossLanguagesKey()))
        return true;
    // An unlisted code must stop here: its absent key would count as on in glossSettingIsOn.
    const bool listed
        = std::find(kChooserGlossLanguages.begin(), kChooserGlossLanguages.end(), language)
        != kChooserGlossLanguages.end();
    return listed && glossSettingIsOn(glossLanguageKey(language));
}
