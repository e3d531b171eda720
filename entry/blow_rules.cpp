/*
 * Applies the blow-count table rules to a CellGrid and an entry BlowRow. It derives Δh from the
 * grid's depths and Nd from N and Δh, validates entries, and places them on Add or Overwrite. It
 * writes live edits into the current line and stores the grid into the survey ordered by depth.
 * The mode is a bit mask (1 Δh, 2 Nd) that also decides which columns are editable. PlaceAdd,
 * PlaceOverwrite and ApplyLiveUpdate each recompute a copy of the entry and validate it before
 * writing, so a refusal leaves the grid unchanged.
 */
#include "entry/blow_rules.h"

#include <algorithm>
#include <string>

#include "platform/message_service.h"
#include "platform/string_table.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

using namespace blow_column;

// Inclusive bounds of an accepted depth, in centimetres, checked by ValidateEntryRow.
constexpr double kMinDepth = -1000;
constexpr double kMaxDepth = 1000000;
// Below this Δh the Nd would be meaningless, so it is left as it was.
constexpr double kMinDeltaHForNd = 0.0001;

// Only result 1 counts as a number here; BlowEntryOutsideGrid instead takes any result but -1 as
// typed text.
bool Numeric(std::string_view text) { return IsNumericText(text) == 1; }

// Copies fields 1 to kBlowFieldCount; index 0 of the row is not read or written here.
BlowRow ReadLine(const CellGrid& grid, int line) {
    BlowRow row;
    for (int c = 1; c <= kBlowFieldCount; ++c) row[c] = grid.Cell(line, c);
    return row;
}

void WriteLine(CellGrid& grid, int line, const BlowRow& row) {
    for (int c = 1; c <= kBlowFieldCount; ++c) grid.SetCell(line, c, row[c]);
}

}  // namespace

int AutoCalcMode(const AutoCalcSwitches& switches) {
    // Both switches on gives 1 + 2 = 3; Nd auto alone gives 2.
    return (switches.deltaH ? 1 : 0) + (switches.nd ? 2 : 0);
}

std::string_view AutoCalcModeText(int mode) {
    switch (mode) {
        case 1: return "dh自動計算";
        case 2: return "Nd自動計算";
        case 3: return "dhNd自動計算";
        default: return "";
    }
}

bool BlowColumnEditable(int mode, int column) {
    // Each derived column tests its own bit, so mode 1 locks Δh but leaves Nd editable, and mode 3
    // locks both.
    if (column == kDeltaH) return (mode & 1) == 0;
    if (column == kNd) return (mode & 2) == 0;
    return true;
}

bool BlowEntryFieldEnabled(int mode, int column) { return BlowColumnEditable(mode, column); }

FieldText DeriveDeltaH(std::string_view depth, const CellGrid& grid, const AutoCalcSwitches& switches) {
    if (!switches.deltaH || !Numeric(depth)) return {};
    double d = ParseDecimal(depth);
    // The nearest shallower positive depth, whatever the grid order; the line
    // being edited and other lines of the same depth are not below d.
    double p = 0;
    // Example: with depths 25, 50 and 75 in the grid and d = 60, p becomes 50 and Δh is "10". With
    // d = 25 nothing positive is shallower, p stays 0 and Δh is "25". Lines equal to d fail v < d,
    // so the edited line never counts.
    int last = grid.UsedLength(kDepth);
    for (int l = 1; l <= last; ++l) {
        double v = ParseDecimal(grid.Cell(l, kDepth));
        if (p < v && v < d) p = v;
    }
    return FormatG(d - p);
}

FieldText DeriveNd(std::string_view n, std::string_view deltaH, const AutoCalcSwitches& switches) {
    if (!switches.nd || !Numeric(n) || !Numeric(deltaH)) return {};
    double e = ParseDecimal(deltaH);
    // The negated test also refuses a NaN Δh. Example: N 5 and Δh 25 give 5 × 10 / 25 = "2".
    if (!(e > kMinDeltaHForNd)) return {};
    return FormatG(ParseDecimal(n) * 10 / e);
}

void RecomputeEntryRow(BlowRow& entry, const CellGrid& grid, const AutoCalcSwitches& switches) {
    // Δh must come first: Nd is derived from the field just written, not from the Δh the entry
    // held before.
    if (FieldText dh = DeriveDeltaH(entry[kDepth], grid, switches); !dh.empty()) entry[kDeltaH] = std::move(dh);
    if (FieldText nd = DeriveNd(entry[kN], entry[kDeltaH], switches); !nd.empty()) entry[kNd] = std::move(nd);
}

void DeriveForChange(BlowRow& entry, int changedColumn, const CellGrid& grid, const AutoCalcSwitches& switches) {
    // Column 0 stands for a whole-line change and derives both fields.
    if (changedColumn == 0 || changedColumn == kDepth) {
        RecomputeEntryRow(entry, grid, switches);
    } else if (changedColumn == kN || changedColumn == kDeltaH) {
        // A new N changes Nd as much as a new Δh does; a Δh the user typed
        // stays.
        if (FieldText nd = DeriveNd(entry[kN], entry[kDeltaH], switches); !nd.empty()) entry[kNd] = std::move(nd);
    }
}

BlowRow LoadBlowLine(CellGrid& grid, int line, int changedColumn, const AutoCalcSwitches& switches) {
    BlowRow entry = ReadLine(grid, line);
    DeriveForChange(entry, changedColumn, grid, switches);
    // Both derived cells are written back even when DeriveForChange left them as they were.
    grid.SetCell(line, kDeltaH, entry[kDeltaH]);
    grid.SetCell(line, kNd, entry[kNd]);
    return entry;
}

