#pragma once

// The named dictionary sets the user saved: the preference "dictSet", one map of set name to
// the bytes of a status list ("edict\t1\nkanjidic\t0\n", no terminating zero). The map's key
// order is the sets' order; the main window's set controls, its search-scope selector and the
// plug-in's look-ups all read this one store. Values that are not bytes, or are empty, count
// as no set.
//
//   DictSets::store(u"Reading"_s, "edict\t1\nkanjidic\t0\n");
//   DictSets::data(u"Reading"_s);          // -> those bytes
//   DictSets::dictsOfSet(owner, *data);    // -> edict and every other active one but kanjidic

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class CDictOwner;
class CZDict;

namespace DictSets {

inline constexpr char kPreferenceKey[] = "dictSet";
// The key of the startup set whatever the interface's language; windows show it translated.
inline constexpr char kStartupSetKey[] = "Startup set";

// The stored map; empty when the preference is absent or is no map.
QVariantMap all();
// Writes the map back whole.
void storeAll(const QVariantMap& sets);
// Whether the preference exists at all (a new user has none).
bool exists();
// The set names in key order, sets without data left out.
QStringList names();
// The set's bytes; none for a name without data.
std::optional<QByteArray> data(const QString& name);
// The bytes of the set at that position of the key order (all keys counted); none past the
// end or for a value without data.
std::optional<QByteArray> dataAtIndex(int index);
// Stores or replaces one set.
void store(const QString& name, const QByteArray& statusList);
// Removes one set; nothing for a name not stored.
void remove(const QString& name);
// Stores the startup set under kStartupSetKey and drops the copies that earlier versions kept
// under the Japanese or Russian translation of that key, so one startup set remains.
void storeStartupSet(const QByteArray& statusList);

// The dictionaries that loading the status list would leave active, in list order, without
// changing any flag: a dictionary named in the list takes its line's flag, any other keeps its
// own. Lines are read as the owner loads them (up to an empty line, at most one applied line
// per dictionary).
std::vector<const CZDict*> dictsOfSet(const CDictOwner& owner, const QByteArray& statusList);

} // namespace DictSets
