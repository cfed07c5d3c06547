#include "effect_compiler.h"

#include "compiled_form.h"
#include "diagnostics.h"
#include "effect_parser.h"

namespace fx {

namespace {

// The source text and the name its messages use.
void unpack(const std::string& bytes, const std::string& fileName, std::string* name, std::string* source) {
    *name = fileName;
    if (!decodeCompiled(bytes, name, source)) *source = bytes;
    // The text ends at a NUL, as a C string's bytes would; a UTF-8 byte order mark is skipped.
    *source = source->c_str();
    if (source->compare(0, 3, "\xEF\xBB\xBF") == 0) source->erase(0, 3);
}

}  // namespace

bool parseEffectText(const std::string& bytes, const std::string& fileName, EffectModel* model,
                     std::string* errorText) {
    std::string name, source;
    unpack(bytes, fileName, &name, &source);
    Diagnostic error;
    if (parseEffect(source, model, &error)) return true;
    *errorText = formatDiagnostics(name, {error});
    return false;
}

bool compileEffect(const std::string& bytes, const std::string& fileName, CompiledEffect* effect,
                   std::string* errorText) {
    std::string name, source;
    unpack(bytes, fileName, &name, &source);
    Diagnostic error;
    if (!parseEffect(source, &effect->model, &error)) {
        *errorText = formatDiagnostics(name, {error});
        return false;
    }
    std::vector<Diagnostic> errors;
    if (buildEffectPrograms(effect->model, &effect->programs, &errors)) return true;
    *errorText = formatDiagnostics(name, errors);
    return false;
}

}  // namespace fx
