#pragma once

// The program's icon at each size it is rendered at, as the pixels Qt decodes its PNG files to
// (made when built, by desktop/icon-pixels).
struct ProgramIconPixels {
    int width, height, bytesPerLine;
    int format;  // QImage::Format
    const unsigned char* pixels;
};

extern const ProgramIconPixels kProgramIconPixels[];
extern const int kProgramIconPixelsCount;
