/*
 * Recognises bytes that show by themselves that they are Unicode, and decodes them. A byte-order
 * mark settles the form without further tests. Failing that, a UTF-16 byte order is inferred from
 * where the zero bytes fall, and the decoded text is kept only if its characters pass as plain
 * text. An empty result means the bytes gave no such evidence.
 */
#include "documents/UnicodeTextDecoding.h"

#include <QStringDecoder>

namespace {

// The order whose high bytes hold the zeros: they come second in little-endian units.
std::optional<QStringConverter::Encoding> utf16OrderOfZeroBytes(const QByteArray& bytes)
{
    // UTF-16 units take two bytes each, so an odd length rules it out, as does empty input.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? evenZeros : oddZeros);
    }
    // The bytes 61 00 0A 00 have zeros at offsets 1 and 3: odd 2, even 0, so little-endian.
    if (oddZeros > evenZeros)
        return QStringConverter::Utf16LE;
    if (evenZeros > oddZeros)
        return QStringConverter::Utf16BE;
    // A tie, which includes bytes without a single zero, shows no order.
    return std::nullopt;
}

bool isTextControl(char16_t unit)
{
    return unit == u'\t' || unit == u'\n' || unit == u'\f' || unit == u'\r';
}

// What a text holds: binary data read as UTF-16 soon gives a control or half a surrogate pair.
bool holdsOnlyText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Steps over the low half, which on its own would fail the surrogate test below.
            ++i;
            continue;
        }
        if (QChar::isSurrogate(unit) || unit == 0xFFFE || unit == 0xFFFF)
            return false;
        if ((unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) && !isTextControl(unit))
            return false;
    }
    return true;
}

CFStringEncoding encodingValue(QStringConverter::Encoding form)
{
    switch (form) {
    case QStringConverter::Utf8:
        return Encoding::UTF8;
    case QStringConverter::Utf16LE:
        return Encoding::UTF16LE;
    case QStringConverter::Utf16BE:
        return Encoding::UTF16BE;
    default:
        return Encoding::DetectAutomatically;
    }
}

} // namespace

std::optional<SelfEvidentUnicode> decodeSelfEvidentUnicode(const QByteArray& bytes)
{
    if (const std::optional<QStringConverter::Encoding> marked
        = QStringConverter::encodingForData(bytes)) {
        // The mark decides: a stray last byte shows as a replacement character.
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        return SelfEvidentUnicode { decoder.decode(bytes), encodingValue(*marked), true };
    }
    const std::optional<QStringConverter::Encoding> order = utf16OrderOfZeroBytes(bytes);
    if (!order)
        return std::nullopt;
    QStringDecoder decoder(*order, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The zero count is only a hint that binary data can also give, so the decoded text has to
    // confirm it.
    if (decoder.hasError() || !holdsOnlyText(text))
        return std::nullopt;
    return SelfEvidentUnicode { std::move(text), encodingValue(*order), false };
}
