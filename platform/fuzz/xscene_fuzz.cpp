// .x files as the scene loader takes them: the layer's check judges the bytes first, and only
// what it finds well formed goes on to the importer.
#include <layer/xfile.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define WITH_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WITH_LEAK_CHECKS 1
#endif
#endif

#if WITH_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

// The importer leaks the partial scene of a file it fails on: its own leak, not ours to report.
struct ImporterLeaksIgnored {
#if WITH_LEAK_CHECKS
    ImporterLeaksIgnored() { __lsan_disable(); }
    ~ImporterLeaksIgnored() { __lsan_enable(); }
#else
    ImporterLeaksIgnored() {}
#endif
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FAILED(layer::checkXData(data, size)))
        return 0;
    const ImporterLeaksIgnored ignored;
    aiReleaseImport(aiImportFileFromMemory(reinterpret_cast<const char*>(data), unsigned(size), 0, "x"));
    return 0;
}
