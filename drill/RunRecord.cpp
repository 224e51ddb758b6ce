#include "drill/RunRecord.h"

#include "core/DiskErrorPolicy.h"
#include "core/Module1.h"
#include "drill/RunFigures.h"
#include "files/RecordLog.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

namespace {

constexpr int kDiskBox = 500;
constexpr int kUnexpectedBox = 501;

}  // namespace

std::string recordLine(Module1& m) { return recordLine(m, m.sys.clock.now()); }

std::string recordLine(Module1& m, const DateTime& when) {
    const RunFigures figures = runFigures(m.s);
    RecordFields fields;
    fields.when = when;
    fields.weekdayName = m.sys.locale.weekdayName(fields.when.weekday);
    fields.username = m.s.username;
    fields.module = entry(m.s.modulenames, m.s.modulenum);
    fields.unit = entry(m.s.unitnames, m.s.unitnum);
    fields.framesleft = m.s.framesleft;
    fields.rightPerMinute = figures.rightPerMinute;
    fields.wrongPerMinute = figures.wrongPerMinute;
    fields.removedPerMinute = figures.removedPerMinute;
    fields.minutes = figures.minutes;
    return recordLine(fields);
}

void writerecord(Module1& m) { writerecord(m, m.sys.clock.now()); }

void writerecord(Module1& m, const DateTime& when) {
    if (!runFigures(m.s).timed) return;
    DiskErrorPolicy policy(m.sys.boxes, m.sys.end, kDiskBox, kUnexpectedBox);
    appendRecord(
        m.sys.disk, m.dataPath(kRecordFile), m.dataPath(kEncipheredRecordFile), [&] { return recordLine(m, when); },
        m.sys.cipherkey, policy);
}
