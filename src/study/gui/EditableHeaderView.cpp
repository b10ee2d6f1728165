/*
 * Edits header titles through one QLineEdit laid over a section. A double click or the context
 * menu leads to editHeader, which closes an earlier editor and opens a new one; stopEditing then
 * writes the text to the model, while eventFilter drops it on Escape. mEditor and mEditedSection
 * belong together, and both ways out go through takeEditor before the section is reset to -1.
 */
#include "study/gui/EditableHeaderView.h"

#include <utility>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>

EditableHeaderView::EditableHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionDoubleClicked, this, &EditableHeaderView::editHeader);
}

void EditableHeaderView::setHeaderLineToggle(
    std::function<bool()> hasHeader, std::function<void()> toggle)
{
    mHasHeader = std::move(hasHeader);
    mToggleHeader = std::move(toggle);
}

std::unique_ptr<QMenu> EditableHeaderView::menuForSection(int section)
{
    // logicalIndexAt gives -1 outside the sections, so this test covers that as well as section 0.
    if (section <= 0 || section >= count())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    connect(menu->addAction(tr("Rename column")), &QAction::triggered, this,
        [this, section] { editHeader(section); });
    // Needs both callbacks. The title is asked for each time a menu is built, so it follows the
    // current state.
    if (mHasHeader && mToggleHeader) {
        const QString title = mHasHeader() ? tr("No Header Line") : tr("Has Header Line");
        connect(menu->addAction(title), &QAction::triggered, this, [this] { mToggleHeader(); });
    }
    return menu;
}

void EditableHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    // exec returns only once the menu has closed, so the menu may be deleted at the end of this
    // block.
    if (std::unique_ptr<QMenu> menu = menuForSection(logicalIndexAt(event->pos())))
        menu->exec(event->globalPos());
    event->accept();
}

void EditableHeaderView::editHeader(int section)
{
    // Comes before mEditedSection changes, so the earlier editor's text goes to its own section.
    // It happens even if the new section is then refused.
    stopEditing();
    if (section < 1 || section >= count() || !model())
        return;
    mEditedSection = section;
    mEditor = new QLineEdit(viewport());
    mEditor->setFrame(false);
    QPalette palette = mEditor->palette();
    palette.setColor(QPalette::Base, Qt::white);
    mEditor->setPalette(palette);
    mEditor->setAutoFillBackground(true);
    mEditor->setText(model()->headerData(section, orientation(), Qt::EditRole).toString());
    // The viewport position takes horizontal scrolling into account, as the editor is a child of
    // the viewport.
    mEditor->setGeometry(sectionViewportPosition(section), 0, sectionSize(section), height());
    mEditor->selectAll();
    // Sent on Return and also on loss of focus, so clicking elsewhere keeps the new title.
    connect(mEditor, &QLineEdit::editingFinished, this, &EditableHeaderView::stopEditing);
    mEditor->installEventFilter(this);
    mEditor->show();
    mEditor->setFocus();
}

QLineEdit* EditableHeaderView::takeEditor()
{
    // Taken first: losing focus while it goes would end the editing a second time.
    QLineEdit* editor = mEditor;
    mEditor = nullptr;
    // Deleted later because the call may come from the editor's own signal or key event, and
    // because stopEditing still reads its text.
    if (editor)
        editor->deleteLater();
    return editor;
}

void EditableHeaderView::stopEditing()
{
    const QLineEdit* editor = takeEditor();
    if (editor && model())
        model()->setHeaderData(mEditedSection, orientation(), editor->text(), Qt::EditRole);
    mEditedSection = -1;
}

bool EditableHeaderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mEditor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Taking the editor clears mEditor, so the loss of focus that follows finds nothing to
        // write. Returning true keeps Escape from reaching the editor or its parents.
        takeEditor();
        mEditedSection = -1;
        return true;
    }
    return QHeaderView::eventFilter(watched, event);
}
