// vosk-sheet --help, help COMMAND and --version, and the usage a refused
// command line prints: one table of the commands for all of them.

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "survey/heading_names.h"
#include "survey/survey_data.h"
#include "tools/tool_common.h"

namespace vosk::tool {
namespace {

// One entry of the help table. The usage text holds one or more forms, and each one ends in a
// newline because CommandText splits on newlines. When headingFields is set, the command's help
// also lists the named heading fields.
struct CommandHelp {
    std::string_view name;
    std::string_view summary;  // the command's line in the list
    std::string_view usage;    // its forms, one line each, after "vosk-sheet "
    std::string_view options;  // one line each, indented
    bool headingFields = false;  // lists the heading fields --heading takes
};

// The single source for the command list, `help COMMAND` and the usage a refused line prints. The
// order here is the order of the list. Entries given four values (dump, import-field, export and
// the others) leave headingFields false, so only set and import list the heading fields.
const CommandHelp kCommands[] = {
    {"dump", "the data sheet as one JSON object", "dump FILE.vkr\n", ""},
    {"set", "sets heading fields and writes the data sheet as Save does",
     "set FILE.vkr [-o OUT.vkr] [--heading N=TEXT]...\n",
     "  -o OUT.vkr        write OUT instead of FILE\n"
     "  --heading N=TEXT  set heading field N (below) to TEXT; repeatable\n"
     "  with no --heading the file is rewritten as Save writes it\n",
     true},
    {"import", "a new data sheet whose blow table is a CSV file",
     "import FILE.csv -o OUT.vkr [--heading N=TEXT]...\n",
     "  -o OUT.vkr        the data sheet to write (needed)\n"
     "  --heading N=TEXT  set heading field N (below) to TEXT; repeatable\n"
     "  FILE: N, depth h (cm) and a remark per line, or the columns export writes;\n"
     "  fields between commas or tabs; UTF-8 (with or without BOM) or CP932\n",
     true},
    {"import-field", "the data sheets and the site file of a field record (CSV, JSON or a plain table)",
     "import-field FILE.csv|FILE.json -o DIR [--replace]\n",
     "  -o DIR            the folder to write: one data sheet per point and a site file (needed)\n"
     "  --replace         replace files of the same names already in DIR\n"
     "  nothing is written when the record is refused; every problem is named\n"},
    {"export", "the blow table as CSV for spreadsheet programs",
     "export FILE.vkr [-o OUT.csv] [--converted-n RELATION]\n",
     "  -o OUT.csv        write OUT (UTF-8 with BOM) instead of standard output (no BOM)\n"
     "  --converted-n RELATION\n"
     "                    add the converted N column, RELATION nd/1.5 or A+B*nd\n"},
    {"check", "checks the blow tables as the check window does", "check FILE.vkr [FILE.vkr ...] [--json]\n",
     "  --json            one JSON object instead of one line per finding\n"
     "  exit 1 when a file has an error or a warning\n"},
    {"layers", "the layer boundaries suggested from the blow table",
     "layers FILE.vkr [--min-thickness CM] [--sensitivity S] [--converted-n RELATION] [--json]\n",
     "  --min-thickness CM  the thinnest layer, 10 to 100 cm (default 20)\n"
     "  --sensitivity S     above 1 more layers, below 1 fewer (default 1)\n"
     "  --converted-n RELATION\n"
     "                      the converted N of each layer's mean Nd, nd/1.5 (default) or A+B*nd\n"
     "  --json              one JSON object instead of a table\n"},
    {"settings", "the install folder and the settings as one JSON object", "settings\n", ""},
    {"pages", "the number of pages of the report sheet", "pages FILE.vkr\n", ""},
    {"render", "draws the report sheet to PDF, PNG, SVG or DXF",
     "render FILE.vkr [FILE.vkr ...] -o OUT.pdf|OUT.dxf [--dpi D]\n"
     "render FILE.vkr -o OUT.png|OUT.svg [--page N] [--dpi D]\n",
     "  -o OUT            the file to write; its extension chooses the format\n"
     "  --page N          the page of a PNG or SVG (default 1)\n"
     "  --dpi D           device pixels per inch, 1 to 4800 (default 600 for PDF, 96 otherwise)\n"
     "  a DXF holds every page side by side, in millimetres of the paper (no --dpi)\n"},
    {"trace", "the drawing operations of one page as JSON lines", "trace FILE.vkr [--page N] [--dpi D]\n",
     "  --page N          the page (default 1)\n"
     "  --dpi D           device pixels per inch, 1 to 4800 (default 96)\n"},
    {"section", "the site cross-section of several data sheets",
     "section FILE.vkr ... -o OUT.pdf|OUT.svg|OUT.png|OUT.dxf [--at X1,X2,...] [--threshold T] [--by-depth] [--dpi D]\n"
     "section FILE.vkr ... --json [--at X1,X2,...] [--threshold T] [--by-depth]\n",
     "  -o OUT            the file to write; its extension chooses the format\n"
     "  --json            the section's values as one JSON object instead\n"
     "  --at X1,X2,...    positions along the section line in m, one per point (default 0, 10, 20, ...)\n"
     "  --threshold T     the Nd whose depth the section connects (default 10)\n"
     "  --by-depth        draw every point from 0 m at its top; no ground elevation needed\n"
     "  --dpi D           device pixels per inch, 1 to 4800 (default 600 for PDF, 96 otherwise)\n"
     "  a DXF is in millimetres of the paper (no --dpi)\n"
     "  site files may stand wherever data sheets do\n"},
    {"workbook", "the whole site as one Excel workbook",
     "workbook SITE.vks|FILE.vkr ... -o OUT.xlsx [--converted-n RELATION]\n",
     "  -o OUT.xlsx       the workbook to write (needed): 一覧, then one sheet with its Nd chart per point\n"
     "  --converted-n RELATION\n"
     "                    the converted N column's relation, nd/1.5 (default) or A+B*nd\n"
     "  site files may stand wherever data sheets do\n"},
    {"site", "writes a site file of data sheets",
     "site NEW.vks FILE.vkr ... [--at X1,X2,...] [--client TEXT] [--datum CODE] [--threshold T] [--by-depth]\n",
     "  --client TEXT     発注機関名称\n"
     "  --datum CODE      測地系, a code of half-width digits\n"
     "  --at X1,X2,...    positions along the section line in m, one per point (default 0, 10, 20, ...)\n"
     "  --threshold T     the Nd whose depth the section connects (default 10)\n"
     "  --by-depth        draw every point from 0 m at its top; no ground elevation needed\n"},
    {"delivery", "the electronic delivery (XML and PDF) of a site",
     "delivery SITE.vks -o DIR [--first-site N] [--replace]\n"
     "delivery FILE.vkr ... -o DIR [--client TEXT] [--datum CODE] [--first-site N] [--replace]\n",
     "  -o DIR            the delivery folder (needed)\n"
     "  --first-site N    number the sites from SITN (default 1)\n"
     "  --replace         replace an earlier delivery of tests in DIR\n"
     "  --client TEXT     発注機関名称, without a site file\n"
     "  --datum CODE      測地系, a code of half-width digits, without a site file\n"},
};

// Searches the table in order, matching names exactly and with case. It returns the first entry of
// that name, or nullptr when none matches, which HelpCommand reports as an unknown command.
const CommandHelp* FindCommand(std::string_view name) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [name](const CommandHelp& c) { return c.name == name; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// One line per command, as --help prints it and a refused command line
// repeats it.
std::string CommandList() {
    // The same list opens both `--help` and every usage error, so a refused command line always
    // shows the commands that exist.
    std::string text = "usage: vosk-sheet COMMAND [ARGUMENTS]\n\ncommands:\n";
    for (const CommandHelp& c : kCommands) {
        std::string name(c.name);
        // Pads the name to at least 10 characters, always with at least one space after it, so
        // short names line up their summaries. For example, "dump" (4) grows to max(5, 10) = 10
        // characters, while "import-field" (12) grows to 13 and so runs one column further than
        // the rest.
        name.resize(std::max<size_t>(name.size() + 1, 10), ' ');
        text += "  " + name + std::string(c.summary) + "\n";
    }
    text +=
        "\n"
        "vosk-sheet help COMMAND   the arguments and options of COMMAND\n"
        "vosk-sheet --version      the version\n";
    return text;
}

// Builds the page for one command: its usage forms, its summary, an options block when it has one,
// and then the heading fields for set and import.
std::string CommandText(const CommandHelp& c) {
    std::string text;
    std::string_view usage = c.usage;
    // Takes one newline-ended line of usage per pass. The first line gets "usage: " and each later
    // form gets seven spaces, so "vosk-sheet" starts in the same column on every line. The render
    // entry's two forms come out as two aligned lines.
    for (bool first = true; !usage.empty(); first = false) {
        size_t end = usage.find('\n');
        text += std::string(first ? "usage: " : "       ") + "vosk-sheet " + std::string(usage.substr(0, end)) + "\n";
        usage.remove_prefix(end + 1);
    }
    text += std::string(c.summary) + "\n";
    // Commands with no options (dump, settings, pages) get no "options:" heading at all, rather
    // than an empty one.
    if (!c.options.empty()) text += "\noptions:\n" + std::string(c.options);
    if (c.headingFields) {
        // The fields kept only as the file holds them have no name and are
        // left out; --heading takes them all the same.
        text += "\nheading fields N (1 to " + std::to_string(kHeadingFieldCount) + "):\n";
        // Goes through every field number from 1 to kHeadingFieldCount, but prints only those that
        // have a title. The heading line still gives the full range, because --heading accepts the
        // untitled fields too.
        for (int field = 1; field <= kHeadingFieldCount; ++field) {
            std::string_view title = HeadingFieldTitle(field);
            if (title.empty()) continue;
            char number[8];
            // Right-aligns the number in four columns followed by a space, so titles line up.
            // Field 7 becomes "   7 " and field 31 becomes "  31 ". Up to four digits, the space
            // and the terminator fit the 8-byte buffer.
            std::snprintf(number, sizeof number, "%4d ", field);
            text += number + std::string(title) + "\n";
        }
    }
    return text;
}

// Writes the bytes as they are, with no format string, so a '%' in a title or summary prints
// literally and nothing is appended.
void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

// Shared by every command for a bad argument: it names the problem on stderr, repeats the command
// list and returns kUsage. ExportCommand, for one, returns this value straight away as its exit
// code.
int Usage(const std::string& problem) {
    Print(stderr, "vosk-sheet: " + problem + "\n" + CommandList());
    return kUsage;
}

// With no argument, prints the list to stdout as --help does and succeeds. With one known command,
// prints that command's page. Two or more arguments, or an unknown name, go through Usage to
// stderr and exit with kUsage.
int HelpCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        Print(stdout, CommandList());
        return kDone;
    }
    if (args.size() > 1) return Usage("help takes one command");
    const CommandHelp* command = FindCommand(args.front());
    if (!command) return Usage("unknown command: " + args.front());
    Print(stdout, CommandText(*command));
    return kDone;
}

int VersionCommand() {
    // VOSK_VERSION is joined to the surrounding literals at compile time, so it has to expand to a
    // string literal.
    Print(stdout, "vosk-sheet " VOSK_VERSION "\n");
    return kDone;
}

}  // namespace vosk::tool
