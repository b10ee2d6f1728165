#pragma once

// A mark round a view while it holds the keyboard focus. The style marks fields and buttons
// but not the large views of a page (the results, the article), so the user could not tell
// where the keys go. Main thread only.
//
//   markFocus(*resultsView);

class QWidget;

// From now on the view shows a frame in the highlight colour along its edge while it has the
// focus; the frame goes with the view.
void markFocus(QWidget& view);
