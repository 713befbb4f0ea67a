// Writes guest bundle bytes ("TGB1", version 1) from a list of files.
#ifndef TALVEX_TOOLS_BUNDLE_WRITER_H
#define TALVEX_TOOLS_BUNDLE_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace talvex::tools {

struct PackedFile {
    std::string path;          // relative to the site root, "/" separated
    std::string content_type;  // sent as the Content-Type header
    std::vector<uint8_t> data;
};

// Encodes the files in the order given. Does not check them: the packer
// validates its output by parsing it back.
std::vector<uint8_t> encode_bundle(const std::vector<PackedFile> &files);

// The content type for a file name, by its extension.
std::string content_type_for(const std::string &path);

}  // namespace talvex::tools

#endif
