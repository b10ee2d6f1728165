#pragma once

// The bracket notation of the English-Japanese word lists (kinds 'eiji' and 'waei') drawn as
// coloured labels: bracketed text becomes white text on a highlight of the bracket's colour,
// "◆" a 補 label, readings in "｛｝" furigana over the word before them, and "■・" example
// lines a muted italic with a " ◉ " in front. Main thread only.
//
//   EijiroFormat::colourBrackets(article, u"【】"_s, QColor(0xCC0099), font);

#include <QColor>
#include <QFont>
#include <QString>

class QTextDocument;

namespace EijiroFormat {

inline const QColor kExampleColor = QColor::fromRgbF(0.3f, 0.4f, 0.5f);

// One pair ("【】") or one single mark ("◆") through the document; "｛｝" turns readings into
// furigana. The number of brackets or marks drawn.
int colourBrackets(
    QTextDocument& document, const QString& marks, const QColor& color, const QFont& font);

// Every "■・" up to the end of its line; a mark without a line end after it stays as it is.
int colourExampleLines(QTextDocument& document, const QFont& font);

// The whole notation in its order; furigana only when they are drawn.
void colourArticle(QTextDocument& document, const QFont& font, bool withFurigana);

} // namespace EijiroFormat
