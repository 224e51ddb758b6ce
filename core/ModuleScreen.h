#pragma once
#include <string>

class DiskErrorPolicy;
class Module1;

// The module buttons as the module list sees them: the indexed set Command1.
class ModuleButtons {
public:
    virtual ~ModuleButtons() = default;
    // Sets a button's caption; an index with no button is error 340.
    virtual void setButtonCaption(int index, const std::string& caption) = 0;
    // Hides the buttons from index first to the last one. Nothing here ever shows one again.
    virtual void hideFrom(int first) = 0;
};

// The module-list half of Init under the armed policy: captions and modulenames from modules.txt,
// the cipher switch, the buttons past the last module hidden.
void listModules(Module1& m, DiskErrorPolicy& policy, ModuleButtons& buttons);

// The whole Init of the module screen: cipher off, the policy armed with 505/506, identification,
// then the module list.
void initModuleScreen(Module1& m, ModuleButtons& buttons);
