#include "study/gui/JLPTPlayer.h"

#include <QPointer>

#include "study/jlpt/CJLPTList.h"

namespace {

// The shared study list as the player reads it.
class SharedJLPTPlayerList : public JLPTPlayerList {
public:
    int64_t lineCount() const override { return sharedJLPTList().LineCount(); }
    int getWord(int64_t line, QByteArray& word, QByteArray& rest) override
    {
        return sharedJLPTList().GetWord(line, word, rest);
    }
    int64_t move(int64_t step) override { return sharedJLPTList().Move(step); }
    int64_t currentPosition() override { return sharedJLPTList().CurrentPosition(); }
    std::optional<QString> currentAudioFile() override
    {
        return sharedJLPTList().CurrentAudioFile();
    }
    int currentListNumber() override { return sharedJLPTList().CurrentListNumber(); }
    void selectList(int number) override { sharedJLPTList().SelectList(number); }
};

} // namespace

JLPTPlayerList& sharedJLPTPlayerList()
{
    static SharedJLPTPlayerList list;
    return list;
}

JLPTPlayer& JLPTPlayer::sharedInstance()
{
    // Closing the window hides it; the player stays for the rest of the process.
    static QPointer<JLPTPlayer> player;
    if (!player)
        player = new JLPTPlayer(sharedJLPTPlayerList(), std::make_unique<WordSoundPlayer>(),
            std::make_unique<QtStepTimer>());
    return *player;
}
