/*
 * Builds the Open and Save dialogs and turns what the user picked into plain values. The make
 * functions take a bare dialog from makePanel and append a row of lists under it with
 * addAccessoryRow; the run functions show that dialog modally, read the choice and let the dialog
 * go. The save panel's lists are found again by object name, so no pointer to them has to travel
 * with the panel. The open panel's encoding is instead read from the shared Encodings instance
 * once the dialog is accepted.
 */
#include "documents/DocumentPanels.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>

#include "documents/DocumentTypes.h"
#include "japanese/gui/EncodingMenus.h"

namespace {

const QString kTypeListName = QStringLiteral("documentType");
const QString kEncodingListName = QStringLiteral("textEncoding");

std::unique_ptr<QFileDialog> makePanel(QWidget* parent)
{
    // Set before anything else: addAccessoryRow needs the grid layout that Qt's own dialog has,
    // and a native one offers none to extend.
    auto panel = std::make_unique<QFileDialog>(parent);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    return panel;
}

// The row below the file list and the buttons, across the whole panel.
void addAccessoryRow(QFileDialog& panel, QWidget* row)
{
    auto* grid = qobject_cast<QGridLayout*>(panel.layout());
    if (!grid)
        return;
    // rowCount() is one past the last row, so with rows 0 to 3 the new one becomes row 4 and
    // nothing already there is covered.
    grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
}

// The extension a file of the type is saved with; empty for a type that has none of its own.
QString extensionOfType(const QString& type)
{
    using namespace DocumentTypes;
    if (type == kUtf8 || type == kUnicode)
        return QStringLiteral("txt");
    if (type == kRtf)
        return QStringLiteral("rtf");
    if (type == kHtml)
        return QStringLiteral("html");
    // With an empty answer giveNameExtensionOfType leaves the name as it is.
    return {};
}

// The name the panel holds now, with the type's extension in place of its own.
void giveNameExtensionOfType(QFileDialog& panel, const QString& type)
{
    const QString extension = extensionOfType(type);
    // Set even when empty, so that the suffix of the type chosen before is no longer added to a
    // name typed without one.
    panel.setDefaultSuffix(extension);
    const QString typed = panel.selectedFiles().value(0);
    if (extension.isEmpty() || typed.isEmpty() || QFileInfo(typed).fileName().isEmpty())
        return;
    const QFileInfo file(typed);
    // suffix() is the part after the last dot, and the extra 1 takes the dot itself:
    // "archive.tar.gz" loses three characters and becomes "archive.tar", then "archive.tar.txt"
    // for plain text. A name without a suffix is kept whole.
    const QString stem = file.suffix().isEmpty()
        ? file.fileName()
        : file.fileName().chopped(file.suffix().size() + 1);
    // Rebuilt from the file's own folder, so changing the type does not move the file elsewhere.
    panel.selectFile(QFileInfo(file.dir(), stem + u'.' + extension).filePath());
}

} // namespace

std::unique_ptr<QFileDialog> makeOpenPanel(QWidget* parent)
{
    std::unique_ptr<QFileDialog> panel = makePanel(parent);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    addAccessoryRow(*panel, Encodings::sharedInstance().createOpenEncodingView(panel.get()));
    return panel;
}

std::unique_ptr<QFileDialog> makeSavePanel(QWidget* parent, const QStringList& types,
    const QString& path, const QString& name, CFStringEncoding encoding, const QString& type)
{
    std::unique_ptr<QFileDialog> panel = makePanel(parent);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    if (!path.isEmpty())
        panel->selectFile(path);
    else
        panel->selectFile(name);

    auto* row = new QWidget(panel.get());
    auto* layout = new QFormLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* typeList = new QComboBox(row);
    typeList->setObjectName(kTypeListName);
    typeList->addItems(types);
    // indexOf gives -1 for a type not in the list, the empty default included, and max turns that
    // into 0, the first entry.
    typeList->setCurrentIndex(std::max<qsizetype>(0, types.indexOf(type)));
    // The list's signal is not connected yet, so the first selection sets just the suffix and
    // leaves the caller's path or name untouched.
    panel->setDefaultSuffix(extensionOfType(typeList->currentText()));
    // The panel is also the context object, which ends the connection with it; the captured raw
    // pointer stays valid when the unique_ptr is moved to the caller.
    QObject::connect(typeList, &QComboBox::currentTextChanged, panel.get(),
        [panel = panel.get()](const QString& chosen) { giveNameExtensionOfType(*panel, chosen); });
    layout->addRow(QFileDialog::tr("File format:"), typeList);
    auto* encodingList = new QComboBox(row);
    encodingList->setObjectName(kEncodingListName);
    Encodings::populatePopup(encodingList, true);
    // The document's own encoding, whatever the list offers, so that keeping the choice keeps
    // the file's bytes; never the last encoding picked for opening files.
    if (Encodings::selectOrAddEncoding(encoding, encodingList) < 0)
        Encodings::selectEncoding(Encoding::DetectAutomatically, encodingList);
    layout->addRow(QFileDialog::tr("Text encoding:"), encodingList);
    addAccessoryRow(*panel, row);
    return panel;
}

QComboBox* savePanelTypeList(const QFileDialog& panel)
{
    // The search goes through nested children, so the list is found inside the accessory row; null
    // when the panel has no such list.
    return panel.findChild<QComboBox*>(kTypeListName);
}

QComboBox* savePanelEncodingList(const QFileDialog& panel)
{
    return panel.findChild<QComboBox*>(kEncodingListName);
}

std::optional<OpenChoice> runOpenPanel(QWidget* parent)
{
    const std::unique_ptr<QFileDialog> panel = makeOpenPanel(parent);
    if (panel->exec() != QDialog::Accepted)
        return std::nullopt;
    return OpenChoice { panel->selectedFiles(), Encodings::sharedInstance().openEncoding() };
}

std::optional<SaveChoice> runSavePanel(QWidget* parent, const QStringList& types,
    const QString& path, const QString& name, CFStringEncoding encoding, const QString& type)
{
    const std::unique_ptr<QFileDialog> panel
        = makeSavePanel(parent, types, path, name, encoding, type);
    // An accepted panel without a file counts as cancelled; constFirst() below relies on the list
    // not being empty.
    if (panel->exec() != QDialog::Accepted || panel->selectedFiles().isEmpty())
        return std::nullopt;
    const QComboBox* typeList = savePanelTypeList(*panel);
    // value(0) gives an empty string, not an assertion, when there are no types at all.
    const QString chosenType
        = typeList && typeList->currentIndex() >= 0 ? typeList->currentText() : types.value(0);
    const QComboBox* encodingList = savePanelEncodingList(*panel);
    // The number is taken from the entry's data, not from its visible text.
    const CFStringEncoding chosenEncoding = encodingList && encodingList->currentIndex() >= 0
        ? static_cast<CFStringEncoding>(encodingList->currentData().toLongLong())
        : Encoding::DetectAutomatically;
    return SaveChoice { panel->selectedFiles().constFirst(), chosenType, chosenEncoding };
}
