/*
 * Looks a dictionary up by its short name, has it export itself as text and reports the result in
 * an alert. A name that finds no StarDict dictionary ends silently with 0, before the cursor
 * changes.
 */
#include "app/StarDictExportCommand.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>

#include "dictset/DictCenter.h"
#include "util/process/UiBridge.h"
#include "util/text/YomiraText.h"

int32_t exportStarDictAsText(const QString& shortName)
{
    if (shortName.isEmpty())
        return 0;
    CDict* dict
        = DictCenter::sharedInstance().getDictByShortName(shortName.toUtf8().constData());
    if (!dict || dict->GetKind() != DictKind::StarDict)
        return 0;
    const QString path = dict->MdictExportPath();
    // The wait cursor covers just the export and is restored before either alert.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int32_t records = dict->ExportForMdict();
    QApplication::restoreOverrideCursor();
    if (records > 0) {
        // Name and path go in through one arg call, so a "%3" inside the name stays text and is
        // not replaced by the path.
        runAlert({ AlertStyle::Informational,
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "%1 entries of %2 were written to %3."))
                .arg(records)
                .arg(shortName, path),
            { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
    } else {
        runAlert({ AlertStyle::Warning,
            yomiraText(QT_TRANSLATE_NOOP("Yomira", "%1 could not be exported into the folder %2."))
                .arg(shortName, path.isEmpty() ? path : QFileInfo(path).path()),
            { yomiraText(QT_TRANSLATE_NOOP("Yomira", "OK")) } });
    }
    return records;
}
