/*
 * Enters the lines of a table text into a copy of the grid and hands the copy back only when every
 * line went in; it also writes grid lines out as tab-separated text. ForEachLine feeds each text
 * line to one lambda. The lambda splits the line, skips blank lines and a first-line header, and
 * settles the layout from the first line that can tell it. It then checks each value and calls the
 * dialog's add rule on the copy. textLineOf maps the grid lines written so far back to their text
 * lines, so that a same-depth refusal can name the earlier text line.
 */
#include "entry/table_text.h"

#include "platform/cp932.h"
#include "platform/string_table.h"
#include "survey/csv_text.h"
#include "survey/field_check.h"
#include "survey/text_lines.h"

namespace vosk {
namespace {

// Only spaces and tabs count as blank; an empty field is blank.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// Also true for a line that split into no fields at all.
bool AllBlank(const std::vector<std::string>& fields) { return !TextBeyond(fields, 0); }

// A field past the end of a short line reads as empty instead of being out of range.
std::string FieldAt(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? fields[i] : std::string();
}

}  // namespace

// For example, width 3 with fields {"a","b","c"," "} gives false, and with "x" as the fourth field
// gives true.
bool TextBeyond(const std::vector<std::string>& fields, size_t width) {
    for (size_t i = width; i < fields.size(); ++i)
        if (!IsBlank(fields[i])) return true;
    return false;
}

TableTextResult EnterTableText(std::string_view text, char separator, const TableTextRules& rules, CellGrid& grid,
                               const TableAdd& add) {
    // All adds go into this copy, so a refused line leaves `grid` untouched.
    CellGrid working = grid;
    TableTextResult result;
    TableLayout layout = rules.entry;
    // firstLine makes only the first non-blank line a header candidate. firstData asks dataLayout
    // once. A known header clears firstData, so its layout is never replaced.
    bool firstLine = true, firstData = true;
    int number = 0;
    std::vector<std::string> fields;
    std::string problem;
    // The text line each grid line came from, 0 for a line the grid held.
    std::vector<int> textLineOf(static_cast<size_t>(grid.Lines()) + 1, 0);
    // Records the current text line and the reason, and returns false to end the walk.
    auto refuse = [&](std::string why) {
        result.refusedLine = number;
        result.refusal = std::move(why);
        return false;
    };
    ForEachLine(text, [&](std::string_view raw) {
        // Counts every line, blank and header lines too, so refusedLine is the line's number in
        // the text.
        ++number;
        if (!SplitTableLine(StripLineEnd(raw), separator, fields, problem)) return refuse(problem);
        if (AllBlank(fields)) return true;
        if (firstLine) {
            firstLine = false;
            if (rules.knownHeader) {
                if (std::optional<TableLayout> headed = rules.knownHeader(fields)) {
                    layout = *headed;
                    firstData = false;
                    return true;
                }
            }
            // A first line whose depth field IsNumericText answers 0 for is passed over as a
            // header. firstData stays true, so the next line still gets dataLayout.
            if (IsNumericText(FieldAt(fields, rules.depthField)) == 0) return true;
        }
        if (firstData) {
            firstData = false;
            if (rules.dataLayout)
                if (std::optional<TableLayout> own = rules.dataLayout(fields)) layout = *own;
        }
        // Checked against the layout settled above, which may be the one dataLayout gave.
        if (TextBeyond(fields, layout.width))
            return refuse(FormatMessageText(message::kTooManyFields, std::to_string(layout.width)));
        std::vector<FieldText> values;
        for (size_t at : layout.at) {
            // A value the layout does not take from the line is checked as empty text.
            FieldCheck check = CheckEnteredText(at == TableLayout::kNotInLine ? std::string() : FieldAt(fields, at),
                                                FieldKind::Table);
            if (!check.ok()) return refuse(check.refusal);
            values.push_back(std::move(check.bytes));
        }
        const Placement placed = add(values, working);
        if (placed.line == 0) {
            // Maps the grid line that holds the same depth to the text line that filled it; a line
            // the grid held before stays 0.
            if (placed.sameDepthLine > 0 && placed.sameDepthLine < static_cast<int>(textLineOf.size()))
                result.sameDepthLine = textLineOf[static_cast<size_t>(placed.sameDepthLine)];
            return refuse(FormatMessageText(placed.refusal.id, placed.refusal.arg));
        }
        if (placed.line < static_cast<int>(textLineOf.size())) textLineOf[static_cast<size_t>(placed.line)] = number;
        ++result.entered;
        result.gridLines.push_back(placed.line);
        return true;
    });
    // A refusal discards the counts gathered before it.
    if (!result.Ok()) {
        // Nothing of a refused text is kept.
        result.entered = 0;
        result.gridLines.clear();
        return result;
    }
    grid = std::move(working);
    return result;
}

// Cells are converted from CP932 to UTF-8 and quoted for a tab separator. For example, lines {2,
// 5} and columns {1, 3} give two text lines of two fields each.
std::string GridLinesAsText(const CellGrid& grid, const std::vector<int>& lines, const std::vector<int>& columns) {
    std::string text;
    for (int line : lines) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) text += '\t';
            text += QuoteTableField(Cp932ToUtf8(grid.Cell(line, columns[i])), '\t');
        }
        text += '\n';
    }
    return text;
}

}  // namespace vosk
