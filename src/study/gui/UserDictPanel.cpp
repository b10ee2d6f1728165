/*
 * Builds the page around one UserDictView: the buttons call its slots directly, and the find field
 * and count label are handed to it, so that the view itself fills, shows or hides them.
 */
#include "study/gui/UserDictPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "study/gui/UserDictView.h"

namespace {

constexpr int kSearchFieldWidth = 200;

} // namespace

UserDictPanel::UserDictPanel(UserDictModel& rows, QWidget* parent)
    : QWidget(parent)
    , mView(new UserDictView(rows, this))
    , mSearchField(new QLineEdit(this))
    , mWordCount(new QLabel(this))
{
    auto* add = new QPushButton(tr("Add Word"), this);
    add->setToolTip(tr("Adds a row (Ctrl+K)"));
    auto* import = new QPushButton(tr("Import..."), this);
    auto* save = new QPushButton(tr("Save"), this);
    connect(add, &QPushButton::clicked, mView, &UserDictView::addNewWord);
    connect(import, &QPushButton::clicked, mView, &UserDictView::importUserDict);
    connect(save, &QPushButton::clicked, mView, &UserDictView::saveDocument);

    mSearchField->setObjectName(QStringLiteral("UserDictSearchField"));
    mSearchField->setPlaceholderText(tr("Find"));
    mSearchField->setClearButtonEnabled(true);
    mSearchField->setFixedWidth(kSearchFieldWidth);
    // The field goes along as the sender, so Return searches for this field's text even when the
    // window has a toolbar search field.
    connect(mSearchField, &QLineEdit::returnPressed, mView,
        [this] { mView->performFindPanelAction(UserDictView::kFindNextTag, mSearchField); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(add);
    bar->addWidget(import);
    bar->addWidget(save);
    bar->addStretch();
    bar->addWidget(mWordCount);
    bar->addSpacing(12);
    bar->addWidget(mSearchField);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(mView);

    // Fills the label at once with the count of the rows already there, so it comes after the
    // label and the view exist.
    mView->setWordCountField(mWordCount);
    mView->setOwnSearchField(mSearchField);
}

UserDictPanel::~UserDictPanel() = default;
