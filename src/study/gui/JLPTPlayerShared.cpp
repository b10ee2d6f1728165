#include "study/gui/JLPTPlayer.h"

#include <QPointer>

#include "study/jlpt/CJLPTList.h"

namespace {

// The call on the shared study list, held alone: the dictionary sets search it on workers (it
// is lent to them).
template <typename Call> auto held(Call&& call)
{
    CJLPTList& list = sharedJLPTList();
    const SearchHold hold = list.HoldForChange();
    return call(list);
}

// The shared study list as the player reads it, each call held.
class SharedJLPTPlayerList : public JLPTPlayerList {
public:
    int64_t lineCount() const override
    {
        return held([](CJLPTList& list) { return list.LineCount(); });
    }
    int getWord(int64_t line, QByteArray& word, QByteArray& rest) override
    {
        return held([&](CJLPTList& list) { return list.GetWord(line, word, rest); });
    }
    int64_t move(int64_t step) override
    {
        return held([step](CJLPTList& list) { return list.Move(step); });
    }
    int64_t currentPosition() override
    {
        return held([](CJLPTList& list) { return list.CurrentPosition(); });
    }
    std::optional<QString> currentAudioFile() override
    {
        return held([](CJLPTList& list) { return list.CurrentAudioFile(); });
    }
    int currentListNumber() override
    {
        return held([](CJLPTList& list) { return list.CurrentListNumber(); });
    }
    void selectList(int number) override
    {
        held([number](CJLPTList& list) { list.SelectList(number); });
    }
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
