#pragma once

// The other way through the verb conjugation table (japanese/Conjugation.h): the dictionary
// forms a text may be a conjugated form of. Every answer conjugates back to the text by one of
// the table's rows, so the rule is the one the conjugation tables show. Any thread.
//
//   dictionaryFormsOf(u"食べました"_s)   // -> 食べまする, 食べる (a dictionary knows the second)
//   dictionaryFormsOf(u"行った"_s)       // -> 行っる, 行く, 行う, ...

#include <vector>

#include <QString>

// The verbs in dictionary form of which the text is another form of the table (the dictionary
// form row aside): the longer verbs first (起きます: 起きる, then 起く), then those of which the
// row made more of the text (行った: 行く, the irregular past, then 行う), then in the table's
// order; no verb twice. Nonsense verbs that conjugate back (書きる of 書きます) are among them: a
// dictionary tells the words. Empty for a text the engine's Shift-JIS cannot hold.
std::vector<QString> dictionaryFormsOf(const QString& text);