Refusal ValidateEntryRow(const BlowRow& entry) {
    bool any = false;
    // An all-empty row and a row whose depth is no number get the same refusal.
    for (int c = 1; c <= kBlowFieldCount; ++c) any = any || !entry[c].empty();
    if (!any || !Numeric(entry[kDepth])) return {message::kNoData};
    double h = ParseDecimal(entry[kDepth]);
    // Written so that a depth read as NaN ("-nan") is refused too.
    if (!(h >= kMinDepth && h <= kMaxDepth)) return {message::kBadNumber};
    return {};
}

Placement PlaceAdd(const BlowRow& entry, CellGrid& grid, const AutoCalcSwitches& switches) {
    BlowRow row = entry;
    RecomputeEntryRow(row, grid, switches);
    if (Refusal refused = ValidateEntryRow(row)) return {0, refused};
    int used = grid.UsedLength();
    // Every line is used, so there is no line after the last used one.
    if (used >= grid.Lines()) return {0, {message::kMaxLines}};
    // The same-depth line rides in the Placement, so the caller can point at it.
    if (int same = FindSameDepthLine(grid, kDepth, row[kDepth], used); same != 0)
        return {0, {message::kSameDepth, "深度"}, same};
    // After the last used line, so blank lines above stay blank.
    WriteLine(grid, used + 1, row);
    return {used + 1, {}};
}

Placement PlaceOverwrite(const BlowRow& entry, int currentLine, CellGrid& grid, const AutoCalcSwitches& switches,
                         OverwriteMode mode) {
    BlowRow row = entry;
    RecomputeEntryRow(row, grid, switches);
    if (Refusal refused = ValidateEntryRow(row)) return {0, refused};
    bool inRange = currentLine >= 1 && currentLine <= grid.Lines();
    if (!inRange && !(currentLine == 0 && mode == OverwriteMode::Button)) return {0, {message::kLineOutOfRange}};
    int used = grid.UsedLength();
    // An empty grid has no depth to correct, so it is refused before the search.
    if (used == 0) return {0, {message::kCannotOverwrite}};
    // Overwrite corrects an existing depth and never creates a new one.
    int line = FindSameDepthLine(grid, kDepth, row[kDepth], used);
    if (line == 0) return {0, {message::kNoSuchDepth, "深さh "}};
    WriteLine(grid, line, row);
    return {line, {}};
}

bool LiveUpdateAllowed(const BlowRow& entry, int currentLine, const CellGrid& grid) {
    if (currentLine < 1 || currentLine > grid.Lines()) return false;
    // A Refusal tests true when it refuses, so any validation failure blocks the live write.
    if (ValidateEntryRow(entry)) return false;
    const FieldText& lineDepth = grid.Cell(currentLine, kDepth);
    // A different depth means the user is typing a new entry, not correcting
    // the current line.
    return !Numeric(lineDepth) || SameDepth(lineDepth, entry[kDepth]);
}

bool ApplyLiveUpdate(const BlowRow& entry, int currentLine, CellGrid& grid, const AutoCalcSwitches& switches) {
    BlowRow row = entry;
    // The check runs on the recomputed row, so the derived Δh and Nd are what gets written.
    RecomputeEntryRow(row, grid, switches);
    if (!LiveUpdateAllowed(row, currentLine, grid)) return false;
    WriteLine(grid, currentLine, row);
    return true;
}

bool BlowEntryOutsideGrid(const BlowRow& entry, int currentLine, const CellGrid& grid,
                          const AutoCalcSwitches& switches) {
    bool typed = false;
    // The entry counts as typed only when some field gives a result other than -1 from the numeric
    // test.
    for (int c = 1; c <= kBlowFieldCount; ++c) typed = typed || IsNumericText(entry[c]) != -1;
    if (!typed) return false;
    EntryCells cells;
    for (int c = 1; c <= kBlowFieldCount; ++c) cells.emplace_back(c, entry[c]);
    // The live update is passed to EntryInLine as a callback working on a grid.
    return !EntryInLine(grid, currentLine, cells,
                        [&](CellGrid& g) { return ApplyLiveUpdate(entry, currentLine, g, switches); });
}

bool StoreBlowTable(CellGrid& grid, SurveyData& survey, const AutoCalcSwitches& switches) {
    // The check runs before any recompute, so a refusal leaves the grid as it was.
    if (std::vector<int> missing = LinesWithoutDepth(grid, kDepth); !missing.empty()) {
        ShowMessage(MissingDepthMessage(missing, "深さh ", "深さ"));
        return false;
    }

    std::vector<int> lines;
    // No more lines than the survey has blow rows are read.
    int used = std::min(grid.UsedLength(), kBlowRowCount);
    for (int l = 1; l <= used; ++l) {
        if (!grid.HasText(l)) continue;
        lines.push_back(l);
        // The whole grid is the context of each line's Δh.
        BlowRow row = ReadLine(grid, l);
        RecomputeEntryRow(row, grid, switches);
        grid.SetCell(l, kDeltaH, row[kDeltaH]);
        grid.SetCell(l, kNd, row[kNd]);
    }

    DuplicateDepthReport report("同じ深度があります..", "s");
    int stored = 0;
    // Each line goes to the next survey row in depth order, and its equal-depth count is given to
    // the report.
    for (const DepthPick& pick : OrderByDepth(grid, kDepth, lines)) {
        report.Add(grid.Cell(pick.line, kDepth), pick.sameDepthLeft);
        survey.blow[++stored] = ReadLine(grid, pick.line);
    }
    // Rows past the stored count are emptied so that rows from an earlier, longer table do not
    // remain.
    for (int r = stored + 1; r <= kBlowRowCount; ++r)
        for (int f = 1; f <= kBlowFieldCount; ++f) survey.blow[r][f].clear();

    report.ShowIfAny();
    return true;
}

}  // namespace vosk
