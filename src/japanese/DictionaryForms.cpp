#include "japanese/DictionaryForms.h"

#include <algorithm>
#include <optional>
#include <string>

#include "japanese/Conjugation.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"

namespace {

// A verb's last part and what one row of the table makes of it: a text ending in form came
// from a verb ending in ending, of the class, by the row.
struct FormEnding {
    QString form;
    QString ending;
    int16_t verbClass = 0;
    int row = 0;
};

// The engine's Shift-JIS of the text; nothing when a character has no place in it.
std::optional<std::string> sjisOf(const QString& text)
{
    std::string bytes(static_cast<size_t>(text.size()) * 4 + 1, '\0');
    int64_t length = 0;
    cfStringToBytes(
        text, bytes.data(), static_cast<int64_t>(bytes.size()), Encoding::ShiftJISX0213, &length);
    bytes.resize(static_cast<size_t>(std::max<int64_t>(length, 0)));
    // A character the encoding lacks comes out as '?'.
    if (createCFStringFromBytes(bytes.data(), length, Encoding::ShiftJISX0213) != text)
        return std::nullopt;
    return bytes;
}

QString textOf(const std::string& sjis)
{
    return createCFStringFromBytes(
        sjis.data(), static_cast<int64_t>(sjis.size()), Encoding::ShiftJISX0213)
        .value_or(QString());
}

// Every row's form of a model verb for each ending a verb may have: a stem of one kanji that
// the forms keep, followed by the ending.
std::vector<FormEnding> makeFormEndings()
{
    const ConjugationTable table;
    const QString stem = QStringLiteral("書");
    struct Model {
        QString ending;
        int16_t verbClass;
    };
    // 行く and its kana form differ from the other verbs in く in their past and te forms.
    std::vector<Model> models { { QStringLiteral("行く"), 1 }, { QStringLiteral("いく"), 1 },
        { QStringLiteral("する"), 3 }, { QStringLiteral("くる"), 3 },
        { QStringLiteral("来る"), 3 } };
    // The five-grade endings: the u-column of the kana table.
    for (size_t at = 2; at < table.kana.size(); at += 5) {
        const std::string kana { static_cast<char>(table.kana[at] >> 8),
            static_cast<char>(table.kana[at] & 0xFF) };
        models.push_back({ textOf(kana), 1 });
    }
    models.push_back({ QStringLiteral("る"), 2 });

    std::vector<FormEnding> endings;
    for (const Model& model : models) {
        const std::optional<std::string> verb = sjisOf(stem + model.ending);
        if (!verb)
            continue;
        // Row 0 is the dictionary form itself.
        for (int row = 1; row < table.count; ++row) {
            std::string form;
            if (!conjugateVerb(table, verb->c_str(), model.verbClass,
                    table.ending[static_cast<size_t>(row)], form))
                continue;
            const QString text = textOf(form);
            if (text.startsWith(stem))
                endings.push_back({ text.sliced(stem.size()), model.ending, model.verbClass, row });
        }
    }
    return endings;
}

const std::vector<FormEnding>& formEndings()
{
    static const std::vector<FormEnding> endings = makeFormEndings();
    return endings;
}

} // namespace

std::vector<QString> dictionaryFormsOf(const QString& text)
{
    const std::optional<std::string> sjis = sjisOf(text);
    if (!sjis || text.isEmpty())
        return {};
    struct Candidate {
        QString verb;
        qsizetype inflected; // characters of the text the row made
    };
    std::vector<Candidate> candidates;
    const ConjugationTable table;
    for (const FormEnding& ending : formEndings()) {
        if (!text.endsWith(ending.form))
            continue;
        const QString verb = text.first(text.size() - ending.form.size()) + ending.ending;
        const std::optional<std::string> verbBytes = sjisOf(verb);
        std::string form;
        // The model's stem stood for any: the verb itself must conjugate back to the text.
        if (!verbBytes
            || !conjugateVerb(table, verbBytes->c_str(), ending.verbClass,
                table.ending[static_cast<size_t>(ending.row)], form)
            || form != *sjis)
            continue;
        candidates.push_back({ verb, ending.form.size() });
    }
    // 起きます is 起きる before 起く; 行った is 行く (of the irregular row) before 行う.
    std::ranges::stable_sort(candidates, [](const Candidate& a, const Candidate& b) {
        if (a.verb.size() != b.verb.size())
            return a.verb.size() > b.verb.size();
        return a.inflected > b.inflected;
    });
    std::vector<QString> verbs;
    for (const Candidate& candidate : candidates) {
        if (std::ranges::find(verbs, candidate.verb) == verbs.end())
            verbs.push_back(candidate.verb);
    }
    return verbs;
}
