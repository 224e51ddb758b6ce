/*
 * Copies the chosen module's unit list into unitnames, entry by entry, while telling the caller of
 * each unit. The shorter form drops the line number and stops at the first problem.
 */
#include "core/UnitNames.h"

#include "core/ContentPaths.h"
#include "core/Module1.h"
#include "files/ContentProblems.h"
#include "files/UnitList.h"

void loadunitlist(Module1& m, const std::function<void(int, const std::string&)>& onUnit) {
    FirstErrorThrown problems;
    readunitlist(
        m, [&](int index, const std::string& name, int) { onUnit(index, name); }, problems);
}

void readunitlist(Module1& m, const std::function<void(int, const std::string&, int)>& onUnit,
                  ContentProblems& problems) {
    readUnitList(m.sys.disk, contentPlace(m), entry(m.s.modulenames, m.s.modulenum), problems,
                 [&](int index, const std::string& name, int line) {
                     // Stored first, so onUnit is handed the entry in unitnames.
                     const std::string& text = entry(m.s.unitnames, index) = name;
                     onUnit(index, text, line);
                 });
}
