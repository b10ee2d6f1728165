/*
 * Rewrites Japanese text between scripts along two paths. The direct one, transformed(), runs the
 * whole text through one ICU transform; the other, transformEachPiece(), first has MeCab cut the
 * text and swap words for their katakana readings, then transforms piece by piece. Both use state
 * built on first use: transliterators, a tagger and a lattice for each thread, and one MeCab model
 * for the process. Each parse reuses the thread's lattice, so its nodes must be read before the
 * next parse and while the UTF-8 buffer they point into is alive.
 */
#include "japanese/Transliteration.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include <QByteArray>
#include <QLoggingCategory>

#include <mecab.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

Q_LOGGING_CATEGORY(lcTransliteration, "yomira.japanese.transliteration")

constexpr char kKatakanaLatin[] = "Katakana-Latin";
constexpr char kKatakanaHiragana[] = "Katakana-Hiragana";
constexpr int kReadingField = 7; // ipadic: the katakana reading is the eighth feature

// ---- ICU ----

icu::UnicodeString toIcu(const QString& text)
{
    // ICU copies the units and counts them in 32 bits, hence the cast.
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    // The explicit length matters because ICU's buffer need not end in a NUL.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// This thread's transliterator for the transform and direction; null when ICU refuses it.
const icu::Transliterator* transliterator(const char* transform, bool reverse)
{
    // The key owns its string, so lookups compare the transform's text and not the pointer. Being
    // per thread, the cache needs no lock.
    thread_local std::map<std::pair<std::string, bool>, std::unique_ptr<icu::Transliterator>> cache;
    // A new slot starts as null and stays null if ICU refuses the transform, so a refusal is
    // logged once per thread and later calls get null straight from the cache.
    auto [slot, inserted] = cache.try_emplace({ transform, reverse });
    if (inserted) {
        UErrorCode status = U_ZERO_ERROR;
        slot->second.reset(
            icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(transform),
                reverse ? UTRANS_REVERSE : UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            qCWarning(lcTransliteration)
                << "ICU has no transform" << transform << u_errorName(status);
            slot->second.reset();
        }
    }
    // The cache keeps ownership; the pointer is good until the thread ends and must not be deleted
    // or handed to another thread.
    return slot->second.get();
}

std::optional<QString> transformed(const QString& text, const char* transform, bool reverse)
{
    const icu::Transliterator* engine = transliterator(transform, reverse);
    if (engine == nullptr)
        return std::nullopt;
    icu::UnicodeString buffer = toIcu(text);
    // Rewrites the buffer in place, and its length may change: one kana can become several Latin
    // letters.
    engine->transliterate(buffer);
    return fromIcu(buffer);
}

// ---- MeCab ----

// The process's one model; null when MeCab finds no dictionary.
MeCab::Model* mecabModel()
{
    // Initialised once even when several threads arrive together. A null result is kept too, so a
    // missing dictionary is neither searched for nor logged again.
    static const std::unique_ptr<MeCab::Model> model = [] {
        std::unique_ptr<MeCab::Model> created(MeCab::createModel(""));
        if (!created) {
            qCWarning(lcTransliteration)
                << "MeCab has no dictionary; text is transliterated without word readings:"
                << MeCab::getLastError();
        }
        return created;
    }();
    return model.get();
}

// The tagger parses into the lattice, and both come from the shared model, which has to outlive
// them. On the main thread it does, as thread_local objects are destroyed before statics.
struct MecabSession {
    std::unique_ptr<MeCab::Tagger> tagger;
    std::unique_ptr<MeCab::Lattice> lattice;
};

// This thread's tagger and lattice over the shared model; both null without a model.
MecabSession& mecabSession()
{
    thread_local MecabSession session = [] {
        MecabSession created;
        if (MeCab::Model* model = mecabModel()) {
            created.tagger.reset(model->createTagger());
            created.lattice.reset(model->createLattice());
        }
        return created;
    }();
    return session;
}

QString readingField(const char* feature)
{
    const QList<QByteArray> fields = QByteArray(feature).split(',');
    // Index 7 needs at least eight fields, and words unknown to the dictionary may have fewer. For
    // 東京 the features 名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー give トウキョウ; an empty result tells the
    // caller to use the word as written.
    if (fields.size() <= kReadingField || fields[kReadingField] == "*")
        return {};
    return QString::fromUtf8(fields[kReadingField]);
}

// The text cut into words, each as its katakana reading or, without one, as written; the
// blanks MeCab skips between words stay as written. Without MeCab the text is one piece.
// The thread's lattice holding the parsed text, which must outlive its use; null without MeCab
// or when it cannot parse.
const MeCab::Lattice* parsedLattice(const QByteArray& utf8)
{
    MecabSession& session = mecabSession();
    if (!session.tagger || !session.lattice)
        return nullptr;
    // The lattice keeps a pointer to these bytes instead of a copy, so callers hold the QByteArray
    // in a named variable while they walk the nodes.
    session.lattice->set_sentence(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!session.tagger->parse(session.lattice.get())) {
        qCWarning(lcTransliteration) << "MeCab cannot parse the text:" << session.lattice->what();
        return nullptr;
    }
    return session.lattice.get();
}

QStringList readingPieces(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const MeCab::Lattice* lattice = parsedLattice(utf8);
    if (!lattice)
        return { text };
    QStringList pieces;
    const char* written = utf8.constData(); // end of the text handed out so far
    for (const MeCab::Node* node = lattice->bos_node(); node != nullptr; node = node->next) {
        // The begin and end markers carry no text.
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        // A node's surface starts after any blanks, so a gap shows up as a pointer difference: in
        // "東京 駅" the first word ends at byte 6 and the second starts at 7, which yields the piece
        // " ".
        if (node->surface > written)
            pieces.append(QString::fromUtf8(written, node->surface - written));
        QString reading = readingField(node->feature);
        if (reading.isEmpty())
            reading = QString::fromUtf8(node->surface, node->length);
        pieces.append(reading);
        written = node->surface + node->length;
    }
    const char* end = utf8.constData() + utf8.size();
    // Blanks after the last word belong to no word node and are added here.
    if (end > written)
        pieces.append(QString::fromUtf8(written, end - written));
    return pieces;
}

// The words MeCab cuts, as written; without MeCab the text is one piece.
QStringList surfacePieces(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const MeCab::Lattice* lattice = parsedLattice(utf8);
    if (!lattice)
        return { text };
    QStringList pieces;
    for (const MeCab::Node* node = lattice->bos_node(); node != nullptr; node = node->next) {
        if (node->stat != MECAB_BOS_NODE && node->stat != MECAB_EOS_NODE && node->length > 0)
            pieces.append(QString::fromUtf8(node->surface, node->length));
    }
    // Empty when the lattice holds no words, whereas without MeCab the list has one entry, the
    // text itself.
    return pieces;
}

QString transformEachPiece(const QString& text, const char* transform)
{
    QString result;
    // Each piece is transformed alone, so ICU's context rules do not reach across a word boundary.
    // A piece ICU cannot transform is added as its reading, not as originally written.
    for (const QString& piece : readingPieces(text))
        result += transformed(piece, transform, false).value_or(piece);
    return result;
}

} // namespace

