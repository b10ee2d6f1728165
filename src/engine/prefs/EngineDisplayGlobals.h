#pragma once

// Display switches that the result view flips and the e-book renderer reads.

// Whether e-book external characters are shown as images, the user default
// "gaijiReplaceImage": 0 as text (the default), any other value as images.
extern int gGaijiReplaceImage;
