#pragma once

// One EPWING or EB book, read through the EB library: binds the book folder (the folder of
// its catalog), lists its subbooks, selects one, searches its indexes and reads its headings
// and entry text into attributed text.
//
//   EBook book;
//   if (book.bind(path) && book.selectSubbook(0))
//       for (const DictionaryElement& element : book.search(u"食べる"_s, EBook::kWordSearch, 11))
//           if (element.isHeading()) book.getEntry(element.anchor());
//
// Every book takes a number of its own (1, 2, 3 ... in order of creation, never reused in a
// run); the locations it produces carry it, so a link finds its book again. Any thread may
// search and read a book: the library's positions in it move inside one hold of the library
// lock per operation (see holdLibrary).

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <eb/eb.h>
#include <eb/font.h>
#include <eb/text.h>

#include "formats/epwing/DictionaryElement.h"
#include "formats/epwing/EBookContainer.h"

class EBook {
public:
    static constexpr uint8_t kWordSearch = 0;
    static constexpr uint8_t kEndWordSearch = 1;
    static constexpr uint8_t kKeywordSearch = 2;
    static constexpr uint8_t kExactWordSearch = 3;

    EBook();
    ~EBook();
    EBook(const EBook&) = delete;
    EBook& operator=(const EBook&) = delete;

    // Takes (true) or drops (false) a use of the EB library: the first use initialises it,
    // dropping the last finalises it. Every book holds one use.
    static void initializeLibrary(bool take);
    // The uses held now.
    static int libraryUses();
    // The EB library is built without thread support and keeps process-wide caches (the index
    // page the last search read, the last decompressed slice of a compressed file), so every
    // call into it, for any book, is made in this hold. An operation that spans calls (a search
    // and its hit list, a seek and its read) keeps one hold throughout, so a book's positions
    // never interleave between threads. Recursive: the reading hooks read gaiji and graphics.
    [[nodiscard]] static std::unique_lock<std::recursive_mutex> holdLibrary();

    // Binds the book folder and lists its subbooks.
    bool bind(const QString& path);
    int32_t subbookNum() const { return mSubbookNum; }
    // Selects the subbook at the index (0 to subbookNum() - 1) when it offers word or multi
    // search; after a failure no subbook is selected.
    bool selectSubbook(int index);
    // The library's record of the selected subbook; null when none is selected.
    const EB_Subbook* activeSubbook() const;
    EB_Book* book() { return &mBook; }
    int32_t ebookNumber() const { return mEBookNumber; }
    // The built-in gaiji table its path names (0 none, 1 to 8).
    int32_t gaijiTable() const { return mEGaijiTableID; }
    void closeBook();

    // Title of the selected subbook; a null string when there is none.
    QString stringSubbookTitle() const;
    // Directory name of the selected subbook (at most 8 characters); null when none.
    QString directoryName() const;
    // The display name when one is set, else the subbook title.
    QString tagName() const;
    // An empty string keeps the display name.
    void setTagName(const QString& name);
    // Where the copyright notice lies, when the subbook has one.
    std::optional<EB_Position> copyright();

    // Title element and hits of a word (0), end-word (1), keyword (2) or exact-word (3: the
    // whole word, as the book's word index folds it) search, at most max elements in all; empty
    // when nothing is found, the method is unknown or the query has characters EUC-JP lacks.
    QList<DictionaryElement> search(const QString& query, uint8_t method, int32_t max);
    // The keyword search of the key (EUC-JP, NUL-terminated), split at ASCII spaces in place;
    // the library's result code.
    EB_Error_Code searchKeyword(QByteArray& key);
    // True when an element's anchor has the position's page and offset.
    static bool isDuplicate(const EB_Position& position, const QList<DictionaryElement>& list);

    // The heading at the position; empty after a failed seek.
    AttributedText stringHeading(const EB_Position& position);
    // The text from the current text position.
    AttributedText readTextWithCode(bool showCode, EBookReadMode mode);
    // The text at the location (its book number is not consulted).
    AttributedText stringContent(
        EBLocation location, bool showCode, EBookReadMode mode = EBookReadMode::fromSwitches());
    AttributedText getEntry(
        EBLocation location, EBookReadMode mode = EBookReadMode::fromSwitches());
    // The text at the location followed by the next text piece when there is one; nothing
    // when the location cannot be sought.
    std::optional<AttributedText> getEntry2(
        EBLocation location, EBookReadMode mode = EBookReadMode::fromSwitches());
    // The characters of the entry at the hit's text, without one leading space.
    QString getPlainTextForHit(const EB_Hit& hit);

