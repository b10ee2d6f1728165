#pragma once

// What the dictionary export packs: which dictionaries each language-pair filter keeps, the
// files of a dictionary that go into the archive (or why none can), the size line, and the
// archive itself, written under a temporary name in its folder and renamed over the old one
// only when every item went in, so a failed export leaves an earlier archive whole.
//
//   exportArchiveName(1)              // "dicts-jr.zip" (the filter "Jp-Ru")
//   exportSizeText(1'000'000'000)     // "Size = 953.7 MB"
//   writeExportArchive("/data/dicts-jr.zip", { exportChoice("jr.txt", dict) });

#include <cstdint>
#include <optional>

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
// EDICT files, EPWING books, the kanji-list kind, and what ships with the program or the system
// rather than lives in a dictionaries folder (the JLPT vocabulary, the system's sort-key
// bundles) are never listed.
bool isListedForExport(int filter, const CZDict& dict);
// "Size = %.1f MB" up to 1,000,000,000 bytes, above that "Size = %.2f GB" (binary units,
// single precision): 1,000,000,001 -> "Size = 0.93 GB".
QString exportSizeText(int64_t bytes);
// The files and folders the archive takes for the dictionary, in order: a StarDict
// dictionary's whole folder when its file name holds its display name, else its data and
// index files with the ".ifo" and ".ctl" that exist; the user dictionary its saved file; a
// catalogued ".dic" its one file; any other kind its data file and ".idxn" index. Empty when
// the files are not there (a text dictionary never indexed).
QStringList exportItems(CZDict& dict);

// Why a chosen dictionary is not in the archive.
enum class ExportGap {
    Unlisted, // no longer in the dictionary list
    NeverSaved, // the user dictionary has no file yet
    FileMissing, // its data file is gone
    NotIndexed, // its index file is not there yet
};

// A chosen dictionary as the export takes it: the name the window shows and the items that
// carry it, or why there are none. The user dictionary goes as its file last saved, which
// leaves out the changes made since.
struct ExportChoice {
    QString name {};
    QStringList items {};
    std::optional<ExportGap> gap {}; // set when items is empty
    bool unsavedChangesLeftOut = false;
};
// The dictionary's choice (null: one no longer listed).
ExportChoice exportChoice(const QString& name, CZDict* dict);

struct ExportOutcome {
    bool written = false; // the archive holds every item and replaced the old one
    QString error; // why the archive could not be written, naming the file
    QList<ExportChoice> leftOut; // the chosen dictionaries that had nothing to add
    QStringList asLastSaved; // the names of those that went without their unsaved changes
};
// Packs the items of each chosen dictionary (at compression level 0, each under its last path
// component) into a new archive at the path. When an item cannot be added, nothing is written
// and the error names it; when no chosen dictionary has items (or none is chosen), nothing is
// written either. The old archive stays whenever nothing is written.
ExportOutcome writeExportArchive(const QString& archivePath, const QList<ExportChoice>& chosen);
