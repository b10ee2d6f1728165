#pragma once

// The conversion of a DSL dictionary (or a dictzipped one) by the user's own converter,
// "makedict" in the data folder, into a StarDict folder beside it whose data file is then
// dictzipped. Blocks until the converter ends; any thread.
//
//   convertDslDictionary(u"/home/me/Dicts/ru-ja.dsl.dz"_s);
//   // -> stardict-ru-ja-2.4.2/ru-ja.dict.dz beside it, the unpacked .dsl removed

#include <QString>

// Nothing happens without the converter.
void convertDslDictionary(const QString& path);
