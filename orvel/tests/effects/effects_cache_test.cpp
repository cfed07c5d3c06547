/*
 * Checks EffectHandler's cache of compiled effects, keyed by exact data-file name, through what it
 * logs and which calls it makes or fails. Each test runs code inside outputOf, which gathers log
 * lines, failed calls and assertion counts, or inside callsOf, which lists the effect calls made
 * in order. The tests cover one compile shared by every shader of a file, a null entry that a
 * later request compiles again, and reloadAll rebuilding from the shader folder while older
 * shaders keep their effect. They also cover a failed reload that keeps the old effect, and
 * destroy with and without a cache, including when reached from the main loop's F5 handling and
 * shutdown step.
 */
#include "demo/mainloop.h"
#include "demo/servicehooks.h"
#include "effects_support.h"
#include "gfx/effecthandler.h"
#include "gfx/tshader.h"

#include <layer/trace.h>

#include <algorithm>

using namespace orvel;
using namespace effecttest;

namespace {

// The compile call as it is reported when a data file yields no effect; a failing getEffect
// reports exactly this one text.
const char* const compileCall = "D3DXCreateEffect( device, data, size, NULL, NULL, NULL, NULL, &nEntry.effect, NULL )";

// Two TShaders of one file and a direct getEffect create the handler once and compile once, and
// the cache entry holds the same pointer that getEffect returned.
TEST_F(EffectTest, ShadersOfOneFileShareOneCompiledEffect) {
    writeDataFile("Shared.fxo", effectSource());

    ID3DXEffect* first = nullptr;
    const Output made = outputOf([&] {
        TShader a(FileName("Shared.fxo"), "Plain");
        TShader b(FileName("Shared.fxo"), "TwoPass");
        first = EffectHandler::instance()->getEffect(FileName("Shared.fxo"));
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(made.count("Log:\tCreating EffectHandler."), 1);
    EXPECT_EQ(made.count("Log:\tEffect Shared.fxo created."), 1);
    EXPECT_EQ(EffectHandler::instance()->find("Shared.fxo")->effect, first);
    EXPECT_EQ(EffectHandler::instance()->find("shared.fxo"), nullptr);  // names compare exactly

    const Output destroyed = outputOf([] { EffectHandler::destroy(); });
    EXPECT_EQ(destroyed.log, (std::vector<std::string>{"Log:\tDeleting EffectHandler.",
                                                       "Log:\tCleaning up effects. 1 effects was allocated."}));
}

TEST_F(EffectTest, AMissingFileLeavesANullEntryThatTheNextRequestCompilesAgain) {
    // Starts non-null so the check below shows that getEffect wrote a null back rather than
    // leaving the variable untouched.
    ID3DXEffect* missing = reinterpret_cast<ID3DXEffect*>(1);
    const Output failed = outputOf([&] { missing = EffectHandler::instance()->getEffect(FileName("Late.fxo")); });
    EXPECT_EQ(missing, nullptr);
    ASSERT_NE(EffectHandler::instance()->find("Late.fxo"), nullptr);
    EXPECT_EQ(EffectHandler::instance()->find("Late.fxo")->effect, nullptr);
    EXPECT_EQ(failed.failedCalls, std::vector<std::string>{compileCall});
    // The created line is logged on the failed attempt too, so the log alone does not show that a
    // compile succeeded.
    EXPECT_TRUE(failed.logged("Effect Late.fxo created."));

    // Once the file exists the same name compiles: a null entry is compiled again on request
    // rather than handed back as it is.
    writeDataFile("Late.fxo", effectSource());
    ID3DXEffect* late = nullptr;
    const Output retried = outputOf([&] { late = EffectHandler::instance()->getEffect(FileName("Late.fxo")); });
    EXPECT_NE(late, nullptr);
    EXPECT_EQ(EffectHandler::instance()->find("Late.fxo")->effect, late);
    EXPECT_TRUE(retried.failedCalls.empty());
    EXPECT_TRUE(retried.logged("Effect Late.fxo created."));

    const Output destroyed = outputOf([] { EffectHandler::destroy(); });
    // The count is of compile attempts: the failed one and the retry make two, though the cache
    // holds one entry.
    EXPECT_TRUE(destroyed.logged("Cleaning up effects. 2 effects was allocated."));
}

TEST_F(EffectTest, ReloadRebuildsFromTheShaderFolderAndKeepsOldEffectsValid) {
    // The data file declares before and the shader source declares after, so the parameter an
    // effect accepts shows which file it came from; reloadAll reads ../../orvel/shader/ with the
    // data name's .fxo turned into .fx.
    writeDataFile("MappedBlur.fxo", effectSource("float before;"));
    writeShaderSource("MappedBlur.fx", effectSource("float after;"));
    TShader old(FileName("MappedBlur.fxo"), "Plain");
    ID3DXEffect* oldEffect = EffectHandler::instance()->find("MappedBlur.fxo")->effect;

    std::vector<std::string> calls;
    const Output reloaded = outputOf([&] { calls = callsOf([] { EffectHandler::instance()->reloadAll(); }); });

    EXPECT_EQ(reloaded.log.front(),
              "Log:\tReloading shader MappedBlur.fxo from ../../orvel/shader/MappedBlur.fx.");
    EXPECT_EQ(calls, std::vector<std::string>{"D3DXCreateEffectFromFileA(\"../../orvel/shader/MappedBlur.fx\")"});
    ID3DXEffect* newEffect = EffectHandler::instance()->find("MappedBlur.fxo")->effect;
    EXPECT_NE(newEffect, oldEffect);
    // The cache let go of the old effect; only the shader made before the reload holds it.
    EXPECT_EQ(oldEffect->AddRef(), 2u);
    // Undoes the AddRef above, leaving the old shader's single reference.
    oldEffect->Release();

    TShader fresh(FileName("MappedBlur.fxo"), "Plain");
    const Output used = outputOf([&] {
        old.setFloat("before", 1.0f);
        old.begin();
        old.beginPass(0);
        old.endPass();
        old.end();
        fresh.setFloat("after", 1.0f);
    });
    EXPECT_TRUE(used.failedCalls.empty());
    // Each shader keeps its own effect: old rejects the new parameter and fresh rejects the old
    // one, with one failed call each.
    EXPECT_EQ(outputOf([&] { old.setFloat("after", 1.0f); }).failedCalls.size(), 1u);
    EXPECT_EQ(outputOf([&] { fresh.setFloat("before", 1.0f); }).failedCalls.size(), 1u);

    // Reloads are not compile attempts of the cache.
    EXPECT_TRUE(outputOf([] { EffectHandler::destroy(); }).logged("Cleaning up effects. 1 effects was allocated."));
}

// Broken.fx has a syntax error and Gone.fx is never written, so both reloads fail in different
// ways; both entries keep their effect, nothing is reported as a failed call or assertion, and
// only the log says why.
TEST_F(EffectTest, AFailedReloadKeepsTheEffectAndLogsWhy) {
    writeDataFile("Broken.fxo", effectSource());
    writeShaderSource("Broken.fx", "float broken\ntechnique {");
    writeDataFile("Gone.fxo", effectSource());
    ID3DXEffect* broken = EffectHandler::instance()->getEffect(FileName("Broken.fxo"));
    ID3DXEffect* gone = EffectHandler::instance()->getEffect(FileName("Gone.fxo"));

    const Output reloaded = outputOf([] { EffectHandler::instance()->reloadAll(); });

    EXPECT_EQ(EffectHandler::instance()->find("Broken.fxo")->effect, broken);
    EXPECT_EQ(EffectHandler::instance()->find("Gone.fxo")->effect, gone);
    // The compiler's messages name the source file.
    const auto brokenLine = std::find_if(reloaded.log.begin(), reloaded.log.end(), [](const std::string& line) {
        // Matched by prefix because the compiler's own message follows the path's opening
        // parenthesis.
        return line.rfind("Log:\tFukkit, failed: ../../orvel/shader/Broken.fx(", 0) == 0;
    });
    EXPECT_NE(brokenLine, reloaded.log.end());
    EXPECT_TRUE(reloaded.logged("Fukkit, failed!: NULL :D: :DD d ../../orvel/shader/Gone.fx"));
    EXPECT_TRUE(reloaded.failedCalls.empty());
    EXPECT_EQ(reloaded.assertions, 0);
}

// The first destroy removes the fixture's cache, so the second finds none and logs only its
// deleting line.
TEST_F(EffectTest, DestroyWithoutACacheOnlyLogs) {
    EffectHandler::destroy();
    const Output output = outputOf([] { EffectHandler::destroy(); });
    EXPECT_EQ(output.log, std::vector<std::string>{"Log:\tDeleting EffectHandler."});
}

// The main loop's F5 and its shutdown step reach the cache through these hooks.
TEST_F(EffectTest, F5ReloadsEveryEffectAndShutdownDeletesTheCache) {
    writeDataFile("Keyed.fxo", effectSource());
    writeShaderSource("Keyed.fx", effectSource());
    ID3DXEffect* replaced = EffectHandler::instance()->getEffect(FileName("Keyed.fxo"));
    replaced->AddRef();  // to see the reload release the cache's reference
    MainLoop loop;
    loop.window = window;
    // handleLoopKeys treats the set F5 entry as a press, reloads every effect and clears the key
    // back to 0.
    window->getImpl()->keys[VK_F5] = 1;

    const Output pressed = outputOf([&] { handleLoopKeys(loop, 0); });
    EXPECT_TRUE(pressed.logged("Reloading shader Keyed.fxo from ../../orvel/shader/Keyed.fx."));
    EXPECT_EQ(window->getImpl()->keys[VK_F5], 0);

    const Output shutdown = outputOf([] { destroyEngineEffects(); });
    EXPECT_EQ(shutdown.log, (std::vector<std::string>{"Log:\tDeleting EffectHandler.",
                                                      "Log:\tCleaning up effects. 1 effects was allocated."}));
    EXPECT_EQ(replaced->Release(), 0u);  // the reload released the cache's reference
}

}  // namespace
