#include "engine/names/GlossLanguages.h"

#include "util/process/Defaults.h"

#include <algorithm>

namespace {

constexpr std::string_view kAlwaysShown = "eng";
constexpr const char* kAllActiveKey = "JMDict-All active";
constexpr const char* kLanguageKeyFormat = "JMDict-%1";

// An absent key counts as on.
bool settingIsOn(const QString& key)
{
    const QVariant value = defaultsObjectForKey(key);
    return !value.isValid() || value.toBool();
}

} // namespace

bool isValidLang(std::string_view language)
{
    if (language == kAlwaysShown || settingIsOn(QString::fromLatin1(kAllActiveKey)))
        return true;
    const bool listed
        = std::find(kChooserGlossLanguages.begin(), kChooserGlossLanguages.end(), language)
        != kChooserGlossLanguages.end();
    return listed
        && settingIsOn(QString::fromLatin1(kLanguageKeyFormat)
                           .arg(QString::fromLatin1(
                               language.data(), static_cast<qsizetype>(language.size()))));
}
