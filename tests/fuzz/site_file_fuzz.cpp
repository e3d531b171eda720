// Any bytes as a site file: read, and when taken written and read back.
// Besides crashes and hangs it checks that a site written from what was
// read reads back to the same file.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/message_service.h"
#include "site/site_file.h"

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
    // A folder that is not there: the sheets named are never found.
    const std::string file = "/nonexistent/vosk-fuzz/site.vks";

    Site site;
    std::vector<std::string> notes;
    if (ReadSiteBytes(bytes, file, site, notes)) {
        if (site.Count() != 0) std::abort();  // a refused file leaves the site empty
        return 0;
    }
    std::string written;
    if (FormatSiteFile(site, file, written)) std::abort();  // what was taken can be written
    Site again;
    notes.clear();
    if (ReadSiteBytes(written, file, again, notes)) std::abort();
    std::string rewritten;
    if (FormatSiteFile(again, file, rewritten) || rewritten != written) std::abort();
    return 0;
}
