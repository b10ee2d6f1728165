/*
 * Stores stroke colours and outlines as an XML property list and reads them back. Saving goes from
 * saveStrokesFile through strokesPlistText, with colours as text and outlines as Base64; reading
 * goes from readStrokesFile through parseStrokesPlist to a PlistParser made for that one text. The
 * path functions only choose a location, which the caller hands to the read or save function.
 * Failures come back as an empty optional or false, with a message if the caller passed a place
 * for it.
 */
#include "kanji/StrokesFile.h"

#include "kanji/KvgLog.h"
#include "util/files/DataFolder.h"
#include "util/files/FilePaths.h"

#include <filesystem>

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kColorListKey = QStringLiteral("colorListKey");
const QString kStrokeDictKey = QStringLiteral("StrokeDict");
constexpr char kFileName[] = "strokes.plist";

QString colorText(uint32_t rgb)
{
    // Zero padding keeps the six digits that colorFromText insists on: 0x0000FF becomes "#0000ff".
    return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0'));
}

// Takes '#' and six further characters read as hexadecimal, in either letter case; other lengths
// and unreadable digits give nothing.
std::optional<uint32_t> colorFromText(const QString& text)
{
    if (text.size() != 7 || !text.startsWith('#'))
        return std::nullopt;
    bool ok = false;
    const uint32_t rgb = text.mid(1).toUInt(&ok, 16);
    return ok ? std::optional(rgb) : std::nullopt;
}

// Reads the plist's own small grammar: a top dictionary whose two known entries are read and
// whose others are skipped.
class PlistParser {
public:
    explicit PlistParser(const QByteArray& xml)
        : mReader(xml)
    {
    }

    // Can run only once per parser, since the stream reader moves forward only. Each turn of the
    // loop takes one key and its value and must leave the reader at the end of that value, or the
    // next key would not be found.
    std::optional<StrokeOutlineData> parse(QString* error)
    {
        StrokeOutlineData data;
        if (!mReader.readNextStartElement() || mReader.name() != u"plist"
            || !mReader.readNextStartElement() || mReader.name() != u"dict")
            return fail(error, QStringLiteral("not a property list dictionary"));
        while (mReader.readNextStartElement()) {
            if (mReader.name() != u"key")
                return fail(error, QStringLiteral("a dictionary value without its key"));
            const QString key = mReader.readElementText();
            if (!mReader.readNextStartElement())
                return fail(error, QStringLiteral("key %1 has no value").arg(key));
            // Both readers consume their element to its end. An unknown value has to be skipped
            // explicitly, nested elements included, for the loop to stay in step.
            if (key == kColorListKey && !readColors(data.colorList, error))
                return std::nullopt;
            else if (key == kStrokeDictKey && !readStrokeDict(data.strokeDict, error))
                return std::nullopt;
            else if (key != kColorListKey && key != kStrokeDictKey)
                mReader.skipCurrentElement();
        }
        // readNextStartElement returns false at the closing tag and on malformed or truncated XML
        // alike; only hasError tells the two apart.
        if (mReader.hasError())
            return fail(error, mReader.errorString());
        // Neither known entry is required: a dictionary without them gives empty colours or
        // outlines, not an error.
        return data;
    }

private:
    // The result converts to an empty optional in parse. The bool readers call this for the
    // message and use the comma operator to return false.
    std::nullopt_t fail(QString* error, const QString& message)
    {
        if (error)
            *error = message;
        return std::nullopt;
    }

    bool readColors(StrokeColorList& colors, QString* error)
    {
        if (mReader.name() != u"array")
            return fail(error, QStringLiteral("colorListKey is not an array")), false;
        while (mReader.readNextStartElement()) {
            // Items archived by another program's archiver cannot be read: the file must be
            // made again.
            const auto color = mReader.name() == u"string"
                ? colorFromText(mReader.readElementText())
                : std::nullopt;
            if (!color)
                return fail(error, QStringLiteral("a stroke colour is not a #rrggbb string")),
                       false;
            // The position in the list is the stroke number, so the order of the items must be
            // kept.
            colors.push_back(*color);
        }
        if (mReader.hasError())
            return fail(error, mReader.errorString()), false;
        return true;
    }

    bool readStrokeDict(QMap<QString, QByteArray>& strokes, QString* error)
    {
        if (mReader.name() != u"dict")
            return fail(error, QStringLiteral("StrokeDict is not a dictionary")), false;
        while (mReader.readNextStartElement()) {
            const QString kanji = mReader.readElementText();
            if (!mReader.readNextStartElement() || mReader.name() != u"data")
                return fail(error, QStringLiteral("the outlines of %1 are not data").arg(kanji)),
                       false;
            // fromBase64 skips characters outside its alphabet by default, so line breaks and
            // indentation inside the data do no harm. A kanji listed twice keeps its last
            // outlines.
            strokes.insert(kanji, QByteArray::fromBase64(mReader.readElementText().toLatin1()));
        }
        if (mReader.hasError())
            return fail(error, mReader.errorString()), false;
        return true;
    }

    QXmlStreamReader mReader;
};

} // namespace

std::optional<StrokeOutlineData> parseStrokesPlist(const QByteArray& xml, QString* error)
{
    return PlistParser(xml).parse(error);
}

QByteArray strokesPlistText(const StrokeOutlineData& data)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement("plist");
    writer.writeAttribute("version", "1.0");
    writer.writeStartElement("dict");
    writer.writeTextElement("key", kStrokeDictKey);
    writer.writeStartElement("dict");
    // QMap iterates in key order, so equal data always gives the same text.
    for (auto entry = data.strokeDict.cbegin(); entry != data.strokeDict.cend(); ++entry) {
        writer.writeTextElement("key", entry.key());
        writer.writeTextElement("data", QString::fromLatin1(entry.value().toBase64()));
    }
    writer.writeEndElement();
    writer.writeTextElement("key", kColorListKey);
    writer.writeStartElement("array");
    for (const uint32_t rgb : data.colorList)
        writer.writeTextElement("string", colorText(rgb));
    // These three calls close the array, the top dictionary and the plist element, in that order.
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return text;
}

bool saveStrokesFile(const std::string& path, const StrokeOutlineData& data, QString* error)
{
    // Sends one message both to the log and to the caller, whose error pointer may be null, and
    // returns false so that it can end the function.
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        qCWarning(lcStrokeOrder).noquote() << message;
        return false;
    };
    if (data.colorList.empty() || data.strokeDict.isEmpty())
        return fail(QStringLiteral("no stroke colours or outlines to save; %1 left as it is")
                        .arg(QString::fromStdString(path)));
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // open or write leaves the earlier file as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(strokesPlistText(data)) < 0
        || !file.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return true;
}

std::optional<StrokeOutlineData> readStrokesFile(const std::string& path, QString* error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return parseStrokesPlist(file.readAll(), error);
}

std::string strokesFileToWrite()
{
    return joinedPath(gDataFolder, kFileName);
}

std::string strokesFileToRead()
{
    // The order of the folders decides which copy wins. Only a regular file counts, so a directory
    // of that name does not hide the resource.
    for (const std::string* folder : { &gDataFolder, &gResourceFolder })
        if (!folder->empty() && std::filesystem::is_regular_file(joinedPath(*folder, kFileName)))
            return joinedPath(*folder, kFileName);
    return {};
}
