/*
 * Prepares the module screen: it identifies the user, then reads the module list into the buttons
 * and the name table. readModuleList calls back into ScreenFilling as it goes, and each callback
 * that touches a button or a name runs as its own step under the policy.
 */
#include "core/ModuleScreen.h"

#include "core/DiskErrorPolicy.h"
#include "core/Identification.h"
#include "core/Module1.h"
#include "files/ModuleList.h"

namespace {

// The buttons and modulenames filled as the lines come, each under the policy.
class ScreenFilling : public ModuleListWatch {
public:
    ScreenFilling(Module1& m, DiskErrorPolicy& policy, ModuleButtons& buttons)
        : m_(m), policy_(policy), buttons_(buttons) {}
    void cipherSwitch() override {
        m_.s.encrypted = true;
        m_.s.unitext = ".enc";
    }
    void module(int index, const std::string& name) override {
        // Caption and name are separate steps, so skipping one still leaves the other to run. An
        // index past the name table is no disk error and ends the program.
        policy_.step([&] { buttons_.setButtonCaption(index, name); });
        policy_.step([&] { entry(m_.s.modulenames, index) = name; });
    }
    void listed(int count) override {
        policy_.step([&] { buttons_.hideFrom(count); });
    }

private:
    Module1& m_;
    DiskErrorPolicy& policy_;
    ModuleButtons& buttons_;
};

}  // namespace

void listModules(Module1& m, DiskErrorPolicy& policy, ModuleButtons& buttons) {
    ScreenFilling filling(m, policy, buttons);
    readModuleList(m.sys.disk, m.s.contentfolder, policy, filling);
}

void initModuleScreen(Module1& m, ModuleButtons& buttons) {
    // cipherSwitch only ever turns the cipher on, so both values are put back before the list is
    // read.
    m.s.encrypted = false;
    m.s.unitext = ".txt";
    for (;;) {
        DiskErrorPolicy policy(m.sys.boxes, m.sys.end, 505, 506);
        if (identify(m, policy) == Identification::AnotherDisk) continue;
        listModules(m, policy, buttons);
        return;
    }
}
