// The data-file cache: each file is read whole once, by name, and its bytes kept for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvel {

// One cached file. Copies share the bytes; nothing ever frees them.
struct FileEntry {
    std::string name;  // as the caller gave it; lookups compare against this
    unsigned char* data;
    std::uint32_t size;
};

class FileHandler {
public:
    static FileHandler* instance();

    // Reads the file unless an entry of that name exists: "data/" + name first, then name itself.
    // Either must be a regular file no larger than the largest image that can be decoded; another
    // does not open.
    void load(const char* name);
    // The oldest entry of exactly that name, or null.
    FileEntry* find(const std::string& name);
    unsigned char* getData(const std::string& name);
    std::uint32_t getSize(const std::string& name);
    // Drops the first entry of that name from the cache; its bytes stay allocated.
    void unload(const std::string& name);
    // Writes the file's bytes (loading them first if needed) to outputPath.
    void extract(const std::string& name, const std::string& outputPath);

private:
    FileHandler() = default;

    std::vector<FileEntry> entries;
};

// A file name whose construction loads the file into the cache. Copies only copy the name.
class FileName : public std::string {
public:
    FileName(const char* name);
    FileName(const std::string& name);
    FileName(const FileName&) = default;
    FileName& operator=(const FileName&) = default;

    unsigned char* getData() const;
    std::uint32_t getSize() const;
    std::string toString() const { return *this; }
};

static_assert(sizeof(FileName) == sizeof(std::string));

}  // namespace orvel
