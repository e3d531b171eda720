/*
 * Writes a site's survey sheets as a delivery folder of tests, with one XML exchange file and one
 * PDF per point under BORING/TEST and a SITnnnn folder each. DeliverSite first plans the folder
 * names with PlanDelivery and checks every point's table. It then checks the target folder,
 * refusing one that holds anything but an earlier test delivery. The whole delivery is built in a
 * new folder beside the target, and only after every file is written and the shared-name warnings
 * are added is that folder put in place, replacing the old one when asked or when it is empty. Any
 * refusal or failure after building begins removes the built folder through a scoped guard.
 */
#include "site/delivery.h"

#include <memory>
#include <system_error>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/string_table.h"
#include "render/report_page.h"
#include "site/exchange_xml.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

// Kept with '/' separators because ForeignEntry compares it against generic paths and PlanDelivery
// joins it into relative names.
constexpr std::string_view kTestFolder = "BORING/TEST";
constexpr std::string_view kTestFile = "TS000001";

// The result holds only a kind and a message, so a caller never sees a partial plan or warnings
// beside a refusal.
DeliveryResult Refused(std::string text, DeliveryResult::Kind kind = DeliveryResult::Refused) {
    DeliveryResult r;
    r.kind = kind;
    r.text = std::move(text);
    return r;
}

// The file is named with the system's separators, however its parts were
// joined.
DeliveryResult SaveFailed(fs::path path) {
    return Refused(PathToUtf8(path.make_preferred()) + ": " + std::string(MessageText(message::kSaveFailed)), DeliveryResult::WriteFailed);
}

// The folder asked for, whole: "out/" and "a/../out" name "out".
fs::path TargetFolder(const std::string& dir) {
    // Errors from absolute are not checked: on failure it gives an empty path, which DeliverSite
    // then refuses because the filename is empty.
    std::error_code ec;
    fs::path path = fs::absolute(PathFromUtf8(dir), ec).lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename, so "out/" would have no
    // name until it is cut back to its parent.
    if (path.filename().empty()) path = path.parent_path();
    return path;
}

// The first entry of an existing DIR that is no part of an earlier delivery
// of tests (BORING holding TEST alone, and whatever lies in TEST); empty when
// there is none.
std::string ForeignEntry(const fs::path& target) {
    std::error_code ec;
    // An error while walking ends the loop, and the final line then reports the target itself as
    // foreign, so a folder that cannot be read through is never replaced.
    for (auto it = fs::recursive_directory_iterator(target, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(target);
        const std::u8string generic = relative.generic_u8string();
        const std::string text(generic.begin(), generic.end());
        // BORING is passed over only when it is a real folder and not a link. The walk still
        // enters it, so each other entry inside it is judged on its own and counts as foreign.
        if (text == "BORING" && it->is_directory(ec) && !it->is_symlink(ec)) continue;
        if (text == kTestFolder) {
            it.disable_recursion_pending();  // what a delivery of tests holds is its own
            continue;
        }
        return PathToUtf8(it->path());
    }
    return ec ? PathToUtf8(target) : std::string();
}

}  // namespace

