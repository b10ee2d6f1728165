#pragma once

// Text with styled runs, as the engine produces it for rendered entries and e-book pages; the
// views turn it into their own rich-text documents. A plain value: copies are cheap (implicitly
// shared) and independent.
//
// The runs cover the text from start to end without gaps or overlaps, none is empty, and two
// neighbours never carry equal attributes, so equal-looking texts compare equal:
//
//   AttributedText t;
//   t.append(u"見る"_s, bold);
//   t.append(u" to see"_s, {});         // runs {0, 2, bold} {2, 7, plain}
//   t.mid(1, 3);                        // "る t": runs {0, 1, bold} {1, 2, plain}
//   t.attributesAt(0).bold;             // true

#include "util/text/RGBColor.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

struct TextAttributes {
    QString fontFamily; // empty inherits
    double pointSize = 0; // 0 inherits
    bool bold = false;
    bool italic = false;
    bool superscript = false;
    std::optional<RGBColor> color; // unset inherits
    std::optional<RGBColor> background; // unset: none
    QString link; // a URL; empty for none
    QVariantMap custom; // further keys the views know, such as "shadow"

    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

class AttributedText {
public:
    struct Run {
        qsizetype start = 0; // in UTF-16 units
        qsizetype length = 0;
        TextAttributes attributes;

        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedText() = default;
    explicit AttributedText(const QString& text, const TextAttributes& attributes = {});

    const QString& text() const { return mText; }
    QString toPlainText() const { return mText; }
    const QList<Run>& runs() const { return mRuns; }
    qsizetype length() const { return mText.size(); }
    bool isEmpty() const { return mText.isEmpty(); }

    // Adds the text in the attributes; it joins the last run when that one's are equal.
    void append(const QString& text, const TextAttributes& attributes = {});
    void append(QStringView text, const TextAttributes& attributes = {});
    // Adds the other text with its runs; its first run may join the last run here.
    void append(const AttributedText& other);

    // The part from position, length units long (a negative length, or one past the end,
    // takes the rest), with its runs cut to it. Positions are clamped to the text.
    AttributedText mid(qsizetype position, qsizetype length = -1) const;

    // Changes the attributes of the part from position, length units long (clamped as mid
    // clamps), in place: only the runs the part touches are cut, edited and joined again
    // with equal neighbours, so a long text with many runs is not rebuilt for each edit.
    void editAttributes(
        qsizetype position, qsizetype length, const std::function<void(TextAttributes&)>& edit);

    // Replaces the part from position, length units long (clamped as mid clamps), by the other
    // text with its runs, in place: the result equals mid(0, position), then the other, then
    // the rest appended, but only the runs at the part's two ends are cut and joined again.
    //   "abcd".replace(1, 2, "X") -> "aXd"
    void replace(qsizetype position, qsizetype length, const AttributedText& with);

    // The attributes of the unit at position; default attributes outside the text.
    TextAttributes attributesAt(qsizetype position) const;

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

private:
    // The start and end of the part from position, length units long, clamped to the text.
    std::pair<qsizetype, qsizetype> partBounds(qsizetype position, qsizetype length) const;
    // Cuts the run holding position there; returns the index of the run that starts at
    // position (the run count at the end of the text).
    qsizetype splitRunAt(qsizetype position);
    // Joins the run at index with the one before it when their attributes are equal.
    void joinWithPrevious(qsizetype index);

    QString mText;
    QList<Run> mRuns;
};

// Every member is a Qt implicitly shared value or plain data, which can be moved as bytes: a
// growing or edited run list moves its runs with one copy of memory, not one by one.
Q_DECLARE_TYPEINFO(TextAttributes, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(AttributedText::Run, Q_RELOCATABLE_TYPE);
