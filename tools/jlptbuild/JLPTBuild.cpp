// yomira-jlpt-build SOURCE.tsv [FOLDER] [--edict EDICT]
//
// Builds the JLPT data files "jlpt_dtc" and "jlpt_je" into FOLDER (by default the data folder,
// where the program reads them before its own) from a level/word/reading list, with each
// word's meaning from an EDICT file when one is given. A malformed list (exit status 2) or a
// failure leaves the files that were there as they were.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QSet>
#include <QTemporaryDir>

#include "EdictMeanings.h"
#include "VocabularySource.h"
#include "japanese/EncodingConversion.h"
#include "japanese/EncodingTable.h"
#include "japanese/TextConverter.h"
#include "study/jlpt/JLPTDataFormat.h"
#include "study/jlpt/JLPTDataTools.h"
#include "study/jlpt/JLPTResources.h"
#include "util/files/DataFolder.h"
#include "util/files/ReplacementFile.h"

namespace {

constexpr char kTool[] = "yomira-jlpt-build";
// Also the status for wrong arguments; later failures, an unreadable EDICT file among them, end
// with kFailure.
constexpr int kBadInput = 2;
constexpr int kFailure = 1;

struct Arguments {
    std::string source;
    std::string folder;
    std::string edict;
};

// The option may stand before, between or after the positional arguments. A trailing "--edict"
// without a value falls through to the '-' test and is refused, and so is a missing folder when
// gDataFolder is empty as well.
std::optional<Arguments> parseArguments(int argc, char** argv)
{
    Arguments arguments;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--edict" && i + 1 < argc)
            arguments.edict = argv[++i];
        else if (argument.starts_with('-'))
            return std::nullopt;
        else
            positional.push_back(argument);
    }
    if (positional.empty() || positional.size() > 2)
        return std::nullopt;
    arguments.source = positional[0];
    arguments.folder = positional.size() > 1 ? positional[1] : gDataFolder;
    if (arguments.folder.empty())
        return std::nullopt;
    return arguments;
}

// The meaning's bytes: a character Shift_JIS X0213 lacks becomes '?'.
QByteArray sjisMeaning(const QString& meaning)
{
    // The first call has no buffer and only measures; the second fills the buffer. The extra byte
    // means that the buffer exists even for an empty meaning, and truncating to the reported
    // length removes it.
    int64_t length = 0;
    cfStringToBytes(meaning, nullptr, 0, Encoding::ShiftJISX0213, &length);
    QByteArray bytes(static_cast<qsizetype>(length) + 1, '\0');
    cfStringToBytes(meaning, bytes.data(), bytes.size(), Encoding::ShiftJISX0213, &length);
    bytes.truncate(static_cast<qsizetype>(length));
    return bytes;
}

// The first entry with one of the word's headwords and readings; for a word written in kana,
// else the entry read so. Empty when none matches.
QString meaningOf(const EdictMeanings& edict, const VocabularyWord& word)
{
    // All pairs of headword and reading are tried before any fallback, in the order the forms are
    // listed. An entry whose meaning is empty counts as no match, and the search goes on.
    for (const QString& headword : word.wordForms())
        for (const QString& reading : word.readingForms())
            if (QString meaning = edict.meaningOf(headword, reading); !meaning.isEmpty())
                return meaning;
    // Limited to kana words: a reading alone would give a word written in kanji the meaning of
    // some other word that sounds the same.
    if (word.writtenInKana())
        for (const QString& kana : word.wordForms())
            if (QString meaning = edict.kanaMeaningOf(kana); !meaning.isEmpty())
                return meaning;
    return {};
}

// Reports a failure itself, so callers only need to return a status.
bool writeInto(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::string error;
    if (replaceFileWith(path.string(), std::string_view(bytes.constData(), bytes.size()), &error))
        return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", kTool, path.c_str(), error.c_str());
    return false;
}

} // namespace

