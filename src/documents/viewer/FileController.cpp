#include "documents/viewer/FileController.h"

#include <QFileInfo>
#include <QHBoxLayout>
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
    mModePopup->addItems({ tr("Lines"), tr("Entries"), tr("Hexadecimal") });
    mSearchLine->setPlaceholderText(tr("Search"));
    mSearchLine->setClearButtonEnabled(true);
    setSearchField(mSearchLine);

    populateDictPopup();
    selectStoredMode();
    setDictModeEnabled(false);
    connect(mModePopup, &QComboBox::activated, this, &FileController::setTextMode);
    connect(mDictPopup, &QComboBox::textActivated, this, &FileController::dictSelectionAction);
    connect(mSearchLine, &QLineEdit::returnPressed, this, [this] { searchAction(); });
}

FileController::~FileController() = default;

void FileController::selectStoredMode()
{
    const int mode
        = static_cast<int>(std::clamp<int64_t>(defaultsIntegerForKey(kTextModeKey), 0, 2));
    setTextModeValue(mode);
    showTextMode(mode);
}

void FileController::populateDictPopup()
{
    mDictPopup->clear();
    for (const CZDict* dict : dictionaries().viewableDicts()) {
        const QByteArray name(dict->GetName());
        const QString title = QString::fromUtf8(name);
        // A name that is not UTF-8 could not be found again by its title.
        if (title.toUtf8() == name)
            mDictPopup->addItem(title);
    }
}

void FileController::loadLastDict()
{
    DictCenter* dicts = center();
    if (!dicts)
        return;
    CZDict* dict = nullptr;
    const QString last = defaultsObjectForKey(kLastDictKey).toString();
    if (!last.isEmpty()) {
        mDictPopup->setCurrentText(last);
        dict = dictionaries().dictByShortName(last);
    }
    if (!dict)
        dict = dicts->getDict(0);
    if (dict)
        setDict(dict);
}

void FileController::setDict(CZDict* dict)
{
    selectStoredMode();
    if (dict) {
        const QFileInfo file(QString::fromUtf8(dict->GetPath()));
        if (!file.exists() || file.isDir())
            return;
        loadFile(file.filePath(), dict->GetEncoding());
        const QString name = QString::fromUtf8(dict->GetName());
        if (mDictPopup->findText(name) < 0)
            mDictPopup->addItem(name);
        mDictPopup->setCurrentText(name);
    }
    setDictModeEnabled(dict != nullptr);
}

bool FileController::dictModeEnabled() const
{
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
