/*
 * Builds the player window and links its controls to mPlayback, which walks the list and plays.
 * The playback's signals drive the button title, the note and the selected row, while the spin
 * boxes set its pause and block length. The layout is done by hand: a resize or a change of the
 * note goes through placeChildren to tableForRect, which fits the row height to the space left.
 * The table model reads the same list as the playback, so it is reloaded after another list is
 * chosen.
 */
#include "study/gui/JLPTPlayer.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "gui/core/CloseKeys.h"
#include "study/gui/JLPTPlayerTableModel.h"
#include "study/jlpt/JLPTResources.h"
#include "util/process/Defaults.h"

namespace {

const QString kListSizeKey = QStringLiteral("JLPTListSize");
constexpr int kLevelCount = 4;
// Limits both the size field and the stored value read by the constructor.
constexpr int kMaxListSize = 6000;
constexpr int kMaxIntervalSeconds = 600;
// The row scrolled into view lies this far below the entry, so the next ones show.
constexpr int kRowsAhead = 3;
constexpr double kTableFontScale = 1.4;

} // namespace

// The list is held by reference here, in the playback and in the table model, so it must outlive
// the window; the recording player and the timer pass to the playback. The bar and the table are
// built before the resize, because placeChildren uses both.
JLPTPlayer::JLPTPlayer(JLPTPlayerList& list, std::unique_ptr<RecordingPlayer> player,
    std::unique_ptr<StepTimer> timer, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , mList(list)
    , mPlayback(list, std::move(player), std::move(timer))
    , mLevelLoader([&list](int number) { list.selectList(number); })
{
    setObjectName(QStringLiteral("JLPTPlayer"));
    setWindowTitle(tr("JLPT Player"));
    closeOnKeys(*this);
    buildBar();
    createTable();

    const int64_t stored = defaultsIntegerForKey(kListSizeKey);
    // A stored value below 1 gives 30, and 9000 is cut to 6000. The limit is applied in 64 bits,
    // before the cast, so a huge value cannot wrap.
    mPlayback.setBlockLength(stored < 1
            ? JLPTPlaybackLoop::kDefaultBlockLength
            : static_cast<int>(std::min<int64_t>(stored, kMaxListSize)));
    // Filling the size field stores nothing, as only editingFinished does that. The interval field
    // merely sends the same value back to the playback.
    mListSizeField->setValue(mPlayback.blockLength());
    mIntervalField->setValue(static_cast<int>(mPlayback.interval()));

    connect(&mPlayback, &JLPTPlaybackLoop::playingChanged, this, &JLPTPlayer::showPlaying);
    connect(&mPlayback, &JLPTPlaybackLoop::positionShown, this, &JLPTPlayer::showPosition);
    // The note takes height from the table, so everything is placed again.
    connect(&mPlayback, &JLPTPlaybackLoop::stoppedWithoutRecording, this, [this] {
        mNote->setText(jlptRecordingsNote());
        mNote->show();
        placeChildren();
    });
    resize(520, 420);
}

JLPTPlayer::~JLPTPlayer() = default;

void JLPTPlayer::buildBar()
{
    mBar = new QWidget(this);
    auto* layout = new QHBoxLayout(mBar);

    mLevelPopup = new QComboBox(mBar);
    mLevelPopup->setObjectName(QStringLiteral("levelPopup"));
    // Items are added in level order, which lets levelAction and showEvent convert between index
    // and list number by adding or subtracting 1.
    for (int level = 1; level <= kLevelCount; ++level)
        mLevelPopup->addItem(tr("JLPT %1").arg(level));
    // activated comes only from a choice by the user, so setting the index in showEvent does not
    // load a list.
    connect(mLevelPopup, &QComboBox::activated, this, &JLPTPlayer::levelAction);

    mPlayButton = new QPushButton(tr("Play"), mBar);
    mPlayButton->setObjectName(QStringLiteral("playButton"));
    connect(mPlayButton, &QPushButton::clicked, this, &JLPTPlayer::playAction);

    mIntervalField = new QSpinBox(mBar);
    mIntervalField->setObjectName(QStringLiteral("intervalField"));
    // 0 can be entered, but the playback still waits at least 1 s.
    mIntervalField->setRange(0, kMaxIntervalSeconds);
    mIntervalField->setSuffix(tr(" s"));
    mIntervalField->setToolTip(tr("Pause after each recording"));
    connect(mIntervalField, &QSpinBox::valueChanged, this, &JLPTPlayer::setInterval);

    mListSizeField = new QSpinBox(mBar);
    mListSizeField->setObjectName(QStringLiteral("listSizeField"));
    mListSizeField->setRange(0, kMaxListSize);
    mListSizeField->setToolTip(tr("Entries played before the block starts again, one earlier"));
    // Typing a number stores it once, not at every digit.
    connect(mListSizeField, &QSpinBox::editingFinished, this,
        [this] { setListSize(mListSizeField->value()); });

    mFilterField = new QLineEdit(mBar);
    mFilterField->setObjectName(QStringLiteral("filterField"));
    mFilterField->setPlaceholderText(tr("Filter"));
    // Filtering the entries is not offered yet.
    mFilterField->setEnabled(false);

    layout->addWidget(mLevelPopup);
    layout->addWidget(mPlayButton);
    layout->addWidget(new QLabel(tr("Pause:"), mBar));
    layout->addWidget(mIntervalField);
    layout->addWidget(new QLabel(tr("Block:"), mBar));
    layout->addWidget(mListSizeField);
    layout->addWidget(mFilterField, 1);

    // Under the bar while the playback stopped for want of a recording.
    mNote = new QLabel(this);
    mNote->setObjectName(QStringLiteral("playerNote"));
    mNote->setWordWrap(true);
    mNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mNote->hide();
}

void JLPTPlayer::createTable()
{
    mTable = new QTableView(this);
    mTable->setObjectName(QStringLiteral("entryTable"));
    // The table is the model's parent and deletes it.
    mModel = new JLPTPlayerTableModel(mList, mTable);
    mTable->setModel(mModel);
    mTable->horizontalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    mTable->verticalHeader()->hide();
    mTable->setAlternatingRowColors(true);
    mTable->setShowGrid(false);
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection only marks the current entry. Clicking another row does not move the list's
    // position, and the next showPosition selects the current row again.
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mTable->setWordWrap(false);
    // Rows are tall for reading the words from a distance while listening.
    QFont font = mTable->font();
    font.setPointSizeF(font.pointSizeF() * kTableFontScale);
    mTable->setFont(font);
}

void JLPTPlayer::setInterval(int seconds)
{
    mPlayback.setInterval(static_cast<float>(seconds));
}

void JLPTPlayer::setListSize(int size)
{
    mPlayback.setBlockLength(size);
    // Stored as given; the constructor brings the value into range when it reads it back.
    defaultsSetIntegerForKey(size, kListSizeKey);
}

void JLPTPlayer::playAction()
{
    // Asks the playback, not the button, because the playback also stops by itself at an entry
    // without a recording. The button title follows through playingChanged.
    const bool start = !mPlayback.isPlaying();
    if (start) {
        raise();
        activateWindow();
    }
    mPlayback.setPlaying(start);
}

void JLPTPlayer::levelAction(int index)
{
    // The list must change first: reload makes the table read the new entries and drops the
    // selection, and showPosition checks the position against the new row count.
    mLevelLoader(index + 1);
    mModel->reload();
    showPosition(mList.currentPosition());
}

QTableView* JLPTPlayer::tableForRect(const QRect& rect)
{
    // Starts from the row height fitted last time and stretches it so that whole rows fill the
    // rect. With 36 and a height of 400, 400 / 38 gives 10 rows, the height becomes 400 / 10 - 2 =
    // 38, and each section is 40 high.
    mRows = std::max(1, static_cast<int>(rect.height() / (mRowHeight + kIntercellSpacing)));
    mRowHeight = static_cast<float>(rect.height()) / static_cast<float>(mRows) - kIntercellSpacing;
    mTable->setGeometry(rect);
    // Lets the computed height apply even where the style's own minimum would be larger.
    mTable->verticalHeader()->setMinimumSectionSize(1);
    mTable->verticalHeader()->setDefaultSectionSize(
        std::max(1, static_cast<int>(mRowHeight) + kIntercellSpacing));
    // The reset clears the selection, so the current row has to be selected again afterwards.
    mModel->reload();
    showPosition(mList.currentPosition());
    return mTable;
}

void JLPTPlayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The list may have changed while the window was closed. A list number outside 1 to 4 leaves
    // the pop-up as it was.
    const int list = mList.currentListNumber();
    if (list >= 1 && list <= kLevelCount)
        mLevelPopup->setCurrentIndex(list - 1);
    mModel->reload();
    showPosition(mList.currentPosition());
}

