/*
 * Builds a search request from the current settings and the keys held at that moment; the other
 * forms end in the two-argument fromUser, the one place where the modifiers are read.
 */
#include "engine/dict/SearchRequest.h"

#include <utility>

#include "engine/prefs/EngineGlobals.h"
#include "engine/prefs/PreferenceGlobals.h"
#include "util/process/UserInput.h"

SearchRequest SearchRequest::fromUser(QString query)
{
    return fromUser(std::move(query), gUseLanguage);
}

SearchRequest SearchRequest::fromUser(QString query, bool useLanguage)
{
    SearchRequest request;
    request.query = std::move(query);
    request.settings = currentSearchSettings();
    const bool alt = isKeyDown(kKeyCodeOption);
    // Replaces whatever the settings held, so near keys depend on Alt alone.
    request.settings.nearKeys = alt;
    // Caps Lock cannot be read portably: only Shift and Alt lift the language filter.
    request.allDictionaries = isKeyDown(kKeyCodeShift);
    request.languageFilter = useLanguage && !request.allDictionaries && !alt;
    return request;
}

SearchRequest SearchRequest::inDictionary(QString query, const CZDict* dict)
{
    SearchRequest request = fromUser(std::move(query));
    request.onlyDictionary = dict;
    return request;
}
