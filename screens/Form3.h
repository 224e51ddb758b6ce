#pragma once
#include "screens/ProgramWindow.h"

// The loading notice, shown while a unit is read. It has no behaviour of its own.
class Form3 : public ProgramWindow {
public:
    explicit Form3(Module1& m);
};
