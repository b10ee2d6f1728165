#include "dictset/RowEntries.h"

#include <QLoggingCategory>

#include "dictset/HeadwordMerge.h"
#include "engine/dict/ZDict.h"
#include "engine/styled/StyleTextHandler.h"

Q_LOGGING_CATEGORY(lcRowEntries, "yomira.dictset.rows")

RowEntries searchRowEntries(
    CZDict& dict, const unsigned char* key, const Result& record, CStyleTextHandler& output)
{
    int16_t fit = record.fitLen;
    RowEntries row;
    // A dictionary that cannot be searched (its file cut after loading, being removed) shows
    // nothing here; the log says why.
    const DictOutcome outcome = outcomeOf(dict, [&](DictOutcome& searched) {
        searched.written = dict.Search(key, output, nullptr, &fit, &row.total);
    });
    if (outcome.failure) {
        qCWarning(lcRowEntries).noquote() << DictFailure { &dict, *outcome.failure }.text();
        return {};
    }
    row.entries = outcome.written;
    return row;
}
