#pragma once

// Which file name extensions (without the dot, any case) name pictures and sounds.
//
//   isSoundExtension("OGG")    // -> true
//   isImageExtension("pngx")   // -> false

#include <string_view>

// jp*, tif*, pic*, gif, ico, png, bmp.
bool isImageExtension(std::string_view extension);
// mp3, ogg, wav.
bool isSoundExtension(std::string_view extension);
