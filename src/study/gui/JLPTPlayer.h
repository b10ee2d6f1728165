#pragma once

// The JLPT player window: plays the recordings of the current JLPT list one entry after the
// other (JLPTPlaybackLoop) while a table of the entries follows the one playing. The bar above
// the table holds the level pop-up, the play button, the pause after each recording, the block
// length ("JLPTListSize") and the filter field.

#include <functional>
#include <memory>

#include <QWidget>

#include "study/gui/JLPTPlaybackLoop.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class JLPTPlayerTableModel;

// The shared study list as the player reads it.
JLPTPlayerList& sharedJLPTPlayerList();

class JLPTPlayer : public QWidget {
    Q_OBJECT
public:
    // Shows list number n; by default the list itself selects it, the main window puts its own
    // loading of the JLPT page here.
    using LevelLoader = std::function<void(int listNumber)>;

    static constexpr float kRowHeight = 36.0F;
    static constexpr int kIntercellSpacing = 2;

    JLPTPlayer(JLPTPlayerList& list, std::unique_ptr<RecordingPlayer> player,
        std::unique_ptr<StepTimer> timer, QWidget* parent = nullptr);
    ~JLPTPlayer() override;

    // The program's player over the shared study list and word sounds, made on first use; it
    // lives until the process ends.
    static JLPTPlayer& sharedInstance();

    void setLevelLoader(LevelLoader loader) { mLevelLoader = std::move(loader); }
    void setInterval(int seconds);
    // The block length; kept as "JLPTListSize".
    void setListSize(int size);
    bool isPlaying() const { return mPlayback.isPlaying(); }
    // Starts playing the current entry or lets the playback end after the recording under way.
    void playAction();
    // The level pop-up chose item index: shows list index + 1.
    void levelAction(int index);
    // Fits as many whole rows as the rect holds (at least one), places the table there and
    // shows the list's current entry: the table.
    QTableView* tableForRect(const QRect& rect);

    JLPTPlaybackLoop& playback() { return mPlayback; }

protected:
    void showEvent(QShowEvent* event) override;
    // Closing the window ends the playback too; the player stays for the next opening.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildBar();
    void createTable();
    void showPosition(int64_t position);
    void showPlaying(bool playing);
    // The bar on top, the note under it while shown, the table below.
    void placeChildren();

    JLPTPlayerList& mList;
    JLPTPlaybackLoop mPlayback;
    LevelLoader mLevelLoader;
    float mRowHeight = kRowHeight;
    int mRows = 1;
    // Children of the window.
    QWidget* mBar = nullptr;
    QComboBox* mLevelPopup = nullptr;
    QPushButton* mPlayButton = nullptr;
    QSpinBox* mIntervalField = nullptr;
    QSpinBox* mListSizeField = nullptr;
    QLineEdit* mFilterField = nullptr;
    QLabel* mNote = nullptr;
    QTableView* mTable = nullptr;
    JLPTPlayerTableModel* mModel = nullptr;
};
