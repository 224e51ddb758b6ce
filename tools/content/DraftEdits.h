#pragma once
#include <string>
#include <vector>

#include "tools/content/ContentDraft.h"

// The edits of a draft, each giving the new draft; the units an edit does not touch stay shared
// with the old one. Indexes are in range (the window asks for nothing else).
namespace edits {

ContentDraft addModule(ContentDraft draft, int index, const std::string& name);
ContentDraft renameModule(ContentDraft draft, int module, const std::string& name);
ContentDraft removeModule(ContentDraft draft, int module);
ContentDraft moveModule(ContentDraft draft, int module, int to);

ContentDraft addUnit(ContentDraft draft, int module, int index, const std::string& name);
ContentDraft renameUnit(ContentDraft draft, int module, int unit, const std::string& name);
ContentDraft removeUnit(ContentDraft draft, int module, int unit);
ContentDraft moveUnit(ContentDraft draft, int module, int unit, int to);

ContentDraft setAim(ContentDraft draft, int module, int unit, const std::string& aim);
ContentDraft setSwitches(ContentDraft draft, int module, int unit, bool norand, bool noskip);
// column 0 the question, 1 the answer; the text's lines are the cell's lines.
ContentDraft setCell(ContentDraft draft, int module, int unit, int frame, int column, const std::string& text);
ContentDraft insertFrames(ContentDraft draft, int module, int unit, int index, const std::vector<UnitFrame>& frames);
ContentDraft removeFrames(ContentDraft draft, int module, int unit, int first, int count);
// Moves count frames from first so that they start at to.
ContentDraft moveFrames(ContentDraft draft, int module, int unit, int first, int count, int to);

ContentDraft setEncrypted(ContentDraft draft, bool encrypted);

}  // namespace edits

// Frames as tab-separated text, one row a frame (question, answer), as spreadsheets copy and
// paste them; and back. A field with a tab, a line break or a quote is quoted.
std::string framesAsTsv(const std::vector<UnitFrame>& frames);
// Refuses text that is no table with a content error naming "the clipboard".
std::vector<UnitFrame> framesOfTsv(const std::string& text);
// Rows of a table as frames: the columns given (from 0) as question and answer.
std::vector<UnitFrame> framesOfRows(const std::vector<std::vector<std::string>>& rows, int question, int answer);
