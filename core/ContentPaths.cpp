/*
 * Turns the module and unit chosen in the shared state into the paths of content files. Each
 * function builds a fresh ContentPlace from that state and hands it to the function of the same
 * name that works on places, so a changed folder, key or extension counts from the next call.
 */
#include "core/ContentPaths.h"

#include "core/Module1.h"
#include "files/SafeNames.h"
#include "files/UnitList.h"

ContentPlace contentPlace(const Module1& m) {
    return ContentPlace{m.s.contentfolder, m.sys.cipherkey, m.s.encrypted, m.s.unitext};
}

UnitName chosenUnit(const Module1& m) {
    // entry throws for an index outside the table, so a unitnum of -1, as resetcounts leaves it,
    // gives an error here and no path.
    return UnitName{entry(m.s.modulenames, m.s.modulenum), entry(m.s.unitnames, m.s.unitnum)};
}

std::string unitListPath(const Module1& m, const std::string& module) { return unitListPath(contentPlace(m), module); }

std::string unitListPath(const Module1& m) {
    requireSafeNames(m, m.s.modulenum);
    return unitListPath(m, entry(m.s.modulenames, m.s.modulenum));
}

std::string unitFilePath(const Module1& m) { return unitFilePath(contentPlace(m), chosenUnit(m)); }

void requireSafeNames(const Module1& m, int moduleIndex, std::optional<int> unitIndex) {
    const std::string& module = entry(m.s.modulenames, moduleIndex);
    const ContentPlace place = contentPlace(m);
    requireSafeNames(place, module);
    if (unitIndex) requireSafeNames(place, module, entry(m.s.unitnames, *unitIndex));
}
