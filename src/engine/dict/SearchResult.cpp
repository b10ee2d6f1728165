/*
 * Finds one dictionary's rows or failure among the results of a wider search, by comparing
 * pointers, and words the failure messages.
 */
#include "engine/dict/SearchResult.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

std::string cannotReadText(const char* path)
{
    // Only the file name is shown, without its folders; a null path gives an empty name.
    const QString name = QFileInfo(QFile::decodeName(path ? path : "")).fileName();
    return QCoreApplication::translate("Yomira", "cannot read %1").arg(name).toStdString();
}

} // namespace

SearchResult SearchResult::emptyList()
{
    SearchResult result;
    result.rows = std::make_unique<CResults>();
    return result;
}

const CResults* RequestResults::rowsOf(const CDict* dict) const
{
    if (!dict)
        return nullptr;
    for (const DictSearchResult& part : dicts) {
        // A dictionary listed with an empty row list gives null too, so a non-null result has at
        // least one row; failureOf tells whether null came from a failure.
        if (part.dict == dict)
            return part.result.hasRows() ? part.result.rows.get() : nullptr;
    }
    return nullptr;
}

bool RequestResults::hasRowsOf(const CDict* dict) const
{
    return rowsOf(dict) != nullptr;
}

const QString* RequestResults::failureOf(const CDict* dict) const
{
    for (const DictFailure& failure : failures) {
        if (failure.dict == dict)
            return &failure.reason;
    }
    return nullptr;
}

QString DictFailure::text() const
{
    return QCoreApplication::translate("Yomira", "could not be searched: %1").arg(reason);
}

DictReadError::DictReadError(const char* path)
    : std::runtime_error(cannotReadText(path))
{
}
