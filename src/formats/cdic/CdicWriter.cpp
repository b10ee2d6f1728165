/*
 * Writes a dictionary file from headword and article pairs: a text catalog followed directly by
 * the records in search key order. Keys are made with the options' language and ignored
 * characters, and sparse samples of them become the catalog's index. Data and index are built
 * together in memory, then written through a QSaveFile.
 */
#include "formats/cdic/CdicWriter.h"

#include <algorithm>

#include <QSaveFile>

#include "japanese/SearchKeys.h"
#include "util/files/ReplacementFile.h"

namespace {

std::string searchKeyOf(const std::string& headword, const CdicOptions& options)
{
    char key[257];
    const int64_t length = makeSearchKey(headword.data(), static_cast<int64_t>(headword.size()),
        options.searchLanguage, options.ignoreChars.c_str(), key, 256, nullptr);
    return std::string(key, static_cast<size_t>(std::max<int64_t>(length, 0)));
}

} // namespace

bool writeCdicFile(std::vector<std::pair<std::string, std::string>> entries,
    const CdicOptions& options, const char* path, std::string* error)
{
    std::vector<std::pair<std::string, size_t>> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order.emplace_back(searchKeyOf(entries[i].first, options), i);
    // HasWord stops reading once a key lies past the wanted one, so the records must be in key
    // order. Entries with equal keys keep their input order.
    std::stable_sort(
        order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string data;
    std::string index;
    long sinceSample = options.sampleDistance;
    long recordNumber = 0;
    for (const auto& [key, i] : order) {
        const auto& [headword, article] = entries[i];
        ++recordNumber;
        // The sample's word is the key's first blank-free token.
        const std::string word = key.substr(0, key.find_first_of(" \x1B"));
        // With a distance of 100 and records of 60 bytes, records 1 and 3 are sampled, at offsets
        // 0 and 120. An empty word gives no sample, and the next record is tried.
        if (sinceSample >= options.sampleDistance && word.size() >= 1) {
            index += word + "\x1Bn" + std::to_string(data.size()) + " "
                + std::to_string(recordNumber)
                + "\x1B"
                  "0";
            sinceSample = 0;
        }
        const size_t before = data.size();
        if (options.brace)
            data += headword + "\n" + article + '\0';
        else
            data += headword + "\t" + article + "\n";
        sinceSample += static_cast<long>(data.size() - before);
    }
    // The catalog comes last because it needs the data size and the index. Sample offsets count
    // from the start of the data, so the catalog's own length does not affect them.
    std::string catalog = "dict-lines=" + std::to_string(entries.size()) + "\n";
    catalog += "encoding=" + options.encoding + "\n";
    catalog += "language=" + options.language + "\n";
    if (!options.ignoreChars.empty())
        catalog += "search-ignore-chars=" + options.ignoreChars + "\n";
    catalog += "dict-size=" + std::to_string(data.size()) + "\n";
    catalog += "index=" + index + "\n";

    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(catalog.data(), static_cast<qint64>(catalog.size())) < 0
        || file.write(data.data(), static_cast<qint64>(data.size())) < 0 || !commitSaveFile(file)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    return true;
}
