#include "documents/RtfWriter.h"

#include <cmath>

#include <QColor>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// ASCII stays as it is with \ { } escaped; every other character becomes \uN? with the
// signed 16-bit value of each UTF-16 unit, so a character outside the BMP is a surrogate pair.
void appendText(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit == QChar::LineSeparator) {
            out += "\\line ";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else if (unit >= 0x80 && unit != QChar::ObjectReplacementCharacter) {
            // Control characters and the places of pictures have no text to keep.
            out += "\\u";
            out += QByteArray::number(static_cast<int16_t>(unit));
            out += '?';
        }
    }
}

QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

bool hasColor(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::ForegroundBrush)
        && format.foreground().style() != Qt::NoBrush;
}

// The font and colour tables, in the order of first use.
struct Tables {
    QStringList families; // the document's default family first, as \f0
    QList<QRgb> colors; // \cf1 onwards; entry 0 is the automatic colour

    explicit Tables(const QTextDocument& document)
    {
        families.append(document.defaultFont().family());
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QString family = familyOf(format);
                if (!family.isEmpty() && !families.contains(family))
                    families.append(family);
                if (hasColor(format) && !colors.contains(format.foreground().color().rgb()))
                    colors.append(format.foreground().color().rgb());
            }
        }
    }

    void write(QByteArray& out) const
    {
        out += "{\\fonttbl";
        for (qsizetype i = 0; i < families.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // A semicolon ends the name and has no escape.
            appendText(out, QString(families[i]).remove(u';'));
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QRgb color : colors) {
            out += "\\red" + QByteArray::number(qRed(color)) + "\\green"
                + QByteArray::number(qGreen(color)) + "\\blue" + QByteArray::number(qBlue(color))
                + ';';
        }
        out += "}\n";
    }

    // The control words of a run's format; empty for text in the document's own format.
    QByteArray controlsOf(const QTextCharFormat& format) const
    {
        QByteArray controls;
        if (format.fontWeight() > QFont::Medium)
            controls += "\\b";
        if (format.fontItalic())
            controls += "\\i";
        if (format.fontUnderline())
            controls += "\\ul";
        if (format.fontStrikeOut())
            controls += "\\strike";
        if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
            controls += "\\fs" + QByteArray::number(std::lround(format.fontPointSize() * 2));
        if (hasColor(format))
            controls += "\\cf"
                + QByteArray::number(colors.indexOf(format.foreground().color().rgb()) + 1);
        const QString family = familyOf(format);
        if (!family.isEmpty())
            controls += "\\f" + QByteArray::number(families.indexOf(family));
        return controls;
    }
};

QByteArray alignmentOf(const QTextBlockFormat& format)
{
    switch (format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute) {
    case Qt::AlignHCenter:
        return "\\qc";
    case Qt::AlignRight:
        return "\\qr";
    case Qt::AlignJustify:
        return "\\qj";
    default:
        return {};
    }
}

} // namespace

QByteArray writeRtf(const QTextDocument& document)
{
    const Tables tables(document);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n";
    tables.write(out);
    QByteArray alignment; // the paragraph control words in effect
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += "\\par\n";
        const QByteArray blockAlignment = alignmentOf(block.blockFormat());
        if (blockAlignment != alignment) {
            out += "\\pard" + blockAlignment + ' ';
            alignment = blockAlignment;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QByteArray controls = tables.controlsOf(fragment.charFormat());
            if (controls.isEmpty()) {
                appendText(out, fragment.text());
                continue;
            }
            out += '{' + controls + ' ';
            appendText(out, fragment.text());
            out += '}';
        }
    }
    out += "}\n";
    return out;
}
