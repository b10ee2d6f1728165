/*
 * Turns XML property list text into nested QVariants and back. Reading is one recursive pass over
 * the tokens: readValue() handles the element the reader stands on, and the dictionary and array
 * readers call it for what they hold. A value that was read leaves the reader on its own end tag,
 * which is where nextElement() must start to find the next sibling. Writing mirrors this by the
 * value's type and builds the whole list in memory before a file is touched.
 */
#include "util/files/PropertyList.h"

#include <cmath>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "util/files/ReplacementFile.h"

namespace {

class PropertyListReader {
public:
    explicit PropertyListReader(const QByteArray& data)
        : mXml(data)
    {
    }

    std::optional<QVariant> read(QString& error)
    {
        std::optional<QVariant> top;
        if (nextElement() && mXml.name() == u"plist") {
            if (nextElement())
                top = readValue();
            else if (!mXml.hasError() && mError.isEmpty())
                fail(QStringLiteral("the property list holds no value"));
            // Nothing may follow the one value but the end of the list.
            if (top && nextElement())
                fail(QStringLiteral("more than one value in the property list"));
            // Reads on past the closing plist tag to the end of the document, so that malformed
            // content after the list is an error too.
            if (!mXml.hasError() && mError.isEmpty())
                while (!mXml.atEnd() && nextToken())
                    ;
        } else if (!mXml.hasError() && mError.isEmpty()) {
            fail(QStringLiteral("not a property list"));
        }
        // A reason given through fail() also sets the XML reader's error, so the reader's own
        // message is used only when mError is empty.
        if (mError.isEmpty() && mXml.hasError())
            mError = QStringLiteral("malformed XML at line %1: %2")
                         .arg(mXml.lineNumber())
                         .arg(mXml.errorString());
        // Checked before top is returned: a second value or bad trailing content is found after
        // top has been filled.
        if (!mError.isEmpty()) {
            error = mError;
            return std::nullopt;
        }
        return top;
    }

private:
    // Keeps the first reason, so callers further out can report their own without hiding the
    // cause. Raising the error in mXml makes its next readNext() return Invalid, which ends the
    // loops at every depth.
    void fail(const QString& reason)
    {
        if (mError.isEmpty())
            mError = reason;
        mXml.raiseError(reason);
    }

    // The next token; false at the end or on an error. A DTD is only accepted as the bare
    // declaration lists usually carry, never with declarations of its own.
    bool nextToken()
    {
        const QXmlStreamReader::TokenType token = mXml.readNext();
        if (token == QXmlStreamReader::Invalid)
            return false;
        // A '[' in the DTD's text opens an internal subset, which is refused even if it declares
        // neither entities nor notations.
        if (token == QXmlStreamReader::DTD
            && (!mXml.entityDeclarations().isEmpty() || !mXml.notationDeclarations().isEmpty()
                || mXml.text().contains(u'['))) {
            fail(QStringLiteral("the property list declares a DTD of its own"));
            return false;
        }
        // The predefined entities, such as &amp;, arrive resolved within the characters and do not
        // come here.
        if (token == QXmlStreamReader::EntityReference) {
            fail(QStringLiteral("the property list uses an entity"));
            return false;
        }
        // The end of the document is a token as well, but counts as "no more" here.
        return !mXml.atEnd();
    }

    // Moves to the next start element at this level; false at the end of the enclosing
    // element (or on an error).
    bool nextElement()
    {
        // Comments, processing instructions and white space between elements are passed over.
        // Since false stands for both a closed element and an error, a caller that loops on this
        // has to check for errors afterwards.
        while (nextToken()) {
            if (mXml.isStartElement())
                return true;
            if (mXml.isEndElement())
                return false;
            if (mXml.isCharacters() && !mXml.isWhitespace()) {
                fail(QStringLiteral("text outside a value"));
                return false;
            }
        }
        return false;
    }

    // The text of the current element, which must hold no elements.
    std::optional<QString> elementText()
    {
        QString text;
        while (nextToken()) {
            if (mXml.isEndElement())
                return text;
            if (mXml.isStartElement()) {
                fail(QStringLiteral("<%1> inside a text value").arg(mXml.name()));
                return std::nullopt;
            }
            // Text may come in several pieces, for instance around a comment or a CDATA section,
            // so it is gathered until the end tag.
            if (mXml.isCharacters())
                text += mXml.text();
        }
        if (mError.isEmpty() && !mXml.hasError())
            fail(QStringLiteral("unfinished text value"));
        return std::nullopt;
    }

