#pragma once

// The view of the JLPT test page: the state of a test run and the fields that show it. How it
// asks and scores is the JLPT page's; a new view starts with a score of 1.

#include <QRect>
#include <QWidget>

class QLabel;

class JLPTTestView : public QWidget {
    Q_OBJECT
public:
    explicit JLPTTestView(QWidget* parent = nullptr);

    int score() const { return mScore; }

private:
    int mTesting = 0;
    int mCorrectWordTag = 0;
    int mWordNumber = 0;
    int mScore = 1;
    int mTested = 0;
    // Children of the view.
    QLabel* mInfoField = nullptr;
    QLabel* mResultField = nullptr;
    QLabel* mJLPTField = nullptr;
    QRect mGreenRect;
    QRect mRedRect;
};
