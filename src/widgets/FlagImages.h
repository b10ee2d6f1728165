#pragma once

// The flag image of an engine language: "<code>.png" with the language's flag code ("us" for
// English, "jp" for Japanese), "unk.png" for a language with no code, "world.png" when no file
// of that name exists. Country flags come from the system's flag set; the two fallbacks from
// the program's resources. Repeated calls answer the same shared pixmaps. Main thread only.
//
//   flagImageForLang(1).path == "/usr/share/flags/countries/16x11/jp.png"

#include <QPixmap>
#include <QString>

struct FlagImage {
    QPixmap image; // null only when even "world.png" is missing
    QString path; // the file it was read from, for the generated listing pages
};

FlagImage flagImageForLang(int language);

// The two flags of a language pair side by side (ImageAdditions::composeFlagImage, no
// border): the language-pair items and buttons. Null when either flag is missing. Shared by
// pair, as the single flags are.
//
//   flagImageForLangPair(1, 0).size() == QSize(30, 10)   // jp and us, trimmed and joined
QPixmap flagImageForLangPair(int first, int second);

// The folders searched for "<name>.png", in order.
QStringList flagImageFolders();
