#include "program/DrillProgram.h"

#include "core/Settings.h"
#include "core/Startup.h"
#include "screens/Drive.h"

DrillProgram::DrillProgram(const std::string& commandline)
    : services_{platform_.boxes,    platform_.disk,   platform_.clock,
                platform_.locale,   platform_.random, platform_.end,
                cipherKeySetting(), commandline,      ProductionPlatform::programFolder(),
                &platform_.speech},
      module1_(services_),
      screens_(module1_) {}

int DrillProgram::start() {
    Drive drive(platform_.boxes);
    return Main(module1_, drive, screens_);
}
