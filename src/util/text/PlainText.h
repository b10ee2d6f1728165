#pragma once

// Text the program made, made fit to leave it as plain text: copied, saved as text, answered
// over D-Bus or printed by yomira-search. No C0 control character is left but tab and line
// feed (a carriage return, the engine's line break, becomes a line feed), no DEL and no C1
// control. The names dictionary's sense separator, its Shift-JIS bullet read as another encoding
// (U+0082 then '_'), becomes the bullet it stands for.
//
//   plainText(u"a\rb\x01c")         -> "a\nbc"
//   plainText(u"Batave \u0082_ (p)") -> "Batave • (p)"

#include <string>

#include <QString>

// The UTF-8 text made plain in place: its length never grows. Valid UTF-8 in, valid UTF-8 out.
void makePlainText(std::string& utf8);

QString plainText(const QString& text);
