#pragma once

// PDFs written at test time with Qt's PDF writer and a Japanese font, so the text layer is
// real: "Dictionary test" and 日本語を勉強する on page 1, 食べる on page 2.

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>

inline void writeTestPdf(const QString& path,
    const QList<QStringList>& pages
    = { { QStringLiteral("Dictionary test"), QStringLiteral("日本語を勉強する") },
        { QStringLiteral("食べる") } })
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(24);
    painter.setFont(font);
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        int y = 80;
        for (const QString& line : pages[page]) {
            painter.drawText(QPoint(40, y), line);
            y += 50;
        }
    }
}
