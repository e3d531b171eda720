/*
 * Implements the simple soil dialog's rules on a two-column CellGrid of depth and name. It loads
 * the grid from the survey's soil rows, places added, overwritten and live-typed entries, and
 * stores the lines back ordered by depth. SoilLayerOrigins runs alongside the grid and maps each
 * line to the soil row it was loaded from, so StoreSoilTable can copy that row's other fields to
 * wherever the layer lands. The caller must keep it in step through NewLayer, DeleteLine and Carry
 * as lines change. SimpleSoilNames filters the soil name list read from the master file.
 */
#include "soil/simple_soil_rules.h"

#include <algorithm>
#include <utility>

#include "platform/message_service.h"
#include "platform/string_table.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

using namespace soil_column;


// Soil row field holding the display flags: the store sets it on every row it writes and skips it
// when clearing the rows after them.
constexpr int kDisplayFlagsField = 7;
// "泥炭" in CP932: the list starts at the first name beginning with it.
constexpr std::string_view kFirstListedName = "\x93\x44\x92\x59";

// Only a result of exactly 1 counts as a number; other results, such as the -1
// SoilEntryOutsideGrid tests for, do not.
bool Numeric(std::string_view text) { return IsNumericText(text) == 1; }

// Touches only the depth and name columns of the line.
void WriteEntry(CellGrid& grid, int line, const SoilEntry& entry) {
    grid.SetCell(line, kDepth, entry.depth);
    grid.SetCell(line, kName, entry.name);
}

}  // namespace

// Grid lines map one to one onto soil rows 1 to kSoilRowCount, whatever the depth text holds;
// which lines count as layers is decided later by SoilLineHoldsData.
CellGrid SimpleSoilTable(const SurveyData& survey) {
    CellGrid table(kSoilRowCount, kSimpleSoilColumns);
    for (int r = 1; r <= kSoilRowCount; ++r) {
        table.SetCell(r, kDepth, survey.soil[r][1]);
        table.SetCell(r, kName, survey.soil[r][2]);
    }
    return table;
}

bool SoilLineHoldsData(const CellGrid& table, int line) { return Numeric(table.Cell(line, kDepth)); }

// One slot per grid line plus the unused index 0; a line with a numeric depth starts as its own
// origin, every other line as 0, with no stored description.
SoilLayerOrigins::SoilLayerOrigins(const CellGrid& opened) : origin_(static_cast<size_t>(opened.Lines()) + 1, 0) {
    for (int l = 1; l <= opened.Lines(); ++l)
        if (SoilLineHoldsData(opened, l)) origin_[static_cast<size_t>(l)] = l;
}

void SoilLayerOrigins::DeleteLine(int line) {
    if (line < 1 || line >= static_cast<int>(origin_.size())) return;
    origin_.erase(origin_.begin() + line);
    origin_.push_back(0);
}

void SoilLayerOrigins::Carry(const std::vector<int>& fromLines) {
    std::vector<int> carried(origin_.size(), 0);
    for (size_t k = 0; k < fromLines.size() && k + 1 < carried.size(); ++k)
        carried[k + 1] = fromLines[k] >= 1 && static_cast<size_t>(fromLines[k]) < origin_.size()
                             ? origin_[static_cast<size_t>(fromLines[k])]
                             : 0;
    origin_ = std::move(carried);
}


// depth.size() - point - 1 counts the characters after the first point: 1.234 gives 3, which is
// more than 2, so it is kept; 1.2 gives 1 and is reformatted.
FieldText StoredSoilDepth(std::string_view depth) {
    size_t point = depth.find('.');
    if (point != std::string_view::npos && depth.size() - point - 1 > 2) return FieldText(depth);
    return FormatSoilDepth(depth);
}

Refusal ValidateSoilEntry(const SoilEntry& entry) { return ValidateSoilDepth(entry.depth); }

Placement PlaceSoilAdd(const SoilEntry& entry, CellGrid& grid) {
    if (Refusal refused = ValidateSoilEntry(entry)) return {0, refused};
    int used = grid.UsedLength();
    if (used >= grid.Lines()) return {0, {message::kMaxLines}};
    SoilEntry row{FormatSoilDepth(entry.depth), entry.name};
    if (FindSameDepthLine(grid, kDepth, row.depth, used) != 0) return {0, {message::kSameDepth, "深度"}};
    // After the last used line, so blank lines above stay blank.
    WriteEntry(grid, used + 1, row);
    return {used + 1, {}};
}

