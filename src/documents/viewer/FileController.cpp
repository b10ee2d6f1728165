/*
 * Puts a bar above the viewer and keeps its pop-ups in step with the dictionary set and the stored
 * preferences. What the user picks reaches the viewer through the activated signals, while code
 * sets the pop-ups directly without that counting as a choice. A change of the set rebuilds the
 * list and, once openChosenDictSoon was called, tries again to open a dictionary as long as no
 * file is loaded.
 */
#include "documents/viewer/FileController.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "dictset/DictCenter.h"
#include "util/process/Defaults.h"

FileController::FileController(DictCenter* center, QWidget* parent)
    : ViewerView(center, parent)
    , mDictPopup(new QComboBox(this))
    , mModePopup(new QComboBox(this))
    , mSearchLine(new QLineEdit(this))
{
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(mDictPopup, 1);
    bar->addWidget(mModePopup);
    bar->addWidget(mSearchLine, 1);
    mainLayout()->insertLayout(0, bar);

    mModePopup->setObjectName(kModePopupName);
    // The row of each item is its mode number, so the order must match the values stored in the
    // preferences and kEntriesMode.
    mModePopup->addItems({ tr("Lines"), tr("Entries"), tr("Hexadecimal") });
    mSearchLine->setPlaceholderText(tr("Search"));
    mSearchLine->setClearButtonEnabled(true);
    setSearchField(mSearchLine);

    populateDictPopup();
    selectStoredMode();
    setDictModeEnabled(false);
    // These signals fire only for the user's choices, so showTextMode can set the index without
    // setTextMode being called again.
    connect(mModePopup, &QComboBox::activated, this, &FileController::setTextMode);
    connect(mDictPopup, &QComboBox::textActivated, this, &FileController::dictSelectionAction);
    connect(mSearchLine, &QLineEdit::returnPressed, this, [this] { searchAction(); });
    // The set loads and indexes in the background: the list follows it.
    if (center) {
        connect(center, &DictCenter::dictListIsModified, this, &FileController::dictListChanged);
        connect(center, &DictCenter::dictsLoaded, this, &FileController::dictListChanged);
    }
}

FileController::~FileController() = default;

void FileController::selectStoredMode()
{
    // A stored number outside the three modes is pulled to the nearest one: 7 becomes 2, -1
    // becomes 0.
    const int mode
        = static_cast<int>(std::clamp<int64_t>(defaultsIntegerForKey(kTextModeKey), 0, 2));
    setTextModeValue(mode);
    showTextMode(mode);
}

void FileController::populateDictPopup()
{
    const QString chosen = mDictPopup->currentText();
    // Clearing and refilling changes the current item several times; listeners must not take that
    // for a choice.
    const QSignalBlocker quiet(mDictPopup);
    mDictPopup->clear();
    for (const CZDict* dict : dictionaries().viewableDicts()) {
        const QByteArray name(dict->GetName());
        const QString title = QString::fromUtf8(name);
        // A name that is not UTF-8 could not be found again by its title, nor could the
        // second of two alike (the JLPT vocabulary the set lists too).
        if (title.toUtf8() == name && mDictPopup->findText(title) < 0)
            mDictPopup->addItem(title);
    }
    // If the earlier choice has left the set, the pop-up stays on its first item.
    if (mDictPopup->findText(chosen) >= 0)
        mDictPopup->setCurrentText(chosen);
}

void FileController::loadLastDict()
{
    if (!center())
        return;
    // Stays null when no name is stored; the index test below must then lead to the first listed
    // dictionary.
    CZDict* dict = nullptr;
    const QString last = defaultsObjectForKey(kLastDictKey).toString();
    if (!last.isEmpty())
        dict = dictionaries().dictByShortName(last);
    // The first dictionary of the set may be one the viewer cannot show.
    if (!isDictIndexed(dict)) {
        const std::vector<CZDict*> listed = dictionaries().viewableDicts();
        dict = listed.empty() ? nullptr : listed.front();
    }
    if (dict)
        setDict(dict);
}

void FileController::openChosenDictSoon()
{
    // Never reset, so dictListChanged can finish the job when the set is still empty at the time
    // the queued call runs.
    mOpensChosenDict = true;
    // A caller that shows a dictionary of its own right after showing the page comes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (filePath().isEmpty())
                loadLastDict();
        },
        Qt::QueuedConnection);
}

void FileController::dictListChanged()
{
    populateDictPopup();
    if (mOpensChosenDict && filePath().isEmpty())
        loadLastDict();
}

void FileController::setDict(CZDict* dict)
{
    // The mode is set before loading, so the file is loaded in the mode the preferences ask for.
    selectStoredMode();
    if (dict) {
        const QFileInfo file(QString::fromUtf8(dict->GetPath()));
        if (!file.exists() || file.isDir())
            return;
        loadFile(file.filePath(), dict->GetEncoding());
        const QString name = QString::fromUtf8(dict->GetName());
        // A box that cannot be edited selects only items it holds, so a name not listed is added
        // first.
        if (mDictPopup->findText(name) < 0)
            mDictPopup->addItem(name);
        mDictPopup->setCurrentText(name);
    }
    setDictModeEnabled(dict != nullptr);
}

bool FileController::dictModeEnabled() const
{
    // A combo box has a QStandardItemModel unless given another; the cast guards against that
    // case.
    const auto* model = qobject_cast<const QStandardItemModel*>(mModePopup->model());
    return model && model->item(kEntriesMode)->isEnabled();
}

void FileController::setDictModeEnabled(bool enabled)
{
    if (auto* model = qobject_cast<QStandardItemModel*>(mModePopup->model()))
        model->item(kEntriesMode)->setEnabled(enabled);
}

void FileController::showTextMode(int mode)
{
    mModePopup->setCurrentIndex(mode);
}
