// Feeds arbitrary bytes as a word-list file, under the names that choose its readings (a tab
// table, a comma table, a pair list): each read gives rows of decoded text or a status.

#include "MemoryFile.h"
#include "study/WordListFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryFile tsv("words.tsv");
    static MemoryFile csv("words.csv");
    static MemoryFile pairs("Пары.txt");
    for (MemoryFile* file : { &tsv, &csv, &pairs }) {
        if (!file->write(data, size))
            return 0;
        readWordListFile(QString::fromStdString(file->path()), Encoding::DetectAutomatically);
    }
    readWordListFile(QString::fromStdString(tsv.path()), Encoding::EUCJP);
    return 0;
}
