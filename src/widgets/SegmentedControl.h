#pragma once

// A row of joined, exclusive toggle buttons of a fixed height of 26, whatever size a layout
// or a caller asks for.
//
//   SegmentedControl modes;
//   modes.addSegment(tr("Radical")); modes.addSegment(tr("Strokes"));
//   connect(&modes, &SegmentedControl::segmentSelected, ...);

#include <vector>

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;

class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 26;

    explicit SegmentedControl(QWidget* parent = nullptr);

    // Appends a segment; its index.
    int addSegment(const QString& label, const QIcon& icon = {});
    int segmentCount() const;
    QToolButton* segment(int index) const;
    // Removes the segments from that index on; nothing for an index past the last.
    void removeSegmentsFrom(int index);

    // A number the owner keeps with a segment (what the segment stands for); 0 until set and
    // for an index with no segment.
    void setSegmentTag(int index, int tag);
    int segmentTag(int index) const;

    // The checked segment, -1 for none.
    int selectedSegment() const;
    void setSelectedSegment(int index);

signals:
    // The user chose the segment.
    void segmentSelected(int index);

private:
    QHBoxLayout* mLayout;
    QButtonGroup* mGroup;
    std::vector<int> mTags;
};
