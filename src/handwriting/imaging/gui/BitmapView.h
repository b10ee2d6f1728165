#pragma once

// The bridge between the developer views and the image pipeline: what a view or an offscreen
// picture shows becomes a grey Bitmap (row 0 at the top, dark ink small), and a Bitmap is
// painted back with a palette that tells ink, paper and the analysis labels apart.
//
//   Bitmap bitmap;
//   renderImageToBitmap(image, &bitmap, QRectF(0, 0, 64, 64));   // pure red -> 77
//   labelColour(26)                                             // -> bright green

#include "handwriting/imaging/Bitmap.h"
#include "util/containers/CvPoint.h"

#include <QImage>
#include <QRect>
#include <QRgb>

class QPainter;
class QWidget;

// 0..10 greys, 11..31 seven hues at three brightnesses, 32..254 a colour cube, then white.
QRgb labelColour(int value);

// What the view shows in rect (its own coordinates).
QImage captureViewImage(QWidget& view, const QRect& rect);

// The grey value of rect's pixels into bitmap, resized to rect; -1 (bitmap unchanged) without
// a bitmap or a picture. The image form serves threads that must not touch a widget.
int renderImageToBitmap(const QImage& image, Bitmap* bitmap, const QRectF& rect);
int renderViewToBitmap(QWidget& view, Bitmap* bitmap, const QRectF& rect);

// Draws the source's picture over the painter's device at the source's bounds.
void copyViewImage(QWidget& source, QPainter& destination);

// One view pixel per bitmap pixel from rect's top left; pixels outside the bitmap show white.
int drawBitmapInView(QPainter& painter, const Bitmap* bitmap, const QRect& rect);

// The bitmap about centre, each view pixel stepping zoom bitmap pixels (at least 0.1).
int drawBitmapZoomed(
    QPainter& painter, const Bitmap* bitmap, CvPoint centre, float zoom, const QRect& rect);