    // The reader must stand on the value's start tag. A scalar whose text does not convert falls
    // through to the "bad value" message at the end; an unknown element is refused before that.
    std::optional<QVariant> readValue()
    {
        const QString name = mXml.name().toString();
        if (name == u"dict")
            return readDictionary();
        if (name == u"array")
            return readArray();
        if (name == u"true" || name == u"false") {
            // The text itself is not looked at: the call moves the reader to the end tag and
            // refuses nested elements.
            if (!elementText())
                return std::nullopt;
            return QVariant(name == u"true");
        }
        const std::optional<QString> text = elementText();
        if (!text)
            return std::nullopt;
        if (name == u"string")
            return QVariant(*text);
        if (name == u"integer") {
            bool ok = false;
            // A number outside the range of qint64, such as 9223372036854775808, leaves ok false
            // and is refused rather than cut.
            const qint64 value = text->trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(value);
        } else if (name == u"real") {
            bool ok = false;
            const double value = text->trimmed().toDouble(&ok);
            if (ok)
                return QVariant(value);
        } else if (name == u"date") {
            // An offset in the text is honoured: 2024-01-01T02:00:00+02:00 becomes
            // 2024-01-01T00:00:00Z. Text with neither offset nor Z is taken as local time.
            QDateTime date = QDateTime::fromString(text->trimmed(), Qt::ISODate);
            if (date.isValid())
                return QVariant(date.toUTC());
        } else if (name == u"data") {
            QString compact = *text;
            // Base64 in lists is often wrapped and indented, and the strict decoding below would
            // stop at the first white space.
            compact.remove(QRegularExpression(QStringLiteral("\\s")));
            const auto decoded = QByteArray::fromBase64Encoding(
                compact.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                return QVariant(*decoded);
        } else {
            fail(QStringLiteral("unknown value <%1>").arg(name));
            return std::nullopt;
        }
        fail(QStringLiteral("bad <%1> value \"%2\"").arg(name, text->left(40)));
        return std::nullopt;
    }

    // In <dict><key>a</key><integer>1</integer></dict>, nextElement() stops at the key,
    // elementText() takes "a" and ends on </key>, the second nextElement() reaches the integer and
    // readValue() gives 1. The next round meets </dict> and ends the loop.
    std::optional<QVariant> readDictionary()
    {
        QVariantMap map;
        while (nextElement()) {
            if (mXml.name() != u"key") {
                fail(QStringLiteral("<%1> where a <key> belongs").arg(mXml.name()));
                return std::nullopt;
            }
            const std::optional<QString> key = elementText();
            if (!key)
                return std::nullopt;
            if (!nextElement()) {
                fail(QStringLiteral("the key \"%1\" has no value").arg(key->left(40)));
                return std::nullopt;
            }
            std::optional<QVariant> value = readValue();
            if (!value)
                return std::nullopt;
            // A key that comes twice keeps its last value.
            map.insert(*key, std::move(*value));
        }
        // The loop also ends on an error; without this check a dictionary broken off halfway would
        // be returned as complete.
        if (!mError.isEmpty() || mXml.hasError())
            return std::nullopt;
        return QVariant(map);
    }

    std::optional<QVariant> readArray()
    {
        QVariantList list;
        while (nextElement()) {
            std::optional<QVariant> value = readValue();
            if (!value)
                return std::nullopt;
            list.append(std::move(*value));
        }
        // As in readDictionary(), an error must not pass for the end of the array.
        if (!mError.isEmpty() || mXml.hasError())
            return std::nullopt;
        return QVariant(list);
    }

    QXmlStreamReader mXml;
    // The first reason given to fail(); errors found by the XML reader itself stay in mXml until
    // read() turns them into text.
    QString mError;
};

class PropertyListWriter {
public:
    explicit PropertyListWriter(QByteArray& out)
        : mXml(&out)
    {
        mXml.setAutoFormatting(true);
        // A negative indent means tabs: one for each level.
        mXml.setAutoFormattingIndent(-1);
    }

    // On failure the output is left cut off in the middle, so the caller has to discard it.
    bool write(const QVariant& value, QString& error)
    {
        mXml.writeStartDocument();
        mXml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
        mXml.writeStartElement(QStringLiteral("plist"));
        mXml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        if (!writeValue(value, QStringLiteral("the top value"))) {
            error = mError;
            return false;
        }
        mXml.writeEndElement();
        mXml.writeEndDocument();
        return true;
    }

private:
    bool fail(const QString& reason)
    {
        mError = reason;
        return false;
    }

