/*
 * Stacks the three labels from the top down; the stretch below them takes the height left over.
 */
#include "study/gui/JLPTTestView.h"

#include <QLabel>
#include <QVBoxLayout>

JLPTTestView::JLPTTestView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    mJLPTField = new QLabel(this);
    mInfoField = new QLabel(this);
    mResultField = new QLabel(this);
    layout->addWidget(mJLPTField);
    layout->addWidget(mInfoField);
    layout->addWidget(mResultField);
    layout->addStretch(1);
}