QStringList japaneseWordSurfaces(const QString& text)
{
    return surfacePieces(text);
}

QString transliterateToRomaji(const QString& text)
{
    return transformEachPiece(text, kKatakanaLatin);
}

std::optional<QString> hiraganaTransliteration(const QString& text)
{
    // Checked first because transformEachPiece hides a refusal by returning the pieces
    // untransformed. The transliterator is cached, so the check costs little.
    if (transliterator(kKatakanaHiragana, false) == nullptr)
        return std::nullopt;
    return transformEachPiece(text, kKatakanaHiragana);
}

std::optional<QString> transliterateToHiragana(const QString& text)
{
    return transformed(text, Henkan::kTransformLatinHiragana, false);
}

namespace Henkan {

QString stringTransformWithTransform(const QString& text, const char* transform, bool reverse)
{
    // A refusal looks the same to the caller as text the transform leaves alone; transformed()
    // keeps the two apart.
    return transformed(text, transform, reverse).value_or(text);
}

QString stringToFullwidth(const QString& text)
{
    return stringTransformWithTransform(text, kTransformFullwidthHalfwidth, true);
}

QString stringToHalfwidth(const QString& text)
{
    return stringTransformWithTransform(text, kTransformFullwidthHalfwidth, false);
}

QString stringKatakanaToHiragana(const QString& text)
{
    // Cached apart from the forward direction, since the key includes the direction.
    return stringTransformWithTransform(text, kTransformHiraganaKatakana, true);
}

QString stringHiraganaToKatakana(const QString& text)
{
    return stringTransformWithTransform(text, kTransformHiraganaKatakana, false);
}

QString stringHiraganaToLatin(const QString& text)
{
    return stringTransformWithTransform(text, kTransformLatinHiragana, true);
}

// Differs from transliterateToHiragana in giving back the input, not nothing, when ICU refuses.
QString stringLatinToHiragana(const QString& text)
{
    return stringTransformWithTransform(text, kTransformLatinHiragana, false);
}

QString stringKatakanaToLatin(const QString& text)
{
    // No word readings are looked up here, unlike in transliterateToRomaji, so kanji are not read.
    return stringTransformWithTransform(text, kTransformLatinKatakana, true);
}

QString stringLatinToKatakana(const QString& text)
{
    return stringTransformWithTransform(text, kTransformLatinKatakana, false);
}

} // namespace Henkan
