#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/FakeBoxes.h"

// A box is the disk box of that number: "Put a floppy disk in the drive", OK and Cancel, OK the
// default, with the exclamation mark.
inline void expectDiskBox(const FakeBoxes::Shown& box, int number) {
    EXPECT_EQ(box.text, "Error #" + std::to_string(number) + "-Put a floppy disk in the drive");
    EXPECT_EQ(box.title, "Vantaro");
    EXPECT_EQ(box.buttons, BoxButtons::OkCancel);
    EXPECT_EQ(box.icon, BoxIcon::Exclamation);
    EXPECT_EQ(box.defaultButton, BoxDefault::First);
}