    // --- Media (EBookMedia.cpp) ---
    // Media reads larger than this fail: a broken book must not fill the memory.
    static constexpr qsizetype kMaxMediaBytes = 64 * 1024 * 1024;
    // The WAVE data between the two locations; nothing on failure.
    std::optional<QByteArray> soundFrom(EBLocation start, EBLocation end);
    // The graphic at the location: type 0 colour (BMP or JPEG as stored), 1 monochrome (BMP,
    // read from the text when the book has no graphic file); nothing on failure.
    std::optional<QByteArray> imageAt(EBLocation location, int type, SSize size);
    // Takes the gaiji font codes of the selected subbook: small the 16-dot font, large the
    // largest one the subbook has.
    void setFontSize();
    int32_t smallFontType() const { return mSmallFontType; }
    int32_t largeFontType() const { return mLargeFontType; }
    // The glyph of the gaiji as BMP: kind 0 narrow, 1 wide; the small font when small is set,
    // else the large one. Nothing when the book has no such glyph.
    std::optional<QByteArray> fontImageWithCode(int code, int kind, bool small);

    // --- Gaiji strings (EBookGaiji.cpp) ---
    // Decimal code -> the string shown for the gaiji; "?" stands for none.
    using GaijiDictionary = QHash<QString, QString>;
    // The string of the gaiji of the kind (0 narrow, 1 wide); "?" when none is known.
    QString stringWithCode(int code, int kind) const;
    // A dictionary holding "?" under every gaiji of the kind's 16-dot font.
    void createFontTable(int kind);
    void createFontTableAll();
    void setFontDictionary(const GaijiDictionary& dictionary, int kind);
    const std::optional<GaijiDictionary>& getFontDictionary(int kind) const;
    // <gaiji folder>/<directory name>, when the gaiji folder exists.
    std::optional<QString> gaijiPath() const;
    // Reads the subbook's gaiji property list (the path given, else gaijiPath(), else the
    // resource folder's file of the directory name); without one, the dictionaries come from
    // the book's fonts.
    void loadPrefFromFile(const std::optional<QString>& path);
    // Items 0 and 1 become the narrow and wide dictionaries when there are two; item 2's
    // "DictionaryTagName" the display name when there are three.
    void loadPrefFromArray(const QList<GaijiDictionary>& array);

private:
    bool hasSubbook() const { return mActiveSubbook >= 0; }
    void appendHits(QList<DictionaryElement>& list, int32_t max);

    EB_Book mBook;
    EB_Appendix mAppendix;
    EB_Hookset mTextHookset;
    EB_Hookset mHeadingHookset;
    int32_t mSubbookNum = 0;
    std::array<EB_Subbook_Code, EB_MAX_SUBBOOKS> mSubbook {};
    int32_t mActiveSubbook = -1;
    std::unique_ptr<EBookContainer> mPlainContainer;
    QString mTagName;
    int32_t mEBookNumber;
    int32_t mEGaijiTableID = 0;
    std::optional<GaijiDictionary> mNarrowFontDic;
    std::optional<GaijiDictionary> mWideFontDic;
    int32_t mSmallFontType = EB_FONT_16;
    int32_t mLargeFontType = EB_FONT_16;
};

// The gaiji folder: the folder "epwing:gaijidict" names when it is one, else the resource
// folder's "gaijidict".
QString gaijiFolder();

// The array of string dictionaries of a property-list file (array, dict, key and string
// elements); nothing when the file cannot be read as such an array.
std::optional<QList<EBook::GaijiDictionary>> readGaijiPropertyList(const QString& path);

// The first chunk of a WAVE read as it goes into the data: when the book's data carries its
// own "fmt " chunk behind the 44-byte header the library writes, only "RIFF", the size and
// "WAVE" of that header stay in front of it.
QByteArray repairedWaveStart(const QByteArray& firstChunk);

// Appends the gaiji to the read: its own string, else (gaiji as text) the built-in table's,
// else its glyph image, else "[🔴<code>]". True when a string or an image was appended.
bool appendGaiji(EBookContainer& container, unsigned int code, bool narrow);
// Appends the glyph image of the gaiji as an object character carrying its BMP under
// "imageData"; the views show it at the text size. True when it appended.
bool appendGaijiImage(unsigned int code, EBookContainer& container, bool narrow);

// The built-in gaiji table of a book path: 1 daijisen, 6 daijiten_v5, 2 daijirin, 3 chujiten,
// 4 genius, 5 kojien (or 広辞苑第), 7 meikyou, 8 meikyojj, tested in this order ignoring
// case; 0 for any other path.
int32_t gaijiTableForPath(const QString& path);
