#pragma once

// A real recording for the word-sound tests: espeak-ng speaks a word into WAV bytes, through
// its library (loaded at run time) or, failing that, its program.

#include <optional>

#include <QByteArray>
#include <QString>

// WAV bytes (16-bit mono PCM) of the text spoken in English; nothing when espeak-ng is not
// installed here.
std::optional<QByteArray> spokenWordWav(const QString& text);
