#pragma once
#include "platform/Locale.h"

// The learner's locale settings, as Qt reads them from the environment.
class SystemLocale : public Locale {
public:
    char decimalSign() override;
    std::string weekdayName(int weekday) override;
};