void JLPTPlayer::closeEvent(QCloseEvent* event)
{
    mPlayback.setPlaying(false);
    QWidget::closeEvent(event);
}

void JLPTPlayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void JLPTPlayer::placeChildren()
{
    const int barHeight = mBar->sizeHint().height();
    mBar->setGeometry(0, 0, width(), barHeight);
    int top = barHeight;
    // isHidden rather than isVisible: a note that is due to show counts even while the window
    // itself is not on screen.
    if (!mNote->isHidden()) {
        const int noteHeight = mNote->heightForWidth(width() - 8);
        mNote->setGeometry(4, top, width() - 8, noteHeight);
        top += noteHeight;
    }
    // The height stays at least 1 even when the bar and the note fill the window.
    tableForRect(QRect(0, top, width(), std::max(1, height() - top)));
}

void JLPTPlayer::showPosition(int64_t position)
{
    const int rows = mModel->rowCount();
    // Also covers an empty list, where no position is below the row count of 0.
    if (position < 0 || position >= rows)
        return;
    const int row = static_cast<int>(position);
    mTable->selectionModel()->select(
        mModel->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // For row 10 of 100 this brings row 13 into view, and for row 98 the last row, 99. The second
    // call scrolls only if that pushed the entry itself out of a low table.
    mTable->scrollTo(mModel->index(std::min(row + kRowsAhead, rows - 1), 0));
    mTable->scrollTo(mModel->index(row, 0));
    mTable->setFocus();
}

void JLPTPlayer::showPlaying(bool playing)
{
    // The note outlasts the stop that caused it and goes only when playing starts again.
    if (playing && !mNote->isHidden()) {
        mNote->hide();
        placeChildren();
    }
    mPlayButton->setText(playing ? tr("Stop") : tr("Play"));
}
