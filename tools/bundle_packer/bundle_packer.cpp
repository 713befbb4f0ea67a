// talvex_bundle_packer SITE_FOLDER OUTPUT_FILE
//
// Packs every file under SITE_FOLDER (names beginning with "." skipped) into
// one guest bundle, content type by extension, paths in byte order. The
// output is parsed back with the room server's own parser before it is
// written, so a bundle this tool makes is one the room server accepts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "bundle_writer.h"
#include "guest_bundle.h"

namespace fs = std::filesystem;
using talvex::tools::PackedFile;

namespace {

// Checks every component, so "a/.cache/x.js" is hidden as well as ".x". The path must be relative
// to the site root, or a dotted folder above the root would hide the whole site.
bool is_hidden(const fs::path &relative) {
    for (const fs::path &piece : relative) {
        if (!piece.empty() && piece.string().front() == '.') return true;
    }
    return false;
}

bool read_file(const fs::path &path, std::vector<uint8_t> &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool collect_files(const fs::path &root, std::vector<PackedFile> &files) {
    std::error_code error;
    // The error_code forms stop the walk instead of throwing: a failure to open or advance leaves
    // the iterator at the end, so the check after the loop is what reports it.
    for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error)) {
        if (error) break;
        if (!it->is_regular_file()) continue;
        fs::path relative = fs::relative(it->path(), root);
        if (is_hidden(relative)) continue;
        PackedFile file;
        // The generic form separates with "/" on every platform, which content_type_for also
        // expects.
        file.path = relative.generic_string();
        file.content_type = talvex::tools::content_type_for(file.path);
        if (!read_file(it->path(), file.data)) {
            std::fprintf(stderr, "bundle packer: cannot read %s\n", it->path().c_str());
            return false;
        }
        files.push_back(std::move(file));
    }
    if (error) {
        std::fprintf(stderr, "bundle packer: cannot list %s: %s\n", root.c_str(), error.message().c_str());
        return false;
    }
    // Directory order is unspecified, so sorting keeps the bundle's order independent of the file
    // system. Comparison is by byte: "a-b.js" comes before "a/b.js", as "-" is 0x2D and "/" is
    // 0x2F.
    std::sort(files.begin(), files.end(), [](const PackedFile &a, const PackedFile &b) { return a.path < b.path; });
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SITE_FOLDER OUTPUT_FILE\n", argv[0]);
        return 2;
    }
    std::vector<PackedFile> files;
    if (!collect_files(argv[1], files)) return 1;
    std::vector<uint8_t> bytes = talvex::tools::encode_bundle(files);

    // Parsing comes before the output is opened, because opening truncates it: a rejected bundle
    // leaves an earlier output file as it was.
    talvex::net::BundleResult parsed = talvex::net::parse_guest_bundle(bytes.data(), bytes.size());
    if (auto *error = std::get_if<talvex::net::BundleError>(&parsed)) {
        std::fprintf(stderr, "bundle packer: %s would not be accepted (%s)\n", argv[1],
                     talvex::net::bundle_error_name(*error));
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the single test after it covers a failed open,
    // write or flush.
    out.close();
    if (!out) {
        std::fprintf(stderr, "bundle packer: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("bundle packer: %zu files, %zu bytes -> %s\n", files.size(), bytes.size(), argv[2]);
    return 0;
}
