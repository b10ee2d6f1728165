#pragma once

// What the dictionary export packs: which dictionaries each language-pair filter keeps, the
// files of a dictionary that go into the archive, the size line, and the archive itself,
// written under a temporary name in its folder and renamed over the old one only when it is
// complete, so an interrupted export leaves an earlier archive whole.
//
//   exportArchiveName(1)              // "dicts-jr.zip" (the filter "Jp-Ru")
//   exportSizeText(1'000'000'000)     // "Size = 953.7 MB"
//   writeExportArchive("/data/dicts-jr.zip", { { "/d/jr.txt", "/d/jr.txt.idxn" } });

#include <cstdint>

#include <QList>
#include <QString>
#include <QStringList>

class CZDict;

// The filters of the export window, in the order of its pop-up.
inline constexpr int kExportFilterCount = 7;

// "All", "Jp-Ru", "Jn-En", "Ru-En", "Ru-Ru", "En-En", "Ru_EU"; empty outside 0..6.
QString exportFilterTitle(int filter);
// "dicts-all.zip", "dicts-jr.zip", "dicts-je.zip", "dicts-re.zip", "dicts-rr.zip",
// "dicts-ee.zip", "dicts-eu.zip"; any index outside 1..6 gives "dicts-all.zip".
QString exportArchiveName(int filter);
// Whether the filter keeps the dictionary, by its languages (Ukrainian counts as Russian);
// EDICT files, EPWING books and the kanji-list kind are never listed.
bool isListedForExport(int filter, const CZDict& dict);
// "Size = %.1f MB" up to 1,000,000,000 bytes, above that "Size = %.2f GB" (binary units,
// single precision): 1,000,000,001 -> "Size = 0.93 GB".
QString exportSizeText(int64_t bytes);
// The files and folders the archive takes for the dictionary, in order: a StarDict
// dictionary's whole folder when its file name holds its display name, else its data and
// index files with the ".ifo" and ".ctl" that exist; any other kind its data file and ".idxn"
// index. Empty when the files are not there (a text dictionary never indexed).
QStringList exportItems(CZDict& dict);

struct ExportOutcome {
    bool written = false; // the archive holds at least one item and replaced the old one
    QString error; // why nothing was written, naming the file; empty when nothing was asked
};
// Packs the items of each chosen dictionary (at compression level 0, each under its last path
// component) into a new archive at the path. Items that fail are skipped; when none could be
// added the old archive stays. With no dictionary chosen an old archive is removed.
ExportOutcome writeExportArchive(const QString& archivePath, const QList<QStringList>& items);
