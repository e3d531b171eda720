// Any bytes as a field record: read as the field app's CSV, as its JSON and
// as a plain table, each checked by the rules they share, then as the
// import reads them. Besides crashes and hangs it checks that whatever is
// taken becomes sheets that read back as made, and a site file that reads
// back with every point in its place.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/message_service.h"
#include "site/field_csv.h"
#include "site/field_import.h"
#include "site/field_json.h"
#include "site/field_table.h"
#include "site/site_file.h"
#include "survey/data_sheet.h"

namespace {

class SilentMessages : public vosk::MessageService {
public:
    vosk::MessageAnswer Show(const std::string&, vosk::MessageButtons) override { return vosk::MessageAnswer::Ok; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vosk;
    static SilentMessages silent;
    SetMessageService(&silent);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    for (FieldRead read : {ReadFieldCsv(bytes), ReadFieldJson(bytes), ReadFieldTable(bytes)}) {
        CheckFieldProject(read);
        if (read.Problems().size() > kMaxNamedFieldProblems || read.ProblemCount() < read.Problems().size()) std::abort();
    }

    std::vector<FieldImportFile> files;
    const FieldImportResult r = PlanFieldImport(bytes, {"/nonexistent/out", "field", false}, SheetSettings{}, files);
    if (r.kind != FieldImportResult::Imported) {
        if (r.problems.empty() || !files.empty()) std::abort();
        return 0;
    }
    if (files.size() != r.site.Count() + 1) std::abort();
    for (size_t i = 0; i < r.site.Count(); ++i) {
        const SurveyData& made = *r.site.Rows()[i].point.sheet.survey;
        auto read = std::make_unique<SurveyData>();
        if (ReadDataSheet(*read, files[i].bytes, ReadPath::OpenCommand) != sheet_version::kCurrent) std::abort();
        if (read->heading.field != made.heading.field) std::abort();
        for (int row = 1; row <= kBlowRowCount; ++row)
            if (read->blow[row].field != made.blow[row].field) std::abort();
        if (CountBlowRows(*read) < 1) std::abort();
    }
    // The sheets are not on disk: the site reads with each marked unreadable.
    Site site;
    std::vector<std::string> notes;
    if (ReadSiteBytes(files.back().bytes, r.siteFile, site, notes) || site.Count() != r.site.Count()) std::abort();
    for (size_t i = 0; i < site.Count(); ++i)
        if (site.Rows()[i].position != r.site.Rows()[i].position ||
            site.Rows()[i].point.sheet.file != r.site.Rows()[i].point.sheet.file)
            std::abort();
    return 0;
}
