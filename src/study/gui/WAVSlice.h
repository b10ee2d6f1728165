#pragma once

// One word of a longer recording: the word spoken and where it lies, in seconds.

#include <QString>

struct WAVSlice {
    QString word;
    float t1 = 0;
    float t2 = 0;
};