Placement PlaceSoilOverwrite(const SoilEntry& entry, int currentLine, CellGrid& grid) {
    if (Refusal refused = ValidateSoilEntry(entry)) return {0, refused};
    // No current line is fine: the line is found by its depth.
    if (currentLine < 0 || currentLine > grid.Lines()) return {0, {message::kLineOutOfRange}};
    int used = grid.UsedLength();
    if (used == 0) return {0, {message::kCannotOverwrite}};
    // Overwrite corrects an existing layer and never creates a new depth.
    int line = FindSameDepthLine(grid, kDepth, entry.depth, used);
    if (line == 0) return {0, {message::kNoSuchDepth, "深度"}};
    // Unlike an add, the depth is written as typed, not reformatted.
    WriteEntry(grid, line, entry);
    return {line, {}};
}

bool ApplySoilLiveUpdate(const SoilEntry& entry, int currentLine, CellGrid& grid) {
    // Every failure here is silent: nothing is shown, nothing is written, and only false comes
    // back.
    if (currentLine < 1 || currentLine > grid.Lines()) return false;
    if (ValidateSoilEntry(entry)) return false;
    SoilEntry row{FormatSoilDepth(entry.depth), entry.name};
    const FieldText& lineDepth = grid.Cell(currentLine, kDepth);
    // A different depth means the user is typing a new layer, not
    // correcting the current one.
    if (Numeric(lineDepth) && !SameDepth(lineDepth, row.depth)) return false;
    WriteEntry(grid, currentLine, row);
    return true;
}

bool StoreSoilTable(const CellGrid& grid, const SoilLayerOrigins& origins, SurveyData& survey) {
    // The check runs before anything is written, so a refused store leaves the survey untouched.
    if (std::vector<int> missing = LinesWithoutDepth(grid, kDepth); !missing.empty()) {
        ShowMessage(MissingDepthMessage(missing, "深度", "深度"));
        return false;
    }

    std::vector<int> lines;
    // Lines past kSoilRowCount are never stored, however many the grid uses.
    const int used = std::min(grid.UsedLength(), kSoilRowCount);
    for (int l = 1; l <= used; ++l)
        if (grid.HasText(l)) lines.push_back(l);

    // The rows as they were: a layer's description is read from where the
    // layer was, whatever has been written over that row by now.
    const auto before = survey.soil;
    DuplicateDepthReport report("同じ深度があります", "m");
    int stored = 0;
    // stored counts the rows written, so survey row k gets the k-th line in depth order.
    for (const DepthPick& pick : OrderByDepth(grid, kDepth, lines)) {
        FieldText depth = StoredSoilDepth(grid.Cell(pick.line, kDepth));
        report.Add(depth, pick.sameDepthLeft);
        const int origin = origins.Of(pick.line);
        // A new layer, origin 0, starts from an empty row and so carries no description fields.
        SoilRow row = origin >= 1 && origin <= kSoilRowCount ? before[static_cast<size_t>(origin)] : SoilRow{};
        row[1] = std::move(depth);
        row[2] = grid.Cell(pick.line, kName);
        row[kDisplayFlagsField] = kSimpleSoilDisplayFlags;
        survey.soil[static_cast<size_t>(++stored)] = std::move(row);
    }
    for (int r = stored + 1; r <= kSoilRowCount; ++r)
        for (int f = 1; f <= kSoilFieldCapacity; ++f)
            if (f != kDisplayFlagsField) survey.soil[static_cast<size_t>(r)][f].clear();

    report.ShowIfAny();
    return true;
}

std::vector<FieldText> SimpleSoilNames(const std::vector<FieldText>& entries) {
    std::vector<FieldText> names;
    bool listing = false;
    for (const FieldText& entry : entries) {
        // An empty entry is a line that held only its line end.
        if (entry.empty()) continue;
        FieldText name;
        GetCsvField(name, entry, 1);
        // Once a name starts with kFirstListedName, listing stays on, so every later name is kept
        // whatever it begins with. Earlier names are dropped, and with no such name the result is
        // empty.
        if (!listing && name.compare(0, kFirstListedName.size(), kFirstListedName) == 0) listing = true;
        if (listing) names.push_back(std::move(name));
    }
    return names;
}

bool SoilEntryOutsideGrid(const SoilEntry& entry, int currentLine, const CellGrid& grid) {
    // When IsNumericText gives -1 for both fields, the entry is not counted as outside the grid.
    if (IsNumericText(entry.depth) == -1 && IsNumericText(entry.name) == -1) return false;
    // ApplySoilLiveUpdate is passed as the way the entry lands in a line, so this check follows
    // the same rule as typing.
    return !EntryInLine(grid, currentLine, {{soil_column::kDepth, entry.depth}, {soil_column::kName, entry.name}},
                        [&](CellGrid& g) { return ApplySoilLiveUpdate(entry, currentLine, g); });
}

}  // namespace vosk
