/*
 * Reads .xlsx bytes back into plain maps for the tests. ReadZip finds the ZIP central directory
 * from the archive's end and unpacks each member, stored or deflated through zlib, and any fault
 * in the container gives nullopt. XmlTokens flattens XML into start, end and text tokens, with
 * XmlUnescape resolving entities. ReadXlsx collects the shared strings first, then walks the
 * sheets in workbook.xml order, finding each sheet's part through RelationshipTarget. Cells are
 * gathered with type, style and value, and shared-string indexes are replaced by their text last.
 * All members stay in `files`, so tests can follow drawings and charts themselves.
 */
#pragma once
// A small reader of .xlsx files for the tests: the ZIP container's members
// (stored or deflated, through zlib), then from the XML the sheets in
// order with their names and cells, each cell with its type and value
// (shared strings resolved). Enough to hold a written workbook against
// what was meant to go in, independent of the library that wrote it.

#include <zlib.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosk::test {

// Members of a ZIP archive by name, uncompressed; nothing when the archive
// does not read.
inline std::optional<std::map<std::string, std::string>> ReadZip(std::string_view zip) {
    // Little-endian reads. Each byte is cast to unsigned char before shifting, so bytes of 0x80
    // and up do not sign-extend.
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // 22 bytes is the fixed size of the end-of-central-directory record. Searching back from the
    // last place it fits steps over any archive comment after it.
    if (zip.size() < 22) return std::nullopt;
    size_t end = zip.size() - 22;
    while (u32(end) != 0x06054b50) {
        if (end == 0) return std::nullopt;
        --end;
    }
    // The record holds the entry count at offset 10 and the central directory's offset at 16.
    const uint32_t entries = u16(end + 10);
    size_t at = u32(end + 16);
    std::map<std::string, std::string> files;
    for (uint32_t i = 0; i < entries; ++i) {
        // Each central header is 46 fixed bytes followed by name, extra field and comment. The
        // method is at 10, the packed and unpacked sizes at 20 and 24, and the local header's
        // offset at 42.
        if (at + 46 > zip.size() || u32(at) != 0x02014b50) return std::nullopt;
        const uint32_t method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24);
        const uint32_t nameLength = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const size_t local = u32(at + 42);
        const std::string name(zip.substr(at + 46, nameLength));
        at += 46 + nameLength + extra + comment;
        if (local + 30 > zip.size() || u32(local) != 0x04034b50) return std::nullopt;
        // The local header's own name and extra lengths (offsets 26 and 28) may differ from the
        // central ones, so the data start is computed from the local header.
        const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
        if (data + packed > zip.size()) return std::nullopt;
        const std::string_view raw = zip.substr(data, packed);
        std::string out;
        if (method == 0) {
            out = std::string(raw);
        } else if (method == 8) {
            // The output is sized to the declared size. -MAX_WBITS selects raw deflate without a
            // zlib header, and a single inflate call must end the stream having produced exactly
            // `size` bytes.
            out.resize(size);
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
            z.avail_in = static_cast<uInt>(raw.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (rc != Z_STREAM_END || z.total_out != size) return std::nullopt;
        } else {
            return std::nullopt;
        }
        // A member name seen twice keeps the later data.
        files[name] = std::move(out);
    }
    return files;
}

// XML as a flat list of start tags (with their attributes), end tags and
// texts (entities resolved). A self-closing tag gives a start and an end.
struct XmlToken {
    enum Kind { Start, End, Text } kind;
    std::string name;  // the tag, or the text
    std::map<std::string, std::string> attributes;
};

// Handles the five named entities and numeric references, decimal or hexadecimal after "#x",
// encoding the code point as UTF-8. For example, 0x3042 lies between 0x800 and 0x10000, so it
// becomes three bytes: E3, 81 and 82.
inline std::string XmlUnescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t semi = text.find(';', i);
        const std::string_view e = text.substr(i + 1, semi - i - 1);
        i = semi;
        if (e == "amp") out += '&';
        else if (e == "lt") out += '<';
        else if (e == "gt") out += '>';
        else if (e == "quot") out += '"';
        else if (e == "apos") out += '\'';
        else if (!e.empty() && e[0] == '#') {
            unsigned long c = e.size() > 1 && e[1] == 'x' ? std::stoul(std::string(e.substr(2)), nullptr, 16)
                                                           : std::stoul(std::string(e.substr(1)));
            if (c < 0x80) out += static_cast<char>(c);
            else if (c < 0x800) out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            else if (c < 0x10000)
                out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))};
            else
                out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                        static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    }
    return out;
}

// Tags starting with "?" or "!" (declarations, comments, doctypes) give no token. Whitespace
// between tags does become text tokens, which is why readers below gate text by the element it
// sits in.
inline std::vector<XmlToken> XmlTokens(std::string_view xml) {
    std::vector<XmlToken> tokens;
    size_t i = 0;
    while (i < xml.size()) {
        if (xml[i] != '<') {
            const size_t next = xml.find('<', i);
            tokens.push_back({XmlToken::Text, XmlUnescape(xml.substr(i, next - i)), {}});
            // Without a further "<", the rest is one text and the loop ends.
            i = next == std::string_view::npos ? xml.size() : next;
            continue;
        }
        const size_t close = xml.find('>', i);
        std::string_view tag = xml.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        if (tag[0] == '/') {
            tokens.push_back({XmlToken::End, std::string(tag.substr(1)), {}});
            continue;
        }
        const bool selfClosing = tag.back() == '/';
        if (selfClosing) tag.remove_suffix(1);
        // The tag name ends at the first whitespace, or is the whole tag when it has no
        // attributes.
        const size_t nameEnd = std::min(tag.find_first_of(" \t\r\n"), tag.size());
        XmlToken start{XmlToken::Start, std::string(tag.substr(0, nameEnd)), {}};
        for (size_t a = nameEnd; a < tag.size();) {
            const size_t eq = tag.find('=', a);
            if (eq == std::string_view::npos) break;
            const size_t keyStart = tag.find_first_not_of(" \t\r\n", a);
            // The value runs from the quote after "=", either kind, to the next quote of the same
            // kind. Whitespace before the key is skipped, so each key is stored bare.
            const char quote = tag[eq + 1];
            const size_t valueEnd = tag.find(quote, eq + 2);
            start.attributes[std::string(tag.substr(keyStart, eq - keyStart))] =
                XmlUnescape(tag.substr(eq + 2, valueEnd - eq - 2));
            a = valueEnd + 1;
        }
        tokens.push_back(start);
        if (selfClosing) tokens.push_back({XmlToken::End, start.name, {}});
    }
    return tokens;
}