// Reads the list, looks up meanings, builds the data file in a temporary folder and reads it back.
// The target folder is touched only after the built file's trailer has been read, so errors up to
// that point leave it alone.
int main(int argc, char** argv)
{
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::fprintf(stderr, "usage: %s SOURCE.tsv [FOLDER] [--edict EDICT]\n", kTool);
        return kBadInput;
    }
    auto read = readVocabulary(arguments->source);
    if (const auto* error = std::get_if<VocabularyError>(&read)) {
        std::fprintf(stderr, "%s: %s:%d: %s%s%s\n", kTool, arguments->source.c_str(), error->line,
            qPrintable(error->reason), error->text.isEmpty() ? "" : ": ", qPrintable(error->text));
        return kBadInput;
    }
    const std::vector<VocabularyWord>& words = std::get<std::vector<VocabularyWord>>(read);

    std::optional<EdictMeanings> edict;
    if (!arguments->edict.empty()) {
        // Only the written forms are collected. EdictMeanings::read compares them with readings
        // too, which is how kana words reach entries under kanji headwords.
        QSet<QString> forms;
        for (const VocabularyWord& word : words)
            for (const QString& form : word.wordForms())
                forms.insert(form);
        edict = EdictMeanings::read(arguments->edict, forms);
        if (!edict) {
            std::fprintf(stderr, "%s: cannot read %s\n", kTool, arguments->edict.c_str());
            return kFailure;
        }
    }

    // The source list of the data-file build: level, word, reading, the list's level, meaning.
    QByteArray sourceList = "level\tword\treading\tlevel\tmeaning\t\r\n";
    int withMeaning = 0;
    for (const VocabularyWord& word : words) {
        const QString meaning = edict ? meaningOf(*edict, word) : QString();
        withMeaning += meaning.isEmpty() ? 0 : 1;
        // A word without a meaning, as all are when no EDICT file is given, keeps an empty last
        // column, so each row has as many tabs as the heading.
        sourceList += QByteArray::number(word.jlptLevel) + '\t'
            + *encodeCompletely(
                word.word + u'\t' + word.reading + u'\t' + word.level, Encoding::ShiftJISX0213)
            + '\t' + sjisMeaning(meaning) + "\t\r\n";
    }
    // The folder is deleted when this object goes out of scope, so it has to live until the built
    // file has been read.
    const QTemporaryDir work;
    const std::string sourcePath
        = (std::filesystem::path(work.path().toStdString()) / "source.txt").string();
    // The order of the tests matters: nothing is written before the folder is known to exist, and
    // the build runs only on a complete source file.
    if (!work.isValid() || !writeInto(sourcePath, sourceList)
        || buildJLPTDataFile(sourcePath.c_str()) < 0) {
        std::fprintf(
            stderr, "%s: cannot build the data file from %s\n", kTool, arguments->source.c_str());
        return kFailure;
    }
    // The build is given only the source's path; its result is looked for in the same folder under
    // the fixed plain name. If it cannot be opened, dataFile stays empty and the trailer test
    // below reports it.
    QFile built(work.filePath(QString::fromLatin1(kJLPTPlainDataFileName)));
    std::optional<QByteArray> dataFile;
    if (built.open(QIODevice::ReadOnly))
        dataFile = built.readAll();
    const std::optional<JLPTTrailer> trailer = dataFile ? readTrailer(*dataFile) : std::nullopt;
    if (!trailer) {
        std::fprintf(stderr, "%s: the data file built from %s cannot be read\n", kTool,
            arguments->source.c_str());
        return kFailure;
    }
    // Changes the bytes in place, so it comes after the trailer was read from the plain form and
    // before the file is written.
    permuteHead(*dataFile);

    QByteArray recordings;
    // Each word gets its own index as its line: three words give 0, 1 and 2.
    for (int32_t word = 0; word < trailer->wordCount; ++word)
        recordings += QByteArray::number(word) + '\n';
    const std::filesystem::path folder(arguments->folder);
    std::error_code folderError;
    // The error code keeps this call from throwing and is not examined: if the folder could not be
    // made, the write below fails and prints the reason.
    std::filesystem::create_directories(folder, folderError);
    if (!writeInto(folder / kJLPTRecordingsFileName, recordings)
        || !writeInto(folder / kJLPTDataFileName, *dataFile))
        return kFailure;
    // Indexed by level minus 1, so counts[3] is JLPT 4 and is printed first. The percentage is
    // guarded against a file of no words; 50 meanings for 200 words print as 25.0.
    const auto& counts = trailer->levelCounts;
    std::printf(
        "%s: %d words in JLPT 4 .. 1: %d / %d / %d / %d; %d (%.1f %%) with a meaning from EDICT\n",
        (folder / kJLPTDataFileName).c_str(), trailer->wordCount, counts[3], counts[2], counts[1],
        counts[0], withMeaning,
        trailer->wordCount > 0 ? 100.0 * withMeaning / trailer->wordCount : 0.0);
    return 0;
}
