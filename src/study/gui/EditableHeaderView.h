#pragma once

// A table header whose titles the user can rename in place: a line editor over the section,
// opened from the header's context menu ("Rename column") or by a double click on the section.
// The new title goes to the model's header data only. The first section (row numbers) is
// never renamed. A table whose rows may start with a header line also offers "Has Header Line"
// or "No Header Line" in the menu.
//
//   auto* header = new EditableHeaderView(&table);
//   header->setHeaderLineToggle([&] { return list.hasHeader(); }, [&] { list.toggleHasHeader(); });
//   table.setHorizontalHeader(header);

#include <functional>
#include <memory>

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>

class QMenu;

class EditableHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit EditableHeaderView(QWidget* parent = nullptr);

    // Offers the header-line item in the menu: hasHeader tells which title it shows, toggle
    // switches it.
    void setHeaderLineToggle(std::function<bool()> hasHeader, std::function<void()> toggle);

    // The menu for the section; null for the row-number section or outside the sections.
    std::unique_ptr<QMenu> menuForSection(int section);
    // Starts renaming the section, ending a renaming still open first; sections below 1 or
    // past the last are not renamed.
    void editHeader(int section);
    // Ends a renaming: the editor's text becomes the section's title. Escape in the editor
    // ends it without a new title.
    void stopEditing();
    // The editor of a renaming in progress, or null.
    QLineEdit* headerEditor() const { return mEditor; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the editor (deleted later); the one closed, or null.
    QLineEdit* takeEditor();

    std::function<bool()> mHasHeader;
    std::function<void()> mToggleHeader;
    QPointer<QLineEdit> mEditor;
    int mEditedSection = -1;
};
