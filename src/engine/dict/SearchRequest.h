#pragma once

// One search across dictionaries as the user asked for it: what to find, how, and where, with
// the settings and the held modifiers captured when the user acted. The search reads only the
// request, so a caller never changes process-wide settings around it, and a key pressed or let
// go while the search runs changes nothing.
//
//   SearchRequest request = SearchRequest::fromUser(QStringLiteral("食べる"));
//   request.settings.maxEntries = 20;        // this request only
//   owner.DoSearch(request, output, nullptr);

#include <optional>
#include <vector>

#include <QString>

#include "engine/dict/SearchSettings.h"

class CZDict;

struct SearchRequest {
    QString query;
    SearchSettings settings;
    // Every listed dictionary, active or not (Shift held).
    bool allDictionaries = false;
    // Only the dictionaries whose languages fit the query's script are searched.
    bool languageFilter = true;
    // Set: this dictionary alone, whether active or not; the others are left out.
    const CZDict* onlyDictionary = nullptr;
    // Set: these dictionaries, whether active or not, in place of the active ones (a choice by
    // language that leaves the user's active flags alone). Every dictionary still wins with
    // allDictionaries, and onlyDictionary wins over both.
    std::optional<std::vector<const CZDict*>> chosenDictionaries;
    // The query is the user's text as given, typed or pasted: a Japanese text or one longer
    // than a word is read from its start first (dictset/SearchedText.h) and what that gives is
    // searched; any other is searched trimmed of delimiters. Set where the user's own text is
    // searched (the word page, the look-up helper, a page's selection), not for a word picked
    // from a list.
    bool readFromStart = false;

    // A search the user starts now: the preferences' settings, the language filter as
    // "dict:useLanguage" says unless Shift or Alt is held, every dictionary while Shift is held,
    // near keys while Alt is held.
    static SearchRequest fromUser(QString query);
    // The same with the language preference given (true: the filter is on unless lifted).
    static SearchRequest fromUser(QString query, bool useLanguage);
    // The same, in that dictionary alone.
    static SearchRequest inDictionary(QString query, const CZDict* dict);
};