    void writeText(const QString& name, const QString& text) { mXml.writeTextElement(name, text); }

    // The where text only serves error messages and names the innermost place, such as "element
    // 2", not the whole path to it.
    bool writeValue(const QVariant& value, const QString& where)
    {
        switch (value.typeId()) {
        case QMetaType::QVariantMap:
            return writeDictionary(value.toMap());
        // A hash has no fixed order; going through a map sorts the keys, so equal contents give
        // equal bytes.
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            QVariantMap sorted;
            for (auto entry = hash.cbegin(); entry != hash.cend(); ++entry)
                sorted.insert(entry.key(), entry.value());
            return writeDictionary(sorted);
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return writeArray(value.toList());
        case QMetaType::QString:
            writeText(QStringLiteral("string"), value.toString());
            return true;
        case QMetaType::Bool:
            mXml.writeEmptyElement(
                value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return true;
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::SChar:
            writeText(QStringLiteral("integer"), QString::number(value.toLongLong()));
            return true;
        // Unsigned values are converted apart from the signed ones, so that those above the signed
        // range do not turn negative.
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            writeText(QStringLiteral("integer"), QString::number(value.toULongLong()));
            return true;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double real = value.toDouble();
            if (!std::isfinite(real))
                return fail(QStringLiteral("%1 is not a finite number").arg(where));
            // 17 significant digits are enough to get the same double back: 0.1 is written as
            // 0.10000000000000001 and reads as 0.1 again.
            writeText(QStringLiteral("real"), QString::number(real, 'g', 17));
            return true;
        }
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            if (!date.isValid())
                return fail(QStringLiteral("%1 is an invalid date").arg(where));
            // The conversion to UTC makes the text end in Z, which the reader needs to take it as
            // UTC. Fractions are dropped: 12:00:00.750 is written as 12:00:00Z.
            writeText(QStringLiteral("date"), date.toUTC().toString(Qt::ISODate));
            return true;
        }
        case QMetaType::QByteArray:
            writeText(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
            return true;
        // An invalid QVariant ends up here as well, and its failure passes up through every
        // enclosing dictionary and array.
        default:
            return fail(QStringLiteral("%1 has a type a property list cannot hold (%2)")
                            .arg(where, QString::fromLatin1(value.typeName())));
        }
    }

    bool writeDictionary(const QVariantMap& map)
    {
        mXml.writeStartElement(QStringLiteral("dict"));
        // The map is walked in key order, and each key is written as a sibling just before its
        // value, the pairing readDictionary() expects.
        for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
            writeText(QStringLiteral("key"), entry.key());
            if (!writeValue(entry.value(), QStringLiteral("the value of \"%1\"").arg(entry.key())))
                return false;
        }
        mXml.writeEndElement();
        return true;
    }

    bool writeArray(const QVariantList& list)
    {
        mXml.writeStartElement(QStringLiteral("array"));
        for (qsizetype i = 0; i < list.size(); ++i) {
            // Elements are counted from 0 in the message.
            if (!writeValue(list[i], QStringLiteral("element %1").arg(i)))
                return false;
        }
        mXml.writeEndElement();
        return true;
    }

    QXmlStreamWriter mXml;
    QString mError;
};

} // namespace

std::optional<QByteArray> writePropertyList(const QVariant& value, QString* error)
{
    QByteArray out;
    QString reason;
    // The bytes are handed out only after a full write; a partial list goes with the local array.
    if (PropertyListWriter(out).write(value, reason))
        return out;
    if (error)
        *error = reason;
    return std::nullopt;
}

bool writePropertyListFile(const QString& path, const QVariant& value, QString* error)
{
    // An unwritable value ends the call here, with error already filled and the file not yet
    // touched.
    const std::optional<QByteArray> bytes = writePropertyList(value, error);
    if (!bytes)
        return false;
    std::string reason;
    if (replaceFileWith(
            path.toStdString(), std::string_view(bytes->constData(), bytes->size()), &reason))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromStdString(reason));
    return false;
}

std::optional<QVariant> readPropertyList(const QByteArray& data, QString* error)
{
    QString reason;
    std::optional<QVariant> value;
    // Caught before parsing, since the XML reader would only call such data malformed.
    if (data.startsWith("bplist"))
        reason = QStringLiteral("binary property lists are not read");
    else
        value = PropertyListReader(data).read(reason);
    // A successful read leaves the caller's error text as it was.
    if (!value && error)
        *error = reason;
    return value;
}

std::optional<QVariant> readPropertyListFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return readPropertyList(file.readAll(), error);
}
