#pragma once

// The text attributes of e-book text by attribute key ("eb:text", "eb:superscript",
// "eb:subscript", "eb:gaijicode", "eb:emphasis", "eb:keyword", "eb:dictionary"). Article text
// takes ContentAttributes, headings and titles HeadingAttributes; a key a provider lacks
// leaves its runs as they are.
//
//   ContentAttributes::shared().updateAttributesWith(std::nullopt);   // before an article
//   std::optional<TextAttributes> a = ContentAttributes::shared().attributeForKey(u"eb:text"_s);
//
// Besides the shared fields, runs carry two custom keys the views know: "baselineOffset"
// (points, up positive) and "underline" (the underline style, 1 single).

#include <mutex>
#include <optional>

#include <QHash>
#include <QString>

#include "util/text/AttributedText.h"

inline const QString kBaselineOffsetKey = QStringLiteral("baselineOffset");
inline const QString kUnderlineKey = QStringLiteral("underline");

// A font of the result text role: an empty family stands for the user's text font.
struct EBookFont {
    QString family;
    double pointSize = 0;

    friend bool operator==(const EBookFont&, const EBookFont&) = default;
};

// The user's text font: its family left to the views, the size of "text:textSize" (12 until
// the preferences load).
EBookFont defaultEBookFont();

class FontAttributes {
public:
    virtual ~FontAttributes();

    // The attributes stored under the key, or nothing.
    std::optional<TextAttributes> attributeForKey(const QString& key) const;
    EBookFont baseFont() const;

protected:
    void store(EBookFont base, QHash<QString, TextAttributes> table);

private:
    mutable std::mutex mMutex; // rebuilt on the main thread, read by readers of any thread
    QHash<QString, TextAttributes> mContentAttributes;
    EBookFont mBaseFont;
};

class ContentAttributes : public FontAttributes {
public:
    // Built on first use from the default text font.
    static ContentAttributes& shared();

    // Rebuilds every key from the font, or from the default text font when none is given.
    void updateAttributesWith(const std::optional<EBookFont>& font);

private:
    ContentAttributes();
};

class HeadingAttributes : public FontAttributes {
public:
    static HeadingAttributes& shared();

    // Rebuilds every key from the default text font; the argument is not consulted.
    void updateAttributesWith(const std::optional<EBookFont>& font);

private:
    HeadingAttributes();
};
