#include "core/filehandler.h"

#include "core/logger.h"

#include <wincrt.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace orvel {

namespace {

FileHandler* theFileHandler = nullptr;

// Reads a stream that cannot seek, up to the 32-bit size limit; the entry keeps what was read.
void readToEnd(FILE* file, FileEntry& entry) {
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        const std::size_t room = UINT32_MAX - bytes.size();
        bytes.insert(bytes.end(), chunk, chunk + std::min(got, room));
        if (got >= room) break;
    }
    entry.size = static_cast<std::uint32_t>(bytes.size());
    entry.data = new unsigned char[entry.size];
    std::copy(bytes.begin(), bytes.end(), entry.data);
}

}  // namespace

FileHandler* FileHandler::instance() {
    if (!theFileHandler) theFileHandler = new FileHandler();
    return theFileHandler;
}

void FileHandler::load(const char* name) {
    if (find(std::string(name))) return;

    // win_fopen takes '\\' as a folder separator, as the names given here may use it.
    FILE* file = win_fopen((std::string("data/") + name).c_str(), "rb");
    if (!file) file = win_fopen(name, "rb");
    if (!file) {
        ORVEL_LOG("Couldn't open file \"%s\"!", name);
        ORVEL_ERROR("Couldn't open file!");
        return;
    }

    FileEntry entry{name, nullptr, 0};
    const long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    if (end >= 0) {
        const std::uint32_t size = static_cast<std::uint32_t>(end);
        entry.data = new unsigned char[size];
        std::fseek(file, 0, SEEK_SET);
        entry.size = static_cast<std::uint32_t>(std::fread(entry.data, 1, size, file));
    } else {
        readToEnd(file, entry);  // a pipe or a device has no end position
    }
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
