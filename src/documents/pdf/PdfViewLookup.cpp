// The look-up side of the PDF view: its context menu, the main window's search and the
// word-by-word translation window.

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QTextDocument>

#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentWindow.h"
#include "documents/MainWindowDocument.h"
#include "documents/MyTextView.h"
#include "documents/TextDocument.h"
#include "documents/pdf/PdfLookup.h"
#include "documents/pdf/PdfViewEdit.h"
#include "documents/pdf/TranslationMemory.h"
#include "engine/gui/ProgressJob.h"
#include "gui/core/TextFonts.h"
#include "util/process/CancelToken.h"
#include "util/process/Progress.h"
#include "util/text/UniChars.h"

namespace {
// Turns the view's selected text into look-ups: menu items that hand the word to the main window,
// and a word-by-word translation built on a worker and shown in a text window. translateSelection
// runs a rows builder in a ProgressJob; the laid-out document comes back through a shared pointer,
// and the job's finished handler passes it to showTranslation. The output window is shared by all
// views through the static guarded pointer here, which turns null when that window is destroyed.
// mTranslation holds the running job until it ends or a newer one replaces it.
QPointer<TextDocument>& translatorDocument()
{
    static QPointer<TextDocument> document;
    return document;
}
} // namespace

std::unique_ptr<QMenu> PdfViewEdit::contextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // Read once and copied into the search actions, so their word stays the same even if the
    // selection changes; Copy and Translate read the selection when triggered.
    const QString text = selectedText();
    QAction* copyAction = menu->addAction(tr("Copy"), this, [this] { copy(); });
    copyAction->setEnabled(!text.isEmpty());
    menu->addAction(tr("Select All"), this, [this] { selectAll(); });
    menu->addAction(tr("Translate"), this, [this] { translateSelection(); });
    // The size counts UTF-16 units, so a kanji stored as a surrogate pair counts twice: 16 of
    // those make 32 and get no look-up items.
    if (text.isEmpty() || text.size() > kLongestLookupText)
        return menu;
    if (containsKanji(text)) {
        const QString gloss = quickGlossForWord(text).value_or(QString());
        if (!gloss.isEmpty()) {
            menu->addSeparator();
            // The gloss item searches its word too, rather than only raising the main window.
            QAction* glossAction = menu->addAction(QStringLiteral("%1 : %2").arg(text, gloss), this,
                [text] { searchSelection(text); });
            glossAction->setData(text);
            glossAction->setObjectName(QStringLiteral("gloss"));
        }
    }
    QAction* search = menu->addAction(
        tr("Search in Yomira: %1").arg(text), this, [text] { searchSelection(text); });
    search->setData(text);
    search->setObjectName(QStringLiteral("search"));
    return menu;
}

void PdfViewEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = contextMenu();
    menu->exec(event->globalPos());
}

void PdfViewEdit::searchSelection(const QString& word)
{
    if (word.isEmpty())
        return;
    if (MainWindowDocument* main = DocumentController::shared().yomira())
        main->searchSelection(word);
}

TextDocument* PdfViewEdit::textTranslatorDocument()
{
    return translatorDocument();
}

ProgressJob* PdfViewEdit::translateSelection()
{
    TranslationMemory& memory = TranslationMemory::shared();
    // The export is written only while its file does not exist. A memory that already has entries
    // is exported as it stands, without loading from disk.
    if (!QFileInfo::exists(TranslationMemory::exportPath())) {
        if (memory.isEmpty())
            memory.load(TranslationMemory::filePath());
        memory.exportTo(TranslationMemory::exportPath());
    }
    QString text = selectedText();
    if (text.isEmpty()) {
        selectAll();
        text = selectedText();
    }
    // Returning here leaves a running translation alone, as it is cancelled only below.
    if (text.trimmed().isEmpty())
        return nullptr;

    if (mTranslation) {
        // The one replaced goes once its worker has seen the cancel; its end shows nothing.
        mTranslation->cancel();
        // The finished handler lets go of whatever mTranslation holds, so if it stayed connected,
        // the old job's end would drop the new job.
        disconnect(mTranslation.get(), nullptr, this, nullptr);
        ProgressJob* replaced = mTranslation.release();
        connect(replaced, &ProgressJob::finished, replaced, &QObject::deleteLater);
    }
    auto builder = std::make_shared<TranslationRowsBuilder>(text);
    // Filled by the worker and read by the finished handler, both of which outlive this call. The
    // text document is a QObject made on the worker, and only the thread it lives in may move it,
    // so the worker itself hands it to the main thread.
    auto translation = std::make_shared<std::unique_ptr<QTextDocument>>();
    mTranslation = std::make_unique<ProgressJob>(tr("Translate"), QFileInfo(mFilePath).fileName(),
        [builder, translation, font = textFont()](CProgressT& progress) {
            progress.Start(100, nullptr, nullptr);
            // A cancel is noticed between two steps, never inside one. A done share of 0.25 is
            // reported as 25 of the 100 given to Start.
            while (!builder->step()) {
                if (isJobCancelled())
                    return false;
                progress.Update(0, static_cast<float>(builder->doneShare() * 100));
            }
            // Laid out here as well: for a long text that takes the main thread several frames.
            *translation = interlinearTranslationText(builder->rows(), font);
            (*translation)->moveToThread(QCoreApplication::instance()->thread());
            return true;
        });
    connect(mTranslation.get(), &ProgressJob::finished, this, [this, translation](bool completed) {
        if (completed && *translation)
            showTranslation(**translation);
        // Let go once the signal has returned.
        mTranslation.release()->deleteLater();
    });
    // Started only after the handler is connected, so the end of a very short job is not missed.
    mTranslation->start();
    return mTranslation.get();
}

void PdfViewEdit::showTranslation(const QTextDocument& translation)
{
    TranslationMemory& memory = TranslationMemory::shared();
    // A reference, so the window opened below is stored for later translations from any view.
    QPointer<TextDocument>& output = translatorDocument();
    if (!output) {
        output = dynamic_cast<TextDocument*>(
            DocumentController::shared().openUntitledDocumentOfTypeAndDisplay(
                DocumentTypes::kUtf8, true));
        if (!output)
            return;
        output->setTitle(QStringLiteral("TextTranslator"));
        // A closed document lives on until the event loop deletes it: forgotten at once.
        connect(output, &Document::closed, output, [] { translatorDocument() = nullptr; });
    }
    if (MyTextView* view = output->textView()) {
        view->setAttributedString(translation);
        view->setReadOnly(false);
    }
    // Comes after the text is set, so that filling the view does not leave the window marked as
    // edited.
    output->setDocumentEdited(false);
    // This is the file translateSelection loads from when the memory is empty.
    memory.save(TranslationMemory::filePath());
}
