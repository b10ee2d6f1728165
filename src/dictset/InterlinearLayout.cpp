#include "dictset/InterlinearLayout.h"

#include <algorithm>

#include <QStringList>

#include "dictset/DictSetLogging.h"
#include "dictset/TextSegments.h"
#include "dictset/TranslationText.h"
#include "util/process/CancelToken.h"
#include "util/text/TextMeasure.h"
#include "util/text/UniChars.h"

namespace {

constexpr double kWordPoints = 14;
constexpr double kSmallPoints = 12;
// A row this much narrower than the widest is padded; closer ones are left alone.
constexpr int kPaddingTolerance = 4;
// Room kept free at the right of the frame.
constexpr int kFrameMargin = 70;
constexpr QChar kBlank = u' ';
constexpr QChar kLineEnd = u'\r';

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

double widthOf(const QString& text, const TextAttributes& attributes)
{
    return measureText(text, FontRole::Text, attributes.pointSize).width;
}

// Styled text with its width, measured piece by piece as it grows.
class MeasuredText {
public:
    void append(const QString& text, const TextAttributes& attributes)
    {
        if (text.isEmpty())
            return;
        mText.append(text, attributes);
        mWidth += widthOf(text, attributes);
    }
    void append(const MeasuredText& other)
    {
        mText.append(other.mText);
        mWidth += other.mWidth;
    }
    // Blanks until the text is no more than the tolerance narrower than width.
    void padTo(int width, const TextAttributes& attributes)
    {
        if (widthOf(QString(kBlank), attributes) <= 0)
            return;
        while (width > mWidth + kPaddingTolerance)
            append(QString(kBlank), attributes);
    }
    double width() const { return mWidth; }
    bool isEmpty() const { return mText.isEmpty(); }
    // The text ended by CR; this one emptied.
    AttributedText take(const TextAttributes& lineEndAttributes)
    {
        mText.append(QString(kLineEnd), lineEndAttributes);
        AttributedText taken = std::move(mText);
        mText = {};
        mWidth = 0;
        return taken;
    }

private:
    AttributedText mText;
    double mWidth = 0;
};

// What one word adds to each row.
struct Column {
    MeasuredText reading;
    MeasuredText word;
    MeasuredText gloss;
};

class Layout {
public:
    Layout(int frameWidth, const WordTranslator& translateWord)
        : mFrameWidth(frameWidth)
        , mTranslateWord(translateWord)
        , mAttributes(interlinearAttributes())
    {
        mResult.append(QString(kLineEnd));
    }

    // Consumes the segment word by word; cut is the character that ended it (0 for none).
    void consumeSegment(QString segment, QChar cut);
    void flush();
    bool wordRowIsEmpty() const { return mWords.isEmpty(); }
    AttributedText result() const { return mResult; }

private:
    // The column of the next word of the segment, which loses that word.
    Column nextWord(QString& segment);
    // The delimiter that ended a segment, in all three rows.
    void appendCut(Column& column, QChar cut) const;
    // Appends the column (on fresh rows when it would carry them past the frame), pads the
    // rows to the widest and flushes them once that passes the frame less the margin.
    void appendColumn(const Column& column);

