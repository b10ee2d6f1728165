#include "util/text/FinderCompare.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>

#include "util/text/StringUtils.h"

namespace {

// Collators are not thread-safe to share; each thread keeps its own. The C locale has no
// collation rules (Qt compares it code unit by code unit, digits too), so it falls back to
// English ones.
const QCollator& finderCollator()
{
    thread_local const QCollator collator = [] {
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator made(locale);
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setIgnorePunctuation(false);
        return made;
    }();
    return collator;
}

} // namespace

namespace FinderCompare {

int finderCompare(const QString& text, const QString& other)
{
    return finderCollator().compare(text, other);
}

int finderCompare(const QString& text, const QString& other, int options)
{
    if (other.size() >= text.size()) {
        if (options == 1)
            return finderCollator().compare(
                QStringView(text), QStringView(other).first(text.size()));
        if (options == 2)
            return finderCollator().compare(
                QStringView(text), QStringView(other).last(text.size()));
    }
    return finderCompare(text, other);
}

int finderCompareLastComponent(const QString& path, const QString& otherPath)
{
    return finderCompare(Utils::lastPathComponent(path), Utils::lastPathComponent(otherPath));
}

} // namespace FinderCompare
