/*
 * Free functions for text widgets, without state except one constant shadow built on first use.
 */
#include "gui/core/TextViews.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextEdit>

namespace Extensions {

void appendText(QTextEdit* textView, const QString& string)
{
    if (!textView)
        return;
    // textCursor returns a copy, so the move takes effect only through setTextCursor. The move
    // also drops a selection, which insertPlainText would otherwise replace.
    QTextCursor cursor = textView->textCursor();
    cursor.movePosition(QTextCursor::End);
    textView->setTextCursor(cursor);
    textView->insertPlainText(string);
}

} // namespace Extensions

const TextShadow& sharedTextShadow()
{
    static const TextShadow shadow;
    return shadow;
}

double defaultLineHeight(const std::optional<QFont>& font, bool compatibility)
{
    const QFont used = font ? *font : QGuiApplication::font();
    return compatibility ? QFontMetrics(used).lineSpacing() : QFontMetricsF(used).lineSpacing();
}
