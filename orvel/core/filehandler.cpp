#include "core/filehandler.h"

#include "core/logger.h"

#include <layer/file_reading.h>
#include <layer/load_limits.h>
#include <wincrt.h>

#include <cstdint>
#include <cstdio>
#include <new>

namespace orvel {

namespace {

FileHandler* theFileHandler = nullptr;

// Only regular files are read, and only up to what the largest of their readers takes: an image
// within the decode limit (effects stop at 1 MiB). A file refused for either is reported by the
// layer, naming it, and leaves nothing in the cache.
const layer::FileKind kDataFile{"data file", layer::kMaxImageFileBytes, false};

// A file that did not open, was refused or could not be held: nothing is cached.
void reportNotRead(const char* name) {
    ORVEL_LOG("Couldn't open file \"%s\"!", name);
    ORVEL_ERROR("Couldn't open file!");
}

}  // namespace

FileHandler* FileHandler::instance() {
    if (!theFileHandler) theFileHandler = new FileHandler();
    return theFileHandler;
}

void FileHandler::load(const char* name) {
    if (find(std::string(name))) return;

    // '\\' separates folders, as the names given here may use it.
    std::uint64_t size = 0;
    std::string path = std::string("data/") + name;
    FILE* file = layer::openForReading(path.c_str(), kDataFile, &size);
    if (!file) file = layer::openForReading((path = name).c_str(), kDataFile, &size);
    if (!file) {
        reportNotRead(name);
        return;
    }

    FileEntry entry{name, new (std::nothrow) unsigned char[size], 0};
    if (!entry.data) {
        std::fclose(file);
        layer::reportNoMemory(kDataFile, path.c_str(), size);
        reportNotRead(name);
        return;
    }
    entry.size = static_cast<std::uint32_t>(std::fread(entry.data, 1, size, file));
    layer::nameFileBytes(entry.data, entry.size, path.c_str());  // for the layer's reports on them
    entries.push_back(entry);
    std::fclose(file);
}

FileEntry* FileHandler::find(const std::string& name) {
    for (FileEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

unsigned char* FileHandler::getData(const std::string& name) {
    const FileEntry* entry = find(name);
    return entry ? entry->data : nullptr;
}

std::uint32_t FileHandler::getSize(const std::string& name) {
    const FileEntry* entry = find(name);
    return entry ? entry->size : 0;
}

void FileHandler::unload(const std::string& name) {
    if (FileEntry* entry = find(name)) entries.erase(entries.begin() + (entry - entries.data()));
}

void FileHandler::extract(const std::string& name, const std::string& outputPath) {
    if (!find(name)) load(name.c_str());
    const FileEntry* entry = find(name);
    if (!entry) return;

    FILE* output = win_fopen(outputPath.c_str(), "wb");
    if (!output) return;  // nothing to write to
    std::fwrite(entry->data, 1, entry->size, output);
    std::fclose(output);
}

FileName::FileName(const char* name) : std::string(name) { FileHandler::instance()->load(name); }

FileName::FileName(const std::string& name) : std::string(name) { FileHandler::instance()->load(c_str()); }

unsigned char* FileName::getData() const { return FileHandler::instance()->getData(*this); }

std::uint32_t FileName::getSize() const { return FileHandler::instance()->getSize(*this); }

}  // namespace orvel
