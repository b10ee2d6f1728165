#pragma once

// Readable QString values in test failure messages (lists and optionals use it too).

#include <ostream>

#include <QString>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
