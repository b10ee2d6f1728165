#include "util/files/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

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
            if (!mXml.hasError() && mError.isEmpty())
                while (!mXml.atEnd() && nextToken())
                    ;
        } else if (!mXml.hasError() && mError.isEmpty()) {
            fail(QStringLiteral("not a property list"));
        }
        if (mError.isEmpty() && mXml.hasError())
            mError = QStringLiteral("malformed XML at line %1: %2")
                         .arg(mXml.lineNumber())
                         .arg(mXml.errorString());
        if (!mError.isEmpty()) {
            error = mError;
            return std::nullopt;
        }
        return top;
    }

private:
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
        if (token == QXmlStreamReader::DTD
            && (!mXml.entityDeclarations().isEmpty() || !mXml.notationDeclarations().isEmpty()
                || mXml.text().contains(u'['))) {
            fail(QStringLiteral("the property list declares a DTD of its own"));
            return false;
        }
        if (token == QXmlStreamReader::EntityReference) {
            fail(QStringLiteral("the property list uses an entity"));
            return false;
        }
        return !mXml.atEnd();
    }

    // Moves to the next start element at this level; false at the end of the enclosing
    // element (or on an error).
    bool nextElement()
    {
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
            if (mXml.isCharacters())
                text += mXml.text();
        }
        if (mError.isEmpty() && !mXml.hasError())
            fail(QStringLiteral("unfinished text value"));
        return std::nullopt;
    }

    std::optional<QVariant> readValue()
    {
        const QString name = mXml.name().toString();
        if (name == u"dict")
            return readDictionary();
        if (name == u"array")
            return readArray();
        if (name == u"true" || name == u"false") {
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
            const qint64 value = text->trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(value);
        } else if (name == u"real") {
            bool ok = false;
            const double value = text->trimmed().toDouble(&ok);
            if (ok)
                return QVariant(value);
        } else if (name == u"date") {
            QDateTime date = QDateTime::fromString(text->trimmed(), Qt::ISODate);
            if (date.isValid())
                return QVariant(date.toUTC());
        } else if (name == u"data") {
            QString compact = *text;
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
            map.insert(*key, std::move(*value));
        }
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
        if (!mError.isEmpty() || mXml.hasError())
            return std::nullopt;
        return QVariant(list);
    }

    QXmlStreamReader mXml;
    QString mError;
};

} // namespace

std::optional<QVariant> readPropertyList(const QByteArray& data, QString* error)
{
    QString reason;
    std::optional<QVariant> value;
    if (data.startsWith("bplist"))
        reason = QStringLiteral("binary property lists are not read");
    else
        value = PropertyListReader(data).read(reason);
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