// Pads to four digits: 7 gives SIT0007 and 123 gives SIT0123, while five digits are kept whole.
std::string SiteFolderName(int number) {
    std::string digits = std::to_string(number);
    return "SIT" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// Fills plan with one entry per point, numbered on from firstSite, and leaves it empty on refusal.
// At most kMaxSiteNumber - firstSite + 1 points fit, so when firstSite is the maximum, only one
// point is allowed.
SiteRefusal PlanDelivery(size_t points, int firstSite, std::vector<PlannedPoint>& plan) {
    plan.clear();
    if (points == 0) return {"データシートがありません"};
    if (firstSite < 1 || firstSite > kMaxSiteNumber ||
        points > static_cast<size_t>(kMaxSiteNumber - firstSite + 1))
        return {"地点の番号は SIT0001 から SIT9999 までです (" + std::to_string(points) + " 地点を " +
                SiteFolderName(firstSite < 1 ? 1 : firstSite) + " から)"};
    for (size_t i = 0; i < points; ++i) {
        PlannedPoint p;
        p.folder = SiteFolderName(firstSite + static_cast<int>(i));
        // These names use '/' and are converted with PathFromUtf8 only when they are joined to a
        // real folder.
        const std::string stem = std::string(kTestFolder) + "/" + p.folder + "/" + std::string(kTestFile);
        p.xml = stem + ".XML";
        p.pdf = stem + ".PDF";
        plan.push_back(std::move(p));
    }
    return {};
}

DeliveryResult DeliverSite(const Site& site, const DeliveryOptions& options, const SettingsStore& settings,
                           const PdfOpener& openPdf) {
    DeliveryResult result;
    // The plan stays in result, and later steps index it by row in the same order as site.Rows().
    if (SiteRefusal r = PlanDelivery(site.Count(), options.firstSite, result.plan)) return Refused(r.text);

    // Every point is checked before anything is written.
    for (const Site::Row& row : site.Rows()) {
        const SitePoint& p = row.point;
        // A sheet that never loaded has no survey, and the point's own unreadable text explains
        // why.
        if (!p.sheet.survey) return Refused(PathToUtf8(PathFromUtf8(p.sheet.file)) + ": " + p.unreadable);
        if (SiteRefusal r = CheckDeliverableTable(*p.sheet.survey, p.sheet.file)) return Refused(r.text);
    }

    const fs::path target = TargetFolder(options.dir);
    const std::string shown = PathToUtf8(target);
    std::error_code ec;
    // A root, or a name that normalisation left as . or .., cannot be replaced as a folder.
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
        return Refused(shown + ": このフォルダには納品できません");
    // Only the parent has to exist; the target itself comes into being when the built folder is
    // placed.
    if (!fs::is_directory(target.parent_path(), ec))
        return Refused(PathToUtf8(target.parent_path()) + ": フォルダがありません");
    const fs::file_status status = fs::symlink_status(target, ec);
    // An empty folder made for the delivery loses nothing by being replaced.
    const bool emptyFolder = fs::is_directory(status) && fs::is_empty(target, ec) && !ec;
    // emptyFolder is false when is_empty fails, so a folder that cannot be read needs
    // options.replace.
    const bool replace = options.replace || emptyFolder;
    // What could never be replaced is refused before replacing is offered.
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return Refused(shown + ": フォルダではないので置き換えません");
        if (std::string foreign = ForeignEntry(target); !foreign.empty())
            return Refused(shown + ": 試験の納品のほかのものがあるので置き換えません: " + foreign);
        // TargetExists lets the caller offer to replace, since by now the folder holds nothing but
        // an earlier test delivery.
        if (!replace) return Refused(shown + ": フォルダがもうあります", DeliveryResult::TargetExists);
    }

    // It is built beside the target so that PutFolderInPlace can move it in once it is complete.
    // An empty path means no folder could be made.
    const fs::path built = MakeFolderBeside(target);
    if (built.empty()) return SaveFailed(target);
    // Whatever happens below, the folder being built goes when it is not placed.
    auto cleanup = [](const fs::path* p) {
        std::error_code ignored;
        fs::remove_all(*p, ignored);
    };
    // The unique_ptr serves only as a scope guard, and release() on success is the one way the
    // built folder survives.
    std::unique_ptr<const fs::path, decltype(cleanup)> guard(&built, cleanup);

    for (size_t i = 0; i < site.Count(); ++i) {
        const SitePoint& p = site.Rows()[i].point;
        const PlannedPoint& plan = result.plan[i];
        // The survey is copied, so normalising the heading leaves the site's own data unchanged.
        SurveyData survey = *p.sheet.survey;
        NormaliseHeading(survey, settings.sheet.companyName);
        std::string xml;
        const ExchangePoint point{survey, p, site.Client(), site.Datum(), plan.folder};
        if (SiteRefusal r = FormatExchangeXml(point, settings.sheet, xml, result.warnings)) return Refused(r.text);
        const fs::path xmlPath = built / PathFromUtf8(plan.xml);
        const fs::path pdfPath = built / PathFromUtf8(plan.pdf);
        fs::create_directories(xmlPath.parent_path(), ec);
        // Failures name the file as it would sit in the target, not in the folder being built.
        if (ec || !WriteFileAtomically(xmlPath, xml))
            return SaveFailed(target / PathFromUtf8(plan.xml));
        std::unique_ptr<PagedOutput> pdf = openPdf(pdfPath);
        // A null from openPdf is reported the same way as a failed Finish.
        if (pdf) DrawSheetPages(survey, settings, *pdf);
        if (!pdf || !pdf->Finish())
            return SaveFailed(target / PathFromUtf8(plan.pdf));
        // progress gets the points done and the total, and returning false stops the delivery. The
        // guard then removes the built folder, so the target is untouched.
        if (options.progress && !options.progress(i + 1, site.Count()))
            return Refused("納品を中止しました (何も書いていません)", DeliveryResult::Stopped);
    }

    // Delivered all the same, said after the sheets' own warnings: the
    // contract may want two points of one name.
    for (const SharedPointName& shared : SharedPointNames(site)) {
        // Each row index serves both site.Rows() and the plan, so every listed point appears as
        // its file and its folder.
        std::string text = "地点名 " + shared.name + " が " + std::to_string(shared.rows.size()) + " 地点にあります: ";
        for (size_t i = 0; i < shared.rows.size(); ++i)
            text += (i ? ", " : "") + PathToUtf8(PathFromUtf8(site.Rows()[shared.rows[i]].point.sheet.file)) + " (" +
                    result.plan[shared.rows[i]].folder + ")";
        result.warnings.push_back(std::move(text));
    }

    // Only Placed keeps the built folder; on every other outcome the guard removes it.
    switch (PutFolderInPlace(built, target, replace)) {
        case FolderPlacement::Placed: guard.release(); return result;
        case FolderPlacement::TargetExists: return Refused(shown + ": フォルダがもうあります", DeliveryResult::TargetExists);
        case FolderPlacement::Failed: break;
    }
    return SaveFailed(target);
}

}  // namespace vosk