    const int mFrameWidth;
    const WordTranslator& mTranslateWord;
    const InterlinearAttributes& mAttributes;
    AttributedText mResult;
    MeasuredText mReadings;
    MeasuredText mWords;
    MeasuredText mGlosses;
};

void Layout::consumeSegment(QString segment, QChar cut)
{
    const bool cutShown = !cut.isNull() && !isLineBreak(cut);
    // Delimiters in a row (「 after 。, a quote at the start) end empty segments: kept all the
    // same.
    if (segment.isEmpty() && cutShown) {
        Column column;
        appendCut(column, cut);
        appendColumn(column);
    }
    while (!segment.isEmpty()) {
        Column column = nextWord(segment);
        if (segment.isEmpty() && cutShown)
            appendCut(column, cut);
        appendColumn(column);
    }
}

Column Layout::nextWord(QString& segment)
{
    const bool firstIsKanji = isKanjiChar(segment[0].unicode());
    int fit = 0;
    std::optional<QString> line;
    if (firstIsKanji || segment.size() > 1) {
        line = mTranslateWord(segment, &fit);
        if (line)
            qCDebug(lcDictSet).noquote() << QStringLiteral("%1: %2").arg(segment, *line);
    }
    if (!line || (!firstIsKanji && fit < 2)) {
        line.reset();
        fit = 0;
    }
    std::optional<QString> reading;
    QString gloss;
    if (line) {
        const QStringList fields = line->split(u'\t');
        if (fields.size() > 1
            && (fields[1].size() > 1 || (fields[1].size() == 1 && fields[1] != kBlank)))
            reading = fields[1];
        // An entry without a gloss shows none (its fields are not a gloss).
        gloss = cutAtFirstDelimiter(fields.size() > 2 ? fields[2] : *line);
    }
    QChar particle;
    qsizetype wordLength = 1;
    if (fit > 0) {
        wordLength = std::min<qsizetype>(fit, segment.size());
        if (isParticleAfterKanji(segment, static_cast<int>(wordLength)))
            particle = segment[wordLength++];
    }
    const QString word = segment.left(wordLength);
    segment.remove(0, wordLength);
    if (!reading)
        reading = firstReadingOfWord(word);
    if (!particle.isNull())
        reading = reading ? *reading + particle + kBlank : QString(particle) + kBlank;

    Column column;
    if (reading && !reading->isEmpty()) {
        column.reading.append(*reading, mAttributes.reading);
        column.reading.append(QString(kBlank), mAttributes.reading);
    }
    column.word.append(word, mAttributes.word);
    if (!gloss.isEmpty()) {
        column.gloss.append(gloss, mAttributes.gloss);
        column.gloss.append(QString(kBlank), mAttributes.gloss);
    }
    return column;
}

void Layout::appendCut(Column& column, QChar cut) const
{
    column.word.append(QString(cut), mAttributes.word);
    column.reading.append(QString(cut), mAttributes.filler);
    column.gloss.append(QString(cut), mAttributes.filler);
}

void Layout::appendColumn(const Column& column)
{
    const double widthWithColumn = std::max({ mReadings.width() + column.reading.width(),
        mWords.width() + column.word.width(), mGlosses.width() + column.gloss.width() });
    // A row past the frame would be wrapped by the view and lose its alignment.
    if (!mWords.isEmpty() && widthWithColumn > mFrameWidth)
        flush();
    mReadings.append(column.reading);
    mWords.append(column.word);
    mGlosses.append(column.gloss);

    const int width
        = static_cast<int>(std::max({ mReadings.width(), mWords.width(), mGlosses.width() }));
    mWords.padTo(width, mAttributes.word);
    mReadings.padTo(width, mAttributes.filler);
    mGlosses.padTo(width, mAttributes.filler);
    if (width + kFrameMargin > mFrameWidth)
        flush();
}

void Layout::flush()
{
    mResult.append(mReadings.take(mAttributes.word));
    mResult.append(mWords.take(mAttributes.word));
    mResult.append(mGlosses.take(mAttributes.word));
}

} // namespace

const InterlinearAttributes& interlinearAttributes()
{
    static const InterlinearAttributes attributes = [] {
        const RGBColor blue = makeRGBColor(0, 0, 0xFFFF);
        InterlinearAttributes made;
        made.word.pointSize = kWordPoints;
        made.gloss.pointSize = kSmallPoints;
        made.reading.pointSize = kSmallPoints;
        made.reading.color = blue;
        made.filler.pointSize = kWordPoints;
        made.filler.color = blue;
        return made;
    }();
    return attributes;
}

AttributedText layOutInterlinear(const QString& text, int frameWidth,
    const WordTranslator& translateWord, const LayoutProgress& progressed)
{
    Layout layout(frameWidth, translateWord);
    if (text.isEmpty())
        return layout.result();
    forEachTextSegment(text, [&](const TextSegment& segment) {
        layout.consumeSegment(text.mid(segment.start, segment.length), segment.cut);
        if (isLineBreak(segment.cut) && !layout.wordRowIsEmpty())
            layout.flush();
        if (progressed)
            progressed(segment.scanned);
        return !isJobCancelled();
    });
    layout.flush();
    return layout.result();
}