struct XlsxCell {
    std::string type;   // the cell's t attribute: "" a number, "s" a shared string, "str", "b", …
    std::string value;  // the number as written, or the string
    int style = 0;      // the s attribute
    // A cell without a t attribute is a number, as is "n".
    bool IsNumber() const { return type.empty() || type == "n"; }
    double Number() const { return std::stod(value); }
};

struct XlsxSheet {
    std::string name;
    std::string path;  // "xl/worksheets/sheet2.xml"
    std::map<std::string, XlsxCell> cells;  // by reference, "A1"
    // Returns nullptr for a cell the sheet does not hold, so tests can assert that a cell is
    // absent.
    const XlsxCell* At(const std::string& ref) const {
        auto it = cells.find(ref);
        return it == cells.end() ? nullptr : &it->second;
    }
};

struct XlsxBook {
    std::map<std::string, std::string> files;
    std::vector<XlsxSheet> sheets;
    const XlsxSheet* Sheet(const std::string& name) const {
        for (const XlsxSheet& s : sheets)
            if (s.name == name) return &s;
        return nullptr;
    }
};

// The member that `relationships` (a .rels file's XML) gives for `id`,
// resolved against `folder` ("xl/").
inline std::string RelationshipTarget(const std::string& relationships, const std::string& id, const std::string& folder) {
    for (const XmlToken& t : XmlTokens(relationships))
        if (t.kind == XmlToken::Start && t.name == "Relationship" && t.attributes.at("Id") == id) {
            std::string target = t.attributes.at("Target");
            if (target.rfind("/", 0) == 0) return target.substr(1);
            std::string base = folder;
            while (target.rfind("../", 0) == 0) {
                target.erase(0, 3);
                // Searching from size()-2 skips the trailing slash, so one folder is removed, not
                // just the slash.
                base.erase(base.find_last_of('/', base.size() - 2) + 1);
            }
            return base + target;
        }
    return {};
}

inline std::optional<XlsxBook> ReadXlsx(std::string_view bytes) {
    std::optional<std::map<std::string, std::string>> files = ReadZip(bytes);
    // Without the workbook part and its relationships there are no sheets to find.
    if (!files || !files->count("xl/workbook.xml") || !files->count("xl/_rels/workbook.xml.rels")) return std::nullopt;
    XlsxBook book;
    book.files = std::move(*files);
    std::vector<std::string> shared;
    // Each si starts a new string, and text in every t inside it is appended, so several runs in
    // one entry join into one string.
    if (book.files.count("xl/sharedStrings.xml")) {
        bool inText = false;
        for (const XmlToken& t : XmlTokens(book.files["xl/sharedStrings.xml"])) {
            if (t.kind == XmlToken::Start && t.name == "si") shared.emplace_back();
            if (t.name == "t" && t.kind != XmlToken::Text) inText = t.kind == XmlToken::Start;
            if (t.kind == XmlToken::Text && inText) shared.back() += t.name;
        }
    }
    // Sheets keep the order of workbook.xml, so sheets[0] is the first sheet written.
    for (const XmlToken& t : XmlTokens(book.files["xl/workbook.xml"])) {
        if (t.kind != XmlToken::Start || t.name != "sheet") continue;
        XlsxSheet sheet;
        sheet.name = t.attributes.at("name");
        sheet.path = RelationshipTarget(book.files["xl/_rels/workbook.xml.rels"], t.attributes.at("r:id"), "xl/");
        XlsxCell* cell = nullptr;
        bool inValue = false;
        // Text counts only inside v or an inline t. The cell pointer stays valid as new cells are
        // added, since std::map insertion never moves existing elements.
        for (const XmlToken& c : XmlTokens(book.files[sheet.path])) {
            if (c.kind == XmlToken::Start && c.name == "c") {
                cell = &sheet.cells[c.attributes.at("r")];
                cell->type = c.attributes.count("t") ? c.attributes.at("t") : "";
                cell->style = c.attributes.count("s") ? std::stoi(c.attributes.at("s")) : 0;
            } else if (c.kind != XmlToken::Text && (c.name == "v" || c.name == "t")) {
                inValue = c.kind == XmlToken::Start;
            } else if (c.kind == XmlToken::Text && inValue && cell) {
                cell->value += c.name;
            }
        }
        // Indexes are resolved after every cell is read, and at() throws on an index past the
        // shared strings.
        for (auto& [ref, c] : sheet.cells)
            if (c.type == "s") c.value = shared.at(std::stoul(c.value));
        book.sheets.push_back(std::move(sheet));
    }
    return book;
}

}  // namespace vosk::test
