#include "engine/SearchRequest.h"

#include <utility>

#include "engine/EngineGlobals.h"
#include "engine/PreferenceGlobals.h"
#include "util/process/UserInput.h"

SearchRequest SearchRequest::fromUser(QString query)
{
    SearchRequest request;
    request.query = std::move(query);
    request.settings = currentSearchSettings();
    // Caps Lock cannot be read portably: only Shift and Alt lift the language filter.
    request.allDictionaries = isKeyDown(kKeyCodeShift);
    request.languageFilter = gUseLanguage && !request.allDictionaries && !isKeyDown(kKeyCodeOption);
    return request;
}

SearchRequest SearchRequest::inDictionary(QString query, const CZDict* dict)
{
    SearchRequest request = fromUser(std::move(query));
    request.onlyDictionary = dict;
    return request;
}
