// vosk-sheet layers FILE.vkr [--min-thickness CM] [--sensitivity S]
// [--converted-n RELATION] [--json]: the layer boundaries suggested from the
// blow table, as the soil dialogs' suggestion shows them.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "entry/converted_n.h"
#include "soil/layer_suggestion.h"
#include "survey/numbers.h"
#include "tools/json_writer.h"
#include "tools/tool_common.h"

namespace vosk::tool {

namespace {

// A whole plain number: "20", "0.5"; nothing after it.
std::optional<double> PlainNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number is refused when from_chars fails, when anything follows it (as in "20cm"), or
    // when it is not finite, since from_chars also accepts "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A missing value prints as a "-" padded to the same width as a number, so the columns stay
// aligned even where a layer has no Nd figure.
std::string Figure(const std::optional<double>& value, int width) {
    return value ? FormatFixed(*value, 2, width) : PadLeft("-", static_cast<size_t>(width));
}

std::string Table(const LayerSuggestion& s, const std::string& relationText) {
    // The heading's column widths follow the widths used for each row below: 5, 7, 10, 13, 9, 8
    // and 8, then the rows column and N.
    std::string out = "layer  top m  bottom m  thickness m  Nd mean  Nd min  Nd max  rows     N (N=" + relationText + ")\n";
    int k = 0;
    for (const SuggestedLayer& l : s.layers) {
        // The rows column reads "first-last" and is padded on the right to seven characters:
        // "3-12" gets three spaces, while a text of seven or more characters gets none.
        const std::string rows = std::to_string(l.firstRow) + "-" + std::to_string(l.lastRow);
        out += PadLeft(std::to_string(++k), 5) + FormatFixed(l.topM, 2, 7) + FormatFixed(l.bottomM, 2, 10) +
               FormatFixed(l.thicknessM, 2, 13) + Figure(l.ndMean, 9) + Figure(l.ndMin, 8) + Figure(l.ndMax, 8) +
               "  " + rows + std::string(rows.size() < 7 ? 7 - rows.size() : 0, ' ') +
               PadLeft(l.convertedN.empty() ? std::string("-") : std::string(l.convertedN), 7) + "\n";
    }
    return out;
}

std::string Json(const std::string& file, const LayerSuggestion& s) {
    // Missing optional figures become JSON null instead of a number.
    auto number = [](const std::optional<double>& v) { return v ? JsonNumber(*v) : std::string("null"); };
    std::string out = "{\"file\": " + JsonString(file) + ", \"layers\": [";
    for (size_t k = 0; k < s.layers.size(); ++k) {
        const SuggestedLayer& l = s.layers[k];
        // Every layer but the first is preceded by ", ", so the array has no trailing separator.
        out += std::string(k ? ", " : "") + "{\"top_m\": " + JsonNumber(l.topM) +
               ", \"bottom_m\": " + JsonNumber(l.bottomM) + ", \"thickness_m\": " + JsonNumber(l.thicknessM) +
               ", \"nd_mean\": " + number(l.ndMean) + ", \"nd_min\": " + number(l.ndMin) +
               ", \"nd_max\": " + number(l.ndMax) + ", \"rows\": [" + std::to_string(l.firstRow) + ", " +
               std::to_string(l.lastRow) + "], \"converted_n\": " +
               (l.convertedN.empty() ? std::string("null") : JsonNumber(ParseDecimal(l.convertedN))) + "}";
    }
    // The layers array and the object are closed together, with a newline so the output ends as a
    // line.
    return out + "]}\n";
}

}  // namespace

int LayersCommand(const std::vector<std::string>& args) {
    std::string input, relationText(kDefaultRelation);
    LayerSuggestionOptions options;
    bool json = false;
    // Options and the file may come in any order; each value option takes the next word as its
    // value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--min-thickness" || a == "--sensitivity" || a == "--converted-n") {
            // A value option as the last word has nothing to take and is a usage error.
            if (i + 1 >= args.size()) return Usage(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "--converted-n") {
                // The relation is checked here but kept as text, so the table heading shows it as
                // typed; it is parsed again for SuggestLayers.
                if (!ParseNRelation(value)) return Usage(std::string(kBadRelationMessage));
                relationText = value;
                continue;
            }
            // Minimum thickness and sensitivity share this parse; each then checks its own range.
            const std::optional<double> number = PlainNumber(value);
            if (a == "--min-thickness") {
                if (!number || *number < kLowestMinLayerThicknessCm || *number > kHighestMinLayerThicknessCm)
                    return Usage("--min-thickness takes centimetres from 10 to 100: " + value);
                options.minThicknessCm = *number;
            } else {
                // Sensitivity must be strictly above zero: "0" and "-1" are refused.
                if (!number || *number <= 0) return Usage("--sensitivity takes a number above 0: " + value);
                options.sensitivity = *number;
            }
        } else if (a.starts_with("--")) {
            return Usage("unknown option: " + a);
        } else if (input.empty()) {
            input = a;
        } else {
            return Usage("unexpected argument: " + a);
        }
    }
    if (input.empty()) return Usage("layers needs a file");

    auto survey = std::make_unique<SurveyData>();
    int version = 0;
    // A read failure returns ReadSheetFile's own code unchanged.
    if (int rc = ReadSheetFile(input, *survey, version); rc != kDone) return rc;
    const std::vector<LayerInputRow> rows = LayerInputRows(*survey);
    // A sheet with no rows of N and depth has nothing to suggest from, so the command stops before
    // SuggestLayers.
    if (rows.empty()) {
        std::fprintf(stderr, "vosk-sheet: %s: 測定データ (N と深さ) の行がありません\n", input.c_str());
        return kUsage;
    }
    // relationText is either the default or a value ParseNRelation has already accepted above.
    const LayerSuggestion suggestion = SuggestLayers(rows, options, *ParseNRelation(relationText));
    const std::string out = json ? Json(input, suggestion) : Table(suggestion, relationText);
    // The text is written as bytes with fwrite.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kDone;
}

}  // namespace vosk::tool
