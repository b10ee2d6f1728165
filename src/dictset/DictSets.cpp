/*
 * Keeps the named sets as one map in the preferences and works out which dictionaries a set would
 * leave active. Changing a set reads the whole map, edits that copy and writes it back; nothing is
 * cached here, so each call sees the preference as it stands.
 */
#include "dictset/DictSets.h"

#include <string>

#include "dictset/DictOwner.h"
#include "dictset/LineList.h"
#include "util/process/Defaults.h"

namespace DictSets {

namespace {

QString preferenceKey()
{
    return QString::fromLatin1(kPreferenceKey);
}

// Earlier versions stored the startup set under its name in the interface's language.
const QStringList& translatedStartupSetKeys()
{
    static const QStringList keys { QStringLiteral("起動時のセット"),
        QStringLiteral("Набор при запуске") };
    return keys;
}

std::optional<QByteArray> bytesOf(const QVariant& value)
{
    // The type is tested first because toByteArray would also convert a string, which does not
    // count as a set.
    if (value.typeId() != QMetaType::QByteArray || value.toByteArray().isEmpty())
        return std::nullopt;
    return value.toByteArray();
}

} // namespace

QVariantMap all()
{
    const QVariant stored = defaultsObjectForKey(preferenceKey());
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    return stored.toMap();
}

void storeAll(const QVariantMap& sets)
{
    defaultsSetObjectForKey(sets, preferenceKey());
}

bool exists()
{
    return defaultsObjectForKey(preferenceKey()).typeId() == QMetaType::QVariantMap;
}

QStringList names()
{
    QStringList found;
    const QVariantMap sets = all();
    for (auto it = sets.constBegin(); it != sets.constEnd(); ++it) {
        if (bytesOf(it.value()))
            found.append(it.key());
    }
    return found;
}

std::optional<QByteArray> data(const QString& name)
{
    return bytesOf(all().value(name));
}

std::optional<QByteArray> dataAtIndex(int index)
{
    const QVariantMap sets = all();
    // The index counts keys without data too, so it can differ from a position in names(): with A
    // empty and B filled, names() has B at 0 while B's bytes are at index 1.
    if (index < 0 || index >= sets.size())
        return std::nullopt;
    return bytesOf(std::next(sets.constBegin(), index).value());
}

void store(const QString& name, const QByteArray& statusList)
{
    QVariantMap sets = all();
    sets.insert(name, statusList);
    storeAll(sets);
}

void remove(const QString& name)
{
    // Writes only when a key was really removed, so an unknown name does not create the preference
    // and turn exists() true.
    QVariantMap sets = all();
    if (sets.remove(name) > 0)
        storeAll(sets);
}

void storeStartupSet(const QByteArray& statusList)
{
    QVariantMap sets = all();
    for (const QString& translated : translatedStartupSetKeys())
        sets.remove(translated);
    sets.insert(QString::fromLatin1(kStartupSetKey), statusList);
    storeAll(sets);
}

std::vector<const CZDict*> dictsOfSet(const CDictOwner& owner, const QByteArray& statusList)
{
    const int count = owner.Count();
    std::vector<char> active(static_cast<size_t>(count));
    for (int index = 0; index < count; ++index)
        active[static_cast<size_t>(index)] = owner.IsActive(index) ? 1 : 0;

    std::string text = statusList.toStdString();
    CLineList lines(&text);
    char name[CLineList::kLineSize];
    long flag = 0;
    int applied = 0;
    // A name the owner lacks is skipped without counting. A repeated name counts each time and its
    // last line read wins: with two dictionaries, the lines "edict 1" and "edict 0" end the loop
    // with edict off.
    while (applied < count && lines.ReadLine(name, &flag)) {
        const int found = owner.IndexOfName(name);
        if (found < 0 || found >= count)
            continue;
        active[static_cast<size_t>(found)] = flag != 0 ? 1 : 0;
        ++applied;
    }

    std::vector<const CZDict*> dicts;
    for (int index = 0; index < count; ++index) {
        if (active[static_cast<size_t>(index)] == 0)
            continue;
        if (const CZDict* dict = owner.GetDict(index))
            dicts.push_back(dict);
    }
    return dicts;
}

} // namespace DictSets
