#pragma once

// The style's own images of the folder chooser's standard icons, rendered when the program is
// built (platform/qt/standard-icons): PNG bytes, one entry a pixmap and size.
struct PreparedIconImage {
    int pixmap;  // QStyle::StandardPixmap
    int width, height;
    const unsigned char* png;
    unsigned long bytes;
};

extern const PreparedIconImage kPreparedIconImages[];
extern const int kPreparedIconImageCount;
